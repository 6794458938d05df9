#pragma once
// The plain-grid listing, TF_Listagem: the frame of TF_Relatorio_Default
// with a silver column header band and a white detail band whose columns are
// built at run time from a data grid (CriaRelatorio), over the grid's own
// data set. Also the column placement the grid-suite listing shares, and
// ImprimeListagem, which list windows call to print their grid.
//
// Columns are placed side by side, 10 units apart, the first at 1. A column
// that does not fit the standing page turns the page to landscape once (the
// footer's date and page fields move 328 units right with it); a column that
// does not fit even then is left out, and the columns after it are still
// tried, each placed after the last one printed.
#include <QString>

#include "framework/U_Relatorio_Default.h"

namespace db {
class Query;
}
namespace ui {
class DBGrid;
}

// One grid column as a listing prints it.
struct TColunaListagem {
    QString titulo;
    QString campo;
    int largura = 0;
    Qt::Alignment alinhamentoTitulo = Qt::AlignLeft;
    Qt::Alignment alinhamentoTexto = Qt::AlignLeft;
};

// How far the footer's date and page fields move when the page turns.
inline constexpr int kDeslocamentoPaisagem = 328;

// The data set behind a grid, or null (no grid, no source, no data set).
db::Query* DataSetDaGrade(const ui::DBGrid* grid);
// Column `i` of the grid: its title (the grid's caption), field, width (as
// shown; 64 when the grid has none), the title's and the cells' alignment.
TColunaListagem ColunaDaGrade(const ui::DBGrid* grid, int i);
// Places a bold header label and a data-bound text for `c` (see above);
// false when the column was left out. `r` holds the footer fields QRLabel5,
// QRSysData1, QRLabel6 and QRSysData2.
bool AdicionaColunaListagem(report::Report& r, report::Band& cabecalho, report::Band& detalhe,
                            const TColunaListagem& c);

class TF_Listagem : public TF_Relatorio_Default {
    Q_OBJECT
public:
    explicit TF_Listagem(QObject* parent = nullptr);

    // Takes the grid's data set and its visible columns; a grid without a
    // data set leaves the report with its frame only.
    void CriaRelatorio(ui::DBGrid* Grid);

    report::Band* ColumnHeaderBand1;
    report::Band* DetailBand1;
};

// Which listing prints a list window's grid, and how it takes the columns.
enum class TipoListagem {
    Grade,        // TF_Listagem::CriaRelatorio
    Grade5,       // TF_Listagem5::CriaRelatorio
    TabelaSuite,  // TF_Listagem5::CriaRelatorioTableView
    BandasSuite,  // TF_Listagem5::CriaRelatorioBandedView
};

// Prints a list window's grid: creates the listing (owned by the
// application), builds it from `grid`, titles it, shows its print preview
// and frees it, also when the preview fails (the error then propagates).
// Nothing happens without a grid.
void ImprimeListagem(ui::DBGrid* grid, const QString& titulo, TipoListagem tipo);
// The plain listing, or the grid-suite listing built from a data grid.
void ImprimeListagem(ui::DBGrid* grid, const QString& titulo, bool gridSuite);
