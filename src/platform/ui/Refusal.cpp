#include "platform/ui/Refusal.h"

namespace ui {

namespace {
bool movendoFoco = false;
}  // namespace

bool Refusal::movingFocus() { return movendoFoco; }

void Refusal::show() const {
    MessageDialogs::show(kind_, caption_, text_, MsgButton::Ok);
    QWidget* w = focus_;
    if (w && !w->hasFocus() && w->isEnabled() && w->isVisible()) {
        movendoFoco = true;
        w->setFocus();
        movendoFoco = false;
    }
}

}  // namespace ui
