#pragma once
// Server objects of the session itself: clock, user, company, program, NLS,
// sequences. The suite's business objects are registered beside them.
#include <vector>

#include "suite/ServerObjects.h"

namespace suite {
void appendCoreServerObjects(std::vector<ServerObject>& out);
}
