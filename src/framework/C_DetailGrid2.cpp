/*
 * Runs one insert, change, deletion or viewing of a row in the caller's query, with saves and
 * deletions inside a database transaction. An owner operation sets MainTable, prepares the row
 * and, except for deletion, enters MostraModal, which returns once the window has closed and drops
 * whatever was left unsaved. The buttons, the menu and the close prompt all save through Grava.
 * When NO_Update is set, AlteraRegistro raises SaveObjectsNow, and the next show or activation
 * turns that request into the read-only view; SavedObjects holds the earlier component states for
 * NovoRegistro to give back.
 */
#include "framework/C_DetailGrid2.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QVBoxLayout>
#include <stdexcept>
#include <utility>

#include "database/U_Rotinas.h"
#include "framework/C_EntryGridComum.h"
#include "framework/Legendas.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataLineEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/ui/MessageDialogs.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/ToolBarStrip.h"

namespace {

// A null query counts as not editing, and a newly inserted row counts as editing just like a
// changed one.
bool isEditing(const db::Query* q) {
    return q && (q->state() == db::DataSetState::Edit || q->state() == db::DataSetState::Insert);
}

// Every component of the window in creation order, depth first. Other
// windows owned by this one (a print form, a child dialog) keep their own
// components; pop-up menus are part of the window.
void collectComponents(QObject* parent, QList<QObject*>& out) {
    for (QObject* child : parent->children()) {
        out << child;
        auto* w = qobject_cast<QWidget*>(child);
        // A menu is a window too in Qt, so without the exception the walk would stop at the pop-up
        // menus and miss their actions. Another window is listed itself, but its children are not.
        if (w && w->isWindow() && !qobject_cast<QMenu*>(w)) continue;
        collectComponents(child, out);
    }
}

// Restores a data-aware edit's exit handler and focus when ExecutaOnExit
// ends, however it ends.
template <class Edit>
class ExitHandlerLoan {
public:
    // Empties the edit's onExit while the handler is on loan, so a focus change during the
    // handler, for example when it shows a message, cannot start it a second time.
    explicit ExitHandlerLoan(Edit* edit) : edit_(edit), handler_(std::exchange(edit->onExit, {})) {}
    ~ExitHandlerLoan() {
        if (!edit_) return;
        // The handler goes back before the focus does, so the edit is complete again when it
        // regains the focus. The QPointer test above covers a handler that destroyed the edit.
        edit_->onExit = std::move(handler_);
        if (edit_->isEnabled() && edit_->isVisible() && edit_->focusPolicy() != Qt::NoFocus) edit_->setFocus();
    }
    const std::function<void()>& handler() const { return handler_; }

private:
    QPointer<Edit> edit_;
    std::function<void()> handler_;
};

// Commits first so that the handler sees the new field value. If the commit throws, the handler
// does not run, and the loan's destructor still restores it.
template <class Edit>
void commitAndExit(Edit* edit) {
    ExitHandlerLoan<Edit> loan(edit);
    edit->commit();
    if (loan.handler()) loan.handler()();
}

}  // namespace

TF_DetailGrid2::TF_DetailGrid2(QWidget* parent) : framework::Form(parent) {
    setObjectName(QStringLiteral("F_DetailGrid2"));
    setBorderStyle(BorderStyle::Sizeable);
    setBorderIcons(biSystemMenu | biMinimize);
    setKeyPreview(true);
    resize(535, 245);

    const ui::ToolBarStrip strip = ui::makeToolBarStrip(this);
    Panel_ToolBar = strip.panel;
    Bevel_Panel = strip.bevel;
    Panel_TopToolBar = strip.spacer;
    ToolBar1 = strip.toolBar;
    clientLayout()->addWidget(Panel_ToolBar);

    B_Novo = ToolBar1->addButton(QStringLiteral("B_Novo"), QStringLiteral("&Novo"),
                                 QStringLiteral("Grava e insere um novo registro"), QStringLiteral("novo"), 76);
    B_Grava = ToolBar1->addButton(QStringLiteral("B_Grava"), QStringLiteral("&Grava"),
                                  QStringLiteral("Grava e fecha a tela"), QStringLiteral("grava"), 76);
    B_Sair = ToolBar1->addButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a tela"),
                                 QStringLiteral("sair"), 76);
    ui::bind(B_Novo, &QAbstractButton::clicked, this, [this] { B_NovoClick(); });
    ui::bind(B_Grava, &QAbstractButton::clicked, this, [this] { B_GravaClick(); });
    ui::bind(B_Sair, &QAbstractButton::clicked, this, [this] { B_SairClick(); });

    PopupMenu1 = new ui::PopupMenu(this, QStringLiteral("PopupMenu1"));
    Novo1 = PopupMenu1->addItem(QStringLiteral("Novo1"), QStringLiteral("&Novo"), QKeySequence(Qt::Key_Insert),
                                [this] { Novo1Click(); });
    Grava1 = PopupMenu1->addItem(QStringLiteral("Grava1"), QStringLiteral("&Grava"),
                                 QKeySequence(Qt::CTRL | Qt::Key_S), [this] { Grava1Click(); });
    N1 = PopupMenu1->addSeparatorItem(QStringLiteral("N1"));
    Sair1 = PopupMenu1->addItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::Key_Escape),
                                [this] { Sair1Click(); });

    // The grid menu belongs to the window but answers only inside the
    // controls the derived window attaches it to (its grid of child rows).
    PopupMenu2 = new ui::PopupMenu(nullptr, QStringLiteral("PopupMenu2"));
    // Passing the current flags keeps the menu a pop-up; setParent without flags would reset them
    // and make it an ordinary child widget. As a child of the window it is also reached by
    // collectComponents.
    PopupMenu2->setParent(this, PopupMenu2->windowFlags());
    Adiciona1 = PopupMenu2->addItem(QStringLiteral("Adiciona1"), QStringLiteral("&Adiciona"),
                                    QKeySequence(Qt::Key_Insert), std::function<void()>());
    Modifica1 = PopupMenu2->addItem(QStringLiteral("Modifica1"), QStringLiteral("&Modifica"),
                                    QKeySequence(Qt::ALT | Qt::Key_Return), std::function<void()>());
    Exclui1 = PopupMenu2->addItem(QStringLiteral("Exclui1"), QStringLiteral("&Exclui"),
                                  QKeySequence(Qt::CTRL | Qt::Key_Delete), std::function<void()>());

    siLang_F_DetailGrid2 = new ui::LangComponent(this);
    siLang_F_DetailGrid2->setObjectName(QStringLiteral("siLang_F_DetailGrid2"));
    // The tool bar speaks the menus' language, so a derived window's own
    // buttons never stand beside Portuguese ones.
    siLang_F_DetailGrid2->addTexts({
        legenda::texto("B_Novo", legenda::kNovo),
        legenda::texto("Novo1", legenda::kNovo),
        {"B_Novo", "toolTip", "Grava e insere um novo registro", "Graba e inserta un nuevo registro",
         "Saves and inserts a new record"},
        legenda::texto("B_Grava", legenda::kGrava),
        legenda::texto("Grava1", legenda::kGrava),
        {"B_Grava", "toolTip", "Grava e fecha a tela", "Graba y cierra la pantalla", "Saves and closes the window"},
        legenda::texto("B_Sair", legenda::kSair),
        legenda::texto("Sair1", legenda::kSair),
        {"B_Sair", "toolTip", "Fechar a tela", "Cierra la pantalla", "Closes the window"},
        legenda::texto("Adiciona1", legenda::kAdiciona),
        legenda::texto("Modifica1", legenda::kModifica),
        legenda::texto("Exclui1", legenda::kExclui),
    });
    siLang_F_DetailGrid2->apply();

    OnCommit = [](bool) {};
}

// ---- operations of the owner -------------------------------------------

void TF_DetailGrid2::NovoRegistro(db::Query* MTable) {
    if (!MTable) throw std::invalid_argument("NovoRegistro: consulta não informada");
    LeDireitos();
    // Has to come before the window is shown: a view left by an earlier operation would otherwise
    // keep the buttons disabled and the show handler switched off for the new row.
    DesfazVisaoSomenteLeitura();
    MainTable = MTable;
    // Drops a read-only request that is still waiting, so showing the new row cannot lock the
    // window.
    SaveObjectsNow = false;
    Novo();
    MostraModal();
}

void TF_DetailGrid2::AlteraRegistro(db::Query* MTable) {
    if (!MTable) throw std::invalid_argument("AlteraRegistro: consulta não informada");
    MainTable = MTable;
    LeDireitos();
    if (!MTable->isActive() || MTable->isEmpty()) {
        ui::MessageDialogs::information(QStringLiteral("Não há registro para alterar."));
        return;
    }
    // An earlier read-only view leaves showHandler_ false, and showEvent would then skip both the
    // show logic and the check of SaveObjectsNow. Entry 0 holds the value from before the view.
    if (!showHandler_ && !SavedObjects.empty()) showHandler_ = SavedObjects.front().OnShow;
    // Only the request is recorded here; the view itself is applied when the window is shown or
    // activated, because it works on a window already on screen.
    SaveObjectsNow = NO_Update;
    Altera();
    MostraModal();
}

void TF_DetailGrid2::ExcluiRegistro(db::Query* MTable) {
    if (!MTable) throw std::invalid_argument("ExcluiRegistro: consulta não informada");
    if (!MTable->isActive() || MTable->isEmpty()) {
        ui::MessageDialogs::information(QStringLiteral("Não há registro para excluir."));
        return;
    }
    if (ui::MessageDialogs::show(ui::MsgKind::Confirmation, ui::MessageDialogs::defaultCaption(ui::MsgKind::Confirmation),
                                 QStringLiteral("Deseja excluir registro?"), ui::MsgButton::Yes | ui::MsgButton::No) !=
        ui::MsgButton::Yes)
        return;
    MainTable = MTable;
    MainTable->database().runInTransaction(
        [this] {
            // OnCommit runs inside the transaction, so an exception from it undoes the deletion as
            // well. The failure step then calls Cancela, which drops the cached deletion.
            MainTable->remove();
            MainTable->applyUpdates();
            if (OnCommit) OnCommit(true);
        },
        [this] { Cancela(); });
    // Reached only after the transaction step has succeeded; clearing the cache earlier would
    // leave Cancela nothing to bring the row back from.
    MainTable->commitUpdates();
}

void TF_DetailGrid2::ConsultaRegistro(db::Query* MTable) {
    if (!MTable) throw std::invalid_argument("ConsultaRegistro: consulta não informada");
    MainTable = MTable;
    // Buttons and actions share no base class with setEnabled, hence the list of QObject pointers
    // and the two casts. A component destroyed during the modal run reads as null here, and both
    // casts then skip it.
    const QList<QPointer<QObject>> commands{B_Grava, B_Novo, Grava1, Novo1};
    auto setEnabled = [&commands](bool on) {
        for (const QPointer<QObject>& c : commands) {
            if (auto* w = qobject_cast<QWidget*>(c)) w->setEnabled(on);
            else if (auto* a = qobject_cast<QAction*>(c)) a->setEnabled(on);
        }
    };
    setEnabled(false);
    // A destructor does the enabling so that the commands also come back when the modal run ends
    // with an exception.
    struct Reenable {
        std::function<void(bool)> f;
        ~Reenable() { f(true); }
    } reenable{setEnabled};
    MostraModal();
}

// ---- steps ---------------------------------------------------------------

void TF_DetailGrid2::Novo() { MainTable->insert(); }

void TF_DetailGrid2::Grava() {
    if (!MainTable) return;
    // Runs before the transaction begins, so a validation that throws stops the save with nothing
    // to roll back and the row still being edited.
    ExecutaOnExit();
    MainTable->database().runInTransaction(
        [this] {
            // Post moves the row into the cache, applyUpdates sends the cache to the database, and
            // OnCommit can then work with the written row. On failure Altera returns the row to
            // edit state, since post may already have ended it.
            MainTable->post();
            MainTable->applyUpdates();
            if (OnCommit) OnCommit(false);
        },
        [this] { Altera(); });
    // The cache is cleared only after the transaction step succeeded; after a failure it still
    // holds the user's changes for another attempt.
    MainTable->commitUpdates();
}

void TF_DetailGrid2::Altera() { MainTable->edit(); }

void TF_DetailGrid2::Cancela() { MainTable->cancelUpdates(); }

void TF_DetailGrid2::ExecutaOnExit() {
    QWidget* focused = focusWidget();
    // Climbs from the focused widget towards the window because the focus may sit on an inner part
    // of a data-aware edit. The first edit or memo found is the only one handled; without one
    // nothing happens.
    for (QWidget* w = focused; w && w != this; w = w->parentWidget()) {
        if (auto* edit = qobject_cast<ui::DataLineEdit*>(w)) return commitAndExit(edit);
        if (auto* memo = qobject_cast<ui::DBMemo*>(w)) return commitAndExit(memo);
    }
}

// Reads the rights afresh for each insert or change, so the window, which is reused, does not work
// with those of an earlier operation. NO_Update decides on the read-only view and on the save
// prompt in FormClose.
void TF_DetailGrid2::LeDireitos() {
    const PermissoesLista direitos = LePermissoesLista();
    NO_Insert = direitos.NO_Insert;
    NO_Update = direitos.NO_Update;
    NO_Delete = direitos.NO_Delete;
}

void TF_DetailGrid2::MostraModal() {
    // Cleaning up in a destructor covers a modal run that ends with an exception too. The edit is
    // cancelled first, and only then are changes already posted to the cache dropped; after a
    // successful Grava neither step finds work.
    struct Cleanup {
        TF_DetailGrid2* w;
        ~Cleanup() {
            db::Query* q = w->MainTable;
            if (!q || !q->isActive()) return;
            ui::guarded([q] {
                if (isEditing(q)) q->cancel();
                if (q->updatesPending()) q->cancelUpdates();
            });
        }
    } cleanup{this};
    ui::ModalRunner::exec(this);
}

// ---- read-only view ------------------------------------------------------

void TF_DetailGrid2::AplicaVisaoSomenteLeitura() {
    raise();
    // A view already in force keeps the states saved before it, so that
    // repeated views never record their own disabled states as the ones to
    // give back.
    if (SavedObjects.empty()) SavedObjects.push_back(TSavedObject{nullptr, QString(), true, false, showHandler_});
    showHandler_ = false;

    QList<QObject*> components;
    collectComponents(this, components);
    auto saved = [this](QObject* o) {
        for (const TSavedObject& s : SavedObjects)
            if (s.SavedObject == o) return true;
        return false;
    };
    for (QObject* o : components) {
        if (auto* b = qobject_cast<ui::SpeedButton*>(o)) {
            // B_Sair, and Sair1 further down, stay enabled so that the user can still leave the
            // locked window.
            if (b == B_Sair) continue;
            if (!saved(o)) SavedObjects.push_back(TSavedObject{o, QStringLiteral("TSpeedButton"), b->isEnabled(), false, true});
            b->setEnabled(false);
        } else if (auto* a = qobject_cast<QAction*>(o)) {
            // Only actions that belong to a menu are locked; other actions found in the window are
            // left as they are.
            if (a == Sair1 || !qobject_cast<QMenu*>(a->parent())) continue;
            if (!saved(o)) SavedObjects.push_back(TSavedObject{o, QStringLiteral("TMenuItem"), a->isEnabled(), false, true});
            a->setEnabled(false);
        } else if (auto* g = qobject_cast<ui::DBGrid*>(o)) {
            if (!saved(o)) SavedObjects.push_back(TSavedObject{o, QStringLiteral("TDBGrid"), true, g->isReadOnly(), true});
            g->setReadOnly(true);
        }
    }
    // The request is used up here; otherwise every later activation of the window would apply the
    // view again.
    SaveObjectsNow = false;
}

void TF_DetailGrid2::DesfazVisaoSomenteLeitura() {
    for (size_t i = 0; i < SavedObjects.size(); ++i) {
        const TSavedObject& s = SavedObjects[i];
        // Entry 0 has no component, so it is handled by position before the null test, which would
        // otherwise skip it as a destroyed component.
        if (i == 0) {
            showHandler_ = s.OnShow;
            continue;
        }
        if (!s.SavedObject) continue;
        if (s.SavedClass == QLatin1String("TSpeedButton")) {
            if (auto* b = qobject_cast<ui::SpeedButton*>(s.SavedObject)) b->setEnabled(s.Enabled);
        } else if (s.SavedClass == QLatin1String("TMenuItem")) {
            if (auto* a = qobject_cast<QAction*>(s.SavedObject)) a->setEnabled(s.Enabled);
        } else if (s.SavedClass == QLatin1String("TDBGrid")) {
            if (auto* g = qobject_cast<ui::DBGrid*>(s.SavedObject)) g->setReadOnly(s.ReadOnly);
        }
    }
    // An empty table is what tells the next view to record the states afresh.
    SavedObjects.clear();
}

// ---- handlers ------------------------------------------------------------

void TF_DetailGrid2::FormCreate() {
    framework::Form::FormCreate();
    // A derived window has to set its own OnCommit after running this handler, because whatever
    // was set before is replaced here.
    OnCommit = [](bool) {};
    SavedObjects.clear();
}

void TF_DetailGrid2::FormShow() {
    QWidget* f = FirstTabField;
    // A group of choices takes the focus through the choice it passes it to.
    QWidget* taker = f && f->focusProxy() ? f->focusProxy() : f;
    // isVisibleTo asks whether the field would show once the window does, so the test also holds
    // while the window is still being shown.
    if (f && f->isEnabled() && f->isVisibleTo(this) && taker->focusPolicy() != Qt::NoFocus) f->setFocus();
}

void TF_DetailGrid2::FormActivate() {
    if (SaveObjectsNow) AplicaVisaoSomenteLeitura();
}

void TF_DetailGrid2::FormClose(bool& CanClose) {
    // With no table, no right to change, no cached updates or a closed query there is nothing to
    // ask about, and CanClose keeps the value it came with.
    if (!MainTable || NO_Update || !MainTable->cachedUpdates() || !MainTable->isActive()) return;
    // Text typed in the focused edit counts as a change: it reaches the
    // field now, without the edit's exit validation (Grava runs that).
    // Text the field cannot take (not a number, a field that cannot change
    // now) stays in the edit and still counts.
    bool textoPendente = false;
    QWidget* focused = focusWidget();
    if (auto* edit = qobject_cast<ui::DataLineEdit*>(focused); edit && edit->hasPendingText()) {
        try {
            edit->commit();
        } catch (const std::runtime_error&) {
        }
        // Text that the commit accepted now shows up as a changed record in the test below; only
        // text that the field refused has to be remembered separately.
        textoPendente = edit->hasPendingText();
    } else if (auto* memo = qobject_cast<ui::DBMemo*>(focused); memo && memo->hasPendingText()) {
        try {
            memo->commit();
        } catch (const std::runtime_error&) {
        }
        textoPendente = memo->hasPendingText();
    }
    if (!textoPendente && !MainTable->updatesPending() && !RegistroFoiAlterado(MainTable)) return;
    const ui::MsgButton r = ui::MessageDialogs::show(
        ui::MsgKind::Confirmation, ui::MessageDialogs::defaultCaption(ui::MsgKind::Confirmation),
        QStringLiteral("Dados alterados. Deseja gravar o registro?"),
        ui::MsgButton::Yes | ui::MsgButton::No | ui::MsgButton::Cancel);
    // If Grava throws, the exception leaves this method and closeEvent keeps the window open, with
    // the row back in edit state.
    if (r == ui::MsgButton::Yes) {
        Grava();
    } else if (r == ui::MsgButton::No) {
        Cancela();
    } else {
        // Any answer other than Yes or No keeps the window open and the edit untouched.
        CanClose = false;
    }
}

void TF_DetailGrid2::FormKeyPress(QChar& Key) {
    framework::Form::FormKeyPress(Key);
    // Key is tested after the base handler, which receives it by reference and may have changed
    // it.
    if (Key == QChar(13)) enterKey(Key, true);
}

void TF_DetailGrid2::B_NovoClick() {
    // An exception from Grava skips the rest, so no new row is inserted while the current one is
    // unsaved.
    Grava();
    Novo();
    // The window is already on screen and gets no new show event, so the preparation for the new
    // row is called directly, unless a read-only view has switched it off.
    if (showHandler_) FormShow();
}

void TF_DetailGrid2::B_GravaClick() {
    Grava();
    // Reached only after a successful save. Closing still passes through FormClose, which asks
    // only if it finds further changes.
    close();
}

// The menu items go through the buttons because click() does nothing on a disabled button, so a
// shortcut cannot get past a command that is locked there.
void TF_DetailGrid2::Novo1Click() { B_Novo->click(); }
void TF_DetailGrid2::Grava1Click() { B_Grava->click(); }
void TF_DetailGrid2::Sair1Click() { B_Sair->click(); }

// ---- window events -------------------------------------------------------

void TF_DetailGrid2::showEvent(QShowEvent* e) {
    // While a read-only view is in force the show handler is taken away, so
    // no show logic re-enables what the view locked. The view is only
    // entered on a window that was shown before, so creation and placement
    // are already done.
    if (!showHandler_) return QWidget::showEvent(e);
    framework::Form::showEvent(e);
    // The read-only view does not wait for the window manager to activate
    // the window: a user without the right to change never gets a moment
    // with the commands enabled.
    if (SaveObjectsNow) ui::guarded([this] { AplicaVisaoSomenteLeitura(); });
}

void TF_DetailGrid2::closeEvent(QCloseEvent* e) {
    // A window that is already hidden closes without a question. For a visible one the answer
    // starts as false and changes only when FormClose returns normally, so an exception keeps the
    // window open.
    bool canClose = !isVisible();
    if (!canClose) {
        ui::guarded([&] {
            bool c = true;
            FormClose(c);
            canClose = c;
        });
    }
    if (canClose) e->accept();
    else e->ignore();
}

bool TF_DetailGrid2::event(QEvent* e) {
    // Activation also happens when the user comes back from another window or dialog, so
    // FormActivate can run many times during one modal run.
    if (e->type() == QEvent::WindowActivate) ui::guarded([this] { FormActivate(); });
    return framework::Form::event(e);
}
