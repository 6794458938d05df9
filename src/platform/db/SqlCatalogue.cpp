#include "platform/db/SqlCatalogue.h"

#include <sqlite3.h>

#include <QString>
#include <unordered_map>

#include "platform/db/OracleDialect.h"
#include "suite/ConnectionSafety.h"
#include "suite/SchemaScripts.h"
#include "suite/ServerObjects.h"
#include "suite/SuiteSchemas.h"

namespace db::sql {
namespace {

using Tables = std::unordered_map<std::string, TableColumns>;

// SQLite returns a null pointer for a NULL column, which becomes an empty string. QString also
// raises accented letters, which a byte-wise conversion would miss.
std::string upper(const char* s) { return s ? QString::fromUtf8(s).toUpper().toStdString() : std::string(); }

bool run(sqlite3* db, const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }

// Every table and view of one attached schema ("main", "temp" or a suite schema).
void readSchema(sqlite3* db, const std::string& schema, const std::string& prefix, Tables& out, Tables& bare,
                std::unordered_map<std::string, int>& seen) {
    sqlite3_stmt* list = nullptr;
    const std::string q = "SELECT name FROM \"" + schema + "\".sqlite_master WHERE type IN ('table','view')";
    if (sqlite3_prepare_v2(db, q.c_str(), -1, &list, nullptr) != SQLITE_OK) return;
    while (sqlite3_step(list) == SQLITE_ROW) {
        const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(list, 0));
        TableColumns t;
        sqlite3_stmt* info = nullptr;
        std::string quoted;
        for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        const std::string p = "PRAGMA \"" + schema + "\".table_info(\"" + quoted + "\")";
        if (sqlite3_prepare_v2(db, p.c_str(), -1, &info, nullptr) == SQLITE_OK)
            while (sqlite3_step(info) == SQLITE_ROW)
                t.columns.emplace_back(upper(reinterpret_cast<const char*>(sqlite3_column_text(info, 1))),
                                       typeOfDeclaration(upper(reinterpret_cast<const char*>(sqlite3_column_text(info, 2)))));
        sqlite3_finalize(info);
        const std::string key = prefix + upper(name.c_str());
        out[key] = t;
        if (!prefix.empty()) {
            // The unqualified name is kept only while one schema holds it. A second schema erases
            // it, and the count in seen stops a third from bringing it back.
            const std::string b = upper(name.c_str());
            if (++seen[b] == 1) bare[b] = t;
            else bare.erase(b);
        }
    }
    sqlite3_finalize(list);
}

Tables build() {
    Tables tables, bare;
    std::unordered_map<std::string, int> seen;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // SQLite can hand out a connection even when opening fails, so it is closed here too. The
        // empty map then stays for the whole process and every lookup gives null.
        sqlite3_close(db);
        return tables;
    }
    suite::restrictConnection(db);
    // Views are compiled to read their columns: every function they call
    // must exist (none is ever run here).
    registerOracleFunctions(db);
    for (const suite::ServerObject& o : suite::serverObjects())
        sqlite3_create_function_v2(db, o.name, o.minArgs == o.maxArgs ? o.minArgs : -1, suite::serverObjectFlags(o), nullptr, o.fn,
                                   nullptr, nullptr, nullptr);
    for (const QString& schema : suite::schemaNames()) run(db, "ATTACH ':memory:' AS \"" + schema.toStdString() + "\"");
    for (const suite::SchemaScript& s : suite::schemaScripts()) run(db, s.sql);
    // These go in the temp schema, whose views may refer to tables of any attached database; a
    // view elsewhere is bound to its own.
    for (const suite::SessionView& v : suite::sessionViews())
        run(db, v.table ? std::string("CREATE TEMP TABLE \"") + v.name + "\" (" + v.sql + ")"
                        : std::string("CREATE TEMP VIEW \"") + v.name + "\" AS " + v.sql);
    readSchema(db, "main", {}, tables, bare, seen);
    // Read after main, so a temp table replaces a main one of the same name, as in SQLite's own
    // name lookup.
    readSchema(db, "temp", {}, tables, bare, seen);
    for (const QString& schema : suite::schemaNames())
        readSchema(db, schema.toStdString(), schema.toUpper().toStdString() + ".", tables, bare, seen);
    sqlite3_close(db);
    // emplace() keeps an existing entry, so a main or temp table wins over a schema's table of the
    // same unqualified name.
    for (auto& [name, t] : bare) tables.emplace(name, std::move(t));
    return tables;
}

}  // namespace

// Looks for upper-case fragments, and the first match wins: VARCHAR2(40) contains CHAR and is
// Text, NUMBER(1) contains NUM and is Number, BLOB matches nothing and is Unknown.
SqlType typeOfDeclaration(const std::string& t) {
    auto has = [&](const char* w) { return t.find(w) != std::string::npos; };
    if (t.empty()) return SqlType::Unknown;
    if (has("DATE") || has("TIMESTAMP")) return SqlType::Date;
    if (has("CHAR") || has("TEXT") || has("CLOB")) return SqlType::Text;
    if (has("NUM") || has("INT") || has("REAL") || has("FLOA") || has("DOUB") || has("DEC")) return SqlType::Number;
    return SqlType::Unknown;
}

const TableColumns* findTable(const std::string& upperName) {
    // Built once, even with several threads calling, and not changed afterwards, so the returned
    // pointers stay valid.
    static const Tables tables = build();
    const auto it = tables.find(upperName);
    return it == tables.end() ? nullptr : &it->second;
}

}  // namespace db::sql
