/*
 * Converts between a field's date and the masked text of the edit, using the shared date text
 * functions both ways.
 */
#include "platform/ui/DBDateEdit.h"

#include "platform/db/Field.h"
#include "platform/ui/DateText.h"

namespace ui {

DBDateEdit::DBDateEdit(QWidget* parent) : DataLineEdit(parent) { setInputMask(dateInputMask()); }

QDate DBDateEdit::date() const { return dateFromText(displayText()); }

QString DBDateEdit::fieldText(const db::Field& f, bool) const {
    if (f.isNull()) return {};
    return dateToText(f.asDateTime().date());
}

void DBDateEdit::writeField(db::Field& f, const QString&) {
    // The shown text, blanks included, is what a refusal quotes.
    const QDate d = dateFromText(displayText());
    // Text that is no date throws in dateFromText, before the field is touched.
    if (d.isNull()) {
        f.clear();
    } else {
        f.setAsDateTime(QDateTime(d, QTime(0, 0)));
    }
}

}  // namespace ui
