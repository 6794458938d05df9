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

        double consumed = 0;
        if (figure == Figure::Consumido || figure == Figure::Saldo) {
            // The cost object's running consumption in the company at the
            // period's end less at its start: two index searches.
            Sql q(c.session(),
                  "SELECT COALESCE((SELECT OBJETO_CONSUMO_ACUMULADO"
                  "                   FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE INDEXED BY IX_CONTA_CORRENTE_OBJETO_EMPRESA"
                  "                  WHERE CODIGO_MATERIAL = ?1 AND CODIGO_OBJETO_CUSTO = ?2 AND CODIGO_EMPRESA = ?5"
                  "                    AND DATA_SALDO < ?4 ORDER BY DATA_SALDO DESC, rowid DESC LIMIT 1), 0)"
                  "     - COALESCE((SELECT OBJETO_CONSUMO_ACUMULADO"
                  "                   FROM ORBEX_MAT.CONTA_CORRENTE_ESTOQUE INDEXED BY IX_CONTA_CORRENTE_OBJETO_EMPRESA"
                  "                  WHERE CODIGO_MATERIAL = ?1 AND CODIGO_OBJETO_CUSTO = ?2 AND CODIGO_EMPRESA = ?5"
                  "                    AND DATA_SALDO < ?3 ORDER BY DATA_SALDO DESC, rowid DESC LIMIT 1), 0)");
            q.bind(1, *material).bind(2, *costObject).bind(3, from).bind(4, until).bind(5, *company);
            consumed = q.scalar().value_or(0);
            if (figure == Figure::Consumido) return c.result(consumed);
        }

        Sql q(c.session(),
              "SELECT COALESCE(SUM(I.QUANTIDADE_APROVADA - COALESCE(I.QUANTIDADE_RETIRADA, 0)), 0)"
              "  FROM ORBEX_MAT.ITEM_REQUISICAO AS I INDEXED BY IX_ITEM_REQUISICAO_APROVADO"
              "  CROSS JOIN ORBEX_MAT.REQUISICAO AS R"
              "    ON R.ANO_REQUISICAO = I.ANO_REQUISICAO AND R.NUMERO_REQUISICAO = I.NUMERO_REQUISICAO"
              " WHERE I.CODIGO_MATERIAL = ?1 AND I.CODIGO_OBJETO_CUSTO = ?2 AND I.REQUISICAO_ABERTA = 1"
              "   AND I.QUANTIDADE_APROVADA - COALESCE(I.QUANTIDADE_RETIRADA, 0) > 0"
              "   AND COALESCE(R.ATENDIDA, 0) <> 1 AND R.DATA_CANCELAMENTO IS NULL"
              "   AND R.CODIGO_EMPRESA = ?5 AND R.DATA >= ?3 AND R.DATA < ?4");
        q.bind(1, *material).bind(2, *costObject).bind(3, from).bind(4, until).bind(5, *company);
        const double requisitioned = q.scalar().value_or(0);
        if (figure == Figure::Requisitado) return c.result(requisitioned);
        c.result(cota - consumed - requisitioned);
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
