#pragma once
// Text forms of field values: the classic number masks (",0.00", "#,##0",
// "0.00;(0.00);-"), date masks ("dd/mm/yyyy hh:nn") and the default forms
// used when a field has no mask, all written with the process's separators.
#include <QChar>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace db {

// Separators and formats of the process (Brazilian Portuguese by default).
// The module sets them once at load; everything that shows or reads a value
// as text uses them.
struct FormatSettings {
    QChar decimalSeparator = u',';
    QChar thousandSeparator = u'.';
    QChar dateSeparator = u'/';
    QChar timeSeparator = u':';
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");
    QString shortTimeFormat = QStringLiteral("hh:nn");
    QStringList shortMonthNames;  // 12 entries
    QStringList longMonthNames;
    QStringList shortDayNames;  // 7 entries, Sunday first
    QStringList longDayNames;

    FormatSettings();
};

// The settings in use (mutable: change fields to switch).
FormatSettings& formatSettings();

class DisplayFormat {
public:
    // A number through a mask: up to three sections separated by ';'
    // (positive; negative; zero). In a section '0' is a digit always written,
    // '#' a digit written when significant, the first '.' places the decimal
    // separator, a ',' before it asks for thousands separators, "..." and
    // '...' are literal text, and anything else is written as it stands.
    // The value is rounded half away from zero to the section's decimals;
    // a value that rounds to zero takes the zero section when there is one
    // and never shows a minus sign. A negative value without a negative
    // section gets '-' before its first digit. An empty mask gives floatToText.
    static QString formatFloat(const QString& format, double value);

    // A date-time through a mask: d dd ddd dddd, m mm mmm mmmm (minutes when
    // right after an hour), yy yyyy, h hh, n nn, s ss, z zzz, am/pm, a/p,
    // c (the default form), '/' and ':' as the settings' separators, quoted
    // literals. An empty mask gives dateTimeToText; an invalid date gives "".
    static QString formatDateTime(const QString& format, const QDateTime& value);

    // Shortest form of a number (up to 15 significant digits) with the
    // decimal separator: 1234.5 -> "1234,5", 2026 -> "2026".
    static QString floatToText(double value);
    // The short date, followed by the long time when the time is not midnight.
    static QString dateTimeToText(const QDateTime& value);

    // Reads a number typed by a user: the decimal separator of the settings
    // (or '.', when no decimal separator is present and the dots do not
    // group thousands), optional thousands separators, optional sign.
    static bool parseFloat(const QString& text, double* value);
    // Reads a date (in the order of the short date format) with an optional
    // time "hh:nn[:ss]"; also accepts ISO "yyyy-mm-dd[Thh:nn:ss]". Two-digit
    // years fall in 1950..2049.
    static bool parseDateTime(const QString& text, QDateTime* value);
};

}  // namespace db
