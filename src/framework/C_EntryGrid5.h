#pragma once
// TF_EntryGrid5, the base of the list windows on the grid-suite views: the
// main query MainTable (cached updates through UPD_MainTable, data source
// DS_MainTable) belongs to the base and the derived window only fills in its
// statements; the filter is the criteria dialog TF_FiltroGlobal2, whose
// criteria the list keeps in Q_Criterio_Filtro2 until the window closes;
// "&Altera", "&Exclui" and "&Imprime" follow the emptiness of the list; the
// captions follow the module's language (siLang_F_EntryGrid5).
//
// A derived list window:
// - gives MainTable its SQL as "SELECT * FROM (...) T" (the filter appends
//   its WHERE lines after it), parameters and events, and UPD_MainTable its
//   statements; if it sets MainTable's after-open, after-post or
//   after-delete events it calls Ativa_Desativa_Botoes from them;
// - runs the base FormCreate / FormShow / FormDestroy first; its FormShow
//   then sets the parameters and reopens the list;
// - binds B_Novo and overrides B_AlteraClick / B_ExcluiClick (calling the
//   base first) to hand MainTable to its detail window;
// - sets Grid, cxGridTV or cxGridBandTV before the base B_PrintClick.
#include <QString>

#include "framework/C_Global_Form.h"

class TF_FiltroGlobal2;

namespace db {
class DataSource;
class Query;
class UpdateSql;
}  // namespace db

namespace ui {
class LangComponent;
}

class TF_EntryGrid5 : public framework::Form {
    Q_OBJECT
public:
    explicit TF_EntryGrid5(QWidget* parent = nullptr);

    // Opens the criteria row set empty, reads the rights, opens MainTable
    // and sets the buttons. Errors propagate and stop the show.
    void FormShow() override;
    // Closes MainTable.
    void FormDestroy() override;
    // Enter that reaches the window: in a data grid the selected column
    // moves one to the right; anywhere else the focus moves on.
    void FormKeyPress(QChar& Key) override;
    // Forgets the filter criteria.
    virtual void FormClose();

    virtual void B_AlteraClick() {}
    virtual void B_ExcluiClick() {}
    // Leaves the window without an active control.
    virtual void B_LocalizaClick();
    // The criteria dialog on MainTable, starting from the remembered
    // criteria; confirmed criteria are remembered, cancelled ones are not.
    virtual void B_FiltroClick();
    // Prints the first of Grid, cxGridTV, cxGridBandTV that is set, titled
    // IDS_0 + caption; nothing without one.
    virtual void B_PrintClick();

    virtual void Novo1Click();
    virtual void Altera1Click();
    virtual void Exclui1Click();
    virtual void Filtro1Click();
    virtual void Imprime1Click();
    virtual void Sair1Click();

    // Buttons and menu items from the rights and the emptiness of MainTable.
    void Ativa_Desativa_Botoes();
    // Sorts the grid's query by the clicked column, ascending.
    void CliqueTitulo(ui::DBGrid* grid, int column);
    // Sorts the view's query by its focused column: descending when the view
    // shows that column sorted ascending, ascending otherwise.
    void CliqueTituloCxGrid(ui::DBGrid* view);
    // Reopens `destino` (an in-memory row set ends up empty) and appends a
    // copy of every row of `origem`, field by field by position.
    static void CopiaRegistros(db::Query& destino, db::Query& origem);

    TF_FiltroGlobal2* F_FiltroGlobal2 = nullptr;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    ui::DBGrid* Grid = nullptr;
    ui::DBGrid* cxGridTV = nullptr;
    ui::DBGrid* cxGridBandTV = nullptr;

    ui::Panel* Template_Panel1 = nullptr;
    ui::Panel* Panel_ToolBar = nullptr;
    QFrame* Bevel_Panel = nullptr;
    ui::Panel* Panel_TopToolBar = nullptr;
    ui::ToolBar* ToolBar1 = nullptr;
    QWidget* Template_Separator1 = nullptr;
    ui::SpeedButton* B_Novo = nullptr;
    ui::SpeedButton* B_Altera = nullptr;
    ui::SpeedButton* B_Exclui = nullptr;
    QFrame* Template_Separator2 = nullptr;
    ui::SpeedButton* B_Localiza = nullptr;
    ui::SpeedButton* B_Pesquisa_Principal = nullptr;
    ui::SpeedButton* B_Filtro = nullptr;
    ui::SpeedButton* B_Print = nullptr;
    QFrame* Template_Separator3 = nullptr;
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

    db::Query* MainTable = nullptr;
    db::DataSource* DS_MainTable = nullptr;
    db::UpdateSql* UPD_MainTable = nullptr;
    db::Query* Q_Criterio_Filtro2 = nullptr;
    db::UpdateSql* Upd_Criterio = nullptr;
    ui::LangComponent* siLang_F_EntryGrid5 = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void traducoes();
};
