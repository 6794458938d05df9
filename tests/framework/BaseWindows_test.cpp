// The five base windows: their life (create, show, release), the Enter and
// Esc keys in every family, the exit of a modal run, and the consultation
// window's column-title sort and "Localizar".
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "framework/C_Consult_Form5.h"
#include "framework/C_Global_Form.h"
#include "framework/C_Global_Form5.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/HourGlass.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/Refusal.h"
#include "platform/ui/SpeedButton.h"
#include "suite/Session.h"
#include "support/TestSupport.h"
#include "support/WidgetTestSupport.h"

namespace {

// A suite folder reached through "Data_Base", with the table T (A, B) whose
// order by A (1, 2, 3) differs from its order by B (2, 3, 1).
class BaseWindows : public ::testing::Test {
protected:
    // Builds the table first, then opens a session on the folder and lends it to the database
    // named "Data_Base". The queries in these tests set no database of their own, so this has to
    // be in place before a window's content is opened.
    void SetUp() override {
        // Only A and B carry distinct values; C, D and E are there to give the grid five columns.
        folder_.execRaw(
            "CREATE TABLE T (A NUMBER, B NUMBER, C NUMBER, D NUMBER, E NUMBER);"
            "INSERT INTO T VALUES (1, 30, 0, 0, 0);"
            "INSERT INTO T VALUES (2, 10, 0, 0, 0);"
            "INSERT INTO T VALUES (3, 20, 0, 0, 0);");
        session_ = folder_.ownerSession();
        database_.setDatabaseName(QStringLiteral("Data_Base"));
        database_.adoptHandle(session_.get());
    }

    // Shows a window and waits until it is the active one.
    static void showActive(QWidget* w) {
        w->show();
        QApplication::setActiveWindow(w);
        w->activateWindow();
        // Qt gives keyboard focus only inside the active window, so without this wait setFocus()
        // could leave focusWidget() null. A failed ASSERT here returns from this helper only; the
        // calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    testsupport::TempSuiteFolder folder_;
    // Owns the session whose raw pointer database_ holds. Members are destroyed in reverse order,
    // so database_ goes first and must stay declared after this one.
    std::unique_ptr<suite::Session> session_;
    db::Database database_;
};

// What a derived window typically holds: two edits, a memo, a grid of five
// columns over T and a last edit, in that tab order.
struct Content {
    QLineEdit* edit1;
    QLineEdit* edit2;
    QPlainTextEdit* memo;
    ui::DBGrid* grid;
    QLineEdit* edit3;
    db::Query* query;
};

// Fills a window with the common controls and opens the query, so the grid already has its three
// rows when shown. The window is the parent of everything created here: the returned pointers are
// valid only while it lives.
Content addContent(framework::Form* w) {
    Content c;
    // Qt's default tab order is the order of construction, so the sequence of these lines decides
    // where Enter goes next: edit1, edit2, memo, grid, edit3.
    c.edit1 = new QLineEdit(w);
    c.edit2 = new QLineEdit(w);
    c.memo = new QPlainTextEdit(w);
    c.grid = new ui::DBGrid(w);
    c.edit3 = new QLineEdit(w);
    c.query = new db::Query(w);
    c.query->setSql({QStringLiteral("select a, b, c, d, e from t order by a")});
    auto* source = new db::DataSource(w);
    source->setDataSet(c.query);
    c.grid->setDataSource(source);
    c.query->open();
    for (QWidget* x : {static_cast<QWidget*>(c.edit1), static_cast<QWidget*>(c.edit2),
                       static_cast<QWidget*>(c.memo), static_cast<QWidget*>(c.grid),
                       static_cast<QWidget*>(c.edit3)})
        w->clientLayout()->addWidget(x);
    w->resize(500, 500);
    return c;
}

// One family of simple windows: how to make one, how to reach its B_Sair,
// and what Enter does in a memo.
struct Family {
    const char* name;
    std::function<framework::Form*()> make;
    // Casts down to the family's own class, so it may only be given a window that came from the
    // same entry's `make`.
    std::function<ui::SpeedButton*(framework::Form*)> exitButton;
    // True when Enter adds a line to the memo, false when it moves on to the next control as in an
    // edit.
    bool memoTakesEnter;
};

const Family kFamilies[] = {
    {"TF_Single_Form", [] { return framework::CreateForm<TF_Single_Form>(); },
     [](framework::Form* w) { return static_cast<TF_Single_Form*>(w)->B_Sair; }, false},
    {"TF_Single_Form5", [] { return framework::CreateForm<TF_Single_Form5>(); },
     [](framework::Form* w) { return static_cast<TF_Single_Form5*>(w)->B_Sair; }, true},
    {"TF_Consult_Form5", [] { return framework::CreateForm<TF_Consult_Form5>(); },
     [](framework::Form* w) { return static_cast<TF_Consult_Form5*>(w)->B_Sair; }, true},
};

// Sends the key to whichever control has the focus at that moment, as a real keyboard would. The
// window must be active with a control focused, since keyClick needs a widget to act on.
void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

TEST_F(BaseWindows, EnterMovesToTheNextEdit) {
    for (const Family& f : kFamilies) {
        std::unique_ptr<framework::Form> w(f.make());
        Content c = addContent(w.get());
        showActive(w.get());
        c.edit1->setFocus();
        c.edit1->setText(QStringLiteral("x"));
        press(Qt::Key_Return);
        EXPECT_TRUE(c.edit2->hasFocus()) << f.name;
        EXPECT_EQ(c.edit1->text(), QStringLiteral("x")) << f.name;
    }
}

// Enter leaves the control first: when its exit is refused, the user goes
// where the refusal sends him, the control just left included, and only
// otherwise on to the next control.
TEST_F(BaseWindows, EnterGoesWhereARefusedExitSendsTheUser) {
    testsupport::ScriptedMessages messages;
    std::unique_ptr<framework::Form> w(framework::CreateForm<TF_Single_Form>());
    Content c = addContent(w.get());
    QWidget* sendTo = nullptr;
    bool refuse = false;
    // edit1's exit: refuses once, sending the user to `sendTo`, and empties
    // what it refused (as a refused code is emptied), so leaving again passes.
    struct ExitCheck : QObject {
        std::function<void()> onExit;
        bool eventFilter(QObject* o, QEvent* e) override {
            // The check runs inside ui::guarded because Qt does not support exceptions leaving an
            // event handler. The event is then passed on unfiltered, so the edit still handles its
            // own loss of focus.
            if (e->type() == QEvent::FocusOut) ui::guarded(onExit);
            return QObject::eventFilter(o, e);
        }
    } check;
    check.onExit = [&] {
        if (!refuse) return;
        // Cleared before the throw, because a refusal that moves the focus may make edit1 lose it
        // again; a second refusal would show a second message.
        refuse = false;
        throw ui::Refusal(ui::MsgKind::Error, QStringLiteral("Erro"), QStringLiteral("recusado"), sendTo);
    };
    c.edit1->installEventFilter(&check);
    showActive(w.get());
    // In turn: a refusal that sends the user back to edit1, one that sends him to edit3, past the
    // normal next control, and an accepted exit that goes on to edit2.
    const struct {
        bool refuse;
        QWidget* sendTo;
        QWidget* focus;
    } cases[] = {{true, c.edit1, c.edit1}, {true, c.edit3, c.edit3}, {false, nullptr, c.edit2}};
    for (const auto& k : cases) {
        // The focus is placed before `refuse` is armed, so focus changes made while preparing a
        // case cannot use up its single refusal.
        c.edit1->setFocus();
        refuse = k.refuse;
        sendTo = k.sendTo;
        messages.clear();
        press(Qt::Key_Return);
        // Lets queued events, such as a postponed change of focus, run before the focus is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), k.focus) << k.refuse << " " << (k.sendTo == c.edit1);
        EXPECT_EQ(messages.texts().size(), k.refuse ? 1 : 0);
    }
    c.edit1->removeEventFilter(&check);
}

TEST_F(BaseWindows, EnterInAMemoMovesOnOrStartsANewLine) {
    for (const Family& f : kFamilies) {
        std::unique_ptr<framework::Form> w(f.make());
        Content c = addContent(w.get());
        showActive(w.get());
        c.memo->setFocus();
        QTest::keyClicks(c.memo, QStringLiteral("ab"));
        press(Qt::Key_Return);
        // Where the memo keeps Enter, "ab" becomes "ab\n" and the focus stays. Otherwise the text
        // is untouched and the focus lands on the grid, the next control in tab order.
        if (f.memoTakesEnter) {
            EXPECT_TRUE(c.memo->hasFocus()) << f.name;
            EXPECT_EQ(c.memo->toPlainText(), QStringLiteral("ab\n")) << f.name;
        } else {
            EXPECT_TRUE(c.grid->hasFocus()) << f.name;
            EXPECT_EQ(c.memo->toPlainText(), QStringLiteral("ab")) << f.name;
        }
    }
}

TEST_F(BaseWindows, EnterInAGridMovesItsColumnRightAndWraps) {
    struct Case {
        int from;
        // With five columns the indexes run from 0 to 4: a step from the start, the step onto the
        // last column, and the wrap from 4 back to 0.
        int to;
    } cases[] = {{0, 1}, {3, 4}, {4, 0}};
    for (const Family& f : kFamilies) {
        for (const Case& k : cases) {
            std::unique_ptr<framework::Form> w(f.make());
            Content c = addContent(w.get());
            showActive(w.get());
            c.grid->setFocus();
            // The middle of the three rows, so a move either up or down would change recNo and be
            // noticed.
            c.query->setRecNo(2);
            c.grid->setSelectedIndex(k.from);
            press(Qt::Key_Return);
            EXPECT_EQ(c.grid->selectedIndex(), k.to) << f.name << " from " << k.from;
            EXPECT_EQ(c.query->recNo(), 2) << f.name << " the row does not change";
            EXPECT_TRUE(c.grid->hasFocus()) << f.name;
        }
    }
}

TEST_F(BaseWindows, EscClosesTheWindowFromAnyControl) {
    for (const Family& f : kFamilies) {
        // Picks the control out of a Content instead of holding a pointer, because each round
        // builds a new window with new controls.
        const std::function<QWidget*(const Content&)> controls[] = {
            [](const Content& c) { return c.edit1; }, [](const Content& c) { return c.memo; },
            [](const Content& c) { return c.grid; }, [](const Content& c) { return c.edit3; }};
        for (const auto& control : controls) {
            std::unique_ptr<framework::Form> w(f.make());
            Content c = addContent(w.get());
            showActive(w.get());
            control(c)->setFocus();
            press(Qt::Key_Escape);
            // Closing hides the window while the unique_ptr still owns it, which is why its
            // controls can be named in the failure message.
            EXPECT_FALSE(w->isVisible()) << f.name << " " << control(c)->metaObject()->className();
        }
    }
}

TEST_F(BaseWindows, ExitOfAModalRunReturnsCancelUnlessAResultWasSet) {
    for (const Family& f : kFamilies) {
        for (int preset : {int(ui::mrNone), int(ui::mrOk)}) {
            std::unique_ptr<framework::Form> w(f.make());
            ui::SpeedButton* exit = f.exitButton(w.get());
            // Queued before exec() blocks, so the click happens inside the modal loop. The
            // captured locals are still alive then, because exec() returns only after the window
            // has closed.
            QTimer::singleShot(0, w.get(), [&] {
                if (preset != ui::mrNone) w->setProperty("modalResult", preset);
                exit->click();
            });
            const int result = ui::ModalRunner::exec(w.get());
            // With no result set, the exit button yields mrCancel; a preset mrOk comes back
            // unchanged.
            EXPECT_EQ(result, preset == ui::mrNone ? int(ui::mrCancel) : preset) << f.name;
            EXPECT_FALSE(w->isVisible()) << f.name;
        }
    }
}

// A derived window that records its handlers, each calling the base first.
class Recorder : public TF_Single_Form5 {
public:
    // The log is borrowed, not owned, and must outlive the window, since "destroy" is written
    // while the window is being released.
    explicit Recorder(QStringList* log) : log_(log) {}
    void FormCreate() override {
        TF_Single_Form5::FormCreate();
        *log_ << QStringLiteral("create");
    }
    void FormShow() override {
        TF_Single_Form5::FormShow();
        *log_ << QStringLiteral("show");
    }
    void FormDestroy() override {
        TF_Single_Form5::FormDestroy();
        *log_ << QStringLiteral("destroy");
    }
    // Swallows 'x' typed anywhere in the window.
    void FormKeyPress(QChar& Key) override {
        TF_Single_Form5::FormKeyPress(Key);
        // Key is passed by reference, and setting it to the null character is what stops the key
        // from reaching the control.
        if (Key == QLatin1Char('x')) Key = QChar();
    }

private:
    QStringList* log_;
};

TEST_F(BaseWindows, DerivedHandlersRunOnceAtCreateAtEachShowAndAtRelease) {
    QStringList log;
    // A QPointer turns null by itself when the window is deleted, which lets the test observe the
    // deletion without owning the window.
    QPointer<Recorder> w = framework::CreateForm<Recorder>(&log);
    EXPECT_EQ(log, QStringList{QStringLiteral("create")});
    w->show();
    w->hide();
    w->show();
    // Hiding adds nothing to the log; the second show adds another "show" but no second "create".
    EXPECT_EQ(log, (QStringList{QStringLiteral("create"), QStringLiteral("show"), QStringLiteral("show")}));
    w->Release();
    // FormDestroy has already run when Release() returns, before the deferred deletions are sent
    // below.
    EXPECT_EQ(log.last(), QStringLiteral("destroy"));
    // No event loop is running that would carry out a deferred deletion, so those events are
    // delivered by hand. The count after it shows that deleting the window does not run
    // FormDestroy a second time.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(log.count(QStringLiteral("destroy")), 1);

    // Made with new: the first showing completes the creation.
    log.clear();
    // A virtual call made from a base constructor cannot reach Recorder's overrides, so nothing is
    // logged at construction. The first show() then runs FormCreate followed by FormShow.
    std::unique_ptr<Recorder> plain(new Recorder(&log));
    EXPECT_TRUE(log.isEmpty());
    plain->show();
    EXPECT_EQ(log, (QStringList{QStringLiteral("create"), QStringLiteral("show")}));
}

TEST_F(BaseWindows, KeyPreviewLetsADerivedWindowSwallowAKey) {
    QStringList log;
    std::unique_ptr<Recorder> w(framework::CreateForm<Recorder>(&log));
    auto* edit = new QLineEdit(w.get());
    w->clientLayout()->addWidget(edit);
    showActive(w.get());
    edit->setFocus();
    // The keys are sent straight to the edit, yet the window's FormKeyPress sees them first: 'a'
    // and 'b' pass and 'x' is dropped.
    QTest::keyClicks(edit, QStringLiteral("axb"));
    EXPECT_EQ(edit->text(), QStringLiteral("ab"));
}

// ---- TF_Consult_Form5

struct Consult {
    // Must stay declared before `content`, whose initialiser uses this window and whose pointers
    // belong to it.
    std::unique_ptr<TF_Consult_Form5> window{framework::CreateForm<TF_Consult_Form5>()};
    Content content = addContent(window.get());
};

TEST_F(BaseWindows, TitleClicksSortTheGridsQuery) {
    Consult w;
    db::Query* q = w.content.query;
    // Replaces the statement from addContent, which ends in its own "order by a", so that the
    // ordering appended by a click is the only one.
    q->setSql({QStringLiteral("select a, b from t")});
    q->open();
    const QString select = QStringLiteral("select a, b from t");
    const QString where = QStringLiteral("/* Clausula WHERE */");
    const QString order = QStringLiteral("/* Clausula ORDER BY */");

    w.window->CliqueTitulo(w.content.grid, 1);
    // With no marker present yet, the click appends both markers and the order line, then reopens
    // the query. B holds 30, 10, 20 for A = 1, 2, 3, so ascending B gives A as 2, 3, 1.
    EXPECT_EQ(q->sql(), (QStringList{select, where, order, QStringLiteral("ORDER BY \"B\"")}));
    ASSERT_TRUE(q->isActive());
    QList<double> a;
    for (q->first(); !q->eof(); q->next()) a << q->fieldByName(QStringLiteral("A")).asFloat();
    EXPECT_EQ(a, (QList<double>{2, 3, 1}));

    w.window->CliqueTitulo(w.content.grid, 0);
    // The marker left by the first click is found and what follows it is replaced, so the
    // statement still has four lines however often titles are clicked.
    EXPECT_EQ(q->sql(), (QStringList{select, where, order, QStringLiteral("ORDER BY \"A\"")}));
    a.clear();
    for (q->first(); !q->eof(); q->next()) a << q->fieldByName(QStringLiteral("A")).asFloat();
    EXPECT_EQ(a, (QList<double>{1, 2, 3}));
    EXPECT_EQ(ui::HourGlass::depth(), 0);
}

TEST_F(BaseWindows, OrderedStatementCutsAtTheLastMarkerAfterTheFirstLine) {
    const QString order = QStringLiteral("/* Clausula ORDER BY */");
    const QString where = QStringLiteral("/* Clausula WHERE */");
    // In the first case the markers are at positions 3 and 5. The cut is at 5, so the ordering by
    // "A" stays, "B" DESC gives way to "C", and no second WHERE marker is added. In the other two
    // no later line holds a marker, so both are appended. In the last, the quote inside the field
    // name x"y is doubled to keep the identifier valid.
    struct Case {
        QStringList sql;
        QString field;
        QStringList expected;
    } cases[] = {
        {{QStringLiteral("select a from t"), where, QStringLiteral("where a > 0"), order,
          QStringLiteral("ORDER BY \"A\""), order, QStringLiteral("ORDER BY \"B\" DESC")},
         QStringLiteral("C"),
         {QStringLiteral("select a from t"), where, QStringLiteral("where a > 0"), order,
          QStringLiteral("ORDER BY \"A\""), order, QStringLiteral("ORDER BY \"C\"")}},
        // A marker on the first line does not count.
        {{QStringLiteral("select a /* Clausula ORDER BY */ from t")},
         QStringLiteral("A"),
         {QStringLiteral("select a /* Clausula ORDER BY */ from t"), where, order, QStringLiteral("ORDER BY \"A\"")}},
        {{QStringLiteral("select 1 \"x\"\"y\" from dual")},
         QStringLiteral("x\"y"),
         {QStringLiteral("select 1 \"x\"\"y\" from dual"), where, order, QStringLiteral("ORDER BY \"x\"\"y\"")}},
    };
    for (const Case& c : cases) EXPECT_EQ(OrdenaSqlPorCampo(c.sql, c.field), c.expected) << c.sql.join(u'|').toStdString();
}

TEST_F(BaseWindows, FailingTitleClickRestoresTheCursorAndPropagates) {
    Consult w;
    w.content.query->setSql({QStringLiteral("select a, b from t")});
    w.content.query->open();
    db::GridColumn missing;
    missing.fieldName = QStringLiteral("NAO_EXISTE");
    db::GridColumn a;
    a.fieldName = QStringLiteral("A");
    // Explicit columns replace the grid's own, so index 1 now names a field that the query does
    // not return.
    w.content.grid->setColumns({a, missing});
    EXPECT_THROW(w.window->CliqueTitulo(w.content.grid, 1), db::DatabaseError);
    // The hourglass is left even when the click throws; a depth above zero here would mean that
    // the wait cursor stayed on.
    EXPECT_EQ(ui::HourGlass::depth(), 0);
    EXPECT_EQ(w.content.query->sql().last(), QStringLiteral("ORDER BY \"NAO_EXISTE\""))
        << "the query keeps the new statement";
}

TEST_F(BaseWindows, LocalizarLeavesNoActiveControl) {
    Consult w;
    showActive(w.window.get());
    w.content.edit2->setFocus();
    ASSERT_TRUE(w.content.edit2->hasFocus());
    w.window->B_Localiza->click();
    // No control holds the focus after the click, so press() would have no target; Esc is
    // therefore sent to the window itself.
    EXPECT_EQ(w.window->focusWidget(), nullptr);
    EXPECT_FALSE(w.content.edit2->hasFocus());
    // Esc still closes the window.
    QTest::keyClick(w.window.get(), Qt::Key_Escape);
    EXPECT_FALSE(w.window->isVisible());
}

}  // namespace
