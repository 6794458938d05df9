#pragma once
// Translation of one Oracle-dialect statement (not a BEGIN ... END block)
// into SQLite text, token by token. Used by OracleDialect, which adds the
// cache and the handling of blocks.
#include <string>
#include <vector>

#include "platform/db/SqlTokenizer.h"
#include "platform/db/SqlTree.h"

namespace db::sql {

struct StatementOptions {
    // A server procedure may be called (the statement is a step of a block).
    bool allowProcedures = false;
    // Unaliased select-list items whose text changed get Oracle's column
    // names (a block's steps need none).
    bool nameColumns = true;
};

// The name under which a statement receives the server's clock: SYSDATE is
// one value per execution, bound by the driver (never by a caller, since
// Oracle text cannot hold '@').
inline constexpr const char* kSysdateParameter = "@sysdate";

// The SQLite text of one statement. `list` holds the statement's tokens
// without a final ';'. Throws DatabaseError naming any construct the layer
// does not understand. `columnTypes`, when given, receives the server's type
// of each result column of a query (empty when they cannot be told).
std::string translateStatement(TokenList list, const StatementOptions& options = {},
                               std::vector<SqlType>* columnTypes = nullptr);

// Throws DatabaseError("unsupported SQL construct: <construct>").
[[noreturn]] void unsupported(const std::string& construct);

// Index just past the ')' that closes the '(' at `open`, or npos.
std::size_t matchingParen(const std::vector<Token>& t, std::size_t open);

}  // namespace db::sql
