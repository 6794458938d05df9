#pragma once
// The types of expressions, inferred within the dialect layer: the scope of
// a query (its FROM sources, the enclosing query's, named subqueries) and
// the type of an expression at one level of the tree. Used by SqlTyping.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/SqlTree.h"

namespace db::sql::typing {

struct Column {
    std::string name;
    SqlType type = SqlType::Unknown;
};

struct Columns {
    std::vector<Column> list;
    bool complete = true;  // false: "*" over something unknown
};

// A table, view or subquery of a FROM clause and the names it goes by.
struct Source {
    std::vector<std::string> names;
    std::vector<Column> columns;
    bool known = true;
};

struct Scope {
    std::vector<Source> sources;
    const Scope* outer = nullptr;
    std::vector<std::pair<std::string, Columns>> ctes;  // WITH name AS (...)

    const Columns* cte(const std::string& name) const {
        for (const auto& [n, c] : ctes)
            if (n == name) return &c;
        return outer ? outer->cte(name) : nullptr;
    }

    SqlType column(const std::string& qualifier, const std::string& name) const {
        for (const Source& s : sources) {
            if (!qualifier.empty() && std::find(s.names.begin(), s.names.end(), qualifier) == s.names.end()) continue;
            for (const Column& c : s.columns)
                if (c.name == name) return c.type;
            if (!qualifier.empty()) return SqlType::Unknown;
        }
        return outer ? outer->column(qualifier, name) : SqlType::Unknown;
    }
};


SqlType either(SqlType a, SqlType b);
// The name a token stands for: upper case unless quoted.
std::string nameText(const Token& t);
bool isNameNode(const Node& n);
// Index just past a dotted name starting at i.
std::size_t chainEnd(const std::vector<Node>& k, std::size_t i, std::size_t e);
std::string chainName(const std::vector<Node>& k, std::size_t b, std::size_t e);
// Arguments of a call: ranges of the group's kids between top-level commas.
std::vector<std::pair<std::size_t, std::size_t>> arguments(const Node& group);

// The server's type of the expression at nodes [b, e) of one level.
SqlType exprType(const std::vector<Node>& k, std::size_t b, std::size_t e, const Scope& s);

}  // namespace db::sql::typing
