/*
 * Turns SQL text into a Statement and runs it on the connection's SQLite session. prepare()
 * translates and compiles the text, the bind calls only store values, and next() or execute()
 * hands those to the engine and steps. A single statement has one compiled form, a block has one
 * for each SQL step, and SET ROLE has none; the forms of one Statement share its parameter names
 * and values. Read-only statements also pass an authorizer while compiling and a ReadOnlyRun while
 * stepping. Compiled forms need the open session, so a connection releases its kept statements
 * before it goes.
 */
#include "platform/db/Connection.h"

#include <sqlite3.h>

#include <QSet>
#include <atomic>
#include <functional>
#include <cmath>
#include <cstring>

#include "platform/db/ComposedLimits.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/OracleFormat.h"
#include "platform/db/OracleStatement.h"
#include "suite/DayNumber.h"
#include "suite/EngineError.h"
#include "suite/ServerClock.h"
#include "suite/ServerObjects.h"
#include "suite/Session.h"
#include "suite/WriteTurn.h"

namespace db {
namespace {

// Functions a statement a user composed may call, besides the dialect's own
// and the server objects that only read: the engine's plain text, number,
// aggregate and window functions. Nothing that reaches files, native memory,
// extensions or the engine's internals, and nothing that makes a large value
// out of a small text (zeroblob, printf).
bool isAllowedEngineFunction(const QString& lowerName) {
    static const QSet<QString> allowed = {
        QStringLiteral("abs"),        QStringLiteral("avg"),          QStringLiteral("char"),
        QStringLiteral("coalesce"),   QStringLiteral("count"),        QStringLiteral("cume_dist"),
        QStringLiteral("dense_rank"), QStringLiteral("first_value"),  QStringLiteral("glob"),
        QStringLiteral("group_concat"), QStringLiteral("ifnull"),     QStringLiteral("iif"),
        QStringLiteral("instr"),      QStringLiteral("lag"),          QStringLiteral("last_value"),
        QStringLiteral("lead"),       QStringLiteral("length"),       QStringLiteral("like"),
        QStringLiteral("likely"),     QStringLiteral("lower"),        QStringLiteral("ltrim"),
        QStringLiteral("max"),        QStringLiteral("min"),          QStringLiteral("nth_value"),
        QStringLiteral("ntile"),      QStringLiteral("nullif"),       QStringLiteral("percent_rank"),
        QStringLiteral("rank"),       QStringLiteral("replace"),      QStringLiteral("round"),
        QStringLiteral("row_number"), QStringLiteral("rtrim"),        QStringLiteral("substr"),
        QStringLiteral("substring"),  QStringLiteral("sum"),          QStringLiteral("total"),
        QStringLiteral("trim"),       QStringLiteral("typeof"),       QStringLiteral("unicode"),
        QStringLiteral("unlikely"),   QStringLiteral("upper"),
    };
    return allowed.contains(lowerName);
}

// Authorizer of statements a user composed: reading only, and only the
// functions named above, the dialect's, and the server objects that neither
// change data nor session state (no NEXTVAL, no procedure).
int readOnlyAuthorizer(void*, int action, const char*, const char* arg2, const char*, const char*) {
    switch (action) {
        case SQLITE_SELECT:
        case SQLITE_READ:
        case SQLITE_RECURSIVE:
            return SQLITE_OK;
        case SQLITE_FUNCTION: {
            // For this action the engine passes the function's name in the second text argument;
            // the first is unused.
            if (!arg2) return SQLITE_DENY;
            const QString name = QString::fromUtf8(arg2).toLower();
            if (isAllowedEngineFunction(name) || isDialectFunction(name)) return SQLITE_OK;
            const suite::ServerObject* o = suite::findServerObject(name);
            return o && !o->writes && !o->procedure ? SQLITE_OK : SQLITE_DENY;
        }
        default:
            return SQLITE_DENY;
    }
}

// What kind of failure an engine result code reports.
DatabaseError::Kind errorKind(int rc) {
    // The low byte of an extended result code is its primary code: SQLITE_BUSY_SNAPSHOT is 517,
    // and 517 & 0xff gives 5, SQLITE_BUSY.
    return (rc & 0xff) == SQLITE_BUSY ? DatabaseError::Kind::LockWait : DatabaseError::Kind::Other;
}

void execRaw(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err); rc != SQLITE_OK) {
        // Copied into a string before the engine's buffer is freed.
        const std::string m = err ? err : sqlite3_errmsg(db);
        sqlite3_free(err);
        throw DatabaseError(m, errorKind(rc));
    }
}

std::unique_ptr<suite::Session> withDialect(std::unique_ptr<suite::Session> s) {
    // The functions get a pointer to the session's state. It stays valid when the unique_ptr is
    // moved, because the session object itself does not move.
    registerOracleFunctions(s->db(), &s->state());
    return s;
}

// The engine's message for an unknown name, in the server's words.
std::string serverMessage(const std::string& m) {
    // "no such column: FOO" becomes ORA-00904: "FOO": invalid identifier; other messages pass
    // unchanged.
    for (const char* prefix : {"no such function: ", "no such column: "})
        if (m.rfind(prefix, 0) == 0) return "ORA-00904: \"" + m.substr(std::strlen(prefix)) + "\": invalid identifier";
    return m;
}

// The bound is 2^53, below which a double holds every whole number exactly. So 3.0 passes, while
// 3.5, infinity and NaN do not.
bool isIntegral(double d) { return std::isfinite(d) && std::fabs(d) < 9.007199254740992e15 && std::trunc(d) == d; }

void bindNumber(sqlite3_stmt* st, int i, double d) {
    // Whole numbers go in as integers because the engine writes a real 5 as "5.0" when it turns it
    // into text, and an integer 5 as "5".
    if (isIntegral(d)) sqlite3_bind_int64(st, i, static_cast<sqlite3_int64>(d));
    else sqlite3_bind_double(st, i, d);
}

void bindText(sqlite3_stmt* st, int i, const QString& s) {
    // Empty text is stored as NULL, as Oracle does; valueType() applies the same rule when
    // reading.
    if (s.isEmpty()) {
        sqlite3_bind_null(st, i);
        return;
    }
    const QByteArray b = s.toUtf8();
    // SQLITE_TRANSIENT makes the engine take its own copy, needed because the byte array dies at
    // the end of this function.
    sqlite3_bind_text(st, i, b.constData(), b.size(), SQLITE_TRANSIENT);
}

void bindValue(sqlite3_stmt* st, int i, const QVariant& v, FieldType type) {
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(st, i);
        return;
    }
    // The variant's own type decides first, and the declared parameter type only settles text
    // against number. Dates become day numbers whatever the declared type.
    switch (v.typeId()) {
        case QMetaType::QDate:
        case QMetaType::QDateTime:
            sqlite3_bind_double(st, i, toDayNumber(v));
            return;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            if (b.isEmpty()) sqlite3_bind_null(st, i);
            else sqlite3_bind_blob(st, i, b.constData(), b.size(), SQLITE_TRANSIENT);
            return;
        }
        case QMetaType::QString: {
            const QString s = v.toString();
            if (type == FieldType::Float) {
                bool ok = false;
                const double d = s.trimmed().toDouble(&ok);
                if (ok) {
                    bindNumber(st, i, d);
                    return;
                }
            }
            bindText(st, i, s);
            return;
        }
        case QMetaType::Bool:
            sqlite3_bind_int64(st, i, v.toBool() ? 1 : 0);
            return;
        default:
            break;
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok) {
        bindText(st, i, v.toString());
        return;
    }
    // A number for a text parameter is bound as text, so that it meets a text column as text.
    if (type == FieldType::String) bindText(st, i, oracle::numberText(d));
    else bindNumber(st, i, d);
}

}  // namespace

double toDayNumber(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate) return suite::dayNumberFromDate(v.toDate());
    if (v.typeId() == QMetaType::QDateTime) return suite::dayNumberFromDateTime(v.toDateTime());
    return v.toDouble();
}

QDateTime fromDayNumber(double dayNumber) { return suite::dateTimeFromDayNumber(dayNumber); }

// ---------------------------------------------------------------- Connection

std::unique_ptr<suite::Session> Connection::openSession(const QString& folder, const QString& user,
                                                        const QString& password) {
    // Engine errors are rethrown as DatabaseError, so that callers of this layer have one type to
    // catch.
    try {
        return withDialect(suite::Session::open(folder, user, password));
    } catch (const suite::EngineError& e) {
        throw DatabaseError(std::string(e.what()));
    }
}

std::unique_ptr<suite::Session> Connection::openOwnerSession(const QString& folder, const QString& user) {
    try {
        return withDialect(suite::Session::openAsOwner(folder, user));
    } catch (const suite::EngineError& e) {
        throw DatabaseError(std::string(e.what()));
    }
}

std::unique_ptr<Statement> Connection::prepare(const QString& sql, ExecMode mode) {
    requireNotWatching();
    if (mode == ExecMode::ReadOnly) checkComposedLength(sql);
    QString role, password;
    // Recognised before translation, because it never reaches the SQL compiler: the Statement
    // carries no translation, only the role and password that execute() passes to the session.
    if (OracleDialect::parseSetRole(sql, role, password)) {
        if (mode == ExecMode::ReadOnly) throw DatabaseError(QStringLiteral("SET ROLE is not allowed here"));
        std::unique_ptr<Statement> s(new Statement(this, nullptr, mode));
        s->isSetRole_ = true;
        s->role_ = role;
        s->rolePassword_ = password;
        return s;
    }
    auto tr = OracleDialect::translate(sql);
    // Refuses blocks and changing statements from the translation alone, before anything is
    // compiled.
    if (mode == ExecMode::ReadOnly && (tr->kind != Translation::Kind::Statement || !tr->isQuery))
        throw DatabaseError(QStringLiteral("only a query may be run here"));
    return std::unique_ptr<Statement>(new Statement(this, std::move(tr), mode));
}

Connection::~Connection() {
    // Kept statements can outlive the connection through their callers' shared pointers. They are
    // released in the destructor's body, while the session_ member still exists; using one
    // afterwards throws instead of touching a closed session.
    for (const std::weak_ptr<Statement>& w : kept_)
        if (const std::shared_ptr<Statement> s = w.lock()) s->release();
}

std::shared_ptr<Statement> Connection::prepareKept(const QString& sql, ExecMode mode) {
    std::shared_ptr<Statement> s = prepare(sql, mode);
    // The list holds weak pointers and so keeps no statement alive. Dropping the expired ones at
    // each call stops it from growing with statements long gone.
    std::erase_if(kept_, [](const std::weak_ptr<Statement>& w) { return w.expired(); });
    kept_.push_back(s);
    return s;
}

// Every transaction of this layer writes, so it starts as a writer, in turn
// with the folder's other writers (suite::WriteTurn).
void Connection::begin() {
    requireNotWatching();
    int rc;
    try {
        rc = session_->beginWrite();
    } catch (const suite::EngineError& e) {
        throw DatabaseError(std::string(e.what()));
    }
    // A lock that could not be had in time comes out as Kind::LockWait, so a caller can tell it
    // from other failures.
    if (rc != SQLITE_OK) throw DatabaseError(suite::WriteTurn::failure(session_->db(), rc), errorKind(rc));
}

void Connection::commit() {
    requireNotWatching();
    // With no transaction open this does nothing, where a bare COMMIT would be an error.
    if (inEngineTransaction()) execRaw(session_->db(), "COMMIT");
}

void Connection::rollback() {
    requireNotWatching();
    if (inEngineTransaction()) execRaw(session_->db(), "ROLLBACK");
}

// Autocommit is off while a transaction is open, and that includes one opened by an outermost
// SAVEPOINT.
bool Connection::inEngineTransaction() const { return sqlite3_get_autocommit(session_->db()) == 0; }

void Connection::exec(const QString& sql) { prepare(sql)->execute(); }

// ----------------------------------------------------------------- Statement

namespace {
quint64 nextSerial() {
    static std::atomic<quint64> serial{0};
    return ++serial;
}
}  // namespace

Statement::Statement(Connection* conn, std::shared_ptr<const Translation> tr, ExecMode mode)
    : conn_(conn), tr_(std::move(tr)), serial_(nextSerial()) {
    // Must exist before anything is stepped: step(), next() and execute() tell a read-only
    // statement by this pointer.
    if (mode == ExecMode::ReadOnly) readOnly_ = std::make_unique<ReadOnlyRun>();
    if (!tr_) return;
    if (tr_->kind == Translation::Kind::Statement) {
        stmt_ = compile(tr_->sql, mode);
    } else {
        for (const BlockStep& step : tr_->steps) {
            try {
                // Commit and rollback steps get a null entry, so that steps_[i] always belongs to
                // tr_->steps[i].
                steps_.push_back(step.kind == BlockStep::Kind::Sql ? compile(step.sql, mode) : nullptr);
            } catch (...) {
                // The destructor does not run for an object whose constructor throws, so the steps
                // compiled so far are freed here.
                for (sqlite3_stmt* s : steps_) sqlite3_finalize(s);
                throw;
            }
        }
    }
}

Statement::~Statement() {
    release();
    if (!rolePassword_.isEmpty()) rolePassword_.fill(QLatin1Char('\0'));
}

// Frees the compiled form while the session is still open; the statement
// then belongs to no connection.
void Statement::release() {
    // May run twice, first from the connection and then from the destructor: the pointers are
    // cleared and finalizing null does nothing. The null conn_ is what makes later next() and
    // execute() calls throw.
    running_ = false;
    if (readOnly_) readOnly_->end();
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    for (sqlite3_stmt* s : steps_) sqlite3_finalize(s);
    steps_.clear();
    maps_.clear();
    conn_ = nullptr;
}

void Statement::failReleased() const {
    throw DatabaseError(QStringLiteral("the database connection of this statement was closed"));
}

std::pair<quint64, int> Statement::version() const {
    // Changes whenever the compiled form may have changed: the serial after a recompilation in
    // step(), the counter after one the engine did by itself. Column details taken under one pair
    // should not be reused under another.
    return {serial_, stmt_ ? sqlite3_stmt_status(stmt_, SQLITE_STMTSTATUS_REPREPARE, 0) : 0};
}

sqlite3_stmt* Statement::compile(const std::string& sql, ExecMode mode) {
    // Returns the compiled form and records its parameter map in maps_. On failure it frees what
    // it compiled, restores the connection's settings and throws, leaving the parameter lists
    // untouched.
    sqlite3* db = conn_->session()->db();
    // Authorizer and length limit belong to the connection, not to the statement. Left in place
    // they would also bind the session's ordinary statements.
    if (mode == ExecMode::ReadOnly) sqlite3_set_authorizer(db, readOnlyAuthorizer, nullptr);
    const int previousLength =
        mode == ExecMode::ReadOnly ? sqlite3_limit(db, SQLITE_LIMIT_LENGTH, composed::kMaxValueBytes) : -1;
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    // A read-only statement is compiled with the legacy interface, which
    // never compiles it again by itself (after a change of the schema its
    // step fails with SQLITE_SCHEMA instead): step() then compiles it again
    // here, under the authorizer and the value limit, which are installed
    // only while compiling.
    int rc = mode == ExecMode::ReadOnly
                 ? sqlite3_prepare(db, sql.c_str(), static_cast<int>(sql.size()), &st, &tail)
                 : sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &st,
                                      &tail);
    std::string error;
    if (rc != SQLITE_OK) {
        // Read at once, because the next call on the connection replaces its error text.
        error = serverMessage(sqlite3_errmsg(db));
    } else if (!st) {
        // Text holding only blanks or comments compiles without error but yields no statement.
        error = "empty statement";
    } else {
        // Exactly one statement per call: whatever follows may only be blanks,
        // comments or a final semicolon.
        sqlite3_stmt* extra = nullptr;
        const char* end = sql.c_str() + sql.size();
        // Compiling the rest is the test. "SELECT 1; -- x" leaves nothing and passes; "SELECT 1;
        // SELECT 2" yields a second statement, and "SELECT 1; foo" fails to compile, and both are
        // refused.
        if (tail && tail < end &&
            sqlite3_prepare_v2(db, tail, static_cast<int>(end - tail), &extra, nullptr) != SQLITE_OK)
            error = "only one statement may be run at a time";
        if (extra) {
            sqlite3_finalize(extra);
            error = "only one statement may be run at a time";
        }
        if (error.empty() && mode == ExecMode::ReadOnly && !sqlite3_stmt_readonly(st))
            error = "only reading is allowed here";
    }
    // Restored before the throw below, so that a refused statement leaves the connection as it
    // was.
    if (mode == ExecMode::ReadOnly) {
        sqlite3_set_authorizer(db, nullptr, nullptr);
        sqlite3_limit(db, SQLITE_LIMIT_LENGTH, previousLength);
    }
    if (!error.empty()) {
        sqlite3_finalize(st);
        throw DatabaseError(error);
    }
    // The engine counts parameters from 1, hence one extra entry; -1 marks a parameter with no
    // caller's name. The last field is the index of the SYSDATE parameter, 0 when the statement
    // has none.
    ParamMap map{st, std::vector<int>(static_cast<std::size_t>(sqlite3_bind_parameter_count(st)) + 1, -1),
                 sqlite3_bind_parameter_index(st, sql::kSysdateParameter)};
    // Names match without regard to case, though the engine keeps :a and :A apart. For ":a, :b,
    // :A" paramNames_ becomes a, b and nameAt becomes -1, 0, 1, 0, so one bind of "a" fills
    // parameters 1 and 3. In a block the list carries over from step to step, so a name used in
    // several steps is bound once.
    for (int i = 1, n = sqlite3_bind_parameter_count(st); i <= n; ++i) {
        const char* name = sqlite3_bind_parameter_name(st, i);
        if (!name || name[0] == '@') continue;  // the driver's own (SYSDATE)
        const QString p = QString::fromUtf8(name + 1);
        int at = -1;
        for (int k = 0; k < paramNames_.size() && at < 0; ++k)
            if (paramNames_[k].compare(p, Qt::CaseInsensitive) == 0) at = k;
        if (at < 0) {
            at = static_cast<int>(paramNames_.size());
            paramNames_.append(p);
        }
        map.nameAt[static_cast<std::size_t>(i)] = at;
    }
    // Resizing keeps the existing entries, so values already bound survive a later block step's
    // compilation and the recompilation in step().
    values_.resize(static_cast<std::size_t>(paramNames_.size()));
    types_.resize(values_.size(), FieldType::Unknown);
    given_.resize(values_.size(), 0);
    maps_.push_back(std::move(map));
    return st;
}

// A name the statement does not have binds nothing, as there is nothing to take it.
void Statement::bind(const QString& name, const QVariant& value, FieldType type) {
    for (int k = 0; k < paramNames_.size(); ++k)
        if (paramNames_[k].compare(name, Qt::CaseInsensitive) == 0) return bindAt(k, value, type);
}

void Statement::bindAt(int index, const QVariant& value, FieldType type) {
    if (index < 0 || index >= static_cast<int>(values_.size())) return;
    const auto k = static_cast<std::size_t>(index);
    // Only stored here. The engine sees the value when bindTo() runs at the start of the next run,
    // so a change made while rows are being read does not affect them.
    values_[k] = value;
    types_[k] = type;
    given_[k] = 1;
}

void Statement::clearBindings() {
    std::fill(values_.begin(), values_.end(), QVariant());
    std::fill(given_.begin(), given_.end(), 0);
}

void Statement::bindTo(sqlite3_stmt* st) const {
    // Clears what the previous run bound, so a parameter not given this time is NULL and not its
    // old value. The engine refuses bindings on a statement in mid-run, so callers reset it first.
    sqlite3_clear_bindings(st);
    const auto map = std::find_if(maps_.begin(), maps_.end(), [st](const ParamMap& m) { return m.st == st; });
    if (map == maps_.end()) return;
    // SYSDATE: the server's clock read once for this execution.
    if (map->sysdate) sqlite3_bind_double(st, map->sysdate, suite::dayNumberFromDateTime(suite::ServerClock::now()));
    for (std::size_t i = 1; i < map->nameAt.size(); ++i) {
        const int k = map->nameAt[i];
        if (k >= 0 && given_[static_cast<std::size_t>(k)])
            bindValue(st, static_cast<int>(i), values_[static_cast<std::size_t>(k)], types_[static_cast<std::size_t>(k)]);
    }
}

void Statement::fail() const {
    if (!conn_) failReleased();
    throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(conn_->session()->db())));
}

bool Statement::isQuery() const { return tr_ && tr_->kind == Translation::Kind::Statement && tr_->isQuery; }

bool Statement::next() {
    // The first call of a run resets, binds and steps; later calls only step. After it has
    // returned false or thrown, the run is over, and another call starts the query again from its
    // first row with the values stored by then.
    requireNotWatching();
    if (!conn_) failReleased();
    // Blocks and SET ROLE have no single compiled form to read rows from.
    if (!stmt_) throw DatabaseError(QStringLiteral("this statement returns no rows"));
    const bool first = !running_;
    if (first) {
        sqlite3_reset(stmt_);
        bindTo(stmt_);
        running_ = true;
        if (readOnly_) readOnly_->start();
        // Taken before the first step, because that step is where the engine recompiles after a
        // schema change.
        runColumns_ = sqlite3_column_count(stmt_);
        runReprepares_ = sqlite3_stmt_status(stmt_, SQLITE_STMTSTATUS_REPREPARE, 0);
    }
    sqlite3* db = conn_->session()->db();
    const int rc = step(first);
    // The engine compiles a statement again when the schema changed under
    // it; a reader that took its columns before must not read a different
    // number of them.
    if (first && sqlite3_stmt_status(stmt_, SQLITE_STMTSTATUS_REPREPARE, 0) != runReprepares_ &&
        sqlite3_column_count(stmt_) != runColumns_) {
        // The row just fetched is dropped and the run ended, so the caller can run the statement
        // again and read the new columns.
        reset();
        throw DatabaseError(QStringLiteral("the columns of the statement changed with the database's tables: run it again"));
    }
    if (rc == SQLITE_ROW) return true;
    running_ = false;
    if (rc == SQLITE_DONE) {
        sqlite3_reset(stmt_);
        if (readOnly_) readOnly_->end();
        return false;
    }
    // Built before end(), which may call the watcher's finished(); anything that did on this
    // connection could replace the engine's error text.
    const QString msg = errorMessage(db);
    sqlite3_reset(stmt_);
    if (readOnly_) readOnly_->end();
    throw DatabaseError(msg, errorKind(rc));
}

int Statement::step(bool first) {
    if (!readOnly_) return sqlite3_step(stmt_);
    sqlite3* db = conn_->session()->db();
    // Repeats only for a changed schema, and only on the first step of a run. Attempts 0 and 1 may
    // each recompile and attempt 2 returns its error, so a run compiles again at most twice.
    for (int attempt = 0;; ++attempt) {
        int rc;
        {
            // The inner scope takes the progress handler and the value limit off again before the
            // reset and any recompilation below.
            ReadOnlyRun::Step watched(*readOnly_, db);
            rc = sqlite3_step(stmt_);
        }
        if (rc == SQLITE_ROW || rc == SQLITE_DONE) return rc;
        // The legacy interface names the error at reset.
        const int code = sqlite3_reset(stmt_);
        // Once a row has been delivered, starting over would deliver it twice, so a later schema
        // change is reported as an error.
        if (!first || attempt >= 2 || (code & 0xff) != SQLITE_SCHEMA) return code ? code : rc;
        sqlite3_stmt* fresh = nullptr;
        try {
            // Compiled while the old form still exists. If this throws, stmt_ is still valid for
            // the reset; if it succeeds, the new form cannot share the old one's address, so the
            // erase below, which goes by address, removes the old map only.
            fresh = compile(tr_->sql, ExecMode::ReadOnly);
        } catch (...) {
            reset();
            throw;
        }
        std::erase_if(maps_, [this](const ParamMap& m) { return m.st == stmt_; });
        sqlite3_finalize(stmt_);
        stmt_ = fresh;
        // A new serial tells readers, through version(), that their column details are out of
        // date.
        serial_ = nextSerial();
        // The new form has no bindings yet; the stored values are applied through the map
        // compile() just added.
        bindTo(stmt_);
    }
}

QString Statement::errorMessage(sqlite3* db) const {
    if (!readOnly_) return QString::fromUtf8(sqlite3_errmsg(db));
    // Our own reason comes first, because for a step stopped by the progress handler the engine
    // would report only an interruption.
    const QString stopped = readOnly_->stopMessage();
    return stopped.isEmpty() ? composedErrorMessage(db) : stopped;
}

void Statement::pauseWatch() {
    if (readOnly_) readOnly_->pause();
}

void Statement::reset() {
    // Abandons a run at any row. The stored values stay, so the next next() starts again with the
    // same parameters.
    running_ = false;
    if (readOnly_) readOnly_->end();
    if (stmt_) sqlite3_reset(stmt_);
}

namespace {
// Runs one compiled statement to its end; returns the rows it changed (none
// for a query, such as a procedure call).
int runToEnd(sqlite3* db, sqlite3_stmt* st, const std::function<QString()>& error) {
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        // Taken before the reset, while the connection still holds this step's error.
        const QString msg = error();
        sqlite3_reset(st);
        throw DatabaseError(msg, errorKind(rc));
    }
    sqlite3_reset(st);
    // A reading statement leaves the engine's change counter alone, so without this test it would
    // return the count of some earlier statement.
    return sqlite3_stmt_readonly(st) ? 0 : sqlite3_changes(db);
}
}  // namespace

int Statement::execute() {
    // Takes one of four ways: SET ROLE goes to the session, a read-only query is stepped under its
    // limits with its rows discarded, a single statement runs in the open transaction or in one of
    // its own, and a block runs its steps under a savepoint. Returns the number of changed rows, 0
    // for the first two.
    requireNotWatching();
    if (!conn_) failReleased();
    sqlite3* db = conn_->session()->db();
    const auto error = [this, db] { return errorMessage(db); };
    if (isSetRole_) {
        const QString password = rolePassword_;
        rolePassword_.fill(QLatin1Char('\0'));
        rolePassword_.clear();
        try {
            conn_->session()->setRole(role_, password);
        } catch (const suite::EngineError& e) {
            throw DatabaseError(std::string(e.what()));
        }
        return 0;
    }
    // Ends a read still in progress on this statement, since bindings can only be set on a reset
    // one.
    reset();
    if (stmt_) {
        bindTo(stmt_);
        if (readOnly_) {
            readOnly_->start();
            int rc;
            // Only the first step may recompile after a schema change, hence the flag that drops
            // after one turn.
            for (bool first = true; (rc = step(first)) == SQLITE_ROW; first = false) {
            }
            if (rc != SQLITE_DONE) {
                const QString msg = error();
                reset();
                throw DatabaseError(msg, errorKind(rc));
            }
            reset();
            return 0;
        }
        // Within an open transaction the statement just joins it, and committing is left to
        // whoever began it. A reading statement needs no writer's turn.
        if (!sqlite3_get_autocommit(db) || sqlite3_stmt_readonly(stmt_)) return runToEnd(db, stmt_, error);
        // A statement that writes on its own is a transaction of its own,
        // begun as a writer in turn like any other.
        conn_->begin();
        try {
            const int changes = runToEnd(db, stmt_, error);
            execRaw(db, "COMMIT");
            return changes;
        } catch (...) {
            // Some errors make the engine roll back by itself, hence the check. Plain sqlite3_exec
            // is used so that a failing ROLLBACK cannot replace the exception being passed on.
            if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
    // A block is one call: when a step fails, what the block did since its
    // start (or since its last COMMIT) is undone, and the error reported.
    // A block that will write and finds no transaction open starts one as a
    // writer, in turn (BEGIN IMMEDIATE holds every schema file's write lock
    // from the start): two blocks writing two files in opposite order then wait for
    // each other in turn instead of each holding one file and waiting for the
    // other until both time out.
    bool writes = false;
    // Null entries are the block's COMMIT and ROLLBACK steps and do not count as writing.
    for (sqlite3_stmt* st : steps_) writes = writes || (st && !sqlite3_stmt_readonly(st));
    // True when the block must begin its own transaction. It then also commits or rolls it back; a
    // transaction the caller had open stays open at the end.
    const bool own = writes && sqlite3_get_autocommit(db);
    int changes = 0;
    bool savepoint = false;
    auto openSavepoint = [&] {
        execRaw(db, "SAVEPOINT orbex_block");
        // Set only after the SAVEPOINT succeeded, so the handler below does not undo to one that
        // was never opened.
        savepoint = true;
    };
    try {
        if (own) conn_->begin();
        openSavepoint();
        for (std::size_t i = 0; i < tr_->steps.size(); ++i) {
            const BlockStep& step = tr_->steps[i];
            if (step.kind == BlockStep::Kind::Sql) {
                bindTo(steps_[i]);
                changes += runToEnd(db, steps_[i], error);
                continue;
            }
            // COMMIT and ROLLBACK end the whole transaction and the savepoint with it, so the flag
            // drops and a new savepoint is opened for the following steps.
            savepoint = false;
            execRaw(db, step.kind == BlockStep::Kind::Commit ? "COMMIT" : "ROLLBACK");
            // Take a block that updates A, commits, then fails updating B, with no transaction
            // open before. It begins, saves and updates A; COMMIT makes A permanent; it begins and
            // saves again; the failure undoes only B's part, and A's change stays.
            if (conn_->transactionExpected() || own) conn_->begin();
            openSavepoint();
        }
        savepoint = false;
        // In a transaction this only merges the block's work into it. Where the savepoint itself
        // opened the transaction, releasing it commits.
        execRaw(db, "RELEASE SAVEPOINT orbex_block");
        if (own && !sqlite3_get_autocommit(db)) execRaw(db, "COMMIT");
    } catch (...) {
        if (savepoint) {
            // ROLLBACK TO undoes the work but leaves the savepoint on the stack, so the RELEASE is
            // needed to remove it. Work the caller did in the transaction before the block
            // survives.
            sqlite3_exec(db, "ROLLBACK TO SAVEPOINT orbex_block", nullptr, nullptr, nullptr);
            sqlite3_exec(db, "RELEASE SAVEPOINT orbex_block", nullptr, nullptr, nullptr);
        }
        if (own && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    return changes;
}

int Statement::columnCount() const { return stmt_ ? sqlite3_column_count(stmt_) : 0; }

QString Statement::columnName(int i) const { return QString::fromUtf8(sqlite3_column_name(stmt_, i)); }

FieldType Statement::declaredType(int i) const {
    const char* decl = sqlite3_column_decltype(stmt_, i);
    // Without a declared type the engine has nothing to offer; a column beyond the translated list
    // is Unknown.
    if (!decl) {
        // A computed column: the type the server gives its expression.
        const auto& types = tr_ ? tr_->columnTypes : std::vector<FieldType>{};
        return i >= 0 && static_cast<std::size_t>(i) < types.size() ? types[static_cast<std::size_t>(i)] : FieldType::Unknown;
    }
    // Matches parts of the name, first hit wins: VARCHAR2(20) contains CHAR and gives String,
    // NUMBER(10,2) contains NUM and gives Float, LONG RAW gives Blob.
    const QByteArray t = QByteArray(decl).toUpper();
    if (t.contains("DATE") || t.contains("TIMESTAMP")) return FieldType::DateTime;
    if (t.contains("CHAR") || t.contains("TEXT") || t.contains("CLOB")) return FieldType::String;
    if (t.contains("BLOB") || t.contains("RAW")) return FieldType::Blob;
    if (t.contains("NUM") || t.contains("INT") || t.contains("REAL") || t.contains("FLOA") || t.contains("DOUB") ||
        t.contains("DEC"))
        return FieldType::Float;
    return FieldType::Unknown;
}

std::string_view Statement::declaredTypeName(int i) const {
    const char* decl = stmt_ ? sqlite3_column_decltype(stmt_, i) : nullptr;
    // The view points into the engine's memory and must not be kept past a recompilation or
    // release of the statement.
    return decl ? std::string_view(decl) : std::string_view();
}

int Statement::valueType(int i) const {
    // Ask for the type before reading the value: once the engine has converted a column, for
    // instance a number read as text, its reported type is no longer defined.
    const int t = sqlite3_column_type(stmt_, i);
    if (t == SQLITE_TEXT && sqlite3_column_bytes(stmt_, i) == 0) return SQLITE_NULL;
    return t;
}

double Statement::valueDouble(int i) const { return sqlite3_column_double(stmt_, i); }

std::string_view Statement::valueText(int i) const {
    // The text is fetched before its length, because fetching may convert the value and change its
    // size in bytes. The view lasts only until the next step or reset, or another conversion of
    // the same column.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
    if (!p) return {};
    return {p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, i))};
}

std::string_view Statement::valueBlob(int i) const {
    // The engine returns a null pointer for a blob of zero length as well as for NULL; both give
    // an empty view.
    const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt_, i));
    if (!p) return {};
    return {p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, i))};
}

QVariant Statement::value(int i, FieldType type) const {
    // The stored type picks the branch and the wanted type only adjusts the result. Numbers come
    // out as double, integers included, or as a date and time when DateTime is asked for.
    switch (valueType(i)) {
        case SQLITE_NULL:
            return {};
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: {
            const double d = valueDouble(i);
            if (type == FieldType::DateTime) return fromDayNumber(d);
            return d;
        }
        case SQLITE_TEXT: {
            const std::string_view t = valueText(i);
            // Text in a numeric column is converted when it parses: "12.5" gives the double 12.5,
            // while "abc" comes back as a string, which callers must expect even for Float.
            if (type == FieldType::Float) {
                bool ok = false;
                const double d = QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())).toDouble(&ok);
                if (ok) return d;
            }
            return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
        }
        default: {
            const std::string_view b = valueBlob(i);
            return QByteArray(b.data(), static_cast<qsizetype>(b.size()));
        }
    }
}

}  // namespace db
