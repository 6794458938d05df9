#pragma once
// The expression tree of a statement: parenthesised groups and CASE ... END
// are nodes, so that operands, select items and clauses are found per level.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/db/SqlTokenizer.h"

namespace db::sql {

// The type the server gives an expression, inferred from the text alone
// (dates are day numbers at run time, so a value cannot tell).
enum class SqlType : char { Unknown, Number, Text, Date };

struct Node {
    enum class Kind { Leaf, Paren, Case };
    Kind kind = Kind::Leaf;
    Token tok;               // Leaf
    std::vector<Node> kids;  // Paren: '(' ... ')'   Case: CASE ... END
    // A parenthesised query already typed (and rewritten): its first column.
    bool typed = false;
    SqlType type = SqlType::Unknown;

    bool leafOp(const char* o) const { return kind == Kind::Leaf && tok.isOp(o); }
    bool leafWord(const char* w) const { return kind == Kind::Leaf && tok.isWord(w); }
    // A '(' group holding a query.
    bool isSubquery() const {
        return kind == Kind::Paren && kids.size() > 2 && (kids[1].leafWord("SELECT") || kids[1].leafWord("WITH"));
    }
};

Node leaf(Token t);

// The deepest nesting of parentheses and CASE a statement may have.
constexpr int kMaxNesting = 200;

// The tree of a statement's tokens. Throws DatabaseError for unbalanced
// parentheses, a CASE without END, or nesting deeper than kMaxNesting.
std::vector<Node> buildTree(const std::vector<Token>& tokens);

// The Oracle text of a node, tokens joined without blanks.
std::string sourceOf(const Node& n);
const std::string& leadOf(const Node& n);

// Replaces nodes [b, e) of `k` by a call "fn"(those nodes), made by the
// translator; the call keeps the lead of the first node. Returns how many
// nodes the level lost (-1: it gained one).
std::ptrdiff_t wrapCall(std::vector<Node>& k, std::size_t b, std::size_t e, const char* fn);

// Operand bounds at one level, with Oracle's precedence: unary sign, then
// * and /, then + - and || (equal, left to right).
class OperandScanner {
public:
    explicit OperandScanner(const std::vector<Node>& k) : k_(k) {}
    // Index just past the primary (name, literal, call, group) at i; i when none.
    std::size_t primaryEnd(std::size_t i) const;
    std::size_t factorEnd(std::size_t i) const;
    std::size_t termEnd(std::size_t i) const;

private:
    const std::vector<Node>& k_;
};

}  // namespace db::sql
