#pragma once
// What the suite's business objects share: reading their arguments with the
// suite's conventions (empty text is null, numbers are doubles, dates are day
// numbers), running their statements on the calling session's own
// connection, and reporting a wrong argument or a failed statement as the
// call's error, named after the object.
#include <sqlite3.h>

#include <QString>
#include <optional>
#include <stdexcept>

#include "suite/EngineError.h"
#include "suite/Session.h"
#include "suite/SqlValues.h"

namespace suite::objects {

// One call of a server object.
class Call {
public:
    Call(sqlite3_context* ctx, int argc, sqlite3_value** argv, const char* object)
        : ctx_(ctx), argc_(argc), argv_(argv), object_(object) {}

    int argc() const { return argc_; }
    Session& session() const { return Session::from(ctx_); }
    const char* object() const { return object_; }

    // Fails unless the call has one of the allowed numbers of arguments.
    void requireArgs(std::initializer_list<int> allowed) const;
    // A number (a date as its day number); nothing for null or for an
    // optional argument not given. Text that is no number fails the call.
    std::optional<double> number(int i, const char* what) const;
    // A whole number between lo and hi; anything else fails the call.
    std::optional<int> whole(int i, const char* what, int lo, int hi) const;
    // A text; null (or empty) gives an empty text.
    QString text(int i) const { return i < argc_ ? argText(argv_[i]) : QString(); }

    void result(std::optional<double> d) const { resultNumber(ctx_, d); }
    void result(const QString& s) const { resultText(ctx_, s); }
    void resultNull() const { sqlite3_result_null(ctx_); }
    void fail(const QString& message) const;

private:
    sqlite3_context* ctx_;
    int argc_;
    sqlite3_value** argv_;
    const char* object_;
};

// A wrong argument: the message says which and why.
class ArgumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs a server object's body, turning a wrong argument or an engine failure
// into the call's error ("ORBEX_MAT.X: ..."); nothing escapes into SQLite.
template <class Body>
void run(sqlite3_context* ctx, int argc, sqlite3_value** argv, const char* object, Body&& body) {
    Call call(ctx, argc, argv, object);
    try {
        body(call);
    } catch (const std::exception& e) {
        call.fail(QString::fromUtf8(e.what()));
    }
}

// A statement of a server object on the session's connection: the session's
// compiled statement for that text, or a private one while the compiled one
// is busy in an outer call. Parameters are ?1, ?2 ...; it is reset (or the
// private one finalised) when it goes out of scope. Failures throw EngineError
// with the engine's message.
class Sql {
public:
    Sql(Session& session, StatementText sql);
    ~Sql();
    Sql(const Sql&) = delete;
    Sql& operator=(const Sql&) = delete;

    Sql& bind(int i, double v);
    Sql& bind(int i, std::optional<double> v);
    Sql& bind(int i, const QString& v);  // empty text binds null
    // Steps: true on a row, false at the end.
    bool next();
    bool isNull(int col) const { return sqlite3_column_type(st_, col) == SQLITE_NULL; }
    double number(int col) const { return sqlite3_column_double(st_, col); }
    std::optional<double> optionalNumber(int col) const {
        if (isNull(col)) return std::nullopt;
        return number(col);
    }
    QString text(int col) const;

    // The first column of the first row, or nothing when there is no row or it is null.
    std::optional<double> scalar();
    // Runs a statement that returns no rows.
    void exec();

private:
    [[noreturn]] void fail() const;

    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
    bool owned_ = false;
};

// Day-number helpers: the whole day of a date, the first day of its month,
// and months added to a first day.
double dayOf(double dayNumber);
double monthStart(double dayNumber);
double addMonths(double firstOfMonth, int months);

}  // namespace suite::objects
