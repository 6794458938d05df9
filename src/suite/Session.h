#pragma once
// A session of the embedded suite database: one SQLite connection on a
// database folder with every schema attached, the server objects registered,
// and the session state a server keeps per connection (user, company,
// program, NLS settings, enabled roles). A Session is the "native handle"
// that a host hands to the module; everyone holding it shares its state.
#include <QHash>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_context;
struct sqlite3_stmt;

namespace suite {

class FolderTurn;
class WriteTurn;

// The text of a server object's statement. Only a literal converts to it, so
// the text lives as long as the program and its address names it.
class StatementText {
public:
    consteval StatementText(const char* text) : text_(text) {}
    const char* text() const { return text_; }

private:
    const char* text_;
};

struct SessionState {
    QString user;                 // upper case, like a server's USER
    double company = 1;           // PKG_ORBEX company
    QString program;              // screen whose rights GET_NO_* report
    QHash<QString, QString> nls;  // NLS parameter -> value
    QStringList enabledRoles;
};

class Session {
public:
    // Opens a session as `user`, verifying the password against the folder's
    // users. Fails with kLogonDenied for an unknown user or a wrong password.
    static std::unique_ptr<Session> open(const QString& folder, const QString& user,
                                         const QString& password);
    // Opens a session without a password check: whoever can read the files
    // owns the database. Used by the command-line tool and by tests.
    static std::unique_ptr<Session> openAsOwner(const QString& folder,
                                                const QString& user = QStringLiteral("ORBEX"));
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    sqlite3* db() const { return db_; }
    const QString& folder() const { return folder_; }
    SessionState& state() { return state_; }
    const SessionState& state() const { return state_; }

    // Next number of a sequence ("ORBEX_MAT.SQ_ID_REQUISICAO", any case). The
    // increment commits at once on a connection of its own, so a number is
    // never handed out twice: not after a rolled-back transaction, not to two
    // processes.
    double nextval(const QString& sequence);
    // How long a draw waits for another process's draw or reading of the
    // sequence counters before it fails (60 s unless set).
    void setSequenceWait(int milliseconds) { sequenceWaitMs_ = milliseconds; }
    // Last number this session drew from the sequence; fails before the first.
    double currval(const QString& sequence) const;

    // Starts a transaction that writes (BEGIN IMMEDIATE) in turn with every
    // other writer of the folder (WriteTurn). Returns the engine's result
    // code: SQLITE_OK, or SQLITE_BUSY when the turn or the lock did not come
    // within the lock wait. Throws EngineError when the turn's file cannot
    // be opened.
    int beginWrite();
    // How long a writer waits for its turn and the lock, and any other lock
    // wait of this session lasts (10 s unless set).
    void setLockWait(int milliseconds);

    // Enables a role after checking its password against the stored hash.
    void setRole(const QString& role, const QString& password);

    // The session that registered a server function being called.
    static Session& from(sqlite3_context* ctx);

    // A statement of the server objects, compiled on this connection the first
    // time its text is asked for and kept until the session closes, so a
    // server function call compiles nothing and finds it by the text's
    // address. Null when the text does not compile (sqlite3_errmsg tells
    // why). Whoever steps it resets it.
    sqlite3_stmt* cachedStatement(StatementText sql);

private:
    Session(QString folder, sqlite3* db, QString user);
    void attachSchemas();
    void registerServerObjects();
    void createSessionViews();
    void checkVersion();

    QString folder_;
    sqlite3* db_ = nullptr;
    sqlite3* sequencesDb_ = nullptr;  // opened on first NEXTVAL
    std::unique_ptr<FolderTurn> sequenceTurn_;  // with it
    std::unique_ptr<WriteTurn> writeTurn_;      // the busy handler of db_
    int sequenceWaitMs_ = 60000;
    std::chrono::steady_clock::time_point sequenceDeadline_;
    SessionState state_;
    QHash<QString, double> currval_;
    // Compiled server-object statements by the address of their text.
    std::unordered_map<const char*, sqlite3_stmt*> statements_;
};

// Normalised sequence or object name: upper case, quotes and spaces removed.
QString normalizedObjectName(const QString& name);

}  // namespace suite
