// The player-facing texts of the tables: the columns the client looks up in the localisation
// table, whose values are the keys (English sentences) the English table must hold.
#pragma once

#include <string>
#include <vector>

#include "tools/tables/table_set.h"

namespace Palvex::TablesTool {

// Every distinct non-empty key, sorted.
std::vector<std::string> LocalisationKeys(const TableSet& tables);

}  // namespace Palvex::TablesTool
