// Benchmark volume with the shapes of the demo: the same reference data, and
// generated warehouses, materials, requisitions in every state and movement
// type, a stock ledger that never goes below zero, quotas and purchases. One
// transaction and prepared statements; rows go in key order where the
// indexes allow it, so the load appends instead of seeking.
#include "suite/ScaleData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "suite/DemoDataParts.h"
#include "suite/EngineError.h"
#include "suite/ServerClock.h"
#include "suite/Session.h"

namespace suite {
namespace {

using namespace demo;

// rng_ and the per-record filler draws in ledger() both start from this seed, so the same counts
// and calendar give the same rows. Adding or removing a draw shifts the values of later draws from
// the same generator.
constexpr std::uint64_t kScaleSeed = 0x5CA1EDA7A;
// Warehouse codes 1 to kCompanies double as company codes for the central warehouses, and small
// tables such as the city names and employees[] hold one entry per company. Raising this number
// means extending those tables as well.
constexpr int kCompanies = 3;
// Days back of the opening inventory. It is more than the 364 that requisitions and filler can
// reach, so the opening row of each record comes before its other movements.
constexpr int kOpeningAge = 366;
// Material index 0 becomes code 100001, index 1 becomes 100002 and so on; code() is the one place
// that does this conversion.
constexpr int kMaterialBase = 100000;

// What a ledger row does to its stock record.
enum class Kind : std::uint8_t { Requisicao, TransferenciaSaida, TransferenciaEntrada, Venda, Compra };

// One stock movement, kept in memory between requisitions() and ledger(). record is an index into
// records_, not a database key, and age counts days back, so a larger age is an earlier movement.
struct Event {
    int record;
    int age;
    // A float keeps the struct small and loses nothing here: quantities are lots of 1, 2, 10 or 50
    // times a small whole number, or 12 or 24 pieces from boxes, all exact in a float.
    float quantidade;
    int objetoCusto;   // 0: none
    qint64 documento;  // the requisition's number; 0: none
    int anoDocumento;  // and its year
    Kind kind;
};

// The species of the movement types classified as transfers: exits of
// theirs are no issues.
std::set<std::string> transferSpecies(sqlite3* db) {
    std::set<std::string> out;
    sqlite3_stmt* st = nullptr;
    // The NOT NULL condition is needed because each text goes straight into a std::string, which
    // cannot be built from a null pointer. The set keeps its own copies, since SQLite's text
    // pointer is valid only until the next step.
    if (sqlite3_prepare_v2(db,
                           "SELECT CODIGO_ESPECIE FROM ORBEX_MAT.TIPO_MOVIMENTACAO"
                           " WHERE CLASSIFICACAO = 'T' AND CODIGO_ESPECIE IS NOT NULL",
                           -1, &st, nullptr) != SQLITE_OK)
        throw EngineError(sqlite3_errmsg(db));
    while (sqlite3_step(st) == SQLITE_ROW) out.insert(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
}

// Drops a trigger of ORBEX_MAT and gives the statement that makes it again.
std::string takeTrigger(sqlite3* db, const char* name) {
    sqlite3_stmt* st = nullptr;
    std::string sql;
    // A failed prepare and a name that is not found both leave sql empty and end in the same
    // exception below. Finalizing the null statement after a failed prepare does nothing.
    if (sqlite3_prepare_v2(db, "SELECT sql FROM ORBEX_MAT.sqlite_master WHERE type = 'trigger' AND name = ?1", -1, &st,
                           nullptr) == SQLITE_OK) {
        // SQLITE_STATIC makes SQLite read the caller's buffer without copying it; that holds
        // because the statement is finalized before this function returns.
        sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW) sql = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
    if (sql.empty()) throw EngineError(std::string("scale data: no trigger ") + name);
    // The stored text names the trigger without its schema.
    const std::string plain = std::string("CREATE TRIGGER ") + name;
    if (sql.compare(0, plain.size(), plain) != 0) throw EngineError(std::string("scale data: unexpected trigger ") + name);
    // Text stored as "CREATE TRIGGER X AFTER ..." becomes "CREATE TRIGGER ORBEX_MAT.X AFTER ...",
    // so running it later names the schema the trigger came from. The prefix check above ensures
    // that substr() cuts exactly after the name.
    sql = std::string("CREATE TRIGGER ORBEX_MAT.") + name + sql.substr(plain.size());
    // The drop comes last, when the statement to restore the trigger is already checked and in
    // hand; an unexpected text throws while the trigger is still in place.
    execOrThrow(db, std::string("DROP TRIGGER ORBEX_MAT.") + name);
    return sql;
}

// What later steps need to know of a material, at the same index as its price in prices_ and its
// code from code(). group points into the list that groups() gives, so that list must outlive the
// generator.
struct ScaleMaterial {
    const Group* group;
    int almoxarifado;
    double lote;
    bool blocked;
    bool caixa;  // may also be asked (and is bought) in boxes of 12
};

// Writes the whole volume through one connection in a fixed order of steps, each leaving in
// members what the next ones read. The calendar is held by reference and must outlive the object.
// The steps append to these members, so one object serves one run().
class Generator {
public:
    Generator(sqlite3* db, const Calendar& cal, const ScaleCounts& counts)
        : db_(db), cal_(cal), counts_(counts), rng_(kScaleSeed) {}

    // The order is fixed by the data: materials() builds the stock records and sizes issued_,
    // eligibility() needs the materials, requisitions() picks from requesters_ and fills events_,
    // and ledger() turns events_ into rows and then empties it. purchases() needs requesters_ and
    // prices_.
    void run() {
        warehouses();
        materials();
        eligibility();
        // The quota rows come after the requisitions and the ledger, and
        // each works its months out from them as it is written: until then
        // the refreshes items and ledger rows ask of the quota months would
        // find none, so their triggers are set aside (within the load's
        // transaction) and put back before the quota rows.
        std::vector<std::string> setAside;
        for (const char* t : {"TG_ITEM_REQUISICAO_COTA_INSERT", "TG_ITEM_REQUISICAO_COTA_UPDATE",
                              "TG_CONTA_CORRENTE_COTA_INSERT", "TG_CONTA_CORRENTE_COTA_UPDATE"})
            setAside.push_back(takeTrigger(db_, t));
        requisitions();
        ledger();
        for (const std::string& t : setAside) execOrThrow(db_, t);
        quotas();
        purchases();
    }
    qint64 movements() const { return writtenMovements_; }
    int purchaseRequests() const { return purchaseRequests_; }

private:
    // Warehouses are dealt to the companies in turn: 1, 2, 3 belong to companies 1, 2, 3,
    // warehouse 4 to company 1 again and warehouse 20 to company 2.
    static int companyOf(int almoxarifado) { return (almoxarifado - 1) % kCompanies + 1; }
    int code(size_t material) const { return kMaterialBase + static_cast<int>(material) + 1; }
    // A plain scan is enough, as a material has three or four records. The exception guards the
    // rule that an item or a transfer's destination names a warehouse where materials() gave the
    // material a record.
    int recordOf(size_t material, int almoxarifado) const {
        for (int r = recordBase_[material]; r < recordBase_[material + 1]; ++r)
            if (records_[static_cast<size_t>(r)].almoxarifado == almoxarifado) return r;
        throw EngineError("scale data: material without a stock record");
    }

    void warehouses();
    void materials();
    void eligibility();
    void requisitions();
    void ledger();
    void quotas();
    void purchases();
    // The price falls by 0.018 % for each day back, to about 93.4 % of today's at age 366, and
    // then varies by up to 3 % either way. Each call takes a draw from rng_, so the order of calls
    // affects the data.
    double price(size_t material, int age) {
        return prices_[material] * (1.0 - 0.00018 * age) * (0.97 + 0.06 * rng_.unit());
    }

    sqlite3* db_;
    const Calendar& cal_;
    ScaleCounts counts_;
    Random rng_;
    std::vector<ScaleMaterial> materials_;
    std::vector<double> prices_;
    // Grouped by material in code order: the three central warehouses first, then the material's
    // own warehouse if it is not one of them. Events and issued_ refer to a record by its position
    // here, so the order must not change once they exist.
    std::vector<StockRow> records_;
    std::vector<int> recordBase_;  // records of material i: [recordBase_[i], recordBase_[i+1])
    // Holds only the movements that come from requisitions; ledger() draws the filler for one
    // material at a time and never adds it here.
    std::vector<Event> events_;
    std::vector<double> issued_;   // per record: everything taken out over the year
    // Per company: the users who work in it and the materials each may ask for.
    struct Requester {
        const Person* person;
        std::vector<int> materials;
        std::vector<int> withCostObject;  // those whose items carry a cost object
    };
    // Indexed by company code minus one. eligibility() makes sure that no list is empty, since
    // later steps pick from them without checking.
    std::array<std::vector<Requester>, kCompanies> requesters_;
    qint64 writtenMovements_ = 0;
    int purchaseRequests_ = 0;
};

// The first three warehouses are the central ones. The others are numbered from 2 within their
// company, the central one counting as the first: warehouse 4 is "Almoxarifado 2 Serra Verde" and
// warehouse 20 is "Almoxarifado 7 Betim".
void Generator::warehouses() {
    static const char* cities[] = {"Serra Verde", "Betim", "Rio Claro"};
    std::vector<WarehouseRow> rows;
    for (int w = 1; w <= counts_.warehouses; ++w) {
        const int empresa = companyOf(w);
        const bool central = w <= kCompanies;
        const auto& cos = companyCostObjects(empresa);
        const QString nome = central ? QStringLiteral("Almoxarifado Central %1").arg(QLatin1String(cities[empresa - 1]))
                                     : QStringLiteral("Almoxarifado %1 %2").arg((w - 1) / kCompanies + 1).arg(
                                           QLatin1String(cities[empresa - 1]));
        // The warehouse number modulo the length of the list spreads the company's cost objects
        // over its warehouses, whatever the number of either.
        rows.push_back({w, nome, empresa, central, true, cos[static_cast<size_t>(w) % cos.size()]});
    }
    writeWarehouses(db_, rows);
    // An address id is the warehouse code times ten plus the shelf, so warehouse 7 has 71 to 74.
    // materials() computes the same ids for the stock records instead of looking them up, so both
    // formulas and the four shelves must change together.
    RowWriter ea(db_, "ORBEX_MAT.ENDERECO_ALMOXARIFADO", {"ID_ENDERECO_ALMOXARIFADO", "CODIGO_ALMOXARIFADO", "DESCRICAO"});
    for (int w = 1; w <= counts_.warehouses; ++w)
        for (int shelf = 1; shelf <= 4; ++shelf)
            ea.row(w * 10 + shelf, w, QStringLiteral("Corredor %1 - Estante %2").arg(QChar('A' + (shelf - 1) / 2)).arg(shelf));
}

void Generator::materials() {
    // Names: a few articles per group, each in numbered models.
    static const std::vector<std::vector<const char*>> articles = {
        {"Papel sulfite", "Caneta", "Pasta", "Envelope", "Bloco de notas"},
        {"Toner", "Mouse", "Teclado", "Cabo de rede", "Pendrive"},
        {"Luva de proteção", "Óculos de segurança", "Protetor auricular", "Máscara PFF2"},
        {"Camisa de uniforme", "Calça de uniforme", "Botina", "Jaleco"},
        {"Rolamento", "Retentor", "Correia em V", "Acoplamento"},
        {"Parafuso", "Porca", "Arruela", "Rebite", "Chumbador"},
        {"Óleo lubrificante", "Graxa", "Fluido hidráulico"},
        {"Cabo flexível", "Fita isolante", "Disjuntor", "Terminal"},
        {"Lâmpada LED", "Reator", "Luminária", "Refletor"},
        {"Chave combinada", "Alicate", "Martelo", "Chave de fenda"},
        {"Disco de corte", "Broca", "Serra", "Lixa"},
        {"Detergente", "Desinfetante", "Pano de limpeza", "Saco de lixo"},
        {"Café", "Açúcar", "Copo descartável", "Guardanapo"},
        {"Pneu", "Câmara de ar", "Protetor de câmara"},
        {"Filtro de óleo", "Filtro de ar", "Filtro de combustível", "Pastilha de freio"},
        {"Chapa de aço", "Barra redonda", "Tubo de aço", "Cantoneira"},
    };
    // articles is matched to this list by position, not by group code: the nth active group gets
    // the nth row of names. An active group more than there are rows, or a changed order of
    // groups(), would break the pairing.
    std::vector<const Group*> active;
    for (const Group& g : groups())
        if (g.ativo) active.push_back(&g);

    std::vector<MaterialRow> rows;
    rows.reserve(static_cast<size_t>(counts_.materials));
    RowWriter h(db_, "ORBEX_MAT.HISTORICO_BLOQUEIO_MATERIAL",
                {"ID_HISTORICO_BLOQUEIO_MATERIAL", "CODIGO_MATERIAL", "TIPO", "DATA", "MOTIVO", "USUARIO"});
    // Collected first and written after the materials, so that the rows refer to materials that
    // exist and can be sorted by date before they get their ids.
    std::vector<std::tuple<int, const char*, int, const char*>> history;
    for (qint64 i = 0; i < counts_.materials; ++i) {
        // Materials go round the active groups. With sixteen of them, index 35 falls in the fourth
        // group and 35 / 16 = 2 selects its third article, giving "Botina modelo 0003". The number
        // rises with each full round, which keeps names within a group distinct.
        const size_t gi = static_cast<size_t>(i) % active.size();
        const Group& g = *active[gi];
        const auto& names = articles[gi];
        MaterialRow m;
        m.codigo = code(static_cast<size_t>(i));
        m.nome = QStringLiteral("%1 modelo %2").arg(QString::fromUtf8(names[static_cast<size_t>(i / 16) % names.size()]))
                     .arg(i / 16 + 1, 4, 10, QLatin1Char('0'));
        m.unidade = QString::fromLatin1(g.unidade);
        m.familia = g.familia;
        m.grupo = g.grupo;
        const double r = rng_.unit();
        // Shares of 10 % for 2, 3 % for 3 and the remaining 87 % for 1. Those with 3 get no forma
        // below, although the draw for it is made all the same.
        m.identificacao = r < 0.10 ? 2 : (r < 0.13 ? 3 : 1);
        m.almoxarifado = rng_.between(1, static_cast<int>(counts_.warehouses));
        const double f = rng_.unit();
        m.forma = m.identificacao == 3 ? QString() : (f < 0.7 ? QStringLiteral("PC") : (f < 0.9 ? QStringLiteral("DI") : QStringLiteral("AM")));
        m.situacao = QStringLiteral("A");
        m.leadTime = rng_.between(2, 30);
        // The draw is even over the logarithm of the price, from 0.50 to 800, so cheap articles
        // are as well represented as dear ones: a draw of 0.5 gives 20, the geometric middle, and
        // half of the materials cost less than that.
        m.preco = money(std::exp(std::log(0.5) + rng_.unit() * (std::log(800.0) - std::log(0.5))));
        // Cheaper goods move in larger lots. A price of exactly 20 falls in the next band and
        // gives a lot of 2, hence a minimum of 8 and a maximum of 80. Requisitions, filler, quotas
        // and purchases all scale their quantities from this lot.
        m.lote = m.preco < 2 ? 50 : (m.preco < 20 ? 10 : (m.preco < 100 ? 2 : 1));
        m.minimo = m.lote * 4;
        m.maximo = m.lote * 40;
        m.negativo = rng_.chance(0.03);
        if (m.unidade != QLatin1String("CX") && rng_.chance(0.3)) {
            m.equivalente = QStringLiteral("CX");
            m.fator = 12;
        }
        // One material in a hundred is blocked; another was blocked and released.
        const bool blocked = i % 100 == 37;
        // Age 400 lies before the opening inventory, so the block covers the whole year of the
        // ledger. The material still gets stock records and filler movements, but eligibility()
        // and quotas() pass over it.
        if (blocked) history.emplace_back(m.codigo, "B", 400, "Bloqueado pela engenharia");
        // These were released 150 days ago and are not marked as blocked, so requisitions of any
        // age may include them.
        if (i % 100 == 73) {
            history.emplace_back(m.codigo, "B", 200, "Inventário em andamento");
            history.emplace_back(m.codigo, "D", 150, "Inventário concluído");
        }
        materials_.push_back({&g, m.almoxarifado, m.lote, blocked, !m.equivalente.isEmpty()});
        prices_.push_back(m.preco);
        rows.push_back(std::move(m));
    }
    writeMaterials(db_, cal_, rows);
    // Puts the oldest entries first, so that ids follow the dates. The sort is stable, which keeps
    // entries of the same age in material order.
    std::stable_sort(history.begin(), history.end(),
                     [](const auto& a, const auto& b) { return std::get<2>(a) > std::get<2>(b); });
    int id = 0;
    for (const auto& [material, tipo, age, motivo] : history) h.row(++id, material, tipo, cal_.day(age), motivo, "CARLA");

    // Every material is kept in each company's central warehouse and in its own.
    recordBase_.reserve(materials_.size() + 1);
    for (size_t i = 0; i < materials_.size(); ++i) {
        recordBase_.push_back(static_cast<int>(records_.size()));
        const MaterialRow& m = rows[i];
        for (int w = 1; w <= kCompanies; ++w)
            records_.push_back({m.codigo, w, w * 10 + static_cast<int>(i % 4) + 1, true, m.minimo, m.maximo});
        // Added only when the material's own warehouse is not central, as the loop above has
        // already given it a record there. Warehouse 2 gives three records in all; warehouse 7
        // gives a fourth, with half the limits.
        if (m.almoxarifado > kCompanies)
            records_.push_back({m.codigo, m.almoxarifado, m.almoxarifado * 10 + static_cast<int>(i % 4) + 1, true,
                                m.minimo / 2, m.maximo / 2});
    }
    // The closing entry lets recordBase_[i + 1] end the range of the last material too; recordOf()
    // and ledger() both rely on it.
    recordBase_.push_back(static_cast<int>(records_.size()));
    writeStock(db_, records_);
    issued_.assign(records_.size(), 0.0);
}

void Generator::eligibility() {
    for (int empresa = 1; empresa <= kCompanies; ++empresa)
        for (const Person& p : people()) {
            // Only people with a login who belong to the company can be requesters there; someone
            // who works in several companies gets a separate entry in each.
            if (!p.usuario || std::find(p.empresas.begin(), p.empresas.end(), empresa) == p.empresas.end()) continue;
            Requester r {&p, {}, {}};
            for (size_t i = 0; i < materials_.size(); ++i) {
                const ScaleMaterial& m = materials_[i];
                if (m.blocked || !mayRequisition(p, *m.group)) continue;
                const CostObjectChoice co = itemCostObject(*m.group, empresa, p);
                if (!co.allowed) continue;
                r.materials.push_back(static_cast<int>(i));
                // withCostObject is a subset of materials, so the size check below on the smaller
                // list covers both.
                if (co.objetoCusto) r.withCostObject.push_back(static_cast<int>(i));
            }
            // A requisition takes four different materials and redraws until they differ, so a
            // pool of fewer than four would keep requisitions() looping for ever.
            if (r.withCostObject.size() >= 4) requesters_[static_cast<size_t>(empresa - 1)].push_back(std::move(r));
        }
    for (const auto& list : requesters_)
        if (list.empty()) throw EngineError("scale data: a company has no requester");
}

void Generator::requisitions() {
    std::vector<int> ages(static_cast<size_t>(counts_.requisitions));
    // The range stops at 364 so that requisitions stay later than the opening inventory at age
    // 366.
    for (int& a : ages) a = rng_.between(0, 364);
    std::sort(ages.begin(), ages.end(), std::greater<int>());  // numbers follow the dates
    static const int employees[] = {6, 8, 9};

    ActivityWriter w(db_);
    RequisitionRow r;
    for (size_t k = 0; k < ages.size(); ++k) {
        const int age = ages[k];
        r = RequisitionRow();
        r.numero = static_cast<qint64>(k) + 1;
        r.ano = cal_.year(age);
        r.data = cal_.day(age);
        // The time of day lies between 07:30 and 17:00, added as a fraction of a day: 450 to 1020
        // minutes out of 1440.
        r.criacao = r.data + (7 * 60 + rng_.between(30, 600)) / 1440.0;
        const double pc = rng_.unit();
        r.empresa = pc < 0.65 ? company::kMatriz : (pc < 0.85 ? company::kFilial : company::kTransportadora);
        const Requester& who = rng_.pick(requesters_[static_cast<size_t>(r.empresa - 1)]);
        r.solicitante = QString::fromLatin1(who.person->usuario);
        r.funcionario = who.person->codigo;
        r.retirante = QString::fromUtf8(who.person->nome);
        // One requisition in ten names a fixed employee of the company as the person who collects,
        // while solicitante stays the user who asked.
        if (rng_.chance(0.1)) {
            r.tipo = 'F';
            r.funcionario = employees[r.empresa - 1];
            r.retirante = QString::fromUtf8(personByCode(*r.funcionario).nome);
        }
        // Movement types in the proportions of a plant's year.
        const double t = rng_.unit();
        using namespace movement;
        // The shares in order are 55, 25, 3, 2, 4, 4, 2, 1, 2 and 2 percent. The fallback below
        // moves some of the rarer ones to kRequisicao, so its final share is somewhat higher than
        // 55 %.
        r.tipoMovimentacao = t < 0.55 ? kRequisicao : t < 0.80 ? kComObjetoCusto : t < 0.83 ? kTransferencia
                           : t < 0.85 ? kTransferenciaComRecepcao
                           : t < 0.89 ? kOrdemServicoFrota : t < 0.93 ? kOrdemServicoIndustrial
                           : t < 0.95 ? kRemessaCliente : t < 0.96 ? kVendaCliente : t < 0.98 ? kBemPatrimonial
                           : kDocumentoIntegracao;
        std::vector<const FleetOrder*> fleet;
        for (const FleetOrder& o : fleetOrders()) if (o.empresa == r.empresa) fleet.push_back(&o);
        std::vector<const PlantOrder*> plant;
        for (const PlantOrder& o : plantOrders()) if (o.empresa == r.empresa) plant.push_back(&o);
        // Types that the company cannot support become plain requisitions. This must come before
        // the switch, which picks from fleet and plant without checking that they hold anything.
        if ((r.tipoMovimentacao == kOrdemServicoFrota && fleet.empty()) ||
            (r.tipoMovimentacao == kOrdemServicoIndustrial && plant.empty()) ||
            (r.tipoMovimentacao == kBemPatrimonial && r.empresa != company::kMatriz))
            r.tipoMovimentacao = kRequisicao;
        const PlantOrder* po = nullptr;
        std::optional<int> equipamento;
        switch (r.tipoMovimentacao) {
        case kTransferencia:
        case kTransferenciaComRecepcao:
            r.origem = r.empresa;
            // Company 1 sends to 2, 2 to 3 and 3 to 1. The result works as a warehouse code
            // because central warehouses share their company's number, and each material has a
            // stock record in all three.
            r.destino = r.empresa % kCompanies + 1;  // another company's central warehouse
            break;
        case kOrdemServicoFrota: {
            const FleetOrder* o = rng_.pick(fleet);
            r.ordemServico = o->sequencial;
            equipamento = o->equipamento;
            break;
        }
        case kOrdemServicoIndustrial:
            po = rng_.pick(plant);
            r.ordemServico = po->sequencial;
            break;
        case kRemessaCliente:
        case kVendaCliente: r.cliente = rng_.pick(customerCodes()); break;
        case kBemPatrimonial: r.idBem = rng_.pick(usableAssets()); break;
        case kDocumentoIntegracao: r.documentoIntegracao = QStringLiteral("INT-%1").arg(r.numero); break;
        default: break;
        }

        // Movement types that demand a cost object take materials whose
        // account takes one.
        const bool needsCostObject = r.tipoMovimentacao == kComObjetoCusto ||
                                     r.tipoMovimentacao == kOrdemServicoIndustrial;
        const std::vector<int>& pool = needsCostObject ? who.withCostObject : who.materials;
        // -1 is no material index, so unused places never match a drawn one in the search below.
        std::array<int, 4> chosen {-1, -1, -1, -1};
        for (int n = 0; n < 4; ++n) {
            int m;
            do m = rng_.pick(pool);
            while (std::find(chosen.begin(), chosen.end(), m) != chosen.end());
            chosen[static_cast<size_t>(n)] = m;
            const ScaleMaterial& sm = materials_[static_cast<size_t>(m)];
            ItemRow i;
            i.material = code(static_cast<size_t>(m));
            // Transfers leave from the origin. Otherwise the item comes from the material's own
            // warehouse if the requesting company owns it, else from that company's central one: a
            // material of warehouse 7 is taken from 7 by company 1 but from warehouse 2 by company
            // 2. Either way the stock record exists.
            i.almoxarifado = r.origem ? *r.origem : (companyOf(sm.almoxarifado) == r.empresa ? sm.almoxarifado : r.empresa);
            i.objetoCusto = itemCostObject(*sm.group, r.empresa, *who.person).objetoCusto;
            i.empenho = sm.group->empenho;
            i.idBem = r.idBem;
            i.equipamento = equipamento;
            if (po) {
                i.anoOrdemServico = cal_.year(po->abertaHaDias);
                i.numeroOrdemServico = po->numero;
            }
            // digitada is in the unit typed and requisitada in the stock unit: 2 boxes are stored
            // as 24 pieces. The later quantities and the ledger follow requisitada.
            if (sm.caixa && rng_.chance(0.2)) {
                i.digitada = rng_.between(1, 2);
                i.unidadeDigitada = QStringLiteral("CX");
                i.requisitada = i.digitada * 12;
            } else {
                i.digitada = sm.lote * rng_.between(1, 3);
                i.unidadeDigitada = QString::fromLatin1(sm.group->unidade);
                i.requisitada = i.digitada;
            }
            r.itens.push_back(i);
        }

        const int days = expiryDays(r.empresa);
        // Where the company sets no expiry period, 30 days serves as the limit. Past it a
        // requisition is no longer open or approved: it is attended in 88 % of cases, and
        // otherwise expired, or cancelled where nothing expires.
        const bool young = age <= (days > 0 ? days : 30);
        const double s = rng_.unit();
        enum { Aberta, Aprovada, Atendida, Cancelada, Expirada } state;
        if (!young) state = s < 0.88 ? Atendida : (days > 0 ? Expirada : Cancelada);
        else state = s < 0.30 ? Aberta : s < 0.55 ? Aprovada : s < 0.95 ? Atendida : Cancelada;
        const Group& first = *materials_[static_cast<size_t>(chosen[0])].group;
        // In these states the only approvals are those the requester may give. Each item is judged
        // by its own group, so a requisition can be partly approved; with no such item,
        // autorizante stays unset.
        if (state == Aberta || state == Cancelada || state == Expirada) {
            for (size_t n = 0; n < 4; ++n)
                if (mayApprove(*who.person, *materials_[static_cast<size_t>(chosen[n])].group)) {
                    r.itens[n].aprovada = r.itens[n].requisitada;
                    r.autorizante = r.solicitante;
                }
        } else {
            r.situacao = QStringLiteral("A");
            // The approver is taken from the group of the first item and stands for the whole
            // requisition.
            r.autorizante = QString::fromLatin1(approverOf(first));
            for (ItemRow& i : r.itens) i.aprovada = i.requisitada;
        }
        if (state == Cancelada) {
            r.atendida = 0;
            // The clamp to age 0 keeps the cancellation from falling after the calendar's own day
            // when the requisition is only a few days old.
            r.cancelamento = cal_.day(std::max(0, age - rng_.between(1, 10)));
        } else if (state == Expirada) {
            r.atendida = 0;
            // This state is chosen only when age is greater than days, so the expiry date always
            // lies before the calendar's day.
            r.cancelamento = r.data + days;
        } else if (state == Atendida) {
            r.atendida = 1;
            const int served = std::max(0, age - rng_.between(0, 2));
            // A transfer that needs a reception is received in most cases.
            const bool transfer = r.origem.has_value();
            // Transfers of type kTransferencia count as received at once, the others in 70 % of
            // cases. The value matters only where transfer is true.
            const bool received = r.tipoMovimentacao == kTransferencia || rng_.chance(0.7);
            const Kind kind = transfer ? Kind::TransferenciaSaida
                            : (r.tipoMovimentacao == kRemessaCliente || r.tipoMovimentacao == kVendaCliente)
                                ? Kind::Venda : Kind::Requisicao;
            for (size_t n = 0; n < 4; ++n) {
                ItemRow& i = r.itens[n];
                i.retirada = i.aprovada;
                i.dataAtendimento = cal_.day(served);
                const int rec = recordOf(static_cast<size_t>(chosen[n]), i.almoxarifado);
                // The cost object goes along only for plain issues; for sales and transfers 0
                // means none, which ledger() turns into a null column.
                events_.push_back({rec, served, static_cast<float>(*i.retirada),
                                   kind == Kind::Requisicao ? i.objetoCusto.value_or(0) : 0, r.numero, r.ano, kind});
                // ledger() sizes the opening inventory from this sum, so whatever adds an exit to
                // events_ must add its quantity here too.
                issued_[static_cast<size_t>(rec)] += *i.retirada;
                if (transfer) {
                    i.digitadaRetorno = i.retirada;
                    // A transfer still awaiting reception has left its origin but is recorded with
                    // 0 received, and gets no entry event at the destination.
                    i.transferida = received ? *i.retirada : 0.0;
                }
                if (transfer && received) {
                    events_.push_back({recordOf(static_cast<size_t>(chosen[n]), *r.destino), served,
                                       static_cast<float>(*i.retirada), 0, r.numero, r.ano,
                                       Kind::TransferenciaEntrada});
                }
            }
        }
        w.requisition(r);
    }
}

void Generator::ledger() {
    // Whatever the requisitions did not fill of the ledger's volume are
    // purchases and sales spread over the year, the same number for every
    // record give or take one, drawn per material as it is written so that
    // the load holds no more than the requisitions' movements at any volume.
    // The opening inventory of each record covers everything it will give
    // out, so no stock goes below zero.
    const qint64 fixed = static_cast<qint64>(events_.size() + records_.size());
    // The opening rows and the requisitions' movements count towards the requested volume, and the
    // filler makes up the rest, so the rows written come to exactly counts_.movements.
    const qint64 filler = counts_.movements - fixed;
    if (filler < 0) throw EngineError("scale data: the ledger volume is too small for the requisitions");
    // The remainder goes to the first records, one row each: a filler of 23 over 10 records gives
    // 3 rows to records 0 to 2 and 2 rows to the others.
    const qint64 fillerBase = filler / static_cast<qint64>(records_.size());
    const qint64 fillerExtra = filler % static_cast<qint64>(records_.size());

    // Events grouped by record (a counting sort), so those of a material lie together.
    std::vector<int> start(records_.size() + 1, 0);
    // Counts are stored one place ahead, so the running sum turns them into start positions:
    // records with 2, 0 and 3 events give 0, 2, 2, 5. Record r then owns the places from start[r]
    // up to, but not including, start[r + 1].
    for (const Event& e : events_) ++start[static_cast<size_t>(e.record) + 1];
    for (size_t r = 0; r < records_.size(); ++r) start[r + 1] += start[r];
    std::vector<int> order(events_.size());
    {
        // A working copy that moves forward as events are placed, so start itself stays intact for
        // reading the ranges later. Events of one record keep the order in which requisitions()
        // made them.
        std::vector<int> fill(start.begin(), start.end() - 1);
        for (size_t k = 0; k < events_.size(); ++k) order[static_cast<size_t>(fill[static_cast<size_t>(events_[k].record)]++)] = static_cast<int>(k);
    }

    // Rows go per material in date order over all its warehouses, so every
    // row lands after the others of its warehouse, of its company and of its
    // cost object: its running balances are those of the row before it in
    // each plus its movement, worked out here in the order and arithmetic the
    // ledger's insert trigger uses, and written with the row while that
    // trigger is set aside (within the load's transaction; it is put back
    // before the commit).
    const std::set<std::string> transfers = transferSpecies(db_);
    const std::string insertTrigger = takeTrigger(db_, "TG_CONTA_CORRENTE_SALDO_INSERT");
    RowWriter ledger(db_, "ORBEX_MAT.CONTA_CORRENTE_ESTOQUE",
                     {"ID_CONTA_CORRENTE_ESTOQUE", "CODIGO_MATERIAL", "CODIGO_ALMOXARIFADO", "DATA_SALDO", "ESPECIE",
                      "OPERACAO", "QUANTIDADE", "VALOR", "DOCUMENTO", "ANO_DOCUMENTO", "CODIGO_OBJETO_CUSTO",
                      "CODIGO_EMPRESA", "SALDO_QUANTIDADE", "SALDO_VALOR", "SAIDA_ACUMULADA",
                      "EMPRESA_SALDO_QUANTIDADE", "EMPRESA_SALDO_VALOR", "EMPRESA_SAIDA_ACUMULADA",
                      "OBJETO_CONSUMO_ACUMULADO"});
    // Running totals: quantity, value, and exits that are not transfers. Entries raise the first
    // two and leave the third alone.
    struct Running {
        double q = 0, v = 0, s = 0;
    };
    std::vector<Running> byRecord(records_.size());
    // Indexed by the company code itself, so place 0 is unused.
    std::array<Running, kCompanies + 1> byCompany;
    std::map<std::pair<int, int>, double> byCostObject;  // (cost object, company) of the material
    qint64 id = 0;
    // Writes one row with the balances after it, for the warehouse, the company and the cost
    // object. It adds to the totals of the call before, so calls must follow the ledger's order; a
    // row written past this function would leave the later balances wrong.
    auto movement = [&](int record, const MovementRow& m) {
        const int empresa = companyOf(m.almoxarifado);
        const bool entry = m.operacao[0] == 'E';
        const double q = entry ? m.quantidade : -m.quantidade;
        const double v = entry ? m.valor : -m.valor;
        const double s = !entry && !transfers.count(m.especie) ? m.quantidade : 0;
        Running& w = byRecord[static_cast<size_t>(record)];
        Running& c = byCompany[static_cast<size_t>(empresa)];
        w = {w.q + q, w.v + v, w.s + s};
        c = {c.q + q, c.v + v, c.s + s};
        std::optional<double> consumo;
        // Only issues of species REQ count as consumption. Two of 10 and 5 to one cost object are
        // written with 10 and then 15; without a cost object each row carries just its own
        // quantity.
        const double consumed = !entry && std::string(m.especie) == "REQ" ? m.quantidade : 0;
        if (m.objetoCusto) {
            double& o = byCostObject[{*m.objetoCusto, empresa}];
            o = o + consumed;
            consumo = o;
        } else {
            consumo = 0.0 + consumed;
        }
        ledger.row(++id, m.material, m.almoxarifado, m.data, m.especie, m.operacao, m.quantidade, m.valor, m.documento,
                   m.anoDocumento, m.objetoCusto, empresa, w.q, w.v, w.s, c.q, c.v, c.s, consumo);
    };
    qint64 nota = 500000;
    std::vector<double> stockQ, stockV;  // per record of the material
    std::vector<Event> mine;              // the material's movements
    for (size_t mi = 0; mi + 1 < recordBase_.size(); ++mi) {
        // Company and cost object balances belong to one material and start again with the next.
        // byRecord needs no reset, as a record belongs to a single material.
        byCompany.fill({});
        byCostObject.clear();
        const int r0 = recordBase_[mi], r1 = recordBase_[mi + 1];
        mine.clear();
        // A material's records are adjacent and the events are grouped by record, so one
        // contiguous range of order covers all its warehouses.
        for (int k = start[static_cast<size_t>(r0)]; k < start[static_cast<size_t>(r1)]; ++k)
            mine.push_back(events_[static_cast<size_t>(order[static_cast<size_t>(k)])]);
        for (int r = r0; r < r1; ++r) {
            // Each record has its own generator, so its filler depends on its number and not on
            // how many draws came before. Using r + 1 keeps record 0 from starting with the plain
            // seed that rng_ has.
            Random draw(kScaleSeed ^ (0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(r + 1)));
            const qint64 n = fillerBase + (r < fillerExtra ? 1 : 0);
            for (qint64 j = 0; j < n; ++j) {
                const float q = static_cast<float>(materials_[mi].lote * draw.between(1, 5));
                // Sales and purchases alternate, beginning with a sale: 5 filler rows are 3 sales
                // and 2 purchases.
                const Kind kind = j % 2 ? Kind::Compra : Kind::Venda;
                mine.push_back({r, draw.between(0, 364), q, 0, 0, 0, kind});
                // Filler sales count as exits too, and must be added before the opening quantity
                // of the record is worked out below.
                if (kind == Kind::Venda) issued_[static_cast<size_t>(r)] += q;
            }
        }
        // A larger age is earlier, so this is date order. Stability makes the order of movements
        // on the same day repeatable, and with it the running balances.
        std::stable_sort(mine.begin(), mine.end(), [](const Event& x, const Event& y) { return x.age > y.age; });
        stockQ.assign(static_cast<size_t>(r1 - r0), 0.0);
        stockV.assign(static_cast<size_t>(r1 - r0), 0.0);
        for (int r = r0; r < r1; ++r) {
            const StockRow& s = records_[static_cast<size_t>(r)];
            double& q = stockQ[static_cast<size_t>(r - r0)];
            // Everything that leaves plus the maximum level: 130 issued with a maximum of 400
            // opens at 530. Entries are not counted on, so the stock stays positive in any order
            // of movements, and the division by q below never meets zero.
            q = std::ceil(issued_[static_cast<size_t>(r)] + s.maximo);
            const double v = money(q * price(mi, kOpeningAge) * 0.95);
            stockV[static_cast<size_t>(r - r0)] = v;
            // The opening rows of all the material's warehouses are written before any other
            // movement, as they carry the earliest date.
            movement(r, {s.material, s.almoxarifado, cal_.day(kOpeningAge), "INV", "E", q, v, std::nullopt,
                         std::nullopt, std::nullopt});
        }
        for (const Event& e : mine) {
            const StockRow& s = records_[static_cast<size_t>(e.record)];
            double& q = stockQ[static_cast<size_t>(e.record - r0)];
            double& v = stockV[static_cast<size_t>(e.record - r0)];
            const double qty = e.quantidade;
            const double day = cal_.day(e.age);
            const std::optional<qint64> doc = e.documento ? std::optional<qint64>(e.documento) : std::nullopt;
            const std::optional<int> ano = e.documento ? std::optional<int>(e.anoDocumento) : std::nullopt;
            switch (e.kind) {
            case Kind::Compra:
            case Kind::TransferenciaEntrada: {
                const double valor = money(qty * price(mi, e.age));
                q += qty;
                v = money(v + valor);
                const bool compra = e.kind == Kind::Compra;
                // A purchase gets the next invoice number and the year of its date; a transfer
                // entry carries the number and year of its requisition, like the exit it belongs
                // to.
                movement(e.record, {s.material, s.almoxarifado, day, compra ? "NFE" : "TRF", "E", qty, valor,
                            compra ? std::optional<qint64>(++nota) : doc,
                            compra ? std::optional<int>(cal_.year(e.age)) : ano, std::nullopt});
                break;
            }
            default: {
                // Exits are valued at the average cost: 40 taken from 100 worth 250.00 cost 100.00
                // and leave 60 worth 150.00. An exit that empties the stock takes the whole
                // remaining value, so rounding leaves no cents behind on a zero quantity.
                const double valor = qty >= q ? v : money(v / q * qty);
                q -= qty;
                v = q <= 0 ? 0.0 : money(v - valor);
                const char* especie = e.kind == Kind::Requisicao ? "REQ" : e.kind == Kind::Venda ? "NFS" : "TRF";
                const std::optional<int> co = e.objetoCusto ? std::optional<int>(e.objetoCusto) : std::nullopt;
                movement(e.record, {s.material, s.almoxarifado, day, especie, "S", qty, valor, doc, ano, co});
                break;
            }
            }
        }
    }
    // Restored only after the last row. Were the trigger active during the load, it would work out
    // again the balances that movement() has already written.
    execOrThrow(db_, insertTrigger);
    writtenMovements_ = id;
    events_.clear();
    // The requisitions' movements are no longer needed, so their memory is given up before the
    // quota and purchase rows are written.
    events_.shrink_to_fit();
}

void Generator::quotas() {
    RowWriter w(db_, "ORBEX_MAT.COTA_CONSUMO",
                {"CODIGO_EMPRESA", "ANO", "CODIGO_OBJETO_CUSTO", "CODIGO_MATERIAL", "TIPO_COTA", "QUANTIDADE_COTA"});
    // The year of requisitions can touch two calendar years. On the last day of a leap year, 365
    // days back is still 1 January of the same year; unique() then leaves one entry, so no quota
    // is written twice.
    std::vector<int> years = {cal_.year(365), cal_.year(0)};
    years.erase(std::unique(years.begin(), years.end()), years.end());
    for (int empresa : {company::kMatriz, company::kFilial})
        for (int ano : years)
            for (int co : companyCostObjects(empresa))
                for (size_t i = 0; i < materials_.size(); ++i) {
                    const ScaleMaterial& m = materials_[i];
                    if (m.blocked || !familyHasQuota(m.group->familia)) continue;
                    // tipoCota is a single character; the terminating zero makes it a string that
                    // the row writer can take.
                    const char tipo[2] = {m.group->tipoCota, '\0'};
                    w.row(empresa, ano, co, code(i), tipo, m.lote * 40);
                }
}

void Generator::purchases() {
    // Purchase orders: three lines each, most still open with part to arrive.
    const int orders = std::max(1, static_cast<int>(std::llround(counts_.requisitions / 100.0)));
    RowWriter oc(db_, "ORBEX_MAT.ORDEM_COMPRA",
                 {"ANO_ORDEM_COMPRA", "NUMERO_ORDEM_COMPRA", "CODIGO_EMPRESA", "DATA_EMISSAO", "SITUACAO"});
    RowWriter ioc(db_, "ORBEX_MAT.ITEM_ORDEM_COMPRA",
                  {"ANO_ORDEM_COMPRA", "NUMERO_ORDEM_COMPRA", "CODIGO_MATERIAL", "CODIGO_ALMOXARIFADO", "QUANTIDADE",
                   "QUANTIDADE_RECEBIDA", "QUANTIDADE_CANCELADA", "VALOR_UNITARIO"});
    // Keeps the keys of the orders written, so that purchase requests marked as bought can name an
    // order that exists.
    std::vector<std::pair<int, int>> orderKeys;  // year, number
    std::vector<int> ages(static_cast<size_t>(orders));
    for (int& a : ages) a = rng_.between(0, 364);
    // The oldest order gets number 1, so numbers rise with the dates. The numbering does not
    // restart when the year changes.
    std::sort(ages.begin(), ages.end(), std::greater<int>());
    for (int n = 0; n < orders; ++n) {
        const int age = ages[static_cast<size_t>(n)];
        const int empresa = n % kCompanies + 1;
        const double s = rng_.unit();
        const char* situacao = s < 0.7 ? "A" : (s < 0.9 ? "E" : "C");
        oc.row(cal_.year(age), n + 1, empresa, cal_.day(age), situacao);
        orderKeys.emplace_back(cal_.year(age), n + 1);
        std::array<size_t, 3> lines {};
        for (size_t l = 0; l < 3; ++l) {
            // Redraws until the material differs from the earlier lines of this order. Only the
            // first l places are searched, because the rest still hold zeros, which would
            // otherwise rule out material 0. Three different materials must exist; countsFor()
            // gives at least eight.
            size_t m;
            do m = static_cast<size_t>(rng_.between(0, static_cast<int>(materials_.size()) - 1));
            while (std::find(lines.begin(), lines.begin() + static_cast<long>(l), m) != lines.begin() + static_cast<long>(l));
            lines[l] = m;
            const double q = materials_[m].lote * rng_.between(5, 20);
            // Orders in state E are fully received, those in A at most half: 50 ordered with a
            // draw of 0.6 gives 15. Orders in C receive nothing and have the full quantity
            // cancelled.
            const double recebida = situacao[0] == 'E' ? q : (situacao[0] == 'A' ? std::floor(q * rng_.unit() / 2) : 0);
            const double cancelada = situacao[0] == 'C' ? q : 0;
            ioc.row(cal_.year(age), n + 1, code(m), empresa, q, recebida, cancelada, money(prices_[m]));
        }
    }

    // Purchase requests in the six situations, in turn.
    const int total = std::max(6, static_cast<int>(std::llround(counts_.requisitions / 20.0)));
    RowWriter sc(db_, "ORBEX_MAT.SOLICITACAO_COMPRA",
                 {"ANO_SOLICITACAO", "NUMERO_SOLICITACAO", "ID_SOLICITACAO_COMPRA", "ORIGEM", "CODIGO_EMPRESA",
                  "CODIGO_ALMOXARIFADO", "CODIGO_MATERIAL", "QUANTIDADE", "CODIGO_UNIDADE_MEDIDA", "DATA",
                  "PREVISAO_ENTREGA", "TIPO", "FORMA", "APROVADO", "DATA_APROVACAO", "AUTORIZANTE", "CODIGO_EMPENHO",
                  "CODIGO_OBJETO_CUSTO_ORCAMENTO", "CODIGO_OBJETO_CUSTO", "CODIGO_FUNCIONARIO", "PRIORIDADE",
                  "ANO_PROCESSO", "NUMERO_PROCESSO", "DATA_BAIXA", "ID_ITEM_COMPRA"});
    ages.assign(static_cast<size_t>(total), 0);
    for (int& a : ages) a = rng_.between(0, 364);
    std::sort(ages.begin(), ages.end(), std::greater<int>());
    int itemCompra = 0;
    for (int n = 0; n < total; ++n) {
        const int age = ages[static_cast<size_t>(n)];
        const int empresa = n % kCompanies + 1;
        const Requester& who = rng_.pick(requesters_[static_cast<size_t>(empresa - 1)]);
        const size_t m = static_cast<size_t>(rng_.pick(who.materials));
        const Group& g = *materials_[m].group;
        const CostObjectChoice co = itemCostObject(g, empresa, *who.person);
        // Type 2 is possible only where the requester's cost object is set, and is then chosen in
        // 20 % of cases; the dereference on the next line depends on that.
        const int tipo = co.objetoCusto && rng_.chance(0.2) ? 2 : 1;
        const int objeto = tipo == 2 ? *co.objetoCusto : companyCostObjects(empresa).front();
        const double data = cal_.day(age) + (8 * 60 + rng_.between(0, 540)) / 1440.0;
        const char* aprovado = "S";
        std::optional<int> anoProcesso, numeroProcesso, idItem;
        std::optional<double> baixa, aprovacao;
        // The remainder of n fixes the situation, so the total of at least six guarantees one
        // request of each. Case 1 is approved and has nothing further recorded.
        switch (n % 6) {
        case 0: aprovado = "P"; break;
        case 1: break;
        case 2: aprovado = "N"; break;
        case 3:  // in a purchase process without an order
            anoProcesso = cal_.year(age);
            numeroProcesso = 900000 + n;
            break;
        case 4: {  // bought
            const auto& k = orderKeys[static_cast<size_t>(rng_.between(0, orders - 1))];
            anoProcesso = k.first;
            numeroProcesso = k.second;
            idItem = ++itemCompra;
            break;
        }
        default: baixa = cal_.day(std::max(0, age - rng_.between(1, 20))); break;
        }
        // Only approved requests get an approval date. A refused one still names its approver in
        // the row below, while a pending one names nobody.
        if (aprovado[0] == 'S') aprovacao = cal_.day(age);
        const double q = materials_[m].lote * rng_.between(1, 10);
        sc.row(cal_.year(age), n + 1, n + 1, n % 10 == 9 ? "A" : "U", empresa, empresa, code(m), q,
               materials_[m].caixa ? "CX" : g.unidade, data,
               cal_.day(age) + 15, tipo, 1, aprovado, aprovacao, aprovado[0] == 'P' ? nullptr : approverOf(g),
               tipo == 1 ? g.contaEstoque : g.empenho, objeto, objeto, who.person->codigo, 0, anoProcesso,
               numeroProcesso, baixa, idItem);
    }
    // generate() needs this count after the load, to move the sequences of purchase requests past
    // the numbers used here.
    purchaseRequests_ = total;
}

}  // namespace

// Turns the factor into row counts with lower limits that the generator needs, such as a central
// warehouse for each company. Factor 0.1 gives 10000 requisitions, 40000 items, 200 materials and
// 200000 movements, while its 2 warehouses are raised to 3.
ScaleCounts ScaleData::countsFor(double factor) {
    ScaleCounts c;
    c.requisitions = std::max<qint64>(1, std::llround(100000 * factor));
    // Tied to the four lines that requisitions() writes for each requisition; the two must change
    // together.
    c.items = 4 * c.requisitions;
    c.materials = std::max<qint64>(8, std::llround(2000 * factor));
    c.warehouses = std::max<qint64>(3, std::llround(20 * factor));
    c.movements = std::llround(2000000 * factor);
    return c;
}

// Checks the factor before opening anything, loads all the data inside the load begun on one
// session, and only then sets sequences and users. The counts returned are the planned ones, with
// movements replaced by the rows actually written.
ScaleCounts ScaleData::generate(const QString& folder, const ScaleOptions& options) {
    if (!validFactor(options.factor))
        throw EngineError("the scale must lie between " + QString::number(kMinFactor).toStdString() + " and " +
                          QString::number(kMaxFactor).toStdString());
    const Calendar cal(options.today.isValid() ? options.today : ServerClock::now().date());
    ScaleCounts counts = countsFor(options.factor);

    auto session = Session::openAsOwner(folder, QStringLiteral("CARLA"));
    sqlite3* db = session->db();
    // The generator keeps a reference to cal and the raw connection, so both must stay alive until
    // run() has ended.
    Generator g(db, cal, counts);
    beginLoad(*session);
    try {
        // The reference data goes in first, because the generated rows refer to it and ledger()
        // reads the movement types back from the database.
        writeReference(db, cal);
        g.run();
        finishLoad(db);
    } catch (...) {
        // Any failure, including one while triggers are set aside, ends the load here and passes
        // the original exception on to the caller.
        abandonLoad(db);
        throw;
    }
    // The steps below take the folder instead of this connection, so the session is released first
    // and is not held open while they work.
    session.reset();
    counts.movements = g.movements();
    // The load numbered its rows from 1 without using the sequences. Each is therefore given the
    // last number used, so that records added later do not collide with the generated ones. An
    // exception from here on no longer reaches abandonLoad().
    advanceSequence(folder, "ORBEX_MAT.SQ_ID_REQUISICAO", static_cast<double>(counts.requisitions));
    advanceSequence(folder, "ORBEX_MAT.SQ_NUMERO_REQUISICAO", static_cast<double>(counts.requisitions));
    advanceSequence(folder, "ORBEX_MAT.SQ_SOLICITACAO_COMPRA", g.purchaseRequests());
    advanceSequence(folder, "ORBEX_MAT.SQ_ID_SOLICITACAO_COMPRA", g.purchaseRequests());
    writeUsers(folder, options.password);
    return counts;
}

}  // namespace suite
