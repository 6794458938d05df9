#include "platform/ui/Refusal.h"

#include <QStackedWidget>
#include <QTabWidget>

namespace ui {

namespace {
bool movendoFoco = false;
int focoMovido = 0;
}  // namespace

bool Refusal::movingFocus() { return movendoFoco; }

int Refusal::focusMoves() { return focoMovido; }

namespace {

// Brings forward the pages (of tab widgets and stacks) that hold `w`, so a
// refusal can send the user to a field on a page that is not showing.
void revealPages(QWidget* w) {
    for (QWidget *child = w, *p = w->parentWidget(); p; child = p, p = p->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(p);
        if (!stack || stack->indexOf(child) < 0 || stack->currentWidget() == child) continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) {
            if (tabs->indexOf(child) >= 0 && tabs->isTabEnabled(tabs->indexOf(child)))
                tabs->setCurrentIndex(tabs->indexOf(child));
        } else {
            stack->setCurrentWidget(child);
        }
    }
}

}  // namespace

void Refusal::show() const {
    MessageDialogs::show(kind_, caption_, text_, MsgButton::Ok);
    QWidget* w = focus_;
    if (w && !w->hasFocus() && w->isEnabled() && w->window()->isVisible() && !w->isVisible()) revealPages(w);
    if (w && w->isEnabled() && w->isVisible()) {
        // The refusal chose where the user goes, also when the focus is
        // already there (the user was leaving a field for the very control
        // that fixes the refusal): the field he left must not take it back.
        ++focoMovido;
        if (w->hasFocus()) return;
        movendoFoco = true;
        w->setFocus();
        movendoFoco = false;
    }
}

}  // namespace ui
