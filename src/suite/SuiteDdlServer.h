#pragma once
// What the server objects add to the suite's tables: running balances on the
// stock ledger, the triggers that keep them, and the indexes behind the
// lookups of the stock, quota and purchase functions.
#include <vector>

#include "suite/SchemaScripts.h"

namespace suite {
void appendServerObjectTables(std::vector<SchemaScript>& out);
// Figures kept per company and the open-requisition flag of items (version 5).
void appendKeptFigureTables(std::vector<SchemaScript>& out);
// Quota commitments by company and date, and the consumption read from its
// index (version 6).
void appendQuotaFigureTables(std::vector<SchemaScript>& out);
// The company sequence and a requisition's items read from their index
// alone (version 7).
void appendCoveringIndexes(std::vector<SchemaScript>& out);
// The quota figures kept per quota row and month (version 8).
void appendQuotaMonths(std::vector<SchemaScript>& out);
}
