// The gear rules: level-up and combine costs (truncation through a float or straight from the
// double), and the changes worn gear makes to a hero's attributes. Golden values from a float32
// emulation in python, written beside each case.
#include <memory>
#include <vector>

#include "engine/base/exceptions.h"
#include "gamedata/tables/resource_tables.h"
#include "rules_fixture.h"

namespace {

using namespace Palvex::GameData;
using namespace Palvex::GameData::Data;
using Gears = std::vector<std::shared_ptr<OwnedGear>>;

using GearRulesTest = gamedata_test::LoadedRulesTest;

TEST_F(GearRulesTest, LevelUpCostsUseTheRowOfTheLevelReachedAndTruncateThroughAFloat) {
  struct Case {
    int32_t level;
    std::vector<Resource> cost;
  } cases[] = {
      {8, {{2, 0, 360}, {10, 0, 1}}},         // reach 9: 40 x 9; 1.9 -> 1
      {9, {{2, 0, 900}, {10, 0, 3}}},         // reach 10, the next row: 900.99 -> 900; 3.25 -> 3
      {20, {{2, 0, 16777218}}},               // 16777217.5 as a float is 16777218
  };
  for (const auto& c : cases) EXPECT_EQ(Resources().GetAmountForGearLevelUp(1, c.level), c.cost) << c.level;
  EXPECT_EQ(Resources().GetResourcesNeedUpgradeGear(4, 10).size(), 2u);
  EXPECT_THROW(Resources().GetAmountForGearLevelUp(1, 30), engine::IndexOutOfRangeException);
  EXPECT_THROW(Resources().GetAmountForGearLevelUp(8, 1), engine::KeyNotFoundException);
}

TEST_F(GearRulesTest, CombineCostsTruncateStraightFromTheDouble) {
  struct Case {
    int32_t quality, level;
    std::vector<Resource> cost;
  } cases[] = {
      {2, 4, {{2, 0, 750}}},                       // "level" = 5
      {3, 9, {{2, 0, 299}}},                       // 299.99 -> 299
      {4, 1, {{2, 0, 16777217}, {10, 0, 0}}},      // no float step: 16777217.5 -> 16777217; -0.5 -> 0
  };
  for (const auto& c : cases) EXPECT_EQ(Resources().GetAmountForCombineGear(c.quality, c.level), c.cost) << c.quality;
  EXPECT_THROW(Resources().GetAmountForCombineGear(5, 1), engine::KeyNotFoundException);
}

// Hero 1 at level 10, star 2 (python f32): base ATK 54. Worn, in stored order: boots (DEF 3, a
// change row with no hero attribute), ring Q1 (ATK 5 %: 2.70000005), plate L3 Q1 (HP 90), sword
// L5 Q4 (ATK 40, CRIT Rate 3, ATK 5 %: 2.70000005); ATK 0 + 2.70000005 + 40 + 2.70000005 =
// 45.4000015 in float.
TEST_F(GearRulesTest, WornGearChangesAddUpPerHeroAttributeAndSkipLockedOnesAndRowsWithoutAttribute) {
  Heroes().SetUnlockedHeroes({std::make_shared<UnlockedHero>(501, 1, 10, 2)});
  Resources().SetOwnedGears({NewGear(1, 1, 5, 4, 501), NewGear(2, 2, 3, 1, 501), NewGear(3, 3, 1, 1, 501), NewGear(4, 4, 1, 1, 501),
                             NewGear(5, 1, 9, 5, 502)});
  const auto change = Resources().GetHeroAttributeChangesFromGear(501);
  // Ids of the base list: CRIT DMG, HP, ATK Speed, ATK, DEF, CRIT Rate, Burst.
  EXPECT_EQ(change, (std::vector<HeroAttribute>{{6, 0}, {1, 90}, {2, 0}, {3, 45.4000015f}, {4, 0}, {5, 3}, {7, 0}}));

  // The sword at quality 1: CRIT Rate and ATK % stay locked.
  const auto& base = Heroes().GetUnlockedHero(501)->HeroAttributes();
  EXPECT_EQ(Resources().GetHeroAttributeChangesFromGear(base, {NewGear(6, 1, 5, 1)}),
            (std::vector<HeroAttribute>{{6, 0}, {1, 0}, {2, 0}, {3, 20}, {4, 0}, {5, 0}, {7, 0}}));
  EXPECT_EQ(Resources().GetHeroAttributeChangesFromGear(base, {}),
            (std::vector<HeroAttribute>{{6, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {7, 0}}));

  // Hero 2 lists no CRIT Rate: an unlocked CRIT Rate attribute has nowhere to go.
  const std::vector<HeroAttribute> hero2 = {{1, 50}, {3, 10}, {6, 20}};
  EXPECT_THROW(Resources().GetHeroAttributeChangesFromGear(hero2, {NewGear(7, 1, 5, 3)}), engine::IndexOutOfRangeException);
  EXPECT_THROW(Resources().GetHeroAttributeChangesFromGear(503), engine::KeyNotFoundException);
}

}  // namespace
