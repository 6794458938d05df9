/*
 * Ties a QMenu to widgets, so that a right-click opens it and its items' shortcuts reach
 * KeyDispatcher. Attached widgets are kept in attached_, and a process-wide list of menus lets
 * attachedTo() search from the widget's side. Opening goes through popupFor(), which appends the
 * actions the widget offers and records them in offered_; dropOffered() takes them out after the
 * menu hides or before the next opening.
 */
#include "platform/ui/PopupMenu.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>

#include "platform/ui/Guard.h"
#include "platform/ui/KeyDispatcher.h"

namespace ui {
namespace {

// Every menu alive, to find the one attached to a widget.
QList<QPointer<PopupMenu>>& menus() {
    static QList<QPointer<PopupMenu>> list;
    return list;
}

}  // namespace

PopupMenu::PopupMenu(QWidget* owner, const QString& name) : QMenu(owner) {
    setObjectName(name);
    // Destroyed menus leave null pointers behind; they are cleared here so the list does not keep
    // growing.
    menus().removeAll(nullptr);
    menus() << this;
    if (owner) attachTo(owner);
    // Dropped once the chosen item has run (it runs after the menu hides).
    connect(this, &QMenu::aboutToHide, this, [this] {
        QMetaObject::invokeMethod(this, [this] {
            // The menu may have been opened again before this queued call runs, and its new items
            // must then stay.
            if (!isVisible()) dropOffered();
        }, Qt::QueuedConnection);
    });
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
    // Widgets attached earlier learn of the new item here, while attachTo() registers the items
    // already present, so items and widgets may be added in either order.
    for (const QPointer<QWidget>& w : attached_)
        if (w) KeyDispatcher::add(w, a);
    return a;
}

QAction* PopupMenu::addItem(const QString& name, const QString& caption, const QKeySequence& shortcut,
                            QAbstractButton* clicks) {
    // The button may be destroyed before the menu; the item then does nothing.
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
    // A second attachment would connect the signal twice and open the menu twice for one
    // right-click.
    for (const QPointer<QWidget>& x : attached_)
        if (x == w) return;
    attached_ << w;
    for (QAction* a : actions())
        if (!a->isSeparator()) KeyDispatcher::add(w, a);
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(w, &QWidget::customContextMenuRequested, this, [this, w](const QPoint& pos) { requested(w, pos); });
}

PopupMenu* PopupMenu::attachedTo(const QWidget* w) {
    if (!w) return nullptr;
    const QList<QPointer<PopupMenu>>& all = menus();
    // Searched backwards, so among several menus attached to one widget the one created last wins.
    for (auto it = all.crbegin(); it != all.crend(); ++it)
        if (*it && (*it)->attached_.contains(w)) return *it;
    return nullptr;
}

QList<QWidget*> PopupMenu::attachedWidgets() const {
    QList<QWidget*> out;
    for (const QPointer<QWidget>& w : attached_)
        if (w) out << w;
    return out;
}

void PopupMenu::requested(QWidget* w, const QPoint& pos) {
    // Scroll areas report the position in their viewport.
    auto* area = qobject_cast<QAbstractScrollArea*>(w);
    popupFor(w, (area ? area->viewport() : w)->mapToGlobal(pos));
}

void PopupMenu::popupFor(QWidget* w, const QPoint& globalPos) {
    // Items from the previous opening may still be there if their queued removal has not run yet.
    dropOffered();
    const QList<QAction*> own = w ? w->actions() : QList<QAction*>();
    if (!own.isEmpty()) {
        // The separator is recorded too, so it leaves with the rest: a menu of 3 items opened for
        // a widget offering 2 shows 6 entries, 3 of them in offered_. A menu without items gets no
        // separator.
        if (!actions().isEmpty()) offered_ << addSeparator();
        for (QAction* a : own) {
            addAction(a);
            offered_ << a;
        }
    }
    popup(globalPos);
}

void PopupMenu::dropOffered() {
    for (const QPointer<QAction>& a : offered_) {
        if (!a) continue;
        removeAction(a);
        // Actions with another parent are only taken out of the menu, since the widget still uses
        // them.
        if (a->parent() == this) delete a;  // the separator
    }
    offered_.clear();
}

}  // namespace ui
