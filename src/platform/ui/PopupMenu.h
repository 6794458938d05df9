#pragma once
// A context menu whose items carry shortcuts. The menu belongs to an owner
// widget (the window itself, or a control such as a grid) and may be
// attached to further widgets: right-clicking an attached widget opens it,
// and its items' shortcuts work while the focus is anywhere inside an
// attached widget (see KeyDispatcher: the innermost menu wins). A disabled
// item neither shows as choosable nor answers its shortcut. Items run their
// handler guarded.
//
// A widget may offer items of its own (its QWidget::actions, such as a
// grid's export): a menu opened for that widget shows them after its own
// items, below a separator, and drops them again once it is closed.
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <functional>

class QAbstractButton;

namespace ui {

class PopupMenu : public QMenu {
    Q_OBJECT
public:
    explicit PopupMenu(QWidget* owner, const QString& name = {});

    // An item named `name` (its objectName) with a caption ('&' marks the
    // accelerator), a shortcut and a handler.
    QAction* addItem(const QString& name, const QString& caption, const QKeySequence& shortcut,
                     std::function<void()> handler);
    // An item that clicks a button (nothing while the button is disabled).
    QAction* addItem(const QString& name, const QString& caption, const QKeySequence& shortcut,
                     QAbstractButton* clicks);
    QAction* addSeparatorItem(const QString& name);
    // The item of that name, or null.
    QAction* item(const QString& name) const;

    // Opens on right-click in `w`; the shortcuts work inside `w` too.
    void attachTo(QWidget* w);
    QList<QWidget*> attachedWidgets() const;
    // The menu last attached to `w`, or null.
    static PopupMenu* attachedTo(const QWidget* w);

    // Opens at `globalPos` for `w` (an attached widget or a control inside
    // one), with the items `w` offers.
    void popupFor(QWidget* w, const QPoint& globalPos);

private:
    void requested(QWidget* w, const QPoint& pos);
    void dropOffered();

    QList<QPointer<QWidget>> attached_;
    // The items of the widget the menu was last opened for.
    QList<QPointer<QAction>> offered_;
};

}  // namespace ui
