/*
 * Turns the columns of an on-screen data grid into a printed listing and shows its preview.
 * ColunaDaGrade reads a grid column into a TColunaListagem, and AdicionaColunaListagem places that
 * as a header label and a data-bound text, turning the page when the width runs out. The bands
 * must exist before columns are placed, so the constructor makes them and CriaRelatorio fills
 * them. ImprimeListagem drives the sequence: create, build, title, preview.
 */
#include "framework/U_Listagem.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <memory>

#include "framework/U_Listagem5.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/report/Band.h"
#include "platform/report/DBText.h"
#include "platform/report/Label.h"
#include "platform/report/Shape.h"
#include "platform/report/TextPrintable.h"
#include "platform/ui/DBGrid.h"

db::Query* DataSetDaGrade(const ui::DBGrid* grid) {
    const db::DataSource* source = grid ? grid->dataSource() : nullptr;
    return source ? source->dataSet() : nullptr;
}

// The caller guarantees a grid and a valid index, because both are used unchecked. Without a data
// set or a matching field, the title falls back to the field name and the alignment to left.
TColunaListagem ColunaDaGrade(const ui::DBGrid* grid, int i) {
    const db::GridColumn c = grid->column(i);
    const db::Query* q = DataSetDaGrade(grid);
    const db::Field* f = q ? q->findField(c.fieldName) : nullptr;
    TColunaListagem out;
    out.campo = c.fieldName;
    out.titulo = !c.caption.isEmpty() ? c.caption : f ? f->displayLabel() : c.fieldName;
    // A set width wins, then the width on screen: 0 and 80 give 80, while 0 and 0 give 64.
    out.largura = c.width > 0 ? c.width : grid->columnWidth(i) > 0 ? grid->columnWidth(i) : 64;
    // The same fallbacks as the grid's own cells and header.
    out.alinhamentoTexto = c.alignment ? c.alignment : f ? f->alignment() : Qt::AlignLeft;
    out.alinhamentoTitulo = c.titleAlignment ? c.titleAlignment : out.alinhamentoTexto;
    return out;
}

bool AdicionaColunaListagem(report::Report& r, report::Band& cabecalho, report::Band& detalhe,
                            const TColunaListagem& c) {
    // A column is never narrower than its bold title, so no title is cut.
    QFont negrito = cabecalho.font();
    // The label prints in bold, so the title has to be measured in bold too; the regular font
    // would give too small a width.
    negrito.setBold(true);
    // A title measuring 70.3 needs 71 + 4 = 75, so a column of 64 becomes 75 and one of 120 stays
    // 120.
    const int largura =
        std::max(c.largura, static_cast<int>(std::ceil(report::TextPrintable::measure(negrito, c.titulo).width())) + 4);
    report::Label* rotulo = cabecalho.addLabelToRight(c.titulo, largura);
    rotulo->setBold(true);
    rotulo->setTransparent(true);
    rotulo->setAutoSize(false);
    rotulo->setAlignment(c.alinhamentoTitulo);

    // Left edge and width come from the label just placed, which keeps the values under their
    // heading.
    report::DBText* texto = detalhe.addDBText({}, c.campo, rotulo->left(), 0, largura, detalhe.height());
    texto->setAutoSize(false);
    texto->setAlignment(c.alinhamentoTexto);

    // With the standing band 718 wide, a column from 650 to 750 turns the page. The Portrait test
    // keeps the footer fields from being moved a second time by later columns.
    if (texto->right() > detalhe.width() && r.orientation() == report::Orientation::Portrait) {
        r.setOrientation(report::Orientation::Landscape);
        for (const char* nome : {"QRLabel5", "QRSysData1", "QRLabel6", "QRSysData2"})
            if (report::Printable* p = r.findPrintable(QLatin1String(nome))) p->moveBy(kDeslocamentoPaisagem);
    }
    // The band width is read again because the page may just have turned. Label and text are
    // removed together so the two bands stay paired; the page stays in landscape even if this
    // column is dropped.
    if (texto->right() > detalhe.width()) {
        cabecalho.removePrintable(rotulo);
        detalhe.removePrintable(texto);
        return false;
    }
    return true;
}

TF_Listagem::TF_Listagem(QObject* parent) : TF_Relatorio_Default(parent) {
    QRBand2->setHeight(49);
    QRShape1->setVisible(false);
    QRShape2->setVisible(false);
    // The footer's frame gives the rule above it, since the line shape QRShape2 is hidden.
    QRBand4->setFrameTop(true);

    ColumnHeaderBand1 = addBand(report::BandKind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"));
    ColumnHeaderBand1->setHeight(18);
    ColumnHeaderBand1->setColor(QColor(0xC0, 0xC0, 0xC0));  // silver

    DetailBand1 = addBand(report::BandKind::Detail, QStringLiteral("DetailBand1"));
    DetailBand1->setHeight(14);
    DetailBand1->setColor(Qt::white);
    QFont fonte(QStringLiteral("Arial"));
    fonte.setPointSizeF(9.0);  // 12 pixels high at 96 dpi
    DetailBand1->setFont(fonte);
}

// Columns are added to what the bands already hold, so a second call on the same report would
// repeat them. A null grid yields a null data set and returns before the grid is used.
void TF_Listagem::CriaRelatorio(ui::DBGrid* Grid) {
    setDataSet(DataSetDaGrade(Grid));
    if (!dataSet()) return;
    for (int i = 0; i < Grid->columns().size(); ++i)
        if (Grid->column(i).visible)
            AdicionaColunaListagem(*this, *ColumnHeaderBand1, *DetailBand1, ColunaDaGrade(Grid, i));
}

void ImprimeListagem(ui::DBGrid* grid, const QString& titulo, TipoListagem tipo) {
    if (!grid) return;
    // Owns the report although it also has a QObject parent; deleting it first detaches it from
    // that parent, so it is not deleted twice.
    std::unique_ptr<report::Report> relatorio;
    report::Label* rotuloTitulo = nullptr;
    if (tipo == TipoListagem::Grade) {
        auto listagem = std::make_unique<TF_Listagem>(QCoreApplication::instance());
        listagem->CriaRelatorio(grid);
        // Taken while the concrete type is at hand, because the two listings inherit QRLabel1 from
        // different bases. Moving the pointer leaves the label where it is.
        rotuloTitulo = listagem->QRLabel1;
        relatorio = std::move(listagem);
    } else {
        auto listagem = std::make_unique<TF_Listagem5>(QCoreApplication::instance());
        if (tipo == TipoListagem::Grade5) listagem->CriaRelatorio(grid);
        else if (tipo == TipoListagem::TabelaSuite) listagem->CriaRelatorioTableView(grid);
        else listagem->CriaRelatorioBandedView(grid);
        rotuloTitulo = listagem->QRLabel1;
        relatorio = std::move(listagem);
    }
    rotuloTitulo->setCaption(titulo);
    relatorio->preview();
}

void ImprimeListagem(ui::DBGrid* grid, const QString& titulo, bool gridSuite) {
    ImprimeListagem(grid, titulo, gridSuite ? TipoListagem::Grade5 : TipoListagem::Grade);
}
