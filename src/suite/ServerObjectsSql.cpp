/*
 * Reads the arguments of an SQL function call, runs statements for it and does month arithmetic on
 * day numbers. A Call turns raw SQLite values into optionals and throws ArgumentError on a bad
 * one. An Sql borrows the session's compiled statement, or compiles its own when that one is busy;
 * parameters are bound first, then rows are stepped and read. Failures travel as exceptions until
 * Call::fail writes them to the SQLite context.
 */
#include "suite/ServerObjectsSql.h"

#include <QStringList>
#include <cmath>

#include "suite/DayNumber.h"

namespace suite::objects {

// With 3 and 5 allowed, a call with 4 arguments fails with "takes 3 or 5 arguments, not 4".
void Call::requireArgs(std::initializer_list<int> allowed) const {
    QStringList counts;
    for (int n : allowed) {
        if (n == argc_) return;
        counts << QString::number(n);
    }
    throw ArgumentError(QStringLiteral("takes %1 arguments, not %2")
                            .arg(counts.join(QStringLiteral(" or ")))
                            .arg(argc_)
                            .toStdString());
}

std::optional<double> Call::number(int i, const char* what) const {
    if (i >= argc_ || isNull(argv_[i])) return std::nullopt;
    const int type = sqlite3_value_type(argv_[i]);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) return sqlite3_value_double(argv_[i]);
    if (type == SQLITE_TEXT) {
        if (const auto d = argNumber(argv_[i])) return d;
        throw ArgumentError(QStringLiteral("the %1 must be a number, not '%2'")
                                .arg(QLatin1String(what), argText(argv_[i]))
                                .toStdString());
    }
    // Blobs end here, as they are neither numeric nor text.
    throw ArgumentError(std::string("the ") + what + " must be a number");
}

std::optional<int> Call::whole(int i, const char* what, int lo, int hi) const {
    const auto d = number(i, what);
    if (!d) return std::nullopt;
    // Checked before the cast, since converting a double outside int's range is undefined. NaN
    // fails too, because it never equals itself.
    if (std::trunc(*d) != *d || *d < lo || *d > hi)
        throw ArgumentError(QStringLiteral("the %1 must be a whole number from %2 to %3, not %4")
                                .arg(QLatin1String(what))
                                .arg(lo)
                                .arg(hi)
                                .arg(*d)
                                .toStdString());
    return static_cast<int>(*d);
}

void Call::fail(const QString& message) const {
    resultError(ctx_, QString::fromLatin1(object_) + QStringLiteral(": ") + message);
}

Sql::Sql(Session& session, StatementText sql) : db_(session.db()) {
    st_ = session.cachedStatement(sql);
    if (!st_) fail();
    // A call nested in another call of the same object finds the compiled
    // statement stepping: it runs a private copy instead.
    if (sqlite3_stmt_busy(st_)) {
        // The session still owns the cached statement and the outer call is stepping it, so it is
        // dropped here without a reset.
        st_ = nullptr;
        if (sqlite3_prepare_v2(db_, sql.text(), -1, &st_, nullptr) != SQLITE_OK) fail();
        owned_ = true;
    }
}

Sql::~Sql() {
    if (owned_) {
        sqlite3_finalize(st_);
    } else if (st_) {
        // The reset ends the stepping, so the next user does not find the statement busy; clearing
        // the bindings keeps old values out of parameters it leaves unbound.
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
    }
}

Sql& Sql::bind(int i, double v) {
    // Whole numbers bind as integers, as the columns store them.
    if (std::isfinite(v) && std::fabs(v) < 9.0e15 && std::trunc(v) == v)
        sqlite3_bind_int64(st_, i, static_cast<sqlite3_int64>(v));
    else
        sqlite3_bind_double(st_, i, v);
    return *this;
}

Sql& Sql::bind(int i, std::optional<double> v) {
    if (v) return bind(i, *v);
    sqlite3_bind_null(st_, i);
    return *this;
}

Sql& Sql::bind(int i, const QString& v) {
    if (v.isEmpty()) {
        sqlite3_bind_null(st_, i);
    } else {
        const QByteArray b = v.toUtf8();
        // SQLite must copy the bytes, as b is gone before the statement is stepped.
        sqlite3_bind_text(st_, i, b.constData(), b.size(), SQLITE_TRANSIENT);
    }
    return *this;
}

bool Sql::next() {
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    fail();
}

QString Sql::text(int col) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, col));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(st_, col)) : QString();
}

std::optional<double> Sql::scalar() {
    if (!next()) return std::nullopt;
    return optionalNumber(0);
}

void Sql::exec() {
    while (next()) {
    }
}

// The message belongs to the connection's latest call, so this must run before another one
// replaces it.
void Sql::fail() const { throw EngineError(sqlite3_errmsg(db_)); }

double dayOf(double dayNumber) { return std::floor(dayNumber); }

namespace {
// The date of a day number within the years 1..9999, worked out on the date
// alone: a date-time would look up the local time zone on every call.
QDate dateOf(double dayNumber) {
    const double day = std::floor(dayNumber);
    if (!std::isfinite(day) || day < -693593.0 || day > 2958466.0) throw ArgumentError("the date is out of range");
    // Day 0 is 30 December 1899, so 45000 gives 15 March 2023.
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(day));
}
}  // namespace

double monthStart(double dayNumber) {
    const QDate d = dateOf(dayNumber);
    return dayNumberFromDate(QDate(d.year(), d.month(), 1));
}

// QDate cuts a day the target month lacks (31 January plus one month ends in February); a first
// day is never moved.
double addMonths(double firstOfMonth, int months) { return dayNumberFromDate(dateOf(firstOfMonth).addMonths(months)); }

}  // namespace suite::objects
