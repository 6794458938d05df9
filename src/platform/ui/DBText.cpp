#include "platform/ui/DBText.h"

#include "platform/db/Field.h"
#include "platform/ui/Guard.h"

namespace ui {

DBText::DBText(QWidget* parent) : QLabel(parent), link_(this) {
    setTextFormat(Qt::PlainText);
    connect(&link_, &FieldLink::recordChanged, this, &DBText::load);
}

void DBText::load() {
    db::Field* f = link_.field();
    // A value that cannot be formatted shows nothing rather than breaking
    // the refresh of the other controls.
    setText(readForDisplay<QString>([&] { return f ? f->displayText() : QString(); }));
}

}  // namespace ui
