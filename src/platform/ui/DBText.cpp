#include "platform/ui/DBText.h"

#include "platform/db/Field.h"

namespace ui {

DBText::DBText(QWidget* parent) : QLabel(parent), link_(this) {
    setTextFormat(Qt::PlainText);
    connect(&link_, &FieldLink::recordChanged, this, &DBText::load);
}

void DBText::load() {
    db::Field* f = link_.field();
    QString t;
    try {
        if (f) t = f->displayText();
    } catch (...) {
        // A value that cannot be formatted shows nothing rather than
        // breaking the refresh of the other controls.
    }
    setText(t);
}

}  // namespace ui
