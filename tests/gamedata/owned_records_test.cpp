// The player-owned records: resources and rewards with their keys, signs and conversions; heroes,
// skills and gears with the lists they derive from the tables (golden values from a float32
// emulation in python, written beside each case); owned chests and their removal rules.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/exceptions.h"
#include "gamedata/core/goods.h"
#include "gamedata/data/hero.h"
#include "gamedata/data/owned_chest.h"
#include "gamedata/data/owned_gear.h"
#include "gamedata/messages/shared.h"
#include "gamedata/tables/hero_tables.h"
#include "gamedata/tables/resource_tables.h"
#include "gamedata/tables/td_battle_tables.h"
#include "rules_fixture.h"

namespace {

using namespace Palvex::GameData;
using namespace Palvex::GameData::Data;
namespace Response = Palvex::RestClient::Response;
using gamedata_test::ProvideTable;

std::vector<float> Values(const std::vector<HeroAttribute>& list) {
  std::vector<float> out;
  for (const auto& a : list) out.push_back(a.Value);
  return out;
}

TEST(OwnedGoods, ServerRecordsConvertWithTheirSignsAndChestsBecomeChestResources) {
  EXPECT_EQ(static_cast<Resource>(Response::Resource{2, 0, -150}), (Resource{2, 0, -150}));
  EXPECT_EQ(static_cast<Resource>(Response::Resource{9, 12, 40}), (Resource{9, 12, 40}));
  // Whatever the owned id and the time left.
  EXPECT_EQ(static_cast<Resource>(Response::OwnedChest{77, 3, 3600}), (Resource{8, 3, 1}));
  EXPECT_EQ(static_cast<Resource>(Response::OwnedChest{0, 5, -1}), (Resource{8, 5, 1}));
}

TEST(OwnedGoods, OwnedResourceKeysAreKindTimesAThousandPlusSubKind) {
  struct Case {
    int32_t kind, subKind, key;
  } cases[] = {{2, 0, 2000}, {9, 12, 9012}, {9, 105, 9105}, {13, 4, 13004}, {0, 0, 0}};
  for (const auto& c : cases) EXPECT_EQ(OwnedResourceKey(c.kind, c.subKind), c.key) << c.kind << "/" << c.subKind;
  EXPECT_EQ(OwnedResourceKey(Resource{9, 12, -3}), 9012);
}

TEST(OwnedGoods, RewardsCountBothListsAndChapterRewardsShowNoAmountsNorGearTypes) {
  EXPECT_EQ(Reward().Count(), 0);
  EXPECT_TRUE(Reward().Resources.empty());
  EXPECT_EQ(Reward(std::vector<Gear>{{1, 1, 1, 1}, {2, 1, 1, 2}}).Count(), 2);
  EXPECT_EQ(Reward(std::vector<Resource>{{2, 0, 5}}, std::vector<Gear>{{1, 1, 1, 1}}).Count(), 2);

  DF_ChapterReward::Reward row;
  row.Resources = {{2, 0}, {9, 4}};
  row.Gears = {{7, 3, 2}};
  auto goods = static_cast<Reward>(row);
  EXPECT_EQ(goods.Resources, (std::vector<Resource>{{2, 0, -1}, {9, 4, -1}}));
  EXPECT_EQ(goods.Gears, (std::vector<Gear>{{7, 3, 2, -1}}));
  EXPECT_EQ(goods.Count(), 3);
}

using OwnedRecordsTest = gamedata_test::LoadedRulesTest;

// Hero 1, attributes in its row's order: CRIT DMG, HP, ATK Speed, ATK, DEF, CRIT Rate, Burst.
// python: f32 of HP 100+12.5L+40S, ATK Speed 0.7+0.1S, ATK 20+3L+2S, DEF 5+L/3, CRIT DMG
// 1.5 ATK (Burst reads 0), Burst CRIT_DMG+HP/100.
TEST_F(OwnedRecordsTest, HeroesHoldTheBaseAttributesOfTheirLevelAndStar) {
  const std::vector<int32_t> ids = {6, 1, 2, 3, 4, 5, 7};
  UnlockedHero hero(501, 1, 10, 2);
  EXPECT_EQ(hero.UnlockedHeroId(), 501);
  std::vector<int32_t> got;
  for (const auto& a : hero.HeroAttributes()) got.push_back(a.HeroAttributeId);
  EXPECT_EQ(got, ids);
  // L10 S2: 81, 305, 0.899999976, 54, 8.33333302, 5, 84.0500031
  EXPECT_EQ(Values(hero.HeroAttributes()), (std::vector<float>{81, 305, 0.899999976f, 54, 8.33333302f, 5, 84.0500031f}));

  hero.SetLevel(11);  // L11 S2: 85.5, 317.5, 0.899999976, 57, 8.66666698, 5, 88.6750031
  EXPECT_EQ(hero.Level(), 11);
  EXPECT_EQ(Values(hero.HeroAttributes()), (std::vector<float>{85.5f, 317.5f, 0.899999976f, 57, 8.66666698f, 5, 88.6750031f}));

  hero.SetStar(3);  // L11 S3: ATK 59, HP 357.5, ATK Speed 1, CRIT DMG 88.5, Burst 92.075
  EXPECT_EQ(hero.Star(), 3);
  EXPECT_EQ(hero.HeroAttributes()[3].Value, 59);
  EXPECT_EQ(hero.HeroAttributes()[2].Value, 1);

  // The given attributes are kept as given.
  UnlockedHero given(502, 1, 10, 2, {{3, 1.5f}});
  EXPECT_EQ(Values(given.HeroAttributes()), (std::vector<float>{1.5f}));
}

TEST_F(OwnedRecordsTest, ARecomputationThatFailsLeavesTheRecordAsItWas) {
  // Hero 9 has no attribute row: its records can only be made from given attributes.
  UnlockedHero hero(7, 9, 4, 1, {{1, 10}});
  EXPECT_THROW(hero.SetLevel(5), engine::KeyNotFoundException);
  EXPECT_THROW(hero.SetStar(2), engine::KeyNotFoundException);
  EXPECT_EQ(hero.Level(), 4);
  EXPECT_EQ(hero.Star(), 1);
  EXPECT_EQ(Values(hero.HeroAttributes()), (std::vector<float>{10}));
  EXPECT_THROW(UnlockedHero(8, 9, 1, 1), engine::KeyNotFoundException);

  UnlockedSkill skill(40, 1, 3);
  OwnedGear gear(900, 1, 5, 3, 0);
  // The next start-up's tables lack the rows.
  ProvideTable<DF_SkillAttributeValue>("[]");
  ProvideTable<DF_GearAttributeValue>("[]");
  LoadTables();
  EXPECT_THROW(skill.SetLevel(4), engine::KeyNotFoundException);
  EXPECT_EQ(skill.Level(), 3);
  EXPECT_EQ(skill.SkillAttributeValues().size(), 3u);
  EXPECT_THROW(gear.ChangeLevel(6), engine::KeyNotFoundException);
  EXPECT_EQ(gear.Level, 5);
  EXPECT_EQ(gear.GearAttributeValues.size(), 3u);
}

// Skill 1: countdown 10 - level/4, duration 2 + 0.3 level, chance 30 (python f32: L3 9.25,
// 2.9000001; L4 9, 3.20000005).
TEST_F(OwnedRecordsTest, SkillsHoldTheirValuesAtTheirLevelAndFindThemByIdOrPlaceholder) {
  UnlockedSkill skill(40, 1, 3);
  EXPECT_EQ(skill.SkillAttributeValues(),
            (std::vector<SkillAttributeValue>{{1, 9.25f, false, "{0}"}, {19, 2.9000001f, false, "{1}"}, {21, 30, true, ""}}));
  skill.SetLevel(4);
  EXPECT_EQ(skill.Level(), 4);
  EXPECT_EQ(skill.GetAttributeValue(19).Value, 3.20000005f);
  EXPECT_EQ(skill.GetAttributeValue("{0}").Value, 9);
  EXPECT_EQ(skill.GetAttributeValue("").SkillAttributeId, 21);
  EXPECT_EQ(skill.GetAttributeValues({"{1}", "{0}", "{7}"}).size(), 2u);
  EXPECT_EQ(skill.GetAttributeValues({"{0}"})[0].SkillAttributeId, 1);
  EXPECT_TRUE(skill.GetAttributeValues({"{9}"}).empty());

  auto message = [](auto&& call) {
    try {
      call();
    } catch (const engine::IndexOutOfRangeException& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  EXPECT_EQ(message([&] { skill.GetAttributeValue(8); }), "unlockedSkill 40 skill 1 doesn't have attribute 8");
  EXPECT_EQ(message([&] { skill.GetAttributeValue("{3}"); }),
            "unlockedSkill 40 skill 1 doesn't have attribute with format {3}");
  // Placeholders compare exactly.
  EXPECT_EQ(message([&] { skill.GetAttributeValue(" {0}"); }),
            "unlockedSkill 40 skill 1 doesn't have attribute with format  {0}");
}

// Gear 1 lists its attributes unlocking at 4, 1, 3; python f32 of factor x formula:
// L5 Q3 (1.6): 32, 2.4000001, 4; L6 Q3: 35.2000008, 2.4000001, 4.15999985.
TEST_F(OwnedRecordsTest, GearsTakeTheirTypeAndEveryAttributeByUnlockingQuality) {
  OwnedGear gear(900, 1, 5, 3, 501);
  EXPECT_EQ(gear.GearTypeId, 1);
  EXPECT_EQ(gear.WornUnlockedHeroId, 501);
  EXPECT_EQ(gear.GearAttributeValues,
            (std::vector<GearAttributeValue>{{3, 32, true, 1}, {5, 2.4000001f, true, 3}, {8, 4, false, 4}}));
  gear.ChangeLevel(6);
  EXPECT_EQ(gear.Level, 6);
  EXPECT_EQ(gear.GearAttributeValues,
            (std::vector<GearAttributeValue>{{3, 35.2000008f, true, 1}, {5, 2.4000001f, true, 3}, {8, 4.15999985f, false, 4}}));
  EXPECT_EQ(OwnedGear(901, 2, 3, 2, 0).GearAttributeValues, (std::vector<GearAttributeValue>{{1, 112.5f, true, 1}}));
  // A gear or quality the tables lack.
  EXPECT_THROW(OwnedGear(902, 8, 1, 1, 0), engine::KeyNotFoundException);
  EXPECT_THROW(OwnedGear(903, 1, 1, 6, 0), engine::KeyNotFoundException);
}

class OwnedChestsTest : public gamedata_test::GameDataTest {
 protected:
  static OwnedChest Chest(int32_t id, int32_t seconds) { return {id, 1, Palvex::GameData::Data::TimeCountdown(seconds)}; }
  static std::vector<int32_t> Ids(const OwnedChestData& data) {
    std::vector<int32_t> out;
    for (const auto& c : data.ReadOnlyOwnedChests()) out.push_back(c.OwnedChestId);
    return out;
  }
};

TEST_F(OwnedChestsTest, ChestsAreFoundRemovedAndAddedByTheirRules) {
  std::string param = "no error";
  try {
    OwnedChestData missing{std::optional<std::vector<OwnedChest>>()};
  } catch (const engine::ArgumentNullException& e) {
    param = e.ParamName();
  }
  EXPECT_EQ(param, "ownedChests");

  OwnedChestData data(std::vector<OwnedChest>{Chest(1, 60), Chest(2, 60), Chest(3, 60)});
  EXPECT_EQ(data.GetOwnedChest(2).OwnedChestId, 2);
  // An unknown id reads as the empty chest, already elapsed.
  const auto none = data.GetOwnedChest(99);
  EXPECT_EQ(none.OwnedChestId, 0);
  EXPECT_EQ(none.ChestId, 0);
  EXPECT_TRUE(none.TimeCountdown.IsZero());

  data.CheckNRemoveOwnedChest(99);
  EXPECT_EQ(Ids(data), (std::vector<int32_t>{1, 2, 3}));
  data.CheckNRemoveOwnedChest(2);
  data.CheckNRemoveOwnedChest(2);
  EXPECT_EQ(Ids(data), (std::vector<int32_t>{1, 3}));
  data.AddOwnedChest({Chest(7, 5), Chest(8, 60)});
  EXPECT_EQ(Ids(data), (std::vector<int32_t>{1, 3, 7, 8}));
}

TEST_F(OwnedChestsTest, TheExpirySweepRemovesEveryChestAtZeroAndKeepsTheOthersInOrder) {
  OwnedChestData data(std::vector<OwnedChest>{Chest(1, 30), Chest(2, 0), Chest(3, 90), Chest(4, -5), Chest(5, 32)});
  data.CheckNRemoveChestsExpired();
  EXPECT_EQ(Ids(data), (std::vector<int32_t>{1, 3, 5}));
  // 30.5 s later chest 1 has no whole second left (-0.5 cuts to 0); chest 5 still has 1.5.
  harness_.Advance(30.5);
  data.CheckNRemoveChestsExpired();
  EXPECT_EQ(Ids(data), (std::vector<int32_t>{3, 5}));
}

}  // namespace
