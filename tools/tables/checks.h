// Checks of what the game's rules need of the tables: every referenced id exists, range tables
// cover the levels they serve, every hero has its per-hero rows, every formula parses and
// evaluates with the variables its rule passes, the ids that code names are present with their
// meaning, and dictionary keys are unique.
#pragma once

#include "tools/tables/report.h"
#include "tools/tables/table_set.h"

namespace Palvex::TablesTool {

void CheckTables(const TableSet& tables, Report& report);

}  // namespace Palvex::TablesTool
