/*
 * Fills the combo with the lookup query's rows and keeps the selected row, the stored key and an
 * optional bound field in step. Signals from the list source lead to fillList(), which rebuilds
 * the items and then restores the selection. A record change on the link goes through
 * loadFromField() to setKeyValue(). A user's choice enters at onActivated(), which moves the
 * lookup query and either writes the field or sets the key directly. The selection follows key_,
 * which survives a refill even when no row currently matches it.
 */
#include "platform/ui/DBLookupComboBox.h"

#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/Guard.h"

namespace ui {

DBLookupComboBox::DBLookupComboBox(QWidget* parent) : QComboBox(parent), link_(this) {
    setEditable(false);
    connect(&link_, &FieldLink::recordChanged, this, &DBLookupComboBox::loadFromField);
    // Connected before any handler of the window, so the key is in place
    // (and the lookup query on its row) when the window hears of the choice.
    connect(this, &QComboBox::activated, this, &DBLookupComboBox::onActivated);
}

void DBLookupComboBox::setListSource(db::DataSource* source) {
    // Without this, the previous source would go on refilling a list that no longer belongs to it.
    if (listSource_) disconnect(listSource_, nullptr, this, nullptr);
    listSource_ = source;
    if (source) {
        connect(source, &db::DataSource::dataSetChanged, this, &DBLookupComboBox::fillList);
        connect(source, &db::DataSource::recordInserted, this, &DBLookupComboBox::fillList);
        connect(source, &db::DataSource::recordRemoved, this, &DBLookupComboBox::fillList);
        connect(source, &db::DataSource::dataChanged, this, &DBLookupComboBox::fillList);
        connect(source, &QObject::destroyed, this, &DBLookupComboBox::fillList);
    }
    fillList();
}

void DBLookupComboBox::setKeyField(const QString& name) {
    keyField_ = name;
    fillList();
}

void DBLookupComboBox::setListField(const QString& name) {
    listField_ = name;
    fillList();
}

bool DBLookupComboBox::sameKey(const QVariant& a, const QVariant& b) { return db::sameValue(a, b); }

// Reads the lookup rows without moving the lookup query.
void DBLookupComboBox::fillList() {
    // clear() and addItem() move the current index; blocking keeps those intermediate states from
    // listeners.
    const QSignalBlocker block(this);
    clear();
    db::Query* q = listSource_ && listSource_->enabled() ? listSource_->dataSet() : nullptr;
    db::Field* key = q && q->isActive() ? q->findField(keyField_) : nullptr;
    db::Field* shown = q && q->isActive() ? q->findField(listField_.isEmpty() ? keyField_ : listField_) : nullptr;
    if (key && shown) {
        const bool read = readForDisplay<bool>([&] {
            for (int row = 0; row < q->recordCount(); ++row) {
                // Items are added in row order, one per record, and onActivated() relies on this
                // to turn an index back into a record number.
                db::Query::RowScope scope(*q, row);
                addItem(shown->displayText(), key->value());
            }
            return true;
        });
        if (!read) clear();  // rows that cannot be read: nothing to offer
    }
    if (link_.field()) {
        loadFromField();
    } else {
        select(key_);
    }
}

void DBLookupComboBox::select(const QVariant& key) {
    int found = -1;
    // The first match wins; a null key skips the search, so found stays -1 and the combo shows no
    // choice.
    for (int i = 0; i < count() && found < 0 && !key.isNull(); ++i)
        if (sameKey(itemData(i), key)) found = i;
    const QSignalBlocker block(this);
    setCurrentIndex(found);
}

void DBLookupComboBox::setKeyValue(const QVariant& key) {
    select(key);
    // The row is reselected even for an equal key, because the items may have been rebuilt, but
    // only a different key is stored and announced.
    if (sameKey(key, key_)) return;
    key_ = key;
    emit keyValueChanged(key_);
}

void DBLookupComboBox::loadFromField() {
    db::Field* f = link_.field();
    if (!f && link_.fieldName().isEmpty()) return;  // not bound: keyValue is the combo's own
    setKeyValue(readForDisplay<QVariant>([&] { return f ? f->value() : QVariant(); }));
}

void DBLookupComboBox::onActivated(int index) {
    // Taken before the lookup query moves, since a refill triggered by that move would invalidate
    // the index.
    const QVariant key = itemData(index);
    guarded([&] {
        // Items count from 0 and records from 1: choosing index 0 goes to record 1.
        if (db::Query* q = listSource_ ? listSource_->dataSet() : nullptr; q && q->isActive())
            q->setRecNo(index + 1);
        if (link_.fieldName().isEmpty()) {
            setKeyValue(key);
            return;
        }
        db::Field* f = link_.field();
        if (f && link_.edit()) f->setValue(key);
    });
    // The field has the last word: if it still holds 3 after the user picked 7, key_ stays 3 and
    // its row is selected again.
    if (!link_.fieldName().isEmpty()) loadFromField();
    select(key_);  // a refused choice shows the previous row again
}

}  // namespace ui
