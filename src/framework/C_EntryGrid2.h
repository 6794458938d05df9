#pragma once
// TF_EntryGrid2, the base of the list windows on the plain data grid: the
// rows of one main query in a grid (the derived window's), a tool bar to
// create, change and delete rows through a detail window, to filter, sort
// and print the list, and the context menu with the shortcuts Ins,
// Alt+Enter, Ctrl+Del, Ctrl+F, Ctrl+P and Alt+F4.
//
// A derived list window:
// - in FormCreate (after the base one) creates its detail window and sets
//   MainTable (cached updates, with an update object: the detail window
//   saves through it); optionally SetMaintableFiltro;
// - in FormShow runs the base one first (rights read, buttons set, MainTable
//   opened); the show may run again, so one-time work needs its own flag;
// - binds B_Novo and overrides B_AlteraClick / B_ExcluiClick (calling the
//   base first) to hand MainTable to the detail window;
// - sends its grid's title clicks to OnCliqueTitulo or OrdenaPorColuna;
// - sets Grid (or cxGridTV / cxGridBandTV), enables B_Print and lets the
//   base B_PrintClick print "Listagem " + caption ("Listado", "Report " in
//   Spanish and English);
// - in FormDestroy runs the base one first, then frees its detail window.
//
// Every statement built from a user's criterion is opened read-only
// (AplicaCriterio), so a criterion can filter and sort but never write.
#include <QString>

#include "framework/C_Global_Form.h"

namespace db {
class Query;
}

class TF_EntryGrid2 : public TF_Global_Form {
    Q_OBJECT
public:
    explicit TF_EntryGrid2(QWidget* parent = nullptr);

    void FormCreate() override;
    // Takes the base statement, reads the rights, sets the buttons and
    // opens MainTable. Errors propagate and stop the show.
    void FormShow() override;
    // Closes MainTable.
    void FormDestroy() override;
    // Enter moves to the next control, also from the grid.
    void FormKeyPress(QChar& Key) override;

    virtual void B_AlteraClick() {}
    virtual void B_ExcluiClick() {}
    // The filter dialog on MainTableFiltro, shown; a new statement is opened
    // read-only, the same statement (letter case ignored) changes nothing.
    virtual void B_FiltroClick();
    // Prints Grid, else cxGridTV, else cxGridBandTV; nothing without one.
    virtual void B_PrintClick();

    virtual void Novo1Click();
    virtual void Altera1Click();
    virtual void Exclui1Click();
    virtual void Filtro1Click();
    virtual void Imprime1Click();
    virtual void Sair1Click();

    void SetMaintableFiltro(db::Query* q) { MainTableFiltro = q; }
    QString GetCriterioFiltro() const { return ULTIMO_CRITERIO_Filtro; }
    QString GetSQLPrincipal() const { return SQL_INICIAL_Filtro; }
    // The last filter again with `Condicao` as its extra condition, without
    // showing the dialog.
    void AplicaFiltro(const QString& Condicao);
    // The current row of MainTable takes the values the database now holds
    // for the row whose `pChaveUnica` column has the current value; nothing
    // is written to the database and the list is not reopened.
    void AtualizaValueFields(const QString& pChaveUnica);
    // Sorts the column's query by that column: ascending, or descending when
    // it was last sorted ascending by it.
    void OnCliqueTitulo(ui::DBGrid* grid, int column);

    db::Query* MainTable = nullptr;
    db::Query* MainTableFiltro = nullptr;
    QString SQL_INICIAL_Filtro;
    QString ULTIMO_CRITERIO_Filtro;
    QString ULTIMO_ORDER_BY_Filtro;
    QString ULTIMA_CONDICAO_EXTRA;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    ui::DBGrid* Grid = nullptr;
    ui::DBGrid* cxGridTV = nullptr;
    ui::DBGrid* cxGridBandTV = nullptr;

    ui::SpeedButton* B_Novo = nullptr;
    ui::SpeedButton* B_Altera = nullptr;
    ui::SpeedButton* B_Exclui = nullptr;
    QFrame* ToolButton5 = nullptr;
    ui::SpeedButton* B_Filtro = nullptr;
    ui::SpeedButton* B_Print = nullptr;
    QFrame* ToolButton6 = nullptr;
    ui::SpeedButton* B_Sair = nullptr;

    ui::PopupMenu* PopupMenu1 = nullptr;
    QAction* Novo1 = nullptr;
    QAction* Altera1 = nullptr;
    QAction* Exclui1 = nullptr;
    QAction* N1 = nullptr;
    QAction* Filtro1 = nullptr;
    QAction* Imprime1 = nullptr;
    QAction* N2 = nullptr;
    QAction* Sair1 = nullptr;
    QAction* N3 = nullptr;
    QAction* Permisses1 = nullptr;
    // The base's own captions in the user's language.
    ui::LangComponent* siLang_F_EntryGrid2 = nullptr;

private:
    friend void OrdenaPorColuna(ui::DBGrid* grid, int column);
    void legendaDoBotaoAltera();
    void filtra(const QString& condicao, bool oculto);
};

// Sorts the column's query by that column, always ascending. When the query
// is the MainTableFiltro of a list window, the filter dialog of that window
// then offers the column as its sort list.
void OrdenaPorColuna(ui::DBGrid* grid, int column);

// The statement `sql` ordered by `linhaOrderBy`: cut before its first
// "/* Clausula ORDER BY */" or, without one, wrapped as
// "SELECT * FROM (...) X"; then the marker line and `linhaOrderBy`.
QStringList OrdenaSqlEntryGrid(const QString& sql, const QString& linhaOrderBy);
