// TNumEdit: the value behind the text, the key filter, the painted form and
// the range check on leaving.
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "framework/NumEdit.h"
#include "platform/db/DatabaseError.h"

namespace {

// A window holding the numeric edit and a second edit to leave it for.
class NumEdit : public ::testing::Test {
protected:
    // Each test starts with the focus in the second edit, no range set and the number edit
    // untouched. The window must be active first, or the focus changes the tests rely on would not
    // take place.
    void SetUp() override {
        auto* layout = new QHBoxLayout(&window_);
        // Both edits are children of the window, which deletes them; the pointers only refer to
        // them.
        num_ = new TNumEdit(&window_);
        other_ = new QLineEdit(&window_);
        layout->addWidget(num_);
        layout->addWidget(other_);
        // Beeps are counted through the signal, so a refusal can be checked without sound.
        QObject::connect(num_, &TNumEdit::beeped, [this] { ++beeps_; });
        window_.show();
        window_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
        leave();  // the window put the focus in the first edit
        ASSERT_TRUE(other_->hasFocus());
    }

    // Moves the focus as the Tab key would, which selects the whole text. The mouse has a test of
    // its own.
    void enter() { num_->setFocus(Qt::TabFocusReason); }
    void leave() { other_->setFocus(Qt::TabFocusReason); }
    // Focused with this text and the caret at `caret`, nothing selected.
    void editing(const QString& text, int caret) {
        // The focus comes first because entering selects everything; setting the text and caret
        // afterwards drops that selection. The beep count is cleared last, so it covers only the
        // keys that follow.
        enter();
        num_->setText(text);
        num_->setCursorPosition(caret);
        beeps_ = 0;
    }
    void type(char c) { QTest::keyClick(num_, c); }

    QWidget window_;
    TNumEdit* num_ = nullptr;
    QLineEdit* other_ = nullptr;
    int beeps_ = 0;
};

TEST_F(NumEdit, PaintsTheFormattedValueAndEditsThePlainOne) {
    EXPECT_EQ(num_->text(), QStringLiteral("0,00"));
    enter();
    // Entering had selected "0,00", so the first key replaces it instead of adding to it.
    QTest::keyClicks(num_, QStringLiteral("1234,5"));
    EXPECT_EQ(num_->paintedText(), QStringLiteral("1234,5")) << "raw text while focused";
    leave();
    // Leaving completes the decimals, and the thousands separator appears only in the painted
    // form. The text itself stays plain, as the check after the next enter() shows.
    EXPECT_EQ(num_->paintedText(), QStringLiteral("1.234,50"));
    EXPECT_EQ(num_->Value(), 1234.5);
    num_->setShowSeparator(false);
    EXPECT_EQ(num_->paintedText(), QStringLiteral("1234,50"));
    enter();
    EXPECT_EQ(num_->text(), QStringLiteral("1234,50"));
    EXPECT_EQ(num_->selectedText(), num_->text()) << "entering selects all";
    EXPECT_EQ(beeps_, 0);
    // Runs the real paint code, which paintedText() alone might not.
    EXPECT_FALSE(num_->grab().isNull());
}

TEST_F(NumEdit, WritingValueAndDecimals) {
    num_->setValue(-1234.567);
    EXPECT_EQ(num_->text(), QStringLiteral("-1234,57"));
    EXPECT_EQ(num_->paintedText(), QStringLiteral("-1.234,57"));
    // Changing the decimals rewrites the text from the value shown. -1234,57 rounds to -1235, and
    // going on to three decimals gives -1235,000: what was rounded off does not come back.
    num_->setDecimals(0);
    EXPECT_EQ(num_->text(), QStringLiteral("-1235"));
    num_->setDecimals(3);
    EXPECT_EQ(num_->text(), QStringLiteral("-1235,000"));
    enter();
    num_->setValue(7);
    EXPECT_EQ(num_->selectedText(), QStringLiteral("7,000")) << "selected when focused";
}

// setText() goes past the key filter, so Value() has to cope with any text. In "1a2,3,4x" the
// letters and the second comma are skipped, leaving 12,34. A full stop is skipped too, so
// "1.234,50" is 1234.5. A minus counts only ahead of the digits: "7-" is 7 and "-1-2" is -12.
TEST_F(NumEdit, ValueReadsDigitsAndTheFirstSeparator) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"1.234,50", 1234.5}, {"-12,5", -12.5}, {"1a2,3,4x", 12.34}, {"abc", 0},
        {"", 0},              {"-0", 0},        {"7-", 7},            {"-1-2", -12},
        {",5", 0.5},          {"3,", 3},
    };
    for (const auto& c : cases) {
        num_->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(num_->Value(), c.value) << c.text;
    }
}

TEST_F(NumEdit, RefusedCharacters) {
    const struct {
        const char* what;
        const char* text;
        int caret;
        int decimals;
        // The key press is a function because one case needs a modifier key, not just a character.
        std::function<void(TNumEdit*)> press;
    } cases[] = {
        {"a letter", "12", 2, 2, [](TNumEdit* n) { QTest::keyClick(n, 'a'); }},
        {"a space", "12", 2, 2, [](TNumEdit* n) { QTest::keyClick(n, ' '); }},
        {"a control character", "12", 2, 2, [](TNumEdit* n) { QTest::keyClick(n, Qt::Key_A, Qt::ControlModifier); }},
        {"a comma without decimals", "12", 2, 0, [](TNumEdit* n) { QTest::keyClick(n, ','); }},
        {"a full stop without decimals", "12", 2, 0, [](TNumEdit* n) { QTest::keyClick(n, '.'); }},
        {"a digit before the minus", "-15", 0, 2, [](TNumEdit* n) { QTest::keyClick(n, '3'); }},
        {"a digit beyond full decimals", "12,34", 5, 2, [](TNumEdit* n) { QTest::keyClick(n, '5'); }},
    };
    for (const auto& c : cases) {
        // Set before the text, since changing the decimals rewrites what the edit holds.
        num_->setDecimals(static_cast<quint8>(c.decimals));
        editing(QString::fromUtf8(c.text), c.caret);
        c.press(num_);
        // A refused key leaves the text as it was and beeps exactly once. At the end of "12,34"
        // there is no later decimal to give way, so the digit is refused;
        // FullDecimalsKeepTheirCount shows the same text with the caret further left.
        EXPECT_EQ(num_->text(), QString::fromUtf8(c.text)) << c.what;
        EXPECT_EQ(beeps_, 1) << c.what;
    }
}

TEST_F(NumEdit, MinusTogglesTheSignKeepingTheCaret) {
    editing(QStringLiteral("15"), 1);
    type('-');
    EXPECT_EQ(num_->text(), QStringLiteral("-15"));
    EXPECT_EQ(num_->Value(), -15);
    // The caret stays between 1 and 5: it moves one place right when the sign goes in and back
    // when the sign goes out.
    EXPECT_EQ(num_->cursorPosition(), 2);
    type('-');
    EXPECT_EQ(num_->text(), QStringLiteral("15"));
    EXPECT_EQ(num_->cursorPosition(), 1);

    editing(QStringLiteral("0,00"), 4);
    type('-');
    EXPECT_EQ(num_->text(), QStringLiteral("0,00")) << "zero has no sign";

    leave();
    enter();  // everything selected: the minus replaces it
    // With everything selected the minus starts a new number instead of changing the sign of the
    // old one, so the keys that follow make -3,5.
    type('-');
    QTest::keyClicks(num_, QStringLiteral("3,5"));
    EXPECT_EQ(num_->Value(), -3.5);
    EXPECT_EQ(beeps_, 0);
}

// In the last case the separator splits "12345" after the 1 into 1,2345, and with two decimals the
// 45 is cut. After the 3 only two digits follow, so nothing is lost. In all four the caret ends
// just behind the separator.
TEST_F(NumEdit, DecimalSeparator) {
    const struct {
        const char* text;
        int caret;
        char key;
        const char* after;
        int caretAfter;
    } cases[] = {
        {"12,34", 1, ',', "12,34", 3},   // jumps behind the existing separator
        {"12,34", 1, '.', "12,34", 3},   // a full stop is the decimal separator too
        {"12345", 3, ',', "123,45", 4},  // no cut needed
        {"12345", 1, '.', "1,23", 2},    // digits beyond Decimals after the caret are cut
    };
    for (const auto& c : cases) {
        editing(QString::fromUtf8(c.text), c.caret);
        type(c.key);
        EXPECT_EQ(num_->text(), QString::fromUtf8(c.after)) << c.text << " at " << c.caret;
        EXPECT_EQ(num_->cursorPosition(), c.caretAfter) << c.text << " at " << c.caret;
    }
    EXPECT_EQ(beeps_, 0);
}

TEST_F(NumEdit, FullDecimalsKeepTheirCount) {
    editing(QStringLiteral("12,34"), 3);
    // The 9 goes in at the caret, making 12,934, and the last digit is dropped to keep two
    // decimals.
    type('9');
    EXPECT_EQ(num_->text(), QStringLiteral("12,93")) << "the last digit gives way";
    num_->setCursorPosition(5);
    QTest::keyClick(num_, Qt::Key_Backspace);
    EXPECT_EQ(num_->text(), QStringLiteral("12,9")) << "backspace passes";
    // The backspace left one decimal, so there is room for this digit and nothing has to give way.
    type('1');
    EXPECT_EQ(num_->text(), QStringLiteral("12,91"));
    EXPECT_EQ(beeps_, 0);
}

TEST_F(NumEdit, OnKeyPressRunsBeforeTheFilter) {
    // The handler gets the key by reference and decides what the filter sees. A null character
    // swallows the key without a beep, and a letter turned into a digit is accepted.
    num_->OnKeyPress = [](TNumEdit&, QChar& key) {
        if (key == u'x') key = QChar();
        if (key == u'k') key = u'0';
        // Abort stops the key quietly: it neither escapes from the key event nor causes a beep, as
        // the refused "!" would.
        if (key == u'!') throw db::Abort();
    };
    editing(QStringLiteral("1"), 1);
    QTest::keyClicks(num_, QStringLiteral("xk!"));
    EXPECT_EQ(num_->text(), QStringLiteral("10"));
    EXPECT_EQ(beeps_, 0);
}

TEST_F(NumEdit, ReadOnlyTakesNoTyping) {
    editing(QStringLiteral("15"), 1);
    // Set after editing(), which has to place the text and caret first. A sign change, a digit and
    // a separator are all tried, as each takes its own way through the key handling.
    num_->setReadOnly(true);
    QTest::keyClicks(num_, QStringLiteral("-7,"));
    EXPECT_EQ(num_->text(), QStringLiteral("15"));
}

TEST_F(NumEdit, LeavingOutOfRangeKeepsTheFocus) {
    int exits = 0;
    num_->OnExit = [&](TNumEdit&) { ++exits; };
    // The edit still holds 0, below the minimum of 1, so the first attempt to leave must fail with
    // nothing typed.
    num_->setMinValue(1);
    num_->setMaxValue(10);
    enter();
    leave();
    EXPECT_TRUE(num_->hasFocus());
    // The refused value comes back selected, so the next keys replace it. The "11" and "10" typed
    // below depend on this.
    EXPECT_EQ(num_->selectedText(), num_->text());
    EXPECT_EQ(beeps_, 1);
    // OnExit is for a leave that succeeds; a refused one does not call it.
    EXPECT_EQ(exits, 0);

    int calls = 0;
    num_->OnOutOfRange = [&](TNumEdit& sender) {
        EXPECT_EQ(&sender, num_);
        ++calls;
        throw db::Abort();  // handlers run guarded
    };
    // 11 is just over the maximum of 10, while the 10 typed later is accepted, so the limit
    // belongs to the range.
    QTest::keyClicks(num_, QStringLiteral("11"));
    leave();
    EXPECT_TRUE(num_->hasFocus());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(beeps_, 1) << "the handler replaces the beep";

    QTest::keyClicks(num_, QStringLiteral("10"));
    leave();
    EXPECT_TRUE(other_->hasFocus());
    EXPECT_EQ(exits, 1);
}

TEST_F(NumEdit, WithoutRangeAnyValueLeaves) {
    // With neither limit set the range check does not apply, so a negative value can leave and
    // OnExit runs once.
    int exits = 0;
    num_->OnExit = [&](TNumEdit&) { ++exits; };
    enter();
    QTest::keyClicks(num_, QStringLiteral("-99"));
    leave();
    EXPECT_TRUE(other_->hasFocus());
    EXPECT_EQ(exits, 1);
}

TEST_F(NumEdit, FirstClickSelectsAll) {
    num_->setValue(42);
    other_->setFocus(Qt::OtherFocusReason);
    // A click would normally put the caret under the mouse. The one that brings the focus must
    // keep the whole text selected even after the button is released.
    QTest::mouseClick(num_, Qt::LeftButton, {}, QPoint(5, num_->height() / 2));
    ASSERT_TRUE(num_->hasFocus());
    EXPECT_EQ(num_->selectedText(), QStringLiteral("42,00"));
    QTest::mouseClick(num_, Qt::LeftButton, {}, QPoint(5, num_->height() / 2));
    EXPECT_FALSE(num_->hasSelectedText()) << "a later click places the caret";
}

}  // namespace
