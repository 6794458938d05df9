#pragma once
// How the item and approval windows show a month's consumption quota of a
// cost object: the caption of its box, the cost object's line and the format
// of its four figures (quota, not withdrawn, consumed, balance). One rule
// for both windows, so the same quota reads the same in each.
#include <QString>

namespace cota {

// "Cota Consumo 03/2026" in Portuguese (language 1), "Cuota Consumo 03/2026"
// in Spanish (2), "Consumption Quota 03/2026" in English (3).
QString tituloDoMes(int idioma, int mes, int ano);
// "Objeto de Custo: 12 - Name" and its Spanish and English forms.
QString objetoDeCusto(int idioma, const QString& codigo, const QString& descricao);

// The display format of the quota figures.
extern const QString kFormatoFigura;
QString figura(double valor);

}  // namespace cota
