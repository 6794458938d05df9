// Server objects of purchasing: what open purchase orders still have to
// deliver (ORBEX_MAT.PKG_ORDEM_COMPRA) and the figures a purchase request
// shows (ORBEX_MAT.PKG_SOLICITACAO_COMPRA).
#include "suite/ServerObjectsParts.h"
#include "suite/ServerObjectsStock.h"

namespace suite {
namespace {

using objects::Call;
using objects::dayOf;
using objects::run;
using objects::Sql;

// Quantity of a material still to arrive on the company's open purchase
// orders (SITUACAO 'A'): the items' ordered less received less cancelled,
// each item counted only while that is above zero. The company defaults to
// the session's.
void fnQuantidadePendente(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    run(ctx, argc, argv, "ORBEX_MAT.PKG_ORDEM_COMPRA.QUANTIDADE_PENDENTE", [](Call& c) {
        const auto material = c.number(0, "material");
        const double company = objects::companyOrCurrent(c, 1);
        if (!material) return c.resultNull();
        Sql q(c.session(),
              "SELECT COALESCE(SUM(I.QUANTIDADE - COALESCE(I.QUANTIDADE_RECEBIDA, 0)"
              "                    - COALESCE(I.QUANTIDADE_CANCELADA, 0)), 0)"
              "  FROM ORBEX_MAT.ITEM_ORDEM_COMPRA AS I INDEXED BY IX_ITEM_ORDEM_COMPRA_PENDENTE"
              "  CROSS JOIN ORBEX_MAT.ORDEM_COMPRA AS O INDEXED BY IX_ORDEM_COMPRA_SITUACAO"
              "    ON O.ANO_ORDEM_COMPRA = I.ANO_ORDEM_COMPRA AND O.NUMERO_ORDEM_COMPRA = I.NUMERO_ORDEM_COMPRA"
              " WHERE I.CODIGO_MATERIAL = ?1"
              "   AND I.QUANTIDADE - COALESCE(I.QUANTIDADE_RECEBIDA, 0) - COALESCE(I.QUANTIDADE_CANCELADA, 0) > 0"
              "   AND O.CODIGO_EMPRESA = ?2 AND O.SITUACAO = 'A'");
        q.bind(1, *material).bind(2, company);
        c.result(q.scalar().value_or(0));
    });
}

// Monthly average of what the company issued of a material in the three
// calendar months before the date's month.
void fnConsumoMedioTrimestre(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    run(ctx, argc, argv, "ORBEX_MAT.PKG_SOLICITACAO_COMPRA.CONSUMO_MEDIO_TRIMESTRE", [](Call& c) {
        const auto material = c.number(0, "material");
        const auto date = c.number(1, "date");
        const double company = objects::companyOrCurrent(c, 2);
        if (!material || !date) return c.resultNull();
        const double until = objects::monthStart(*date);
        const double from = objects::addMonths(until, -3);
        c.result(objects::consumption(c.session(), *material, company, from, until) / 3);
    });
}

// Unit price of the company's latest purchase of a material up to the date's
// day: the item of the purchase order issued last (then the highest order
// number) that is not cancelled, neither whole nor in the item. Null when the
// company never ordered it.
void fnValorUltimaCompra(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    run(ctx, argc, argv, "ORBEX_MAT.PKG_SOLICITACAO_COMPRA.VALOR_ULTIMA_COMPRA", [](Call& c) {
        const auto material = c.number(0, "material");
        const auto date = c.number(1, "date");
        const double company = objects::companyOrCurrent(c, 2);
        if (!material || !date) return c.resultNull();
        Sql q(c.session(),
              "SELECT I.VALOR_UNITARIO"
              "  FROM ORBEX_MAT.ITEM_ORDEM_COMPRA AS I INDEXED BY IX_ITEM_ORDEM_COMPRA_PRECO"
              "  CROSS JOIN ORBEX_MAT.ORDEM_COMPRA AS O INDEXED BY IX_ORDEM_COMPRA_SITUACAO"
              "    ON O.ANO_ORDEM_COMPRA = I.ANO_ORDEM_COMPRA AND O.NUMERO_ORDEM_COMPRA = I.NUMERO_ORDEM_COMPRA"
              " WHERE I.CODIGO_MATERIAL = ?1 AND O.CODIGO_EMPRESA = ?2 AND O.SITUACAO <> 'C'"
              "   AND O.DATA_EMISSAO < ?3 AND I.VALOR_UNITARIO IS NOT NULL"
              "   AND I.QUANTIDADE > COALESCE(I.QUANTIDADE_CANCELADA, 0)"
              " ORDER BY O.DATA_EMISSAO DESC, O.ANO_ORDEM_COMPRA DESC, O.NUMERO_ORDEM_COMPRA DESC LIMIT 1");
        q.bind(1, *material).bind(2, company).bind(3, dayOf(*date) + 1);
        c.result(q.scalar());
    });
}

// Quantity of a material on the other open purchase requests dated up to the
// date's day, as the pending requests window lists them: approved or
// awaiting ('S', 'P') and not yet taken by a purchase item; when requests are
// written off (CONFIG_ORBEX.UTILIZA_BAIXA_SOLICIT_COMPRA = 1) those written
// off by that day count nothing, otherwise those whose process is a purchase
// order count nothing. A company or warehouse of 0 (or null) means all. The
// request (year, number) is left out.
void fnQuantidadeSolicitacao(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    run(ctx, argc, argv, "ORBEX_MAT.PKG_SOLICITACAO_COMPRA.QUANTIDADE_SOLICITACAO", [](Call& c) {
        const auto material = c.number(0, "material");
        const auto warehouse = c.number(1, "warehouse");
        const auto company = c.number(2, "company");
        const auto date = c.number(3, "date");
        const auto year = c.number(4, "request year");
        const auto number = c.number(5, "request number");
        if (!material || !date) return c.resultNull();
        Sql q(c.session(),
              "SELECT COALESCE(SUM(S.QUANTIDADE), 0)"
              "  FROM ORBEX_MAT.SOLICITACAO_COMPRA AS S INDEXED BY IX_SOLICITACAO_COMPRA_MATERIAL,"
              "       ORBEX.CONFIG_ORBEX AS G"
              " WHERE S.CODIGO_MATERIAL = ?1"
              "   AND (COALESCE(?2, 0) = 0 OR S.CODIGO_EMPRESA = ?2)"
              "   AND (COALESCE(?3, 0) = 0 OR S.CODIGO_ALMOXARIFADO = ?3)"
              "   AND S.DATA < ?4"
              "   AND S.APROVADO IN ('S', 'P') AND S.ID_ITEM_COMPRA IS NULL"
              "   AND NOT (S.ANO_SOLICITACAO IS ?5 AND S.NUMERO_SOLICITACAO IS ?6)"
              "   AND G.ID_CONFIG = 1"
              "   AND CASE WHEN G.UTILIZA_BAIXA_SOLICIT_COMPRA = 1"
              "            THEN S.DATA_BAIXA IS NULL OR S.DATA_BAIXA >= ?4"
              "            ELSE NOT EXISTS (SELECT 1 FROM ORBEX_MAT.ORDEM_COMPRA AS O"
              "                              WHERE O.ANO_ORDEM_COMPRA = S.ANO_PROCESSO"
              "                                AND O.NUMERO_ORDEM_COMPRA = S.NUMERO_PROCESSO) END");
        q.bind(1, *material).bind(2, company).bind(3, warehouse).bind(4, dayOf(*date) + 1);
        q.bind(5, year).bind(6, number);
        c.result(q.scalar().value_or(0));
    });
}

}  // namespace

void appendPurchaseServerObjects(std::vector<ServerObject>& out) {
    out.push_back({"orbex_mat.pkg_ordem_compra.quantidade_pendente", false, false, 2, 2, fnQuantidadePendente});
    out.push_back({"orbex_mat.pkg_solicitacao_compra.consumo_medio_trimestre", false, false, 3, 3,
                   fnConsumoMedioTrimestre});
    out.push_back({"orbex_mat.pkg_solicitacao_compra.valor_ultima_compra", false, false, 3, 3, fnValorUltimaCompra});
    out.push_back({"orbex_mat.pkg_solicitacao_compra.quantidade_solicitacao", false, false, 6, 6,
                   fnQuantidadeSolicitacao});
}

}  // namespace suite
