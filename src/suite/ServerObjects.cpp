/*
 * Gathers the server objects of five areas into one list, finds them by name and picks the SQLite
 * flags for each. The list is built on first use and never changes afterwards, which is what lets
 * the name index keep plain pointers into it.
 */
#include "suite/ServerObjects.h"

#include <sqlite3.h>

#include <QHash>
#include <cstring>
#include <QString>

#include "suite/ServerObjectsCore.h"
#include "suite/ServerObjectsParts.h"

namespace suite {

int serverObjectFlags(const ServerObject& o) {
    // The sequence draw is the one writer the schema itself calls: the
    // defaults that number new rows.
    const bool schemaUse = !o.writes || std::strcmp(o.name, "nextval") == 0;
    return SQLITE_UTF8 | (schemaUse && !o.procedure ? SQLITE_INNOCUOUS : SQLITE_DIRECTONLY);
}

const std::vector<ServerObject>& serverObjects() {
    static const std::vector<ServerObject> all = [] {
        std::vector<ServerObject> v;
        appendCoreServerObjects(v);
        appendSessionServerObjects(v);
        appendStockServerObjects(v);
        appendQuotaServerObjects(v);
        appendPurchaseServerObjects(v);
        return v;
    }();
    return all;
}

const ServerObject* findServerObject(QStringView name) {
    static const QHash<QString, const ServerObject*> index = [] {
        QHash<QString, const ServerObject*> h;
        // Names must be stored in lower case: the lookup lowers only the name asked for.
        for (const auto& o : serverObjects()) h.insert(QString::fromLatin1(o.name), &o);
        return h;
    }();
    return index.value(name.toString().toLower(), nullptr);
}

}  // namespace suite
