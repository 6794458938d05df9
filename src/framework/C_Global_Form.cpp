#include "framework/C_Global_Form.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QVBoxLayout>

#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/KeyDispatcher.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/Refusal.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/ToolBarStrip.h"

namespace framework {
namespace {

// The character a key press types, as the window's key preview sees it:
// 13 for Enter (also with Shift or from the keypad), the typed character
// otherwise; null for keys that type nothing (arrows, function keys, Tab,
// Alt or Ctrl combinations other than the control characters).
QChar typedCharacter(const QKeyEvent* e) {
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return mods ? QChar() : QChar(13);
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab || (mods & Qt::AltModifier)) return {};
    const QString text = e->text();
    return text.size() == 1 ? text.at(0) : QChar();
}

// The control `w` belongs to, when it is one of kind T (a grid's viewport
// belongs to the grid).
template <class T>
T* controlOfKind(QWidget* w, const QWidget* window) {
    for (; w && w != window; w = w->parentWidget())
        if (auto* c = qobject_cast<T*>(w)) return c;
    return nullptr;
}

}  // namespace

// Installed on the application while the window's key preview is on, so the
// window sees a key before the focused control does.
class Form::KeyPreview : public QObject {
public:
    explicit KeyPreview(Form* form) : QObject(form), form_(form) { qApp->installEventFilter(this); }
    ~KeyPreview() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        return form_->previewKey(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(e));
    }

private:
    Form* form_;
};

Form::Form(QWidget* parent) : QWidget(parent, Qt::Window), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    clientLayout_ = new QVBoxLayout(client);
    clientLayout_->setContentsMargins(0, 0, 0, 0);
    clientLayout_->setSpacing(0);
    layout_->addWidget(client, 1);
}

void Form::placeToolBarStrip(QWidget* strip) { layout_->insertWidget(0, strip); }

Form::~Form() { delete keyPreviewFilter_; }

void Form::B_SairClick() { close(); }

void Form::Created() {
    if (created_) return;
    created_ = true;
    ui::guarded([this] { FormCreate(); });
}

void Form::Release() {
    runDestroy();
    deleteLater();
}

void Form::Free() {
    runDestroy();
    delete this;
}

void Form::runDestroy() {
    if (destroyed_) return;
    destroyed_ = true;
    ui::guarded([this] { FormDestroy(); });
}

void Form::setKeyPreview(bool on) {
    if (on == keyPreview()) return;
    if (on) {
        keyPreviewFilter_ = new KeyPreview(this);
    } else {
        delete keyPreviewFilter_;
        keyPreviewFilter_ = nullptr;
    }
}

void Form::setBorderStyle(BorderStyle style) {
    borderStyle_ = style;
    if (style == BorderStyle::Sizeable) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else if (isVisible()) {
        setFixedSize(size());
    }
}

void Form::setBorderIcons(int icons) {
    borderIcons_ = icons;
    Qt::WindowFlags f = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (icons & biSystemMenu) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (icons & biMinimize) f |= Qt::WindowMinimizeButtonHint;
    if (icons & biMaximize) f |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(f);
}

void Form::enterKey(QChar& Key, bool memoTakesEnter) {
    QWidget* control = focusWidget();
    if (auto* grid = controlOfKind<ui::DBGrid>(control, this)) {
        grid->selectNextColumn();
        return;
    }
    if (memoTakesEnter &&
        (controlOfKind<QPlainTextEdit>(control, this) || controlOfKind<QTextEdit>(control, this)))
        return;
    Key = QChar();
    moveToNextControl(control);
}

// The control is left first and the next one chosen afterwards: what the
// control's exit step shows (a panel that the typed value opens) is in
// place by then, so Enter leads into it instead of past it. An exit step
// that put the focus somewhere itself keeps it there; so does a refusal of
// the exit that sends the user back into the control just left.
void Form::moveToNextControl(QWidget* from) {
    if (!from || from->window() != this) {
        focusNextChild();
        return;
    }
    const int refusalMoves = ui::Refusal::focusMoves();
    from->clearFocus();
    if (ui::Refusal::focusMoves() != refusalMoves) return;
    if (QWidget* now = QApplication::focusWidget(); now && now != from && now->window() == this) return;
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        if (w->window() != this || w->focusProxy() || !(w->focusPolicy() & Qt::TabFocus)) continue;
        if (!w->isVisibleTo(this) || !w->isEnabled()) continue;
        w->setFocus(Qt::TabFocusReason);
        return;
    }
    from->setFocus(Qt::TabFocusReason);
}

void Form::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (e->spontaneous()) return;  // the desktop restoring a minimised window
    Created();
    if (!placed_) {
        // The first showing centres the window on its screen and, with a
        // fixed border, fixes its size.
        placed_ = true;
        if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
        if (borderStyle_ == BorderStyle::Single) setFixedSize(size());
    }
    ui::guarded([this] { FormShow(); });
}

bool Form::event(QEvent* e) {
    if (e->type() == QEvent::DeferredDelete) runDestroy();
    return QWidget::event(e);
}

bool Form::previewKey(QWidget* w, QKeyEvent* key) {
    // Only the first delivery, to the focused control (or to the window
    // itself when no control has the focus), not its propagation to parents.
    if (w->window() != this || (w != focusWidget() && !(w == this && !focusWidget()))) return false;
    if (ui::KeyDispatcher::actionFor(w, key)) return false;  // a menu shortcut takes it
    QChar c = typedCharacter(key);
    if (c.isNull()) return false;
    ui::guarded([&] { FormKeyPress(c); });
    return c.isNull();
}

}  // namespace framework

TF_Global_Form::TF_Global_Form(QWidget* parent) : framework::Form(parent) {
    setObjectName(QStringLiteral("F_Global_Form"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setBorderStyle(BorderStyle::Single);
    resize(400, 212);

    const ui::ToolBarStrip strip = ui::makeToolBarStrip(this);
    Panel_ToolBar = strip.panel;
    Bevel_Panel = strip.bevel;
    Panel_TopToolBar = strip.spacer;
    ToolBar1 = strip.toolBar;
    placeToolBarStrip(Panel_ToolBar);
}

TF_Single_Form::TF_Single_Form(QWidget* parent) : TF_Global_Form(parent) {
    setObjectName(QStringLiteral("F_Single_Form"));
    setBorderStyle(BorderStyle::Sizeable);
    setBorderIcons(biSystemMenu | biMinimize);
    setKeyPreview(true);

    B_Sair = ToolBar1->addButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Cerra la pantalla"),
                                 QStringLiteral("sair"));
    ui::bind(B_Sair, &QAbstractButton::clicked, this, [this] { B_SairClick(); });

    PopupMenu3 = new ui::PopupMenu(this, QStringLiteral("PopupMenu3"));
    Sair1 = PopupMenu3->addItem(QStringLiteral("Sair1"), QStringLiteral("&Salir"), QKeySequence(Qt::Key_Escape),
                                [this] { Sair1Click(); });
}

void TF_Single_Form::FormCreate() {
    TF_Global_Form::FormCreate();
    QCoreApplication::processEvents();
}

void TF_Single_Form::FormKeyPress(QChar& Key) {
    TF_Global_Form::FormKeyPress(Key);
    if (Key == QChar(13)) enterKey(Key, false);
}

void TF_Single_Form::Sair1Click() { B_Sair->click(); }
