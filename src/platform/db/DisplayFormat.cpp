/*
 * Turns numbers and dates into text by mask and reads typed text back, with separators and names
 * taken from one shared FormatSettings at each call. A number passes through splitSections,
 * scanSection and roundedDigits, and render then lays its digits on the parsed section. A date
 * mask is walked in runs of equal letters; formatDateTime and dateTimeToText call each other for
 * the default formats. The parsers return false on bad input and leave the caller's value
 * untouched.
 */
#include "platform/db/DisplayFormat.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <vector>

namespace db {

FormatSettings::FormatSettings() {
    shortMonthNames = {"jan", "fev", "mar", "abr", "mai", "jun",
                       "jul", "ago", "set", "out", "nov", "dez"};
    longMonthNames = {"janeiro", "fevereiro", "março",    "abril",   "maio",     "junho",
                      "julho",   "agosto",    "setembro", "outubro", "novembro", "dezembro"};
    // The week starts on Sunday here, and formatDateTime indexes both day lists that way.
    shortDayNames = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
    longDayNames = {"domingo",      "segunda-feira", "terça-feira", "quarta-feira",
                    "quinta-feira", "sexta-feira",   "sábado"};
}

// One instance for the whole process, returned by reference: a change made through it affects
// every later format and parse.
FormatSettings& formatSettings() {
    static FormatSettings settings;
    return settings;
}

namespace {

// ---- numbers -------------------------------------------------------------

// Sections of a mask split at ';' outside quoted text.
QStringList splitSections(const QString& format) {
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            // Quote marks stay in the section text, because scanSection needs them to recognise
            // literals. A mask such as 0;"a;b" gives two sections, not three.
            if (c == quote) quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    // The last section is added even when empty, so the result has at least one entry and
    // formatFloat can take sections[0] unchecked.
    out << cur;
    return out;
}

// One element of a section, in mask order. Zero and Hash are drawn alike by render; what sets them
// apart is how they count towards the minimum digits in Layout.
struct Token {
    enum Kind { Zero, Hash, Point, Comma, Literal } kind;
    QString text;  // Literal only
};

// The parsed shape of one section.
struct Layout {
    std::vector<Token> tokens;
    int intPlaces = 0;      // '0'/'#' before the point
    int minIntDigits = 0;   // from the first '0' before the point
    int fracPlaces = 0;     // '0'/'#' after the point
    int minFracDigits = 0;  // up to the last '0' after the point
    bool thousands = false;
    bool hasPoint = false;
};

// Parses one section into tokens and counts. For "#,##0.0#" it finds four integer places with the
// first '0' at index 3, hence one required integer digit, and two fraction places of which one is
// required.
Layout scanSection(const QString& section) {
    Layout l;
    int firstZero = -1;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'"' || c == u'\'') {
            const int end = section.indexOf(c, i + 1);
            // An unclosed quote takes the rest of the section as literal text.
            const int stop = end < 0 ? section.size() : end;
            l.tokens.push_back({Token::Literal, section.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == u'0' || c == u'#') {
            l.tokens.push_back({c == u'0' ? Token::Zero : Token::Hash, {}});
            if (l.hasPoint) {
                ++l.fracPlaces;
                // Overwritten at each '0', so a '#' before a later '0' becomes required too: ".#0"
                // needs two digits.
                if (c == u'0') l.minFracDigits = l.fracPlaces;
            } else {
                if (c == u'0' && firstZero < 0) firstZero = l.intPlaces;
                ++l.intPlaces;
            }
        } else if (c == u'.' && !l.hasPoint) {
            // Only the first point is the decimal point; a further one falls through to literal
            // text.
            l.hasPoint = true;
            l.tokens.push_back({Token::Point, {}});
        } else if (c == u',') {
            // Any comma before the point turns on grouping by three, wherever it stands. The token
            // itself prints nothing.
            if (!l.hasPoint) l.thousands = true;
            l.tokens.push_back({Token::Comma, {}});
        } else {
            l.tokens.push_back({Token::Literal, QString(c)});
        }
    }
    l.minIntDigits = firstZero < 0 ? 0 : l.intPlaces - firstZero;
    return l;
}

// |value| rounded half away from zero to `decimals` places, as digit texts.
// The rounding works on the value's 15 significant decimal digits, so 2.675
// (stored as 2.67499999...) rounds to 2.68 as a user expects.
struct Digits {
    QString integer;   // no leading zeros; empty for zero
    QString fraction;  // exactly `decimals` digits
    bool isZero() const {
        if (!integer.isEmpty()) return false;
        for (QChar c : fraction)
            if (c != u'0') return false;
        return true;
    }
};

// Works on decimal digits instead of scaling the double. For 2.675 and two decimals the text is
// 2.67500000000000e+00, keep is 3, the digit at index 3 is 5, and so 2,6,7 becomes 2,6,8.
Digits roundedDigits(double absValue, int decimals) {
    Digits d;
    d.fraction = QString(decimals, u'0');
    if (absValue == 0) return d;
    const QString e = QString::number(absValue, 'e', 14);  // d.dddddddddddddde+XX
    const int ePos = e.indexOf(u'e');
    QString mant = e.left(ePos);
    mant.remove(u'.');
    const int exp = e.mid(ePos + 1).toInt();
    // digits[k] has weight 10^(exp - k); the point sits after index exp.
    std::vector<int> digits;
    for (QChar c : mant) digits.push_back(c.digitValue());
    int pointAt = exp + 1;  // number of integer digits
    // Values below 0.1 get leading zeros so that the point sits before index 0: 0.004 has exp -3
    // and pointAt -2, and the digits become 0,0,4.
    if (pointAt < 0) {
        digits.insert(digits.begin(), static_cast<size_t>(-pointAt), 0);
        pointAt = 0;
    }
    // keep can exceed the 15 digits at hand: 1e20 with two decimals needs 23. Nothing is rounded
    // then, and zeros fill the rest.
    const int keep = pointAt + decimals;
    if (keep < static_cast<int>(digits.size())) {
        const bool up = digits[static_cast<size_t>(keep)] >= 5;
        digits.resize(static_cast<size_t>(keep));
        if (up) {
            // The carry runs left through the nines. When it passes the first digit a new 1 goes
            // in front and the point moves: 9.996 with two decimals becomes 0,0,0 and then 1,0,0,0
            // with pointAt 2, that is 10.00. The same path turns 0.5 with no decimals into 1.
            int k = keep - 1;
            while (k >= 0 && digits[static_cast<size_t>(k)] == 9) digits[static_cast<size_t>(k--)] = 0;
            if (k >= 0) {
                ++digits[static_cast<size_t>(k)];
            } else {
                digits.insert(digits.begin(), 1);
                ++pointAt;
            }
        }
    }
    while (static_cast<int>(digits.size()) < pointAt + decimals) digits.push_back(0);
    QString all;
    for (int v : digits) all += QChar(u'0' + v);
    d.integer = all.left(pointAt);
    while (d.integer.startsWith(u'0')) d.integer.remove(0, 1);
    d.fraction = all.mid(pointAt, decimals);
    return d;
}

QString render(const Layout& l, Digits d, bool minus) {
    const FormatSettings& fs = formatSettings();
    // Without placeholders or a point the value does not appear at all, nor does its minus sign.
    if (l.intPlaces == 0 && l.fracPlaces == 0 && !l.hasPoint) {
        QString out;  // a section of literal text only
        for (const Token& t : l.tokens)
            if (t.kind == Token::Literal) out += t.text;
        return out;
    }
    while (d.fraction.size() > l.minFracDigits && d.fraction.endsWith(u'0')) d.fraction.chop(1);
    QString integer = d.integer;
    // Padding comes before len is taken, so the added zeros count for grouping as well.
    if (integer.size() < l.minIntDigits) integer.prepend(QString(l.minIntDigits - integer.size(), u'0'));
    const int len = static_cast<int>(integer.size());

    QString out;
    // The minus waits for the first digit or the decimal separator, so literal text ahead of the
    // number stays in front of it: -5 under "$0" gives "$-5".
    bool signPending = minus;
    auto sign = [&] {
        if (signPending) out += u'-';
        signPending = false;
    };
    auto emitIntegerDigits = [&](int from, int to) {
        for (int i = std::max(from, 0); i < to; ++i) {
            sign();
            out += integer[i];
            // Counts the digits still to come. In 1234567 a separator follows the 1 (six left) and
            // the 4 (three left), and none follows the last digit.
            const int after = len - 1 - i;
            if (l.thousands && after > 0 && after % 3 == 0) out += fs.thousandSeparator;
        }
    };
    int place = 0;  // integer placeholder index
    int frac = 0;   // fraction placeholder index
    bool afterPoint = false;
    for (const Token& t : l.tokens) {
        switch (t.kind) {
        case Token::Literal: out += t.text; break;
        case Token::Comma: break;
        case Token::Point:
            afterPoint = true;
            // A mask such as ".00" has no integer place to carry the digits, so they are written
            // here: 12.5 still shows its 12.
            if (l.intPlaces == 0) emitIntegerDigits(0, len);
            // With every optional fraction digit trimmed away the separator goes too: 3 under
            // "0.##" is "3".
            if (!d.fraction.isEmpty()) {
                sign();
                out += fs.decimalSeparator;
            }
            break;
        case Token::Zero:
        case Token::Hash:
            if (afterPoint) {
                if (frac < d.fraction.size()) out += d.fraction[frac];
                ++frac;
            } else {
                // Digits are right-aligned on the placeholders; the first
                // placeholder takes every digit that has no place of its own.
                const int shift = l.intPlaces - len;
                const int at = place - shift;
                emitIntegerDigits(place == 0 ? 0 : at, at + 1);
                ++place;
            }
            break;
        }
    }
    return out;
}

// ---- dates ---------------------------------------------------------------

QString pad(int v, int width) { return QString::number(v).rightJustified(width, u'0'); }

}  // namespace

// Sections are read as positive, negative and zero. An absent or empty second or third section
// falls back to the first.
QString DisplayFormat::formatFloat(const QString& format, double value) {
    if (format.isEmpty()) return floatToText(value);
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    const QStringList sections = splitSections(format);
    const Layout positive = scanSection(sections[0]);
    const Digits digits = roundedDigits(std::fabs(value), positive.fracPlaces);
    // Zero is judged after rounding to the first section's decimals and before the sign is looked
    // at, so -0.004 under "0.00" prints as "0.00" without a minus.
    if (digits.isZero()) {
        if (sections.size() > 2 && !sections[2].isEmpty()) {
            const Layout zero = scanSection(sections[2]);
            return render(zero, roundedDigits(0, zero.fracPlaces), false);
        }
        return render(positive, digits, false);
    }
    if (value < 0 && sections.size() > 1 && !sections[1].isEmpty()) {
        const Layout negative = scanSection(sections[1]);
        // Rounded again because this section may have its own number of decimals. No minus is
        // added, as the mask supplies its own marking: -5 under "0;(0)" gives "(5)".
        return render(negative, roundedDigits(std::fabs(value), negative.fracPlaces), false);
    }
    return render(positive, digits, value < 0);
}

QString DisplayFormat::floatToText(double value) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0) return QStringLiteral("0");  // also -0
    // Fifteen digits hide binary noise: 0.1 + 0.2 shows as 0.3.
    QString s = QString::number(value, 'g', 15);
    const int e = s.indexOf(u'e');
    if (e >= 0) {
        // 1e+20 -> 1E20, 1e-05 -> 1E-5
        QString mant = s.left(e);
        const int exp = s.mid(e + 1).toInt();
        s = mant + u'E' + QString::number(exp);
    }
    s.replace(u'.', formatSettings().decimalSeparator);
    return s;
}

QString DisplayFormat::dateTimeToText(const QDateTime& value) {
    if (!value.isValid()) return {};
    const FormatSettings& fs = formatSettings();
    QString out = formatDateTime(fs.shortDateFormat, value);
    // A time of exactly midnight counts as no time, so only the date is shown.
    if (value.time() != QTime(0, 0)) out += u' ' + formatDateTime(fs.longTimeFormat, value);
    return out;
}

QString DisplayFormat::formatDateTime(const QString& format, const QDateTime& value) {
    if (!value.isValid()) return {};
    if (format.isEmpty()) return dateTimeToText(value);
    const FormatSettings& fs = formatSettings();
    const QDate date = value.date();
    const QTime time = value.time();
    // Whether the mask has an am/pm marker: hours are then 1..12.
    const QString lower = format.toLower();
    const bool twelve = lower.contains(QStringLiteral("am/pm")) || lower.contains(QStringLiteral("a/p"));
    QString out;
    bool lastWasHour = false;
    const int n = static_cast<int>(format.size());
    // The loop header does not advance i; each branch must do so itself.
    for (int i = 0; i < n;) {
        const QChar c = format[i];
        const QChar lc = c.toLower();
        int run = 1;
        while (i + run < n && format[i + run].toLower() == lc) ++run;
        if (c == u'"' || c == u'\'') {
            const int end = format.indexOf(c, i + 1);
            const int stop = end < 0 ? n : end;
            out += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        // Tested before the letter switch, which would otherwise read the 'm' of the marker as a
        // month.
        if (lower.mid(i, 5) == QStringLiteral("am/pm")) {
            out += time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            // The case of the marker's first letter decides the case of the whole text.
            if (c.isUpper()) out = out.left(out.size() - 2) + out.right(2).toUpper();
            i += 5;
            continue;
        }
        if (lower.mid(i, 3) == QStringLiteral("a/p")) {
            QString m = time.hour() < 12 ? QStringLiteral("a") : QStringLiteral("p");
            out += c.isUpper() ? m.toUpper() : m;
            i += 3;
            continue;
        }
        bool hour = false;
        switch (lc.unicode()) {
        case 'd':
            if (run == 1) out += QString::number(date.day());
            else if (run == 2) out += pad(date.day(), 2);
            else if (run == 3) out += fs.shortDayNames.value(date.dayOfWeek() % 7);
            else if (run == 4) out += fs.longDayNames.value(date.dayOfWeek() % 7);
            else out += formatDateTime(fs.shortDateFormat, value);
            break;
        case 'm':
            // After an hour, "m" or "mm" means minutes, as in "hh:mm"; anywhere else it is the
            // month. "n" means minutes in any position.
            if (lastWasHour && run <= 2) {
                out += run == 1 ? QString::number(time.minute()) : pad(time.minute(), 2);
            } else if (run == 1) out += QString::number(date.month());
            else if (run == 2) out += pad(date.month(), 2);
            else if (run == 3) out += fs.shortMonthNames.value(date.month() - 1);
            else out += fs.longMonthNames.value(date.month() - 1);
            break;
        case 'y':
            out += run <= 2 ? pad(date.year() % 100, 2) : pad(date.year(), 4);
            break;
        case 'h': {
            int h = time.hour();
            // Midnight and noon both show as 12, and 13 shows as 1.
            if (twelve) h = h % 12 == 0 ? 12 : h % 12;
            out += run == 1 ? QString::number(h) : pad(h, 2);
            hour = true;
            break;
        }
        case 'n': out += run == 1 ? QString::number(time.minute()) : pad(time.minute(), 2); break;
        case 's': out += run == 1 ? QString::number(time.second()) : pad(time.second(), 2); break;
        case 'z': out += run >= 3 ? pad(time.msec(), 3) : QString::number(time.msec()); break;
        case 'c': out += dateTimeToText(value); break;
        case '/': out += QString(run, fs.dateSeparator); break;
        case ':': out += QString(run, fs.timeSeparator); break;
        default: out += format.mid(i, run); break;
        }
        // Only letters update the flag, so the ':' between "hh" and "mm" does not make the parser
        // forget the hour.
        if (lc.isLetter()) lastWasHour = hour;
        i += run;
    }
    return out;
}

bool DisplayFormat::parseFloat(const QString& input, double* value) {
    const FormatSettings& fs = formatSettings();
    QString t = input.trimmed();
    if (t.isEmpty()) return false;
    // A decimal separator settles the meaning of the other one: with ',' for decimals and '.' for
    // thousands, "1.234,5" becomes 1234.5.
    if (t.contains(fs.decimalSeparator)) {
        t.remove(fs.thousandSeparator);
        t.replace(fs.decimalSeparator, u'.');
    } else if (fs.thousandSeparator == u'.') {
        // Without a decimal separator a '.' is ambiguous. It counts as grouping only when groups
        // of exactly three digits follow one to three leading ones: "1.234" is 1234, while "1.5"
        // stays one and a half.
        static const QRegularExpression grouped(QStringLiteral("^[-+]?\\d{1,3}(\\.\\d{3})+$"));
        if (grouped.match(t).hasMatch()) t.remove(u'.');
    } else {
        t.remove(fs.thousandSeparator);
    }
    static const QRegularExpression number(
        QStringLiteral("^[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?$"));
    if (!number.match(t).hasMatch()) return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (ok && value) *value = v;
    return ok;
}

bool DisplayFormat::parseDateTime(const QString& input, QDateTime* value) {
    const QString t = input.trimmed();
    if (t.isEmpty()) return false;
    // Year-first text with dashes is tried before the local order, whatever the settings. Both
    // patterns keep the time in groups 4 to 6, so the code below reads either match.
    static const QRegularExpression iso(
        QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[T ](\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    static const QRegularExpression local(
        QStringLiteral("^(\\d{1,4})\\D(\\d{1,2})\\D(\\d{1,4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    int y = 0, m = 0, d = 0;
    QRegularExpressionMatch match = iso.match(t);
    if (match.hasMatch()) {
        y = match.captured(1).toInt();
        m = match.captured(2).toInt();
        d = match.captured(3).toInt();
    } else {
        match = local.match(t);
        if (!match.hasMatch()) return false;
        // The order of day, month and year follows the short date format.
        const QString f = formatSettings().shortDateFormat.toLower();
        // Sorting by position in the mask gives the order of the typed parts: "dd/mm/yyyy" has d,
        // m and y at 0, 3 and 6, so the first number is the day.
        std::vector<std::pair<int, QChar>> order{
            {static_cast<int>(f.indexOf(u'd')), u'd'},
            {static_cast<int>(f.indexOf(u'm')), u'm'},
            {static_cast<int>(f.indexOf(u'y')), u'y'}};
        std::sort(order.begin(), order.end());
        for (int k = 0; k < 3; ++k) {
            const int v = match.captured(k + 1).toInt();
            const QChar which = order[static_cast<size_t>(k)].second;
            if (which == u'd') d = v;
            else if (which == u'm') m = v;
            else {
                y = v;
                // The count of typed digits decides, not the value: "49" becomes 2049 and "50"
                // becomes 1950, while "0050" stays year 50.
                if (match.captured(k + 1).size() <= 2) y += y < 50 ? 2000 : 1900;
            }
        }
    }
    const QDate date(y, m, d);
    if (!date.isValid()) return false;
    QTime time(0, 0);
    if (!match.captured(4).isEmpty()) {
        // Seconds left out give an empty capture, which toInt reads as 0.
        time = QTime(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
        if (!time.isValid()) return false;
    }
    if (value) *value = QDateTime(date, time);
    return true;
}

}  // namespace db
