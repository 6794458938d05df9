#pragma once
// The Oracle dialect layer: turns a statement written for the suite's server
// into what the embedded engine runs. Comments, string literals and quoted
// identifiers are understood, so tags ("/*PRG# 2055*/"), markers and quoted
// aliases pass through untouched. Translations are cached per statement text.
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/FieldType.h"

struct sqlite3;

namespace suite {
struct SessionState;
}

namespace db {

struct BlockStep {
    enum class Kind { Sql, Commit, Rollback };
    Kind kind = Kind::Sql;
    std::string sql;  // Sql: one translated statement (a procedure call is "SELECT proc(args)")
};

struct Translation {
    enum class Kind {
        Statement,  // `sql` holds one translated statement
        Block,      // BEGIN ... END;  run step by step
    };
    Kind kind = Kind::Statement;
    std::string sql;
    std::vector<BlockStep> steps;
    bool isQuery = false;  // a SELECT (or WITH ... SELECT): returns rows
    // The server's type of each result column of a query, as far as the
    // text tells (dates are day numbers at run time, so only the text can);
    // empty when the columns cannot be told.
    std::vector<FieldType> columnTypes;
};

class OracleDialect {
public:
    // The translation of a statement text, computed once per distinct text.
    // Throws DatabaseError naming any construct the layer does not understand.
    // SET ROLE is not translated here (its text holds a password): see parseSetRole.
    static std::shared_ptr<const Translation> translate(const QString& oracleSql);

    // Recognises "SET ROLE <role> IDENTIFIED BY <password>" (any case, any
    // spacing, optional final ';'). Nothing of it is cached or logged.
    static bool parseSetRole(const QString& text, QString& role, QString& password);

    static void clearCache();
    static std::size_t cacheSize();
};

// Registers the functions with Oracle semantics (NVL, DECODE, TRUNC, TO_CHAR,
// TO_DATE, ADD_MONTHS, LAST_DAY, GREATEST, LEAST, the concatenation, and the
// Unicode-aware UPPER, LOWER, TRIM, SUBSTR, LENGTH ...) on a connection,
// and the conversions and checks the translator puts in where the server
// converts or raises on its own: text_number, text_date, date_text,
// divisor, single_row.
void registerOracleFunctions(sqlite3* db);
// Whether a (lower-case) name is one of the functions registered above.
bool isDialectFunction(const QString& lowerName);
// The same, reading the session's NLS settings when they matter: the names
// of months and days of TO_CHAR (Portuguese under a Portuguese language),
// the D and G characters of number masks (NLS_NUMERIC_CHARACTERS) and the
// format of TO_DATE without one (NLS_DATE_FORMAT). `session` must outlive
// the connection. Without it: English names, '.' and ',', DD-MON-RR.
void registerOracleFunctions(sqlite3* db, const suite::SessionState* session);

}  // namespace db
