// Dates: TO_CHAR(date, format) and TO_DATE(text, format).
#include <QDateTime>
#include <algorithm>
#include <array>
#include <vector>

#include "platform/db/OracleFormat.h"
#include "suite/DayNumber.h"
#include "suite/ServerClock.h"

namespace db::oracle {
namespace {

// Writing and reading both use positions in these lists: a month's position is its number less
// one, and a weekday's counts from Sunday as 0. The long and short lists must therefore keep the
// same order.
struct Names {
    std::array<QString, 12> months, monthsShort;
    std::array<QString, 7> days, daysShort;  // Sunday first
};

QStringList split(const char* utf8) { return QString::fromUtf8(utf8).split(QLatin1Char(' ')); }

template <std::size_t N>
std::array<QString, N> toArray(const QStringList& l) {
    std::array<QString, N> a;
    for (std::size_t i = 0; i < N; ++i) a[i] = l.at(static_cast<qsizetype>(i));
    return a;
}

// Both tables are local statics, built once on first use, so the returned reference stays good
// after the call.
const Names& names(bool portuguese) {
    static const Names en{
        toArray<12>(split("JANUARY FEBRUARY MARCH APRIL MAY JUNE JULY AUGUST SEPTEMBER OCTOBER NOVEMBER DECEMBER")),
        toArray<12>(split("JAN FEB MAR APR MAY JUN JUL AUG SEP OCT NOV DEC")),
        toArray<7>(split("SUNDAY MONDAY TUESDAY WEDNESDAY THURSDAY FRIDAY SATURDAY")),
        toArray<7>(split("SUN MON TUE WED THU FRI SAT")),
    };
    static const Names pt{
        toArray<12>(split("JANEIRO FEVEREIRO MARÇO ABRIL MAIO JUNHO JULHO AGOSTO SETEMBRO OUTUBRO NOVEMBRO DEZEMBRO")),
        toArray<12>(split("JAN FEV MAR ABR MAI JUN JUL AGO SET OUT NOV DEZ")),
        toArray<7>(split("DOMINGO SEGUNDA-FEIRA TERÇA-FEIRA QUARTA-FEIRA QUINTA-FEIRA SEXTA-FEIRA SÁBADO")),
        toArray<7>(split("DOM SEG TER QUA QUI SEX SÁB")),
    };
    return portuguese ? pt : en;
}

// The width MONTH and DAY are padded to depends on the language: for days it is 9 in English
// (WEDNESDAY) and 13 in Portuguese (SEGUNDA-FEIRA).
template <std::size_t N>
qsizetype longest(const std::array<QString, N>& a) {
    qsizetype n = 0;
    for (const QString& s : a) n = std::max(n, s.size());
    return n;
}

// One element of a date format: a keyword such as DD or MONTH, or literal text.
struct Element {
    QString name;     // upper-case keyword; empty for literal text
    QString written;  // as written (its case styles names: MON, Mon, mon)
    QString literal;
};

// Splits a format, left to right, into the elements that formatDate and parseDate walk. An empty
// format gives none; fn serves only to start the error messages.
std::vector<Element> parseFormat(const QString& fmt, const char* fn) {
    // The first keyword that fits wins, so a longer one must stand before any keyword it begins
    // with. With DD ahead of DDD, the format DDD would be read as DD and then D.
    static const char* const keywords[] = {
        "SYYYY", "YYYY", "RRRR", "YYY", "YY", "Y", "RR", "MONTH", "MON", "MM", "DDD", "DD", "DAY", "DY", "D",
        "HH24", "HH12", "HH", "MI", "SSSSS", "SS", "A.M.", "P.M.", "AM", "PM", "J", "Q", "WW", "W", "FM", "FX", "CC",
    };
    std::vector<Element> out;
    const QString upper = fmt.toUpper();
    qsizetype i = 0;
    while (i < fmt.size()) {
        const QChar c = fmt[i];
        if (c == QLatin1Char('"')) {
            const qsizetype close = fmt.indexOf(QLatin1Char('"'), i + 1);
            if (close < 0) throw FormatError(QStringLiteral("%1: unterminated quoted text in date format '%2'").arg(QLatin1String(fn), fmt));
            out.push_back({{}, {}, fmt.mid(i + 1, close - i - 1)});
            i = close + 1;
            continue;
        }
        if (!c.isLetterOrNumber()) {
            out.push_back({{}, {}, QString(c)});
            ++i;
            continue;
        }
        bool found = false;
        for (const char* k : keywords) {
            const QLatin1String kw(k);
            if (QStringView(upper).mid(i).startsWith(kw)) {
                out.push_back({QString(kw), fmt.mid(i, kw.size()), {}});
                i += kw.size();
                found = true;
                break;
            }
        }
        if (!found)
            throw FormatError(QStringLiteral("%1: date format element not recognised at '%2' in '%3'")
                                  .arg(QLatin1String(fn), fmt.mid(i), fmt));
    }
    return out;
}

// Names follow the case of the element: MONTH, Month, month.
QString styled(const QString& name, const QString& written) {
    if (written.isEmpty() || written[0].isLower()) return name.toLower();
    if (written.size() > 1 && written[1].isLower()) return name.left(1) + name.mid(1).toLower();
    return name;
}

QString padded(const QString& s, qsizetype width, bool fill) {
    return fill ? s : s.leftJustified(width, QLatin1Char(' '));
}

// Zeros are added on the left up to width, unless fill is true: 7 with width 2 gives 07 or 7. The
// width is a minimum, so a longer number is not cut.
QString digits(qint64 v, int width, bool fill) {
    return fill ? QString::number(v) : QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0'));
}

}  // namespace

// Takes the date and time apart once, then appends the text of each element in turn. An empty
// format gives an empty string, since nls.dateFormat is not consulted here. An invalid date or an
// unknown element throws FormatError.
QString formatDate(double dayNumber, const QString& format, const Nls& nls) {
    const QDateTime dt = suite::dateTimeFromDayNumber(dayNumber);
    if (!dt.isValid()) throw FormatError(QStringLiteral("TO_CHAR: %1 is not a date").arg(numberText(dayNumber)));
    const QDate d = dt.date();
    const QTime t = dt.time();
    const Names& nm = names(nls.portuguese);
    // Qt counts Monday as 1 up to Sunday as 7; the remainder turns 7 into 0 to suit the
    // Sunday-first name lists.
    const int dow = d.dayOfWeek() % 7;  // Sunday 0
    // True turns padding off. Each FM flips it, so it affects only the elements after it, and a
    // second FM brings padding back.
    bool fill = false;
    QString out;
    for (const Element& e : parseFormat(format, "TO_CHAR")) {
        const QString& k = e.name;
        // The sums below rely on integer division. Year 2000 gives century 2099 / 100 = 20 and
        // 2001 gives 21; August gives quarter 7 / 3 + 1 = 3; day 8 gives week 7 / 7 + 1 = 2. On
        // the 12-hour clock both 0 and 12 print as 12.
        if (k.isEmpty()) out += e.literal;
        else if (k == QLatin1String("FM")) fill = !fill;
        else if (k == QLatin1String("FX")) continue;
        else if (k == QLatin1String("YYYY") || k == QLatin1String("RRRR") || k == QLatin1String("SYYYY"))
            out += digits(d.year(), 4, fill);
        else if (k == QLatin1String("YYY")) out += digits(d.year() % 1000, 3, fill);
        else if (k == QLatin1String("YY") || k == QLatin1String("RR")) out += digits(d.year() % 100, 2, fill);
        else if (k == QLatin1String("Y")) out += digits(d.year() % 10, 1, fill);
        else if (k == QLatin1String("CC")) out += digits((d.year() + 99) / 100, 2, fill);
        else if (k == QLatin1String("Q")) out += QString::number((d.month() - 1) / 3 + 1);
        else if (k == QLatin1String("MM")) out += digits(d.month(), 2, fill);
        else if (k == QLatin1String("MONTH"))
            out += padded(styled(nm.months[d.month() - 1], e.written), longest(nm.months), fill);
        else if (k == QLatin1String("MON")) out += styled(nm.monthsShort[d.month() - 1], e.written);
        else if (k == QLatin1String("WW")) out += digits((d.dayOfYear() - 1) / 7 + 1, 2, fill);
        else if (k == QLatin1String("W")) out += QString::number((d.day() - 1) / 7 + 1);
        else if (k == QLatin1String("DDD")) out += digits(d.dayOfYear(), 3, fill);
        else if (k == QLatin1String("DD")) out += digits(d.day(), 2, fill);
        else if (k == QLatin1String("D")) out += QString::number(dow + 1);
        else if (k == QLatin1String("DAY")) out += padded(styled(nm.days[dow], e.written), longest(nm.days), fill);
        else if (k == QLatin1String("DY")) out += styled(nm.daysShort[dow], e.written);
        else if (k == QLatin1String("J")) out += digits(d.toJulianDay(), 7, fill);
        else if (k == QLatin1String("HH24")) out += digits(t.hour(), 2, fill);
        else if (k == QLatin1String("HH") || k == QLatin1String("HH12"))
            out += digits(t.hour() % 12 == 0 ? 12 : t.hour() % 12, 2, fill);
        else if (k == QLatin1String("MI")) out += digits(t.minute(), 2, fill);
        else if (k == QLatin1String("SS")) out += digits(t.second(), 2, fill);
        else if (k == QLatin1String("SSSSS")) out += digits(t.msecsSinceStartOfDay() / 1000, 5, fill);
        else {  // AM PM A.M. P.M.
            // The hour alone picks the marker; the format supplies only the dots and the case. At
            // 15:00 the element am prints pm.
            const bool dots = k.contains(QLatin1Char('.'));
            const QString m = t.hour() < 12 ? (dots ? QStringLiteral("A.M.") : QStringLiteral("AM"))
                                            : (dots ? QStringLiteral("P.M.") : QStringLiteral("PM"));
            out += styled(m, e.written);
        }
    }
    return out;
}

namespace {

// Reads TO_DATE input against one format, leniently as Oracle does:
// punctuation in the format matches any run of punctuation, MM accepts month
// names, YY and RR accept four-digit years, missing trailing parts default.
class DateReader {
public:
    DateReader(const QString& text, const QString& format) : s_(text), fmt_(format) {}

    void skipSpaces() {
        while (i_ < s_.size() && s_[i_].isSpace()) ++i_;
    }
    // Skips spaces as well, and may skip nothing. That is how 20240115 reads under YYYY-MM-DD:
    // each dash matches an empty run.
    void skipPunctuation() {
        while (i_ < s_.size() && !s_[i_].isLetterOrNumber()) ++i_;
    }
    bool atEnd() const { return i_ >= s_.size(); }
    bool digitNext() const { return i_ < s_.size() && s_[i_].isDigit(); }

    [[noreturn]] void fail(const QString& what) const {
        throw FormatError(QStringLiteral("TO_DATE: %1 (text '%2', format '%3')").arg(what, s_, fmt_));
    }

    // Fails if no digit is next. The cap on digits separates fields that touch, such as 2024 and
    // 01 in 202401. Through count the caller learns how many digits were there, which the value
    // loses: 05 and 5 are both 5.
    int number(int maxDigits, const QString& element, int* count = nullptr) {
        const qsizetype b = i_;
        while (i_ < s_.size() && i_ - b < maxDigits && s_[i_].isDigit()) ++i_;
        if (i_ == b) fail(QStringLiteral("%1 expected at '%2'").arg(element, s_.mid(b)));
        if (count) *count = static_cast<int>(i_ - b);
        return s_.mid(b, i_ - b).toInt();
    }

    // Index of the longest name that the text continues with, or -1.
    template <std::size_t N>
    int name(const std::array<QString, N>& a, const std::array<QString, N>& b) {
        // Taking the longest match lets the English lists consume MARCH whole instead of stopping
        // after MAR. Without a match bestLen stays 0 and the position does not move, so the caller
        // can try other lists.
        int best = -1;
        qsizetype bestLen = 0;
        for (const auto* list : {&a, &b})
            for (std::size_t k = 0; k < N; ++k) {
                const QString& n = (*list)[k];
                if (n.size() > bestLen && QStringView(s_).mid(i_).startsWith(n, Qt::CaseInsensitive)) {
                    best = static_cast<int>(k);
                    bestLen = n.size();
                }
            }
        i_ += bestLen;
        return best;
    }

    bool match(const QString& literal) {
        if (!QStringView(s_).mid(i_).startsWith(literal, Qt::CaseInsensitive)) return false;
        i_ += literal.size();
        return true;
    }

private:
    // These are references, so both strings must outlive the reader.
    const QString& s_;
    const QString& fmt_;
    qsizetype i_ = 0;
};

// Tries the language set in nls first and the other only when no name fits. With Portuguese set,
// FEB matches neither FEVEREIRO nor FEV; the English lists then give index 1, so the result is 2.
int month(DateReader& r, const Nls& nls, const QString& element) {
    for (bool pt : {nls.portuguese, !nls.portuguese}) {
        const Names& n = names(pt);
        const int m = r.name(n.months, n.monthsShort);
        if (m >= 0) return m + 1;
    }
    r.fail(QStringLiteral("not a valid month for %1").arg(element));
}

// Completes a year read under YY or RR. Three or four digits stand as they are; one or two get the
// century of the server clock, which rr may shift.
int fullYear(int value, int digitCount, bool rr) {
    if (digitCount > 2) return value;
    const int now = suite::ServerClock::now().date().year();
    int century = now / 100 * 100;
    if (rr) {
        // RR chooses the century by halves. With the clock in 2024, 30 gives 2030 but 75 goes back
        // to 1975; with the clock in 2060, 30 would move on to 2130.
        const bool nowLow = now % 100 < 50, valueLow = value < 50;
        if (nowLow && !valueLow) century -= 100;
        if (!nowLow && valueLow) century += 100;
    }
    return century + value;
}

}  // namespace

// Walks format and text together and collects the parts in locals. The date is checked and built
// only after the loop, because a day may be read before the month and year that limit it.
double parseDate(const QString& text, const QString& format, const Nls& nls) {
    const QString& fmt = format.isEmpty() ? nls.dateFormat : format;
    const QDate today = suite::ServerClock::now().date();
    // Parts that are not read keep these defaults: the server clock's year and month, the first
    // day, midnight. In May 2024, the text 10 under DD gives 10 May 2024.
    int year = today.year(), mon = today.month(), day = 1, hour = 0, minute = 0, second = 0;
    int julian = 0, dayOfYear = 0;
    bool twelveHour = false, pm = false;
    DateReader r(text, fmt);
    for (const Element& e : parseFormat(fmt, "TO_DATE")) {
        const QString& k = e.name;
        if (k.isEmpty()) {
            // A single punctuation mark or space matches loosely. Other literal text must be
            // present, in either case of letters, unless the input has already ended.
            if (!e.literal.isEmpty() && !e.literal[0].isLetterOrNumber() && e.literal.size() == 1) {
                r.skipPunctuation();
            } else {
                r.skipSpaces();
                if (!r.atEnd() && !r.match(e.literal)) r.fail(QStringLiteral("text \"%1\" expected").arg(e.literal));
            }
            continue;
        }
        if (k == QLatin1String("FM") || k == QLatin1String("FX")) continue;
        r.skipSpaces();
        if (r.atEnd()) break;  // the parts not given take their defaults
        int count = 0;
        if (k == QLatin1String("YYYY") || k == QLatin1String("SYYYY") || k == QLatin1String("RRRR"))
            year = r.number(4, k);
        else if (k == QLatin1String("YY") || k == QLatin1String("RR")) {
            const int v = r.number(4, k, &count);
            year = fullYear(v, count, k == QLatin1String("RR"));
        } else if (k == QLatin1String("YYY") || k == QLatin1String("Y")) {
            const int v = r.number(static_cast<int>(k.size()), k, &count);
            // Replaces as many final digits of the current year as were read. In 2024, the text 19
            // under YYY has count 2, so p is 100 and the year is 2000 + 19 = 2019.
            int p = 1;
            for (int c = 0; c < count; ++c) p *= 10;
            year = today.year() / p * p + v;
        } else if (k == QLatin1String("MM")) {
            mon = r.digitNext() ? r.number(2, k) : month(r, nls, k);
        } else if (k == QLatin1String("MON") || k == QLatin1String("MONTH"))
            mon = month(r, nls, k);
        else if (k == QLatin1String("DD"))
            day = r.number(2, k);
        else if (k == QLatin1String("DDD"))
            dayOfYear = r.number(3, k);
        else if (k == QLatin1String("D"))
            r.number(1, k);
        else if (k == QLatin1String("DAY") || k == QLatin1String("DY")) {
            const Names& a = names(nls.portuguese);
            const Names& b = names(!nls.portuguese);
            // The name must be a known weekday, but its index is dropped and never compared with
            // the date. The second language is tried only if the first has consumed nothing.
            if (r.name(a.days, a.daysShort) < 0 && r.name(b.days, b.daysShort) < 0)
                r.fail(QStringLiteral("not a valid day of the week"));
        } else if (k == QLatin1String("J"))
            julian = r.number(7, k);
        else if (k == QLatin1String("HH24"))
            hour = r.number(2, k);
        else if (k == QLatin1String("HH") || k == QLatin1String("HH12")) {
            hour = r.number(2, k);
            twelveHour = true;
            // This has to be checked before the modulo 12 after the loop, which would turn an hour
            // of 13 into 1 unnoticed.
            if (hour < 1 || hour > 12) r.fail(QStringLiteral("hour must be between 1 and 12"));
        } else if (k == QLatin1String("MI"))
            minute = r.number(2, k);
        else if (k == QLatin1String("SS"))
            second = r.number(2, k);
        else if (k == QLatin1String("SSSSS")) {
            const int s = r.number(5, k);
            if (s > 86399) r.fail(QStringLiteral("seconds in day must be between 0 and 86399"));
            // For example, 45296 gives hour 12, minute 754 % 60 = 34 and second 56.
            hour = s / 3600;
            minute = s / 60 % 60;
            second = s % 60;
        } else if (k == QLatin1String("AM") || k == QLatin1String("PM") || k == QLatin1String("A.M.") ||
                   k == QLatin1String("P.M.")) {
            if (r.match(QStringLiteral("A.M.")) || r.match(QStringLiteral("AM"))) pm = false;
            else if (r.match(QStringLiteral("P.M.")) || r.match(QStringLiteral("PM"))) pm = true;
            else r.fail(QStringLiteral("AM or PM expected"));
        } else {
            r.fail(QStringLiteral("format element %1 cannot be used to read a date").arg(k));
        }
    }
    r.skipSpaces();
    if (!r.atEnd()) r.fail(QStringLiteral("date format picture ends before converting entire input string"));

    // Waits until the loop is over because the marker may come before or after the hour. 12 AM
    // becomes 0, 12 PM becomes 12 and 3 PM becomes 15.
    if (twelveHour) hour = hour % 12 + (pm ? 12 : 0);
    if (hour > 23) r.fail(QStringLiteral("hour must be between 0 and 23"));
    if (minute > 59) r.fail(QStringLiteral("minutes must be between 0 and 59"));
    if (second > 59) r.fail(QStringLiteral("seconds must be between 0 and 59"));
    QDate date;
    // A Julian day settles the date alone and overrides year, month and day. Failing that, a day
    // of year takes precedence over month and day.
    if (julian > 0) {
        date = QDate::fromJulianDay(julian);
    } else {
        if (year < 1 || year > 9999) r.fail(QStringLiteral("year must be between 1 and 9999"));
        if (dayOfYear > 0) {
            if (dayOfYear > QDate(year, 1, 1).daysInYear()) r.fail(QStringLiteral("day of year must be between 1 and 365 (366 for leap year)"));
            // Day 1 is 1 January itself, hence the minus one: day 60 of 2024 is 59 days later, 29
            // February.
            date = QDate(year, 1, 1).addDays(dayOfYear - 1);
        } else {
            // The month must pass first, since the next test builds a date from it to find the
            // length of the month.
            if (mon < 1 || mon > 12) r.fail(QStringLiteral("not a valid month"));
            if (day < 1 || day > QDate(year, mon, 1).daysInMonth())
                r.fail(QStringLiteral("day of month must be between 1 and last day of month"));
            date = QDate(year, mon, day);
        }
    }
    return suite::dayNumberFromDateTime(QDateTime(date, QTime(hour, minute, second)));
}

}  // namespace db::oracle
