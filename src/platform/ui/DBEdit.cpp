/*
 * Shows and writes one field as text. aboutToShow sets both typing limits, total length and
 * integer digits, from the field and the text it is about to hold.
 */
#include "platform/ui/DBEdit.h"

#include <algorithm>

#include "platform/db/Field.h"
#include "platform/ui/DigitsValidator.h"

namespace ui {

namespace {
constexpr int kUnlimited = 32767;  // QLineEdit's own default
}

DBEdit::DBEdit(QWidget* parent) : DataLineEdit(parent), digits_(new DigitsValidator(this)) { setValidator(digits_); }

void DBEdit::setMaxLength(int length) {
    ownMaxLength_ = length > 0 ? length : 0;
    aboutToShow(field(), text());
}

QString DBEdit::fieldText(const db::Field& f, bool forEditing) const {
    return forEditing ? f.editText() : f.displayText();
}

void DBEdit::writeField(db::Field& f, const QString& text) { f.setAsString(text); }

void DBEdit::aboutToShow(db::Field* f, const QString& text) {
    int length = ownMaxLength_;
    if (length == 0 && f && f->dataType() == db::FieldType::String && f->size() > 0) length = f->size();
    // QLineEdit cuts text beyond its maximum, so a 12-character value in a field of size 10 raises
    // the limit to 12.
    if (length > 0) length = std::max(length, static_cast<int>(text.size()));
    QLineEdit::setMaxLength(length > 0 ? length : kUnlimited);
    int digits = 0;
    // Precision 10 with scale 2 allows 8 integer digits.
    if (f && f->dataType() == db::FieldType::Float && f->precision() > 0)
        digits = std::max(f->precision() - f->scale(), DigitsValidator::integerDigitsOf(text));
    digits_->setIntegerDigits(digits);
}

}  // namespace ui
