#include "platform/ui/PopupMenu.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>

#include "platform/ui/Guard.h"
#include "platform/ui/KeyDispatcher.h"

namespace ui {

PopupMenu::PopupMenu(QWidget* owner, const QString& name) : QMenu(owner) {
    setObjectName(name);
    if (owner) attachTo(owner);
}

QAction* PopupMenu::addItem(const QString& name, const QString& caption, const QKeySequence& shortcut,
                            std::function<void()> handler) {
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    a->setShortcut(shortcut);
    // Qt's own shortcut handling only while the menu itself is open; the
    // dispatcher handles the attached widgets.
    a->setShortcutContext(Qt::WidgetShortcut);
    if (handler) ui::bind(a, &QAction::triggered, this, std::move(handler));
    addAction(a);
    for (const QPointer<QWidget>& w : attached_)
        if (w) KeyDispatcher::add(w, a);
    return a;
}

QAction* PopupMenu::addItem(const QString& name, const QString& caption, const QKeySequence& shortcut,
                            QAbstractButton* clicks) {
    QPointer<QAbstractButton> button(clicks);
    return addItem(name, caption, shortcut, [button] {
        if (button) button->click();
    });
}

QAction* PopupMenu::addSeparatorItem(const QString& name) {
    QAction* a = addSeparator();
    a->setObjectName(name);
    return a;
}

QAction* PopupMenu::item(const QString& name) const {
    for (QAction* a : actions())
        if (a->objectName() == name) return a;
    return nullptr;
}

void PopupMenu::attachTo(QWidget* w) {
    if (!w) return;
    for (const QPointer<QWidget>& x : attached_)
        if (x == w) return;
    attached_ << w;
    for (QAction* a : actions())
        if (!a->isSeparator()) KeyDispatcher::add(w, a);
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(w, &QWidget::customContextMenuRequested, this, [this, w](const QPoint& pos) { popupFor(w, pos); });
}

QList<QWidget*> PopupMenu::attachedWidgets() const {
    QList<QWidget*> out;
    for (const QPointer<QWidget>& w : attached_)
        if (w) out << w;
    return out;
}

void PopupMenu::popupFor(QWidget* w, const QPoint& pos) {
    // Scroll areas report the position in their viewport.
    auto* area = qobject_cast<QAbstractScrollArea*>(w);
    popup((area ? area->viewport() : w)->mapToGlobal(pos));
}

}  // namespace ui
