// The local level-ups of heroes and gears: what they spend, the consumption list (one entry per
// kind and sub-kind), the level and derived values, and all or nothing on a shortfall. Costs are
// worked out by hand from the fixture's formulas (rules_fixture.h) beside each case.
#include <string>
#include <vector>

#include "engine/base/exceptions.h"
#include "gamedata/helper/local_upgrade_helper.h"
#include "gamedata/notices/hero_notices.h"
#include "notices_fixture.h"

namespace {

using Palvex::GameData::Helper::LocalUpgradeHelper;
using Palvex::GameData::Data::Resource;
using Resources_ = std::vector<Resource>;

class LocalUpgradeTest : public gamedata_test::NoticesTest {
 protected:
  void SetUp() override {
    NoticesTest::SetUp();
    Player(30);
  }
  // The message of the error a call raises, or "" when it raises none.
  template <class Call>
  static std::string ErrorOf(Call&& call) {
    try {
      call();
    } catch (const engine::Exception& e) {
      return e.Message();
    }
    return "";
  }
};

TEST_F(LocalUpgradeTest, HeroLevelUpsSpendAddToTheListAndRecomputeTheBaseAttributes) {
  // Hero 1 at level 5, star 1. Reach 6: Gold 600, potions (sub-kind 2) 12.7 -> 12; reach 7: Gold
  // 700, potions 14.7 -> 14.
  Heroes().SetUnlockedHeroes({std::make_shared<Palvex::GameData::Data::UnlockedHero>(501, 1, 5, 1)});
  Hold({{2, 0, 2000}, {3, 2, 30}});
  Resources_ consumed;
  int32_t levelReach = 0;
  LocalUpgradeHelper::UpgradeHeroLevel(501, levelReach, consumed);
  EXPECT_EQ(levelReach, 6);
  EXPECT_EQ(consumed, (Resources_{{2, 0, -600}, {3, 2, -12}}));
  LocalUpgradeHelper::UpgradeHeroLevel(501, levelReach, consumed);
  EXPECT_EQ(levelReach, 7);
  EXPECT_EQ(consumed, (Resources_{{2, 0, -1300}, {3, 2, -26}}));
  EXPECT_EQ(Resources().GetOwnedResource(2, 0).Amount, 700);
  EXPECT_EQ(Resources().GetOwnedResource(3, 2).Amount, 4);
  const auto hero = Heroes().GetUnlockedHero(501);
  EXPECT_EQ(hero->Level(), 7);
  EXPECT_EQ(hero->HeroAttributes(), Heroes().GetOriginalHeroAttributes(1, 7, 1));
  EXPECT_EQ(hero->HeroAttributes()[1], (Palvex::GameData::Data::HeroAttribute{1, 227.5f}));  // HP 100 + 12.5 x 7 + 40
}

TEST_F(LocalUpgradeTest, TheListHoldsOneEntryPerKindAndSubKind) {
  // Hero 1 at level 10, reach 11: Gold 2200, potions (sub-kind 2) 32.6 -> 32, Gold 99.7 -> 99,
  // potions (sub-kind 0) -0.4 -> 0. The caller's list already holds potions of sub-kind 0: the
  // potions of sub-kind 2 get an entry of their own, those of sub-kind 0 join the held one, and both
  // Gold costs gather in one entry. Merged by kind alone it would read {3, 0, -35}, {2, 0, -2299}.
  Unlock({{501, 1, 10, 1}});
  Hold({{2, 0, 3000}, {3, 2, 40}});
  Resources_ consumed = {{3, 0, -3}};
  int32_t levelReach = 0;
  LocalUpgradeHelper::UpgradeHeroLevel(501, levelReach, consumed);
  EXPECT_EQ(consumed, (Resources_{{3, 0, -3}, {2, 0, -2299}, {3, 2, -32}}));
  EXPECT_EQ(Resources().GetOwnedResource(2, 0).Amount, 701);
  EXPECT_EQ(Resources().GetOwnedResource(3, 2).Amount, 8);
}

TEST_F(LocalUpgradeTest, AShortfallAnywhereLeavesEveryHoldingTheListAndTheLevelUnchanged) {
  struct Case {
    std::string what;
    bool gear;
    int32_t level;
    Resources_ held;
    std::string error;
  } cases[] = {
      // Hero reach 1: Gold 100, potions 2.7 -> 2. The hero's text gives the amount needed.
      {"hero short of Gold", false, 0, {{2, 0, 90}, {3, 2, 2}}, "Not have enough resourceid 2 subtype 0 amount 100"},
      {"hero short of potions", false, 0, {{2, 0, 100}, {3, 2, 1}}, "Not have enough resourceid 3 subtype 2 amount 2"},
      // Reach 11: the first Gold cost (2200) and the potions are covered, the second Gold cost (99)
      // is not once the first is paid.
      {"hero short in the middle", false, 10, {{2, 0, 2200}, {3, 2, 32}},
       "Not have enough resourceid 2 subtype 0 amount 99"},
      // Sword reach 2: Gold 80, Scrolls 1.2 -> 1. The gear's text gives the amount held.
      {"gear short of Gold", true, 1, {{2, 0, 70}, {10, 0, 1}}, "Not have enough resourceid 2 subtype 0 amount 70"},
      {"gear short of Scrolls", true, 1, {{2, 0, 80}}, "Not have enough resourceid 10 subtype 0 amount 0"},
  };
  for (const auto& c : cases) {
    Unlock({{501, 1, c.level, 1}});
    Resources().SetOwnedGears({NewGear(7, 1, c.level, 1)});
    Hold(c.held);
    const Resources_ before = {{3, 0, -3}};
    Resources_ consumed = before;
    int32_t levelReach = -1;
    EXPECT_EQ(ErrorOf([&] {
                if (c.gear) {
                  LocalUpgradeHelper::UpgradeGearLevel(7, levelReach, consumed);
                } else {
                  LocalUpgradeHelper::UpgradeHeroLevel(501, levelReach, consumed);
                }
              }),
              c.error)
        << c.what;
    EXPECT_EQ(levelReach, c.level) << c.what;
    EXPECT_EQ(consumed, before) << c.what;
    EXPECT_EQ(Resources().OwnedResources(), c.held) << c.what;
    EXPECT_EQ(Heroes().GetUnlockedHero(501)->Level(), c.level) << c.what;
    EXPECT_EQ(Resources().GetOwnedGearById(7)->Level, c.level) << c.what;
  }
  // The level-up notice compares each cost alone, so it lets the middle case through.
  Unlock({{501, 1, 10, 1}});
  Hold({{2, 0, 2200}, {3, 2, 32}});
  EXPECT_TRUE(Palvex::GUI::Common::Notice::HeroLevelUpNotice(501).CheckHaveNotice().Pass);
}

TEST_F(LocalUpgradeTest, GearLevelUpsRaiseLevelAndValuesAndTheGearKeepsItsPlace) {
  // Swords 7 (level 3) and 8 (level 2) of quality 1, stored higher level first. Sword 8 from level 2:
  // reach 3 Gold 120, Scrolls 1.3 -> 1; reach 4 Gold 160, Scrolls 1.4 -> 1.
  Resources().SetOwnedGears({NewGear(8, 1, 2, 1), NewGear(7, 1, 3, 1)});
  Hold({{2, 0, 300}, {10, 0, 5}});
  Resources_ consumed;
  int32_t levelReach = 0;
  LocalUpgradeHelper::UpgradeGearLevel(8, levelReach, consumed);
  LocalUpgradeHelper::UpgradeGearLevel(8, levelReach, consumed);
  EXPECT_EQ(levelReach, 4);
  EXPECT_EQ(consumed, (Resources_{{2, 0, -280}, {10, 0, -2}}));
  EXPECT_EQ(Resources().GetOwnedResource(2, 0).Amount, 20);
  const auto gear = Resources().GetOwnedGearById(8);
  EXPECT_EQ(gear->Level, 4);
  EXPECT_EQ(gear->GearAttributeValues, Resources().GetGearAttributeValues(1, 4, 1));
  EXPECT_EQ(gear->GearAttributeValues[0].Value, 18);  // ATK 10 + 2 x 4
  EXPECT_EQ(Resources().OwnedGears()[0]->OwnedGearId, 7);
  EXPECT_EQ(Resources().OwnedGears()[1]->OwnedGearId, 8);
}

TEST_F(LocalUpgradeTest, LookupErrorsComeBeforeAnythingChanges) {
  Unlock({{501, 1, 20, 1}});  // no hero level-up row holds level 21
  Resources().SetOwnedGears({NewGear(7, 1, 30, 1)});  // nor a gear one level 31
  Hold({{2, 0, 100000}});
  Resources_ consumed;
  int32_t levelReach = -1;
  EXPECT_THROW(LocalUpgradeHelper::UpgradeHeroLevel(502, levelReach, consumed), engine::KeyNotFoundException);
  EXPECT_THROW(LocalUpgradeHelper::UpgradeGearLevel(8, levelReach, consumed), engine::KeyNotFoundException);
  EXPECT_EQ(levelReach, -1);
  EXPECT_THROW(LocalUpgradeHelper::UpgradeHeroLevel(501, levelReach, consumed), engine::IndexOutOfRangeException);
  EXPECT_EQ(levelReach, 20);
  EXPECT_THROW(LocalUpgradeHelper::UpgradeGearLevel(7, levelReach, consumed), engine::IndexOutOfRangeException);
  EXPECT_EQ(levelReach, 30);
  EXPECT_TRUE(consumed.empty());
  EXPECT_EQ(Resources().GetOwnedResource(2, 0).Amount, 100000);
}

}  // namespace
