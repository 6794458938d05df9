#pragma once
// TF_DetailGrid2, the base of the modal editing windows: it edits the
// current row of a query that belongs to its caller (the caller's main
// query, with cached updates and an update object), shows itself modally
// and saves inside one database transaction.
//
// A derived window:
// - is created once by its owner (CreateForm) and reused per operation;
// - runs the base FormCreate first, then sets FirstTabField and its fields;
// - prepares its controls in FormShow and runs the base FormShow (focus on
//   FirstTabField) at its end; FormShow must be safe to run repeatedly,
//   because "Novo" runs it again for the next row;
// - runs the base FormActivate first, then adjusts its own controls;
// - may wrap or skip the base FormClose (the save prompt);
// - validates in the query's beforePost and in its data-aware edits' onExit
//   handlers (Grava runs the focused edit's handler before saving); a
//   validation shows its message and throws db::Abort;
// - binds PopupMenu2's items to its own add / modify / delete actions and
//   attaches PopupMenu2 to its grid of child rows;
// - may set OnCommit to do further work inside the save transaction.
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

#include "framework/C_Global_Form.h"

namespace db {
class Query;
}
namespace ui {
class LangComponent;
}

// The state a read-only view changed on one component, so the next
// NovoRegistro can give it back. Entry 0 of the table keeps, in OnShow,
// whether the window's show handler was in place.
struct TSavedObject {
    QPointer<QObject> SavedObject;
    QString SavedClass;  // "TSpeedButton", "TMenuItem" or "TDBGrid"
    bool Enabled = true;
    bool ReadOnly = false;
    bool OnShow = true;
};

class TF_DetailGrid2 : public framework::Form {
    Q_OBJECT
public:
    explicit TF_DetailGrid2(QWidget* parent = nullptr);

    // ---- operations of the owner; each takes the owner's query.
    // Reads the rights, undoes a read-only view, inserts a row, shows the
    // window modally.
    void NovoRegistro(db::Query* MTable);
    // Reads the rights, puts the current row in edit state and shows the
    // window modally, read-only when the user may not change rows.
    void AlteraRegistro(db::Query* MTable);
    // Asks, then deletes the current row and saves, without showing the
    // window. A failure rolls back and brings the row back.
    void ExcluiRegistro(db::Query* MTable);
    // Shows the current row with the create and save commands disabled.
    void ConsultaRegistro(db::Query* MTable);

    // ---- overridable steps
    virtual void Novo();   // inserts a row into MainTable
    // Runs the focused edit's exit handler, then posts, applies the cached
    // updates and runs OnCommit(false) in one transaction (its own, which it
    // commits, or the caller's, which it leaves to the caller), and clears
    // the cache. On failure its own transaction is rolled back, the row is
    // put back in edit state with the user's values and the error
    // propagates.
    virtual void Grava();
    void Altera();   // MainTable in edit state
    void Cancela();  // drops MainTable's cached changes
    // Writes the focused data-aware edit's text to its field and runs its
    // exit handler once, keeping the focus where it was; a failing handler
    // throws.
    void ExecutaOnExit();

    // ---- handlers
    void FormCreate() override;
    // Focuses FirstTabField when it can take the focus.
    void FormShow() override;
    // Switches the window to the read-only view when one is due.
    virtual void FormActivate();
    // Runs when the window is asked to close; setting CanClose to false
    // keeps it open (so does an exception). The base asks whether to save
    // unsaved changes of MainTable.
    virtual void FormClose(bool& CanClose);
    void FormKeyPress(QChar& Key) override;
    virtual void B_NovoClick();
    virtual void B_GravaClick();
    virtual void Novo1Click();
    virtual void Grava1Click();
    virtual void Sair1Click();

    // ---- public fields
    db::Query* MainTable = nullptr;
    QPointer<QWidget> FirstTabField;
    bool NO_Insert = false;
    bool NO_Update = false;
    bool NO_Delete = false;
    // Runs inside the save (false) and delete (true) transactions, after
    // the cached updates were applied and before the commit.
    std::function<void(bool)> OnCommit;

    // ---- components
    ui::Panel* Panel_ToolBar = nullptr;
    QFrame* Bevel_Panel = nullptr;
    ui::Panel* Panel_TopToolBar = nullptr;
    ui::ToolBar* ToolBar1 = nullptr;
    ui::SpeedButton* B_Novo = nullptr;
    ui::SpeedButton* B_Grava = nullptr;
    ui::SpeedButton* B_Sair = nullptr;
    ui::PopupMenu* PopupMenu1 = nullptr;
    QAction* Novo1 = nullptr;
    QAction* Grava1 = nullptr;
    QAction* N1 = nullptr;
    QAction* Sair1 = nullptr;
    ui::PopupMenu* PopupMenu2 = nullptr;
    QAction* Adiciona1 = nullptr;
    QAction* Modifica1 = nullptr;
    QAction* Exclui1 = nullptr;
    ui::LangComponent* siLang_F_DetailGrid2 = nullptr;

    // ---- read-only view state (see TSavedObject)
    bool SaveObjectsNow = false;
    int SavedObjectsCount() const { return static_cast<int>(SavedObjects.size()); }
    bool hasShowHandler() const { return showHandler_; }

protected:
    // Shows the window modally for the current operation; afterwards an
    // unfinished edit of MainTable is cancelled and cached changes left
    // unsaved are dropped, so the owner sees either the saved row or its
    // query as it was.
    void MostraModal();

    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;

private:
    void LeDireitos();
    void setMainTable(db::Query* MTable);
    void DesfazVisaoSomenteLeitura();
    void AplicaVisaoSomenteLeitura();

    std::vector<TSavedObject> SavedObjects;
    bool showHandler_ = true;
};
