#pragma once
// Declared sizes hold: every table of the schema files gets a rule that
// refuses, on INSERT and UPDATE, a text longer than its column (in
// characters, accents included) and a number beyond its precision, with the
// server's messages naming the column. The refused statement changes nothing.
//
// The rules are triggers built from the catalogue (each column's declared
// type), so they can be added to the tables of an existing folder without
// rebuilding them, and the check is one comparison per sized column and row:
// the message is only built once a value is refused.
#include <QString>
#include <QStringList>

struct sqlite3;

namespace suite {

// Creates, or creates again, the size rules of every table of the attached
// `schemas`; call inside the upgrade's transaction.
void createSizeRules(sqlite3* db, const QStringList& schemas);

// Rows that an earlier version stored beyond their column's size (the rules
// check what is written, not what is there), one line per column:
// "REQUISICAO.OBSERVACOES: 1 row(s) beyond 500 characters". `schema` is the
// name the file is reached by on `db` ("main" for a file opened by itself).
QStringList sizeViolations(sqlite3* db, const QString& schema);

// Registers the function the text rules call to refuse a value; every
// session that writes must have it.
void registerSizeRefusal(sqlite3* db);

// Whether a trigger is a size rule (kept out of the trigger dictionary, as
// a server's size checks are no triggers).
bool isSizeRuleName(const QString& triggerName);
// Prefix of the size rules' trigger names.
inline constexpr const char* kSizeRulePrefix = "SIZE$";

// The server's messages.
QString valueTooLargeMessage(const QString& schema, const QString& table, const QString& column, qint64 actual,
                             int maximum);
QString precisionExceededMessage(const QString& schema, const QString& table, const QString& column);

}  // namespace suite
