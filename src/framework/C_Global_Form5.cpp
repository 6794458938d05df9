/*
 * Builds the two base windows of this family in layers: the first constructor sets up the tool bar
 * strip, and the second adds an exit button, an Esc menu item, their translations and the Enter
 * handling. Esc and the button share one path, since the menu item clicks the button and the
 * button's handler closes the window. Buttons go through addToolButton, which refits the strip
 * after each one.
 */
#include "framework/C_Global_Form5.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QVBoxLayout>

#include "framework/Legendas.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/ToolBarStrip.h"

namespace {

// Changes only the WindowText role on a copy of the palette; child widgets without a colour of
// their own inherit it.
void setFontColor(QWidget* w, const QColor& color) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, color);
    w->setPalette(p);
}

}  // namespace

TF_Global_Form5::TF_Global_Form5(QWidget* parent) : framework::Form(parent) {
    setObjectName(QStringLiteral("F_Global_Form5"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setBorderStyle(BorderStyle::Single);
    setFontColor(this, Qt::white);
    resize(398, 210);

    const ui::ToolBarStrip strip = ui::makeToolBarStrip(this);
    Panel_ToolBar = strip.panel;
    Bevel_Panel = strip.bevel;
    Panel_TopToolBar = strip.spacer;
    ToolBar1 = strip.toolBar;

    // Added before any button, so the separator stands ahead of B_Sair and whatever derived
    // windows append.
    Panel_Separator_1 = new ui::Panel(ToolBar1);
    Panel_Separator_1->setObjectName(QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setBevelOuter(ui::Panel::Bevel::None);
    Panel_Separator_1->setColor(Qt::white);
    Panel_Separator_1->setFixedWidth(1);
    ToolBar1->addWidget(Panel_Separator_1);

    placeToolBarStrip(Panel_ToolBar);
}

ui::SpeedButton* TF_Global_Form5::addToolButton(const QString& name, const QString& caption, const QString& hint,
                                                const QString& glyph) {
    ui::SpeedButton* b = ToolBar1->addButton(name, caption, hint, glyph, 65);
    b->setGlyphLayout(ui::SpeedButton::GlyphLayout::Above);
    b->setIconSize(QSize(10, 10));
    // The caption under its glyph is held whole: the strip grows to it.
    ui::fitToolBarStrip({Panel_ToolBar, Panel_TopToolBar, ToolBar1, Bevel_Panel});
    return b;
}

TF_Single_Form5::TF_Single_Form5(QWidget* parent) : TF_Global_Form5(parent) {
    setObjectName(QStringLiteral("F_Single_Form5"));
    setBorderStyle(BorderStyle::Sizeable);
    setBorderIcons(biSystemMenu | biMinimize);
    // Without the key preview FormKeyPress would not be called and Enter would stay with the
    // focused control.
    setKeyPreview(true);
    setFontColor(this, Qt::black);

    B_Sair = addToolButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a tela"),
                           QStringLiteral("sair"));
    ui::bind(B_Sair, &QAbstractButton::clicked, this, [this] { B_SairClick(); });

    PopupMenu3 = new ui::PopupMenu(this, QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addItem(QStringLiteral("Sair1"), QStringLiteral("&Sair"), QKeySequence(Qt::Key_Escape),
                                [this] { Sair1Click(); });

    auto* lang = new ui::LangComponent(this);
    lang->setObjectName(QStringLiteral("siLang_F_Single_Form5"));
    lang->addTexts({
        legenda::texto("B_Sair", legenda::kSair),
        legenda::texto("Sair1", legenda::kSair),
        {"B_Sair", "toolTip", "Fechar a tela", "Cierra la pantalla", "Closes the window"},
    });
    // Applied last, once B_Sair and Sair1 exist under the names the rows use.
    lang->apply();
}

void TF_Single_Form5::FormCreate() {
    TF_Global_Form5::FormCreate();
    // Delivers pending events before a derived FormCreate continues after its base call, so
    // handlers may run while the window is only partly set up.
    QCoreApplication::processEvents();
}

void TF_Single_Form5::FormKeyPress(QChar& Key) {
    TF_Global_Form5::FormKeyPress(Key);
    // Key is tested after the base handler, so an Enter swallowed there is not handled twice. True
    // leaves the key to a memo.
    if (Key == QChar(13)) enterKey(Key, true);
}

// Goes through the button, so a disabled B_Sair also stops Esc from closing the window.
void TF_Single_Form5::Sair1Click() { B_Sair->click(); }
