#pragma once
// The SQLite driver of the data access layer: runs the suite's Oracle-dialect
// statements on a suite Session. A Connection never owns its Session (the
// Database that opened it, or the host that handed it over, does).
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/FieldType.h"
#include "platform/db/OracleDialect.h"

struct sqlite3;
struct sqlite3_stmt;

namespace suite {
class Session;
}

namespace db {

enum class ExecMode {
    Normal,
    // For statements whose text a user composed (filter criteria, search
    // words): only reading is allowed, one statement, no side-effect function.
    ReadOnly,
};

class Statement;
class ReadOnlyRun;

class Connection {
public:
    // Opens a session on a database folder as a user, verifying the password,
    // with the dialect's functions registered. Logon failures all read the same.
    static std::unique_ptr<suite::Session> openSession(const QString& folder, const QString& user,
                                                       const QString& password);
    // Opens a session as the owner of the files (no password).
    static std::unique_ptr<suite::Session> openOwnerSession(const QString& folder,
                                                            const QString& user = QStringLiteral("ORBEX"));

    explicit Connection(suite::Session* session) : session_(session) {}
    // Releases the statements kept on it (see prepareKept).
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    suite::Session* session() const { return session_; }

    // Prepares a statement: translated (cached), then compiled. SET ROLE is
    // recognised here and checked against the installation's role password.
    std::unique_ptr<Statement> prepare(const QString& sql, ExecMode mode = ExecMode::Normal);
    // The same, for a statement its caller keeps to run again and again
    // (reset and bound anew each time). When this connection ends it releases
    // the statement: compiled form freed before the session can close, no
    // connection any more, and running it fails with a message.
    std::shared_ptr<Statement> prepareKept(const QString& sql, ExecMode mode = ExecMode::Normal);

    // Transactions of the engine. Outside one, each statement commits on its own.
    void begin();
    void commit();
    void rollback();
    bool inEngineTransaction() const;

    // Runs a statement that returns no rows, with no parameters.
    void exec(const QString& sql);

    // Whether the owner of this connection has an explicit transaction open.
    // A COMMIT inside a block then starts the next one, as a server session
    // keeps the client's transaction going.
    void setTransactionExpected(bool on) { transactionExpected_ = on; }
    bool transactionExpected() const { return transactionExpected_; }

private:
    suite::Session* session_;
    bool transactionExpected_ = false;
    std::vector<std::weak_ptr<Statement>> kept_;
};

// One prepared statement (or block). Parameters are bound by name; every
// occurrence of a name takes the one value.
class Statement {
public:
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // The connection it runs on; null once that connection released it.
    Connection* connection() const { return conn_; }
    ExecMode mode() const { return readOnly_ ? ExecMode::ReadOnly : ExecMode::Normal; }
    // Whether it may run more than once (a SET ROLE runs once: its password
    // is wiped as it runs).
    bool reusable() const { return !isSetRole_; }
    // Changes whenever the compiled form may have changed (compiled again
    // after a change of the schema): columns read while it stays the same
    // are still the statement's columns. Unique in the process.
    std::pair<quint64, int> version() const;

    // Parameter names as written (without the colon), each once, in order of
    // first appearance.
    const QStringList& parameterNames() const { return paramNames_; }
    // Binds a value: null or an empty text binds NULL, integral numbers bind
    // as integers (so text columns compare "15", not "15.0"), dates and
    // date-times bind as day numbers, byte arrays as blobs.
    void bind(const QString& name, const QVariant& value, FieldType type = FieldType::Unknown);
    // The same by position in parameterNames().
    void bindAt(int index, const QVariant& value, FieldType type = FieldType::Unknown);
    void clearBindings();

    bool isQuery() const;
    // Steps a query; false at the end. Resets before a new run when needed.
    bool next();
    // Runs a statement or block that returns no rows; returns rows changed.
    int execute();
    void reset();
    // The caller stops stepping for a while between batches of rows; a
    // read-only statement's watcher is told it no longer blocks.
    void pauseWatch();

    // Columns of a query (valid after prepare).
    int columnCount() const;
    QString columnName(int i) const;
    // Type from the declared column type: NUMBER/INTEGER/REAL... Float,
    // VARCHAR2/CHAR/TEXT String, DATE DateTime, BLOB Blob, else Unknown.
    FieldType declaredType(int i) const;
    // The column's declared type as written in its table ("VARCHAR2(500)"),
    // also through an alias; empty for an expression.
    std::string_view declaredTypeName(int i) const;
    // Storage class of the current row's value: SQLITE_NULL (also for empty
    // text), SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB.
    int valueType(int i) const;
    double valueDouble(int i) const;
    std::string_view valueText(int i) const;  // UTF-8, valid until the next step
    std::string_view valueBlob(int i) const;
    // The value as a QVariant (null, double, QString, QByteArray); DateTime
    // columns as QDateTime.
    QVariant value(int i, FieldType type = FieldType::Unknown) const;

private:
    friend class Connection;
    Statement(Connection* conn, std::shared_ptr<const Translation> tr, ExecMode mode);
    sqlite3_stmt* compile(const std::string& sql, ExecMode mode);
    void bindTo(sqlite3_stmt* st) const;
    // One step of the single statement; the first of a run compiles a
    // read-only statement again under its rules when the schema changed.
    int step(bool first);
    void release();
    [[noreturn]] void failReleased() const;
    [[noreturn]] void fail() const;
    // The error of the last step: for a read-only statement, why its bounds
    // stopped it, in those words.
    QString errorMessage(sqlite3* db) const;

    Connection* conn_;
    std::shared_ptr<const Translation> tr_;
    sqlite3_stmt* stmt_ = nullptr;                 // a single statement
    std::vector<sqlite3_stmt*> steps_;             // a block's statements (null for COMMIT/ROLLBACK)
    QStringList paramNames_;
    // Per compiled statement: for each engine parameter (1-based), its
    // position in paramNames_, or -1 for the driver's own.
    struct ParamMap {
        sqlite3_stmt* st;
        std::vector<int> nameAt;
        int sysdate;
    };
    std::vector<ParamMap> maps_;
    std::vector<QVariant> values_;  // by position in paramNames_
    std::vector<FieldType> types_;
    std::vector<char> given_;
    quint64 serial_ = 0;
    int runColumns_ = 0;
    int runReprepares_ = 0;
    bool running_ = false;
    std::unique_ptr<ReadOnlyRun> readOnly_;  // a statement a user composed
    // SET ROLE: handled without SQL.
    QString role_;
    QString rolePassword_;
    bool isSetRole_ = false;
};

// Day-number helpers shared by the layer.
double toDayNumber(const QVariant& dateOrDateTime);
QDateTime fromDayNumber(double dayNumber);

}  // namespace db
