/*
 * Runs the statement set for one kind of row change on the query's own connection, with its
 * parameters bound from the query's fields. A text that holds no command returns zero before
 * anything is prepared. Every parameter is bound before execution, so an unknown name throws
 * before any row changes.
 */
#include "platform/db/UpdateSql.h"

#include "platform/db/Connection.h"
#include "platform/db/DatabaseError.h"

namespace db {

namespace {

// Whether a statement text holds nothing but blanks and comments.
bool isBlank(const QString& sql) {
    const int n = static_cast<int>(sql.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = sql[i];
        // Semicolons count as blank too, so a lone ";" runs nothing.
        if (c.isSpace() || c == u';') continue;
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n') ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const int end = sql.indexOf(QStringLiteral("*/"), i + 2);
            if (end < 0) return true;
            i = end + 1;
            continue;
        }
        return false;
    }
    return true;
}

const char* kindName(UpdateKind kind) {
    switch (kind) {
    case UpdateKind::Modify: return "alteração";
    case UpdateKind::Insert: return "inclusão";
    case UpdateKind::Delete: return "exclusão";
    }
    return "";
}

}  // namespace

UpdateSql::UpdateSql(QObject* parent) : QObject(parent) {}

int UpdateSql::apply(UpdateKind kind, Query& query) {
    // Joining with newlines lets a "--" comment end with its own line.
    const QString text = sql(kind).join(u'\n');
    if (isBlank(text)) return 0;
    auto st = query.connection().prepare(text);
    for (const QString& name : st->parameterNames()) {
        Field* f = nullptr;
        bool old = false;
        if (name.startsWith(QStringLiteral("OLD_"), Qt::CaseInsensitive)) {
            f = query.findField(name.mid(4));
            old = f != nullptr;
        }
        // Also reached when OLD_ belongs to the field's own name: with no field PRICE, OLD_PRICE
        // binds the current value of the field OLD_PRICE.
        if (!f) f = query.findField(name);
        if (!f || f->isCalculated()) {
            throw DatabaseError(QStringLiteral("%1: o comando de %2 usa o parâmetro '%3', que não é um campo "
                                               "de dados da consulta")
                                    .arg(objectName().isEmpty() ? QStringLiteral("UpdateSql") : objectName(),
                                         QString::fromUtf8(kindName(kind)), name));
        }
        st->bind(name, old ? f->oldValue() : f->value(), f->dataType());
    }
    return st->execute();
}

}  // namespace db
