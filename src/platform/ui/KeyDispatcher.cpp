/*
 * Filters the events of the whole application to give registered actions their keys before the
 * focused widget. A key is looked up first as a ShortcutOverride, which is accepted to keep it
 * from Qt's own shortcuts, and again as the KeyPress that follows, which triggers the action. Both
 * steps use the same search through one shared list of scope and action pairs.
 */
#include "platform/ui/KeyDispatcher.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <climits>

#include "platform/ui/Guard.h"

namespace ui {
namespace {

// The keypad's Enter is the same key as Return for a shortcut.
QKeyCombination normalized(QKeyCombination k) {
    Qt::Key key = k.key() == Qt::Key_Enter ? Qt::Key_Return : k.key();
    return QKeyCombination(k.keyboardModifiers() & ~Qt::KeypadModifier, key);
}

// Only single-key shortcuts count: a sequence such as Ctrl+K, Ctrl+C never matches. `pressed` must
// already be normalized.
bool matches(const QAction* a, QKeyCombination pressed) {
    for (const QKeySequence& s : a->shortcuts())
        if (s.count() == 1 && normalized(s[0]) == pressed) return true;
    return false;
}

}  // namespace

KeyDispatcher::KeyDispatcher() : QObject(qApp) { qApp->installEventFilter(this); }

KeyDispatcher& KeyDispatcher::instance() {
    // The dispatcher is a child of the application and dies with it; the QPointer then turns null,
    // and the next use creates a new one.
    static QPointer<KeyDispatcher> self;
    if (!self) self = new KeyDispatcher;
    return *self;
}

void KeyDispatcher::add(QWidget* scope, QAction* action) {
    if (!scope || !action) return;
    auto& entries = instance().entries_;
    for (const Entry& e : entries)
        if (e.scope == scope && e.action == action) return;
    entries.push_back({scope, action});
}

void KeyDispatcher::remove(QWidget* scope, QAction* action) {
    auto& entries = instance().entries_;
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const Entry& e) { return e.scope == scope && e.action == action; }),
                  entries.end());
}

QAction* KeyDispatcher::actionFor(QWidget* focus, const QKeyEvent* e) {
    if (!focus || e->key() == 0 || e->key() == Qt::Key_unknown) return nullptr;
    switch (e->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr: return nullptr;
    default: break;
    }
    const QKeyCombination pressed = normalized(e->keyCombination());
    auto& entries = instance().entries_;
    // Entries whose widget or action was destroyed are dropped here, since the loop below
    // dereferences the actions unchecked.
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& x) { return !x.scope || !x.action; }),
                  entries.end());
    QAction* best = nullptr;
    int bestDepth = INT_MAX;
    for (const Entry& x : entries) {
        if (!x.action->isEnabled() || !matches(x.action, pressed)) continue;
        // How far the scope is above the focused widget, within its window.
        int depth = 0;
        // For an edit inside a panel inside a window, a scope on the edit has depth 0, on the
        // panel 1 and on the window 2. The scope is compared before the window test, so the window
        // itself can match but nothing above it can.
        const QWidget* w = focus;
        while (w && w != x.scope) {
            if (w->isWindow()) {
                w = nullptr;
                break;
            }
            w = w->parentWidget();
            ++depth;
        }
        // The strict comparison lets the action registered first win when two share the same
        // depth.
        if (w && depth < bestDepth) {
            best = x.action;
            bestDepth = depth;
        }
    }
    return best;
}

bool KeyDispatcher::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w) return false;
    auto* ke = static_cast<QKeyEvent*>(e);
    QAction* a = actionFor(w, ke);
    if (!a) return false;
    e->accept();
    if (e->type() == QEvent::KeyPress) {
        // The override was taken above, so the key arrives here as a key
        // press; Qt's own shortcut handling never saw it.
        QPointer<QAction> guard(a);
        guarded([&] {
            if (guard) guard->trigger();
        });
    }
    // Stops the event here, so the focused widget does not also act on the key.
    return true;
}

}  // namespace ui
