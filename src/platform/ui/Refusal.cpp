#include "platform/ui/Refusal.h"

namespace ui {

namespace {
bool movendoFoco = false;
int focoMovido = 0;
}  // namespace

bool Refusal::movingFocus() { return movendoFoco; }

int Refusal::focusMoves() { return focoMovido; }

void Refusal::show() const {
    MessageDialogs::show(kind_, caption_, text_, MsgButton::Ok);
    QWidget* w = focus_;
    if (w && !w->hasFocus() && w->isEnabled() && w->isVisible()) {
        movendoFoco = true;
        ++focoMovido;
        w->setFocus();
        movendoFoco = false;
    }
}

}  // namespace ui
