// The one-line and multi-line data-aware edits: what they show, when typed
// text reaches the field, what happens when the field refuses it, and when
// they may not be edited at all.
#include "UiFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/db/Field.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Refusal.h"
#include "support/WidgetTestSupport.h"

namespace {

using db::DataSetState;
using uitest::HookCapture;

// Helpers for edits that hold typed text back until they are left or Enter is pressed. The tests
// therefore show the window as active, type, and then move the focus to the fixture's other
// control to trigger the write.
class DataEditTest : public uitest::UiFixture {
protected:
    // Can be called before the query is open, or with a field the query lacks; the edit then
    // simply has nothing to show. The object name is the same for every edit made here, so it
    // cannot tell two of them apart.
    ui::DBEdit* edit(const char* field) {
        auto* e = place(new ui::DBEdit(&window));
        e->setObjectName(QStringLiteral("DBEdit1"));
        e->setDataSource(&ds);
        e->setDataField(QString::fromLatin1(field));
        return e;
    }
    // Gives an edit the focus, replacing its text by typing.
    static void retype(QLineEdit* e, const QString& text) {
        // The selection makes the first key replace the old text instead of adding to it. Nothing
        // is finished here: the text stays pending until the caller presses Enter or moves the
        // focus.
        e->setFocus(Qt::TabFocusReason);
        e->selectAll();
        QTest::keyClicks(e, text);
    }
};

TEST_F(DataEditTest, ShowsTheDisplayTextAndEditsWithTheEditText) {
    q.addField(QStringLiteral("VALOR")).setDisplayFormat(QStringLiteral(",0.00"));
    q.open();
    ui::DBEdit* e = edit("VALOR");
    // Focus events need an active window, so the test stops here if it cannot be activated. The
    // focus then goes to the other control first, because a focused edit would show the edit form
    // instead of the display form.
    ASSERT_TRUE(uitest::showActive(&window));
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(e->text(), "1.234,50");

    // Set on the open query, so the edit must read the format when it gains the focus. For 1234.5
    // the grouping dot disappears, leaving 1234,50 to type over.
    q.fieldByName("VALOR").setEditFormat(QStringLiteral("0.00"));
    e->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(e->text(), "1234,50") << "the focused edit shows the edit form";
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(e->text(), "1.234,50");

    q.next();
    EXPECT_EQ(e->text(), "") << "a null value shows nothing";
    q.next();
    EXPECT_EQ(e->text(), "30,00") << "the edit follows the current record";
}

TEST_F(DataEditTest, TypedTextReachesTheFieldOnLeavingOrEnter) {
    struct Case {
        const char* how;
        // Receives the edit because Tab and Enter are sent to it as keys, while the click case
        // acts on the other control and ignores it.
        std::function<void(QLineEdit*)> finish;
    };
    const Case cases[] = {
        {"Tab", [](QLineEdit* e) { QTest::keyClick(e, Qt::Key_Tab); }},
        {"click elsewhere", [this](QLineEdit*) { other->setFocus(Qt::MouseFocusReason); }},
        {"Enter", [](QLineEdit* e) { QTest::keyClick(e, Qt::Key_Return); }},
    };
    q.open();
    ui::DBEdit* e = edit("NOME");
    ASSERT_TRUE(uitest::showActive(&window));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Brings back Ana and browse state after the previous pass wrote Dora. Without it the edit
        // state would already be there before the first key, and the check after that key would
        // prove nothing.
        q.cancel();
        e->setFocus(Qt::TabFocusReason);
        e->selectAll();
        // Typed apart from the rest so that the state can be checked after exactly one key.
        QTest::keyClicks(e, "D");
        EXPECT_EQ(q.state(), DataSetState::Edit) << "the first key puts the query in edit state";
        QTest::keyClicks(e, "ora");
        EXPECT_EQ(value("NOME").toString(), "Ana") << "nothing is written while typing";
        c.finish(e);
        EXPECT_EQ(value("NOME").toString(), "Dora");
        // Once written, the text no longer counts as pending, so a later exit has nothing left to
        // write.
        EXPECT_FALSE(e->hasPendingText());
    }
}

TEST_F(DataEditTest, ARefusedTextStaysAndKeepsTheFocus) {
    q.open();
    ui::DBEdit* e = edit("VALOR");
    ASSERT_TRUE(uitest::showActive(&window));
    for (const bool byEnter : {false, true}) {
        SCOPED_TRACE(byEnter ? "Enter" : "Tab");
        // Made anew in each pass, so the single message expected below belongs to this way of
        // leaving alone.
        HookCapture hook;
        retype(e, "abc");
        if (byEnter) {
            QTest::keyClick(e, Qt::Key_Return);
        } else {
            other->setFocus(Qt::TabFocusReason);
        }
        // Lets posted events run before the focus is read. If giving the focus back caused a
        // second refusal, it would show up in the message count.
        QApplication::processEvents();
        ASSERT_EQ(hook.messages.size(), 1);
        EXPECT_TRUE(hook.messages[0].contains("abc")) << hook.messages[0].toStdString();
        EXPECT_TRUE(e->hasFocus());
        EXPECT_EQ(e->text(), "abc");
        // The refusal leaves the field at its old value but does not cancel the edit that the
        // first key began, so the user can go on correcting.
        EXPECT_EQ(value("VALOR").toDouble(), 1234.5);
        EXPECT_EQ(q.state(), DataSetState::Edit);
    }
    // Corrected, it goes through.
    retype(e, "7");
    // No cancel comes between the refusals and this write: a refused text must not block the next
    // one.
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(value("VALOR").toDouble(), 7);
}

TEST_F(DataEditTest, ExitHandlerRunsAfterTheWriteAndCanKeepTheFocus) {
    q.open();
    ui::DBEdit* e = edit("NOME");
    QStringList seen;
    // Records the field before deciding, which shows that the typed text was written by the time
    // the handler runs. The comparison is case-sensitive, so x passes and X aborts.
    e->onExit = [&] {
        seen << value("NOME").toString();
        if (value("NOME").toString() == "X") throw db::Abort();
    };
    ASSERT_TRUE(uitest::showActive(&window));
    HookCapture hook;
    retype(e, "x");
    other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(seen, QStringList({"x"}));
    EXPECT_TRUE(other->hasFocus());

    // The same key now yields X, which turns the exit that passed above into the one that aborts.
    e->setCharCase(ui::DBEdit::CharCase::Upper);
    retype(e, "x");
    EXPECT_EQ(e->text(), "X") << "upper case as typed";
    other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(seen.last(), "X");
    EXPECT_TRUE(e->hasFocus()) << "a failed exit validation keeps the focus";
    EXPECT_TRUE(hook.messages.isEmpty()) << "Abort shows nothing more";
}

// The error box of a value the field cannot take may leave the focus nowhere
// for a moment when it closes (the window is being activated again): the
// user is still sent back to the edit, not on to the next control.
TEST_F(DataEditTest, AnUntakableValueKeepsTheUserWhenTheErrorBoxLeavesNoFocus) {
    q.open();
    ui::DBEdit* e = edit("VALOR");
    ASSERT_TRUE(uitest::showActive(&window));
    QStringList erros;
    // Collects the error text and then clears the focus, so the edit has to regain it with no
    // focused widget to start from.
    ui::ExceptionHook::set([&](std::exception_ptr p) {
        erros << ui::exceptionText(p);
        if (QWidget* w = QApplication::focusWidget()) w->clearFocus();
    });
    retype(e, "abc");
    other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // The hook refers to locals of this test, so it has to be removed before they go out of scope.
    ui::ExceptionHook::set({});
    EXPECT_EQ(erros.size(), 1);
    EXPECT_TRUE(e->hasFocus());
    EXPECT_EQ(e->text(), "abc");
}

// An exit refusal that sends the user to another control leaves the focus
// there: the edit does not take it back, so neither control's exit runs
// again and the message is shown once.
TEST_F(DataEditTest, ARefusalSendingTheFocusElsewhereIsShownOnce) {
    q.open();
    ui::DBEdit* e = edit("NOME");
    ui::DBEdit* destino = edit("VALOR");
    // Stays at zero only if the target keeps the focus once it has it; any tug-of-war between the
    // controls would run its exit handler.
    int saidasDestino = 0;
    destino->onExit = [&] { ++saidasDestino; };
    e->onExit = [&] {
        // The last argument names the control to go to. The focus thus passes from this edit to
        // the other control and from there to the target.
        throw ui::Refusal(ui::MsgKind::Warning, QStringLiteral("Aviso"), QStringLiteral("Recusado"), destino);
    };
    ASSERT_TRUE(uitest::showActive(&window));
    // Has to exist before the focus moves, since the refusal shows its message during that move
    // and the text is collected here.
    testsupport::ScriptedMessages mensagens;
    retype(e, "y");
    other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // A second round takes in whatever the first one sets off, so a repeated message or a late
    // focus change would be caught by the checks.
    QApplication::processEvents();
    EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Recusado")});
    EXPECT_TRUE(destino->hasFocus());
    EXPECT_EQ(saidasDestino, 0);
}

// The user leaves a field for the very control its refusal names: he stays
// there (the field he left does not take the focus back), so the control
// that fixes the refusal can always be reached.
TEST_F(DataEditTest, ARefusalNamingTheControlTheUserGoesToLeavesHimThere) {
    q.open();
    ui::DBEdit* e = edit("NOME");
    ui::DBEdit* destino = edit("VALOR");
    e->onExit = [&] {
        throw ui::Refusal(ui::MsgKind::Error, QStringLiteral("Erro"), QStringLiteral("Corrija o destino"), destino);
    };
    ASSERT_TRUE(uitest::showActive(&window));
    testsupport::ScriptedMessages mensagens;
    retype(e, "y");
    // The user's destination and the control named by the refusal are the same here, so the focus
    // is already in the right place when the message is shown and must not move back.
    destino->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Corrija o destino")});
    EXPECT_TRUE(destino->hasFocus());
}

// Two fields that each refuse and keep the user: a refusal moving the focus
// does not run the check of the field it leaves, so one message is shown and
// the focus settles.
TEST_F(DataEditTest, TwoRefusingFieldsDoNotSendTheFocusBackAndForth) {
    q.open();
    ui::DBEdit* a = edit("NOME");
    ui::DBEdit* b = edit("VALOR");
    // Each handler names its own edit, so both would claim the focus if the exit of the second one
    // ran as the first took it back.
    a->onExit = [&] { throw ui::Refusal(ui::MsgKind::Error, QStringLiteral("Erro"), QStringLiteral("A"), a); };
    b->onExit = [&] { throw ui::Refusal(ui::MsgKind::Error, QStringLiteral("Erro"), QStringLiteral("B"), b); };
    ASSERT_TRUE(uitest::showActive(&window));
    testsupport::ScriptedMessages mensagens;
    // Nothing is typed in this test: the exit handler runs on leaving even when there is no text
    // to write.
    a->setFocus();
    b->setFocus(Qt::TabFocusReason);  // leaving A: A refuses and takes the focus back from B
    QApplication::processEvents();
    QApplication::processEvents();
    // The absence of B is the point, as it shows that the second edit's handler was skipped when
    // the refusal pulled the focus out of it.
    EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("A")});
    EXPECT_TRUE(a->hasFocus());
}

TEST_F(DataEditTest, EscDropsTheTypedText) {
    q.open();
    ui::DBEdit* e = edit("NOME");
    ASSERT_TRUE(uitest::showActive(&window));
    retype(e, "Zeca");
    QTest::keyClick(e, Qt::Key_Escape);
    EXPECT_EQ(e->text(), "Ana");
    // Leaving is what normally writes, so this shows that Esc discarded the pending text and did
    // not just repaint the old one.
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(value("NOME").toString(), "Ana");
}

TEST_F(DataEditTest, NotEditableWhenTheFieldOrTheSourceForbidsIt) {
    struct Case {
        const char* name;
        // Run after everything has been reset, so each case differs from an editable field by one
        // setting at most.
        std::function<void()> setUp;
        bool typingRefused;
    };
    const Case cases[] = {
        {"read-only field", [this] { q.fieldByName("NOME").setReadOnly(true); }, true},
        {"autoEdit off", [this] { ds.setAutoEdit(false); }, true},
        {"source disabled", [this] { ds.setEnabled(false); }, true},
        {"editable", [] {}, false},
    };
    q.open();
    ui::DBEdit* e = edit("NOME");
    ASSERT_TRUE(uitest::showActive(&window));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what the previous case switched off before the next one is set up. The cancel
        // ends any edit still open, so browse state below means that typing did not start one.
        q.fieldByName("NOME").setReadOnly(false);
        ds.setAutoEdit(true);
        ds.setEnabled(true);
        q.cancel();
        c.setUp();
        retype(e, "Z");
        EXPECT_EQ(e->isReadOnly(), c.typingRefused);
        EXPECT_EQ(q.state(), c.typingRefused ? DataSetState::Browse : DataSetState::Edit);
        other->setFocus(Qt::TabFocusReason);
        // Read after leaving the edit, so a refused key must not only stay out of the text but
        // also leave nothing behind to be written.
        EXPECT_EQ(value("NOME").toString(), c.typingRefused ? "Ana" : "Z");
    }
}

TEST_F(DataEditTest, UnboundEditsAreEmptyAndReadOnly) {
    // Three ways of having no field: no source at all, a query that is not open, and a name the
    // query does not have. Opening the query cures the second and leaves the missing name
    // read-only.
    ui::DBEdit* noSource = place(new ui::DBEdit(&window));
    noSource->setDataField("NOME");
    ui::DBEdit* closed = edit("NOME");
    ui::DBEdit* missing = edit("NAO_EXISTE");
    for (ui::DBEdit* e : {noSource, closed, missing}) {
        EXPECT_EQ(e->text(), "");
        EXPECT_TRUE(e->isReadOnly());
    }
    q.open();
    EXPECT_EQ(closed->text(), "Ana");
    EXPECT_FALSE(closed->isReadOnly());
    EXPECT_TRUE(missing->isReadOnly());
    q.close();
    EXPECT_EQ(closed->text(), "") << "closing the query empties the edit";
}

TEST_F(DataEditTest, ReadOnlySetByTheWindowSurvivesStateChanges) {
    ui::DBEdit* e = edit("NOME");
    e->setReadOnly(true);  // while the query is closed
    q.open();
    EXPECT_TRUE(e->isReadOnly());
    e->setReadOnly(false);
    // QLineEdit::setReadOnly is not virtual, so a call through the base type runs the base
    // version. The flag set that way must still survive the edit, the post and the move that
    // follow.
    static_cast<QLineEdit*>(e)->setReadOnly(true);  // as a routine that knows only line edits
    q.edit();
    q.post();
    q.next();
    EXPECT_TRUE(e->isReadOnly());
    // With the window's flag cleared, the field's flag alone has to make the edit read-only, and
    // it must have taken effect by the time the record has changed.
    e->setReadOnly(false);
    q.fieldByName("NOME").setReadOnly(true);
    q.prior();
    EXPECT_TRUE(e->isReadOnly()) << "the field's own flag still counts";
}

TEST_F(DataEditTest, MaxLengthFollowsTheFieldSizeUnlessSet) {
    q.addField(QStringLiteral("NOME")).setSize(5);
    q.open();
    ui::DBEdit* e = edit("NOME");
    EXPECT_EQ(e->maxLength(), 5);
    // A plain QLineEdit cuts its text to maxLength. Here the limit is 2 and Ana has three letters,
    // so the edit has to keep stored values out of that cut; Bruno, with five, shows the same
    // after a move.
    e->setMaxLength(2);
    EXPECT_EQ(e->text(), "Ana") << "a stored value longer than the limit is shown whole";
    q.next();
    EXPECT_EQ(e->text(), "Bruno");
    // The move back to the first record loads the field again, which must not bring back its size
    // of 5.
    e->setMaxLength(3);
    q.prior();
    EXPECT_EQ(e->maxLength(), 3) << "the window's limit wins over the field's size";
}

// ---- dates ------------------------------------------------------------------

class DateEditTest : public DataEditTest {
protected:
    ui::DBDateEdit* dateEdit() {
        auto* e = place(new ui::DBDateEdit(&window));
        e->setDataSource(&ds);
        e->setDataField(QStringLiteral("DATA"));
        return e;
    }
    // The mask supplies the slashes, so 01022024 becomes 01/02/2024. The old date is deleted and
    // the cursor put at the start because the digits fill the mask from the cursor on. An empty
    // string just clears the date.
    static void typeDigits(QLineEdit* e, const char* digits) {
        e->setFocus(Qt::TabFocusReason);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        e->setCursorPosition(0);
        QTest::keyClicks(e, digits);
    }
};

TEST_F(DateEditTest, ShowsAndStoresDatesThroughTheMask) {
    q.open();
    ui::DBDateEdit* e = dateEdit();
    ASSERT_TRUE(uitest::showActive(&window));
    // The displayed text is compared because it includes the mask's blanks and separators, which
    // is how an empty date can be told apart below.
    EXPECT_EQ(e->displayText(), "15/03/2023");
    typeDigits(e, "01022024");
    other->setFocus(Qt::TabFocusReason);
    // The field receives a date with time, set to midnight.
    EXPECT_EQ(value("DATA").toDateTime(), QDateTime(QDate(2024, 2, 1), QTime(0, 0)));
    EXPECT_EQ(e->displayText(), "01/02/2024");

    typeDigits(e, "");
    other->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(value("DATA").isNull()) << "an empty date edit stores null";
    EXPECT_EQ(e->displayText(), "__/__/____");
}

TEST_F(DateEditTest, RefusesTextsThatAreNoDate) {
    struct Case {
        const char* digits;
        const char* message;
    };
    // A day the month does not have, a date without its year, and a month 13. The message quotes
    // the text as displayed, so 1203 appears as 12/03/____ with the blanks of the missing year.
    const Case cases[] = {
        {"31022024", "Data inválida: 31/02/2024"},
        {"1203", "Data inválida: 12/03/____"},
        {"15132023", "Data inválida: 15/13/2023"},
    };
    q.open();
    ui::DBDateEdit* e = dateEdit();
    ASSERT_TRUE(uitest::showActive(&window));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digits);
        HookCapture hook;
        typeDigits(e, c.digits);
        other->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(hook.messages, QStringList({QString::fromUtf8(c.message)}));
        EXPECT_TRUE(e->hasFocus());
        // A refused date never reaches the field, so every pass starts from the same stored value
        // and no cancel is needed between them.
        EXPECT_EQ(value("DATA").toDateTime().date(), QDate(2023, 3, 15));
    }
}

TEST_F(DateEditTest, PlainDateEditGivesItsValueAndRefusesBadDates) {
    auto* e = place(new ui::DateEdit(&window));
    e->setValue(QDate(2024, 12, 31));
    EXPECT_EQ(e->displayText(), "31/12/2024");
    EXPECT_EQ(e->value(), QDate(2024, 12, 31));
    // A null date empties the edit, and an empty edit gives a null date back. Empty is therefore a
    // valid value here.
    e->setValue(QDate());
    EXPECT_TRUE(e->isEmpty());
    EXPECT_TRUE(e->value().isNull());

    ASSERT_TRUE(uitest::showActive(&window));
    HookCapture hook;
    typeDigits(e, "30022024");
    // Text that is no date throws instead of giving null, so a caller can tell it from an empty
    // edit. The exception is caught right here and adds nothing to the hook's messages.
    EXPECT_THROW(e->value(), std::runtime_error);
    // The first refusal comes from Enter and leaves the text as it is, so leaving the edit
    // afterwards meets the same bad date and refuses it a second time.
    QTest::keyClick(e, Qt::Key_Return);
    other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(hook.messages.size(), 2) << "Enter and leaving both refuse it";
    EXPECT_EQ(hook.messages.value(0), QString::fromUtf8("Data inválida: 30/02/2024"));
    EXPECT_TRUE(e->hasFocus());
}

// ---- memo -------------------------------------------------------------------

TEST_F(DataEditTest, MemoEditsThroughTheQueryAndWritesOnLeaving) {
    q.open();
    auto* m = place(new ui::DBMemo(&window));
    m->setDataSource(&ds);
    m->setDataField(QStringLiteral("NOME"));
    // The line break counts towards the limit: three letters of Ana, one break and two letters of
    // Maria make six, and the rest of the typing is dropped.
    m->setMaxLength(6);
    ASSERT_TRUE(uitest::showActive(&window));
    EXPECT_EQ(m->toPlainText(), "Ana");
    m->setFocus(Qt::TabFocusReason);
    m->moveCursor(QTextCursor::End);
    // In the memo Enter is text: it adds a line and starts the edit, but unlike in the one-line
    // edit it writes nothing to the field.
    QTest::keyClick(m, Qt::Key_Return);
    EXPECT_EQ(q.state(), DataSetState::Edit);
    QTest::keyClicks(m, "Maria");
    EXPECT_EQ(m->toPlainText(), "Ana\nMa") << "cut at the limit";
    EXPECT_EQ(value("NOME").toString(), "Ana");
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(value("NOME").toString(), "Ana\nMa");

    // The written text was never posted, so cancelling restores the stored value and the memo has
    // to reload it.
    q.cancel();
    EXPECT_EQ(m->toPlainText(), "Ana");
    ds.setAutoEdit(false);
    m->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(m, "x");
    EXPECT_EQ(m->toPlainText(), "Ana");
    EXPECT_EQ(q.state(), DataSetState::Browse);
}

}  // namespace

namespace {

// A refusal naming a field on a page that is not showing brings that page
// forward and sends the user there, instead of leaving the focus nowhere.
TEST(RefusalFocus, ARefusalBringsForwardThePageOfItsField) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* tabs = new QTabWidget(&window);
    layout->addWidget(tabs);
    // The pages are created without a parent; addTab hands them to the tab widget, which belongs
    // to the window, so they are destroyed along with it.
    auto* geral = new QWidget;
    auto* campo = new QLineEdit(geral);
    (new QVBoxLayout(geral))->addWidget(campo);
    auto* anexos = new QWidget;
    auto* botao = new QPushButton(QStringLiteral("+"), anexos);
    (new QVBoxLayout(anexos))->addWidget(botao);
    tabs->addTab(geral, QStringLiteral("Geral"));
    tabs->addTab(anexos, QStringLiteral("Anexos"));
    // Hides the page that holds the field. A widget on a hidden page cannot take the focus, so the
    // refusal has to switch pages before it sends the user there.
    tabs->setCurrentIndex(1);
    ASSERT_TRUE(uitest::showActive(&window));
    botao->setFocus();
    testsupport::ScriptedMessages mensagens;
    // Shown directly, with no exception and no exit handler involved, so the page change has to
    // come from show() itself.
    ui::Refusal(ui::MsgKind::Information, QStringLiteral("Informação"), QStringLiteral("Recusado"), campo).show();
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_TRUE(campo->hasFocus());
    EXPECT_EQ(mensagens.texts(), QStringList{QStringLiteral("Recusado")});
}

}  // namespace
