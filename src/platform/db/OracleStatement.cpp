/*
 * Turns one tokenized Oracle statement into SQLite text, or throws when it meets a construct it
 * cannot carry over. translateStatement drives the steps in a fixed order: refusals are checked on
 * the tokens as written, names are then rewritten into a new token list, UPDATE and DELETE get
 * their own syntax fixes, and rewriteExpressions produces the final text. The steps hand one token
 * vector along, and a replaced token keeps its leading text and its original spelling beside the
 * new text. What must be remembered within a statement, such as which sequences were already
 * drawn, lives in a NameState that is created anew for each call.
 */
#include "platform/db/OracleStatement.h"

#include <QString>
#include <unordered_set>

#include "platform/db/DatabaseError.h"
#include "platform/db/SqlExpressions.h"
#include "suite/SchemaScripts.h"
#include "suite/ServerObjects.h"

namespace db::sql {
namespace {

constexpr std::size_t npos = std::string::npos;

// Index just past a dotted name (name . name . name) starting at `i`.
std::size_t chainEnd(const std::vector<Token>& t, std::size_t i) {
    // A name without dots yields i + 1, and HR.EMP.ID yields i + 5, so callers test for a length
    // of at least 3 to recognise a qualified name. In E.* the chain stops after E, because the
    // star is not a name.
    std::size_t e = i + 1;
    while (e + 1 < t.size() && t[e].isOp(".") && isName(t[e + 1])) e += 2;
    return e;
}

// Gives the name as the catalog would compare it: an unquoted word is folded to upper case, while
// a quoted one keeps its case, loses the outer quotes and has each doubled quote reduced to one,
// so "a""b" becomes a"b.
std::string unquoted(const Token& t) {
    if (t.type != TokenType::QuotedIdent) return t.upper;
    std::string s = t.text.substr(1, t.text.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        out += s[i];
        if (s[i] == '"' && i + 1 < s.size() && s[i + 1] == '"') ++i;
    }
    return out;
}

// Joins the token texts without their leads, so spaces between the parts of a name are dropped.
// The range is half-open: `e` itself is not included.
std::string asWritten(const std::vector<Token>& t, std::size_t b, std::size_t e) {
    std::string s;
    for (std::size_t i = b; i < e; ++i) s += t[i].text;
    return s;
}

// ---------------------------------------------------------------------------
// Constructs the embedded engine cannot run: refused by name.

void checkGroupWords(const std::vector<Token>& t, std::size_t open, const std::string& fn) {
    // This is npos when the parenthesis is not closed, which is why the loop also stops at the end
    // of the tokens.
    const std::size_t close = matchingParen(t, open);
    int depth = 0;
    for (std::size_t i = open; i < close && i < t.size(); ++i) {
        if (t[i].isOp("(")) ++depth;
        if (t[i].isOp(")")) --depth;
        // Depth 1 means directly inside the call's own parentheses. TRIM(BOTH 'x' FROM c) is
        // refused, while the FROM of a subquery nested in the argument sits at depth 2 and passes.
        if (depth == 1 && t[i].type == TokenType::Word &&
            (t[i].upper == "FROM" || t[i].upper == "LEADING" || t[i].upper == "TRAILING" || t[i].upper == "BOTH"))
            unsupported(fn + "(... " + t[i].upper + " ...)");
    }
}

// Reads t[0] without a check, so the list must not be empty. It runs before any rewriting and
// looks at the statement as the caller wrote it.
void checkUnsupported(const std::vector<Token>& t) {
    const std::size_t n = t.size();
    auto wordAt = [&](std::size_t i, const char* w) { return i < n && t[i].isWord(w); };
    const bool query = t[0].isWord("SELECT") || t[0].isWord("WITH");
    const bool dml = t[0].isWord("INSERT") || t[0].isWord("UPDATE") || t[0].isWord("DELETE");
    static const std::unordered_set<std::string> refused = {
        "ROWNUM", "MERGE", "DECLARE", "PRIOR", "SYSTIMESTAMP", "CURRENT_TIMESTAMP", "LOCALTIMESTAMP",
    };
    int depth = 0;
    bool returning = false;
    for (std::size_t i = 0; i < n; ++i) {
        const Token& tk = t[i];
        if (tk.isOp("(")) {
            // The three tokens "(", "+", ")" are tested before the depth is raised, since this
            // sequence is a join marker and not a group.
            if (i + 2 < n && t[i + 1].isOp("+") && t[i + 2].isOp(")"))
                unsupported("Oracle outer join operator (+); write LEFT JOIN ... ON");
            ++depth;
            continue;
        }
        if (tk.isOp(")")) --depth;
        // The token list arrives without a final ';', so one found here separates two statements.
        if (tk.isOp(";")) throw DatabaseError(std::string("more than one statement in one SQL text"));
        if (tk.isOp(":=")) unsupported("assignment (:=)");
        if (tk.isOp("=>")) unsupported("named argument (=>)");
        if (tk.isOp("@")) unsupported("database link (@)");
        // A word that follows a dot is part of a qualified name, not a keyword, so a column
        // written as T.PRIOR is not refused.
        if (tk.type != TokenType::Word || (i > 0 && t[i - 1].isOp("."))) continue;
        const std::string& w = tk.upper;
        if ((w == "CONNECT" && wordAt(i + 1, "BY")) || (w == "START" && wordAt(i + 1, "WITH")))
            unsupported("hierarchical query (START WITH / CONNECT BY)");
        if (w == "FOR" && wordAt(i + 1, "UPDATE")) unsupported("FOR UPDATE");
        if (refused.count(w)) unsupported(w);
        if ((w == "TRIM" || w == "EXTRACT") && i + 1 < n && t[i + 1].isOp("(")) checkGroupWords(t, i + 1, w);
        // Limited to depth 0 of a SELECT or WITH, so the INTO of INSERT INTO is not affected.
        if (depth == 0 && w == "INTO" && query) unsupported("SELECT ... INTO");
        // Once set, the flag stays set to the end of the statement. In INSERT INTO T ... RETURNING
        // ID INTO :x the first INTO comes before it and passes, and the second one is refused.
        if (depth == 0 && w == "RETURNING" && dml) returning = true;
        if (returning && w == "INTO") unsupported("RETURNING ... INTO");
    }
}

// ---------------------------------------------------------------------------
// Names: SYSDATE, USER, sequences, server objects, MINUS, '' and N'...'.

// What the translation of one statement keeps from token to token.
struct NameState {
    bool ddl = false;                          // CREATE / ALTER / DROP
    std::unordered_set<std::string> drawn;     // sequences whose NEXTVAL came already
};

// Handles the chain [i, e), which must hold at least two names. It appends at least one token to
// `out` or throws, and the caller then skips the whole chain.
void rewriteDottedName(const std::vector<Token>& t, std::size_t i, std::size_t e, const StatementOptions& o,
                       NameState& state, std::vector<Token>& out) {
    const Token& last = t[e - 1];
    if (last.isWord("NEXTVAL") || last.isWord("CURRVAL")) {
        std::string seq;
        // Leaves out the last part, so HR.SEQ_X.NEXTVAL gives the sequence name HR.SEQ_X.
        for (std::size_t p = i; p + 1 < e; p += 2) seq += (seq.empty() ? "" : ".") + unquoted(t[p]);
        std::string lit;
        // The name goes into a string literal, so a single quote in it has to be doubled.
        for (char c : seq) lit += c == '\'' ? std::string("''") : std::string(1, c);
        // Every NEXTVAL of one sequence in one row is the same number: the
        // first draws it, the others read it (evaluated left to right).
        const bool draw = last.upper == "NEXTVAL" &&
                          state.drawn.insert(QString::fromStdString(seq).toUpper().toStdString()).second;
        const std::string fn = draw ? "\"nextval\"('" : "\"currval\"('";
        out.push_back(makeToken(TokenType::Expr, fn + lit + "')", t[i].lead, asWritten(t, i, e)));
        return;
    }
    // Server objects and session views are looked up by upper-case name, so a chain with any
    // quoted part skips both lookups.
    bool allWords = true;
    std::string name;
    for (std::size_t p = i; p < e; p += 2) {
        allWords = allWords && t[p].type == TokenType::Word;
        name += (name.empty() ? "" : ".") + t[p].upper;
    }
    const suite::ServerObject* obj = allWords ? suite::findServerObject(QString::fromStdString(name)) : nullptr;
    if (!obj && allWords && e - i == 3 && suite::isSessionView(QString::fromStdString(name))) {
        // A view over several schema files lives in the session's temp schema
        // under its qualified name.
        out.push_back(makeToken(TokenType::QuotedIdent, "temp.\"" + name + "\"", t[i].lead, asWritten(t, i, e)));
        return;
    }
    const bool call = e < t.size() && t[e].isOp("(");
    // An unknown qualified name before "(" can still be a table: CREATE TABLE HR.EMP (...) and
    // INSERT INTO HR.EMP (ID) are let through. Elsewhere it would be a function call that cannot
    // be resolved.
    if (!obj && call && !state.ddl && !(i > 0 && t[i - 1].isWord("INTO")))
        throw DatabaseError("ORA-00904: \"" + QString::fromStdString(asWritten(t, i, e)).toUpper().toStdString() +
                            "\": invalid identifier");
    if (!obj) {
        // An ordinary qualified column or table is copied token by token, which leaves its dots
        // visible to rewriteUpdate.
        out.insert(out.end(), t.begin() + static_cast<std::ptrdiff_t>(i), t.begin() + static_cast<std::ptrdiff_t>(e));
        return;
    }
    if (obj->procedure && !o.allowProcedures)
        throw DatabaseError(asWritten(t, i, e) + " is a procedure: it can only be called in a BEGIN ... END block");
    const std::string fn = std::string("\"") + obj->name + "\"";
    // With written arguments the name alone is replaced and the following tokens supply the list.
    // Oracle allows a call without parentheses, but SQLite would read a bare name as a column, so
    // "()" is added.
    if (e < t.size() && t[e].isOp("("))
        out.push_back(makeToken(TokenType::QuotedIdent, fn, t[i].lead, asWritten(t, i, e)));
    else
        out.push_back(makeToken(TokenType::Expr, fn + "()", t[i].lead, asWritten(t, i, e)));
}

// Builds a new list in one pass. Each round appends at least one token, so a non-empty statement
// stays non-empty and its first token can still be tested afterwards.
std::vector<Token> rewriteNames(const std::vector<Token>& t, const StatementOptions& o) {
    NameState state;
    state.ddl = !t.empty() && (t[0].isWord("CREATE") || t[0].isWord("ALTER") || t[0].isWord("DROP"));
    std::vector<Token> out;
    out.reserve(t.size());
    const std::size_t n = t.size();
    for (std::size_t i = 0; i < n;) {
        const Token& tk = t[i];
        const bool prevDot = i > 0 && t[i - 1].isOp(".");
        // Oracle treats a zero-length string literal as NULL, whereas SQLite keeps the two apart.
        // The whole token text is compared, so '''' (one quote character) is untouched.
        if (tk.type == TokenType::String && tk.text == "''") {
            out.push_back(makeToken(TokenType::Word, "NULL", tk.lead, tk.text));
            ++i;
            continue;
        }
        if (tk.isOp("^=")) {
            out.push_back(makeToken(TokenType::Op, "<>", tk.lead, tk.text));
            ++i;
            continue;
        }
        // The empty lead requires the literal to touch the prefix; a word N followed by a space
        // and a string is not a national literal.
        if (tk.type == TokenType::Word && !prevDot && i + 1 < n && t[i + 1].type == TokenType::String &&
            t[i + 1].lead.empty()) {
            if (tk.upper == "N") {  // N'...': the same text in UTF-8
                Token s = t[i + 1];
                s.lead = tk.lead;
                s.source = tk.text + s.text;
                out.push_back(std::move(s));
                i += 2;
                continue;
            }
            if (tk.upper == "Q" || tk.upper == "NQ") unsupported("q-quoted string literal");
        }
        // ANSI literals DATE 'YYYY-MM-DD' and TIMESTAMP 'YYYY-MM-DD HH24:MI:SS'
        if ((tk.isWord("DATE") || tk.isWord("TIMESTAMP")) && !prevDot && i + 1 < n &&
            t[i + 1].type == TokenType::String) {
            // DATE '2024-01-31' becomes to_date('2024-01-31', 'YYYY-MM-DD'). A DATE without a
            // literal behind it, such as a column type, falls through unchanged.
            const char* fmt = tk.upper == "DATE" ? "'YYYY-MM-DD'" : "'YYYY-MM-DD HH24:MI:SS'";
            out.push_back(makeToken(TokenType::Expr, "to_date(" + t[i + 1].text + ", " + fmt + ")", tk.lead,
                                    tk.text + t[i + 1].text));
            i += 2;
            continue;
        }
        if (isName(tk) && !prevDot) {
            const std::size_t e = chainEnd(t, i);
            if (e - i >= 3) {
                rewriteDottedName(t, i, e, o, state, out);
                i = e;
                continue;
            }
            const bool call = i + 1 < n && t[i + 1].isOp("(");
            if (tk.type == TokenType::Word && !call && (tk.upper == "SYSDATE" || tk.upper == "CURRENT_DATE")) {
                // One value per execution, bound by the driver; DDL keeps the
                // function (a column default is read at each insert).
                out.push_back(makeToken(TokenType::Expr, state.ddl ? "\"sysdate\"()" : kSysdateParameter, tk.lead, tk.text));
                ++i;
                continue;
            }
            if (tk.type == TokenType::Word && !call && tk.upper == "USER") {
                out.push_back(makeToken(TokenType::Expr, "\"user\"()", tk.lead, tk.text));
                ++i;
                continue;
            }
            // Both operators return distinct rows of the first query that are missing from the
            // second, so the keyword alone has to change.
            if (tk.isWord("MINUS")) {
                out.push_back(makeToken(TokenType::Word, "EXCEPT", tk.lead, tk.text));
                ++i;
                continue;
            }
        }
        out.push_back(tk);
        ++i;
    }
    return out;
}

// ---------------------------------------------------------------------------
// UPDATE and DELETE: qualifiers, aliases and the optional FROM.

// Replaces the dotted name at `i` by its last part, keeping the lead.
void unqualify(std::vector<Token>& t, std::size_t i) {
    // For A.B.C at `i` the end is i + 5, and erasing [i, i + 4) leaves C at index `i`. The
    // caller's index stays valid, but the vector is shorter, so sizes must be read again.
    const std::size_t e = chainEnd(t, i);
    if (e - i < 3) return;
    t[e - 1].lead = t[i].lead;
    t.erase(t.begin() + static_cast<std::ptrdiff_t>(i), t.begin() + static_cast<std::ptrdiff_t>(e - 1));
}

// After a table name: an alias written without AS gets one (SQLite needs it).
std::size_t insertAliasAs(std::vector<Token>& t, std::size_t e) {
    // The excluded keywords can directly follow a table name and must not be taken for an alias.
    if (e < t.size() && isName(t[e]) && !t[e].isWord("SET") && !t[e].isWord("WHERE") && !t[e].isWord("AS") &&
        !t[e].isWord("RETURNING")) {
        t.insert(t.begin() + static_cast<std::ptrdiff_t>(e), makeToken(TokenType::Word, "AS", " "));
        // Steps over the new AS and the alias behind it: in UPDATE EMP E SET, `e` was 2 and the
        // result is 4, the index of SET.
        return e + 2;
    }
    return e;
}

// SQLite takes bare column names on the left of SET, so SET E.SAL = E.SAL + 1 becomes SET SAL =
// E.SAL + 1. The right-hand sides keep their qualifiers, which a correlated subquery may need.
void rewriteUpdate(std::vector<Token>& t) {
    if (t.size() < 2 || !isName(t[1])) return;
    std::size_t k = insertAliasAs(t, chainEnd(t, 1));
    while (k < t.size() && !t[k].isWord("SET")) ++k;
    int depth = 0;
    bool atAssignment = true;
    for (std::size_t i = k + 1; i < t.size(); ++i) {
        // At depth 0 these words end the assignments; the WHERE of a subquery lies deeper and does
        // not.
        if (depth == 0 && (t[i].isWord("WHERE") || t[i].isWord("RETURNING"))) break;
        if (atAssignment) {
            if (t[i].isOp("(")) {  // (a.x, a.y) = (subquery)
                for (std::size_t j = i + 1; j < t.size() && !t[j].isOp(")"); ++j)
                    if (isName(t[j]) && !t[j - 1].isOp(".")) unqualify(t, j);
            } else if (isName(t[i])) {
                unqualify(t, i);
            }
            atAssignment = false;
        }
        if (t[i].isOp("(")) ++depth;
        if (t[i].isOp(")")) --depth;
        // A comma inside a call, as in NVL(A, 0), is at depth 1 and does not start a new
        // assignment.
        if (depth == 0 && t[i].isOp(",")) atAssignment = true;
    }
}

void rewriteDelete(std::vector<Token>& t) {
    if (t.size() < 2) return;
    if (!t[1].isWord("FROM")) {
        // The new FROM takes over the table's lead and the table then gets one space, so DELETE
        // EMP E becomes DELETE FROM EMP AS E.
        t.insert(t.begin() + 1, makeToken(TokenType::Word, "FROM", t[1].lead));
        t[2].lead = " ";
    }
    if (t.size() > 2 && isName(t[2])) insertAliasAs(t, chainEnd(t, 2));
}

}  // namespace

void unsupported(const std::string& construct) {
    throw DatabaseError("unsupported SQL construct: " + construct);
}

// `open` must be the index of a "(", because the count starts there. For the tokens ( A ( B ) )
// with `open` 0, the depth returns to 0 at index 5 and the result is 6.
std::size_t matchingParen(const std::vector<Token>& t, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < t.size(); ++i) {
        if (t[i].isOp("(")) ++depth;
        if (t[i].isOp(")") && --depth == 0) return i + 1;
    }
    return npos;
}

std::string translateStatement(TokenList list, const StatementOptions& options, std::vector<SqlType>* columnTypes) {
    std::vector<Token>& t = list.tokens;
    if (t.empty()) throw DatabaseError(std::string("empty SQL statement"));
    checkUnsupported(t);
    // Must come before the UPDATE and DELETE steps, which work on the rewritten list in place.
    t = rewriteNames(t, options);
    if (t[0].isWord("UPDATE")) rewriteUpdate(t);
    else if (t[0].isWord("DELETE")) rewriteDelete(t);
    return rewriteExpressions(t, options.nameColumns, columnTypes) + list.trailing;
}

}  // namespace db::sql
