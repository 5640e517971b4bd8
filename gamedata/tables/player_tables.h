// Table of the player manager: experience needed per player level.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/json.h"
#include "gamedata/tables/table.h"

namespace Palvex::GameData::Data {

// A range of levels, both ends inclusive, and the experience formula over "level".
struct DF_PlayerLevelUpExp {
  int32_t MinLevel = 0;
  int32_t MaxLevel = 0;
  std::string AmountByLevelFormula;
  PALVEX_JSON_FIELDS(DF_PlayerLevelUpExp, MinLevel, MaxLevel, AmountByLevelFormula)
};
struct DF_PlayerLevelUpExpWrap {
  std::vector<DF_PlayerLevelUpExp> PlayerLevelUpExps;
  PALVEX_JSON_FIELDS(DF_PlayerLevelUpExpWrap, PlayerLevelUpExps)
};

}  // namespace Palvex::GameData::Data

namespace Palvex::GameData::Tables {

PALVEX_TABLE_ARRAY(Player, "PlayerLevelUpExp", DF_PlayerLevelUpExp, DF_PlayerLevelUpExpWrap, PlayerLevelUpExps, "")

using PlayerTables = TableList<Data::DF_PlayerLevelUpExp>;

}  // namespace Palvex::GameData::Tables
