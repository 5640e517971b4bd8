/*
 * Checks that the table row types read JSON into the right fields and write it back without a
 * change. One static array of golden texts feeds a round trip over its entries, and two later
 * tests fetch some of the same texts by name through Golden to look at single fields after
 * parsing. The last test uses small inline texts for absent, unknown and wrongly typed members.
 * The array is constant and nothing else is shared, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "gamedata/tables/catalogue.h"

namespace {

using namespace Palvex::GameData::Data;

// Wrap appears only in the body and cannot be deduced, so each use names it. Every instantiation
// has the same signature, which lets one array hold round trips of different wrapper types.
template <class Wrap>
std::string RoundTrip(std::string_view text) {
  return engine::json::ToJson(engine::json::FromJson<Wrap>(text));
}

// The text serves as both input and expected output. The name is the key that Golden looks up and
// the label of a failed comparison.
struct GoldenTable {
  const char* name;
  std::function<std::string(std::string_view)> roundTrip;
  const char* text;
};

// One hand-written table file per owner, members in the rows' declared order: reading it and
// writing it back must give the same text, so every field name, order and type is checked.
const GoldenTable kGoldenTables[] = {
    {"SystemConfig", RoundTrip<DF_SystemConfigWrap>,
     R"({"SystemConfigs":[{"Name":"HeroPowerFormula","Desc":"Power of a hero","Value":"HP*0.5+ATK*2"}]})"},
    {"FeatureUnlock", RoundTrip<DF_FeatureUnlockWrap>,
     R"({"FeatureUnlocks":[{"Id":3,"Feature":"Arena","LevelToUnlock":10}]})"},
    {"TutorialStep", RoundTrip<DF_TutorialStepWrap>,
     R"({"TutorialSteps":[{"Id":4,"Name":"FightChapter1_DragHero1","Message":"Drag the hero to the pedestal","IsKey":true,"TutorialId":1}]})"},
    {"PlayerLevelUpExp", RoundTrip<DF_PlayerLevelUpExpWrap>,
     R"({"PlayerLevelUpExps":[{"MinLevel":2,"MaxLevel":10,"AmountByLevelFormula":"level*100"}]})"},
    {"ChapterPlay", RoundTrip<DF_ChapterPlayWrap>,
     R"({"ChapterPlays":[{"ChapterId":1,"MapBackground":"Forest","MapSources":["S1","S2"],"MapSinks":["G1"],)"
     R"("MapRoutes":["R1"],"MonsterWaves":[{"WaveNumber":1,"MonsterGenerators":[{"MapSource":"S1","Monsters":)"
     R"([{"MonsterId":7,"MonsterLevel":3,"MonsterCount":5,"StartTimeOffset":1500,"ReleaseTimeGap":800,)"
     R"("MapRoute":"R1"}]}]}]}]})"},
    {"ChapterReward", RoundTrip<DF_ChapterRewardWrap>,
     R"({"ChapterRewards":[{"ChapterId":2,"BonusGoods":{"Resources":[{"ResourceId":1,"ResourceSubtypeId":0}],)"
     R"("Gears":[]},"BaseGoods":{"Resources":[],"Gears":[{"GearId":11,"Level":1,"GearQualityId":2}]}}]})"},
    {"AchieveRewardResource", RoundTrip<DF_AchievementRewardResourceWrap>,
     R"({"AchieveRankRewards":[{"AchieveMilestoneRangeId":5,"Goods":{"Resources":[{"ResourceId":2,)"
     R"("ResourceSubtypeId":0,"Amount":500}],"Gears":[{"GearId":3,"Level":1,"Quality":2,"GearTypeId":4}]}}]})"},
    {"AchieveMilestoneRange", RoundTrip<DF_AchieveMilestoneRangeWrap>,
     R"({"AchieveMilestoneRanges":[{"AchieveCategoryId":1,"MilestoneRanges":[{"Id":1,"From":5,"To":50,"Step":5}]}]})"},
    {"ArenaRewardResource", RoundTrip<DF_ArenaRankRewardWrap>,
     R"({"ArenaRankRewards":[{"ArenaRankTierId":1,"Goods":{"Resources":[{"ResourceId":1,"ResourceSubtypeId":0,)"
     R"("Amount":300}],"Gears":[{"GearId":21,"Level":5,"GearQualityId":4}]}}]})"},
    {"ChallengeMonster", RoundTrip<DF_ChallengeMonsterWrap>,
     R"({"ChallengeMonsters":[{"ChallengeId":2,"Monsters":[{"MonsterId":9,"Level":12,"Count":3,"ReleaseTimeGap":400}]}]})"},
    {"HeroStarUpResource", RoundTrip<DF_HeroStarUpResourceWrap>,
     R"({"HeroStarUpResources":[{"HeroId":4,"RangeResources":[{"MinStar":2,"MaxStar":3,"Resources":[)"
     R"({"ResourceId":9,"ResourceSubtypeId":4,"AmountByStarFormula":"star*10"}]}]}]})"},
    {"HeroCategory", RoundTrip<DF_HeroCategoryWrap>,
     R"({"HeroCategories":[{"Id":7,"Name":"Sky","Desc":"","Image":"cat7.png","Color":{"r":12,"g":34,"b":56,"a":255}}]})"},
    {"Skill", RoundTrip<DF_SkillWrap>,
     R"({"Skills":[{"Id":101,"Name":"Fireball","Desc":"Deals {dmg}","SkillType":1,"SkillUsage":3,"SkillHowTo":3,)"
     R"("Image":"s101.png","Prefab":"Skill101.prefab","HeroId":4,"HeroLevelToUnlock":10,)"
     R"("HeroLevelToUpgradeFormula":"Skill_Level*5","MaxLevel":20}]})"},
    {"GearQuality", RoundTrip<DF_GearQualityWrap>,
     R"({"GearQualities":[{"Id":3,"Name":"Rare","Desc":"","Image":"q3.png","MaxLevel":40,"CombineRate":60,)"
     R"("MultiplyFactor":1.1}]})"},
    {"GearAttributeValue", RoundTrip<DF_GearAttributeValueWrap>,
     R"({"GearAttributeValues":[{"GearId":11,"AttributeValues":[{"UnlockGearQualityId":1,"GearAttributeId":3,)"
     R"("ValueByLevelFormula":"level*2.5"}]}]})"},
    {"Chest", RoundTrip<DF_ChestWrap>,
     R"({"Chests":[{"Id":3,"Name":"GoldenChest","Desc":"","FxChest":"FxGold","Image":"c3.png",)"
     R"("OpenImage":"c3_open.png","KeysToUnlock":2}]})"},
    {"AdsTicketBossCastleReward", RoundTrip<DF_AdsTicketBossCastleRewardWrap>,
     R"({"AdsTicketBossCastleRewards":[{"PlayerLevelFrom":1,"PlayerLevelTo":20,"AmountMinFormula":1,"AmountMaxFormula":3}]})"},
};

// Scans for an exact name. An unknown name records a failure and yields an empty object that still
// parses, so the caller's own size assertion or at(0) ends the test instead of a null pointer.
const char* Golden(std::string_view name) {
  for (const auto& t : kGoldenTables) {
    // The string_view operand makes this a comparison of characters, not of pointers.
    if (name == t.name) return t.text;
  }
  // The fatal assertion macros return void, so a function with a result has to use the non-fatal
  // one.
  ADD_FAILURE() << "no golden table " << name;
  return "{}";
}

TEST(TableRows, GoldenFilesReadAndWriteBackUnchanged) {
  for (const auto& t : kGoldenTables) {
    // The comparison is character by character, so the golden texts must stay compact, with no
    // spaces between members, and a number such as 1.1 must come back as 1.1 without added digits.
    // EXPECT lets the remaining tables run after a mismatch.
    EXPECT_EQ(t.roundTrip(t.text), t.text) << t.name;
  }
}

TEST(TableRows, NestedWaveRowsLandInTheirFields) {
  auto w = engine::json::FromJson<DF_ChapterPlayWrap>(Golden("ChapterPlay"));
  // Must be fatal, because indexing an empty vector on the next line would be undefined.
  ASSERT_EQ(w.ChapterPlays.size(), 1u);
  const auto& play = w.ChapterPlays[0];
  // The outer parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(play.MapSources, (std::vector<std::string>{"S1", "S2"}));
  ASSERT_EQ(play.MonsterWaves.size(), 1u);
  const auto& group = play.MonsterWaves[0].MonsterGenerators.at(0).Monsters.at(0);
  // The five numbers in this golden group all differ (7, 3, 5, 1500, 800), so a value that lands
  // in a neighbouring field shows up.
  EXPECT_EQ(group.MonsterId, 7);
  EXPECT_EQ(group.MonsterCount, 5);
  EXPECT_EQ(group.StartTimeOffset, 1500);
  EXPECT_EQ(group.MapRoute, "R1");
}

TEST(TableRows, GoodsAndColoursReadIntoGameRecords) {
  auto rewards = engine::json::FromJson<DF_AchievementRewardResourceWrap>(Golden("AchieveRewardResource"));
  const auto& goods = rewards.AchieveRankRewards.at(0).Goods;
  // The braces follow the member order of the golden text: id 2, subtype 0, amount 500.
  EXPECT_EQ(goods.Resources, (std::vector<Resource>{{2, 0, 500}}));
  EXPECT_EQ(goods.Gears, (std::vector<Gear>{{3, 1, 2, 4}}));
  // One resource row and one gear row give 2; the amount of 500 plays no part.
  EXPECT_EQ(goods.Count(), 2);

  auto categories = engine::json::FromJson<DF_HeroCategoryWrap>(Golden("HeroCategory"));
  EXPECT_EQ(categories.HeroCategories.at(0).Color, (Color32{12, 34, 56, 255}));

  auto qualities = engine::json::FromJson<DF_GearQualityWrap>(Golden("GearQuality"));
  // 1.1 has no exact binary form, so the comparison allows a few units in the last place.
  EXPECT_FLOAT_EQ(qualities.GearQualities.at(0).MultiplyFactor, 1.1f);
}

TEST(TableRows, MissingMembersKeepDefaultsAndWrongKindsFail) {
  // The row has one member the type does not know, which must be skipped, and lacks most of those
  // it does know.
  auto w = engine::json::FromJson<DF_SkillWrap>(R"({"Skills":[{"Id":5,"Unknown":1}]})");
  ASSERT_EQ(w.Skills.size(), 1u);
  EXPECT_EQ(w.Skills[0].Id, 5);
  EXPECT_EQ(w.Skills[0].HeroId, 0);
  EXPECT_TRUE(w.Skills[0].Name.empty());
  // An object where a list is expected must raise, not be taken as a list of one row. The next
  // check does the same for a number given to a string member.
  EXPECT_THROW(engine::json::FromJson<DF_SkillWrap>(R"({"Skills":{"Id":5}})"), engine::json::JsonException);
  EXPECT_THROW(engine::json::FromJson<DF_SkillWrap>(R"({"Skills":[{"Name":5}]})"), engine::json::JsonException);
}

}  // namespace
