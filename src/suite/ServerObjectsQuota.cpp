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
//
// The figures are kept per quota row and month (ORBEX_MAT.COTA_CONSUMO_MES,
// see SuiteDdlQuotaMonths.cpp): each function is one search of its key.
#include "suite/ServerObjectsParts.h"
#include "suite/ServerObjectsSql.h"

namespace suite {
namespace {

using objects::Call;
using objects::run;
using objects::Sql;

enum class Figure { Cota, Consumido, Requisitado, Saldo };

#define OF_MONTH                                                                                              \
    " FROM ORBEX_MAT.COTA_CONSUMO_MES WHERE CODIGO_MATERIAL = ?1 AND CODIGO_OBJETO_CUSTO = ?2"                \
    " AND CODIGO_EMPRESA = ?3 AND ANO = ?4 AND MES = ?5"
StatementText statementOf(Figure figure) {
    switch (figure) {
    case Figure::Cota: return "SELECT QUANTIDADE_COTA" OF_MONTH;
    case Figure::Consumido: return "SELECT CONSUMIDO" OF_MONTH;
    case Figure::Requisitado: return "SELECT REQUISITADO" OF_MONTH;
    case Figure::Saldo: break;
    }
    return "SELECT QUANTIDADE_COTA - CONSUMIDO - REQUISITADO" OF_MONTH;
}
#undef OF_MONTH

void quota(sqlite3_context* ctx, int argc, sqlite3_value** argv, const char* object, Figure figure) {
    run(ctx, argc, argv, object, [figure](Call& c) {
        const auto company = c.number(0, "company");
        const auto costObject = c.number(1, "cost object");
        const auto material = c.number(2, "material");
        const auto year = c.whole(3, "year", 1, 9999);
        const auto month = c.whole(4, "month", 1, 12);
        if (!company || !costObject || !material || !year || !month) return c.resultNull();

        Sql q(c.session(), statementOf(figure));
        q.bind(1, *material).bind(2, *costObject).bind(3, *company).bind(4, *year).bind(5, *month);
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
