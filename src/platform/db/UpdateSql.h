#pragma once
// The statements that write a query's rows to the database: one to modify,
// one to insert and one to delete a row. Parameters are bound by field name
// from the row's current values, and ":OLD_<field>" from the values the
// database holds for the row, so a modify can change a key
// ("... WHERE ID = :OLD_ID").
#include <QObject>
#include <QStringList>

#include "platform/db/Query.h"

namespace db {

class UpdateSql : public QObject {
    Q_OBJECT
public:
    explicit UpdateSql(QObject* parent = nullptr);

    const QStringList& modifySql() const { return sql_[0]; }
    const QStringList& insertSql() const { return sql_[1]; }
    const QStringList& deleteSql() const { return sql_[2]; }
    void setModifySql(const QStringList& lines) { sql_[0] = lines; }
    void setInsertSql(const QStringList& lines) { sql_[1] = lines; }
    void setDeleteSql(const QStringList& lines) { sql_[2] = lines; }
    const QStringList& sql(UpdateKind kind) const { return sql_[static_cast<int>(kind)]; }
    void setSql(UpdateKind kind, const QStringList& lines) { sql_[static_cast<int>(kind)] = lines; }

    // Runs the statement of `kind` for the record the query's fields read
    // (the edit buffer while posting, the cached row while applying); returns
    // the rows it changed. A statement of comments only (a query edited only
    // in memory) runs nothing. A parameter that names no data field of the
    // query (or names a calculated one) is an error naming it.
    int apply(UpdateKind kind, Query& query);

private:
    QStringList sql_[3];
};

}  // namespace db
