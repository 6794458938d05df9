/*
 * Builds the grid-suite listing from a grid's columns. The three public entry points differ only
 * in what they hand to MontaColunas: whether hidden columns are skipped, and which function maps a
 * field type to an alignment. MontaColunas reads each column through ColunaDaGrade, replaces its
 * alignments and places it with AdicionaColunaListagem.
 */
#include "framework/U_Listagem5.h"

#include "framework/U_Listagem.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/report/Band.h"
#include "platform/report/Label.h"
#include "platform/report/Shape.h"
#include "platform/ui/DBGrid.h"

namespace {

// A data grid: numbers to the right.
Qt::Alignment alinhamentoGrade(db::FieldType tipo) {
    // Float is the only type tested, so a column without a field, passed as Unknown, goes left.
    return tipo == db::FieldType::Float ? Qt::AlignRight : Qt::AlignLeft;
}

// A grid-suite view: texts, numbers and dates to the right.
Qt::Alignment alinhamentoVisao(db::FieldType tipo) {
    switch (tipo) {
    case db::FieldType::String:
    case db::FieldType::Float:
    case db::FieldType::DateTime: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

}  // namespace

TF_Listagem5::TF_Listagem5(QObject* parent) : TF_Relatorio_Default5(parent) {
    // These values replace the ones the base constructor has just set: height 70 and title top 20.
    QRBand2->setHeight(66);
    QRLabel1->setTop(40);
    QRShape2->setVisible(false);
    ShapeRodape->setVisible(false);
    QRBand4->setFrameTop(true);

    ColumnHeaderBand1 = addBand(report::BandKind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"));
    ColumnHeaderBand1->setHeight(20);
    ColumnHeaderBand1->setColor(QColor(0xC0, 0xC0, 0xC0));  // silver

    DetailBand1 = addBand(report::BandKind::Detail, QStringLiteral("DetailBand1"));
    DetailBand1->setHeight(17);
    DetailBand1->setColor(Qt::white);
}

void TF_Listagem5::CriaRelatorio(ui::DBGrid* Grid) { MontaColunas(Grid, false, alinhamentoGrade); }

void TF_Listagem5::CriaRelatorioTableView(ui::DBGrid* cxGridTV) { MontaColunas(cxGridTV, false, alinhamentoVisao); }

void TF_Listagem5::CriaRelatorioBandedView(ui::DBGrid* cxGridBDTV) {
    MontaColunas(cxGridBDTV, true, alinhamentoVisao);
}

// A null grid also ends at the data set check, before its columns are read.
void TF_Listagem5::MontaColunas(ui::DBGrid* grid, bool soVisiveis, RegraAlinhamento regra) {
    setDataSet(DataSetDaGrade(grid));
    if (!dataSet()) return;
    for (int i = 0; i < grid->columns().size(); ++i) {
        if (soVisiveis && !grid->column(i).visible) continue;
        TColunaListagem c = ColunaDaGrade(grid, i);
        const db::Field* f = dataSet()->findField(c.campo);
        // The alignment chosen in the grid is discarded here: a DateTime column set to the left
        // still prints right under alinhamentoVisao, and left under alinhamentoGrade.
        c.alinhamentoTitulo = c.alinhamentoTexto = regra(f ? f->dataType() : db::FieldType::Unknown);
        AdicionaColunaListagem(*this, *ColumnHeaderBand1, *DetailBand1, c);
    }
}
