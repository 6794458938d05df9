#pragma once
// The grid-suite listing, TF_Listagem5: the frame of TF_Relatorio_Default5
// with a silver column header band and a white detail band whose columns are
// built at run time (placement as in U_Listagem.h), over the grid's data set.
//
// Three ways to take the columns, as the list windows show them:
// - CriaRelatorio, a data grid: every column, shown or hidden; numbers
//   right-justified, everything else left-justified;
// - CriaRelatorioTableView, a grid-suite table view: every column, shown or
//   hidden; texts, numbers and dates right-justified, other kinds left;
// - CriaRelatorioBandedView, a grid-suite banded view: the shown columns
//   only, aligned as the table view.
// Header label and text of a column take the same alignment. A grid without
// a data set leaves the report with its frame only.
#include "framework/U_Relatorio_Default5.h"
#include "platform/db/FieldType.h"

namespace ui {
class DBGrid;
}

class TF_Listagem5 : public TF_Relatorio_Default5 {
    Q_OBJECT
public:
    explicit TF_Listagem5(QObject* parent = nullptr);

    void CriaRelatorio(ui::DBGrid* Grid);
    void CriaRelatorioTableView(ui::DBGrid* cxGridTV);
    void CriaRelatorioBandedView(ui::DBGrid* cxGridBDTV);

    report::Band* ColumnHeaderBand1;
    report::Band* DetailBand1;

private:
    using RegraAlinhamento = Qt::Alignment (*)(db::FieldType);
    void MontaColunas(ui::DBGrid* grid, bool soVisiveis, RegraAlinhamento regra);
};
