#include "suite/SuiteDdl.h"

namespace suite {

void appendSuiteTables(std::vector<SchemaScript>&) {}
void appendSuiteSessionViews(std::vector<SessionView>&) {}
void appendSuiteSequences(std::vector<SequenceDefinition>&) {}

}  // namespace suite
