/*
 * Keeps one engine session and the Connection that runs on it, and lets databases be found by
 * alias through a mutex-guarded table. The session is either opened here from the parameters, and
 * then held in owned_, or adopted, and then only pointed to by session_. connection() opens the
 * database on demand, so the first transaction or statement may log on. The transaction flag is
 * kept here and passed on to the Connection, which must be destroyed before an owned session.
 */
#include "platform/db/Database.h"

#include <QHash>
#include <atomic>
#include <mutex>

#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "suite/Session.h"

namespace db {
namespace {

std::mutex gAliasMutex;
std::atomic<quint64> gAliasGeneration{1};
// Built on first use. Callers hold gAliasMutex for as long as they use the table.
QHash<QString, Database*>& aliases() {
    static QHash<QString, Database*> table;
    return table;
}

}  // namespace

Database::Database(QObject* parent) : QObject(parent) {}

Database::~Database() {
    try {
        close();
    } catch (...) {
        // A destructor reports nothing; the engine rolls back what was open.
    }
    setDatabaseName(QString());
}

void Database::setDatabaseName(const QString& alias) {
    std::lock_guard lock(gAliasMutex);
    // The entry is removed only if it still points here. When a second database has taken the same
    // alias, its registration survives the renaming or destruction of this one.
    if (!alias_.isEmpty() && aliases().value(alias_.toLower()) == this) aliases().remove(alias_.toLower());
    alias_ = alias;
    if (!alias_.isEmpty()) aliases().insert(alias_.toLower(), this);
    ++gAliasGeneration;
}

quint64 Database::aliasGeneration() { return gAliasGeneration.load(std::memory_order_acquire); }

Database* Database::byAlias(const QString& alias) {
    std::lock_guard lock(gAliasMutex);
    return aliases().value(alias.toLower(), nullptr);
}

void Database::setParams(const QStringList& lines) {
    if (connected())
        throw DatabaseError(QStringLiteral("the parameters of database %1 cannot change while it is connected")
                                .arg(alias_));
    params_ = lines;
}

QString Database::paramValue(const QString& name) const {
    for (const QString& line : params_) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        // The first matching line wins. The name is trimmed but the value is not, and a value may
        // itself contain '=' because the split is at the first one.
        if (line.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0) return line.mid(eq + 1);
    }
    return {};
}

void Database::open() {
    if (connected()) return;
    owned_ = Connection::openSession(paramValue(QStringLiteral("SERVER NAME")), paramValue(QStringLiteral("USER NAME")),
                                     paramValue(QStringLiteral("PASSWORD")));
    session_ = owned_.get();
    conn_ = std::make_unique<Connection>(session_);
    if (!afterConnect) return;
    try {
        afterConnect(*this);
    } catch (...) {
        // A failed after-connect step ends the connection attempt.
        conn_.reset();
        session_ = nullptr;
        owned_.reset();
        throw;
    }
}

void Database::close() {
    // Datasets close first, while the connection they read from still exists.
    closeDatasets();
    if (conn_ && inTransaction_) {
        try {
            conn_->rollback();
        } catch (const DatabaseError&) {
        }
    }
    inTransaction_ = false;
    // The Connection frees its kept statements as it ends, which needs a live session, so owned_
    // goes last.
    conn_.reset();
    session_ = nullptr;
    owned_.reset();
}

void Database::adoptHandle(void* nativeHandle) {
    if (!nativeHandle) throw DatabaseError(QStringLiteral("no database handle to adopt"));
    if (owned_) close();
    session_ = static_cast<suite::Session*>(nativeHandle);
    conn_ = std::make_unique<Connection>(session_);
    conn_->setTransactionExpected(inTransaction_);
}

void* Database::detachHandle() {
    void* h = session_;
    if (owned_) (void)owned_.release();  // the caller takes over a session this database opened
    conn_.reset();
    session_ = nullptr;
    return h;
}

void Database::startTransaction() {
    if (inTransaction_) throw DatabaseError(QStringLiteral("a transaction is already active on %1").arg(alias_));
    // A rollback would end the reads of results still arriving: they finish first.
    for (Query* q : QList<Query*>(datasets_)) q->fetchAll();
    connection().begin();
    inTransaction_ = true;
    conn_->setTransactionExpected(true);
}

void Database::commit() {
    if (!inTransaction_) throw DatabaseError(QStringLiteral("no transaction is active on %1").arg(alias_));
    connection().commit();
    // Cleared only after the engine has committed: when commit throws, the transaction still
    // counts as active and runInTransaction can roll it back.
    inTransaction_ = false;
    conn_->setTransactionExpected(false);
}

void Database::rollback() {
    if (!inTransaction_) throw DatabaseError(QStringLiteral("no transaction is active on %1").arg(alias_));
    // Cleared before the engine call, so a rollback that throws does not leave this object
    // claiming an open transaction.
    inTransaction_ = false;
    conn_->setTransactionExpected(false);
    connection().rollback();
}

void Database::runInTransaction(const std::function<void()>& work, const std::function<void()>& undo) {
    const bool own = !inTransaction_;
    if (own) startTransaction();
    try {
        work();
        // The flag is tested again because `work` may have ended the transaction itself, and a
        // second commit would throw.
        if (own && inTransaction_) commit();
    } catch (...) {
        // The first error is the one to report: a failing rollback or undo
        // must not replace it.
        try {
            if (own && inTransaction_) rollback();
        } catch (...) {
        }
        try {
            if (undo) undo();
        } catch (...) {
        }
        throw;
    }
}

Connection& Database::connection() {
    if (!connected()) open();
    return *conn_;
}

void Database::registerDataset(Query* q) {
    if (!datasets_.contains(q)) datasets_.append(q);
}

void Database::unregisterDataset(Query* q) { datasets_.removeAll(q); }

void Database::closeDatasets() {
    const QList<Query*> copy = datasets_;
    for (Query* q : copy) q->close();
}

}  // namespace db
