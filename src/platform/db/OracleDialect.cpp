/*
 * Turns Oracle SQL text into a Translation that can be run, and remembers the results by their
 * exact text. A text goes through the shared cache, then the tokenizer, and then one of two paths:
 * a BEGIN ... END block is cut into steps, each translated by itself, while anything else becomes
 * one statement with its column types. Constructs that are not handled end in an error instead of
 * being passed on. SET ROLE stays outside this path and has its own parser, which yields the role
 * and password.
 */
#include "platform/db/OracleDialect.h"

#include <QHash>
#include <mutex>
#include <unordered_set>

#include "platform/db/DatabaseError.h"
#include "platform/db/OracleStatement.h"
#include "platform/db/SqlTokenizer.h"
#include "suite/ServerObjects.h"

namespace db {
namespace {

using sql::Token;
using sql::TokenList;
using sql::TokenType;

// Texts composed by users (filter words) make distinct statements without
// end; past this many the cache starts over rather than grow for ever.
constexpr qsizetype kCacheLimit = 20000;

// One instance serves the whole process, and entries may be touched only with mutex held.
struct Cache {
    std::mutex mutex;
    QHash<QString, std::shared_ptr<const Translation>> entries;
};

Cache& cache() {
    static Cache c;
    return c;
}

std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n\f\v");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n\f\v");
    return s.substr(b, e - b + 1);
}

std::string joined(const std::vector<Token>& t) {
    std::string s;
    for (const Token& tk : t) s += tk.lead + tk.text;
    return s;
}

// Removes one final semicolon but moves the text in front of it to trailing, so that whatever
// stood there is kept.
bool endsWithSemicolon(std::vector<Token>& t, std::string& trailing) {
    if (t.empty() || !t.back().isOp(";")) return false;
    trailing = t.back().lead + trailing;
    t.pop_back();
    return true;
}

// "BEGIN [DEFERRED|IMMEDIATE|EXCLUSIVE] [TRANSACTION]": the engine's own
// transaction start, not an anonymous block.
bool isTransactionBegin(const std::vector<Token>& t) {
    // Starts after BEGIN, so a lone BEGIN counts as a transaction start. BEGIN IMMEDIATE; does
    // too, while BEGIN DELETE fails at the second word and is handled as a block.
    for (std::size_t i = 1; i < t.size(); ++i) {
        const Token& tk = t[i];
        const bool last = i + 1 == t.size();
        if (!(tk.isWord("DEFERRED") || tk.isWord("IMMEDIATE") || tk.isWord("EXCLUSIVE") ||
              tk.isWord("TRANSACTION") || (last && tk.isOp(";"))))
            return false;
    }
    return true;
}

// COMMIT [WORK] / ROLLBACK [WORK] alone.
bool isBare(const std::vector<Token>& s, const char* word) {
    return s[0].isWord(word) && (s.size() == 1 || (s.size() == 2 && s[1].isWord("WORK")));
}

// One statement between the ';' of a block.
void addBlockStep(std::vector<Token> s, Translation& tr) {
    // The statement must not be empty. f points into s and is no longer valid once s is moved from
    // or inserted into; w is a copy for that reason.
    const Token& f = s[0];
    if (f.type != TokenType::Word) sql::unsupported("PL/SQL construct '" + f.text + "'");
    const std::string w = f.upper;
    if (isBare(s, "COMMIT")) {
        tr.steps.push_back({BlockStep::Kind::Commit, {}});
        return;
    }
    if (isBare(s, "ROLLBACK")) {
        tr.steps.push_back({BlockStep::Kind::Rollback, {}});
        return;
    }
    if (w == "NULL" && s.size() == 1) return;
    // ROLLBACK gets here only when more than WORK follows it, as in ROLLBACK TO a savepoint; the
    // bare form became its own kind of step above.
    if (w == "INSERT" || w == "UPDATE" || w == "DELETE" || w == "SAVEPOINT" || w == "ROLLBACK") {
        sql::StatementOptions options;
        options.nameColumns = false;
        tr.steps.push_back({BlockStep::Kind::Sql, trimmed(sql::translateStatement(TokenList{std::move(s), {}}, options))});
        return;
    }
    if (w == "SELECT" || w == "WITH") {
        // Both cases are refused; the search for INTO only picks the more fitting message.
        for (const Token& tk : s)
            if (tk.isWord("INTO")) sql::unsupported("SELECT ... INTO");
        sql::unsupported("SELECT without INTO in a block");
    }
    if (w == "BEGIN") sql::unsupported("nested BEGIN ... END block");
    static const std::unordered_set<std::string> plsql = {
        "DECLARE", "IF",   "ELSIF", "ELSE",  "LOOP",    "WHILE",  "FOR",    "FORALL", "EXCEPTION", "RAISE",
        "RETURN",  "EXIT", "GOTO",  "CASE",  "OPEN",    "FETCH",  "CLOSE",  "EXECUTE", "PRAGMA",   "CONTINUE",
        "END",     "MERGE", "COMMIT", "ROLLBACK",
    };
    if (plsql.count(w)) sql::unsupported(w + " in a block");

    // A call: name[.name...] [ (args) ]
    std::size_t e = 1;
    // The upper-case name is for the lookup, the name as written for messages. For PKG.PROC the
    // loop starts at the dot and leaves e at 3, just past the name.
    std::string name = f.upper, written = f.text;
    while (e + 1 < s.size() && s[e].isOp(".") && s[e + 1].type == TokenType::Word) {
        name += "." + s[e + 1].upper;
        written += "." + s[e + 1].text;
        e += 2;
    }
    // After the name there may be nothing, or one pair of parentheses reaching to the end.
    // Something like proc(1) + 2 is refused.
    if (e < s.size() && !(s[e].isOp("(") && sql::matchingParen(s, e) == s.size()))
        sql::unsupported("PL/SQL statement starting with " + written);
    if (!suite::findServerObject(QString::fromStdString(name)))
        throw DatabaseError("unknown procedure or function " + written);
    // The call is run as a query: proc(1) becomes SELECT proc(1). The blank put before the name
    // keeps it from joining onto SELECT.
    s[0].lead.assign(1, ' ');
    s.insert(s.begin(), sql::makeToken(TokenType::Word, "SELECT", {}));
    sql::StatementOptions options;
    options.allowProcedures = true;
    options.nameColumns = false;
    tr.steps.push_back({BlockStep::Kind::Sql, trimmed(sql::translateStatement(TokenList{std::move(s), {}}, options))});
}

// BEGIN stmt; stmt; ... END;  (optionally followed by '/')
std::shared_ptr<Translation> translateBlock(std::vector<Token> t) {
    // Moves e back over an optional slash and semicolon to the final END, then over END itself, so
    // the loop sees only the statements between.
    std::size_t e = t.size();
    if (e > 1 && t[e - 1].isOp("/")) --e;
    if (e > 1 && t[e - 1].isOp(";")) --e;
    if (e < 2 || !t[e - 1].isWord("END")) throw DatabaseError(std::string("BEGIN block without its final END"));
    --e;
    auto tr = std::make_shared<Translation>();
    tr->kind = Translation::Kind::Block;
    std::vector<Token> current;
    int depth = 0;
    for (std::size_t i = 1; i < e; ++i) {
        const Token& tk = t[i];
        if (tk.isOp(":=")) sql::unsupported("assignment (:=)");
        if (tk.isOp("(")) ++depth;
        if (tk.isOp(")")) --depth;
        // A semicolon separates statements only outside parentheses. Empty statements add no step,
        // and the last one may lack its semicolon.
        if (depth == 0 && tk.isOp(";")) {
            if (!current.empty()) addBlockStep(std::move(current), *tr);
            current.clear();
            continue;
        }
        current.push_back(tk);
    }
    if (!current.empty()) addBlockStep(std::move(current), *tr);
    return tr;
}

std::shared_ptr<Translation> translateText(const QString& text) {
    TokenList list = sql::tokenize(text.toStdString());
    std::vector<Token>& t = list.tokens;
    if (t.empty()) throw DatabaseError(std::string("empty SQL text"));
    const Token& first = t[0];
    if (first.type != TokenType::Word) sql::unsupported("statement starting with '" + first.text + "'");
    const std::string w = first.upper;
    // Its text holds a password: never translated, cached or echoed.
    if (w == "SET" && t.size() > 1 && t[1].isWord("ROLE"))
        throw DatabaseError(std::string("SET ROLE is run by the connection, not as SQL"));
    if (w == "BEGIN" && !isTransactionBegin(t)) return translateBlock(std::move(t));

    endsWithSemicolon(t, list.trailing);
    if (t.empty()) throw DatabaseError(std::string("empty SQL text"));
    static const std::unordered_set<std::string> statements = {
        "SELECT", "WITH", "INSERT", "UPDATE", "DELETE", "COMMIT", "ROLLBACK", "SAVEPOINT",
        "RELEASE", "BEGIN", "END", "CREATE", "DROP", "ALTER",
    };
    if (!statements.count(w)) sql::unsupported(w + " statement");
    // Drops the optional WORK, so COMMIT WORK is translated just as COMMIT is.
    if ((w == "COMMIT" || w == "ROLLBACK") && t.size() > 1 && t[1].isWord("WORK")) t.erase(t.begin() + 1);

    auto tr = std::make_shared<Translation>();
    tr->kind = Translation::Kind::Statement;
    tr->isQuery = w == "SELECT" || w == "WITH";
    if (w == "BEGIN")
        tr->sql = joined(t) + list.trailing;
    else {
        std::vector<sql::SqlType> types;
        tr->sql = sql::translateStatement(std::move(list), {}, &types);
        for (sql::SqlType t : types)
            tr->columnTypes.push_back(t == sql::SqlType::Date     ? FieldType::DateTime
                                      : t == sql::SqlType::Number ? FieldType::Float
                                      : t == sql::SqlType::Text   ? FieldType::String
                                                                  : FieldType::Unknown);
    }
    return tr;
}

// Reads one word of SET ROLE: a "quoted" name (quotes removed) or a run of
// non-blank characters. False at the end of the text.
bool readWord(const QString& s, qsizetype& i, QString& word, bool& quoted) {
    while (i < s.size() && s[i].isSpace()) ++i;
    if (i >= s.size()) return false;
    quoted = s[i] == QLatin1Char('"');
    if (quoted) {
        const qsizetype close = s.indexOf(QLatin1Char('"'), i + 1);
        // An unclosed quote is reported like the end of the text, which makes parseSetRole reject
        // the whole command.
        if (close < 0) return false;
        word = s.mid(i + 1, close - i - 1);
        i = close + 1;
        return true;
    }
    const qsizetype b = i;
    while (i < s.size() && !s[i].isSpace()) ++i;
    word = s.mid(b, i - b);
    return true;
}

}  // namespace

// Translation runs without the lock, so a slow text does not hold up other threads. Two threads
// may therefore translate the same text at once; the later insert replaces the earlier one, and
// both callers keep a valid result. A text that throws is not cached and is tried anew each time.
std::shared_ptr<const Translation> OracleDialect::translate(const QString& oracleSql) {
    Cache& c = cache();
    {
        std::lock_guard<std::mutex> lock(c.mutex);
        const auto it = c.entries.constFind(oracleSql);
        if (it != c.entries.constEnd()) return it.value();
    }
    std::shared_ptr<const Translation> tr = translateText(oracleSql);
    std::lock_guard<std::mutex> lock(c.mutex);
    if (c.entries.size() >= kCacheLimit) c.entries.clear();
    c.entries.insert(oracleSql, tr);
    return tr;
}

// Accepts exactly six words, SET ROLE name IDENTIFIED BY password, with an optional final
// semicolon. On false, role and password are left untouched.
bool OracleDialect::parseSetRole(const QString& text, QString& role, QString& password) {
    QString s = text.trimmed();
    if (s.endsWith(QLatin1Char(';'))) s.chop(1);
    qsizetype i = 0;
    QString words[6];
    bool quoted[6] = {};
    for (int k = 0; k < 6; ++k)
        if (!readWord(s, i, words[k], quoted[k])) return false;
    while (i < s.size() && s[i].isSpace()) ++i;
    if (i != s.size()) return false;
    // A quoted word never counts as a keyword, so "SET" in quotes does not match.
    auto is = [&](int k, const char* kw) { return !quoted[k] && words[k].compare(QLatin1String(kw), Qt::CaseInsensitive) == 0; };
    if (!is(0, "SET") || !is(1, "ROLE") || !is(3, "IDENTIFIED") || !is(4, "BY")) return false;
    if (words[2].isEmpty() || words[5].isEmpty()) return false;
    // An unquoted role is put in upper case and a quoted one keeps its case; the password is
    // passed on as written.
    role = quoted[2] ? words[2] : words[2].toUpper();
    password = words[5];
    return true;
}

// Translations already handed out survive, because their callers share ownership of them.
void OracleDialect::clearCache() {
    Cache& c = cache();
    std::lock_guard<std::mutex> lock(c.mutex);
    c.entries.clear();
}

std::size_t OracleDialect::cacheSize() {
    Cache& c = cache();
    std::lock_guard<std::mutex> lock(c.mutex);
    return static_cast<std::size_t>(c.entries.size());
}

}  // namespace db
