// Consumption quotas (ORBEX_MAT.PKG_COTA_CONSUMO). A quota row of
// ORBEX_MAT.COTA_CONSUMO lets a cost object of a company consume
// QUANTIDADE_COTA of a material in each period of its TIPO_COTA in a year.
//
// Every function takes (company, cost object, material, year, month) and
// looks at the quota period of that month as the approval window shows it:
// from the first day of the period's first month (M the month itself, B the
// odd month that opens its pair, T its quarter's first, S its half-year's
// first, A January) to the last day of the month itself. Without a quota row
// there is no period, and every function gives null.
//
//  COTA               QUANTIDADE_COTA of the row.
//  CONSUMIDO          the requisition exits (species REQ) the company's
//                     warehouses made for the cost object in the period.
//  REQUISITADO        what approved items of the company's open requisitions
//                     dated in the period still have to take (approved less
//                     withdrawn): the quota they hold. Items not yet approved
//                     hold none, so approving an item, or saving a new one,
//                     weighs it against the quota once, not twice.
//  SALDO_DISPONIVEL   COTA - CONSUMIDO - REQUISITADO.
#include "suite/ServerObjectsParts.h"
#include "suite/ServerObjectsSql.h"

namespace suite {
namespace {

using objects::Call;
using objects::run;
using objects::Sql;

enum class Figure { Cota, Consumido, Requisitado, Saldo };

// Each figure is one statement over the quota row: ?1 material, ?2 cost
// object, ?5 company, ?6 year, ?4 the day after the month's last; the
// period's first day is the first day of the month itself (?3), of its pair
// of months (?7), its quarter (?8), its half-year (?9) or its year (?10), as
// the row's TIPO_COTA says. The consumption is the cost object's running
// consumption in the company at the period's end less at its start (two
// searches of its index); the commitment one range of the commitment index.
#define FIRST_DAY "(CASE Q.TIPO_COTA WHEN 'B' THEN ?7 WHEN 'T' THEN ?8 WHEN 'S' THEN ?9 WHEN 'A' THEN ?10 ELSE ?3 END)"
#define CONSUMED_AT(day)                                                                                  \
    "COALESCE((SELECT OBJETO_CONSUMO_ACUMULADO"                                                           \
    "   FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE INDEXED BY IX_CONTA_CORRENTE_OBJETO_CONSUMO"              \
    "  WHERE CODIGO_MATERIAL = ?1 AND CODIGO_OBJETO_CUSTO = ?2 AND CODIGO_EMPRESA = ?5 AND DATA_SALDO < " \
    day " ORDER BY DATA_SALDO DESC, ID_CONTA_CORRENTE_ESTOQUE DESC LIMIT 1), 0)"
#define CONSUMED "(" CONSUMED_AT("?4") " - " CONSUMED_AT(FIRST_DAY) ")"
#define REQUISITIONED                                                                                     \
    "(SELECT COALESCE(SUM(QUANTIDADE_APROVADA - COALESCE(QUANTIDADE_RETIRADA, 0)), 0)"                     \
    "   FROM ORBEX_MAT.ITEM_REQUISICAO INDEXED BY IX_ITEM_REQUISICAO_COTA"                                \
    "  WHERE CODIGO_MATERIAL = ?1 AND CODIGO_OBJETO_CUSTO = ?2 AND CODIGO_EMPRESA_REQUISICAO = ?5"        \
    "    AND DATA_REQUISICAO >= " FIRST_DAY " AND DATA_REQUISICAO < ?4 AND REQUISICAO_ABERTA = 1"          \
    "    AND QUANTIDADE_APROVADA - COALESCE(QUANTIDADE_RETIRADA, 0) > 0)"
#define OF_QUOTA_ROW                                                                       \
    " FROM ORBEX_MAT.COTA_CONSUMO AS Q INDEXED BY IX_COTA_CONSUMO_PERIODO"                 \
    " WHERE Q.CODIGO_EMPRESA = ?5 AND Q.ANO = ?6 AND Q.CODIGO_OBJETO_CUSTO = ?2 AND Q.CODIGO_MATERIAL = ?1"
StatementText statementOf(Figure figure) {
    switch (figure) {
    case Figure::Cota: return "SELECT Q.QUANTIDADE_COTA" OF_QUOTA_ROW;
    case Figure::Consumido: return "SELECT " CONSUMED OF_QUOTA_ROW;
    case Figure::Requisitado: return "SELECT " REQUISITIONED OF_QUOTA_ROW;
    case Figure::Saldo: break;
    }
    return "SELECT Q.QUANTIDADE_COTA - " CONSUMED " - " REQUISITIONED OF_QUOTA_ROW;
}
#undef FIRST_DAY
#undef CONSUMED_AT
#undef CONSUMED
#undef REQUISITIONED
#undef OF_QUOTA_ROW

void quota(sqlite3_context* ctx, int argc, sqlite3_value** argv, const char* object, Figure figure) {
    run(ctx, argc, argv, object, [figure](Call& c) {
        const auto company = c.number(0, "company");
        const auto costObject = c.number(1, "cost object");
        const auto material = c.number(2, "material");
        const auto year = c.whole(3, "year", 1, 9999);
        const auto month = c.whole(4, "month", 1, 12);
        if (!company || !costObject || !material || !year || !month) return c.resultNull();

        const int y = *year;
        const int m = *month;
        Sql q(c.session(), statementOf(figure));
        q.bind(1, *material).bind(2, *costObject).bind(5, *company).bind(6, y);
        q.bind(3, objects::monthStart(y, m))
            .bind(4, m == 12 ? objects::monthStart(y + 1, 1) : objects::monthStart(y, m + 1))
            .bind(7, objects::monthStart(y, m % 2 == 1 ? m : m - 1))
            .bind(8, objects::monthStart(y, (m - 1) / 3 * 3 + 1))
            .bind(9, objects::monthStart(y, m <= 6 ? 1 : 7))
            .bind(10, objects::monthStart(y, 1));
        // No quota row, no period: every figure is null.
        if (!q.next()) return c.resultNull();
        c.result(q.number(0));
    });
}

void fnCota(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    quota(ctx, argc, argv, "ORBEX_MAT.PKG_COTA_CONSUMO.COTA", Figure::Cota);
}
void fnConsumido(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    quota(ctx, argc, argv, "ORBEX_MAT.PKG_COTA_CONSUMO.CONSUMIDO", Figure::Consumido);
}
void fnRequisitado(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    quota(ctx, argc, argv, "ORBEX_MAT.PKG_COTA_CONSUMO.REQUISITADO", Figure::Requisitado);
}
void fnSaldoDisponivel(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    quota(ctx, argc, argv, "ORBEX_MAT.PKG_COTA_CONSUMO.SALDO_DISPONIVEL", Figure::Saldo);
}

}  // namespace

void appendQuotaServerObjects(std::vector<ServerObject>& out) {
    out.push_back({"orbex_mat.pkg_cota_consumo.cota", false, false, 5, 5, fnCota});
    out.push_back({"orbex_mat.pkg_cota_consumo.consumido", false, false, 5, 5, fnConsumido});
    out.push_back({"orbex_mat.pkg_cota_consumo.requisitado", false, false, 5, 5, fnRequisitado});
    out.push_back({"orbex_mat.pkg_cota_consumo.saldo_disponivel", false, false, 5, 5, fnSaldoDisponivel});
}

}  // namespace suite
