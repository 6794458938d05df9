#include "platform/ui/DigitsValidator.h"

#include <QRegularExpression>

#include "platform/db/DisplayFormat.h"

namespace ui {

int DigitsValidator::integerDigitsOf(const QString& text) {
    const db::FormatSettings& fs = db::formatSettings();
    qsizetype end = text.indexOf(fs.decimalSeparator);
    if (end < 0 && fs.thousandSeparator == u'.') {
        // Without the decimal comma a dot is a decimal point, unless the dots
        // group the digits by three ("1.234.567").
        static const QRegularExpression grouped(QStringLiteral("^\\s*[-+]?\\d{1,3}(\\.\\d{3})+\\s*$"));
        if (!grouped.match(text).hasMatch()) end = text.indexOf(u'.');
    }
    if (end < 0) end = text.size();
    int digits = 0;
    for (qsizetype i = 0; i < end; ++i)
        if (text.at(i).isDigit()) ++digits;
    return digits;
}

QValidator::State DigitsValidator::validate(QString& input, int&) const {
    if (digits_ > 0 && integerDigitsOf(input) > digits_) return Invalid;
    return Acceptable;
}

}  // namespace ui
