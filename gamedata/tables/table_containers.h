// The containers the static tables are kept in (see tables/table_loader.h).
#pragma once

#include <cstdint>

#include "gamedata/core/dictionary.h"

namespace Palvex::GameData::Tables {

// A dictionary table with its second index: one row per second key (Second = the row) or every
// row of a second key in file order (Second = a vector of rows).
template <class Row, class Second>
struct IndexedTable {
  ReadOnlyDictionary<int32_t, Row> Rows;
  ReadOnlyDictionary<int32_t, Second> BySecondKey;
};

}  // namespace Palvex::GameData::Tables
