/*
 * Turns the flat token list into nested nodes and provides the tools for working on one level of
 * them. build recurses once per group and keeps the opening and closing tokens as the group's
 * first and last kids; code that takes a group's contents to lie between those two relies on this.
 * OperandScanner measures operands by building termEnd on factorEnd and factorEnd on primaryEnd,
 * each returning its start index when there is no operand. wrapCall edits a level in place, so
 * callers must correct the indices they hold by its result.
 */
#include "platform/db/SqlTree.h"

#include <string>

#include "platform/db/DatabaseError.h"

namespace db::sql {
namespace {

// The token that ends a level; None is the top level, which runs to the end of the tokens.
enum class Stop { None, Paren, Case };

// `i` is shared by the whole recursion. A nested call returns with it on the closing token, not
// past it, and the caller stores that token as the group's last kid.
std::vector<Node> build(const std::vector<Token>& t, std::size_t& i, Stop stop, int depth) {
    std::vector<Node> seq;
    while (i < t.size()) {
        const Token& tk = t[i];
        if (tk.isOp(")")) {
            if (stop == Stop::Paren) return seq;
            // Also reached for a ')' inside a CASE that still waits for its END.
            throw DatabaseError(std::string("unbalanced parentheses: ')' without '('"));
        }
        if (stop == Stop::Case && tk.isWord("END")) return seq;
        const bool paren = tk.isOp("(");
        if (paren || tk.isWord("CASE")) {
            Node g;
            g.kind = paren ? Node::Kind::Paren : Node::Kind::Case;
            g.kids.push_back(leaf(tk));
            ++i;
            // Every pass of the translator walks the tree by recursion, one
            // level per group: the depth is bounded here, before any of them.
            if (depth >= kMaxNesting)
                throw DatabaseError("the statement is nested too deeply: more than " +
                                    std::to_string(kMaxNesting) + " levels of parentheses or CASE");
            std::vector<Node> inner = build(t, i, paren ? Stop::Paren : Stop::Case, depth + 1);
            // A nested call that returns with no tokens left has not met its closing token.
            if (i >= t.size())
                throw DatabaseError(std::string(paren ? "unbalanced parentheses: '(' without ')'" : "CASE without END"));
            for (Node& k : inner) g.kids.push_back(std::move(k));
            g.kids.push_back(leaf(t[i]));
            ++i;
            seq.push_back(std::move(g));
            continue;
        }
        seq.push_back(leaf(tk));
        ++i;
    }
    return seq;
}

}  // namespace

Node leaf(Token t) {
    Node n;
    n.tok = std::move(t);
    return n;
}

std::vector<Node> buildTree(const std::vector<Token>& tokens) {
    std::size_t i = 0;
    // The top level is depth 0, so 200 nested groups are accepted and the 201st throws.
    return build(tokens, i, Stop::None, 0);
}

std::string sourceOf(const Node& n) {
    if (n.kind == Node::Kind::Leaf) {
        // Skipping these tokens makes "divisor"(b) read as b again.
        if (n.tok.synthetic) return {};
        return n.tok.source.empty() ? n.tok.text : n.tok.source;
    }
    std::string s;
    for (const Node& k : n.kids) s += sourceOf(k);
    return s;
}

// A group's lead is that of its opening token, which build and wrapCall store as the first kid;
// front() needs it there.
const std::string& leadOf(const Node& n) { return n.kind == Node::Kind::Leaf ? n.tok.lead : leadOf(n.kids.front()); }

namespace {
std::string& leadRef(Node& n) { return n.kind == Node::Kind::Leaf ? n.tok.lead : leadRef(n.kids.front()); }

Token syntheticToken(TokenType type, std::string text, std::string lead = {}) {
    Token t = makeToken(type, std::move(text), std::move(lead));
    t.synthetic = true;
    return t;
}
}  // namespace

std::ptrdiff_t wrapCall(std::vector<Node>& k, std::size_t b, std::size_t e, const char* fn) {
    if (b >= e) return 0;
    Node name = leaf(syntheticToken(TokenType::QuotedIdent, std::string("\"") + fn + "\"", leadRef(k[b])));
    // The name has taken this lead over; left here as well, it would be written twice.
    leadRef(k[b]).clear();
    Node group;
    group.kind = Node::Kind::Paren;
    group.kids.push_back(leaf(syntheticToken(TokenType::Op, "(")));
    for (std::size_t i = b; i < e; ++i) group.kids.push_back(std::move(k[i]));
    group.kids.push_back(leaf(syntheticToken(TokenType::Op, ")")));
    const auto first = k.begin() + static_cast<std::ptrdiff_t>(b);
    k.erase(first, k.begin() + static_cast<std::ptrdiff_t>(e));
    std::vector<Node> call;
    call.push_back(std::move(name));
    call.push_back(std::move(group));
    k.insert(k.begin() + static_cast<std::ptrdiff_t>(b), std::make_move_iterator(call.begin()),
             std::make_move_iterator(call.end()));
    // The e - b nodes became two, a name and a group: wrapping one node gives -1, wrapping three
    // gives 1.
    return static_cast<std::ptrdiff_t>(e - b) - 2;
}

std::size_t OperandScanner::primaryEnd(std::size_t i) const {
    if (i >= k_.size()) return i;
    const Node& nd = k_[i];
    if (nd.kind != Node::Kind::Leaf) return i + 1;
    const Token& t = nd.tok;
    switch (t.type) {
        case TokenType::String:
        case TokenType::Number:
        case TokenType::Param:
        case TokenType::Expr:
            return i + 1;
        case TokenType::Op:
            return t.text == "?" ? i + 1 : i;
        case TokenType::Word:
            // Answered before the name handling below, so a '(' after NULL is not taken as its
            // arguments.
            if (t.upper == "NULL") return i + 1;
            if (isReservedWord(t)) return i;
            break;
        case TokenType::QuotedIdent:
            break;
    }
    std::size_t j = i + 1;
    while (j + 1 < k_.size() && k_[j].leafOp(".") && k_[j + 1].kind == Node::Kind::Leaf &&
           (isName(k_[j + 1].tok) || k_[j + 1].tok.isOp("*")))
        j += 2;
    if (j < k_.size() && k_[j].kind == Node::Kind::Paren) {
        ++j;
        // An analytic call is one operand: SUM, (x), OVER, (...) gives i + 4.
        if (j + 1 < k_.size() && k_[j].leafWord("OVER") && k_[j + 1].kind == Node::Kind::Paren) j += 2;
    }
    return j;
}

std::size_t OperandScanner::factorEnd(std::size_t i) const {
    std::size_t j = i;
    while (j < k_.size() && (k_[j].leafOp("+") || k_[j].leafOp("-"))) ++j;
    const std::size_t e = primaryEnd(j);
    // A sign without an operand counts as nothing, so the start index comes back.
    return e == j ? i : e;
}

std::size_t OperandScanner::termEnd(std::size_t i) const {
    std::size_t e = factorEnd(i);
    if (e == i) return i;
    while (e < k_.size() && (k_[e].leafOp("*") || k_[e].leafOp("/"))) {
        const std::size_t f = factorEnd(e + 1);
        // An operator with no operand behind it is left outside the term, which then ends just
        // before that operator.
        if (f == e + 1) break;
        e = f;
    }
    return e;
}

}  // namespace db::sql
