// The cost entry shared by the level-up and combine tables of heroes, skills and gears: a resource
// kind and sub-kind with the formula of its amount over "level".
#pragma once

#include <cstdint>
#include <string>

#include "engine/platform/json.h"

namespace Palvex::GameData::Data {

struct LevelResourceFormula {
  int32_t ResourceId = 0;
  int32_t ResourceSubtypeId = 0;
  std::string AmountByLevelFormula;
  PALVEX_JSON_FIELDS(LevelResourceFormula, ResourceId, ResourceSubtypeId, AmountByLevelFormula)
};

}  // namespace Palvex::GameData::Data
