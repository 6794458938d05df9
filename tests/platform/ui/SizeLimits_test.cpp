// The data-aware edits stop a user at the size of the column they edit while
// typing and pasting: a one-line edit at its text's length, a number edit at
// the digits its precision allows, a memo at its text's length (accents count
// as one character); a stored value that is already longer is shown whole.
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

#include "UiFixture.h"
#include "platform/db/Field.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBMemo.h"

namespace {

class SizeLimits : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        folder_.execRaw(
            "CREATE TABLE ORBEX_MAT.NOTA (ID NUMBER PRIMARY KEY, TEXTO VARCHAR2(10), PRECO NUMBER(5,2));"
            "INSERT INTO ORBEX_MAT.NOTA VALUES (1, 'ação', 12.5);"
            "INSERT INTO ORBEX_MAT.NOTA VALUES (2, 'longo demais para dez', NULL);");
        nota.setSql({QStringLiteral("SELECT ID, TEXTO AS \"Texto\", PRECO FROM ORBEX_MAT.NOTA ORDER BY ID")});
        nota.setCachedUpdates(true);
        notas.setDataSet(&nota);
        nota.open();
    }

    template <typename W>
    W* bound(W* w, const char* field) {
        place(w);
        w->setDataSource(&notas);
        w->setDataField(QString::fromUtf8(field));
        return w;
    }

    // Types text key by key, accented letters included.
    static void type(QWidget* w, const QString& text) {
        for (QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(w, &release);
        }
    }

    static void paste(QWidget* w, const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
    }

    void TearDown() override {
        EXPECT_TRUE(hook.messages.isEmpty()) << hook.messages.join(u';').toStdString();
        UiFixture::TearDown();
    }

    uitest::HookCapture hook;
    db::Query nota;
    db::DataSource notas;
};

TEST_F(SizeLimits, AnEditStopsAtItsColumnsSize) {
    auto* e = bound(new ui::DBEdit(&window), "Texto");
    ASSERT_TRUE(uitest::showActive(&window));
    EXPECT_EQ(e->maxLength(), 10);
    e->setFocus(Qt::TabFocusReason);
    e->end(false);
    type(e, QStringLiteral("çãéíóúâêôx"));
    EXPECT_EQ(e->text(), QStringLiteral("açãoçãéíóú"));
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(nota.fieldByName(QStringLiteral("Texto")).asString(), QStringLiteral("açãoçãéíóú"));

    // Pasting keeps what fits.
    e->setFocus(Qt::TabFocusReason);
    e->selectAll();
    paste(e, QStringLiteral("0123456789abc"));
    EXPECT_EQ(e->text(), QStringLiteral("0123456789"));
    nota.cancel();

    // A stored value longer than the column is shown whole.
    nota.next();
    EXPECT_EQ(e->text(), QStringLiteral("longo demais para dez"));
}

TEST_F(SizeLimits, ANumberEditStopsAtThePrecisionsDigits) {
    auto* e = bound(new ui::DBEdit(&window), "PRECO");
    ASSERT_TRUE(uitest::showActive(&window));
    struct Case {
        const char* typed;
        const char* shown;
    };
    // NUMBER(5,2): three digits before the decimal comma; decimals are the
    // database's to round.
    const Case cases[] = {
        {"12345", "123"}, {"999,99", "999,99"}, {"-1234", "-123"}, {"1,2345", "1,2345"}, {"1.234", "1.23"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        e->setFocus(Qt::TabFocusReason);
        e->selectAll();
        QTest::keyClicks(e, QString::fromUtf8(c.typed));
        EXPECT_EQ(e->text(), QString::fromUtf8(c.shown));
        QTest::keyClick(e, Qt::Key_Escape);
    }
}

TEST_F(SizeLimits, AMemoStopsAtItsColumnsSizeTypingAndPasting) {
    auto* m = bound(new ui::DBMemo(&window), "Texto");
    ASSERT_TRUE(uitest::showActive(&window));
    EXPECT_EQ(m->maxLength(), 10);
    m->setFocus(Qt::TabFocusReason);
    m->moveCursor(QTextCursor::End);
    QTest::keyClick(m, Qt::Key_Return);  // a line break is a character too
    type(m, QStringLiteral("éééééz"));
    EXPECT_EQ(m->toPlainText(), QStringLiteral("ação\nééééé"));

    // Pasting over a selection keeps what fits in the room it leaves.
    m->selectAll();
    paste(m, QStringLiteral("abcdefghijklmno"));
    EXPECT_EQ(m->toPlainText(), QStringLiteral("abcdefghij"));
    paste(m, QStringLiteral("z"));
    EXPECT_EQ(m->toPlainText(), QStringLiteral("abcdefghij"));
    other->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(nota.fieldByName(QStringLiteral("Texto")).asString(), QStringLiteral("abcdefghij"));
    nota.cancel();

    // A stored value longer than the column is shown whole; it may shrink,
    // never grow.
    nota.next();
    EXPECT_EQ(m->toPlainText(), QStringLiteral("longo demais para dez"));
    m->setFocus(Qt::TabFocusReason);
    m->moveCursor(QTextCursor::End);
    QTest::keyClicks(m, QStringLiteral("x"));
    EXPECT_EQ(m->toPlainText(), QStringLiteral("longo demais para dez"));
    QTest::keyClick(m, Qt::Key_Backspace);
    EXPECT_EQ(m->toPlainText(), QStringLiteral("longo demais para de"));

    // A limit set by the window wins over the column's size.
    m->setMaxLength(3);
    EXPECT_EQ(m->maxLength(), 3);
}

}  // namespace
