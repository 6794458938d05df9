/*
 * Translates between a field's text and a radio item in both directions. load() looks for the item
 * whose valueOf() equals the field's text, and userChose() writes the valueOf() of the chosen
 * item, so both use the same mapping.
 */
#include "platform/ui/DBRadioGroup.h"

#include "platform/db/Field.h"
#include "platform/ui/Guard.h"

namespace ui {

DBRadioGroup::DBRadioGroup(QWidget* parent) : RadioGroup(parent), link_(this) {
    connect(&link_, &FieldLink::recordChanged, this, &DBRadioGroup::load);
}

void DBRadioGroup::setValues(const QStringList& values) {
    values_ = values;
    load();
}

QString DBRadioGroup::valueOf(int index) const {
    if (index < 0 || index >= items().size()) return {};
    // With values "A" and "B" and three items, index 2 falls back to the third caption.
    return index < values_.size() ? values_[index] : items()[index];
}

void DBRadioGroup::load() {
    db::Field* f = link_.field();
    const int found = readForDisplay<int>(
        [&] {
            if (!f || f->isNull()) return -1;
            const QString v = f->asString();
            // Case is ignored and the first match wins, so "s" checks an item standing for "S".
            for (int i = 0; i < items().size(); ++i)
                if (valueOf(i).compare(v, Qt::CaseInsensitive) == 0) return i;
            return -1;
        },
        -1);
    showIndex(found);
}

bool DBRadioGroup::userChose(int index) {
    bool ok = false;
    guarded([&] {
        db::Field* f = link_.field();
        if (!f || !link_.edit()) return;
        f->setAsString(valueOf(index));
        ok = true;
    });
    return ok;
}

}  // namespace ui
