#pragma once
// Keys that belong to a part of a window rather than to the focused control:
// a pop-up menu's shortcuts, F3 in a code field. While the focus is in a
// scope widget (or any widget inside it), a key matching an enabled
// action's shortcut triggers that action before the focused control sees
// the key (so Ctrl+Del reaches the menu even inside a text edit). When
// several scopes hold the key, the innermost one wins (the focused field's
// own key before its panel's menu before the window's menu), as menus
// attached to nested controls behave. Triggered actions run guarded.
#include <QObject>
#include <QPointer>
#include <vector>

class QAction;
class QKeyEvent;
class QWidget;

namespace ui {

class KeyDispatcher : public QObject {
    Q_OBJECT
public:
    static void add(QWidget* scope, QAction* action);
    static void remove(QWidget* scope, QAction* action);
    // The action a key would trigger with the focus in `focus`, or null.
    static QAction* actionFor(QWidget* focus, const QKeyEvent* e);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    KeyDispatcher();
    static KeyDispatcher& instance();

    struct Entry {
        QPointer<QWidget> scope;
        QPointer<QAction> action;
    };
    std::vector<Entry> entries_;
};

}  // namespace ui
