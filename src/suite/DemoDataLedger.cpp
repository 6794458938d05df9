// The demo's stock ledger and consumption quotas, derived from its
// requisitions so that every figure the windows compute from them agrees:
// stock on hand is the opening inventory plus entries less issues, the
// average cost moves with each purchase, quotas cover what was asked.
#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "suite/DemoDataCatalog.h"

namespace suite::demo {
namespace {

constexpr std::uint64_t kLedgerSeed = 7741;
constexpr int kOpeningAge = 366;  // the opening inventory precedes the year of data

struct Event {
    double day;
    int phase;  // 0 opening inventory, 1 everything else in order of creation
    int seq;
    StockKey key;
    double quantidade;
    bool entrada;
    const char* especie;
    RequisitionRow* req = nullptr;
    ItemRow* item = nullptr;
    int valueFrom = -1;  // an entry worth what event `valueFrom` took out
};

struct Position {
    double quantidade = 0;
    double valor = 0;
    double ultimoCusto = 0;
};

const char* issueSpecies(int tipoMov) {
    if (tipoMov == movement::kTransferencia || tipoMov == movement::kTransferenciaComRecepcao) return "TRF";
    if (tipoMov == movement::kRemessaCliente || tipoMov == movement::kVendaCliente) return "NFS";
    return "REQ";
}

const StockRow& stockRow(const StockKey& k) {
    static const std::map<StockKey, const StockRow*> index = [] {
        std::map<StockKey, const StockRow*> m;
        for (const StockRow& s : demoStock()) m[{s.material, s.almoxarifado}] = &s;
        return m;
    }();
    return *index.at(k);
}

// The warehouse buys up to a working level (a few weeks of use, within the
// record's minimum and maximum) whenever an issue would leave less than half
// of it, so the year holds a purchase every month or two at moving prices.
double workingLevel(const StockRow& s) { return std::ceil(std::max(s.minimo * 2, s.maximo / 4)); }
double reorderPoint(const StockRow& s) { return std::max(s.minimo, workingLevel(s) / 2); }

int periodOf(char tipoCota, int month) {
    switch (tipoCota) {
    case 'B': return (month + 1) / 2;
    case 'T': return (month + 2) / 3;
    case 'S': return (month + 5) / 6;
    case 'A': return 1;
    default: return month;
    }
}

}  // namespace

void simulateLedger(const Calendar& cal, DemoActivity& a) {
    std::vector<Event> events;
    int seq = 0;
    // Opening inventory: every kept material at its working level, except the
    // mouse, which has never been in stock.
    for (const StockRow& s : demoStock()) {
        const MaterialRow& m = demoMaterial(s.material);
        if (!s.ativo || m.tipo != 'M' || m.codigo == 112) continue;
        const double q = s.maximo > 0 ? workingLevel(s) : 12;
        events.push_back({cal.day(kOpeningAge), 0, seq++, {s.material, s.almoxarifado}, q, true, "INV"});
    }
    for (RequisitionRow& r : a.requisitions)
        for (ItemRow& i : r.itens) {
            if (!i.retirada || *i.retirada <= 0 || !i.dataAtendimento) continue;
            const int exit = static_cast<int>(events.size());
            events.push_back({*i.dataAtendimento, 1, seq++, {i.material, i.almoxarifado}, *i.retirada, false,
                              issueSpecies(r.tipoMovimentacao), &r, &i});
            if (i.transferida && *i.transferida > 0 && r.destino) {
                Event in {*i.dataAtendimento, 1, seq++, {i.material, *r.destino}, *i.transferida, true, "TRF", &r, &i};
                in.valueFrom = exit;
                events.push_back(in);
            }
            // Served and then cancelled: the goods went back on the shelf.
            if (r.atendida == 1 && r.cancelamento) {
                Event back {*r.cancelamento, 1, seq++, {i.material, i.almoxarifado}, *i.retirada, true, "DEV", &r, &i};
                back.valueFrom = exit;
                events.push_back(back);
            }
        }
    std::vector<size_t> order(events.size());
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::stable_sort(order.begin(), order.end(), [&](size_t x, size_t y) {
        const Event& ex = events[x];
        const Event& ey = events[y];
        if (ex.day != ey.day) return ex.day < ey.day;
        if (ex.phase != ey.phase) return ex.phase < ey.phase;
        return ex.seq < ey.seq;
    });

    Random rng(kLedgerSeed);
    std::map<StockKey, Position> pos;
    std::vector<double> taken(events.size(), 0.0);
    qint64 nota = 18230;
    const double today = cal.day(0);
    auto price = [&](const MaterialRow& m, double day) {
        const double age = today - day;
        return m.preco * (1.0 - 0.00018 * age) * (0.97 + 0.06 * rng.unit());
    };
    for (size_t k : order) {
        const Event& e = events[k];
        const MaterialRow& m = demoMaterial(e.key.first);
        Position& p = pos[e.key];
        const int ano = cal.date(static_cast<int>(today - e.day)).year();
        if (e.entrada) {
            const double valor = e.valueFrom >= 0 ? taken[static_cast<size_t>(e.valueFrom)]
                                                  : money(e.quantidade * price(m, e.day) * 0.95);
            p.quantidade += e.quantidade;
            p.valor = money(p.valor + valor);
            if (p.quantidade > 0) p.ultimoCusto = p.valor / p.quantidade;
            std::optional<qint64> doc;
            std::optional<int> docAno;
            if (e.req) {
                doc = e.req->numero;
                docAno = e.req->ano;
            }
            a.ledger.push_back({e.key.first, e.key.second, e.day, e.especie, "E", e.quantidade, valor, doc, docAno,
                                std::nullopt});
            continue;
        }
        // Purchase before an issue that would leave the stock below the
        // reorder point: enough to end at the working level after the issue.
        // The washers of the central warehouse are issued ahead of their purchase.
        const StockRow& s = stockRow(e.key);
        const bool restock = !(m.codigo == 313 && e.key.second == 1);
        if (restock && p.quantidade - e.quantidade < reorderPoint(s)) {
            const double buy = std::ceil(workingLevel(s) + e.quantidade - p.quantidade);
            const double valor = money(buy * price(m, e.day));
            p.quantidade += buy;
            p.valor = money(p.valor + valor);
            p.ultimoCusto = p.valor / p.quantidade;
            a.ledger.push_back({e.key.first, e.key.second, e.day, "NFE", "E", buy, valor, ++nota, ano, std::nullopt});
        }
        double valor;
        if (p.quantidade > 0 && e.quantidade >= p.quantidade) {
            valor = money(p.valor * e.quantidade / p.quantidade);
        } else {
            const double unit = p.quantidade > 0 ? p.valor / p.quantidade : (p.ultimoCusto > 0 ? p.ultimoCusto : m.preco);
            valor = money(unit * e.quantidade);
        }
        p.quantidade -= e.quantidade;
        p.valor = p.quantidade == 0 ? 0.0 : money(p.valor - valor);
        taken[k] = valor;
        e.item->valorUnitario = money(valor / e.quantidade);
        e.item->valorTotal = valor;
        const std::optional<int> co =
            qstrcmp(e.especie, "REQ") == 0 ? e.item->objetoCusto : std::optional<int>();
        a.ledger.push_back({e.key.first, e.key.second, e.day, e.especie, "S", e.quantidade, valor, e.req->numero,
                            e.req->ano, co});
    }
    for (const auto& [key, p] : pos) a.balance[key] = p.quantidade;
}

void writeQuotas(sqlite3* db, const Calendar& cal, const DemoActivity& a) {
    using Key = std::tuple<int, int, int, int>;  // company, year, cost object, material
    std::map<Key, std::map<int, double>> asked;  // per quota period
    std::set<Key> keys;
    auto excluded = [](int co, int material) { return co == 1002 && material == 612; };
    for (const RequisitionRow& r : a.requisitions) {
        if (r.cancelamento && r.atendida == 1) continue;  // reversed
        const QDate d = cal.today().addDays(static_cast<qint64>(r.data - cal.day(0)));
        for (const ItemRow& i : r.itens) {
            const MaterialRow& m = demoMaterial(i.material);
            if (!familyHasQuota(m.familia) || !i.objetoCusto || excluded(*i.objetoCusto, i.material)) continue;
            const Key k {r.empresa, d.year(), *i.objetoCusto, i.material};
            keys.insert(k);
            asked[k][periodOf(groupOf(m.familia, m.grupo).tipoCota, d.month())] += i.requisitada;
        }
    }
    // Every quota material kept by the head office or the branch has a quota
    // for each of the company's cost objects, this year and the last.
    for (int empresa : {company::kMatriz, company::kFilial})
        for (int ano : {cal.year(365), cal.year(0)})
            for (const MaterialRow& m : demoMaterials()) {
                if (m.tipo != 'M' || !familyHasQuota(m.familia)) continue;
                bool kept = false;
                for (const WarehouseRow& w : demoWarehouses()) kept = kept || (w.empresa == empresa && stocked(m.codigo, w.codigo));
                if (!kept) continue;
                for (int co : companyCostObjects(empresa))
                    if (!excluded(co, m.codigo)) keys.insert({empresa, ano, co, m.codigo});
            }

    RowWriter w(db, "ORBEX_MAT.COTA_CONSUMO",
                {"CODIGO_EMPRESA", "ANO", "CODIGO_OBJETO_CUSTO", "CODIGO_MATERIAL", "TIPO_COTA", "QUANTIDADE_COTA"});
    for (const Key& k : keys) {
        const auto& [empresa, ano, co, material] = k;
        const MaterialRow& m = demoMaterial(material);
        const char tipo[2] = {groupOf(m.familia, m.grupo).tipoCota, '\0'};
        double most = 0;
        if (auto it = asked.find(k); it != asked.end())
            for (const auto& [period, q] : it->second) most = std::max(most, q);
        double quota = std::max(m.lote * 10, std::ceil(most * 1.5 / m.lote) * m.lote);
        // The machining cost object's monthly glove quota is nearly used up.
        if (empresa == company::kMatriz && ano == cal.year(0) && co == 1002 && material == 201) quota = 10;
        w.row(empresa, ano, co, material, tipo, quota);
    }
}

}  // namespace suite::demo
