#pragma once
// The server's types, inferred statically: every expression is a date, a
// number, a text or unknown, from the suite's declared column types (table
// aliases and FROM-clause subqueries resolved), literals, function results,
// operators, CASE/NVL/DECODE/GREATEST/aggregates and union branches. Where
// the server converts implicitly, the tree gets the conversion:
// - a text compared with a number is read as a number (strictly, with the
//   session's decimal character), a text compared with a date as a date in
//   the session's date format; the conversion sits on the text side, so the
//   other side keeps its index;
// - a date in || and TO_CHAR(date) without a mask write the session's date
//   format;
// and where the server raises, the tree gets the check:
// - a divisor of zero fails ("divisor"(x));
// - a subquery used as a value that returns a second row fails
//   ("single_row"(item), an aggregate over the subquery's rows).
#include <vector>

#include "platform/db/SqlTree.h"

namespace db::sql {

// Applies the conversions and checks to a statement's tree; returns the
// type of each result column of a query (empty when not a query or when
// the columns cannot be told, e.g. "*" over an unknown table).
std::vector<SqlType> applyServerTypes(std::vector<Node>& statement);

}  // namespace db::sql
