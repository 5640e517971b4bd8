// The entries of table rows that the managers' headers name: the cost entry shared by the level-up
// and combine tables of heroes, skills and gears (a resource kind and sub-kind with the formula of
// its amount over "level"), a hero's star-up cost and a skill's attribute formula. The rows that
// hold them (tables/<owner>_tables.h) name them by their own nested names.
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

// DF_HeroStarUpResource::RangeResource::Resource: the amount as a formula over "star".
struct StarResourceFormula {
  int32_t ResourceId = 0;
  int32_t ResourceSubtypeId = 0;
  std::string AmountByStarFormula;
  PALVEX_JSON_FIELDS(StarResourceFormula, ResourceId, ResourceSubtypeId, AmountByStarFormula)
};

// DF_SkillAttributeValue::AttributeValue: a skill attribute's formula over "level"; `Format` is
// the placeholder of the value in the skill's description, empty when the value is not shown.
struct SkillAttributeValueFormula {
  int32_t SkillAttributeId = 0;
  std::string ValueByLevelFormula;
  std::string Format;
  PALVEX_JSON_FIELDS(SkillAttributeValueFormula, SkillAttributeId, ValueByLevelFormula, Format)
};

}  // namespace Palvex::GameData::Data
