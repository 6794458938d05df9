/*
 * Builds the texts of the quota box: each caption joins a legend in the requested language with
 * the month and year or the cost object, and the figures share one display format.
 */
#include "requisitions/ExibicaoCota.h"

#include "framework/Legendas.h"
#include "platform/db/DisplayFormat.h"

namespace cota {

namespace {
constexpr legenda::Legenda kCotaConsumo{"Cota Consumo", "Cuota Consumo", "Consumption Quota"};
constexpr legenda::Legenda kObjetoDeCusto{"Objeto de Custo: ", "Objeto de Costo: ", "Cost Object: "};
}  // namespace

// The header's extern declaration gives this constant external linkage; a namespace-level const is
// otherwise local to its file.
const QString kFormatoFigura = QStringLiteral("##,##0.00");

QString tituloDoMes(int idioma, int mes, int ano) {
    return legenda::em(kCotaConsumo, idioma) + QStringLiteral(" %1/%2").arg(mes, 2, 10, QLatin1Char('0')).arg(ano);
}

QString objetoDeCusto(int idioma, const QString& codigo, const QString& descricao) {
    return legenda::em(kObjetoDeCusto, idioma) + codigo + QStringLiteral(" - ") + descricao;
}

QString figura(double valor) { return db::DisplayFormat::formatFloat(kFormatoFigura, valor); }

}  // namespace cota
