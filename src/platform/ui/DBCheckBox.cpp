/*
 * Keeps a check box in step with one field of the current record. load() draws the tick from the
 * field's text, and a click writes the other text into the field and then calls load(), so the
 * tick never comes from the click itself.
 */
#include "platform/ui/DBCheckBox.h"

#include "platform/db/Field.h"
#include "platform/ui/Guard.h"

namespace ui {

DBCheckBox::DBCheckBox(QWidget* parent) : QCheckBox(parent), link_(this) {
    connect(&link_, &FieldLink::recordChanged, this, &DBCheckBox::load);
    load();
}

void DBCheckBox::setValueChecked(const QString& v) {
    checked_ = v;
    load();
}

void DBCheckBox::setValueUnchecked(const QString& v) {
    unchecked_ = v;
    load();
}

void DBCheckBox::load() {
    db::Field* f = link_.field();
    const bool on = readForDisplay<bool>(
        [&] { return f && !f->isNull() && f->asString().compare(checked_, Qt::CaseInsensitive) == 0; });
    setChecked(on);
}

void DBCheckBox::nextCheckState() {
    // The box shows what the field holds: it changes only through the field.
    const bool want = !isChecked();
    guarded([&] {
        db::Field* f = link_.field();
        if (!f || !link_.edit()) return;
        f->setAsString(want ? checked_ : unchecked_);
    });
    // Reached also when edit() was refused, so the box falls back to the value the field still
    // holds.
    load();
}

}  // namespace ui
