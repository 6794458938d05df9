#pragma once
// The consultation window of the second family: TF_Single_Form5 with a
// maximise box and the buttons of a consultation (Localizar, Detalhes,
// Imprime, and a hidden Gráfico) after B_Sair, a printer selection dialog,
// and the column-title sort of a data grid.
//
// Only B_Localiza has a handler here; a derived window binds b_detalhe,
// b_imprime and b_grafico itself, and sends its grid's title clicks to
// CliqueTitulo:
//     ui::bind(grid, &ui::DBGrid::titleClick, this, [this, grid](int c) { CliqueTitulo(grid, c); });
#include <QStringList>

#include "framework/C_Global_Form5.h"

class QFrame;
class QPrintDialog;

namespace db {
class Query;
}

class TF_Consult_Form5 : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget* parent = nullptr);

    // Leaves the window without an active control.
    virtual void B_LocalizaClick();
    // Sorts the grid's query by the clicked column, ascending, under the
    // hourglass (restored however it ends); a failure to reopen the query
    // propagates, and the query keeps the new statement. A grid without a
    // query or a column without a field is left alone.
    virtual void CliqueTitulo(ui::DBGrid* grid, int column);

    // The printer selection dialog, made the first time it is asked for.
    QPrintDialog* PrintDialog1();

    QFrame* ToolButton1 = nullptr;
    ui::SpeedButton* B_Localiza = nullptr;
    ui::SpeedButton* b_detalhe = nullptr;
    ui::SpeedButton* b_imprime = nullptr;
    ui::SpeedButton* b_grafico = nullptr;

private:
    QPrintDialog* printDialog_ = nullptr;
};

// The statement `sql` ordered by `fieldName`: cut at the last
// "/* Clausula ORDER BY */" line after the first line (or, without one, a
// "/* Clausula WHERE */" line added), then the order marker and
// ORDER BY "fieldName" (a double quote in the name doubled).
QStringList OrdenaSqlPorCampo(const QStringList& sql, const QString& fieldName);
