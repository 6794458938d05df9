// Numbers: implicit text, decimal rounding, number masks.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/db/OracleFormat.h"

namespace db::oracle {
namespace {

// The value times 10^digits, with the binary noise of the multiplication
// removed (1.005 * 100 is 100.49999999999999 in binary, 100.5 in decimal).
double scaled(double v, int digits) {
    const double x = v * std::pow(10.0, digits);
    // From 1e15 up, fifteen digits can no longer hold every whole digit, so the value skips the
    // text round trip; an overflow to infinity leaves here too.
    if (!std::isfinite(x) || std::fabs(x) >= 1e15) return x;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", x);
    return std::strtod(buf, nullptr);
}

// Moves the wanted digit to the units place, applies `whole` there and moves it back. With digits
// -2, 1234.5 becomes 12.345, rounds to 12 and returns as 1200.
template <typename F>
double onDigits(double v, int digits, F whole) {
    if (!std::isfinite(v)) return v;
    if (digits >= 0) {
        const double x = scaled(v, digits);
        if (std::fabs(x) >= 1e15) return v;  // no decimal digits left to change
        return whole(x) / std::pow(10.0, digits);
    }
    const double q = std::pow(10.0, -digits);
    return whole(scaled(v / q, 0)) * q;
}

// Where formatNumber puts the sign. For -5 under a mask of two 9s: " -5" by default or with a
// leading S, " 5-" with a trailing S or MI, " <5>" with PR.
enum class SignStyle { Default, Leading, Trailing, MinusTrailing, Brackets };

// The counts cover only 9s and 0s, while decimalAt is an index into body, separators included, and
// stays -1 without a point. "9G990D00" gives intDigits 4, decimalAt 5 and fracDigits 2.
struct NumberMask {
    bool fillMode = false;
    SignStyle sign = SignStyle::Default;
    QString body;  // 9 0 . , D G
    qsizetype decimalAt = -1;
    int intDigits = 0;
    int fracDigits = 0;
};

NumberMask parseMask(const QString& mask, const char* fn) {
    NumberMask m;
    QString s = mask.toUpper();
    // FM comes off first because a sign element may follow it, as in "FMS99".
    if (s.startsWith(QLatin1String("FM"))) {
        m.fillMode = true;
        s.remove(0, 2);
    }
    // One sign element at most is taken off; a second one, as in "S99S", stays in the text and is
    // refused by the loop below.
    if (s.startsWith(QLatin1Char('S'))) {
        m.sign = SignStyle::Leading;
        s.remove(0, 1);
    } else if (s.endsWith(QLatin1String("MI"))) {
        m.sign = SignStyle::MinusTrailing;
        s.chop(2);
    } else if (s.endsWith(QLatin1String("PR"))) {
        m.sign = SignStyle::Brackets;
        s.chop(2);
    } else if (s.endsWith(QLatin1Char('S'))) {
        m.sign = SignStyle::Trailing;
        s.chop(1);
    }
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('9') || c == QLatin1Char('0')) {
            (m.decimalAt < 0 ? m.intDigits : m.fracDigits)++;
        } else if (c == QLatin1Char('.') || c == QLatin1Char('D')) {
            if (m.decimalAt >= 0)
                throw FormatError(QStringLiteral("%1: number format '%2' has two decimal points").arg(QLatin1String(fn), mask));
            m.decimalAt = i;
        } else if (c == QLatin1Char(',') || c == QLatin1Char('G')) {
            // formatNumber copies the decimals without looking for separators, so it depends on
            // this refusal.
            if (m.decimalAt >= 0)
                throw FormatError(QStringLiteral("%1: number format '%2' has a group separator after the decimal point")
                                      .arg(QLatin1String(fn), mask));
        } else {
            throw FormatError(QStringLiteral("%1: number format element '%2' of '%3' is not supported")
                                  .arg(QLatin1String(fn), QString(c), mask));
        }
    }
    // With no decimals there is thus at least one integer digit, which formatNumber needs to place
    // the single 0 of a zero value.
    if (m.intDigits + m.fracDigits == 0)
        throw FormatError(QStringLiteral("%1: number format '%2' has no digit").arg(QLatin1String(fn), mask));
    m.body = s;
    return m;
}

// Only D and G follow the session; a literal point or comma prints as written.
QChar separator(QChar maskChar, const Nls& nls) {
    if (maskChar == QLatin1Char('D')) return nls.decimal;
    if (maskChar == QLatin1Char('G')) return nls.group;
    return maskChar;
}

}  // namespace

// Splits the exponent form into digits and exponent, then places the point itself. 1234.5 gives
// "12345" and 3, so the point goes after four digits; 0.05 gives "5" and -2, so one zero goes in
// front: ".05".
QString numberText(double v) {
    if (std::isnan(v)) return QStringLiteral("Nan");
    if (std::isinf(v)) return v > 0 ? QStringLiteral("~") : QStringLiteral("-~");
    // Negative zero also compares equal to 0, so it never prints a minus.
    if (v == 0) return QStringLiteral("0");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(v));  // 15 significant digits
    const std::string s(buf);
    const std::size_t e = s.find('e');
    std::string digits = s.substr(0, 1) + s.substr(2, e - 2);
    const int exp = std::atoi(s.c_str() + e + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int n = static_cast<int>(digits.size());
    std::string out;
    if (exp >= 0)
        out = exp + 1 >= n ? digits + std::string(static_cast<std::size_t>(exp + 1 - n), '0')
                           : digits.substr(0, static_cast<std::size_t>(exp + 1)) + "." +
                                 digits.substr(static_cast<std::size_t>(exp + 1));
    else
        out = "." + std::string(static_cast<std::size_t>(-exp - 1), '0') + digits;
    // The sign is not counted. 1e39 still prints its 40 digits, 1e40 becomes "1.0E+40".
    if (out.size() > 40) {  // too long for Oracle's 40 characters: scientific form
        char e2[16];
        std::snprintf(e2, sizeof e2, "E%c%02d", exp < 0 ? '-' : '+', std::abs(exp));
        out = digits.substr(0, 1) + "." + (n > 1 ? digits.substr(1) : std::string("0")) + e2;
    }
    return QString::fromLatin1((v < 0 ? "-" : "") + out);
}

// The grammar is checked by hand first, since strtod alone would accept hexadecimal, "inf" or a
// number followed by other text. ".5" and "5." pass; an empty text, "." and "1e" do not.
std::optional<double> parseNumberText(const QString& text) {
    const QByteArray s = text.trimmed().toLatin1();
    qsizetype i = 0, digits = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    if (i < s.size() && s[i] == '.') ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++digits;
    if (digits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        qsizetype expDigits = 0;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++expDigits;
        if (expDigits == 0) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;
    return std::strtod(s.constData(), nullptr);
}

double roundDigits(double v, int digits) {
    return onDigits(v, digits, [](double x) { return std::round(x); });
}

// The cleanup in scaled matters here as well: 4.35 * 100 is just under 435 in binary and would
// otherwise truncate to 4.34.
double truncDigits(double v, int digits) {
    return onDigits(v, digits, [](double x) { return std::trunc(x); });
}

// No date format element holds a 9 or a 0, so a digit placeholder outside
// quoted text marks a number mask (whose other elements parseMask checks).
bool isNumberFormat(const QString& format) {
    return (format.contains(QLatin1Char('9')) || format.contains(QLatin1Char('0'))) &&
           !format.contains(QLatin1Char('"'));
}

// Lays the digits right-aligned over the mask, then adds decimals and sign. 1234.5 under
// "9G990D00" gives " 1,234.50" with the default separators. A value that does not fit gives a row
// of # instead of an error.
QString formatNumber(double v, const QString& mask, const Nls& nls) {
    const NumberMask m = parseMask(mask, "TO_CHAR");
    const qsizetype width = m.body.size() + (m.sign == SignStyle::Brackets ? 2 : 1);
    // Rounding comes before the fit check because a carry can add a digit: 99.95 under "99.9"
    // becomes 100.0 and no longer fits.
    const double r = roundDigits(v, m.fracDigits);
    if (!std::isfinite(r)) return QString(width, QLatin1Char('#'));
    // Taken from the rounded value, so -0.4 under "99" shows no minus.
    const bool negative = r < 0;
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", m.fracDigits, std::fabs(r));
    QString ip = QString::fromLatin1(buf), fp;
    if (const qsizetype dot = ip.indexOf(QLatin1Char('.')); dot >= 0) {
        fp = ip.mid(dot + 1);
        ip.truncate(dot);
    }
    // A lone 0 must not take up a digit position, or 0.5 would not fit a mask such as ".99".
    if (ip == QLatin1String("0")) ip.clear();
    if (ip.size() > m.intDigits) return QString(width, QLatin1Char('#'));

    const QString intMask = m.decimalAt < 0 ? m.body : m.body.left(m.decimalAt);
    // Digit positions from the leftmost 0 on print a digit even when leading.
    int firstZero = m.intDigits;
    // Counts the 9s before the first 0: "9G990" gives 3. Without a 0, firstZero stays past the
    // last position and no leading zeros are forced.
    for (int p = 0, i = 0; i < intMask.size(); ++i) {
        if (intMask[i] == QLatin1Char('0')) {
            firstZero = p;
            break;
        }
        if (intMask[i] == QLatin1Char('9')) ++p;
    }
    // A zero integer part shows as one 0, unless decimals follow.
    if (ip.isEmpty() && m.fracDigits == 0) firstZero = std::min(firstZero, m.intDigits - 1);

    QString out;
    // Until a digit is printed, separators turn into blanks, so 12 under "9G999" keeps its column
    // width without a stray comma.
    bool printed = false;
    int p = 0;
    for (QChar c : intMask) {
        if (c == QLatin1Char('9') || c == QLatin1Char('0')) {
            // Digit positions left, this one included; ip has a digit for this position only when
            // it is at least that long.
            const int fromRight = m.intDigits - p;
            if (fromRight <= ip.size()) {
                out += ip[ip.size() - fromRight];
                printed = true;
            } else if (p >= firstZero) {
                out += QLatin1Char('0');
                printed = true;
            } else {
                out += QLatin1Char(' ');
            }
            ++p;
        } else {
            out += printed ? separator(c, nls) : QLatin1Char(' ');
        }
    }
    if (m.decimalAt >= 0) {
        out += separator(m.body[m.decimalAt], nls);
        QString frac = fp;
        // Stops at the first 0 of the mask from the right: 1.5 gives "1.5" under "FM990D99" but
        // "1.50" under "FM990D90". The point itself stays, so 2 under "FM99D99" is "2.".
        if (m.fillMode) {  // FM drops the trailing zeros that 9s would print
            const QString fracMask = m.body.mid(m.decimalAt + 1);
            for (qsizetype i = fracMask.size() - 1; i >= 0 && fracMask[i] == QLatin1Char('9') &&
                                                    frac.endsWith(QLatin1Char('0'));
                 --i)
                frac.chop(1);
        }
        out += frac;
    }
    // A sign in front goes next to the first printed character, after the padding blanks.
    qsizetype first = 0;
    while (first < out.size() && out[first] == QLatin1Char(' ')) ++first;
    switch (m.sign) {
        case SignStyle::Default:
            out.insert(first, negative ? QLatin1Char('-') : QLatin1Char(' '));
            break;
        case SignStyle::Leading:
            out.insert(first, negative ? QLatin1Char('-') : QLatin1Char('+'));
            break;
        case SignStyle::Trailing:
            out += negative ? QLatin1Char('-') : QLatin1Char('+');
            break;
        // The blank for a positive value keeps both signs equally wide, so columns line up.
        case SignStyle::MinusTrailing:
            out += negative ? QLatin1Char('-') : QLatin1Char(' ');
            break;
        case SignStyle::Brackets:
            out.insert(first, negative ? QLatin1Char('<') : QLatin1Char(' '));
            out += negative ? QLatin1Char('>') : QLatin1Char(' ');
            break;
    }
    return m.fillMode ? out.trimmed() : out;
}

// Uses the mask to strip sign marks and separators, then leaves the rest to parseNumberText. With
// group '.' and decimal ',', "1.234,5-" under "9G999D9MI" becomes "1234.5" and returns -1234.5.
double parseNumber(const QString& text, const QString& mask, const Nls& nls) {
    const NumberMask m = parseMask(mask, "TO_NUMBER");
    QString s = text.trimmed();
    bool negative = false;
    if (m.sign == SignStyle::Brackets && s.startsWith(QLatin1Char('<')) && s.endsWith(QLatin1Char('>'))) {
        negative = true;
        s = s.mid(1, s.size() - 2);
    } else if ((m.sign == SignStyle::MinusTrailing || m.sign == SignStyle::Trailing) &&
               (s.endsWith(QLatin1Char('-')) || s.endsWith(QLatin1Char('+')))) {
        // parseNumberText accepts a sign only in front, so a trailing one is remembered and cut
        // off here.
        negative = s.endsWith(QLatin1Char('-'));
        s.chop(1);
    }
    // Group characters must go before the decimal one is replaced: where the group is '.', the
    // other order would delete the new decimal point and turn "1.234,5" into 12345.
    if (m.body.contains(QLatin1Char('G'))) s.remove(nls.group);
    if (m.body.contains(QLatin1Char(','))) s.remove(QLatin1Char(','));
    if (m.body.contains(QLatin1Char('D')) && nls.decimal != QLatin1Char('.')) s.replace(nls.decimal, QLatin1Char('.'));
    const std::optional<double> d = parseNumberText(s);
    if (!d)
        throw FormatError(QStringLiteral("TO_NUMBER: '%1' is not a valid number for the format '%2'").arg(text, mask));
    return negative ? -*d : *d;
}

}  // namespace db::oracle
