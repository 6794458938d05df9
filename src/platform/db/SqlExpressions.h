#pragma once
// Rewrites of a statement's expressions, level by level (a parenthesised
// group or a CASE ... END is one level): a || chain becomes one "concat"(...)
// call with Oracle's operand bounds, ORDER BY items get Oracle's placement
// of nulls, unaliased select-list items whose text changed get Oracle's
// column names, and division is made exact. Before these, the server's
// types are inferred and its implicit conversions and checks put in (see
// SqlTyping.h).
#include <string>
#include <vector>

#include "platform/db/SqlTokenizer.h"
#include "platform/db/SqlTree.h"

namespace db::sql {

// The SQLite text of a statement's tokens (names already rewritten).
// Throws DatabaseError for unbalanced parentheses, a CASE without END or a
// || without an operand. `columnTypes`, when given, receives the server's
// type of each result column of a query (empty when they cannot be told).
std::string rewriteExpressions(const std::vector<Token>& tokens, bool nameColumns,
                               std::vector<SqlType>* columnTypes = nullptr);

}  // namespace db::sql
