#pragma once
// Oracle's conversions between numbers, dates and text: the implicit text of
// a number, number masks (TO_CHAR / TO_NUMBER) and date formats (TO_CHAR /
// TO_DATE), and decimal rounding. Dates are day numbers counted from
// 1899-12-30. Failures throw FormatError with a message naming what is wrong.
#include <QString>
#include <optional>
#include <stdexcept>

namespace db::oracle {

class FormatError : public std::runtime_error {
public:
    explicit FormatError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// The session's national language settings that the conversions use.
struct Nls {
    QChar decimal = QLatin1Char('.');  // D of a number mask
    QChar group = QLatin1Char(',');    // G of a number mask
    bool portuguese = false;           // month and day names
    QString dateFormat = QStringLiteral("DD-MON-RR");  // TO_DATE without a format
};

// The text of a number in Oracle's implicit conversion: the shortest decimal
// form, no trailing zeros, no zero before the point (2026, .5, -.5, 1234.5).
QString numberText(double v);
// A number read from text as Oracle's implicit conversion reads it (blanks
// around, sign, point, exponent); nothing when the text is no number.
std::optional<double> parseNumberText(const QString& text);

// Rounding on decimal digits (negative digits round left of the point):
// half away from zero, and truncation towards zero.
double roundDigits(double v, int digits);
double truncDigits(double v, int digits);

// Whether a format is a number mask (9, 0, point, comma, D, G, S, MI, PR,
// FM) rather than a date format: it holds a 9 or a 0.
bool isNumberFormat(const QString& format);
QString formatNumber(double v, const QString& mask, const Nls& nls);
double parseNumber(const QString& text, const QString& mask, const Nls& nls);

QString formatDate(double dayNumber, const QString& format, const Nls& nls);
double parseDate(const QString& text, const QString& format, const Nls& nls);

}  // namespace db::oracle
