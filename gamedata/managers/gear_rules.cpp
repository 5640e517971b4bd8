// ResourceManager's gear rules: attribute values; and the members of OwnedGear that compute
// through them.
#include <utility>
#include <vector>

#include "foundation/common/helper.h"
#include "foundation/common/narrowing.h"
#include "gamedata/core/data_root.h"
#include "gamedata/data/owned_gear.h"
#include "gamedata/managers/resource_manager.h"

namespace Palvex::GameData {

using Common::Helper;
using Common::NarrowToFloat;

std::vector<Data::GearAttributeValue> ResourceManager::GetGearAttributeValues(int32_t gearId, int32_t level,
                                                                              int32_t quality) const {
  const auto& row = GetGearAttributeValueByGearId(gearId);
  const float factor = GetDF_GearQuality(quality).MultiplyFactor;
  std::vector<Data::GearAttributeValue> out;
  out.reserve(row.AttributeValues.size());
  for (const auto& a : row.AttributeValues) {
    const float byLevel = NarrowToFloat(Helper::EvaluationString(a.ValueByLevelFormula, {{"level", double(level)}}));
    out.push_back({a.GearAttributeId, factor * byLevel, quality >= a.UnlockGearQualityId, a.UnlockGearQualityId});
  }
  return out;
}

}  // namespace Palvex::GameData

namespace Palvex::GameData::Data {

OwnedGear::OwnedGear(int32_t ownedGearId, int32_t gearId, int32_t level, int32_t quality, int32_t wornUnlockedHeroId)
    : OwnedGearId(ownedGearId), GearId(gearId), Level(level), Quality(quality), WornUnlockedHeroId(wornUnlockedHeroId) {
  auto& resources = Root::ResourceMng();
  GearTypeId = resources.GetDF_GearTypeByGear(gearId).Id;
  GearAttributeValues = resources.GetGearAttributeValues(gearId, level, quality);
}

void OwnedGear::ChangeLevel(int32_t level) {
  auto values = Root::ResourceMng().GetGearAttributeValues(GearId, level, Quality);
  Level = level;
  GearAttributeValues = std::move(values);
}

}  // namespace Palvex::GameData::Data
