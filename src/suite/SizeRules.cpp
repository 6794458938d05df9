/*
 * Turns the sizes declared in the catalogue into BEFORE INSERT and BEFORE UPDATE triggers, and
 * counts stored rows that break the same limits. createSizeRules goes from schema to table to
 * sized column; overflow() writes the one condition that the triggers' WHEN, their refusing
 * statements and sizeViolations share. A refused text calls back into refuseText, while a refused
 * number carries its finished message in the trigger. The triggers are stored in the database, so
 * a change to the SQL built here reaches an existing folder only when createSizeRules runs on it
 * again.
 */
#include "suite/SizeRules.h"

#include <sqlite3.h>

#include <string>
#include <vector>

#include "suite/DeclaredSize.h"
#include "suite/EngineError.h"
#include "suite/SqlValues.h"

namespace suite {

namespace {

// The name is written into the stored text rules, so renaming it breaks them until they are
// created again.
constexpr const char* kRefuseText = "orbex$value_too_large";

struct SizedColumn {
    std::string name;
    DeclaredSize size;
};

std::vector<std::string> column0(sqlite3* db, const std::string& sql, int column = 0) {
    std::vector<std::string> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        const std::string m = sqlite3_errmsg(db);
        sqlite3_finalize(st);
        throw EngineError(m);
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
        out.emplace_back(t ? t : "");
    }
    sqlite3_finalize(st);
    return out;
}

// Doubling an embedded quote keeps it inside the identifier: A"B becomes "A""B".
std::string quotedName(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"') out += '"';
    }
    return out + "\"";
}

std::string literal(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

// 17 significant digits are enough to restore any finite double, so the limit in the trigger is
// exactly the one computed.
std::string numberText(double v) {
    // Shortest text that reads back as the same double.
    return QString::number(v, 'g', 17).toStdString();
}

// The condition under which NEW.<column> does not fit. Text: its length in
// characters. Number: its magnitude once rounded to the scale; text in a
// number column counts by its numeric value (`* 1`), as a comparison of text
// with a number would always hold.
std::string overflow(const SizedColumn& c) {
    // A null value makes either condition null, which counts as not met, so null fits whatever the
    // size.
    const std::string v = "NEW." + quotedName(c.name);
    if (c.size.isText()) return "length(" + v + ") > " + std::to_string(c.size.length);
    const std::string limit = numberText(c.size.numberLimit());
    // The limit itself is already too large, with either sign, hence >= and <=.
    return "(" + v + " * 1 >= " + limit + " OR " + v + " * 1 <= -" + limit + ")";
}

// The WHERE repeats the column's condition because the trigger's WHEN only tells that some column
// is too large. The statements run in column order and the first that holds aborts, so with two
// oversized columns the message names the earlier one.
std::string refusal(const std::string& schema, const std::string& table, const SizedColumn& c) {
    const std::string v = "NEW." + quotedName(c.name);
    if (c.size.isText())
        return "SELECT \"" + std::string(kRefuseText) + "\"(" + literal(schema) + ", " + literal(table) + ", " +
               literal(c.name) + ", length(" + v + "), " + std::to_string(c.size.length) + ") WHERE " +
               overflow(c) + ";";
    // This message holds no figure from the row, so it is built once and stored in the trigger;
    // the text message needs the actual length, known only when the value is refused.
    const std::string message = precisionExceededMessage(QString::fromStdString(schema), QString::fromStdString(table),
                                                         QString::fromStdString(c.name))
                                    .toStdString();
    return "SELECT RAISE(ABORT, " + literal(message) + ") WHERE " + overflow(c) + ";";
}

std::vector<SizedColumn> sizedColumns(sqlite3* db, const std::string& schema, const std::string& table) {
    std::vector<SizedColumn> sized;
    sqlite3_stmt* st = nullptr;
    const std::string info = "PRAGMA " + quotedName(schema) + ".table_info(" + quotedName(table) + ")";
    if (sqlite3_prepare_v2(db, info.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        const std::string m = sqlite3_errmsg(db);
        sqlite3_finalize(st);
        throw EngineError(m);
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        // table_info gives the name in column 1 and the declared type in column 2; a type that
        // yields no size leaves its column unchecked.
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        const DeclaredSize size = parseDeclaredSize(type ? type : "");
        if (name && size.kind != DeclaredSize::Kind::None) sized.push_back({name, size});
    }
    sqlite3_finalize(st);
    return sized;
}

std::vector<std::string> tablesOf(sqlite3* db, const std::string& schema) {
    return column0(db, "SELECT name FROM " + quotedName(schema) +
                           ".sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name");
}

void createTableRules(sqlite3* db, const std::string& schema, const std::string& table) {
    const std::vector<SizedColumn> sized = sizedColumns(db, schema, table);

    // Both drops come before the early return, so a table that no longer has a sized column also
    // loses its old rules. For table T they are SIZE$T$INS and SIZE$T$UPD.
    execOrThrow(db, "DROP TRIGGER IF EXISTS " + quotedName(schema) + "." + quotedName(kSizeRulePrefix + table + "$INS"));
    execOrThrow(db, "DROP TRIGGER IF EXISTS " + quotedName(schema) + "." + quotedName(kSizeRulePrefix + table + "$UPD"));
    if (sized.empty()) return;

    std::string when, body, columns;
    for (const SizedColumn& c : sized) {
        when += (when.empty() ? "" : " OR ") + overflow(c);
        body += "\n  " + refusal(schema, table, c);
        columns += (columns.empty() ? "" : ", ") + quotedName(c.name);
    }
    const std::string on = " ON " + quotedName(table) + " FOR EACH ROW WHEN " + when + "\nBEGIN" + body + "\nEND";
    execOrThrow(db, "CREATE TRIGGER " + quotedName(schema) + "." + quotedName(kSizeRulePrefix + table + "$INS") +
                 " BEFORE INSERT" + on);
    // An update is checked only when it assigns a sized column.
    execOrThrow(db, "CREATE TRIGGER " + quotedName(schema) + "." + quotedName(kSizeRulePrefix + table + "$UPD") +
                 " BEFORE UPDATE OF " + columns + on);
}

// orbex$value_too_large(schema, table, column, actual, maximum): always fails
// with the server's message; the rules call it only for a value that does
// not fit.
void refuseText(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // An error result fails the trigger's SELECT and with it the INSERT or UPDATE that fired it.
    resultError(ctx, valueTooLargeMessage(argText(argv[0]), argText(argv[1]), argText(argv[2]),
                                          sqlite3_value_int64(argv[3]), sqlite3_value_int(argv[4])));
}

}  // namespace

QString valueTooLargeMessage(const QString& schema, const QString& table, const QString& column, qint64 actual,
                             int maximum) {
    return QStringLiteral("ORA-12899: value too large for column \"%1\".\"%2\".\"%3\" (actual: %4, maximum: %5)")
        .arg(schema, table, column)
        .arg(actual)
        .arg(maximum);
}

QString precisionExceededMessage(const QString& schema, const QString& table, const QString& column) {
    return QStringLiteral("ORA-01438: value larger than specified precision allowed for this column \"%1\".\"%2\".\"%3\"")
        .arg(schema, table, column);
}

bool isSizeRuleName(const QString& triggerName) {
    return triggerName.startsWith(QLatin1String(kSizeRulePrefix), Qt::CaseInsensitive);
}

void createSizeRules(sqlite3* db, const QStringList& schemas) {
    for (const QString& s : schemas) {
        const std::string schema = s.toStdString();
        // Dropping and creating are separate statements, so without a surrounding transaction a
        // failure midway can leave a table with no rules or only one.
        for (const std::string& table : tablesOf(db, schema)) createTableRules(db, schema, table);
    }
}

QStringList sizeViolations(sqlite3* db, const QString& schemaName) {
    QStringList out;
    const std::string schema = schemaName.toStdString();
    for (const std::string& table : tablesOf(db, schema)) {
        for (const SizedColumn& c : sizedColumns(db, schema, table)) {
            // The rule's own condition, over the stored row instead of NEW.
            std::string condition = overflow(c);
            // length(NEW."A") > 500 becomes length("A") > 500; the loop is needed because a
            // number's condition names NEW twice.
            for (std::size_t at; (at = condition.find("NEW.")) != std::string::npos;) condition.erase(at, 4);
            const std::vector<std::string> n = column0(
                db, "SELECT COUNT(*) FROM " + quotedName(schema) + "." + quotedName(table) + " WHERE " + condition);
            if (!n.empty() && n.front() != "0")
                out << QStringLiteral("%1.%2: %3 row(s) beyond %4")
                           .arg(QString::fromStdString(table), QString::fromStdString(c.name),
                                QString::fromStdString(n.front()),
                                c.size.isText() ? QStringLiteral("%1 characters").arg(c.size.length)
                                                : QStringLiteral("NUMBER(%1,%2)").arg(c.size.precision).arg(c.size.scale));
        }
    }
    return out;
}

void registerSizeRefusal(sqlite3* db) {
    // The 5 must match the arguments refusal() writes. SQLITE_INNOCUOUS lets a trigger call the
    // function even where the connection restricts what schema code may call.
    if (sqlite3_create_function_v2(db, kRefuseText, 5, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr, refuseText,
                                   nullptr, nullptr, nullptr) != SQLITE_OK)
        throw EngineError(std::string("cannot register ") + kRefuseText);
}

}  // namespace suite
