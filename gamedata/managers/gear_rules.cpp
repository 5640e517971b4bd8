// ResourceManager's gear rules: attribute values, level-up and combine costs, the changes worn
// gear makes to a hero's attributes; and the members of OwnedGear that compute through them.
#include <utility>
#include <vector>

#include "foundation/common/helper.h"
#include "foundation/common/narrowing.h"
#include "gamedata/core/data_root.h"
#include "gamedata/data/owned_gear.h"
#include "gamedata/managers/cost_rules.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/tables/resource_tables.h"

namespace Palvex::GameData {

using Common::Helper;
using Common::NarrowToFloat;

// Each value is the quality's factor times the attribute's formula at the given level. With a
// factor of 1.5 and a formula of 10 * level, level 4 gives 1.5 * 40 = 60. The formula's result is
// narrowed to a float before the multiplication.
std::vector<Data::GearAttributeValue> ResourceManager::GetGearAttributeValues(int32_t gearId, int32_t level,
                                                                              int32_t quality) const {
  const auto& row = GetGearAttributeValueByGearId(gearId);
  const float factor = GetDF_GearQuality(quality).MultiplyFactor;
  std::vector<Data::GearAttributeValue> out;
  out.reserve(row.AttributeValues.size());
  for (const auto& a : row.AttributeValues) {
    const float byLevel = NarrowToFloat(Helper::EvaluationString(a.ValueByLevelFormula, {{"level", double(level)}}));
    // An attribute that the quality has not reached is still listed with its value, only marked as
    // locked, so code that adds up values must test the flag.
    out.push_back({a.GearAttributeId, factor * byLevel, quality >= a.UnlockGearQualityId, a.UnlockGearQualityId});
  }
  return out;
}

// The gear id does not choose the row: two gears that reach the same level get the same resources.
// The gear lookup's result is dropped.
const std::vector<Data::LevelResourceFormula>& ResourceManager::GetResourcesNeedUpgradeGear(int32_t gearId,
                                                                                           int32_t levelReach) const {
  (void)GetDF_Gear(gearId);
  using Row = Data::DF_GearLevelUpResource;
  return Costs::RowInRange(gearLevelUpResources_, levelReach, &Row::MinLevel, &Row::MaxLevel).Resources;
}

std::vector<Data::Resource> ResourceManager::GetAmountForGearLevelUp(int32_t gearId, int32_t currentLevel) const {
  // Costs are ranged and computed by the level being reached, so a gear at level 4 is priced with
  // 5 in both the row lookup and the formula.
  const int32_t reach = currentLevel + 1;
  return Costs::Amounts(GetResourcesNeedUpgradeGear(gearId, reach), &Data::LevelResourceFormula::AmountByLevelFormula,
                        "level", reach);
}

std::vector<Data::Resource> ResourceManager::GetAmountForCombineGear(int32_t qualityReach, int32_t currentLevel) const {
  // The quality picks the resources and the level only feeds the formula. Direct matters for large
  // amounts: 16777217 stays whole here, while going through a float would make it 16777216.
  return Costs::Amounts(GetResourcesForCombine(qualityReach), &Data::LevelResourceFormula::AmountByLevelFormula,
                        "level", currentLevel + 1, Costs::Truncation::Direct);
}

std::vector<Data::HeroAttribute> ResourceManager::GetHeroAttributeChangesFromGear(
    const std::vector<Data::HeroAttribute>& originalHeroAtrtibutes, const std::vector<OwnedGearPtr>& gears) const {
  std::vector<Data::HeroAttribute> change;
  change.reserve(originalHeroAtrtibutes.size());
  // One zero entry per base attribute, in the same order, so that a position found in the base
  // list also addresses the change list.
  for (const auto& a : originalHeroAtrtibutes) change.push_back({a.HeroAttributeId, 0});
  for (const auto& gear : gears) {
    for (const auto& value : gear->GearAttributeValues) {
      // Locked attributes contribute nothing to the hero.
      if (!value.IsUnlock) continue;
      const auto& row = GetDF_GearAttributeHeroAttributeChange(value.GearAttributeId);
      // A hero attribute id below 1 marks a gear attribute with no hero attribute to change, so it
      // is passed over and not treated as a failed search.
      if (row.HeroAttributeId < 1) continue;
      std::size_t p = 0;
      while (p < originalHeroAtrtibutes.size() && originalHeroAtrtibutes[p].HeroAttributeId != row.HeroAttributeId) ++p;
      if (p == originalHeroAtrtibutes.size()) throw engine::IndexOutOfRangeException();
      // The formula sees the original value, not the running change, so gears do not compound. If
      // two gears each add a tenth to a base of 100, the change is 10 + 10 = 20, not 21.
      const double amount = Helper::EvaluationString(
          row.HeroAttributeValueChangeFormula,
          {{"hero_attribute_value", double{originalHeroAtrtibutes[p].Value}}, {"value", double{value.Value}}});
      change[p].Value += NarrowToFloat(amount);
    }
  }
  return change;
}

std::vector<Data::HeroAttribute> ResourceManager::GetHeroAttributeChangesFromGear(int32_t unlockedHeroId) const {
  // The base is the hero's own attribute list, and the result holds only the changes, which the
  // caller has to add.
  const std::vector<Data::HeroAttribute> base = Root::HeroMng().GetUnlockedHero(unlockedHeroId)->HeroAttributes();
  return GetHeroAttributeChangesFromGear(base, GetOwnedGearWornByUnlockedHeroId(unlockedHeroId));
}

}  // namespace Palvex::GameData

namespace Palvex::GameData::Data {

OwnedGear::OwnedGear(int32_t ownedGearId, int32_t gearId, int32_t level, int32_t quality, int32_t wornUnlockedHeroId)
    : OwnedGearId(ownedGearId), GearId(gearId), Level(level), Quality(quality), WornUnlockedHeroId(wornUnlockedHeroId) {
  // The type and values are looked up at once, so the gear tables must be loaded before a gear is
  // built.
  auto& resources = Root::ResourceMng();
  GearTypeId = resources.GetDF_GearTypeByGear(gearId).Id;
  GearAttributeValues = resources.GetGearAttributeValues(gearId, level, quality);
}

void OwnedGear::ChangeLevel(int32_t level) {
  // The new values are computed before anything is assigned. If a lookup or formula throws, the
  // old level and its values stay together.
  auto values = Root::ResourceMng().GetGearAttributeValues(GearId, level, Quality);
  Level = level;
  GearAttributeValues = std::move(values);
}

}  // namespace Palvex::GameData::Data
