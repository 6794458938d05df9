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

// The figures of a period, over ?1 material, ?2 cost object, ?3 the
// period's first day, ?4 the day after its last, ?5 company.
#define CONSUMED_AT(day)                                                                                  \
    "COALESCE((SELECT OBJETO_CONSUMO_ACUMULADO"                                                           \
    "   FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE INDEXED BY IX_CONTA_CORRENTE_OBJETO_CONSUMO"              \
    "  WHERE CODIGO_MATERIAL = ?1 AND CODIGO_OBJETO_CUSTO = ?2 AND CODIGO_EMPRESA = ?5 AND DATA_SALDO < " \
    day " ORDER BY DATA_SALDO DESC, ID_CONTA_CORRENTE_ESTOQUE DESC LIMIT 1), 0)"
#define CONSUMED "(" CONSUMED_AT("?4") " - " CONSUMED_AT("?3") ")"
#define REQUISITIONED                                                                                     \
    "(SELECT COALESCE(SUM(QUANTIDADE_APROVADA - COALESCE(QUANTIDADE_RETIRADA, 0)), 0)"                     \
    "   FROM ORBEX_MAT.ITEM_REQUISICAO INDEXED BY IX_ITEM_REQUISICAO_COTA"                                \
    "  WHERE CODIGO_MATERIAL = ?1 AND CODIGO_OBJETO_CUSTO = ?2 AND CODIGO_EMPRESA_REQUISICAO = ?5"        \
    "    AND DATA_REQUISICAO >= ?3 AND DATA_REQUISICAO < ?4 AND REQUISICAO_ABERTA = 1"                     \
    "    AND QUANTIDADE_APROVADA - COALESCE(QUANTIDADE_RETIRADA, 0) > 0)"
constexpr const char* kConsumedSql = "SELECT " CONSUMED;
constexpr const char* kRequisitionedSql = "SELECT " REQUISITIONED;
// ?6 the quota.
constexpr const char* kBalanceSql = "SELECT ?6 - " CONSUMED " - " REQUISITIONED;
#undef CONSUMED_AT
#undef CONSUMED
#undef REQUISITIONED

// First month of the quota period that holds `month`.
int firstMonth(const QString& tipo, int month) {
    if (tipo == QLatin1String("B")) return month % 2 == 1 ? month : month - 1;
    if (tipo == QLatin1String("T")) return (month - 1) / 3 * 3 + 1;
    if (tipo == QLatin1String("S")) return month <= 6 ? 1 : 7;
    if (tipo == QLatin1String("A")) return 1;
    return month;  // M
}

void quota(sqlite3_context* ctx, int argc, sqlite3_value** argv, const char* object, Figure figure) {
    run(ctx, argc, argv, object, [figure](Call& c) {
        const auto company = c.number(0, "company");
        const auto costObject = c.number(1, "cost object");
        const auto material = c.number(2, "material");
        const auto year = c.whole(3, "year", 1, 9999);
        const auto month = c.whole(4, "month", 1, 12);
        if (!company || !costObject || !material || !year || !month) return c.resultNull();

        Sql row(c.session(),
                "SELECT QUANTIDADE_COTA, TIPO_COTA FROM ORBEX_MAT.COTA_CONSUMO"
                " WHERE CODIGO_EMPRESA = ?1 AND ANO = ?2 AND CODIGO_OBJETO_CUSTO = ?3 AND CODIGO_MATERIAL = ?4");
        row.bind(1, *company).bind(2, *year).bind(3, *costObject).bind(4, *material);
        if (!row.next()) return c.resultNull();
        const double cota = row.number(0);
        if (figure == Figure::Cota) return c.result(cota);
        const double from = objects::monthStart(*year, firstMonth(row.text(1), *month));
        const double until = objects::addMonths(objects::monthStart(*year, *month), 1);

        // Each figure is one index search over the index alone: the cost
        // object's running consumption in the company at the period's end
        // less at its start, and the range of the commitment index of the
        // company's requisitions dated in the period.
        switch (figure) {
        case Figure::Consumido: {
            Sql q(c.session(), kConsumedSql);
            q.bind(1, *material).bind(2, *costObject).bind(3, from).bind(4, until).bind(5, *company);
            return c.result(q.scalar().value_or(0));
        }
        case Figure::Requisitado: {
            Sql q(c.session(), kRequisitionedSql);
            q.bind(1, *material).bind(2, *costObject).bind(3, from).bind(4, until).bind(5, *company);
            return c.result(q.scalar().value_or(0));
        }
        default: {
            Sql q(c.session(), kBalanceSql);
            q.bind(1, *material).bind(2, *costObject).bind(3, from).bind(4, until).bind(5, *company).bind(6, cota);
            return c.result(q.scalar().value_or(0));
        }
        }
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
