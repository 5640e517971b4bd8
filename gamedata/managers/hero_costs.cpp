// HeroManager's upgrade costs: hero level-up and star-up, skill level-up.
#include "gamedata/managers/cost_rules.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/tables/hero_tables.h"

namespace Palvex::GameData {

// Takes the level after the upgrade. With rows for 1 to 10 and 11 to 20, a hero at level 10 pays
// by the second row, because 11 is reached.
const std::vector<Data::LevelResourceFormula>& HeroManager::GetDF_LevelUpResources(int32_t levelReach) {
  using Row = Data::DF_HeroLevelUpResource;
  return Costs::RowInRange(heroLevelUpResources_, levelReach, &Row::MinLevel, &Row::MaxLevel).Resources;
}

const HeroManager::StarUpResources& HeroManager::GetDF_StarUpResources(int32_t heroId, int32_t starReach) {
  using Range = Data::DF_HeroStarUpResource::RangeResource;
  // Star ranges belong to one hero, so the hero is found first and only that hero's ranges are
  // searched.
  return Costs::RowInRange(heroStarUpResources_.at(heroId).RangeResources, starReach, &Range::MinStar, &Range::MaxStar)
      .Resources;
}

// The skill id is ignored: skills reaching the same level share one row.
const std::vector<Data::LevelResourceFormula>& HeroManager::GetDF_SkillLevelUpResource(int32_t /*skillId*/,
                                                                                       int32_t levelReach) {
  using Row = Data::DF_SkillLevelUpResource;
  return Costs::RowInRange(skillLevelUpResources_, levelReach, &Row::MinLevel, &Row::MaxLevel).Resources;
}

std::vector<Data::Resource> HeroManager::GetAmountForHeroLevelUp(int32_t unlockedHeroId) const {
  const int32_t reach = GetUnlockedHero(unlockedHeroId)->Level() + 1;
  // The reached level serves twice, choosing the row and standing for "level" in the formula.
  return Costs::Amounts(GetDF_LevelUpResources(reach), &Data::LevelResourceFormula::AmountByLevelFormula, "level",
                        reach);
}

std::vector<Data::Resource> HeroManager::GetAmountForHeroStarUp(int32_t unlockedHeroId) const {
  const auto hero = GetUnlockedHero(unlockedHeroId);
  // A hero with 2 stars is priced for 3, and these formulas name their variable "star" instead of
  // "level".
  const int32_t reach = hero->Star() + 1;
  using Entry = Data::DF_HeroStarUpResource::RangeResource::Resource;
  return Costs::Amounts(GetDF_StarUpResources(hero->HeroId(), reach), &Entry::AmountByStarFormula, "star", reach);
}

std::vector<Data::Resource> HeroManager::GetAmountForSkillLevelUp(int32_t skillId, int32_t currentLevel) {
  // The current level comes from the caller and is not checked against the unlocked skill.
  const int32_t reach = currentLevel + 1;
  return Costs::Amounts(GetDF_SkillLevelUpResource(skillId, reach), &Data::LevelResourceFormula::AmountByLevelFormula,
                        "level", reach);
}

}  // namespace Palvex::GameData
