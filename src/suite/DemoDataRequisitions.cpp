// The demo's requisitions: a hand-picked set that shows every movement-type
// layout and every state with a story behind it, and a year of ordinary
// requisitions drawn from a fixed seed around them. Items follow the rules
// the windows apply when they are keyed in: the warehouse a material is kept
// in, a cost object the requester may charge and the account accepts, the
// group's commitment, automatic approval for approvers.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "suite/DemoDataCatalog.h"
#include "suite/EngineError.h"

namespace suite::demo {
namespace {

using company::kFilial;
using company::kMatriz;
using company::kTransportadora;

constexpr std::uint64_t kSeed = 20240917;

bool needsCostObject(int tipoMov) {
    return tipoMov == movement::kComObjetoCusto || tipoMov == movement::kOrdemServicoIndustrial;
}

struct Draft {
    RequisitionRow r;
    int daysAgo = 0;
    int minute = 0;  // minutes after 07:00 it was keyed in
};

class Builder {
public:
    explicit Builder(const Calendar& cal) : cal_(cal), rng_(kSeed) {}

    Draft& header(int daysAgo, const char* user, int empresa, int tipoMov, const char* observacoes) {
        Draft d;
        d.daysAgo = daysAgo;
        d.minute = rng_.between(30, 600);
        d.r.data = cal_.day(daysAgo);
        d.r.solicitante = QString::fromLatin1(user);
        d.r.retirante = QString::fromUtf8(personByUser(d.r.solicitante).nome);
        d.r.empresa = empresa;
        d.r.tipoMovimentacao = tipoMov;
        d.r.observacoes = QString::fromUtf8(observacoes);
        d.r.funcionario = personByUser(d.r.solicitante).codigo;
        drafts_.push_back(std::move(d));
        return drafts_.back();
    }

    // For an employee (TIPO_REQUISICAO 'F'): the header names him and he collects.
    static void forEmployee(Draft& d, int funcionario) {
        d.r.tipo = 'F';
        d.r.funcionario = funcionario;
        d.r.retirante = QString::fromUtf8(personByCode(funcionario).nome);
    }

    // An item's cost object: the employee's on an employee requisition when
    // the requester may charge it and the account takes it, else the
    // requester's choice.
    static CostObjectChoice costObjectFor(const Group& g, int empresa, const Person& who,
                                          std::optional<int> employee) {
        const CostObjectChoice co = itemCostObject(g, empresa, who);
        if (co.allowed && employee) {
            const int own = personByCode(*employee).objetoCusto;
            if (mayUse(who, own) && accountAccepts(g, empresa, own)) return {true, own};
        }
        return co;
    }
    static std::optional<int> employeeOf(const Draft& d) {
        return d.r.tipo == 'F' ? d.r.funcionario : std::nullopt;
    }

    // The warehouse the item window would choose: the material's own when it
    // belongs to the company and keeps the material, else the first one of the
    // company that keeps it; never one reserved to other users.
    static std::optional<int> warehouseFor(const MaterialRow& m, int empresa, const QString& user) {
        auto usable = [&](int w) {
            const WarehouseRow& a = demoWarehouse(w);
            return a.empresa == empresa && a.ativo && stocked(m.codigo, w) && warehouseOpenTo(w, user);
        };
        if (usable(m.almoxarifado)) return m.almoxarifado;
        for (const WarehouseRow& w : demoWarehouses())
            if (usable(w.codigo)) return w.codigo;
        return std::nullopt;
    }

    // Adds an item typed as `digitada` in `unidade` (the material's own unit
    // when null). Throws when the requester could not have keyed it in.
    ItemRow& item(Draft& d, int material, double digitada, const char* unidade = nullptr,
                  std::optional<int> almoxarifado = std::nullopt) {
        const MaterialRow& m = demoMaterial(material);
        const Group& g = groupOf(m.familia, m.grupo);
        const Person& who = personByUser(d.r.solicitante);
        ItemRow i;
        i.material = material;
        const bool transfer = d.r.tipoMovimentacao == movement::kTransferencia ||
                              d.r.tipoMovimentacao == movement::kTransferenciaComRecepcao;
        std::optional<int> w = transfer ? d.r.origem : almoxarifado;
        if (!w) w = warehouseFor(m, d.r.empresa, d.r.solicitante);
        if (!w || !stocked(material, *w)) fail(d, material, "no warehouse keeps it");
        i.almoxarifado = *w;
        const CostObjectChoice co = costObjectFor(g, d.r.empresa, who, employeeOf(d));
        if (!co.allowed || !mayRequisition(who, g)) fail(d, material, "the requester may not ask for it");
        if (!co.objetoCusto && needsCostObject(d.r.tipoMovimentacao)) fail(d, material, "it takes no cost object");
        i.objetoCusto = co.objetoCusto;
        i.empenho = g.empenho;
        i.unidadeDigitada = unidade ? QString::fromLatin1(unidade) : m.unidade;
        i.digitada = digitada;
        const bool bigger = unidade && m.equivalente == QLatin1String(unidade);
        if (unidade && !bigger && m.unidade != QLatin1String(unidade)) fail(d, material, "unknown unit");
        i.requisitada = bigger ? digitada * m.fator : digitada;
        i.idBem = d.r.idBem;
        d.r.itens.push_back(i);
        return d.r.itens.back();
    }

    // States. Each sets the header and items as the approval and the
    // warehouse leave them.
    void open(Draft& d) {
        const Person& who = personByUser(d.r.solicitante);
        for (ItemRow& i : d.r.itens) {
            const MaterialRow& m = demoMaterial(i.material);
            // Items saved by an approver of their group are approved at once,
            // and he becomes the requisition's authoriser.
            if (mayApprove(who, groupOf(m.familia, m.grupo))) {
                i.aprovada = i.requisitada;
                d.r.autorizante = d.r.solicitante;
            }
        }
    }

    void approve(Draft& d) {
        for (ItemRow& i : d.r.itens) i.aprovada = i.requisitada;
        const MaterialRow& m = demoMaterial(d.r.itens.front().material);
        d.r.autorizante = QString::fromLatin1(approverOf(groupOf(m.familia, m.grupo)));
        d.r.situacao = QStringLiteral("A");
    }

    // Served `atendidaHaDias` days ago; a transfer that needs a reception is
    // received only when `recebida`.
    void attend(Draft& d, int atendidaHaDias, bool recebida = true) {
        approve(d);
        d.r.atendida = 1;
        const bool transfer = d.r.tipoMovimentacao == movement::kTransferencia ||
                              d.r.tipoMovimentacao == movement::kTransferenciaComRecepcao;
        for (ItemRow& i : d.r.itens) {
            i.retirada = i.aprovada;
            i.dataAtendimento = cal_.day(atendidaHaDias);
            if (transfer) {
                i.digitadaRetorno = i.retirada;
                i.transferida = recebida ? *i.retirada : 0.0;
            }
        }
    }

    void partlyServed(Draft& d, int atendidaHaDias) {
        approve(d);
        ItemRow& first = d.r.itens.front();
        first.retirada = std::floor(first.requisitada / 2);
        first.dataAtendimento = cal_.day(atendidaHaDias);
        d.r.atendida = 0;
    }

    void cancel(Draft& d, int canceladaHaDias) {
        if (!d.r.atendida) d.r.atendida = 0;
        d.r.cancelamento = cal_.day(canceladaHaDias);
    }

    // Cancelled automatically when its days ran out.
    void expire(Draft& d) {
        const int days = expiryDays(d.r.empresa);
        if (days <= 0 || d.daysAgo <= days) fail(d, 0, "cannot expire");
        d.r.atendida = 0;
        d.r.cancelamento = d.r.data + days;
    }

    void history();
    std::vector<Draft>& drafts() { return drafts_; }

private:
    [[noreturn]] static void fail(const Draft& d, int material, const char* why) {
        throw EngineError("demo data: requisition of " + d.r.solicitante.toStdString() + " " +
                          std::to_string(d.daysAgo) + " days ago, material " + std::to_string(material) + ": " + why);
    }
    bool historyEligible(const MaterialRow& m, const Draft& d, const Person& who, int age) const;

    const Calendar& cal_;
    Random rng_;
    std::vector<Draft> drafts_;
};

// The hand-picked requisitions, each telling one thing a user can try.
void notable(Builder& b, const Calendar& cal) {
    using namespace movement;
    // Head office.
    {
        Draft& d = b.header(2, "ANA", kMatriz, kRequisicao, "Material de escritório para a usinagem");
        b.item(d, 101, 4, "CX");
        b.item(d, 102, 2, "CX");
        b.item(d, 104, 20);
        b.open(d);
    }
    {   // Approving the gloves goes past the monthly quota of the cost object.
        Draft& d = b.header(0, "ANA", kMatriz, kComObjetoCusto, "EPI para os novos operadores do turno B");
        b.item(d, 201, 5);
        b.item(d, 202, 4);
        b.open(d);
    }
    {   // Sugar has no quota for the cost object: approving it is refused.
        Draft& d = b.header(1, "ANA", kMatriz, kRequisicao, "Reposição da copa do setor");
        b.item(d, 611, 1, "FD");
        b.item(d, 612, 5);
        b.open(d);
    }
    {
        Draft& d = b.header(3, "DANIEL", kMatriz, kOrdemServicoFrota, "Troca de filtros da empilhadeira");
        d.r.ordemServico = 5002;
        b.item(d, 711, 1).equipamento = 3;
        b.item(d, 712, 1).equipamento = 3;
        b.open(d);
    }
    {   // Reserves almost all the bearings left in the central warehouse.
        Draft& d = b.header(4, "BRUNO", kMatriz, kOrdemServicoIndustrial, "Troca dos rolamentos do cabeçote do torno CNC");
        d.r.ordemServico = 7001;
        for (auto [m, q, w] : {std::tuple{301, 8.0, 1}, std::tuple{302, 4.0, 2}, std::tuple{322, 2.0, 2}}) {
            ItemRow& i = b.item(d, m, q, nullptr, w);
            i.anoOrdemServico = cal.year(6);
            i.numeroOrdemServico = 12;
        }
        b.approve(d);
    }
    {
        Draft& d = b.header(9, "BRUNO", kMatriz, kBemPatrimonial, "Peças para o torno CNC");
        d.r.idBem = 1;
        b.item(d, 301, 6, nullptr, 1);
        b.item(d, 303, 2);
        b.attend(d, 8);
    }
    {
        Draft& d = b.header(1, "BRUNO", kMatriz, kBemPatrimonial, "Correias de reserva para o compressor");
        d.r.idBem = 2;
        b.item(d, 303, 2);
        b.open(d);
    }
    {
        Draft& d = b.header(6, "CARLA", kMatriz, kTransferencia, "Abastecimento do almoxarifado da manutenção");
        d.r.origem = 1;
        d.r.destino = 2;
        b.item(d, 321, 2, "BD");
        b.item(d, 311, 3, "CX");
        b.attend(d, 6);
    }
    {   // Sent, not yet received by the tool room.
        Draft& d = b.header(8, "CARLA", kMatriz, kTransferenciaComRecepcao, "Discos e brocas para a ferramentaria");
        d.r.origem = 1;
        d.r.destino = 3;
        b.item(d, 511, 2, "CX");
        b.item(d, 512, 10);
        b.attend(d, 7, false);
    }
    {
        Draft& d = b.header(14, "CARLA", kMatriz, kTransferenciaComRecepcao, "Cabos para a manutenção elétrica");
        d.r.origem = 1;
        d.r.destino = 2;
        b.item(d, 401, 2, "RL");
        b.item(d, 402, 10);
        b.attend(d, 13, true);
    }
    {
        Draft& d = b.header(7, "ANA", kMatriz, kRemessaCliente, "Remessa de fixadores para a obra do cliente");
        d.r.cliente = 1;
        b.item(d, 311, 2, "CX");
        b.item(d, 312, 2, "CX");
        b.open(d);
    }
    {
        Draft& d = b.header(3, "EDUARDO", kMatriz, kDocumentoIntegracao, "Materiais do pedido de venda integrado");
        d.r.documentoIntegracao = QStringLiteral("PV-%1-000457").arg(cal.year(3));
        b.item(d, 105, 50);
        b.item(d, 603, 2);
        b.open(d);
    }
    {
        Draft& d = b.header(2, "CARLA", kMatriz, kRequisicao, "Uniforme e EPI da nova operadora");
        Builder::forEmployee(d, 6);
        b.item(d, 211, 2);
        b.item(d, 212, 1);
        b.item(d, 204, 1);
        b.open(d);
    }
    {
        Draft& d = b.header(20, "BRUNO", kMatriz, kRequisicao, "EPI do mecânico de manutenção");
        Builder::forEmployee(d, 7);
        b.item(d, 201, 1, "CX");
        b.item(d, 203, 10);
        b.attend(d, 19);
    }
    {   // Served, then reversed: the goods came back to the warehouse.
        Draft& d = b.header(12, "ANA", kMatriz, kRequisicao, "Requisição duplicada, material devolvido");
        b.item(d, 102, 20);
        b.item(d, 105, 25);
        b.attend(d, 12);
        b.cancel(d, 11);
    }
    {
        Draft& d = b.header(10, "ANA", kMatriz, kRequisicao, "Cancelada pelo solicitante");
        b.item(d, 103, 1);
        b.open(d);
        b.cancel(d, 9);
    }
    {
        Draft& d = b.header(45, "DANIEL", kMatriz, kRequisicao, "Não retirada no prazo");
        b.item(d, 402, 5);
        b.item(d, 411, 1, "CX");
        b.open(d);
        b.expire(d);
    }
    {   // Uses most of this month's glove quota of the machining cost object.
        Draft& d = b.header(0, "ANA", kMatriz, kComObjetoCusto, "Luvas para a troca de turno");
        b.item(d, 201, 8);
        b.attend(d, 0);
    }
    {
        Draft& d = b.header(15, "ANA", kMatriz, kRequisicao, "Atendida em parte, restante aguardando reposição");
        b.item(d, 104, 60);
        b.item(d, 101, 2, "CX");
        b.partlyServed(d, 14);
    }
    {   // Washers may go below zero; this one is still open.
        Draft& d = b.header(3, "ANA", kMatriz, kRequisicao, "Arruelas para a montagem dos suportes");
        b.item(d, 313, 200);
        b.open(d);
    }
    {
        Draft& d = b.header(2, "BRUNO", kMatriz, kComObjetoCusto, "Lâmpadas para o galpão de montagem");
        b.item(d, 411, 3, "CX");
        b.open(d);
    }
    {   // Before the ballast was blocked again.
        Draft& d = b.header(60, "BRUNO", kMatriz, kRequisicao, "Reatores para a iluminação do escritório");
        b.item(d, 412, 2);
        b.attend(d, 59);
    }
    {   // Takes the central warehouse's washers below zero.
        Draft& d = b.header(1, "CARLA", kMatriz, kRequisicao, "Arruelas para a estrutura do mezanino");
        b.item(d, 313, 120, nullptr, 1);
        b.attend(d, 1);
    }
    // Branch.
    {
        Draft& d = b.header(3, "ANA", kFilial, kComObjetoCusto, "Reposição do escritório da filial");
        b.item(d, 101, 2, "CX");
        b.item(d, 601, 3);
        b.open(d);
    }
    {
        Draft& d = b.header(20, "CARLA", kFilial, kRequisicao, "Material de limpeza não retirado");
        b.item(d, 603, 2);
        b.item(d, 602, 1, "DZ");
        b.open(d);
        b.expire(d);
    }
    {
        Draft& d = b.header(30, "BRUNO", kFilial, kRequisicao, "Retentores e graxa para a bomba da filial");
        b.item(d, 302, 4);
        b.item(d, 322, 1);
        b.attend(d, 29);
    }
    {
        Draft& d = b.header(9, "EDUARDO", kFilial, kRequisicao, "Cancelada: lançada na empresa errada");
        b.item(d, 203, 1, "CX");
        b.open(d);
        b.cancel(d, 8);
    }
    // Transport company (its requisitions never expire).
    {
        Draft& d = b.header(40, "CARLA", kTransportadora, kOrdemServicoFrota, "Pneus para o caminhão baú");
        d.r.ordemServico = 5003;
        b.item(d, 701, 2).equipamento = 2;
        b.item(d, 702, 2).equipamento = 2;
        b.attend(d, 38);
    }
    {
        Draft& d = b.header(10, "DANIEL", kTransportadora, kOrdemServicoFrota, "Revisão do caminhão trator");
        d.r.ordemServico = 5001;
        b.item(d, 711, 2).equipamento = 1;
        b.item(d, 712, 1).equipamento = 1;
        b.item(d, 713, 150).equipamento = 1;
        b.open(d);
    }
    {
        Draft& d = b.header(50, "EDUARDO", kTransportadora, kRequisicao, "Aguardando definição da oficina");
        b.item(d, 201, 2);
        b.open(d);
    }
    {
        Draft& d = b.header(10, "CARLA", kTransportadora, kVendaCliente, "Venda de óleo diesel a parceiro");
        d.r.cliente = 2;
        b.item(d, 713, 300);
        b.attend(d, 10);
    }
}

bool Builder::historyEligible(const MaterialRow& m, const Draft& d, const Person& who, int age) const {
    const int empresa = d.r.empresa;
    // Materials with a story of their own stay out of the background.
    static const int kept[] = {112, 301, 313, 391, 901};
    if (std::find(std::begin(kept), std::end(kept), m.codigo) != std::end(kept)) return false;
    if (m.tipo != 'M' || blockedOn(m.codigo, age)) return false;
    const Group& g = groupOf(m.familia, m.grupo);
    if (!mayRequisition(who, g)) return false;
    const CostObjectChoice co = costObjectFor(g, empresa, who, employeeOf(d));
    if (!co.allowed || (!co.objetoCusto && needsCostObject(d.r.tipoMovimentacao))) return false;
    // The tight glove quota and the missing sugar quota of the machining cost
    // object are told by the hand-picked requisitions only.
    if (co.objetoCusto == 1002 && (m.codigo == 201 || m.codigo == 612)) return false;
    return warehouseFor(m, empresa, QString::fromLatin1(who.usuario)).has_value();
}

// A year of ordinary requisitions: about one per working day, in the three
// companies, by their users; older ones served (or expired), recent ones in
// every state.
void Builder::history() {
    const std::vector<const char*> byCompany[] = {
        {"ANA", "ANA", "ANA", "BRUNO", "CARLA", "DANIEL", "EDUARDO", "EDUARDO"},
        {"ANA", "BRUNO", "CARLA", "EDUARDO"},
        {"CARLA", "DANIEL", "DANIEL", "EDUARDO"},
    };
    const int employees[] = {6, 8, 9};  // an employee without a user, per company
    for (int age = 365; age >= 1; --age) {
        if (cal_.weekend(age)) continue;
        const int count = rng_.between(0, 2);
        for (int n = 0; n < count; ++n) {
            const double pc = rng_.unit();
            const int empresa = pc < 0.65 ? kMatriz : (pc < 0.85 ? kFilial : kTransportadora);
            const char* user = rng_.pick(byCompany[empresa - 1]);
            const Person& who = personByUser(QString::fromLatin1(user));
            const int tipoMov = rng_.chance(0.7) ? movement::kRequisicao : movement::kComObjetoCusto;
            Draft& d = header(age, user, empresa, tipoMov,
                              rng_.chance(0.5) ? "Consumo do setor" : "Reposição para a rotina do turno");
            if (rng_.chance(0.15)) forEmployee(d, employees[empresa - 1]);
            std::vector<const MaterialRow*> candidates;
            for (const MaterialRow& m : demoMaterials())
                if (historyEligible(m, d, who, age)) candidates.push_back(&m);
            if (candidates.empty()) {
                drafts_.pop_back();
                continue;
            }
            const int items = std::min(rng_.between(1, 4), static_cast<int>(candidates.size()));
            for (int k = 0; k < items; ++k) {
                const size_t at = static_cast<size_t>(rng_.between(k, static_cast<int>(candidates.size()) - 1));
                std::swap(candidates[static_cast<size_t>(k)], candidates[at]);
                const MaterialRow& m = *candidates[static_cast<size_t>(k)];
                if (!m.equivalente.isEmpty() && rng_.chance(0.25))
                    item(d, m.codigo, rng_.between(1, 2), m.equivalente.toLatin1().constData());
                else
                    item(d, m.codigo, m.lote * rng_.between(1, 3));
            }
            const int days = expiryDays(empresa);
            const bool young = age <= (days > 0 ? days : 30);
            const double s = rng_.unit();
            if (!young) {
                if (s < 0.88) attend(d, std::max(0, age - rng_.between(0, 2)));
                else if (days > 0) {
                    open(d);
                    expire(d);
                } else {
                    open(d);
                    cancel(d, age - rng_.between(1, 10));
                }
            } else if (s < 0.30) {
                open(d);
            } else if (s < 0.55) {
                approve(d);
            } else if (s < 0.95) {
                attend(d, std::max(0, age - rng_.between(0, 2)));
            } else {
                open(d);
                cancel(d, std::max(0, age - 1));
            }
        }
    }
}

}  // namespace

DemoActivity buildDemoActivity(const Calendar& cal) {
    Builder b(cal);
    b.history();
    notable(b, cal);

    // Numbers follow the moment each requisition was keyed in, across all
    // companies (one sequence numbers them all).
    std::vector<Draft>& drafts = b.drafts();
    std::stable_sort(drafts.begin(), drafts.end(), [](const Draft& x, const Draft& y) {
        return x.daysAgo != y.daysAgo ? x.daysAgo > y.daysAgo : x.minute < y.minute;
    });
    DemoActivity a;
    qint64 numero = 0;
    for (Draft& d : drafts) {
        d.r.numero = ++numero;
        d.r.ano = cal.year(d.daysAgo);
        d.r.criacao = d.r.data + (7 * 60 + d.minute) / 1440.0;
        a.requisitions.push_back(std::move(d.r));
    }
    simulateLedger(cal, a);
    return a;
}

}  // namespace suite::demo
