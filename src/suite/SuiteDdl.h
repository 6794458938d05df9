#pragma once
// The suite's tables, views and sequences, appended to the versioned scripts.
#include <vector>

#include "suite/SchemaScripts.h"

namespace suite {
void appendSuiteTables(std::vector<SchemaScript>& out);
void appendSuiteSessionViews(std::vector<SessionView>& out);
void appendSuiteSequences(std::vector<SequenceDefinition>& out);
}  // namespace suite
