#include "platform/ui/Refusal.h"

namespace ui {

void Refusal::show() const {
    MessageDialogs::show(kind_, caption_, text_, MsgButton::Ok);
    QWidget* w = focus_;
    if (w && !w->hasFocus() && w->isEnabled() && w->isVisible()) w->setFocus();
}

}  // namespace ui
