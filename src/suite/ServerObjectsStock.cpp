// Server objects of stock: stock on hand and available, the units a material
// is counted in, its average cost and its consumption. Every figure comes
// from the stock ledger ORBEX_MAT.CONTA_CORRENTE_ESTOQUE, whose rows carry
// running balances of quantity, value and issues (see SuiteDdlServer.cpp),
// and from the open requisitions.
#include "suite/ServerObjectsStock.h"

#include "suite/ServerObjectsParts.h"

namespace suite {
namespace objects {

// The stock on hand of material ?1 in warehouse ?2 before day ?3: the running
// balance of its last ledger row, one index search.
#define ON_HAND                                                                                          \
    "COALESCE((SELECT SALDO_QUANTIDADE"                                                                  \
    "   FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE INDEXED BY IX_CONTA_CORRENTE_SALDO"                        \
    "  WHERE CODIGO_MATERIAL = ?1 AND CODIGO_ALMOXARIFADO = ?2 AND DATA_SALDO < ?3"                      \
    "  ORDER BY DATA_SALDO DESC, rowid DESC LIMIT 1), 0)"

double stockOnHand(Session& s, double material, double warehouse, double until) {
    Sql q(s, "SELECT " ON_HAND);
    q.bind(1, material).bind(2, warehouse).bind(3, until);
    return q.scalar().value_or(0);
}

double consumption(Session& s, double material, double company, double from, double until) {
    if (from >= until) return 0;
    // The company's running balance of issues at `until` less at `from`: two
    // searches of the company sequence's index in one statement.
#define ISSUED_BEFORE(day)                                                                               \
    "COALESCE((SELECT EMPRESA_SAIDA_ACUMULADA"                                                           \
    "   FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE INDEXED BY IX_CONTA_CORRENTE_EMPRESA"                      \
    "  WHERE CODIGO_MATERIAL = ?1 AND CODIGO_EMPRESA = ?2 AND DATA_SALDO < " day                          \
    "  ORDER BY DATA_SALDO DESC, ID_CONTA_CORRENTE_ESTOQUE DESC LIMIT 1), 0)"
    Sql q(s, "SELECT " ISSUED_BEFORE("?4") " - " ISSUED_BEFORE("?3"));
#undef ISSUED_BEFORE
    q.bind(1, material).bind(2, company).bind(3, from).bind(4, until);
    return q.scalar().value_or(0);
}

double companyOrCurrent(const Call& c, int i) {
    if (const auto company = c.number(i, "company")) return *company;
    return c.session().state().company;
}

}  // namespace objects

namespace {

using objects::Call;
using objects::dayOf;
using objects::run;
using objects::Sql;

// Stock on hand at the end of the date's day.
void fnEstoqueAtualAlmoxarifado(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    run(ctx, argc, argv, "ORBEX_MAT.ESTOQUE_ATUAL_ALMOXARIFADO", [](Call& c) {
        const auto material = c.number(0, "material");
        const auto warehouse = c.number(1, "warehouse");
        const auto date = c.number(2, "date");
        if (!material || !warehouse || !date) return c.resultNull();
        c.result(objects::stockOnHand(c.session(), *material, *warehouse, dayOf(*date) + 1));
    });
}

// Stock on hand at the end of the date's day less what the open requisitions
// (neither attended nor cancelled, whatever their date) still have to take
// of the material from the warehouse, the requisition (year, number) not
// counted when it is given. One statement: the ledger's running balance and
// one range of the index of items of written, open requisitions still to be
// taken (an item carries its requisition's date and open flag).
void fnSaldoDisponivel(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    run(ctx, argc, argv, "ORBEX_MAT.PKG_REQUISICAO_RESERVADO.SALDO_DISPONIVEL", [](Call& c) {
        c.requireArgs({3, 5});
        const auto material = c.number(0, "material");
        const auto warehouse = c.number(1, "warehouse");
        const auto date = c.number(2, "date");
        const auto year = c.number(3, "requisition year");
        const auto number = c.number(4, "requisition number");
        if (!material || !warehouse || !date) return c.resultNull();
        Sql q(c.session(),
              "SELECT " ON_HAND
              " - (SELECT COALESCE(SUM(I.QUANTIDADE_REQUISITADA - COALESCE(I.QUANTIDADE_RETIRADA, 0)), 0)"
              "      FROM ORBEX_MAT.ITEM_REQUISICAO AS I INDEXED BY IX_ITEM_REQUISICAO_A_RETIRAR"
              "     WHERE I.CODIGO_MATERIAL = ?1 AND I.CODIGO_ALMOXARIFADO = ?2 AND I.REQUISICAO_ABERTA = 1"
              "       AND I.DATA_REQUISICAO IS NOT NULL"
              "       AND I.QUANTIDADE_REQUISITADA - COALESCE(I.QUANTIDADE_RETIRADA, 0) > 0"
              "       AND NOT (I.ANO_REQUISICAO IS ?4 AND I.NUMERO_REQUISICAO IS ?5))");
        q.bind(1, *material).bind(2, *warehouse).bind(3, dayOf(*date) + 1).bind(4, year).bind(5, number);
        c.result(q.scalar().value_or(0));
    });
}

#undef ON_HAND

// The material's flag: 1 when issues may take its stock below zero; 0 for an
// unknown material.
void fnPermiteEstoqueNegativo(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    run(ctx, argc, argv, "ORBEX_MAT.PERMITE_ESTOQUE_NEGATIVO", [](Call& c) {
        const auto material = c.number(0, "material");
        if (!material) return c.resultNull();
        Sql q(c.session(),
              "SELECT COALESCE(PERMITE_ESTOQUE_NEGATIVO, 0) FROM ORBEX_MAT.MATERIAL WHERE CODIGO_MATERIAL = ?1");
        q.bind(1, *material);
        c.result(q.scalar().value_or(0));
    });
}

// A quantity in one of the units the material is known in, turned into its
// stock unit: the stock unit itself counts 1, an equivalent unit
// (UNIDADE_EQUIVALENTE) its factor, a sales box (ORBEX_VEN.PRODUTO) its
// contents (the smallest when several products share the unit). Null for a
// unit the material is not known in, or an unknown material.
void fnQuantidadeConvertida(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    run(ctx, argc, argv, "ORBEX_MAT.PKG_CONTA_CORRENTE_ESTOQUE.QUANTIDADE_CONVERTIDA", [](Call& c) {
        const auto material = c.number(0, "material");
        const auto quantity = c.number(1, "quantity");
        const QString unit = c.text(2);
        if (!material || !quantity || unit.isEmpty()) return c.resultNull();
        Sql q(c.session(),
              "SELECT CASE WHEN M.CODIGO_UNIDADE_MEDIDA = ?2 THEN 1"
              "       ELSE COALESCE((SELECT E.FATOR_CONVERSAO FROM ORBEX_MAT.UNIDADE_EQUIVALENTE AS E"
              "                       WHERE E.CODIGO_MATERIAL = M.CODIGO_MATERIAL AND E.CODIGO_UNIDADE_MEDIDA = ?2),"
              "                     (SELECT MIN(P.QUANTIDADE_CAIXA) FROM ORBEX_VEN.PRODUTO AS P"
              "                       WHERE P.CODIGO_MATERIAL = M.CODIGO_MATERIAL AND P.CODIGO_UNIDADE_MEDIDA = ?2))"
              "       END"
              "  FROM ORBEX_MAT.MATERIAL AS M WHERE M.CODIGO_MATERIAL = ?1");
        q.bind(1, *material).bind(2, unit);
        const auto factor = q.scalar();
        if (!factor) return c.resultNull();
        c.result(*quantity * *factor);
    });
}

// Moving average unit cost of a material in a company at the end of the
// date's day: the stock value of the company's warehouses over their stock
// quantity, from the company's running balances of its last ledger row
// before the next day (one search of the index, which carries them). Exits
// leave at the average cost (the ledger values an exit written without a
// value), so an exit never moves the average and a receipt of q units at
// total value v turns an average a over a stock of s units into
// (s * a + v) / (s + q). When the company holds no stock (or less than
// none), the unit cost of its latest receipt up to that day; 0 when it never
// received the material. The company defaults to the session's.
void fnCustoMedio(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    run(ctx, argc, argv, "ORBEX_MAT.CUSTO_MEDIO", [](Call& c) {
        c.requireArgs({2, 3});
        const auto material = c.number(0, "material");
        const auto date = c.number(1, "date");
        const double company = objects::companyOrCurrent(c, 2);
        if (!material || !date) return c.resultNull();
        const double until = dayOf(*date) + 1;
        {
            Sql stock(c.session(),
                      "SELECT EMPRESA_SALDO_QUANTIDADE, EMPRESA_SALDO_VALOR"
                      "  FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE INDEXED BY IX_CONTA_CORRENTE_EMPRESA"
                      " WHERE CODIGO_MATERIAL = ?1 AND CODIGO_EMPRESA = ?2 AND DATA_SALDO < ?3"
                      " ORDER BY DATA_SALDO DESC, ID_CONTA_CORRENTE_ESTOQUE DESC LIMIT 1");
            stock.bind(1, *material).bind(2, company).bind(3, until);
            if (stock.next() && !stock.isNull(0) && stock.number(0) > 0)
                return c.result(stock.number(1) / stock.number(0));
        }
        Sql lastEntry(c.session(),
                      "SELECT CAST(VALOR AS REAL) / QUANTIDADE"
                      "  FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE INDEXED BY IX_CONTA_CORRENTE_EMPRESA_ENTRADA"
                      " WHERE CODIGO_MATERIAL = ?1 AND CODIGO_EMPRESA = ?2 AND OPERACAO = 'E' AND QUANTIDADE > 0"
                      "   AND DATA_SALDO < ?3"
                      " ORDER BY DATA_SALDO DESC, rowid DESC LIMIT 1");
        lastEntry.bind(1, *material).bind(2, company).bind(3, until);
        c.result(lastEntry.scalar().value_or(0));
    });
}

// Weeks behind the average weekly consumption.
constexpr int kConsumptionWeeks = 12;

// Average weekly consumption of a material in a company: what it issued in
// the 12 weeks (84 days) that end with the date's day, over 12. The company
// defaults to the session's.
void fnConsumoMedio(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    run(ctx, argc, argv, "ORBEX_MAT.CONSUMO_MEDIO", [](Call& c) {
        c.requireArgs({2, 3});
        const auto material = c.number(0, "material");
        const auto date = c.number(1, "date");
        const double company = objects::companyOrCurrent(c, 2);
        if (!material || !date) return c.resultNull();
        const double until = dayOf(*date) + 1;
        const double issued =
            objects::consumption(c.session(), *material, company, until - 7 * kConsumptionWeeks, until);
        c.result(issued / kConsumptionWeeks);
    });
}

// Quantity of a material a company issued from the first to the last day of
// a period, both days whole. The company defaults to the session's.
void fnSaidas(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    run(ctx, argc, argv, "ORBEX_MAT.SAIDAS", [](Call& c) {
        const auto material = c.number(0, "material");
        const auto from = c.number(1, "first date");
        const auto to = c.number(2, "last date");
        const double company = objects::companyOrCurrent(c, 3);
        if (!material || !from || !to) return c.resultNull();
        c.result(objects::consumption(c.session(), *material, company, dayOf(*from), dayOf(*to) + 1));
    });
}

}  // namespace

void appendStockServerObjects(std::vector<ServerObject>& out) {
    out.push_back({"orbex_mat.estoque_atual_almoxarifado", false, false, 3, 3, fnEstoqueAtualAlmoxarifado});
    out.push_back({"orbex_mat.pkg_requisicao_reservado.saldo_disponivel", false, false, 3, 5, fnSaldoDisponivel});
    out.push_back({"orbex_mat.permite_estoque_negativo", false, false, 1, 1, fnPermiteEstoqueNegativo});
    out.push_back({"orbex_mat.pkg_conta_corrente_estoque.quantidade_convertida", false, false, 3, 3,
                   fnQuantidadeConvertida});
    out.push_back({"orbex_mat.custo_medio", false, false, 2, 3, fnCustoMedio});
    out.push_back({"orbex_mat.consumo_medio", false, false, 2, 3, fnConsumoMedio});
    out.push_back({"orbex_mat.saidas", false, false, 4, 4, fnSaidas});
}

}  // namespace suite
