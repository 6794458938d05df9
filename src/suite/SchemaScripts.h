#pragma once
// The versioned DDL of the suite database. A folder's main.db carries the
// version in PRAGMA user_version; `orbex-db init` runs every script above it,
// in order, in one transaction across the schema files.
#include <QString>
#include <vector>

namespace suite {

struct SchemaScript {
    int version;         // scripts of one version run together
    const char* schema;  // "MAIN" for main.db, else the schema the script builds
    // One or more statements. Objects of a schema file are created with
    // qualified names ("CREATE TABLE ORBEX_MAT.X", "CREATE INDEX ORBEX_MAT.I ON X");
    // a foreign key or trigger can only reach tables of its own file.
    const char* sql;
};

// Views that read more than one schema file; SQLite keeps such views per
// connection, so every session creates them as temporary views.
// An object each connection has for itself, under the qualified name the
// statements write: a view over several schema files, or a table whose rows
// belong to the session that wrote them (as a server's temporary table).
struct SessionView {
    const char* name;
    const char* sql;  // the SELECT behind the view, or the table's columns
    bool table = false;
};

const std::vector<SchemaScript>& schemaScripts();
const std::vector<SessionView>& sessionViews();
// Whether a (case-insensitive) qualified name is one of the session views.
bool isSessionView(const QString& qualifiedName);
// Sequences created by the scripts: name, first number, increment.
struct SequenceDefinition {
    int version;
    const char* name;
    double start;
    double increment;
};
const std::vector<SequenceDefinition>& sequenceDefinitions();
int currentSchemaVersion();
// The version from which every sized column has its size rule.
inline constexpr int kSizeRulesVersion = 4;

}  // namespace suite
