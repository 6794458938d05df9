#pragma once
// A named database of the data access layer (the module's `Database1`):
// reached by queries through its alias, opened with a parameter list or
// adopting a session that the host already opened, with explicit transactions.
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/db/Connection.h"

namespace suite {
class Session;
}

namespace db {

class Query;

class Database : public QObject {
    Q_OBJECT
public:
    explicit Database(QObject* parent = nullptr);
    ~Database() override;

    // Alias under which queries find this database ("Data_Base"); registered
    // in a process-wide table while this object lives.
    void setDatabaseName(const QString& alias);
    const QString& databaseName() const { return alias_; }
    // The database registered under an alias (case-insensitive), or null.
    static Database* byAlias(const QString& alias);
    // Changes whenever the table of aliases changes (a database named,
    // renamed or destroyed): a lookup made while it stays the same still holds.
    static quint64 aliasGeneration();

    // Parameter list, one "NAME=value" line each ("SERVER NAME" is the
    // database folder, "USER NAME" and "PASSWORD" the account). Changing it
    // while connected fails, as it must be done on a closed database.
    void setParams(const QStringList& lines);
    const QStringList& params() const { return params_; }
    // The value of a parameter, or an empty text.
    QString paramValue(const QString& name) const;

    // Runs on a connection this database opens itself, never on an adopted one.
    std::function<void(Database&)> afterConnect;

    // Opens a connection of its own from the parameters (then afterConnect).
    void open();
    // Closes the datasets using it, then its own connection (an adopted one is
    // only released).
    void close();
    bool connected() const { return session_ != nullptr; }

    // Works on a session somebody else opened and keeps owning.
    void adoptHandle(void* nativeHandle);
    // Releases the session without closing it and returns it; a session this
    // database opened itself passes to the caller, who must delete it.
    void* detachHandle();
    void* nativeHandle() const { return session_; }

    void startTransaction();
    void commit();
    void rollback();
    // Runs `work` inside a transaction: its own, committed when `work`
    // returns, or the one already open, which its owner commits. When `work`
    // throws, its own transaction is rolled back, `undo` runs (to put
    // datasets back as they were) and the first error propagates; a failing
    // rollback or undo never replaces it.
    void runInTransaction(const std::function<void()>& work, const std::function<void()>& undo = {});
    bool inTransaction() const { return inTransaction_; }

    // The driver connection; opens the database first when it is not connected.
    Connection& connection();

    // Datasets using this database, for closeDatasets().
    void registerDataset(Query* q);
    void unregisterDataset(Query* q);
    void closeDatasets();

private:
    QString alias_;
    QStringList params_;
    std::unique_ptr<suite::Session> owned_;
    suite::Session* session_ = nullptr;
    std::unique_ptr<Connection> conn_;
    bool inTransaction_ = false;
    QList<Query*> datasets_;
};

}  // namespace db
