#pragma once
// Stock figures shared by the stock, quota and purchase objects.
#include "suite/ServerObjectsSql.h"

namespace suite::objects {

// Stock on hand of a material in a warehouse: every movement dated before
// `until` (a day number; the end of a day is the next day's start).
double stockOnHand(Session& s, double material, double warehouse, double until);

// Quantity a company's warehouses issued of a material with from <= date <
// until. Transfers between warehouses are not issues: an exit whose species
// was that of a transfer movement type (classification 'T') when it was
// written is left out.
double consumption(Session& s, double material, double company, double from, double until);

// The company of a call's optional company argument: the session's current
// company (PKG_ORBEX) when it is not given or null.
double companyOrCurrent(const Call& c, int i);

}  // namespace suite::objects
