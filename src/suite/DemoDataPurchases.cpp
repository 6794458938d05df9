// The demo's purchases: purchase orders with quantities still to arrive and
// purchase requests in each of the six situations the request list filters
// by (awaiting approval, approved, refused, in a purchase process, bought,
// written off), one of them with attached files.
#include <algorithm>

#include "suite/DemoDataCatalog.h"

namespace suite::demo {
namespace {

using company::kFilial;
using company::kMatriz;
using company::kTransportadora;

// An order of the demo with its lines. The year is not kept: it follows from daysAgo, and the
// number alone identifies the order in this table.
struct Order {
    int numero;
    int empresa;
    int daysAgo;
    const char* situacao;  // A open, E closed, C cancelled
    struct Line {
        int material;
        int almoxarifado;
        // Counted in the material's own unit, unlike a request's quantity. Order 1201 has 500 PCT
        // of paper, where the request it serves asks for 50 CX of 10.
        double quantidade;
        // What is still to arrive is the quantity less the received and cancelled parts: 500 - 200
        // - 0 = 300 for the paper, 120 - 0 - 24 = 96 for the lamps.
        double recebida;
        double cancelada;
    };
    std::vector<Line> linhas;
};

const std::vector<Order>& orders() {
    static const std::vector<Order> v = {
        {1188, kMatriz, 45, "E", {{202, 1, 40, 40, 0}, {402, 1, 50, 50, 0}}},
        {1195, kFilial, 30, "C", {{601, 10, 50, 0, 50}}},
        {1201, kMatriz, 20, "A", {{101, 1, 500, 200, 0}, {301, 2, 20, 0, 0}}},
        {1207, kMatriz, 10, "A", {{411, 1, 120, 0, 24}}},
        {1209, kTransportadora, 8, "A", {{701, 21, 12, 4, 0}}},
    };
    return v;
}

// The number must be one of those in orders(); writePurchases() passes the ordemCompra of a
// request, so a new value there needs its order in the table first.
const Order& order(int numero) {
    return *std::find_if(orders().begin(), orders().end(), [&](const Order& o) { return o.numero == numero; });
}

struct Request {
    int daysAgo = 0;
    // With the day it also sets the numbering, since requests() sorts by both.
    int minute = 0;  // after 08:00
    const char* usuario = nullptr;
    int empresa = 0;
    int almoxarifado = 0;
    int material = 0;
    double quantidade = 0;  // in the material's purchase unit
    int tipo = 1;           // 1 stock, 2 direct application
    // "P" awaits approval, "S" is approved and "N" refused.
    const char* aprovado = "P";
    std::optional<int> aprovadoHaDias;
    // Must be set when tipo is 2, because writePurchases() reads it without a test; for stock
    // requests the warehouse's cost object is used instead.
    std::optional<int> objetoCusto;  // of a direct application
    int processo = 0;                // purchase process without an order yet
    // Zero means none. When it is set it takes precedence over processo.
    int ordemCompra = 0;             // the order that bought it
    std::optional<int> baixadaHaDias;
    bool automatica = false;
    bool prioridade = false;
    const char* marca = nullptr;
    const char* observacao = nullptr;
    const char* usoInterno = nullptr;
    std::optional<int> ordemServico;
};

// Fills the fields each request needs; the caller sets the optional ones on the returned copy.
Request request(int daysAgo, int minute, const char* usuario, int empresa, int almoxarifado, int material,
                double quantidade, int tipo, const char* aprovado) {
    Request r;
    r.daysAgo = daysAgo;
    r.minute = minute;
    r.usuario = usuario;
    r.empresa = empresa;
    r.almoxarifado = almoxarifado;
    r.material = material;
    r.quantidade = quantidade;
    r.tipo = tipo;
    r.aprovado = aprovado;
    // Approved at once on the day it was raised, unless its identification
    // asks for an approver (then approved a day later).
    if (aprovado[0] == 'S') r.aprovadoHaDias = daysAgo;
    return r;
}

const std::vector<Request>& requests() {
    static const std::vector<Request> v = [] {
        std::vector<Request> r;
        // Reused for one request after another. request() returns a fresh object each time, so no
        // optional field carries over from the one before.
        Request q;
        // Written off.
        q = request(90, 35, "BRUNO", kMatriz, 2, 313, 2000, 1, "S");
        // A day after it was raised, which makes writePurchases() name an approver.
        q.aprovadoHaDias = 89;
        q.baixadaHaDias = 50;
        q.observacao = "Baixada: atendida por transferência da filial";
        r.push_back(q);
        q = request(60, 70, "ANA", kMatriz, 1, 201, 10, 1, "S");
        q.baixadaHaDias = 30;
        q.observacao = "Baixada: compra cancelada pelo setor";
        r.push_back(q);
        // Bought: the process became a purchase order.
        q = request(25, 20, "ANA", kMatriz, 1, 101, 50, 1, "S");
        q.ordemCompra = 1201;
        r.push_back(q);
        q = request(14, 125, "BRUNO", kMatriz, 1, 411, 10, 1, "S");
        q.ordemCompra = 1207;
        r.push_back(q);
        q = request(11, 40, "CARLA", kTransportadora, 21, 701, 8, 1, "S");
        q.ordemCompra = 1209;
        q.marca = "Linha rodoviária, índice de carga 152/148";
        r.push_back(q);
        // Refused.
        q = request(25, 210, "ANA", kMatriz, 1, 612, 4, 2, "N");
        q.objetoCusto = 1002;
        q.observacao = "Açúcar para o café do setor";
        r.push_back(q);
        q = request(15, 95, "CARLA", kMatriz, 3, 503, 2, 1, "N");
        q.observacao = "Recusada: estoque suficiente na manutenção";
        r.push_back(q);
        // In a purchase process, no order yet.
        q = request(12, 55, "BRUNO", kMatriz, 1, 401, 5, 1, "S");
        // A process number without an order is what sets this situation apart from a bought
        // request.
        q.processo = 87;
        r.push_back(q);
        q = request(9, 15, "DANIEL", kTransportadora, 20, 711, 12, 1, "S");
        q.processo = 88;
        r.push_back(q);
        // Approved, waiting for purchasing.
        q = request(5, 180, "CARLA", kFilial, 10, 601, 20, 1, "S");
        q.automatica = true;
        r.push_back(q);
        r.push_back(request(4, 30, "ANA", kMatriz, 1, 102, 4, 1, "S"));
        q = request(2, 140, "BRUNO", kMatriz, 2, 322, 10, 2, "S");
        q.objetoCusto = 1004;
        q.ordemServico = 7002;
        q.observacao = "Graxa para a preventiva do compressor";
        r.push_back(q);
        q = request(1, 75, "ANA", kMatriz, 1, 112, 10, 1, "S");
        q.observacao = "Sem estoque: pedido ao lançar a requisição";
        r.push_back(q);
        // Awaiting approval (their identification asks for it).
        q = request(6, 100, "ANA", kMatriz, 1, 212, 6, 2, "P");
        q.objetoCusto = 1002;
        q.prioridade = true;
        q.marca = "Bico de composite, sem partes metálicas";
        r.push_back(q);
        q = request(3, 60, "ANA", kMatriz, 1, 111, 4, 1, "P");
        q.observacao = "Cartucho compatível com as impressoras do escritório";
        q.usoInterno = "Comparar com o preço do cartucho remanufaturado";
        r.push_back(q);
        // Oldest first, then by time of day, because writePurchases() numbers the requests in this
        // order. The two raised 25 days ago come out as paper (minute 20), then sugar (minute
        // 210), whatever their places above.
        std::stable_sort(r.begin(), r.end(), [](const Request& x, const Request& y) {
            return x.daysAgo != y.daysAgo ? x.daysAgo > y.daysAgo : x.minute < y.minute;
        });
        return r;
    }();
    return v;
}

}  // namespace

// Writes the orders, then the requests, then the attachments of the toner request. Returns the
// number of requests, which is also the last number given out, and the number of attachments.
PurchaseCounts writePurchases(sqlite3* db, const Calendar& cal) {
    RowWriter oc(db, "ORBEX_MAT.ORDEM_COMPRA",
                 {"ANO_ORDEM_COMPRA", "NUMERO_ORDEM_COMPRA", "CODIGO_EMPRESA", "DATA_EMISSAO", "SITUACAO"});
    RowWriter ioc(db, "ORBEX_MAT.ITEM_ORDEM_COMPRA",
                  {"ANO_ORDEM_COMPRA", "NUMERO_ORDEM_COMPRA", "CODIGO_MATERIAL", "CODIGO_ALMOXARIFADO", "QUANTIDADE",
                   "QUANTIDADE_RECEBIDA", "QUANTIDADE_CANCELADA", "VALOR_UNITARIO"});
    for (const Order& o : orders()) {
        // The year comes from the issue date and is part of the order's key, so the lines below
        // and the requests that name the order derive it the same way.
        oc.row(cal.year(o.daysAgo), o.numero, o.empresa, cal.day(o.daysAgo), o.situacao);
        for (const Order::Line& l : o.linhas)
            ioc.row(cal.year(o.daysAgo), o.numero, l.material, l.almoxarifado, l.quantidade, l.recebida, l.cancelada,
                    money(demoMaterial(l.material).preco));
    }

    RowWriter sc(db, "ORBEX_MAT.SOLICITACAO_COMPRA",
                 {"ANO_SOLICITACAO", "NUMERO_SOLICITACAO", "ID_SOLICITACAO_COMPRA", "ORIGEM", "CODIGO_EMPRESA",
                  "CODIGO_ALMOXARIFADO", "CODIGO_MATERIAL", "QUANTIDADE", "CODIGO_UNIDADE_MEDIDA", "DATA",
                  "PREVISAO_ENTREGA", "TIPO", "FORMA", "APROVADO", "DATA_APROVACAO", "AUTORIZANTE", "CODIGO_EMPENHO",
                  "CODIGO_OBJETO_CUSTO_ORCAMENTO", "CODIGO_OBJETO_CUSTO", "CODIGO_FUNCIONARIO", "MARCA", "OBSERVACAO",
                  "USO_INTERNO", "PRIORIDADE", "CODIGO_USUARIO", "SEQUENCIAL_ORDEM_SERVICO", "ANO_PROCESSO",
                  "NUMERO_PROCESSO", "DATA_BAIXA", "ID_ITEM_COMPRA"});
    // The request number does not restart when the generated days cross into a new year, so it can
    // serve as ID_SOLICITACAO_COMPRA too. The item number advances only for bought requests.
    int numero = 0, itemCompra = 0;
    int anoToner = 0, numeroToner = 0;
    for (const Request& q : requests()) {
        ++numero;
        const MaterialRow& m = demoMaterial(q.material);
        const Group& g = groupOf(m.familia, m.grupo);
        // Day numbers carry the time as a fraction: minute 20 gives 500 / 1440, which is 08:20.
        const double data = cal.day(q.daysAgo) + (8 * 60 + q.minute) / 1440.0;
        const int ano = cal.year(q.daysAgo);
        // Stock requests are charged to the group's stock account and the
        // warehouse's cost object; direct applications to the group's
        // consumption commitment and the cost object that uses them.
        const int empenho = q.tipo == 1 ? g.contaEstoque : g.empenho;
        const int objeto = q.tipo == 1 ? demoWarehouse(q.almoxarifado).objetoCusto : *q.objetoCusto;
        // An approver is named when the request was refused, approved on another day than it was
        // raised, or approved for a material of identification 2. The washers, raised 90 and
        // approved 89 days ago, get one; the paper, approved the same day, does not. A request
        // still awaiting approval gets none either.
        const bool laterApproval = q.aprovado[0] == 'N' || (q.aprovadoHaDias && *q.aprovadoHaDias != q.daysAgo) ||
                                   (q.aprovado[0] == 'S' && m.identificacao == 2);
        // The empty string is bound as NULL, so no approver is recorded.
        const QString autorizante = laterApproval ? QString::fromLatin1(approverOf(g)) : QString();
        std::optional<int> anoProcesso, numeroProcesso, idItem;
        if (q.ordemCompra) {
            // Uses the order's year, not the request's. Generated on 22 January, the paper request
            // of 25 days ago falls in December but its order of 20 days ago in January.
            anoProcesso = cal.year(order(q.ordemCompra).daysAgo);
            numeroProcesso = q.ordemCompra;
            idItem = ++itemCompra;
        } else if (q.processo) {
            anoProcesso = ano;
            numeroProcesso = q.processo;
        }
        // Keeps a missing day missing, so that it is written as NULL and not as a date.
        auto day = [&](std::optional<int> d) { return d ? std::optional<double>(cal.day(*d)) : std::nullopt; };
        // The values are bound by position and must follow the column list above. The unit is the
        // bigger one when the material has it, so 5 of cable 401 means 5 RL. Delivery is expected
        // the lead time after the day of the request: paper raised 25 days ago with lead time 5
        // was due 20 days ago.
        sc.row(ano, numero, numero, q.automatica ? "A" : "U", q.empresa, q.almoxarifado, q.material, q.quantidade,
               m.equivalente.isEmpty() ? m.unidade : m.equivalente, data, cal.day(q.daysAgo) + m.leadTime, q.tipo, 1,
               q.aprovado, q.aprovado[0] == 'S' ? day(q.aprovadoHaDias) : std::nullopt, autorizante, empenho, objeto,
               objeto, personByUser(QString::fromLatin1(q.usuario)).codigo, q.marca, q.observacao, q.usoInterno,
               q.prioridade ? 1 : 0, nullptr, q.ordemServico, anoProcesso, numeroProcesso, day(q.baixadaHaDias),
               idItem);
        // The number is known only after sorting, so it is picked up here for the attachments
        // below.
        if (q.material == 111) {
            anoToner = ano;
            numeroToner = numero;
        }
    }

    // The toner request carries the cartridge's specification and a photo of
    // its label.
    RowWriter an(db, "ORBEX_MAT.SOLICITACAO_COMPRA_ANEXOS",
                 {"ID_SOLICITACAO_COMPRA_ANEXOS", "ANO_SOLICITACAO", "NUMERO_SOLICITACAO", "NOME_ARQUIVO", "OBSERVACAO",
                  "ANEXO", "ENVIAR_FORNECEDOR", "USUARIO", "DATA"});
    // Kept as a byte array so that RowWriter binds it as a blob; a character pointer would be
    // stored as text.
    const QByteArray spec = QStringLiteral(
                                "Especificação do cartucho de toner\n"
                                "Cor: preto\nRendimento mínimo: 2.000 páginas (ISO/IEC 19752)\n"
                                "Compatível com as impressoras laser monocromáticas do escritório.\n"
                                "Aceita-se cartucho remanufaturado com garantia de 6 meses.\n")
                                .toUtf8();
    // Dated 3 days ago like the toner request in requests(); the two must be moved together.
    an.row(1, anoToner, numeroToner, "especificacao_toner.txt", "Especificação técnica do cartucho", spec, 1, "ANA",
           cal.day(3));
    an.row(2, anoToner, numeroToner, "etiqueta_cartucho.png", "Foto da etiqueta do cartucho atual",
           demoPicture(0x202020, 0xD04040, 96, 48), 0, "ANA", cal.day(3));
    // The 2 is the number of attachment rows written above and has to follow if one is added.
    return {numero, 2};
}

}  // namespace suite::demo
