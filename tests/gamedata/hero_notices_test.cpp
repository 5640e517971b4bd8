// The hero and skill notices: each single action's tests in their order with its messages, and
// the composites' order of asking. Costs are worked out by hand from the fixture's formulas
// (rules_fixture.h) beside each case.
#include <string>
#include <vector>

#include "engine/base/exceptions.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/notices/hero_notices.h"
#include "notices_fixture.h"

namespace {

using namespace Palvex::GUI::Common::Notice;
using gamedata_test::Describe;

class HeroNoticesTest : public gamedata_test::NoticesTest {
 protected:
  void UnlockSkills(const std::vector<std::pair<int32_t, int32_t>>& skillLevels) {
    std::vector<Palvex::GameData::HeroManager::UnlockedSkillPtr> skills;
    for (const auto& [skillId, level] : skillLevels) skills.push_back(NewSkill(900 + skillId, skillId, level));
    Heroes().SetUnlockedSkills(skills);
  }
};

TEST_F(HeroNoticesTest, HeroLevelUpTestsThePlayersLevelThenTheMaximumThenXPotionAndGold) {
  // Hero 1 (quality 1: max level 40). From level 5 (reach 6): Gold 600, XPotion (sub-kind 2) 12.7 -> 12.
  struct Case {
    int32_t player, level;
    std::vector<Resource> held;
    std::string expected;
  } cases[] = {
      {5, 5, {{2, 0, 600}, {3, 2, 12}}, "fail: Level of a hero cannot exceed Player level"},
      {40, 40, {}, "fail: Level of a hero cannot exceed Player level"},  // at both caps: the player's first
      {45, 40, {}, "fail: Your hero has reached the maximum level"},
      {10, 5, {{2, 0, 600}, {3, 2, 12}}, "pass"},
      {10, 5, {{2, 0, 599}, {3, 2, 12}}, "fail: You don't have enough Gold"},
      {10, 5, {{2, 0, 600}, {3, 2, 11}}, "fail: You don't have enough XPotion"},
      {10, 5, {{2, 0, 600}, {3, 0, 12}}, "fail: You don't have enough XPotion"},  // potions of another sub-kind
      {10, 5, {{3, 2, 11}}, "fail: You don't have enough Gold"},                  // the first cost short speaks
      // From level 10 (reach 11): Gold 2200, XPotion 32, Gold 99, XPotion (sub-kind 0) 0; each cost
      // is compared alone, so 2200 Gold cover both Gold costs.
      {20, 10, {{2, 0, 2200}, {3, 2, 32}}, "pass"},
  };
  for (const auto& c : cases) {
    Player(c.player);
    Unlock({{501, 1, c.level, 1}});
    Hold(c.held);
    EXPECT_EQ(Describe(HeroLevelUpNotice(501).CheckHaveNotice()), c.expected) << c.player << " L" << c.level;
  }
  EXPECT_THROW(HeroLevelUpNotice(502).CheckHaveNotice(), engine::KeyNotFoundException);
}

TEST_F(HeroNoticesTest, HeroStarUpTestsTheMaximumThenThePlayersLevelThenShardsAndGold) {
  // Hero 1 (quality 1: max star 5); star 2, 3, 4, 5 need player level 1, 5, 10, 20.
  // From star 1: shards (sub-kind 1) 10, Gold 1000.9 -> 1000; from star 4: shards 100, Gold 15000.
  struct Case {
    int32_t player, star;
    std::vector<Resource> held;
    std::string expected;
  } cases[] = {
      {30, 5, {}, "fail: Your hero has reached the maximum star"},
      {19, 4, {{9, 1, 100}, {2, 0, 15000}}, "fail: Player level must reach to level 20"},
      {20, 4, {{9, 1, 100}, {2, 0, 15000}}, "pass"},
      {1, 1, {{9, 1, 10}, {2, 0, 1000}}, "pass"},
      {1, 1, {{9, 1, 9}, {2, 0, 1000}}, "fail: You don't have enough Hero Shard"},
      {1, 1, {{9, 12, 10}, {2, 0, 1000}}, "fail: You don't have enough Hero Shard"},  // another hero's shards
      {1, 1, {{9, 1, 10}, {2, 0, 999}}, "fail: You don't have enough Gold"},
  };
  for (const auto& c : cases) {
    Player(c.player);
    Unlock({{501, 1, 1, c.star}});
    Hold(c.held);
    EXPECT_EQ(Describe(HeroStarUpNotice(501).CheckHaveNotice()), c.expected) << c.player << " S" << c.star;
  }
}

TEST_F(HeroNoticesTest, CharacteristicsPassWithTheLevelUpOrElseTheStarUpAndFailWithoutAMessage) {
  struct Case {
    int32_t player, level, star;
    std::vector<Resource> held;
    std::string expected;
  } cases[] = {
      {10, 5, 5, {{2, 0, 600}, {3, 2, 12}}, "pass"},           // level-up
      {5, 5, 1, {{9, 1, 10}, {2, 0, 1000}}, "pass"},           // level at the player's: star-up
      {5, 5, 5, {{2, 0, 600}, {3, 2, 12}}, "fail"},            // both fail: no message
  };
  for (const auto& c : cases) {
    Player(c.player);
    Unlock({{501, 1, c.level, c.star}});
    Hold(c.held);
    EXPECT_EQ(Describe(CharacteristicsNotice(501).CheckHaveNotice()), c.expected) << c.level << " S" << c.star;
  }
}

TEST_F(HeroNoticesTest, HeroUnlockComparesShardsAndGoldOnly) {
  // Hero 2: 30 shards of sub-kind 12, 1000 Gold and 5 Diamonds (not compared); hero 4: nothing.
  struct Case {
    int32_t heroId;
    std::vector<Resource> held;
    std::string expected;
  } cases[] = {
      {2, {{9, 12, 30}, {2, 0, 1000}}, "pass"},
      {2, {{9, 12, 29}, {2, 0, 1000}}, "fail: You don't have enough Hero Shard"},
      {2, {{9, 12, 30}, {2, 0, 999}}, "fail: You don't have enough Gold"},
      {4, {}, "pass"},
  };
  HeroUnlockNotice notice(0);
  for (const auto& c : cases) {
    Hold(c.held);
    notice.SetHeroId(c.heroId);
    EXPECT_EQ(Describe(notice.CheckHaveNotice()), c.expected) << c.heroId;
    // The hero list's order uses the same rule.
    EXPECT_EQ(Palvex::GameData::HeroManager::HoldsHeroUnlockResources(c.heroId), c.expected == "pass") << c.heroId;
  }
  notice.SetHeroId(9);
  EXPECT_THROW(notice.CheckHaveNotice(), engine::KeyNotFoundException);
}

TEST_F(HeroNoticesTest, SkillLevelUpTestsTheHerosLevelBeforeTheMaximumThenBooksAndGold) {
  // Skill 1 (max level 10) needs the hero at 2 x (skill level + 1) - 3. From level 3 (reach 4): books
  // (sub-kind 1) 4.99 -> 4, Gold 2000.
  struct Case {
    int32_t heroLevel, skillLevel;
    std::vector<Resource> held;
    std::string expected;
  } cases[] = {
      {4, 3, {{11, 1, 4}, {2, 0, 2000}}, "fail: Your hero must reach level 5 to upgrade this skill"},
      {5, 3, {{11, 1, 4}, {2, 0, 2000}}, "pass"},
      {10, 10, {}, "fail: Your hero must reach level 19 to upgrade this skill"},  // at its maximum too
      {19, 10, {}, "fail: This skill has reached the maximum level"},
      {5, 3, {{11, 1, 3}, {2, 0, 2000}}, "fail: You don't have enough Book"},
      {5, 3, {{11, 0, 4}, {2, 0, 2000}}, "fail: You don't have enough Book"},  // books of another sub-kind
      {5, 3, {{11, 1, 4}, {2, 0, 1999}}, "fail: You don't have enough Gold"},
  };
  for (const auto& c : cases) {
    Player(40);
    Unlock({{501, 1, c.heroLevel, 1}});
    UnlockSkills({{1, c.skillLevel}});
    Hold(c.held);
    EXPECT_EQ(Describe(SkillLevelUpNotice(501, 1).CheckHaveNotice()), c.expected)
        << "hero L" << c.heroLevel << " skill L" << c.skillLevel;
  }
  EXPECT_THROW(SkillLevelUpNotice(501).CheckHaveNotice(), engine::ArgumentException);
  EXPECT_THROW(SkillLevelUpNotice(501, 2).CheckHaveNotice(), engine::KeyNotFoundException);  // not unlocked
}

TEST_F(HeroNoticesTest, SkillCompositesPassOnTheFirstUnlockedSkillThatCanRiseAndNeverGiveAMessage) {
  // Hero 1 at level 5 holding Gold 2000 and 4 books: skill 1 at level 3 can rise (needs hero level 5),
  // skill 2 at level 3 (needs level 4: books 4, Gold 2000) too; at level 9 skill 1 needs hero level 17.
  Player(40);
  Unlock({{501, 1, 5, 1}});
  Hold({{11, 1, 4}, {2, 0, 2000}});
  struct Case {
    std::vector<std::pair<int32_t, int32_t>> skills;
    std::string panel, skill1, skill2;
  } cases[] = {
      {{{1, 3}}, "pass", "pass", "fail"},         // skill 2 is not unlocked
      {{{1, 9}, {2, 3}}, "pass", "fail", "pass"},  // the second skill of the hero passes
      {{{1, 9}, {2, 9}}, "fail", "fail", "fail"},
      {{}, "fail", "fail", "fail"},
  };
  for (const auto& c : cases) {
    UnlockSkills(c.skills);
    const std::string what = std::to_string(c.skills.size()) + " skills";
    EXPECT_EQ(Describe(SkillListPanelNotice(501).CheckHaveNotice()), c.panel) << what;
    EXPECT_EQ(Describe(HeroHaveSkillLevelUpNotice(501).CheckHaveNotice()), c.panel) << what;
    EXPECT_EQ(Describe(SkillNotice(501, 1).CheckHaveNotice()), c.skill1) << what;
    EXPECT_EQ(Describe(SkillNotice(501, 2).CheckHaveNotice()), c.skill2) << what;
  }
}

TEST_F(HeroNoticesTest, HeroNoticeAsksCharacteristicsThenSkillsThenEachSlotsUpgradeOrEquipRule) {
  // Hero 1 unlocked as 501 at level 5, star 5, with the player at level 5: neither level-up nor
  // star-up can be done and no skill is unlocked, unless a case says otherwise. A sword (gear 1,
  // type 1) at level 2 rises with Gold 120 and 1 Scroll (reach 3: 40 x 3, 1.3 -> 1).
  struct Case {
    std::string what;
    int32_t player;
    std::vector<Resource> held;
    std::vector<std::shared_ptr<Palvex::GameData::Data::OwnedGear>> gears;
    std::string expected;
  } cases[] = {
      {"the level-up", 6, {{2, 0, 600}, {3, 2, 12}}, {}, "pass"},
      {"nothing to do", 5, {{2, 0, 120}, {10, 0, 1}}, {}, "fail"},
      {"an empty slot with gear to equip", 5, {}, {NewGear(1, 2, 1, 1)}, "pass"},
      {"a worn sword that can rise", 5, {{2, 0, 120}, {10, 0, 1}}, {NewGear(1, 1, 2, 1, 501)}, "pass"},
      {"a worn sword that cannot rise beside a free one", 5, {}, {NewGear(1, 1, 2, 1, 501), NewGear(2, 1, 1, 1)},
       "fail"},  // its slot is judged by the upgrade rule only
      {"a free sword worn by another hero", 5, {}, {NewGear(1, 1, 2, 1, 777)}, "fail"},
  };
  for (const auto& c : cases) {
    Player(c.player);
    Unlock({{501, 1, 5, 5}});
    Hold(c.held);
    Resources().SetOwnedGears(c.gears);
    EXPECT_EQ(Describe(HeroNotice(1).CheckHaveNotice()), c.expected) << c.what;
  }
  // A passing skill: hero level 5 lets skill 1 rise from level 3.
  Player(5);
  UnlockSkills({{1, 3}});
  Hold({{11, 1, 4}, {2, 0, 2000}});
  Resources().SetOwnedGears({});
  EXPECT_EQ(Describe(HeroNotice(1).CheckHaveNotice()), "pass");
}

TEST_F(HeroNoticesTest, LockedHeroesPassOnTheirUnlockAndHeroesNoticePassesOnTheFirstHeroThatDoes) {
  // Heroes in table order: 1, 2, 3, 4 (unlocking costs nothing), 5.
  Player(5);
  Unlock({{501, 1, 5, 5}});
  Hold({{9, 12, 29}, {2, 0, 1000}});
  HeroNotice hero(2);
  EXPECT_EQ(Describe(hero.CheckHaveNotice()), "fail");  // short of shards: no message
  EXPECT_EQ(Describe(HeroesNotice().CheckHaveNotice()), "pass");  // hero 4's unlock
  Hold({{9, 12, 30}, {2, 0, 1000}});
  EXPECT_EQ(Describe(hero.CheckHaveNotice()), "pass");
  hero.SetHeroId(4);
  EXPECT_EQ(Describe(hero.CheckHaveNotice()), "pass");

  // Hero 4 unlocked too, at its caps, with skill 40 at its maximum: no hero has anything to do.
  Hold({});
  Unlock({{501, 1, 5, 5}, {504, 4, 5, 5}});
  UnlockSkills({{40, 5}});
  EXPECT_EQ(Describe(HeroesNotice().CheckHaveNotice()), "fail");
  Player(6);  // hero 1 could rise, but holds nothing
  EXPECT_EQ(Describe(HeroesNotice().CheckHaveNotice()), "fail");
  Hold({{2, 0, 100000}, {3, 2, 100}});
  EXPECT_EQ(Describe(HeroesNotice().CheckHaveNotice()), "pass");
}

}  // namespace
