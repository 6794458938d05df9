/*
 * Walks a statement's tree and, in place, puts wrapper calls around operands where the server
 * would convert a type implicitly or check a value. applyServerTypes picks the path by the first
 * word; query handles WITH and the branches of a set operation, and selectBranch reads FROM into a
 * Scope before it rewrites, since the types of names come from there. rewriteLevel works from the
 * inside out, then runs its passes over the level. A wrap changes the number of nodes, so ends are
 * passed by reference or losses returned, and operands are mostly wrapped right to left to keep
 * earlier ranges valid.
 */
#include "platform/db/SqlTyping.h"

#include <QString>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <unordered_set>

#include "platform/db/SqlCatalogue.h"
#include "platform/db/SqlInference.h"

namespace db::sql {
namespace {

using namespace typing;

// ---------------------------------------------------------------------------
// Rewrites

Columns query(std::vector<Node>& k, std::size_t b, std::size_t& e, const Scope* outer, bool scalar);
// `e` comes back moved by the nodes that wrapping added or removed. `assignments` is set for the
// level of an UPDATE, where the = after SET stores a value instead of comparing.
void rewriteLevel(std::vector<Node>& k, std::size_t b, std::size_t& e, const Scope& s, bool assignments = false);

// The conversion that makes `from` comparable with `to`, or null.
const char* conversion(SqlType from, SqlType to) {
    // Only a text is converted; a number against a date, or a text against an unknown type, is
    // left as it stands.
    if (from != SqlType::Text) return nullptr;
    if (to == SqlType::Number) return "text_number";
    if (to == SqlType::Date) return "text_date";
    return nullptr;
}

void typeSubquery(Node& n, const Scope& s, bool scalar) {
    // Leaves out the closing parenthesis. Changes to `ie` need not be passed on, because the
    // surrounding level counts this group as one node whatever it holds.
    std::size_t ie = n.kids.size() - 1;
    const Columns c = query(n.kids, 1, ie, &s, scalar);
    // Keeps rewriteLevel from processing the same subquery again and wrapping its contents twice.
    n.typed = true;
    n.type = c.list.empty() ? SqlType::Unknown : c.list[0].type;
}

bool isSetOperator(const Node& n) {
    return n.leafWord("UNION") || n.leafWord("INTERSECT") || n.leafWord("EXCEPT") || n.leafWord("MINUS");
}

// Whether a subquery at k[i] stands for one value (not a list, a table or a branch).
bool scalarContext(const std::vector<Node>& k, std::size_t b, std::size_t i, std::size_t e) {
    if (i > b) {
        static const std::unordered_set<std::string> words = {"IN", "EXISTS", "ANY", "ALL", "SOME", "FROM", "JOIN",
                                                              "AS", "INTO", "UNION", "INTERSECT", "EXCEPT", "MINUS"};
        const Node& p = k[i - 1];
        if (p.kind == Node::Kind::Leaf && p.tok.type == TokenType::Word && words.count(p.tok.upper)) return false;
        // After a name: the rows of INSERT INTO t (SELECT ...), never a value.
        if (isNameNode(p) && !isReservedWord(p.tok)) return false;
    }
    // A set operator behind the group makes it a branch of a compound query; one in front is
    // caught by the word list above.
    return !(i + 1 < e && isSetOperator(k[i + 1]));
}

// Converts the operands of one comparison (a = b, a BETWEEN b AND c,
// a IN (list)) at [sb, se). Returns how many nodes the level lost.
std::ptrdiff_t convertComparison(std::vector<Node>& k, std::size_t sb, std::size_t se, const Scope& s) {
    static const std::unordered_set<std::string> ops = {"=", "<>", "!=", "<", ">", "<=", ">="};
    for (std::size_t p = sb; p < se; ++p) {
        const Node& n = k[p];
        if (n.kind != Node::Kind::Leaf) continue;
        // The left operand stops before a NOT that belongs to the operator: in x NOT IN (...) it
        // is x alone.
        const std::size_t lend = p > sb && k[p - 1].leafWord("NOT") ? p - 1 : p;
        if (n.tok.type == TokenType::Op && ops.count(n.tok.text)) {
            // Behind = ANY and its like stands a set of values, not a single operand to convert.
            if (p + 1 < se && (k[p + 1].leafWord("ANY") || k[p + 1].leafWord("ALL") || k[p + 1].leafWord("SOME")))
                return 0;
            // Both types are taken before either side is wrapped, as a wrap would shift the
            // ranges.
            const SqlType lt = exprType(k, sb, lend, s), rt = exprType(k, p + 1, se, s);
            std::ptrdiff_t lost = 0;
            // The right side goes first so that [sb, lend) stays valid. With a number column n, n
            // = '5' becomes n = "text_number"('5') and lost is -1; at most one of the two
            // conversions applies, since it needs a text on one side and another known type on the
            // other.
            if (const char* fn = conversion(rt, lt)) lost += wrapCall(k, p + 1, se, fn);
            if (const char* fn = conversion(lt, rt)) lost += wrapCall(k, sb, lend, fn);
            return lost;
        }
        if (n.leafWord("BETWEEN")) {
            std::size_t a = p + 1;
            while (a < se && !k[a].leafWord("AND")) ++a;
            if (a >= se) return 0;
            const SqlType xt = exprType(k, sb, lend, s), lo = exprType(k, p + 1, a, s), hi = exprType(k, a + 1, se, s);
            std::ptrdiff_t lost = 0;
            // Upper bound, lower bound, then the tested value: from right to left, so that no
            // range still to be used has moved.
            if (const char* fn = conversion(hi, xt)) lost += wrapCall(k, a + 1, se, fn);
            if (const char* fn = conversion(lo, xt)) lost += wrapCall(k, p + 1, a, fn);
            // A text tested against number or date bounds is itself converted, by the type of the
            // lower bound if that is known.
            if (const char* fn = conversion(xt, either(lo, hi))) lost += wrapCall(k, sb, lend, fn);
            return lost;
        }
        // An IN over a subquery does not enter here and its operands stay as they are.
        if (n.leafWord("IN") && p + 1 < se && k[p + 1].kind == Node::Kind::Paren && !k[p + 1].isSubquery()) {
            const SqlType xt = exprType(k, sb, lend, s);
            Node& list = k[p + 1];
            const auto items = arguments(list);
            SqlType itemType = SqlType::Unknown;
            // Wrapping inside the list moves only the items behind the wrapped one, hence the
            // reverse order. The list remains one node of `k`, so these wraps do not count as
            // lost.
            for (auto it = items.rbegin(); it != items.rend(); ++it) {
                const SqlType t = exprType(list.kids, it->first, it->second, s);
                itemType = either(itemType, t);
                if (const char* fn = conversion(t, xt)) wrapCall(list.kids, it->first, it->second, fn);
            }
            // With a text column c, c IN (1, 2) becomes "text_number"(c) IN (1, 2).
            if (const char* fn = conversion(xt, itemType)) return wrapCall(k, sb, lend, fn);
            return 0;
        }
    }
    return 0;
}

// A value stored in a column takes the column's type: a text into a number
// or date column is read as one (col = value at [sb, se) of UPDATE ... SET).
std::ptrdiff_t convertAssignment(std::vector<Node>& k, std::size_t sb, std::size_t se, const Scope& s) {
    // Handles a bare column name, = and at least one value node; any other target is left alone.
    if (se < sb + 3 || !isNameNode(k[sb]) || !k[sb + 1].leafOp("=")) return 0;
    const SqlType column = s.column({}, nameText(k[sb].tok));
    if (const char* fn = conversion(exprType(k, sb + 2, se, s), column)) return wrapCall(k, sb + 2, se, fn);
    return 0;
}

bool isBoundary(const Node& n) {
    // Words that separate one comparison from the next. BETWEEN, IN and LIKE are absent because
    // they are part of a comparison.
    static const std::unordered_set<std::string> words = {
        "AND",   "OR",     "NOT",   "WHEN",  "THEN",  "ELSE",      "CASE",   "END",    "WHERE", "ON",
        "HAVING", "SELECT", "FROM", "SET",   "BY",    "JOIN",      "GROUP",  "ORDER",  "UNION", "EXCEPT",
        "INTERSECT", "DISTINCT", "RETURNING", "VALUES", "INTO", "USING", "LEFT", "RIGHT", "INNER", "OUTER",
        "CROSS", "FULL", "EXISTS", "AS"};
    if (n.leafOp(",")) return true;
    return n.kind == Node::Kind::Leaf && n.tok.type == TokenType::Word && words.count(n.tok.upper);
}

void convertComparisons(std::vector<Node>& k, std::size_t b, std::size_t& e, const Scope& s, bool assignments) {
    bool inSet = false;
    std::size_t start = b;
    // Runs up to and including e, so that the last comparison, which has no boundary behind it, is
    // converted too.
    for (std::size_t i = b; i <= e; ++i) {
        // NOT before BETWEEN / IN / LIKE belongs to the comparison.
        const bool notOperator = i < e && k[i].leafWord("NOT") && i > start;
        if (i < e && (!isBoundary(k[i]) || notOperator)) {
            // The inner loop stops before the AND and the next line steps onto it; `continue` then
            // moves past, so both bounds stay in one comparison.
            if (k[i].leafWord("BETWEEN")) {  // its AND is no boundary
                while (i + 1 < e && !k[i + 1].leafWord("AND")) ++i;
                ++i;
            }
            continue;
        }
        if (i > start) {
            const std::ptrdiff_t lost = inSet ? convertAssignment(k, start, i, s) : convertComparison(k, start, i, s);
            // Keeps `i` on the same boundary. For a = '5' AND ... the AND moves from 3 to 4 as
            // lost is -1, and `e` grows by one.
            i = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(i) - lost);
            e = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(e) - lost);
        }
        // From SET to WHERE each comma-separated piece is an assignment; after WHERE, = compares
        // again.
        if (i < e && assignments && k[i].leafWord("SET")) inSet = true;
        if (i < e && k[i].leafWord("WHERE")) inSet = false;
        start = i + 1;
    }
}

// A divisor of zero fails as on the server.
void checkDivisors(std::vector<Node>& k, std::size_t b, std::size_t& e) {
    for (std::size_t i = b; i < e; ++i) {
        if (!k[i].leafOp("/")) continue;
        // The factor takes in a sign, so in a / -b the whole -b is wrapped.
        const std::size_t f = OperandScanner(k).factorEnd(i + 1);
        // A literal such as 100 needs no check, while a literal 0 is still wrapped.
        const bool nonZeroLiteral = f == i + 2 && k[i + 1].kind == Node::Kind::Leaf &&
                                    k[i + 1].tok.type == TokenType::Number && std::strtod(k[i + 1].tok.text.c_str(), nullptr) != 0;
        if (f > i + 1 && f <= e && !nonZeroLiteral) e = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(e) - wrapCall(k, i + 1, f, "divisor"));
    }
}

// The further terms of a sum (joined by +, - or ||) whose first term ends
// at `te`, within [.., e): each is appended to `terms` and `te` moves past
// it. True when a || joins any of them.
bool sumTerms(const std::vector<Node>& k, const OperandScanner& sc, std::size_t e, std::size_t& te,
              std::vector<std::pair<std::size_t, std::size_t>>& terms) {
    bool concat = false;
    while (te < e && (k[te].leafOp("||") || k[te].leafOp("+") || k[te].leafOp("-"))) {
        const std::size_t f = sc.termEnd(te + 1);
        // An operator without an operand, or a term reaching beyond `e`, ends the sum; `te` then
        // stays on that operator.
        if (f == te + 1 || f > e) break;
        concat = concat || k[te].leafOp("||");
        terms.emplace_back(te + 1, f);
        te = f;
    }
    return concat;
}

// TO_CHAR(date) and a date in || write the session's date format.
void writeDates(std::vector<Node>& k, std::size_t b, std::size_t& e, const Scope& s) {
    for (std::size_t i = b; i + 1 < e; ++i) {
        // A TO_CHAR behind a dot is a member of something else and is not touched.
        if (!k[i].leafWord("TO_CHAR") || (i > b && k[i - 1].leafOp(".")) || k[i + 1].kind != Node::Kind::Paren) continue;
        const auto args = arguments(k[i + 1]);
        // With a second argument the call names its own format, so only the one-argument form on a
        // date is changed.
        if (args.size() != 1 || exprType(k[i + 1].kids, args[0].first, args[0].second, s) != SqlType::Date) continue;
        // The old word is kept as the token's source, so sourceOf still gives TO_CHAR.
        Token t = makeToken(TokenType::QuotedIdent, "\"date_text\"", k[i].tok.lead, k[i].tok.text);
        k[i].tok = t;
    }
    // The scanner holds a reference to `k`, so it goes on measuring correctly after nodes are
    // inserted.
    const OperandScanner sc(k);
    for (std::size_t i = b; i < e;) {
        std::size_t te = sc.termEnd(i);
        // No operand starts here, as at a keyword or comma, or it crosses the end; try the next
        // node.
        if (te == i || te > e) {
            ++i;
            continue;
        }
        std::vector<std::pair<std::size_t, std::size_t>> terms{{i, te}};
        const bool concat = sumTerms(k, sc, e, te, terms);
        if (concat)
            for (auto it = terms.rbegin(); it != terms.rend(); ++it)
                if (exprType(k, it->first, it->second, s) == SqlType::Date) {
                    // Going from the last term back leaves the earlier ranges valid, but the end
                    // of the sum and of the level must follow each wrap.
                    const std::ptrdiff_t lost = wrapCall(k, it->first, it->second, "date_text");
                    te = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(te) - lost);
                    e = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(e) - lost);
                }
        i = te;
    }
}

// Wraps each text among [b, e)'s operands (ranges) in a strict reading as a
// number, right to left; returns how many nodes the level lost.
std::ptrdiff_t numbersFromTexts(std::vector<Node>& k, const std::vector<std::pair<std::size_t, std::size_t>>& operands,
                                const Scope& s) {
    std::ptrdiff_t lost = 0;
    for (auto it = operands.rbegin(); it != operands.rend(); ++it)
        if (exprType(k, it->first, it->second, s) == SqlType::Text) lost += wrapCall(k, it->first, it->second, "text_number");
    return lost;
}

// A text in arithmetic (+ - * /) is read as a number, as the server does,
// with the session's decimal character, failing when it is none.
void textsInArithmetic(std::vector<Node>& k, std::size_t b, std::size_t& e, const Scope& s) {
    const OperandScanner sc(k);
    // Goes through a signed type because `lost` is negative when a wrap added a node, in which
    // case x grows.
    auto shrink = [](std::size_t& x, std::ptrdiff_t lost) {
        x = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(x) - lost);
    };
    for (std::size_t i = b; i < e;) {
        std::size_t te = sc.termEnd(i);
        if (te == i || te > e) {
            ++i;
            continue;
        }
        // The factors of each term, then the terms of the sum.
        std::vector<std::pair<std::size_t, std::size_t>> terms{{i, te}};
        const bool concat = sumTerms(k, sc, e, te, terms);
        if (concat) {
            i = te;
            continue;
        }
        for (auto t = terms.rbegin(); t != terms.rend(); ++t) {
            std::vector<std::pair<std::size_t, std::size_t>> factors;
            // Splits the term into its factors: for a * b / c these are three one-node ranges.
            std::size_t fb = t->first, fe = sc.factorEnd(fb);
            factors.emplace_back(fb, fe);
            while (fe < t->second && (k[fe].leafOp("*") || k[fe].leafOp("/"))) {
                fb = fe + 1;
                fe = sc.factorEnd(fb);
                if (fe == fb) break;
                factors.emplace_back(fb, fe);
            }
            // A single factor is no product; if it is a text, the step for the whole sum below
            // deals with it.
            if (factors.size() < 2) continue;
            const std::ptrdiff_t lost = numbersFromTexts(k, factors, s);
            // The wraps lie inside this term, so its start holds while its end, the end of the sum
            // and the end of the level move.
            shrink(t->second, lost);
            shrink(te, lost);
            shrink(e, lost);
            // Terms further right were handled earlier but are needed again below. In '2' * 3 + 4
            // the ranges [0,3) and [4,5) become [0,4) and [5,6).
            for (auto later = terms.rbegin(); later != t; ++later) {
                shrink(later->first, lost);
                shrink(later->second, lost);
            }
        }
        // Products now count as numbers, so what is left to wrap here is a bare text term such as
        // the '5' in '5' + 1. A single term is not part of a sum.
        if (terms.size() > 1) {
            const std::ptrdiff_t lost = numbersFromTexts(k, terms, s);
            shrink(te, lost);
            shrink(e, lost);
        }
        i = te;
    }
}

void rewriteLevel(std::vector<Node>& k, std::size_t b, std::size_t& e, const Scope& s, bool assignments) {
    // Inner levels come first, because the type of a subquery is needed when the operands around
    // it are compared.
    for (std::size_t i = b; i < e; ++i) {
        Node& n = k[i];
        if (n.isSubquery()) {
            // readFrom has already typed the subqueries of a FROM clause.
            if (!n.typed) typeSubquery(n, s, scalarContext(k, b, i, e));
        } else if (n.kind != Node::Kind::Leaf) {
            std::size_t ie = n.kids.size() - 1;
            rewriteLevel(n.kids, 1, ie, s);
        }
    }
    convertComparisons(k, b, e, s, assignments);
    textsInArithmetic(k, b, e, s);
    // Comes after the texts have been converted, so that a / '2' ends as
    // "divisor"("text_number"('2')) and the check receives a number.
    checkDivisors(k, b, e);
    writeDates(k, b, e, s);
}

bool containsAggregate(const std::vector<Node>& k, std::size_t b, std::size_t e) {
    static const std::unordered_set<std::string> aggregates = {"COUNT", "SUM", "MIN", "MAX", "AVG", "STDDEV", "VARIANCE"};
    for (std::size_t i = b; i < e; ++i) {
        const Node& n = k[i];
        if (n.kind == Node::Kind::Leaf) {
            // Without a group behind it the word is an ordinary name, such as a column called MAX.
            const bool call = i + 1 < e && k[i + 1].kind == Node::Kind::Paren;
            // SUM(x) OVER (...) yields a value for each row and does not reduce the query to one.
            const bool analytic = i + 2 < e && k[i + 2].leafWord("OVER");
            if (n.tok.type == TokenType::Word && aggregates.count(n.tok.upper) && call && !analytic) return true;
        } else if (!n.isSubquery() && containsAggregate(n.kids, 0, n.kids.size())) {
            // Groups and CASE are searched at any depth; a subquery is not entered, as its
            // aggregates belong to it alone.
            return true;
        }
    }
    return false;
}

bool isJoinWord(const Node& n) {
    static const std::unordered_set<std::string> words = {"LEFT", "RIGHT", "FULL", "INNER", "OUTER", "CROSS", "NATURAL", "JOIN"};
    return n.kind == Node::Kind::Leaf && n.tok.type == TokenType::Word && words.count(n.tok.upper);
}

// The sources of a FROM clause at [b, e). Subqueries of the clause are
// typed (and rewritten) here, against the enclosing scope.
void readFrom(std::vector<Node>& k, std::size_t b, std::size_t e, Scope& s, const Scope* outer) {
    for (std::size_t i = b; i < e;) {
        if (k[i].leafOp(",") || isJoinWord(k[i])) {
            ++i;
            continue;
        }
        // The condition names no source, so it is skipped here; rewriteLevel converts it later
        // with the rest of the level. Commas inside its groups are hidden in their nodes and do
        // not end it.
        if (k[i].leafWord("ON")) {
            while (i < e && !k[i].leafOp(",") && !isJoinWord(k[i])) ++i;
            continue;
        }
        if (k[i].leafWord("USING")) {
            // Skips the word and its column list, which is one node.
            i += 2;
            continue;
        }
        Source src;
        if (k[i].isSubquery()) {
            std::size_t ie = k[i].kids.size() - 1;
            // Gets `outer` and not `s`, so the subquery does not see the sources beside it in this
            // clause.
            const Columns c = query(k[i].kids, 1, ie, outer, false);
            k[i].typed = true;
            k[i].type = c.list.empty() ? SqlType::Unknown : c.list[0].type;
            src.columns = c.list;
            src.known = c.complete;
            ++i;
        } else if (isNameNode(k[i])) {
            const std::size_t c = chainEnd(k, i, e);
            const std::string full = chainName(k, i, c);
            // A table written S.T can be referred to as S.T or as T, until an alias replaces both
            // names.
            src.names = {full, nameText(k[c - 1].tok)};
            // A named subquery hides a table of the same name, and those of enclosing queries are
            // found as well.
            if (const Columns* q = s.cte(full)) {
                src.columns = q->list;
                src.known = q->complete;
            } else if (const TableColumns* t = findTable(full)) {
                for (const auto& [name, type] : t->columns) src.columns.push_back({name, type});
            } else {
                // The table has no known columns; the flag makes a * over it mark the column list
                // as incomplete.
                src.known = false;
            }
            i = c;
        } else {
            ++i;
            continue;
        }
        if (i < e && k[i].leafWord("AS")) ++i;
        // A reserved word here, such as LEFT or ON, starts the next part of the clause and is not
        // an alias.
        if (i < e && isNameNode(k[i]) && !isReservedWord(k[i].tok)) {
            src.names = {nameText(k[i].tok)};
            ++i;
        }
        s.sources.push_back(std::move(src));
    }
}

std::size_t findWord(const std::vector<Node>& k, std::size_t b, std::size_t e, const char* w) {
    for (std::size_t i = b; i < e; ++i)
        if (k[i].leafWord(w)) return i;
    // The end of the range stands for "not found", so callers test the result with < e. Words
    // inside groups are not seen.
    return e;
}

Columns selectBranch(std::vector<Node>& k, std::size_t b, std::size_t& e, const Scope* outer, bool scalar) {
    Columns out;
    // A branch written in parentheses is a query of its own, and its columns become those of the
    // branch.
    if (k[b].isSubquery()) {
        std::size_t ie = k[b].kids.size() - 1;
        out = query(k[b].kids, 1, ie, outer, false);
        k[b].typed = true;
        return out;
    }
    Scope s;
    s.outer = outer;
    if (!k[b].leafWord("SELECT")) {
        // Not a SELECT: operands are still converted, but the columns cannot be told.
        rewriteLevel(k, b, e, s);
        out.complete = false;
        return out;
    }
    std::size_t from = findWord(k, b, e, "FROM");
    if (from < e) {
        std::size_t fromEnd = from + 1;
        // The clauses that end FROM at this level; set operators do not occur here, since query
        // has already cut the branches apart.
        static const std::unordered_set<std::string> ends = {"WHERE", "GROUP", "HAVING", "ORDER", "CONNECT", "START"};
        while (fromEnd < e && !(k[fromEnd].kind == Node::Kind::Leaf && k[fromEnd].tok.type == TokenType::Word &&
                                ends.count(k[fromEnd].tok.upper)))
            ++fromEnd;
        // Must come before rewriteLevel: without the sources, column types would be Unknown and no
        // conversion would be chosen for them. Subqueries change inside their own nodes, so `e`
        // stays valid.
        readFrom(k, from + 1, fromEnd, s, outer);
    }
    rewriteLevel(k, b + 1, e, s);

    std::size_t i = b + 1;
    bool distinct = false;
    while (i < e && (k[i].leafWord("DISTINCT") || k[i].leafWord("ALL") || k[i].leafWord("UNIQUE"))) {
        distinct = distinct || !k[i].leafWord("ALL");
        ++i;
    }
    // Searched again, because wraps in the select list may have moved FROM.
    from = findWord(k, i, e, "FROM");
    const bool grouped = findWord(k, from, e, "GROUP") < e || findWord(k, from, e, "HAVING") < e;
    std::vector<std::pair<std::size_t, std::size_t>> items;  // expression ranges, alias left out
    for (std::size_t a = i, j = i; j <= from; ++j) {
        if (j < from && !k[j].leafOp(",")) continue;
        const std::size_t z = j;
        if (z == a) {
            a = j + 1;
            continue;
        }
        if (k[z - 1].leafOp("*")) {  // * or name.*
            // For t.* the dot and star are cut off and the qualifier is T; a lone star takes the
            // columns of all sources.
            const std::string q = z - a > 1 ? chainName(k, a, z - 2) : std::string();
            for (const Source& src : s.sources) {
                if (!q.empty() && std::find(src.names.begin(), src.names.end(), q) == src.names.end()) continue;
                out.complete = out.complete && src.known;
                out.list.insert(out.list.end(), src.columns.begin(), src.columns.end());
            }
            if (s.sources.empty()) out.complete = false;
            // An empty range: the star counts as an item, but the test for the single_row wrap
            // below rejects it.
            items.emplace_back(a, a);
            a = j + 1;
            continue;
        }
        std::size_t x = z;
        std::string name;
        const Node& last = k[z - 1];
        // A trailing name is an alias unless an operator stands before it: in t.c or a + b the
        // last name belongs to the expression, in f(x) y it does not.
        if (z - a >= 2 && isNameNode(last) && !isReservedWord(last.tok) && !last.tok.isWord("NULL") &&
            !(k[z - 2].kind == Node::Kind::Leaf && k[z - 2].tok.type == TokenType::Op)) {
            name = nameText(last.tok);
            x = z - 1;
            // For a AS b, x first points at b and then steps back to AS, which leaves the
            // expression as a alone.
            if (x - 1 > a && k[x - 1].leafWord("AS")) --x;
        } else if (isNameNode(last)) {
            // Without an alias a plain column keeps its own last name, so t.c is called C.
            name = nameText(last.tok);
        }
        out.list.push_back({name, exprType(k, a, x, s)});
        items.emplace_back(a, x);
        a = j + 1;
    }
    // Wraps the one expression of a plain scalar subquery; DISTINCT, grouping or an aggregate
    // leaves it as it is. This comes last because it shifts nodes that the ranges in `items` refer
    // to.
    if (scalar && items.size() == 1 && items[0].first < items[0].second && !distinct && !grouped &&
        !containsAggregate(k, items[0].first, items[0].second))
        e = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(e) -
                                     wrapCall(k, items[0].first, items[0].second, "single_row"));
    return out;
}

Columns query(std::vector<Node>& k, std::size_t b, std::size_t& e, const Scope* outer, bool scalar) {
    // Holds the WITH names of this query and links to the enclosing scope. The branches keep
    // pointers to it only while this call runs.
    Scope named;
    named.outer = outer;
    std::size_t i = b;
    if (i < e && k[i].leafWord("WITH")) {
        ++i;
        while (i + 2 < e && isNameNode(k[i]) && k[i + 1].leafWord("AS") && k[i + 2].isSubquery()) {
            std::size_t ie = k[i + 2].kids.size() - 1;
            // Typed against `named` before its own name is added, so a named subquery sees those
            // listed before it but not itself.
            Columns c = query(k[i + 2].kids, 1, ie, &named, false);
            k[i + 2].typed = true;
            named.ctes.emplace_back(nameText(k[i].tok), std::move(c));
            i += 3;
            if (i < e && k[i].leafOp(",")) ++i;
        }
    }
    // In a compound query no single branch stands for the value, so single_row is withheld from
    // all of them.
    bool compound = false;
    for (std::size_t j = i; j < e; ++j) compound = compound || isSetOperator(k[j]);
    Columns out;
    bool first = true;
    while (i < e) {
        std::size_t be = i;
        while (be < e && !isSetOperator(k[be])) ++be;
        const std::size_t before = be;
        const Columns c = selectBranch(k, i, be, &named, scalar && !compound);
        // If the branch grew, the unsigned difference wraps round and the subtraction still comes
        // out right: with `before` 5 and `be` 6, `e` gains one.
        e -= before - be;
        if (first) {
            // The first branch sets the names and the number of columns; later ones only fill in
            // types that are still unknown, as in SELECT NULL ... UNION SELECT 1 ...
            out = c;
            first = false;
        } else {
            // Branches with different column counts cannot be matched by position, so the list no
            // longer counts as complete.
            out.complete = out.complete && c.complete && c.list.size() == out.list.size();
            for (std::size_t x = 0; x < out.list.size() && x < c.list.size(); ++x)
                out.list[x].type = either(out.list[x].type, c.list[x].type);
        }
        // Steps over the set operator, and then over the ALL of a UNION ALL.
        i = be + 1;
        if (i < e && k[i].leafWord("ALL")) ++i;
    }
    return out;
}

// INSERT INTO t (columns) VALUES (values): each value takes its column's type.
void convertInsertedValues(std::vector<Node>& k) {
    // Six nodes are the least for INSERT INTO t (...) VALUES (...), where each list is a single
    // node.
    if (k.size() < 6 || !k[1].leafWord("INTO") || !isNameNode(k[2])) return;
    const std::size_t c = chainEnd(k, 2, k.size());
    const TableColumns* table = findTable(chainName(k, 2, c));
    if (!table || c + 2 >= k.size() || k[c].kind != Node::Kind::Paren || !k[c + 1].leafWord("VALUES") ||
        k[c + 2].kind != Node::Kind::Paren)
        return;
    const auto names = arguments(k[c]);
    Node& values = k[c + 2];
    const auto items = arguments(values);
    // Names and values are paired by position, which makes sense only for equal counts.
    if (names.size() != items.size()) return;
    // With an empty scope, names among the values are Unknown and not converted; literals and
    // calls of fixed type still have one.
    Scope none;
    // Last value first, so that the ranges of those before it stay valid; the decrement sits in
    // the condition because `i` is unsigned.
    for (std::size_t i = items.size(); i-- > 0;) {
        const auto& n = names[i];
        if (n.second != n.first + 1 || !isNameNode(k[c].kids[n.first])) continue;
        const std::string name = nameText(k[c].kids[n.first].tok);
        SqlType column = SqlType::Unknown;
        for (const auto& [col, type] : table->columns)
            if (col == name) column = type;
        // With a number column n, VALUES ('5') becomes VALUES ("text_number"('5')); a column not
        // found in the table stays Unknown and is skipped.
        if (const char* fn = conversion(exprType(values.kids, items[i].first, items[i].second, none), column))
            wrapCall(values.kids, items[i].first, items[i].second, fn);
    }
}

}  // namespace

std::vector<SqlType> applyServerTypes(std::vector<Node>& k) {
    if (k.empty()) return {};
    Scope root;
    std::size_t e = k.size();
    // Refers into `k`, so it must not be read after a call that may insert nodes at the top level.
    const Node& f = k[0];
    if (f.leafWord("SELECT") || f.leafWord("WITH")) {
        const Columns c = query(k, 0, e, &root, false);
        // An empty result tells the caller that the types could not be lined up with the result
        // columns.
        if (!c.complete) return {};
        std::vector<SqlType> types;
        for (const Column& col : c.list) types.push_back(col.type);
        return types;
    }
    if (f.leafWord("CREATE") || f.leafWord("ALTER") || f.leafWord("DROP")) return {};
    // The table follows DELETE FROM at index 2 and UPDATE at index 1.
    std::size_t tableAt = f.leafWord("DELETE") ? 2 : 1;
    if (f.leafWord("UPDATE") || f.leafWord("DELETE")) {
        Scope s;
        s.outer = &root;
        std::size_t end = tableAt;
        while (end < e && !k[end].leafWord("SET") && !k[end].leafWord("WHERE")) ++end;
        if (tableAt < end) readFrom(k, tableAt, end, s, &root);
        // The table was read first so that its column types are known here; for UPDATE the SET
        // list is treated as assignments.
        rewriteLevel(k, 1, e, s, f.leafWord("UPDATE"));
        return {};
    }
    if (f.leafWord("INSERT")) {
        convertInsertedValues(k);
        // Finds a query written directly at this level. One in parentheses is a single node, so
        // `q` reaches `e` and rewriteLevel takes care of it.
        std::size_t q = 1;
        while (q < e && !k[q].leafWord("SELECT") && !k[q].leafWord("WITH")) ++q;
        std::size_t head = q;
        rewriteLevel(k, 1, head, root);
        // The part before the query may have grown, which moves `head` and the end by the same
        // amount; as in query, unsigned wrap-round gives the right sum.
        e -= q - head;
        if (head < e) query(k, head, e, &root, false);
        return {};
    }
    // Any other statement is rewritten with an empty scope, so conversions rest on literals, calls
    // and subqueries rather than on its own columns.
    rewriteLevel(k, 0, e, root);
    return {};
}

}  // namespace db::sql

