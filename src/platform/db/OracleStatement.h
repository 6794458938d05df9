#pragma once
// Translation of one Oracle-dialect statement (not a BEGIN ... END block)
// into SQLite text, token by token. Used by OracleDialect, which adds the
// cache and the handling of blocks.
#include <string>

#include "platform/db/SqlTokenizer.h"

namespace db::sql {

struct StatementOptions {
    // A server procedure may be called (the statement is a step of a block).
    bool allowProcedures = false;
    // Unaliased select-list items whose text changed get Oracle's column
    // names (a block's steps need none).
    bool nameColumns = true;
};

// The SQLite text of one statement. `list` holds the statement's tokens
// without a final ';'. Throws DatabaseError naming any construct the layer
// does not understand.
std::string translateStatement(TokenList list, const StatementOptions& options = {});

// Throws DatabaseError("unsupported SQL construct: <construct>").
[[noreturn]] void unsupported(const std::string& construct);

// Index just past the ')' that closes the '(' at `open`, or npos.
std::size_t matchingParen(const std::vector<Token>& t, std::size_t open);

}  // namespace db::sql
