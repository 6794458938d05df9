// Data-aware controls that show a value or offer choices: texts, check
// boxes, radio groups, combo boxes and lookup combo boxes.
#include "UiFixture.h"

#include <QRadioButton>
#include <QSignalSpy>

#include "platform/db/Field.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DBText.h"

namespace {

using db::DataSetState;

// Adds nothing to the shared fixture, so the window, the query q and its source ds come from
// there. The expectations rest on its rows: the first holds TIPO A and UNIDADE UN, the second TIPO
// F and UNIDADE KG.
class DataChoiceTest : public uitest::UiFixture {};

TEST_F(DataChoiceTest, TextFollowsTheRecordThroughTheDisplayFormat) {
    auto* t = place(new ui::DBText(&window));
    t->setDataSource(&ds);
    t->setDataField(QStringLiteral("VALOR"));
    EXPECT_EQ(t->text(), "") << "closed query";
    // The field is described before the query opens, so its format already applies to the first
    // record shown: the comma groups thousands and 0.00 fixes two decimals, which turns 1234.5
    // into 1.234,50.
    q.addField(QStringLiteral("VALOR")).setDisplayFormat(QStringLiteral(",0.00"));
    q.open();
    EXPECT_EQ(t->text(), "1.234,50");
    q.edit();
    q.fieldByName("VALOR").setAsFloat(2);
    EXPECT_EQ(t->text(), "2,00") << "a change of the field shows at once";
    // Drops the unposted 2 first, so the move to the last record starts with no edit pending.
    q.cancel();
    q.last();
    EXPECT_EQ(t->text(), "30,00");
    ds.setDataSet(nullptr);
    EXPECT_EQ(t->text(), "");
}

TEST_F(DataChoiceTest, CheckBoxWritesItsTwoValues) {
    struct Case {
        const char* field;
        const char* checkedValue;
        const char* uncheckedValue;
        int row;
        // Row numbers count from 1. The start state is what the box must derive from the stored
        // value alone, before any click.
        bool checkedAtStart;
        const char* afterClick;
    };
    // In the last case the field holds A and the box is given a, so they match only when case is
    // ignored. The click then writes f, spelled as the box was told and not as other rows store
    // it.
    const Case cases[] = {
        {"SEL", "1", "0", 1, false, "1"},
        {"SEL", "1", "0", 2, true, "0"},
        {"TIPO", "F", "A", 2, true, "A"},
        {"TIPO", "f", "a", 1, false, "f"},  // compared in any letter case
    };
    q.open();
    auto* box = place(new ui::DBCheckBox(&window));
    box->setDataSource(&ds);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " row " + std::to_string(c.row));
        // The previous pass left the query in edit state with a changed value. It has to be undone
        // before the row changes, or that value would carry over into later cases.
        q.cancel();
        q.setRecNo(c.row);
        // The field and both values together decide the check mark, so the state is read only
        // after all three are set; in between, the box still compares with values of the previous
        // case.
        box->setDataField(QString::fromLatin1(c.field));
        box->setValueChecked(QString::fromLatin1(c.checkedValue));
        box->setValueUnchecked(QString::fromLatin1(c.uncheckedValue));
        EXPECT_EQ(box->isChecked(), c.checkedAtStart);
        box->click();
        EXPECT_EQ(q.state(), DataSetState::Edit);
        EXPECT_EQ(q.fieldByName(QString::fromLatin1(c.field)).asString(), QString::fromLatin1(c.afterClick));
        EXPECT_EQ(box->isChecked(), !c.checkedAtStart);
    }
}

TEST_F(DataChoiceTest, CheckBoxRefusesAClickTheFieldCannotTake) {
    q.open();
    auto* box = place(new ui::DBCheckBox(&window));
    box->setDataSource(&ds);
    box->setDataField(QStringLiteral("SEL"));
    box->setValueChecked(QStringLiteral("1"));
    box->setValueUnchecked(QStringLiteral("0"));
    // With autoEdit off a click cannot start an edit. A check box toggles itself when clicked, so
    // the control has to put its mark back to match the field.
    ds.setAutoEdit(false);
    box->click();
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(q.state(), DataSetState::Browse);

    ds.setAutoEdit(true);
    uitest::HookCapture hook;
    // The error is raised while the click is trying to start the edit. It must not escape from
    // click(): it ends up in the hook, and the box returns to unchecked.
    q.beforeEdit = [](db::Query&) { throw db::DatabaseError(QStringLiteral("registro bloqueado")); };
    box->click();
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(hook.messages, QStringList({"registro bloqueado"}));
}

TEST_F(DataChoiceTest, RadioGroupShowsAndWritesTheItemValues) {
    q.open();
    auto* g = place(new ui::DBRadioGroup(&window));
    g->setItems({QStringLiteral("Materiais"), QStringLiteral("Funcionários"), QStringLiteral("Outros")});
    g->setValues({QStringLiteral("A"), QStringLiteral("F")});  // "Outros" stands for itself
    g->setDataSource(&ds);
    g->setDataField(QStringLiteral("TIPO"));
    // Attached after the binding, so the count starts with the group already showing the first
    // record.
    QSignalSpy clicked(g, &ui::RadioGroup::clicked);
    EXPECT_EQ(g->itemIndex(), 0);
    q.next();
    EXPECT_EQ(g->itemIndex(), 1);
    EXPECT_TRUE(clicked.isEmpty()) << "following the record is no click";

    // The value list has two entries and this is index 2, so there is no value to write and the
    // caption goes to the field instead.
    g->button(2)->click();
    EXPECT_EQ(q.fieldByName("TIPO").asString(), "Outros");
    EXPECT_EQ(g->itemIndex(), 2);
    EXPECT_EQ(clicked.count(), 1);

    // Cancelling brings TIPO back to F, which is index 1. That is the choice the refused click on
    // button 0 has to restore.
    q.cancel();
    q.fieldByName("TIPO").setReadOnly(true);
    g->button(0)->click();
    EXPECT_EQ(g->itemIndex(), 1) << "a refused choice is undone";
    // The buttons are checked as well as the index, since the clicked button has already checked
    // itself and the group must undo that too.
    EXPECT_TRUE(g->button(1)->isChecked());
    EXPECT_FALSE(g->button(0)->isChecked());
    EXPECT_EQ(clicked.count(), 1);

    // Focusing the group lands on its checked item, as a form's first field.
    EXPECT_EQ(g->focusProxy(), g->button(1));
}

TEST_F(DataChoiceTest, PlainRadioGroupSelectsItems) {
    ui::RadioGroup g;
    g.setItems({QStringLiteral("Estoque"), QStringLiteral("Aplicação Direta")});
    g.setColumns(2);
    QSignalSpy changed(&g, &ui::RadioGroup::changed);
    EXPECT_EQ(g.itemIndex(), -1);
    g.setItemIndex(1);
    EXPECT_TRUE(g.button(1)->isChecked());
    g.button(0)->click();
    EXPECT_EQ(g.itemIndex(), 0);
    // With two items, 7 is out of range. It is treated as no selection, not clamped to the last
    // item and not ignored.
    g.setItemIndex(7);
    EXPECT_EQ(g.itemIndex(), -1);
    EXPECT_FALSE(g.button(0)->isChecked()) << "no item checked";
    // The three changes are to 1 by the program, to 0 by the click and to -1 by the index out of
    // range, so this signal reports both sources.
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(DataChoiceTest, ComboBoxShowsAndWritesValues) {
    q.open();
    auto* c = place(new ui::DBComboBox(&window));
    c->setItems({QStringLiteral("Almoxarifado"), QStringLiteral("Funcionário")});
    c->setValues({QStringLiteral("A"), QStringLiteral("F")});
    c->setDataSource(&ds);
    c->setDataField(QStringLiteral("TIPO"));
    EXPECT_EQ(c->currentIndex(), 0);
    q.setRecNo(2);
    EXPECT_EQ(c->currentIndex(), 1);

    c->setFocus();
    // Moves from F at index 1 up to A at index 0. The choice is written at once, without waiting
    // for the control to lose the focus.
    QTest::keyClick(c, Qt::Key_Up);
    EXPECT_EQ(q.state(), DataSetState::Edit);
    EXPECT_EQ(q.fieldByName("TIPO").asString(), "A");

    q.edit();
    q.fieldByName("TIPO").setAsString(QStringLiteral("Z"));
    EXPECT_EQ(c->currentIndex(), -1) << "a value outside the list selects nothing";
}

TEST_F(DataChoiceTest, LookupComboWritesTheKeyOfTheChosenRow) {
    db::Query units;
    // The order puts CX, KG and UN at rows 1, 2 and 3; the key steps and record numbers below
    // depend on it. The query and its source are locals, destroyed before the fixture's window, so
    // the combo outlives its list.
    units.setSql({QStringLiteral("SELECT CODIGO, DESCRICAO FROM ORBEX_MAT.UNID ORDER BY CODIGO")});
    db::DataSource unitSource;
    unitSource.setDataSet(&units);
    q.open();
    auto* c = place(new ui::DBLookupComboBox(&window));
    c->setListSource(&unitSource);
    c->setKeyField(QStringLiteral("CODIGO"));
    c->setListField(QStringLiteral("DESCRICAO"));
    c->setDataSource(&ds);
    c->setDataField(QStringLiteral("UNIDADE"));
    EXPECT_EQ(c->count(), 0) << "the lookup query is closed";
    // The combo was bound while the list was closed, so opening it must both fill the items and
    // select the one for the current key, UN.
    units.open();
    ASSERT_EQ(c->count(), 3);
    EXPECT_EQ(c->currentText(), "Unidade");
    q.next();
    EXPECT_EQ(c->currentText(), "Quilo");
    q.next();
    EXPECT_EQ(c->currentIndex(), -1) << "a null key selects nothing";

    c->setFocus();
    // From no selection, Down picks the first row, CX; the next Down goes on to KG. Each step
    // writes the key and moves the lookup query along.
    QTest::keyClick(c, Qt::Key_Down);
    EXPECT_EQ(q.fieldByName("UNIDADE").asString(), "CX");
    EXPECT_EQ(units.recNo(), 1) << "the lookup query moves to the chosen row";
    QTest::keyClick(c, Qt::Key_Down);
    EXPECT_EQ(q.fieldByName("UNIDADE").asString(), "KG");
    EXPECT_EQ(units.recNo(), 2);
    EXPECT_EQ(c->keyValue().toString(), "KG");

    // Brings the key back to null, so the refused Down has to end with no selection again instead
    // of staying on CX.
    q.cancel();
    q.fieldByName("UNIDADE").setReadOnly(true);
    QTest::keyClick(c, Qt::Key_Down);
    EXPECT_EQ(c->currentIndex(), -1) << "a refused choice is undone";
    EXPECT_TRUE(q.fieldByName("UNIDADE").isNull());
}

TEST_F(DataChoiceTest, UnboundLookupComboKeepsItsOwnKey) {
    db::Query units;
    units.setSql({QStringLiteral("SELECT CODIGO, DESCRICAO FROM ORBEX_MAT.UNID ORDER BY CODIGO")});
    db::DataSource unitSource;
    unitSource.setDataSet(&units);
    units.open();
    auto* c = place(new ui::DBLookupComboBox(&window));
    c->setListSource(&unitSource);
    c->setKeyField(QStringLiteral("CODIGO"));
    c->setListField(QStringLiteral("DESCRICAO"));
    QSignalSpy changed(c, &ui::DBLookupComboBox::keyValueChanged);
    QStringList heard;
    // Reads the lookup query from inside the signal, so the combo must have moved it before this
    // handler is called, not afterwards.
    QObject::connect(c, &QComboBox::activated, [&] { heard << units.fieldByName("CODIGO").asString(); });
    c->setKeyValue(QStringLiteral("UN"));
    EXPECT_EQ(c->currentText(), "Unidade");
    // The query stays on CX although UN is row 3. Only a choice made by the user moves it.
    EXPECT_EQ(units.recNo(), 1) << "setting the key moves nothing";
    c->setFocus();
    QTest::keyClick(c, Qt::Key_Up);
    EXPECT_EQ(c->keyValue().toString(), "KG");
    EXPECT_EQ(heard, QStringList({"KG"})) << "the window's handler sees the lookup query on the chosen row";
    // One change for the key set by the program and one for the key press.
    EXPECT_EQ(changed.count(), 2);
    // Closing takes the rows away, so the combo has to remember KG itself and find it again when
    // the list is refilled.
    units.close();
    units.open();
    EXPECT_EQ(c->currentText(), "Quilo") << "reopening the list keeps the choice";
}

}  // namespace
