#include "platform/db/SqlExpressions.h"

#include <QString>
#include <unordered_set>

#include "platform/db/DatabaseError.h"
#include "platform/db/SqlTree.h"
#include "platform/db/SqlTyping.h"

namespace db::sql {
namespace {

constexpr std::size_t npos = std::string::npos;

// Whether the translation changed the text of a node.
bool changed(const Node& n) {
    if (n.kind == Node::Kind::Leaf) return !n.tok.source.empty() || n.tok.synthetic || n.tok.isOp("/");
    for (const Node& k : n.kids)
        if (changed(k)) return true;
    return false;
}

// Oracle divides exactly; SQLite divides integers as integers. "*1.0/" makes
// the running product of a multiplicative chain real before each division.
void writeNode(const Node& n, std::string& out, bool withLead) {
    if (n.kind == Node::Kind::Leaf) {
        if (withLead) out += n.tok.lead;
        out += n.tok.isOp("/") ? std::string("*1.0/") : n.tok.text;
        return;
    }
    for (std::size_t i = 0; i < n.kids.size(); ++i) writeNode(n.kids[i], out, i > 0 || withLead);
}

std::string textOf(const std::vector<Node>& k, std::size_t b, std::size_t e, bool withLead) {
    std::string s;
    for (std::size_t i = b; i < e; ++i) writeNode(k[i], s, i > b || withLead);
    return s;
}

struct Part {
    std::size_t op, begin, end;  // op: index of the operator before the term
};

// One additive expression holding ||, folded left to right: runs of ||
// become one "concat"(...) call, + and - apply to what came before.
Node foldConcat(const std::vector<Node>& k, const std::vector<Part>& parts) {
    std::string acc = textOf(k, parts[0].begin, parts[0].end, false);
    std::string args;
    bool open = false;
    auto close = [&] {
        acc = "\"concat\"(" + acc + args + ")";
        args.clear();
        open = false;
    };
    for (std::size_t p = 1; p < parts.size(); ++p) {
        const Token& op = k[parts[p].op].tok;
        const std::string term = textOf(k, parts[p].begin, parts[p].end, true);
        if (op.text == "||") {
            args += (isBlank(op.lead) ? std::string() : op.lead) + "," + term;
            open = true;
        } else {
            if (open) close();
            acc += op.lead + op.text + term;
        }
    }
    if (open) close();
    std::string source;
    for (std::size_t i = parts.front().begin; i < parts.back().end; ++i) source += sourceOf(k[i]);
    return leaf(makeToken(TokenType::Expr, acc, leadOf(k[parts[0].begin]), source));
}

void rewriteConcat(std::vector<Node>& k) {
    std::size_t i = 0;
    while (i < k.size()) {
        const OperandScanner sc(k);
        std::size_t e = sc.termEnd(i);
        if (e == i) {
            if (k[i].leafOp("||")) throw DatabaseError(std::string("|| without a left operand"));
            ++i;
            continue;
        }
        std::vector<Part> parts{{npos, i, e}};
        bool concat = false;
        while (e < k.size() && (k[e].leafOp("||") || k[e].leafOp("+") || k[e].leafOp("-"))) {
            const std::size_t f = sc.termEnd(e + 1);
            if (f == e + 1) {
                if (k[e].leafOp("||")) throw DatabaseError(std::string("|| without a right operand"));
                break;
            }
            concat = concat || k[e].leafOp("||");
            parts.push_back({e, e + 1, f});
            e = f;
        }
        if (!concat) {
            i = e;
            continue;
        }
        Node folded = foldConcat(k, parts);
        k.erase(k.begin() + static_cast<std::ptrdiff_t>(i) + 1, k.begin() + static_cast<std::ptrdiff_t>(e));
        k[i] = std::move(folded);
        ++i;
    }
}

// The server evaluates DECODE lazily: search values until one matches, and
// then only that result (or the default), so DECODE(q, 0, 0, t / q) never
// divides by zero and an unmatched branch's subquery never runs. A call
// becomes a CASE whose comparisons keep DECODE's rules ("decode_match":
// typed by the first search value, a null matching a null). A call with
// fewer than three arguments is left for the function to refuse.
void rewriteDecode(std::vector<Node>& k) {
    for (std::size_t i = 0; i + 1 < k.size(); ++i) {
        if (!k[i].leafWord("DECODE") || k[i + 1].kind != Node::Kind::Paren) continue;
        if (i > 0 && k[i - 1].leafOp(".")) continue;
        const std::vector<Node>& g = k[i + 1].kids;  // '(' arguments ')'
        std::vector<std::string> args;
        std::size_t start = 1;
        for (std::size_t j = 1; j + 1 <= g.size(); ++j) {
            if (j + 1 == g.size() || g[j].leafOp(",")) {
                args.push_back(textOf(g, start, j, false));
                start = j + 1;
            }
        }
        if (args.size() < 3) continue;
        std::string s = "(CASE";
        for (std::size_t a = 1; a + 1 < args.size(); a += 2)
            s += " WHEN \"decode_match\"(" + args[0] + "," + args[a] + "," + args[1] + ") THEN " + args[a + 1];
        if (args.size() % 2 == 0) s += " ELSE " + args.back();
        s += " END)";
        Node call = leaf(makeToken(TokenType::Expr, s, leadOf(k[i]), sourceOf(k[i]) + sourceOf(k[i + 1])));
        k.erase(k.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        k[i] = std::move(call);
    }
}

void appendText(Node& n, const char* s) {
    if (n.kind == Node::Kind::Leaf) n.tok.text += s;
    else appendText(n.kids.back(), s);
}

// Oracle sorts nulls as the largest values, SQLite as the smallest: every
// ORDER BY item gets Oracle's placement unless it states its own.
void orderNullsAsOracle(std::vector<Node>& k) {
    static const std::unordered_set<std::string> stops = {"LIMIT", "OFFSET", "FETCH", "UNION", "EXCEPT",
                                                          "INTERSECT", "FOR", "ROWS", "RANGE", "GROUPS"};
    auto finish = [&](std::size_t a, std::size_t b) {
        if (a >= b) return;
        for (std::size_t x = a; x < b; ++x)
            if (k[x].leafWord("NULLS")) return;
        appendText(k[b - 1], k[b - 1].leafWord("DESC") ? " NULLS FIRST" : " NULLS LAST");
    };
    for (std::size_t i = 0; i + 1 < k.size(); ++i) {
        if (!k[i].leafWord("ORDER") || !k[i + 1].leafWord("BY")) continue;
        std::size_t start = i + 2, j = start;
        for (; j < k.size(); ++j) {
            const Node& nd = k[j];
            if (nd.leafOp(",")) {
                finish(start, j);
                start = j + 1;
                continue;
            }
            if (nd.leafOp(")") || (nd.kind == Node::Kind::Leaf && nd.tok.type == TokenType::Word &&
                                   stops.count(nd.tok.upper)))
                break;
        }
        finish(start, j);
        i = j;
    }
}

// A select-list item without an alias whose text the translation changed
// gets the name Oracle gives it (the expression in upper case, without
// blanks; NEXTVAL for a sequence), not the rewritten text SQLite would use.
void nameItem(std::vector<Node>& k, std::size_t a, std::size_t b) {
    if (a >= b) return;
    const Node& last = k[b - 1];
    const bool aliased = b - a >= 2 && last.kind == Node::Kind::Leaf && isName(last.tok) && !isReservedWord(last.tok) &&
                         !last.tok.isWord("NULL") && !(k[b - 2].kind == Node::Kind::Leaf && k[b - 2].tok.type == TokenType::Op);
    if (aliased) return;
    bool any = false;
    std::string source;
    for (std::size_t x = a; x < b; ++x) {
        any = any || changed(k[x]);
        source += sourceOf(k[x]);
    }
    if (!any) return;
    std::string name = QString::fromStdString(source).toUpper().toStdString();
    for (const char* pseudo : {".NEXTVAL", ".CURRVAL"})
        if (b - a == 1 && name.size() > 8 && name.compare(name.size() - 8, 8, pseudo) == 0) name = pseudo + 1;
    std::string alias = " AS \"";
    for (char c : name) alias += c == '"' ? std::string("\"\"") : std::string(1, c);
    appendText(k[b - 1], (alias + "\"").c_str());
}

void nameSelectLists(std::vector<Node>& k) {
    for (std::size_t i = 0; i < k.size(); ++i) {
        if (!k[i].leafWord("SELECT")) continue;
        std::size_t j = i + 1;
        while (j < k.size() && (k[j].leafWord("DISTINCT") || k[j].leafWord("ALL") || k[j].leafWord("UNIQUE"))) ++j;
        std::size_t start = j;
        for (; j < k.size(); ++j) {
            if (k[j].leafOp(",")) {
                nameItem(k, start, j);
                start = j + 1;
                continue;
            }
            if (k[j].leafWord("FROM") || k[j].leafOp(")")) break;
        }
        nameItem(k, start, j);
        i = j;
    }
}

void processLevel(std::vector<Node>& k, bool nameColumns) {
    for (Node& n : k)
        if (n.kind != Node::Kind::Leaf) processLevel(n.kids, nameColumns);
    rewriteDecode(k);
    rewriteConcat(k);
    if (nameColumns) nameSelectLists(k);
    orderNullsAsOracle(k);
}

}  // namespace

std::string rewriteExpressions(const std::vector<Token>& tokens, bool nameColumns, std::vector<SqlType>* columnTypes) {
    std::vector<Node> nodes = buildTree(tokens);
    std::vector<SqlType> types = applyServerTypes(nodes);
    if (columnTypes) *columnTypes = std::move(types);
    processLevel(nodes, nameColumns);
    return textOf(nodes, 0, nodes.size(), true);
}

}  // namespace db::sql
