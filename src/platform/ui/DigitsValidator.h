#pragma once
// Refuses a number typed with more digits before the decimal separator than
// its column holds (NUMBER(p,s): p-s), so a user meets the precision while
// typing. Decimals beyond the scale are left alone: the database rounds them.
// The text is read as DisplayFormat::parseFloat reads it (decimal separator
// of the settings; dots as thousands separators when they group by three).
#include <QValidator>

namespace ui {

class DigitsValidator : public QValidator {
    Q_OBJECT
public:
    explicit DigitsValidator(QObject* parent = nullptr) : QValidator(parent) {}

    // The most digits before the decimal separator (0: no limit).
    void setIntegerDigits(int digits) { digits_ = digits; }
    int integerDigits() const { return digits_; }

    State validate(QString& input, int& pos) const override;
    // Digits before the decimal separator of a typed number.
    static int integerDigitsOf(const QString& text);

private:
    int digits_ = 0;
};

}  // namespace ui
