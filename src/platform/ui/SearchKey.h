#pragma once
// F3 in a code field presses its search button (when the button is
// enabled), before any shortcut of the window sees the key.
class QAbstractButton;
class QWidget;

namespace ui {

void bindSearchKey(QWidget* field, QAbstractButton* button);

}  // namespace ui
