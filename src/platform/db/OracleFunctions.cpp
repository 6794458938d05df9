// SQL functions with Oracle's semantics, registered on every connection over
// SQLite's built-ins of the same names. Conventions throughout: an empty
// text is null; a function returns null where Oracle would (any null
// argument, an empty result); numbers are read from text as Oracle's
// implicit conversion reads them; text works on Unicode characters.
#include <sqlite3.h>

#include <QDate>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "platform/db/DatabaseError.h"
#include "platform/db/OracleDialect.h"
#include "platform/db/OracleFormat.h"
#include "suite/DayNumber.h"
#include "suite/Session.h"

namespace db {
namespace {

using oracle::FormatError;

// The longest text Oracle's SQL functions build.
constexpr int kMaxTextLength = 32767;

// ---------------------------------------------------------------------------
// Arguments and results

bool isNull(sqlite3_value* v) {
    const int t = sqlite3_value_type(v);
    return t == SQLITE_NULL || (t == SQLITE_TEXT && sqlite3_value_bytes(v) == 0);
}

bool isNumeric(sqlite3_value* v) {
    const int t = sqlite3_value_type(v);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

QString text(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER:
            return QString::number(sqlite3_value_int64(v));
        case SQLITE_FLOAT:
            return oracle::numberText(sqlite3_value_double(v));
        default:
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    }
}

// The number of an argument; nothing for null. Text that is no number fails
// as Oracle's "invalid number" does.
std::optional<double> number(sqlite3_value* v, const char* fn) {
    if (isNull(v)) return std::nullopt;
    if (isNumeric(v)) return sqlite3_value_double(v);
    const QString s = text(v);
    if (auto d = oracle::parseNumberText(s)) return d;
    throw FormatError(QStringLiteral("ORA-01722: invalid number ('%2' in %1)").arg(QLatin1String(fn), s));
}

int integer(double d) { return static_cast<int>(std::trunc(std::clamp(d, -2.0e9, 2.0e9))); }

std::u32string ucs4(const QString& s) {
    const QList<uint> v = s.toUcs4();
    return std::u32string(v.begin(), v.end());
}

QString fromUcs4(const std::u32string& s) {
    return QString::fromUcs4(s.data(), static_cast<qsizetype>(s.size()));
}

void resultText(sqlite3_context* ctx, const QString& s) {
    if (s.isEmpty()) {
        sqlite3_result_null(ctx);
        return;
    }
    const QByteArray b = s.toUtf8();
    sqlite3_result_text(ctx, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
}

void resultNumber(sqlite3_context* ctx, std::optional<double> d) {
    if (d && std::isfinite(*d)) sqlite3_result_double(ctx, *d);
    else sqlite3_result_null(ctx);
}

void resultValue(sqlite3_context* ctx, sqlite3_value* v) {
    if (isNull(v)) sqlite3_result_null(ctx);
    else sqlite3_result_value(ctx, v);
}

// Call context: the arguments and the session's national settings.
struct Call {
    sqlite3_context* ctx;
    int argc;
    sqlite3_value** argv;

    sqlite3_value* operator[](int i) const { return argv[i]; }
    bool anyNull() const {
        for (int i = 0; i < argc; ++i)
            if (isNull(argv[i])) return true;
        return false;
    }
    oracle::Nls nls() const {
        oracle::Nls n;
        const auto* state = static_cast<const suite::SessionState*>(sqlite3_user_data(ctx));
        if (!state) return n;
        const QString chars = state->nls.value(QStringLiteral("NLS_NUMERIC_CHARACTERS"));
        if (chars.size() >= 2) {
            n.decimal = chars[0];
            n.group = chars[1];
        }
        const QString lang = state->nls.value(QStringLiteral("NLS_LANGUAGE")).toUpper();
        n.portuguese = lang.contains(QLatin1String("PORTUGUESE")) || lang.contains(QLatin1String("BRAZIL"));
        const QString fmt = state->nls.value(QStringLiteral("NLS_DATE_FORMAT"));
        if (!fmt.isEmpty()) n.dateFormat = fmt;
        return n;
    }
};

// A number read from text as the server reads it under the session's
// settings: only the session's decimal character separates the decimals
// ('1,5' under Brazilian settings; '1.5' is then no number).
std::optional<double> sessionNumber(const QString& s, const oracle::Nls& nls) {
    QString t = s.trimmed();
    if (nls.decimal != QLatin1Char('.')) {
        if (t.contains(QLatin1Char('.'))) return std::nullopt;
        t.replace(nls.decimal, QLatin1Char('.'));
    }
    return oracle::parseNumberText(t);
}

// The text of a number under the session's decimal character.
QString sessionNumberText(double v, const oracle::Nls& nls) {
    QString s = oracle::numberText(v);
    if (nls.decimal != QLatin1Char('.')) s.replace(QLatin1Char('.'), nls.decimal);
    return s;
}

QString sessionText(sqlite3_value* v, const oracle::Nls& nls) {
    return sqlite3_value_type(v) == SQLITE_FLOAT ? sessionNumberText(sqlite3_value_double(v), nls) : text(v);
}

const QString kInvalidNumber = QStringLiteral("ORA-01722: invalid number");

// A day number's date and its time of day as a fraction, kept apart so that
// month arithmetic keeps the time exactly.
struct DayParts {
    QDate date;
    double time;
};

// A day number outside the calendar (years 1 to 9999) is refused with the
// function's name rather than converted into a day it cannot name.
DayParts dayParts(double d, const char* function) {
    if (!suite::dateTimeFromDayNumber(d).isValid())
        throw FormatError(QStringLiteral("%1: %2 is not a date").arg(QLatin1String(function), oracle::numberText(d)));
    const double whole = std::floor(d);
    return {QDate::fromJulianDay(static_cast<qint64>(whole) + 2415019), d - whole};
}

double dayNumber(const DayParts& p) { return suite::dayNumberFromDate(p.date) + p.time; }

// ---------------------------------------------------------------------------
// Null handling and comparison

void fnNvl(Call c) { resultValue(c.ctx, isNull(c[0]) ? c[1] : c[0]); }

void fnNvl2(Call c) { resultValue(c.ctx, isNull(c[0]) ? c[2] : c[1]); }

// DECODE compares the way the first search value reads: as numbers when it
// is a number, as text otherwise. A null search value matches a null.
bool decodeMatches(sqlite3_value* expr, sqlite3_value* search, sqlite3_value* firstSearch) {
    if (isNull(expr) || isNull(search)) return isNull(expr) && isNull(search);
    if (isNumeric(firstSearch)) return *number(expr, "DECODE") == *number(search, "DECODE");
    return text(expr) == text(search);
}

void fnDecode(Call c) {
    if (c.argc < 3) throw FormatError(QStringLiteral("DECODE needs at least 3 arguments"));
    for (int i = 1; i + 1 < c.argc; i += 2) {
        if (decodeMatches(c[0], c[i], c[1])) {
            resultValue(c.ctx, c[i + 1]);
            return;
        }
    }
    if (c.argc % 2 == 0) resultValue(c.ctx, c[c.argc - 1]);
    else sqlite3_result_null(c.ctx);
}

// One comparison of a DECODE the translator turned into a CASE (so that
// only the result that matches is evaluated): expression, search value,
// first search value.
void fnDecodeMatch(Call c) { sqlite3_result_int(c.ctx, decodeMatches(c[0], c[1], c[2]) ? 1 : 0); }

// GREATEST / LEAST: the first argument decides whether numbers or texts are compared.
void extreme(Call c, bool greatest) {
    if (c.argc < 1) throw FormatError(QStringLiteral("%1 needs an argument").arg(greatest ? "GREATEST" : "LEAST"));
    if (c.anyNull()) {
        sqlite3_result_null(c.ctx);
        return;
    }
    const char* fn = greatest ? "GREATEST" : "LEAST";
    if (isNumeric(c[0])) {
        double best = *number(c[0], fn);
        for (int i = 1; i < c.argc; ++i) {
            const double d = *number(c[i], fn);
            if (greatest ? d > best : d < best) best = d;
        }
        sqlite3_result_double(c.ctx, best);
        return;
    }
    QString best = text(c[0]);
    for (int i = 1; i < c.argc; ++i) {
        const QString s = text(c[i]);
        if (greatest ? s > best : s < best) best = s;
    }
    resultText(c.ctx, best);
}

void fnGreatest(Call c) { extreme(c, true); }
void fnLeast(Call c) { extreme(c, false); }

// ---------------------------------------------------------------------------
// Numbers

void fnRound(Call c) {
    if (c.anyNull()) return sqlite3_result_null(c.ctx);
    const int digits = c.argc > 1 ? integer(*number(c[1], "ROUND")) : 0;
    resultNumber(c.ctx, oracle::roundDigits(*number(c[0], "ROUND"), digits));
}

double truncDate(double v, const QString& format) {
    const QString f = format.trimmed().toUpper();
    const QDateTime dt = suite::dateTimeFromDayNumber(v);
    if (!dt.isValid()) throw FormatError(QStringLiteral("TRUNC: %1 is not a date").arg(oracle::numberText(v)));
    const QDate d = dt.date();
    auto at = [](const QDate& day, int h = 0, int m = 0) { return suite::dayNumberFromDateTime(QDateTime(day, QTime(h, m))); };
    static const QStringList years = {"YEAR", "SYEAR", "YYYY", "SYYYY", "YYY", "YY", "Y", "RRRR", "RR"};
    if (years.contains(f)) return at(QDate(d.year(), 1, 1));
    if (f == QLatin1String("MONTH") || f == QLatin1String("MON") || f == QLatin1String("MM") || f == QLatin1String("RM"))
        return at(QDate(d.year(), d.month(), 1));
    if (f == QLatin1String("Q")) return at(QDate(d.year(), (d.month() - 1) / 3 * 3 + 1, 1));
    if (f == QLatin1String("DD") || f == QLatin1String("DDD") || f == QLatin1String("J")) return at(d);
    if (f == QLatin1String("D") || f == QLatin1String("DY") || f == QLatin1String("DAY")) return at(d.addDays(-(d.dayOfWeek() % 7)));
    if (f == QLatin1String("HH") || f == QLatin1String("HH12") || f == QLatin1String("HH24")) return at(d, dt.time().hour());
    if (f == QLatin1String("MI")) return at(d, dt.time().hour(), dt.time().minute());
    throw FormatError(QStringLiteral("TRUNC: invalid date format '%1'").arg(format));
}

// TRUNC(number [, digits]) and TRUNC(date, 'format'): a second argument that
// reads as a number counts decimals, any other text is a date format.
void fnTrunc(Call c) {
    if (c.anyNull()) return sqlite3_result_null(c.ctx);
    const double v = *number(c[0], "TRUNC");
    if (c.argc == 1) return resultNumber(c.ctx, oracle::truncDigits(v, 0));  // on the decimal value
    if (isNumeric(c[1])) return resultNumber(c.ctx, oracle::truncDigits(v, integer(sqlite3_value_double(c[1]))));
    const QString f = text(c[1]);
    if (const auto digits = oracle::parseNumberText(f)) return resultNumber(c.ctx, oracle::truncDigits(v, integer(*digits)));
    resultNumber(c.ctx, truncDate(v, f));
}

void fnMod(Call c) {
    if (c.anyNull()) return sqlite3_result_null(c.ctx);
    const double a = *number(c[0], "MOD"), b = *number(c[1], "MOD");
    resultNumber(c.ctx, b == 0 ? a : std::fmod(a, b));
}

void fnPower(Call c) {
    if (c.anyNull()) return sqlite3_result_null(c.ctx);
    const double a = *number(c[0], "POWER"), b = *number(c[1], "POWER");
    if (a < 0 && b != std::trunc(b))
        throw FormatError(QStringLiteral("POWER: a negative base needs a whole exponent"));
    resultNumber(c.ctx, std::pow(a, b));
}

template <double (*F)(double)>
void unaryMath(Call c) {
    if (c.anyNull()) return sqlite3_result_null(c.ctx);
    resultNumber(c.ctx, F(*number(c[0], "numeric function")));
}
double sign(double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }
double absolute(double v) { return std::fabs(v); }
double floorOf(double v) { return std::floor(v); }
double ceilOf(double v) { return std::ceil(v); }

// ---------------------------------------------------------------------------
// Conversions

// A date argument: a day number, or text read in the session's date format.
double dateArg(sqlite3_value* v, const oracle::Nls& nls, const char* fn) {
    if (isNumeric(v)) return sqlite3_value_double(v);
    const QString s = text(v);
    if (const auto d = oracle::parseNumberText(s)) return *d;
    return oracle::parseDate(s, nls.dateFormat, nls);
}

void fnToChar(Call c) {
    if (c.anyNull()) return sqlite3_result_null(c.ctx);
    if (c.argc == 1) return resultText(c.ctx, sessionText(c[0], c.nls()));
    const QString fmt = text(c[1]);
    const oracle::Nls nls = c.nls();
    if (oracle::isNumberFormat(fmt)) return resultText(c.ctx, oracle::formatNumber(*number(c[0], "TO_CHAR"), fmt, nls));
    resultText(c.ctx, oracle::formatDate(dateArg(c[0], nls, "TO_CHAR"), fmt, nls));
}

void fnToDate(Call c) {
    if (c.anyNull()) return sqlite3_result_null(c.ctx);
    const oracle::Nls nls = c.nls();
    const QString fmt = c.argc > 1 ? text(c[1]) : QString();
    if (isNumeric(c[0])) {
        const double v = sqlite3_value_double(c[0]);
        if (fmt.isEmpty()) return resultNumber(c.ctx, v);  // already a date
        // A number such as 20240131 read with 'YYYYMMDD'; failing that, a day
        // number taken to the precision of the format.
        if (v == std::trunc(v) && v > 0) {
            try {
                return resultNumber(c.ctx, oracle::parseDate(oracle::numberText(v), fmt, nls));
            } catch (const FormatError&) {
            }
        }
        return resultNumber(c.ctx, oracle::parseDate(oracle::formatDate(v, fmt, nls), fmt, nls));
    }
    resultNumber(c.ctx, oracle::parseDate(text(c[0]), fmt, nls));
}

void fnToNumber(Call c) {
    if (c.anyNull()) return sqlite3_result_null(c.ctx);
    if (isNumeric(c[0])) return resultNumber(c.ctx, sqlite3_value_double(c[0]));
    if (c.argc > 1) return resultNumber(c.ctx, oracle::parseNumber(text(c[0]), text(c[1]), c.nls()));
    const auto d = sessionNumber(text(c[0]), c.nls());
    if (!d) throw FormatError(kInvalidNumber);
    resultNumber(c.ctx, d);
}

// The conversions the server applies on its own, put in by the translator.
// A text compared with a number: read strictly as a number.
void fnTextNumber(Call c) {
    if (isNull(c[0])) return sqlite3_result_null(c.ctx);
    if (isNumeric(c[0])) return resultValue(c.ctx, c[0]);
    const auto d = sessionNumber(text(c[0]), c.nls());
    if (!d) throw FormatError(kInvalidNumber);
    resultNumber(c.ctx, d);
}

// A text compared with a date: read in the session's date format.
void fnTextDate(Call c) {
    if (isNull(c[0])) return sqlite3_result_null(c.ctx);
    if (isNumeric(c[0])) return resultValue(c.ctx, c[0]);
    const oracle::Nls nls = c.nls();
    try {
        resultNumber(c.ctx, oracle::parseDate(text(c[0]), nls.dateFormat, nls));
    } catch (const FormatError&) {
        throw FormatError(QStringLiteral("ORA-01861: literal does not match format string"));
    }
}

// A date where a text is wanted (|| and TO_CHAR without a format): the
// session's date format.
void fnDateText(Call c) {
    if (isNull(c[0])) return sqlite3_result_null(c.ctx);
    if (!isNumeric(c[0])) return resultValue(c.ctx, c[0]);
    const oracle::Nls nls = c.nls();
    resultText(c.ctx, oracle::formatDate(sqlite3_value_double(c[0]), nls.dateFormat, nls));
}

// A divisor: zero fails as on the server.
void fnDivisor(Call c) {
    if (isNull(c[0])) return sqlite3_result_null(c.ctx);
    const double d = *number(c[0], "/");
    if (d == 0) throw FormatError(QStringLiteral("ORA-01476: divisor is equal to zero"));
    resultValue(c.ctx, c[0]);
}

// The value of a subquery used as one value: its only row's, null without
// a row; a second row fails as on the server.
struct SingleRow {
    sqlite3_value* value;
    sqlite3_int64 rows;
};

void singleRowStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto* s = static_cast<SingleRow*>(sqlite3_aggregate_context(ctx, sizeof(SingleRow)));
    if (!s) return sqlite3_result_error_nomem(ctx);
    if (++s->rows == 1) {
        s->value = sqlite3_value_dup(argv[0]);
        return;
    }
    sqlite3_result_error(ctx, "ORA-01427: single-row subquery returns more than one row", -1);
}

void singleRowFinal(sqlite3_context* ctx) {
    auto* s = static_cast<SingleRow*>(sqlite3_aggregate_context(ctx, 0));
    if (!s || !s->value) return sqlite3_result_null(ctx);
    sqlite3_result_value(ctx, s->value);
    sqlite3_value_free(s->value);
    s->value = nullptr;
}

// ---------------------------------------------------------------------------
// Dates

// The last day of the target month when the date is the last of its month or
// the target month is shorter; the time of day is kept.
void fnAddMonths(Call c) {
    if (c.anyNull()) return sqlite3_result_null(c.ctx);
    DayParts p = dayParts(*number(c[0], "ADD_MONTHS"), "ADD_MONTHS");
    const int n = integer(*number(c[1], "ADD_MONTHS"));
    const QDate d = p.date;
    const QDate first = QDate(d.year(), d.month(), 1).addMonths(n);
    if (!first.isValid()) throw FormatError(QStringLiteral("ADD_MONTHS: the result is out of the date range"));
    const int last = first.daysInMonth();
    p.date = QDate(first.year(), first.month(), d.day() == d.daysInMonth() || d.day() > last ? last : d.day());
    resultNumber(c.ctx, dayNumber(p));
}

void fnLastDay(Call c) {
    if (c.anyNull()) return sqlite3_result_null(c.ctx);
    DayParts p = dayParts(*number(c[0], "LAST_DAY"), "LAST_DAY");
    p.date = QDate(p.date.year(), p.date.month(), p.date.daysInMonth());
    resultNumber(c.ctx, dayNumber(p));
}

void fnMonthsBetween(Call c) {
    if (c.anyNull()) return sqlite3_result_null(c.ctx);
    const DayParts a = dayParts(*number(c[0], "MONTHS_BETWEEN"), "MONTHS_BETWEEN");
    const DayParts b = dayParts(*number(c[1], "MONTHS_BETWEEN"), "MONTHS_BETWEEN");
    const double months = (a.date.year() - b.date.year()) * 12.0 + (a.date.month() - b.date.month());
    const bool bothLast = a.date.day() == a.date.daysInMonth() && b.date.day() == b.date.daysInMonth();
    if (a.date.day() == b.date.day() || bothLast) return resultNumber(c.ctx, months);
    resultNumber(c.ctx, months + (a.date.day() - b.date.day() + a.time - b.time) / 31.0);
}

// ---------------------------------------------------------------------------
// Text

// Refuses a text of `units` UTF-16 units before it is built when it cannot
// fit the connection's value limit (its UTF-8 form is at least as long).
void requireFits(Call c, qint64 units, const char* fn) {
    const int limit = sqlite3_limit(sqlite3_context_db_handle(c.ctx), SQLITE_LIMIT_LENGTH, -1);
    if (units > limit)
        throw FormatError(QStringLiteral("ORA-01489: result of %1 is too long (%2 characters, at most %3 bytes)")
                              .arg(QLatin1String(fn))
                              .arg(units)
                              .arg(limit));
}

void fnConcat(Call c) {
    QStringList parts;
    qint64 units = 0;
    const oracle::Nls nls = c.nls();
    for (int i = 0; i < c.argc; ++i) {
        parts << sessionText(c[i], nls);
        units += parts.back().size();
    }
    requireFits(c, units, "concatenation");
    resultText(c.ctx, parts.join(QString()));
}

void fnUpper(Call c) { resultText(c.ctx, text(c[0]).toUpper()); }
void fnLower(Call c) { resultText(c.ctx, text(c[0]).toLower()); }

void fnInitcap(Call c) {
    QString s = text(c[0]);
    bool wordStart = true;
    for (QChar& ch : s) {
        ch = wordStart ? ch.toUpper() : ch.toLower();
        wordStart = !ch.isLetterOrNumber();
    }
    resultText(c.ctx, s);
}

void trimSides(Call c, bool left, bool right) {
    if (c.anyNull()) return sqlite3_result_null(c.ctx);
    const std::u32string set = c.argc > 1 ? ucs4(text(c[1])) : std::u32string(U" ");
    std::u32string s = ucs4(text(c[0]));
    std::size_t b = 0, e = s.size();
    if (left)
        while (b < e && set.find(s[b]) != std::u32string::npos) ++b;
    if (right)
        while (e > b && set.find(s[e - 1]) != std::u32string::npos) --e;
    resultText(c.ctx, fromUcs4(s.substr(b, e - b)));
}
void fnTrim(Call c) { trimSides(c, true, true); }
void fnLtrim(Call c) { trimSides(c, true, false); }
void fnRtrim(Call c) { trimSides(c, false, true); }

// SUBSTR: position 0 counts as 1, a negative one from the end; a length
// below 1 or a start past the end gives null.
void fnSubstr(Call c) {
    if (c.anyNull()) return sqlite3_result_null(c.ctx);
    const std::u32string s = ucs4(text(c[0]));
    const auto len = static_cast<long long>(s.size());
    long long pos = integer(*number(c[1], "SUBSTR"));
    if (pos == 0) pos = 1;
    if (pos < 0) pos += len + 1;
    if (pos < 1 || pos > len) return sqlite3_result_null(c.ctx);
    long long count = len - pos + 1;
    if (c.argc > 2) {
        const double n = *number(c[2], "SUBSTR");
        if (n < 1) return sqlite3_result_null(c.ctx);
        count = std::min<long long>(count, integer(n));
    }
    resultText(c.ctx, fromUcs4(s.substr(static_cast<std::size_t>(pos - 1), static_cast<std::size_t>(count))));
}

void fnLength(Call c) {
    if (isNull(c[0])) return sqlite3_result_null(c.ctx);
    if (sqlite3_value_type(c[0]) == SQLITE_BLOB) return sqlite3_result_int(c.ctx, sqlite3_value_bytes(c[0]));
    sqlite3_result_int64(c.ctx, static_cast<sqlite3_int64>(ucs4(text(c[0])).size()));
}

// INSTR(text, sought [, position [, occurrence]]): a negative position
// searches backwards from that many characters before the end.
void fnInstr(Call c) {
    if (c.anyNull()) return sqlite3_result_null(c.ctx);
    const std::u32string s = ucs4(text(c[0])), sub = ucs4(text(c[1]));
    const long long pos = c.argc > 2 ? integer(*number(c[2], "INSTR")) : 1;
    const long long occurrence = c.argc > 3 ? integer(*number(c[3], "INSTR")) : 1;
    if (occurrence < 1) throw FormatError(QStringLiteral("INSTR: occurrence must be 1 or more"));
    const auto len = static_cast<long long>(s.size()), n = static_cast<long long>(sub.size());
    long long found = 0;
    auto at = [&](long long j) { return j >= 0 && j + n <= len && s.compare(static_cast<std::size_t>(j), static_cast<std::size_t>(n), sub) == 0; };
    if (pos > 0) {
        for (long long j = pos - 1; j + n <= len; ++j)
            if (at(j) && ++found == occurrence) return sqlite3_result_int64(c.ctx, j + 1);
    } else if (pos < 0) {
        for (long long j = len + pos; j >= 0; --j)
            if (at(j) && ++found == occurrence) return sqlite3_result_int64(c.ctx, j + 1);
    }
    sqlite3_result_int64(c.ctx, 0);
}

void pad(Call c, bool left) {
    if (c.anyNull()) return sqlite3_result_null(c.ctx);
    const std::u32string s = ucs4(text(c[0]));
    const std::u32string filler = c.argc > 2 ? ucs4(text(c[2])) : std::u32string(U" ");
    const char* fn = left ? "LPAD" : "RPAD";
    const double wanted = *number(c[1], fn);
    if (wanted < 1) return sqlite3_result_null(c.ctx);
    if (wanted > kMaxTextLength)
        throw FormatError(QStringLiteral("%1: a length of %2 exceeds %3 characters")
                              .arg(QLatin1String(fn), oracle::numberText(wanted)).arg(kMaxTextLength));
    const auto n = static_cast<std::size_t>(integer(wanted));
    if (s.size() >= n) return resultText(c.ctx, fromUcs4(s.substr(0, n)));
    std::u32string fill;
    while (fill.size() < n - s.size()) fill += filler;
    fill.resize(n - s.size());
    resultText(c.ctx, fromUcs4(left ? fill + s : s + fill));
}
void fnLpad(Call c) { pad(c, true); }
void fnRpad(Call c) { pad(c, false); }

// REPLACE: a null sought text leaves the text alone, a missing or null
// replacement removes every occurrence.
void fnReplace(Call c) {
    if (isNull(c[0])) return sqlite3_result_null(c.ctx);
    QString s = text(c[0]);
    if (isNull(c[1])) return resultText(c.ctx, s);
    const QString replacement = c.argc > 2 ? text(c[2]) : QString();
    const QString sought = text(c[1]);
    if (replacement.size() > sought.size())
        requireFits(c, s.size() + s.count(sought) * static_cast<qint64>(replacement.size() - sought.size()), "REPLACE");
    resultText(c.ctx, s.replace(sought, replacement));
}

// ---------------------------------------------------------------------------
// Registration

using Impl = void (*)(Call);

template <Impl F>
void entry(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    try {
        F(Call{ctx, argc, argv});
    } catch (const FormatError& e) {
        const QByteArray m = e.message().toUtf8();
        sqlite3_result_error(ctx, m.constData(), static_cast<int>(m.size()));
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

struct Function {
    const char* name;
    int minArgs, maxArgs;  // maxArgs -1: any number
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
    bool usesSession;      // reads NLS settings or the clock: not deterministic
};

const Function kFunctions[] = {
    {"nvl", 2, 2, entry<fnNvl>, false},
    {"nvl2", 3, 3, entry<fnNvl2>, false},
    {"decode", 3, -1, entry<fnDecode>, false},
    {"decode_match", 3, 3, entry<fnDecodeMatch>, false},
    {"greatest", 1, -1, entry<fnGreatest>, false},
    {"least", 1, -1, entry<fnLeast>, false},
    {"round", 1, 2, entry<fnRound>, false},
    {"trunc", 1, 2, entry<fnTrunc>, false},
    {"mod", 2, 2, entry<fnMod>, false},
    {"power", 2, 2, entry<fnPower>, false},
    {"sign", 1, 1, entry<unaryMath<sign>>, false},
    {"abs", 1, 1, entry<unaryMath<absolute>>, false},
    {"floor", 1, 1, entry<unaryMath<floorOf>>, false},
    {"ceil", 1, 1, entry<unaryMath<ceilOf>>, false},
    {"to_char", 1, 2, entry<fnToChar>, true},
    {"to_date", 1, 2, entry<fnToDate>, true},
    {"to_number", 1, 2, entry<fnToNumber>, true},
    {"add_months", 2, 2, entry<fnAddMonths>, false},
    {"last_day", 1, 1, entry<fnLastDay>, false},
    {"months_between", 2, 2, entry<fnMonthsBetween>, false},
    {"concat", 0, -1, entry<fnConcat>, true},
    {"text_number", 1, 1, entry<fnTextNumber>, true},
    {"text_date", 1, 1, entry<fnTextDate>, true},
    {"date_text", 1, 1, entry<fnDateText>, true},
    {"divisor", 1, 1, entry<fnDivisor>, false},
    {"upper", 1, 1, entry<fnUpper>, false},
    {"lower", 1, 1, entry<fnLower>, false},
    {"initcap", 1, 1, entry<fnInitcap>, false},
    {"trim", 1, 2, entry<fnTrim>, false},
    {"ltrim", 1, 2, entry<fnLtrim>, false},
    {"rtrim", 1, 2, entry<fnRtrim>, false},
    {"substr", 2, 3, entry<fnSubstr>, false},
    {"length", 1, 1, entry<fnLength>, false},
    {"instr", 2, 4, entry<fnInstr>, false},
    {"lpad", 2, 3, entry<fnLpad>, false},
    {"rpad", 2, 3, entry<fnRpad>, false},
    {"replace", 2, 3, entry<fnReplace>, false},
};

}  // namespace

void registerOracleFunctions(sqlite3* db) { registerOracleFunctions(db, nullptr); }

bool isDialectFunction(const QString& lowerName) {
    if (lowerName == QLatin1String("single_row")) return true;
    for (const Function& f : kFunctions)
        if (lowerName == QLatin1String(f.name)) return true;
    return false;
}

void registerOracleFunctions(sqlite3* db, const suite::SessionState* session) {
    for (const Function& f : kFunctions) {
        const int flags = SQLITE_UTF8 | SQLITE_INNOCUOUS | (f.usesSession ? 0 : SQLITE_DETERMINISTIC);
        void* data = const_cast<suite::SessionState*>(session);
        auto add = [&](int nArg) {
            if (sqlite3_create_function_v2(db, f.name, nArg, flags, data, f.fn, nullptr, nullptr, nullptr) != SQLITE_OK)
                throw DatabaseError(QStringLiteral("cannot register the SQL function %1: %2")
                                        .arg(QLatin1String(f.name), QString::fromUtf8(sqlite3_errmsg(db))));
        };
        if (f.maxArgs < 0) add(-1);
        else
            for (int n = f.minArgs; n <= f.maxArgs; ++n) add(n);
    }
    if (sqlite3_create_function_v2(db, "single_row", 1, SQLITE_UTF8 | SQLITE_INNOCUOUS, nullptr, nullptr, singleRowStep, singleRowFinal,
                                   nullptr) != SQLITE_OK)
        throw DatabaseError(QStringLiteral("cannot register the SQL function single_row"));
}

}  // namespace db
