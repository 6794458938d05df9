#include "suite/ConnectionSafety.h"
#include "suite/Session.h"

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <thread>

#include "suite/EngineError.h"
#include "suite/SchemaScripts.h"
#include "suite/FolderTurn.h"
#include "suite/Security.h"
#include "suite/ServerObjects.h"
#include "suite/SizeRules.h"
#include "suite/SuiteSchemas.h"
#include "suite/WriteTurn.h"

namespace suite {

void execOrThrow(sqlite3* db, const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string m = err ? err : sqlite3_errmsg(db);
        sqlite3_free(err);
        throw EngineError(m);
    }
}

namespace {

constexpr int kBusyTimeoutMs = 10000;
// Most pages each schema file may keep in a session's cache, in KiB.
constexpr int kCachePagesKiB = 32 * 1024;

std::string quoted(const QString& s) {
    std::string out = "'";
    for (char c : s.toStdString()) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

sqlite3* openFile(const QString& path, int flags) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK) {
        const std::string m = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw EngineError("cannot open " + path.toStdString() + ": " + m);
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    restrictConnection(db);
    sqlite3_extended_result_codes(db, 1);
    // Double quotes name things; a misspelt "COLUMN" must fail, not become text.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    return db;
}

void requireFolder(const QString& folder) {
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists() || !QFileInfo(dir.filePath(kMainFile)).isFile())
        throw EngineError("database folder " + folder.toStdString() + " is missing or is not a suite database");
}

}  // namespace

QString normalizedObjectName(const QString& name) {
    QString n = name.trimmed().toUpper();
    n.remove(QLatin1Char('"'));
    n.remove(QLatin1Char(' '));
    return n;
}

std::unique_ptr<Session> Session::open(const QString& folder, const QString& user, const QString& password) {
    requireFolder(folder);
    Security::verifyUser(folder, user, password);
    return openAsOwner(folder, user);
}

std::unique_ptr<Session> Session::openAsOwner(const QString& folder, const QString& user) {
    requireFolder(folder);
    sqlite3* db = openFile(QDir(folder).filePath(kMainFile), SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    std::unique_ptr<Session> s(new Session(folder, db, user.trimmed().toUpper()));
    s->attachSchemas();
    s->checkVersion();
    s->registerServerObjects();
    s->createSessionViews();
    return s;
}

Session::Session(QString folder, sqlite3* db, QString user)
    : folder_(std::move(folder)), db_(db), writeTurn_(std::make_unique<WriteTurn>(db_, folder_)) {
    state_.user = std::move(user);
}

Session::~Session() {
    for (const auto& [sql, st] : statements_) sqlite3_finalize(st);
    sqlite3_close_v2(db_);
    sqlite3_close_v2(sequencesDb_);
}

Session& Session::from(sqlite3_context* ctx) { return *static_cast<Session*>(sqlite3_user_data(ctx)); }

sqlite3_stmt* Session::cachedStatement(StatementText sql) {
    const auto it = statements_.find(sql.text());
    if (it != statements_.end()) return it->second;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(db_, sql.text(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK || !st) {
        sqlite3_finalize(st);
        return nullptr;
    }
    statements_.emplace(sql.text(), st);
    return st;
}

void Session::attachSchemas() {
    const QDir dir(folder_);
    // Each file is first read on its own (attaching one reads it), so a
    // damaged one is named here, not in some later statement's "file is not
    // a database"; a write that was interrupted in it is undone as it is read.
    readOrThrow(db_, "SELECT COUNT(*) FROM main.sqlite_master", "main file " + std::string(kMainFile),
                folder_.toStdString());
    for (const QString& schema : schemaNames()) {
        const QString file = dir.filePath(schemaFileName(schema));
        if (!QFileInfo(file).isFile())
            throw EngineError("database folder " + folder_.toStdString() + " lacks the schema file " +
                              schemaFileName(schema).toStdString());
        readOrThrow(db_, "ATTACH DATABASE " + quoted(file) + " AS \"" + schema.toStdString() + "\"",
                    "schema file " + schemaFileName(schema).toStdString(), folder_.toStdString());
    }
    // A rollback journal on every file makes a transaction that writes several
    // schema files atomic (SQLite's super-journal); WAL would not.
    execOrThrow(db_, "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL; PRAGMA foreign_keys = ON;"
                     "PRAGMA case_sensitive_like = ON;");
    for (const QString& schema : schemaNames()) {
        const std::string name = schema.toStdString();
        const std::string what = "schema file " + schemaFileName(schema).toStdString();
        // Each file may keep up to kCachePagesKiB of its pages in this
        // session (taken as read): the ledger's index searches of a long
        // list then stay in memory instead of going back to the system for
        // each page.
        readOrThrow(db_,
                    "PRAGMA \"" + name + "\".journal_mode = DELETE; PRAGMA \"" + name + "\".synchronous = FULL;"
                    "PRAGMA \"" + name + "\".cache_size = -" + std::to_string(kCachePagesKiB) + ";",
                    what, folder_.toStdString());
        const long long objects =
            readOrThrow(db_, "SELECT COUNT(*) FROM \"" + name + "\".sqlite_master", what, folder_.toStdString());
        if (objects == 0)
            throw EngineError(what + " of " + folder_.toStdString() + " holds no tables; restore the folder from a backup");
    }
}

void Session::checkVersion() {
    sqlite3_stmt* st = nullptr;
    int version = -1;
    if (sqlite3_prepare_v2(db_, "PRAGMA main.user_version", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        version = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    if (version == currentSchemaVersion()) return;
    // The advice is what init does with such a folder: it upgrades an older
    // one in place and refuses a newer one.
    const std::string advice =
        version < currentSchemaVersion()
            ? "run orbex-db init " + folder_.toStdString() + " to upgrade it"
            : "it was made by a newer version of this program: open it with that version";
    throw EngineError("database folder " + folder_.toStdString() + " is at schema version " +
                      std::to_string(version) + ", this program needs version " +
                      std::to_string(currentSchemaVersion()) + " (" + advice + ")");
}

void Session::registerServerObjects() {
    for (const ServerObject& o : serverObjects()) {
        const int nArg = o.minArgs == o.maxArgs ? o.minArgs : -1;
        if (sqlite3_create_function_v2(db_, o.name, nArg, serverObjectFlags(o), this, o.fn, nullptr, nullptr, nullptr) !=
            SQLITE_OK)
            throw EngineError(std::string("cannot register server object ") + o.name);
    }
    registerSizeRefusal(db_);
}

void Session::createSessionViews() {
    for (const SessionView& v : sessionViews())
        execOrThrow(db_, v.table ? std::string("CREATE TEMP TABLE \"") + v.name + "\" (" + v.sql + ")"
                                 : std::string("CREATE TEMP VIEW \"") + v.name + "\" AS " + v.sql);
}

namespace {

// The counters' busy handler: short sleeps until the draw's deadline, so the
// holder of the turn gets the counters soon after the drawer before it lets go.
int waitForCounters(void* deadline, int) {
    if (std::chrono::steady_clock::now() >= *static_cast<std::chrono::steady_clock::time_point*>(deadline)) return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(300));
    return 1;
}

}  // namespace

double Session::nextval(const QString& sequence) {
    const QString name = normalizedObjectName(sequence);
    if (!sequencesDb_) {
        sequencesDb_ = openFile(QDir(folder_).filePath(kSequencesFile), SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
        sqlite3_busy_handler(sequencesDb_, waitForCounters, &sequenceDeadline_);
        sequenceTurn_ = std::make_unique<FolderTurn>(folder_, QStringLiteral("sequences.lock"));
    }
    // Wait long rather than fail a save for want of a number, but in turn
    // with every other drawer (FolderTurn), never for ever.
    sequenceDeadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(sequenceWaitMs_);
    if (!sqlite3_get_autocommit(sequencesDb_)) sqlite3_exec(sequencesDb_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (!sequenceTurn_->take(sequenceDeadline_))
        throw EngineError("sequence " + name.toStdString() + ": no number could be drawn (the counters stayed busy)");
    // BEGIN IMMEDIATE takes the file's write lock before reading, so two
    // draws never read the same last number; the turn passes on at once.
    try {
        execOrThrow(sequencesDb_, "BEGIN IMMEDIATE");
    } catch (...) {
        sequenceTurn_->give();
        throw;
    }
    sequenceTurn_->give();
    sqlite3_stmt* st = nullptr;
    double value = 0;
    bool found = false;
    int rc = sqlite3_prepare_v2(sequencesDb_,
                                "UPDATE SEQUENCES SET LAST_NUMBER = LAST_NUMBER + INCREMENT_BY"
                                " WHERE NAME = ?1 RETURNING LAST_NUMBER",
                                -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray n = name.toUtf8();
        sqlite3_bind_text(st, 1, n.constData(), n.size(), SQLITE_TRANSIENT);
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            value = sqlite3_column_double(st, 0);
            found = true;
            rc = sqlite3_step(st);
        }
    }
    const std::string err = (rc == SQLITE_DONE) ? std::string() : sqlite3_errmsg(sequencesDb_);
    sqlite3_finalize(st);
    if (!err.empty() || !found) {
        sqlite3_exec(sequencesDb_, "ROLLBACK", nullptr, nullptr, nullptr);
        if (!err.empty()) throw EngineError(err);
        throw EngineError("sequence " + name.toStdString() + " does not exist");
    }
    // A commit that fails (another process holds the file past the busy
    // time-out) leaves the draw's transaction open; it is rolled back here,
    // releasing the lock, so the number is not handed out and the next draw
    // of this session starts afresh.
    if (sqlite3_exec(sequencesDb_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const std::string why = sqlite3_errmsg(sequencesDb_);
        if (!sqlite3_get_autocommit(sequencesDb_)) sqlite3_exec(sequencesDb_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw EngineError("sequence " + name.toStdString() + ": no number could be drawn (" + why + ")");
    }
    currval_.insert(name, value);
    return value;
}

double Session::currval(const QString& sequence) const {
    const QString name = normalizedObjectName(sequence);
    auto it = currval_.constFind(name);
    if (it == currval_.constEnd())
        throw EngineError("sequence " + name.toStdString() + ".CURRVAL is not yet defined in this session");
    return *it;
}

int Session::beginWrite() { return writeTurn_->begin(); }

void Session::setLockWait(int milliseconds) { writeTurn_->setWait(std::chrono::milliseconds(milliseconds)); }

void Session::setRole(const QString& role, const QString& password) {
    Security::verifyRole(folder_, role, password);
    const QString r = role.trimmed().toUpper();
    if (!state_.enabledRoles.contains(r)) state_.enabledRoles.append(r);
}

}  // namespace suite
