#include "platform/ui/DBComboBox.h"

#include "platform/db/Field.h"
#include "platform/ui/Guard.h"

namespace ui {

DBComboBox::DBComboBox(QWidget* parent) : QComboBox(parent), link_(this) {
    setEditable(false);
    connect(&link_, &FieldLink::recordChanged, this, &DBComboBox::load);
    // Connected before any handler of the window, so the field holds the
    // choice when the window hears of it.
    connect(this, &QComboBox::activated, this, &DBComboBox::onActivated);
    load();
}

void DBComboBox::setItems(const QStringList& items) {
    const QSignalBlocker block(this);
    clear();
    addItems(items);
    load();
}

QStringList DBComboBox::items() const {
    QStringList out;
    for (int i = 0; i < count(); ++i) out << itemText(i);
    return out;
}

void DBComboBox::setValues(const QStringList& values) {
    values_ = values;
    load();
}

QString DBComboBox::valueOf(int index) const {
    if (index < 0 || index >= count()) return {};
    return index < values_.size() ? values_[index] : itemText(index);
}

void DBComboBox::load() {
    db::Field* f = link_.field();
    const int found = readForDisplay<int>(
        [&] {
            if (!f || f->isNull()) return -1;
            const QString v = f->asString();
            for (int i = 0; i < count(); ++i)
                if (valueOf(i).compare(v, Qt::CaseInsensitive) == 0) return i;
            return -1;
        },
        -1);
    setCurrentIndex(found);
}

void DBComboBox::onActivated(int index) {
    guarded([&] {
        db::Field* f = link_.field();
        if (f && link_.edit()) f->setAsString(valueOf(index));
    });
    load();  // shows what the field holds now, the choice or the old value
}

}  // namespace ui
