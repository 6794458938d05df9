// Tool bar buttons, their glyphs and accelerators, pop-up menus whose
// shortcuts work across a window (the innermost menu first), and F3 in a
// code field.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include "platform/db/DatabaseError.h"
#include "platform/db/PrintQString.h"
#include "platform/ui/Glyphs.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/SearchKey.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/ToolBarStrip.h"
#include "UiFixture.h"

namespace {

// A window with two edits and a table, for keys and focus.
struct KeyWindow {
    // The window owns its children, so the raw pointers are never deleted here. The object names
    // let a test find a control by the name in its list of cases; the table widget has none, so a
    // test that looks it up has to fall back on the pointer.
    KeyWindow() {
        auto* layout = new QVBoxLayout(&window);
        edit = new QLineEdit(QStringLiteral("um dois"), &window);
        edit->setObjectName(QStringLiteral("edit"));
        code = new QLineEdit(&window);
        code->setObjectName(QStringLiteral("code"));
        table = new QTableWidget(3, 2, &window);
        layout->addWidget(edit);
        layout->addWidget(code);
        layout->addWidget(table);
    }
    // Hides the window while its children still exist, before the members are destroyed.
    ~KeyWindow() { window.hide(); }
    QWidget window;
    QLineEdit* edit;
    QLineEdit* code;
    QTableWidget* table;
};

TEST(SpeedButtonTest, AcceleratorClicksAtOnceAndLeavesTheFocus) {
    KeyWindow w;
    // The bar is on the stack but has the window as its parent. Declared after w, it is destroyed
    // first and leaves its parent; the other way round the window would delete it as a child.
    ui::ToolBar bar(&w.window);
    w.window.layout()->addWidget(&bar);
    ui::SpeedButton* novo = bar.addButton(QStringLiteral("B_Novo"), QStringLiteral("&Novo"), QStringLiteral("Cria um novo registro"), QStringLiteral("novo"));
    QSignalSpy clicks(novo, &QAbstractButton::clicked);
    ASSERT_TRUE(uitest::showActive(&w.window));
    w.edit->setFocus();
    // The key goes to the edit, not to the button: Alt+N comes from the & in "&Novo" and works
    // across the window, which has to be active for it.
    QTest::keyClick(w.edit, Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(w.edit->hasFocus()) << "a speed button never takes the focus";
    QTest::mouseClick(novo, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_TRUE(w.edit->hasFocus());
    novo->setEnabled(false);
    QTest::keyClick(w.edit, Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 2) << "a disabled button ignores its accelerator";
    EXPECT_EQ(novo->toolTip(), "Cria um novo registro");
    EXPECT_EQ(novo->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    novo->setGlyphLayout(ui::SpeedButton::GlyphLayout::Above);
    EXPECT_EQ(novo->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
}

TEST(SpeedButtonTest, ToolBarSizesButtonsUnlessTheyHaveTheirOwnWidthAndNeverCutACaption) {
    ui::ToolBar bar;
    bar.resize(600, 30);
    ui::SpeedButton* a = bar.addButton(QStringLiteral("B_A"), QStringLiteral("&A"));
    // The last argument is the button's own width: 65 stays when the bar's size changes, while a
    // follows it from 70 to 76.
    ui::SpeedButton* b = bar.addButton(QStringLiteral("B_B"), QStringLiteral("&B"), {}, {}, 65);
    ui::SpeedButton* c = bar.addButton(QStringLiteral("B_C"), QStringLiteral("&Localiza"), {}, QStringLiteral("localiza"));
    bar.show();
    QApplication::processEvents();
    EXPECT_EQ(a->size(), QSize(70, 26));
    bar.setButtonSize(QSize(76, 26));
    QApplication::processEvents();
    EXPECT_EQ(a->width(), 76);
    EXPECT_EQ(b->width(), 65);
    // A caption with its glyph wider than the bar's width widens its button.
    EXPECT_GE(c->width(), c->sizeHint().width());
    // Together with the check above, c is at least as wide as the larger of its hint and the bar's
    // 76, while its height stays the bar's 26.
    EXPECT_GE(c->width(), 76);
    EXPECT_EQ(c->height(), 26);
}

// A caption under its glyph is taller than the bar's button height: the
// strip grows to hold it whole, and a button added later takes the same
// height; a strip of captions beside their glyphs keeps its 37 pixels.
TEST(SpeedButtonTest, StripGrowsToHoldCaptionsUnderTheirGlyphs) {
    QWidget window;
    const ui::ToolBarStrip strip = ui::makeToolBarStrip(&window);
    ui::SpeedButton* a = strip.toolBar->addButton(QStringLiteral("B_A"), QStringLiteral("&Legenda"), {},
                                                  QStringLiteral("novo"), 65);
    a->setGlyphLayout(ui::SpeedButton::GlyphLayout::Above);
    a->setIconSize(QSize(10, 10));
    // Without this the case could pass with nothing to grow for: a hint of 26 or less already fits
    // the bar's default height.
    ASSERT_GT(a->sizeHint().height(), 26) << "the case needs a caption taller than the bar";
    // Fitting comes after the layout and the icon size are set, as both change the size hint. The
    // strip is not fitted again for b, so b's equal height shows that the bar kept the new one.
    ui::fitToolBarStrip(strip);
    ui::SpeedButton* b = strip.toolBar->addButton(QStringLiteral("B_B"), QStringLiteral("&Imprime"), {},
                                                  QStringLiteral("imprime"), 65);
    b->setGlyphLayout(ui::SpeedButton::GlyphLayout::Above);
    b->setIconSize(QSize(10, 10));
    window.show();
    QApplication::processEvents();
    EXPECT_GE(a->height(), a->sizeHint().height());
    EXPECT_EQ(b->height(), a->height());
    EXPECT_GE(strip.toolBar->height(), a->height());
    EXPECT_GE(strip.panel->height(), strip.spacer->height() + strip.toolBar->height() + strip.bevel->height());

    QWidget other;
    const ui::ToolBarStrip beside = ui::makeToolBarStrip(&other);
    beside.toolBar->addButton(QStringLiteral("B_C"), QStringLiteral("&Novo"), {}, QStringLiteral("novo"));
    ui::fitToolBarStrip(beside);
    // This window is never shown, so the limit set on the panel is checked, not a height given by
    // a layout.
    EXPECT_EQ(beside.panel->maximumHeight(), 37);
}

// A disabled button reads as disabled: its caption loses the navy of an
// enabled one (the glyph greys by itself), whatever colour it was given.
TEST(SpeedButtonTest, ADisabledButtonsCaptionIsGreyed) {
    ui::ToolBar bar;
    ui::SpeedButton* b = bar.addButton(QStringLiteral("B_A"), QStringLiteral("&Grava"), {}, QStringLiteral("grava"));
    const QColor navy(0, 0, 128);
    b->setFontColor(navy);
    bar.show();
    QApplication::processEvents();
    // How many pixels of the rendered button are (near) the caption colour.
    const auto navyPixels = [&] {
        const QImage img = b->grab().toImage();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QColor c = img.pixelColor(x, y);
                // Navy is (0, 0, 128) and passes; edge pixels blended with a light background pass
                // while red and green stay below 60. A grey has equal channels, so it can't be
                // above 90 in blue and below 60 in red at once.
                if (c.blue() > 90 && c.red() < 60 && c.green() < 60) ++n;
            }
        return n;
    };
    // Proves that the caption is rendered at all; otherwise the zero expected below would mean
    // nothing.
    ASSERT_GT(navyPixels(), 10) << "an enabled caption is navy";
    b->setEnabled(false);
    QApplication::processEvents();
    EXPECT_EQ(navyPixels(), 0);
    EXPECT_NE(b->palette().color(QPalette::Disabled, QPalette::ButtonText), navy);
    EXPECT_EQ(b->fontColor(), navy) << "the chosen colour is kept for when it is enabled again";
}

TEST(GlyphsTest, EveryNamedGlyphIsDrawnAndUnknownNamesGiveNothing) {
    for (const QString& name : ui::Glyphs::names()) {
        SCOPED_TRACE(name.toStdString());
        const QImage img = ui::Glyphs::drawn(name).pixmap(20, 20).toImage();
        // Counts the pixels that are not fully transparent: an icon can be non-null and still draw
        // nothing.
        int painted = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) painted += qAlpha(img.pixel(x, y)) > 0;
        EXPECT_GT(painted, 20);
        EXPECT_FALSE(ui::Glyphs::icon(name).isNull());
    }
    // The loop above would pass on an empty list, so the names that must exist are also spelled
    // out.
    for (const char* name : {"novo", "altera", "exclui", "grava", "cancela", "sair", "filtro", "imprime",
                             "localiza", "detalhe", "grafico", "pesquisa", "ok", "aprova", "consulta"})
        EXPECT_TRUE(ui::Glyphs::names().contains(QString::fromLatin1(name))) << name;
    EXPECT_TRUE(ui::Glyphs::icon(QStringLiteral("nao-existe")).isNull());
}

class PopupMenuTest : public ::testing::Test {
protected:
    // Both menus bind Insert, so with the focus in the table that key has two candidates; the
    // other keys are only in the window's menu. Each handler appends its item's name to log, which
    // therefore shows what ran and how often.
    void SetUp() override {
        windowMenu = new ui::PopupMenu(&w.window, QStringLiteral("PopupMenu1"));
        windowMenu->addItem(QStringLiteral("Novo1"), QStringLiteral("&Novo"), QKeySequence(Qt::Key_Insert),
                            [this] { log << "Novo1"; });
        windowMenu->addItem(QStringLiteral("Exclui1"), QStringLiteral("&Exclui"),
                            QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { log << "Exclui1"; });
        windowMenu->addItem(QStringLiteral("Altera1"), QStringLiteral("&Altera"),
                            QKeySequence(Qt::ALT | Qt::Key_Return), [this] { log << "Altera1"; });
        windowMenu->addSeparatorItem(QStringLiteral("N1"));
        windowMenu->addItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::Key_Escape),
                            [this] { log << "Sair1"; });
        gridMenu = new ui::PopupMenu(w.table, QStringLiteral("PopupMenu2"));
        gridMenu->addItem(QStringLiteral("Adiciona1"), QStringLiteral("&Adiciona"), QKeySequence(Qt::Key_Insert),
                          [this] { log << "Adiciona1"; });
        // A failure here ends the test before its body runs, since shortcuts need an active
        // window.
        ASSERT_TRUE(uitest::showActive(&w.window));
    }
    KeyWindow w;
    ui::PopupMenu* windowMenu = nullptr;
    ui::PopupMenu* gridMenu = nullptr;
    QStringList log;
};

TEST_F(PopupMenuTest, ShortcutsWorkAnywhereAndTheInnermostMenuWins) {
    struct Case {
        const char* focus;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* triggered;
    };
    // In the table Insert goes to Adiciona1 of the inner menu, but Ctrl+Delete, which that menu
    // lacks, falls through to Exclui1 of the window's. Alt with the keypad's Enter has to trigger
    // Altera1 although the item was given Alt+Return.
    const Case cases[] = {
        {"edit", Qt::Key_Insert, Qt::NoModifier, "Novo1"},
        {"table", Qt::Key_Insert, Qt::NoModifier, "Adiciona1"},
        {"table", Qt::Key_Delete, Qt::ControlModifier, "Exclui1"},
        {"edit", Qt::Key_Delete, Qt::ControlModifier, "Exclui1"},  // not the edit's delete-word
        {"code", Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier, "Altera1"},
        {"code", Qt::Key_Escape, Qt::NoModifier, "Sair1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.focus) + " " + c.triggered);
        // Cleared for each case, so the comparison below also catches a second item run by the
        // same key.
        log.clear();
        QWidget* target = w.window.findChild<QWidget*>(QString::fromLatin1(c.focus));
        // The table widget has no object name, so looking for "table" finds nothing and lands
        // here.
        if (!target) target = w.table;
        target->setFocus();
        QTest::keyClick(target, c.key, c.mods);
        EXPECT_EQ(log, QStringList({QString::fromLatin1(c.triggered)}));
    }
    EXPECT_EQ(w.edit->text(), "um dois") << "the keys never reached the edit";
}

TEST_F(PopupMenuTest, DisabledItemsLeaveTheKeyToTheControl) {
    windowMenu->item(QStringLiteral("Exclui1"))->setEnabled(false);
    w.edit->setFocus();
    // The constructor's text leaves the cursor at the end, where deleting a word forward would
    // change nothing; from 0 it has a word to remove.
    w.edit->setCursorPosition(0);
    QTest::keyClick(w.edit, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_NE(w.edit->text(), "um dois") << "the edit deleted a word";
}

TEST_F(PopupMenuTest, AFailingItemReachesTheHook) {
    uitest::HookCapture hook;
    windowMenu->addItem(QStringLiteral("Filtro1"), QStringLiteral("&Filtro"), QKeySequence(Qt::CTRL | Qt::Key_F),
                        [] { throw db::DatabaseError(QStringLiteral("filtro inválido")); });
    w.code->setFocus();
    // The exception is thrown inside the key's handling; it must end in the hook and not travel on
    // through Qt's event code.
    QTest::keyClick(w.code, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(hook.messages, QStringList({QString::fromUtf8("filtro inválido")}));
    EXPECT_EQ(windowMenu->item(QStringLiteral("Filtro1"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
}

TEST_F(PopupMenuTest, ItemsCanClickButtons) {
    QPushButton button;
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    QAction* a = windowMenu->addItem(QStringLiteral("Imprime1"), QStringLiteral("&Imprime"),
                                     QKeySequence(Qt::CTRL | Qt::Key_P), &button);
    a->trigger();
    button.setEnabled(false);
    w.edit->setFocus();
    // The direct trigger() made the count 1; the shortcut must leave it there while the button is
    // disabled.
    QTest::keyClick(w.edit, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(clicks, 1) << "a disabled button is not clicked";
}

TEST_F(PopupMenuTest, F3InACodeFieldPressesItsSearchButton) {
    QPushButton search(&w.window);
    int clicks = 0;
    QObject::connect(&search, &QPushButton::clicked, [&] { ++clicks; });
    // F3 is bound twice, here for the whole window and below for the code field alone, so the test
    // can tell which one wins.
    windowMenu->addItem(QStringLiteral("Pesquisar1"), QStringLiteral("&Pesquisar"), QKeySequence(Qt::Key_F3),
                        [this] { log << "Pesquisar1"; });
    ui::bindSearchKey(w.code, &search);
    w.code->setFocus();
    QTest::keyClick(w.code, Qt::Key_F3);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(log.isEmpty()) << "the field's own key comes first";
    search.setEnabled(false);
    QTest::keyClick(w.code, Qt::Key_F3);
    EXPECT_EQ(clicks, 1);
    w.edit->setFocus();
    QTest::keyClick(w.edit, Qt::Key_F3);
    EXPECT_EQ(clicks, 1) << "only in its own field";
    // One entry, from the edit: the earlier F3 in the code field with its button disabled did not
    // fall through to the menu item either.
    EXPECT_EQ(log, QStringList({"Pesquisar1"}));
}

}  // namespace
