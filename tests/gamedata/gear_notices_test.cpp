// The gear notices: upgrade, equip and combine with their messages, the per-hero composites, and
// the mechanic screen's search for three pieces to combine. Costs worked out by hand from the
// fixture's formulas (rules_fixture.h) beside each case.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/exceptions.h"
#include "gamedata/notices/gear_notices.h"
#include "notices_fixture.h"

namespace {

using namespace Palvex::GUI::Common::Notice;
using gamedata_test::Describe;
using Gears = std::vector<std::shared_ptr<Palvex::GameData::Data::OwnedGear>>;

class GearNoticesTest : public gamedata_test::NoticesTest {
 protected:
  void SetUp() override {
    NoticesTest::SetUp();
    Unlock({{501, 1, 5, 1}});
  }
};

TEST_F(GearNoticesTest, GearUpgradeTestsThePlayersLevelThenTheMaximumThenScrollsAndGold) {
  // The sword (gear 1, "Sword"; quality 1 stops at level 20). From level 2 (reach 3): Gold 120,
  // Scrolls (sub-kind 0) 1.3 -> 1.
  struct Case {
    int32_t player, level;
    std::vector<Resource> held;
    std::string expected;
  } cases[] = {
      {2, 2, {{2, 0, 120}, {10, 0, 1}}, "fail: Level of a Sword cannot exceed Player level"},
      {20, 20, {}, "fail: Level of a Sword cannot exceed Player level"},  // at both caps: the player's first
      {25, 20, {}, "fail: Sword has reached the maximum level"},
      {5, 2, {{2, 0, 120}, {10, 0, 1}}, "pass"},
      {5, 2, {{2, 0, 119}, {10, 0, 1}}, "fail: You don't have enough Gold"},
      {5, 2, {{2, 0, 120}}, "fail: You don't have enough Scroll"},
      {5, 2, {{2, 0, 120}, {10, 3, 1}}, "fail: You don't have enough Scroll"},  // Scrolls of another sub-kind
  };
  for (const auto& c : cases) {
    Player(c.player);
    Hold(c.held);
    Resources().SetOwnedGears({NewGear(7, 1, c.level, 1)});
    EXPECT_EQ(Describe(GearUpgradeNotice(7).CheckHaveNotice()), c.expected) << c.player << " L" << c.level;
  }
  EXPECT_THROW(GearUpgradeNotice(8).CheckHaveNotice(), engine::KeyNotFoundException);
}

TEST_F(GearNoticesTest, EquipRulesLookForGearNobodyWearsOfEachEmptySlotsType) {
  // Hero 501; gear types by slot 1-6: Weapon 1 (sword 1), Armor 2 (plate 2), ...
  const std::string noGear = "fail: You don't have gear to equip";
  struct Case {
    std::string what;
    Gears gears;
    std::string weapon, any;
  } cases[] = {
      {"a free sword", {NewGear(1, 1, 1, 1)}, "pass", "pass"},
      {"a worn sword and a free one", {NewGear(1, 1, 1, 1, 501), NewGear(2, 1, 1, 1)}, "pass", noGear},
      {"a worn sword and a free plate", {NewGear(1, 1, 1, 1, 501), NewGear(2, 2, 1, 1)}, noGear, "pass"},
      {"a sword someone else wears", {NewGear(1, 1, 1, 1, 777)}, noGear, noGear},
      {"no gear", {}, noGear, noGear},
  };
  for (const auto& c : cases) {
    Resources().SetOwnedGears(c.gears);
    EXPECT_EQ(Describe(GearEquipNotice(1).CheckHaveNotice()), c.weapon) << c.what;
    EXPECT_EQ(Describe(AnyGearEquipNotice(501).CheckHaveNotice()), c.any) << c.what;
  }
}

TEST_F(GearNoticesTest, AnyGearUpgradeAsksTheWornGearOfEachSlot) {
  // Player level 5: a worn sword or plate at level 2 rises with Gold 120 and 1 Scroll; at level 5
  // it cannot rise.
  Player(5);
  Hold({{2, 0, 120}, {10, 0, 1}});
  const std::string none = "fail: You don't have any possible gear to upgrade";
  struct Case {
    std::string what;
    Gears gears;
    std::string expected;
  } cases[] = {
      {"a worn sword that can rise", {NewGear(1, 1, 2, 1, 501)}, "pass"},
      {"a worn sword at the player's level and a worn plate that can rise",
       {NewGear(1, 1, 5, 1, 501), NewGear(2, 2, 2, 1, 501)}, "pass"},
      {"a free sword that could rise", {NewGear(1, 1, 2, 1)}, none},
      {"a worn sword at the player's level", {NewGear(1, 1, 5, 1, 501)}, none},
  };
  for (const auto& c : cases) {
    Resources().SetOwnedGears(c.gears);
    EXPECT_EQ(Describe(AnyGearUpgradeNotice(501).CheckHaveNotice()), c.expected) << c.what;
  }
}

TEST_F(GearNoticesTest, GearCombineNeedsThreePlacesFilledAndTheGoldOfTheMainGearsCombine) {
  // Combining quality 1 at level 4 into 2: Gold 500 + 50 x 5 = 750; quality 3 into 4: Gold
  // 16777217.5 cut straight to 16777217 and Scrolls (not compared) -0.5 -> 0.
  const std::string three = "fail: Three pieces of gear of the same kind and quality are needed for a combination";
  Resources().SetOwnedGears({NewGear(1, 1, 4, 1), NewGear(2, 1, 4, 1), NewGear(3, 2, 9, 5), NewGear(4, 1, 1, 3)});
  struct Case {
    GearCombineNotice::OwnedGearIds ids;
    int32_t gold;
    std::string expected;
  } cases[] = {
      {{12, 0, 0}, 1000000, three},
      {{1, 2, 0}, 1000000, three},
      {{1, 2, 3}, 750, "pass"},
      {{1, 2, 3}, 749, "fail: You don't have enough Gold"},
      {{1, 3, 3}, 750, "pass"},  // the pieces are not compared: only the main gear's Gold counts
      {{4, 1, 2}, 16777217, "pass"},
      {{4, 1, 2}, 16777216, "fail: You don't have enough Gold"},
  };
  GearCombineNotice notice;
  EXPECT_THROW(notice.CheckHaveNotice(), engine::ArgumentNullException);
  for (const auto& c : cases) {
    Hold({{2, 0, c.gold}});
    notice.SetOwnedGearIds(c.ids);
    EXPECT_EQ(Describe(notice.CheckHaveNotice()), c.expected) << c.ids[0] << "," << c.ids[1] << "," << c.ids[2];
  }
  EXPECT_THROW(GearCombineNotice({{9, 1, 2}}).CheckHaveNotice(), engine::KeyNotFoundException);  // not owned
}

TEST_F(GearNoticesTest, MechanicLooksForTwoFreePiecesRightAfterAGearOfTheSameIdAndQuality) {
  // Swords (gear 1) and great swords (gear 11) are weapons (type 1). Combining quality 2 into 3
  // costs 299 Gold (299.99 cut), held in every case; Legendary (5) has no next quality.
  Hold({{2, 0, 299}});
  struct Case {
    std::string what;
    Gears gears;
    bool weapon;
  } cases[] = {
      {"three free Good swords", {NewGear(1, 1, 1, 2), NewGear(2, 1, 3, 2), NewGear(3, 1, 2, 2)}, true},
      {"four free Good swords", {NewGear(1, 1, 1, 2), NewGear(2, 1, 1, 2), NewGear(3, 1, 1, 2), NewGear(4, 1, 1, 2)},
       true},
      {"a worn main gear and two free ones", {NewGear(1, 1, 1, 2, 501), NewGear(2, 1, 1, 2), NewGear(3, 1, 1, 2)},
       true},
      {"two worn and one free", {NewGear(1, 1, 1, 2, 501), NewGear(2, 1, 1, 2, 502), NewGear(3, 1, 1, 2)}, false},
      // Worn first, then quality downward: the worn Normal sword stands between the worn Good one
      // and the two free Good ones and ends the walk.
      {"another quality between", {NewGear(1, 1, 1, 2, 501), NewGear(2, 1, 1, 1, 502), NewGear(3, 1, 1, 2),
                                   NewGear(4, 1, 1, 2)},
       false},
      {"two gear ids of two pieces each", {NewGear(1, 1, 1, 2), NewGear(2, 1, 1, 2), NewGear(3, 11, 1, 2),
                                           NewGear(4, 11, 1, 2)},
       false},
      {"three Legendary swords", {NewGear(1, 1, 1, 5), NewGear(2, 1, 1, 5), NewGear(3, 1, 1, 5)}, false},
      {"three free Good plates", {NewGear(1, 2, 1, 2), NewGear(2, 2, 1, 2), NewGear(3, 2, 1, 2)}, false},
  };
  for (const auto& c : cases) {
    Resources().SetOwnedGears(c.gears);
    EXPECT_EQ(MechanicNotice().CheckHaveNotice(1), c.weapon) << c.what;
  }
  Resources().SetOwnedGears({NewGear(1, 2, 1, 2), NewGear(2, 2, 1, 2), NewGear(3, 2, 1, 2)});
  EXPECT_EQ(Describe(MechanicNotice().CheckHaveNotice()), "pass");  // the plates, of type 2
  Hold({{2, 0, 298}});
  EXPECT_EQ(Describe(MechanicNotice().CheckHaveNotice()), "fail");
}

// The ids each try passes, not only the answer: at most three places are ever filled, however
// many pieces follow the main gear.
TEST_F(GearNoticesTest, MechanicTriesEachRunOfThreeInItsOrder) {
  using Ids = std::vector<GearCombineNotice::OwnedGearIds>;
  struct Case {
    std::string what;
    Gears gears;
    Ids tried;
  } cases[] = {
      // Higher level first: 2 (level 3), 3 (level 2), 1 (level 1).
      {"three free swords", {NewGear(1, 1, 1, 2), NewGear(2, 1, 3, 2), NewGear(3, 1, 2, 2)}, {{2, 3, 1}}},
      {"five free swords",
       {NewGear(1, 1, 1, 2), NewGear(2, 1, 2, 2), NewGear(3, 1, 3, 2), NewGear(4, 1, 4, 2), NewGear(5, 1, 5, 2)},
       {{5, 4, 3}, {4, 3, 2}, {3, 2, 1}}},
      // Worn first, each by level: 2, 1, then 4, 3. A worn gear can be the main one; as a piece
      // it is passed over.
      {"worn gears",
       {NewGear(1, 1, 1, 2, 501), NewGear(2, 1, 2, 2, 502), NewGear(3, 1, 3, 2), NewGear(4, 1, 4, 2)},
       {{2, 4, 3}, {1, 4, 3}}},
      {"a Legendary piece ends the run", {NewGear(1, 1, 3, 5), NewGear(2, 1, 2, 5), NewGear(3, 1, 1, 5)}, {}},
      {"another gear id ends the run", {NewGear(1, 1, 3, 2), NewGear(2, 1, 2, 2), NewGear(3, 11, 1, 2)}, {}},
  };
  for (const auto& c : cases) {
    Resources().SetOwnedGears(c.gears);
    EXPECT_EQ(MechanicNotice().CombineCandidates(1), c.tried) << c.what;
  }
}

}  // namespace
