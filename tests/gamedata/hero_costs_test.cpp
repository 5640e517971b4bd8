// The hero and skill upgrade costs: the row of the value reached (first in file order), the
// amounts truncated through a float, and the errors beyond the tables.
#include <memory>
#include <vector>

#include "engine/base/exceptions.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/tables/hero_tables.h"
#include "rules_fixture.h"

namespace {

using namespace Palvex::GameData;
using namespace Palvex::GameData::Data;

class HeroCostsTest : public gamedata_test::LoadedRulesTest {
 protected:
  // Hero 1 as unlocked hero 501 at that level and star.
  void Hero1(int32_t level, int32_t star) {
    Heroes().SetUnlockedHeroes({std::make_shared<UnlockedHero>(501, 1, level, star, std::vector<HeroAttribute>{})});
  }
};

TEST_F(HeroCostsTest, HeroLevelUpsPayTheRowOfTheLevelReached) {
  struct Case {
    int32_t level;
    std::vector<Resource> cost;
  } cases[] = {
      {9, {{2, 0, 1000}, {3, 2, 20}}},                         // reach 10: 2 x 10 + 0.7 = 20.7 -> 20
      {10, {{2, 0, 2200}, {3, 2, 32}, {2, 0, 99}, {3, 0, 0}}},  // reach 11: 32.6 -> 32; 99.7 -> 99; -0.4 -> 0
      {1, {{2, 0, 200}, {3, 2, 4}}},
  };
  for (const auto& c : cases) {
    Hero1(c.level, 1);
    EXPECT_EQ(Heroes().GetAmountForHeroLevelUp(501), c.cost) << c.level;
  }
  Hero1(20, 1);
  EXPECT_THROW(Heroes().GetAmountForHeroLevelUp(501), engine::IndexOutOfRangeException);
  EXPECT_THROW(Heroes().GetAmountForHeroLevelUp(502), engine::KeyNotFoundException);
  EXPECT_THROW(HeroManager::GetDF_LevelUpResources(0), engine::IndexOutOfRangeException);
}

TEST_F(HeroCostsTest, StarUpsPayTheRangeOfTheStarReached) {
  struct Case {
    int32_t star;
    std::vector<Resource> cost;
  } cases[] = {
      {1, {{9, 1, 10}, {2, 0, 1000}}},   // reach 2: 1000.9 -> 1000
      {2, {{9, 1, 20}, {2, 0, 2000}}},
      {3, {{9, 1, 80}, {2, 0, 12000}}},  // reach 4, the second range
  };
  for (const auto& c : cases) {
    Hero1(10, c.star);
    EXPECT_EQ(Heroes().GetAmountForHeroStarUp(501), c.cost) << c.star;
  }
  Hero1(10, 5);
  EXPECT_THROW(Heroes().GetAmountForHeroStarUp(501), engine::IndexOutOfRangeException);
  // A hero without a star-up row.
  Heroes().SetUnlockedHeroes({std::make_shared<UnlockedHero>(502, 2, 1, 1, std::vector<HeroAttribute>{})});
  EXPECT_THROW(Heroes().GetAmountForHeroStarUp(502), engine::KeyNotFoundException);
}

TEST_F(HeroCostsTest, SkillLevelUpsTakeTheFirstRowHoldingTheLevelWhateverTheSkill) {
  struct Case {
    int32_t skillId, level;
    std::vector<Resource> cost;
  } cases[] = {
      {1, 6, {{11, 1, 7}, {2, 0, 3500}}},   // reach 7 is in both rows: the first; 7.99 -> 7
      {12, 6, {{11, 1, 7}, {2, 0, 3500}}},  // another hero's skill at the same level
      {1, 10, {{2, 0, 1}}},                 // reach 11: only the second row
      {99, 0, {{11, 1, 1}, {2, 0, 500}}},   // the skill id plays no part
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HeroManager::GetAmountForSkillLevelUp(c.skillId, c.level), c.cost) << c.skillId << " L" << c.level;
  }
  EXPECT_THROW(HeroManager::GetAmountForSkillLevelUp(1, 20), engine::IndexOutOfRangeException);
  EXPECT_EQ(HeroManager::GetDF_HeroUnlockResource(2).Resources.size(), 3u);
  EXPECT_THROW(HeroManager::GetDF_HeroUnlockResource(9), engine::KeyNotFoundException);
}

}  // namespace
