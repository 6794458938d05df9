/*
 * Turns F3 in a field into a click on its search button, through an action the field owns and the
 * key dispatcher knows.
 */
#include "platform/ui/SearchKey.h"

#include <QAbstractButton>
#include <QAction>
#include <QPointer>
#include <QWidget>

#include "platform/ui/KeyDispatcher.h"

namespace ui {

void bindSearchKey(QWidget* field, QAbstractButton* button) {
    if (!field || !button) return;
    auto* action = new QAction(field);
    action->setObjectName(QStringLiteral("searchKey"));
    action->setShortcut(QKeySequence(Qt::Key_F3));
    action->setShortcutContext(Qt::WidgetShortcut);
    // The button can be destroyed before the field, so the action keeps a guarded pointer and
    // tests it at each press.
    QPointer<QAbstractButton> target(button);
    QObject::connect(action, &QAction::triggered, field, [target] {
        if (target && target->isEnabled()) target->click();
    });
    KeyDispatcher::add(field, action);
}

}  // namespace ui
