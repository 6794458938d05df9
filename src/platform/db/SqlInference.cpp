/*
 * Works out, from a statement's text alone, which type the server would give an expression; it
 * reads the tree and changes nothing. An expression is a node range [b, e) of one level: exprType
 * cuts it into the terms of a sum, a term is cut into factors and a factor into a primary, while
 * groups, CASE branches and call arguments lead back into exprType. Names are looked up in the
 * Scope the caller has filled beforehand, and a column missing from it comes out as Unknown.
 * Unknown is an ordinary answer, not an error.
 */
#include "platform/db/SqlInference.h"

#include <QString>
#include <unordered_map>

namespace db::sql::typing {

// The first known type wins and two known types are not compared: either(Number, Text) is Number,
// either(Unknown, Date) is Date.
SqlType either(SqlType a, SqlType b) { return a != SqlType::Unknown ? a : b; }

// The name a token stands for: upper case unless quoted.
std::string nameText(const Token& t) {
    if (t.type == TokenType::Word) return t.upper;
    // A token that carries Oracle text goes by that text, so lookups still match the name the
    // statement had.
    if (!t.source.empty()) return QString::fromStdString(t.source).toUpper().toStdString();
    std::string s = t.text.substr(1, t.text.size() - 2), out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        out += s[i];
        // A doubled quote is copied once and its second half skipped: "a""b" yields a"b.
        if (s[i] == '"' && i + 1 < s.size() && s[i + 1] == '"') ++i;
    }
    return out;
}

bool isNameNode(const Node& n) { return n.kind == Node::Kind::Leaf && isName(n.tok); }

// Index just past a dotted name starting at i.
std::size_t chainEnd(const std::vector<Node>& k, std::size_t i, std::size_t e) {
    std::size_t j = i + 1;
    while (j + 1 < e && k[j].leafOp(".") && isNameNode(k[j + 1])) j += 2;
    // A dot counts only with a name behind it, so for t.* the result is the index of the dot.
    return j;
}

std::string chainName(const std::vector<Node>& k, std::size_t b, std::size_t e) {
    std::string s;
    // Steps over the dots, so the range must start at a name and alternate as chainEnd leaves it;
    // an empty range gives an empty string.
    for (std::size_t i = b; i < e; i += 2) s += (s.empty() ? "" : ".") + nameText(k[i].tok);
    return s;
}

// Arguments of a call: ranges of the group's kids between top-level commas.
std::vector<std::pair<std::size_t, std::size_t>> arguments(const Node& group) {
    std::vector<std::pair<std::size_t, std::size_t>> args;
    // The first and last kids are the parentheses themselves; the index of the closing one also
    // ends the last argument.
    const std::size_t end = group.kids.size() - 1;
    std::size_t start = 1;
    if (start < end && (group.kids[start].leafWord("DISTINCT") || group.kids[start].leafWord("ALL"))) ++start;
    for (std::size_t i = start; i <= end; ++i)
        if (i == end || group.kids[i].leafOp(",")) {
            // Empty pieces are dropped, so f() has no arguments.
            if (i > start) args.emplace_back(start, i);
            start = i + 1;
        }
    return args;
}


namespace {

// Where a function's result type comes from: the table itself for Fixed, otherwise the arguments,
// as callType resolves them.
enum class Rule { Fixed, FirstArg, FirstKnown, SecondKnown, Decode };
struct Function {
    SqlType type;
    Rule rule;
};

const Function* findFunction(const std::string& lowerName) {
    static const std::unordered_map<std::string, Function> fns = [] {
        std::unordered_map<std::string, Function> m;
        for (const char* n : {"sysdate", "add_months", "last_day", "to_date", "next_day", "text_date"})
            m[n] = {SqlType::Date, Rule::Fixed};
        // text_number, like text_date and date_text, is a wrapper the typing pass inserts; its
        // fixed type makes a wrapped operand count as converted when the level is typed again.
        for (const char* n : {"to_number", "text_number", "length", "instr", "count", "sum", "avg", "abs", "mod",
                              "floor", "ceil", "sign", "power", "sqrt", "exp", "ln", "months_between", "nextval",
                              "currval", "stddev", "variance"})
            m[n] = {SqlType::Number, Rule::Fixed};
        for (const char* n : {"to_char", "date_text", "upper", "lower", "initcap", "trim", "ltrim", "rtrim", "substr",
                              "replace", "lpad", "rpad", "chr", "concat", "user", "translate"})
            m[n] = {SqlType::Text, Rule::Fixed};
        // TRUNC of a date is a date, TRUNC of 1.5 a number. The wrappers divisor and single_row
        // are listed so that wrapping does not hide the operand's type.
        for (const char* n : {"trunc", "round", "divisor", "single_row", "min", "max", "greatest", "least"})
            m[n] = {SqlType::Unknown, Rule::FirstArg};
        for (const char* n : {"nvl", "coalesce"}) m[n] = {SqlType::Unknown, Rule::FirstKnown};
        m["nvl2"] = {SqlType::Unknown, Rule::SecondKnown};
        m["decode"] = {SqlType::Unknown, Rule::Decode};
        return m;
    }();
    const auto it = fns.find(lowerName);
    return it == fns.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------------------
// Types of expressions


SqlType caseType(const std::vector<Node>& kids, const Scope& s) {
    SqlType t = SqlType::Unknown;
    // kids[0] is CASE and the last kid END; a nested CASE is a single node, so its branches are
    // not mistaken for these.
    const std::size_t end = kids.size() - 1;
    for (std::size_t i = 1; i < end && t == SqlType::Unknown; ++i) {
        if (!kids[i].leafWord("THEN") && !kids[i].leafWord("ELSE")) continue;
        std::size_t j = i + 1;
        while (j < end && !kids[j].leafWord("WHEN") && !kids[j].leafWord("ELSE")) ++j;
        t = exprType(kids, i + 1, j, s);
        // Back up one so that the loop's ++i lands on the WHEN or ELSE that ended this branch;
        // stepping past an ELSE would lose its type.
        i = j - 1;
    }
    return t;
}

SqlType callType(const std::string& name, const Node& group, const Scope& s) {
    const Function* f = findFunction(name);
    if (!f) return SqlType::Unknown;
    if (f->rule == Rule::Fixed) return f->type;
    const auto args = arguments(group);
    auto arg = [&](std::size_t i) {
        return i < args.size() ? exprType(group.kids, args[i].first, args[i].second, s) : SqlType::Unknown;
    };
    switch (f->rule) {
        case Rule::FirstArg:
            return arg(0);
        case Rule::FirstKnown: {
            SqlType t = SqlType::Unknown;
            for (std::size_t i = 0; i < args.size() && t == SqlType::Unknown; ++i) t = arg(i);
            return t;
        }
        case Rule::SecondKnown:
            return either(arg(1), arg(2));
        case Rule::Decode: {
            SqlType t = SqlType::Unknown;
            // DECODE(x, s1, r1, s2, r2, d): the results sit at 2 and 4, and the even count of six
            // means that the last argument, at 5, is the default.
            for (std::size_t i = 2; i < args.size() && t == SqlType::Unknown; i += 2) t = arg(i);
            if (t == SqlType::Unknown && args.size() >= 4 && args.size() % 2 == 0) t = arg(args.size() - 1);
            return t;
        }
        default:
            return SqlType::Unknown;
    }
}

// A token the translator made: SYSDATE, a date literal, NEXTVAL, USER ...
SqlType exprTokenType(const Token& t) {
    const std::string src = QString::fromStdString(t.source).toUpper().toStdString();
    if (src == "SYSDATE" || src == "CURRENT_DATE") return SqlType::Date;
    // The quote mark tells a literal from other text that merely begins with the same letters.
    if ((src.rfind("DATE", 0) == 0 || src.rfind("TIMESTAMP", 0) == 0) && src.find('\'') != std::string::npos)
        return SqlType::Date;
    auto endsWith = [&](const char* w) {
        const std::string x(w);
        return src.size() >= x.size() && src.compare(src.size() - x.size(), x.size(), x) == 0;
    };
    if (endsWith(".NEXTVAL") || endsWith(".CURRVAL")) return SqlType::Number;
    if (src == "USER") return SqlType::Text;
    return SqlType::Unknown;
}

SqlType primaryType(const std::vector<Node>& k, std::size_t b, std::size_t e, const Scope& s) {
    const Node& n = k[b];
    if (n.kind == Node::Kind::Paren) {
        // Set when SqlTyping processes the subquery and Unknown until then, so inner queries have
        // to be typed before the level around them.
        if (n.isSubquery()) return n.type;
        return exprType(n.kids, 1, n.kids.size() - 1, s);
    }
    if (n.kind == Node::Kind::Case) return caseType(n.kids, s);
    const Token& t = n.tok;
    switch (t.type) {
        case TokenType::Number:
            return SqlType::Number;
        case TokenType::String:
            return SqlType::Text;
        case TokenType::Expr:
            return exprTokenType(t);
        case TokenType::Word:
        case TokenType::QuotedIdent: {
            // NULL is lexed as a word and would otherwise be looked up as a column.
            if (t.isWord("NULL")) return SqlType::Unknown;
            const std::size_t c = chainEnd(k, b, e);
            if (c < e && k[c].kind == Node::Kind::Paren) {
                std::string name = chainName(k, b, c);
                if (t.type == TokenType::QuotedIdent && t.source.empty()) name = t.text.substr(1, t.text.size() - 2);
                return callType(QString::fromStdString(name).toLower().toStdString(), k[c], s);
            }
            if (c != e) return SqlType::Unknown;
            const std::string last = nameText(k[c - 1].tok);
            // For s.t.c the qualifier is S.T and the column C; a lone name passes an empty
            // qualifier, which fits each source.
            return s.column(c - b > 1 ? chainName(k, b, c - 2) : std::string(), last);
        }
        default:
            return SqlType::Unknown;
    }
}

SqlType factorType(const std::vector<Node>& k, std::size_t b, std::size_t e, const Scope& s) {
    std::size_t j = b;
    while (j < e && (k[j].leafOp("+") || k[j].leafOp("-"))) ++j;
    if (j >= e) return SqlType::Unknown;
    const SqlType t = primaryType(k, j, e, s);
    if (j == b) return t;
    // A sign makes a number of its operand, even one of unknown type; a signed date gets no type.
    return t == SqlType::Date ? SqlType::Unknown : SqlType::Number;
}

SqlType termType(const std::vector<Node>& k, std::size_t b, std::size_t e, const Scope& s) {
    const std::size_t f = OperandScanner(k).factorEnd(b);
    if (f >= e) return factorType(k, b, e, s);
    return SqlType::Number;  // a product or quotient
}

// Date arithmetic: date ± number is a date, date - date a number of days.
SqlType additive(SqlType a, SqlType b, bool minus) {
    const bool da = a == SqlType::Date, db = b == SqlType::Date;
    // A date plus something unknown is still a date, but date - unknown could be a date or a
    // number of days, so it stays Unknown.
    if (a == SqlType::Unknown || b == SqlType::Unknown) {
        if (da && !minus) return SqlType::Date;
        if (db && !minus) return SqlType::Date;
        return SqlType::Unknown;
    }
    if (da && db) return minus ? SqlType::Number : SqlType::Unknown;
    if (da) return SqlType::Date;
    if (db) return minus ? SqlType::Unknown : SqlType::Date;
    return SqlType::Number;
}

}  // namespace

SqlType exprType(const std::vector<Node>& k, std::size_t b, std::size_t e, const Scope& s) {
    if (b >= e) return SqlType::Unknown;
    for (std::size_t i = b; i < e; ++i)
        if (k[i].leafOp("||")) return SqlType::Text;
    const OperandScanner sc(k);
    std::size_t te = sc.termEnd(b);
    // The scanner knows nothing of e: asked for the a in a * b, termEnd gives 3 while e is 1, and
    // factorEnd, also 1, shows that the range is a whole factor.
    if (te > e && sc.factorEnd(b) == e) return factorType(k, b, e, s);  // one factor of a product
    if (te == b || te > e) return SqlType::Unknown;
    SqlType acc = termType(k, b, te, s);
    while (te < e) {
        // Another node after a term, such as a comparison or a comma, means this is no plain sum.
        if (!k[te].leafOp("+") && !k[te].leafOp("-")) return SqlType::Unknown;
        const bool minus = k[te].leafOp("-");
        const std::size_t f = sc.termEnd(te + 1);
        if (f == te + 1 || f > e) return SqlType::Unknown;
        // Folded left to right: d + 1 - d2 with dates d and d2 is first a Date, then Date - Date,
        // hence Number.
        acc = additive(acc, termType(k, te + 1, f, s), minus);
        te = f;
    }
    return acc;
}

}  // namespace db::sql::typing
