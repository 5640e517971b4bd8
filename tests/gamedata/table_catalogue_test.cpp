/*
 * Checks the compile-time catalogue of static tables against a layout written out by hand, so that
 * a moved, renamed or rekeyed table shows up as a mismatch. The same data is approached from two
 * sides: as the run-time array kCatalogue, walked by index, and as type lists walked by
 * ForEachTable, which give Table<Row> its constants and member pointers. The tests tie the two
 * together through the order, the owner counts and the total of 57, so adding a table means
 * changing the expected lines, the count of its owner and both totals.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <type_traits>

#include "gamedata/tables/catalogue.h"

namespace {

using namespace Palvex::GameData::Tables;

// Gives the last word of an expected line from the container, its key and its second index. Skill,
// a dictionary by Id with rows grouped by HeroId, becomes "dict:Id+grouped:HeroId"; an array
// without a key is just "array".
std::string Kind(const TableInfo& t) {
  std::string s = t.container == ContainerKind::Array ? "array" : "dict";
  // The key is tested apart from the container because an array can name one too: SystemConfig
  // gives "array:Name".
  if (!t.key.empty()) s += ":" + std::string(t.key);
  if (t.second == SecondIndex::Unique) s += "+unique:" + std::string(t.secondKey);
  if (t.second == SecondIndex::Grouped) s += "+grouped:" + std::string(t.secondKey);
  return s;
}

// The catalogue as the game's table files are laid out: file, wrapper, member, row, container.
constexpr const char* kExpected[] = {
    "SystemConfig DF_SystemConfigWrap SystemConfigs DF_SystemConfig array:Name",
    "FeatureUnlock DF_FeatureUnlockWrap FeatureUnlocks DF_FeatureUnlock array:Id",
    "Tutorial DF_TutorialWrap Tutorials DF_Tutorial dict:Id",
    "TutorialStep DF_TutorialStepWrap TutorialSteps DF_TutorialStep dict:Id",
    "PlayerLevelUpExp DF_PlayerLevelUpExpWrap PlayerLevelUpExps DF_PlayerLevelUpExp array",
    "Act DF_ActWrap Acts DF_Act array",
    "Chapter DF_ChapterWrap Chapters DF_Chapter array",
    "ChapterPlay DF_ChapterPlayWrap ChapterPlays DF_ChapterPlay array",
    "Monster DF_MonsterWrap Monsters DF_Monster array",
    "MapBackground DF_MapBackgroundWrap MapBackgrounds DF_MapBackground array",
    "MonsterAttribute DF_MonsterAttributeWrap MonsterAttributes DF_MonsterAttribute array",
    "MonsterAttributeValue DF_MonsterAttributeValueWrap MonsterAttributeValues DF_MonsterAttributeValue array",
    "ChapterReward DF_ChapterRewardWrap ChapterRewards DF_ChapterReward array",
    "ChapterMonster DF_ChapterMonsterWrap ChapterMonsters DF_ChapterMonster array",
    "Campaign DF_CampaignWrap Campaigns DF_Campaign array",
    "QuestTask DF_QuestWrap QuestTasks DF_QuestTask dict:Id",
    "QuestMilestone DF_QuestMilestoneWrap QuestMilestones DF_QuestMilestone dict:Id",
    "AchieveCategory DF_AchievementCategoryWrap AchieveCategories DF_AchievementCategory dict:Id",
    "AchieveMilestoneRange DF_AchieveMilestoneRangeWrap AchieveMilestoneRanges DF_AchieveMilestoneRange "
    "dict:AchieveCategoryId",
    "AchieveRewardResource DF_AchievementRewardResourceWrap AchieveRankRewards DF_AchievementRewardResource "
    "dict:AchieveMilestoneRangeId",
    "ArenaRankTier DF_ArenaRankTierWrap ArenaRankTiers DF_ArenaRankTier dict:Id",
    "ArenaRewardResource DF_ArenaRankRewardWrap ArenaRankRewards DF_ArenaRankReward dict:ArenaRankTierId",
    "Challenge DF_ChallengeWrap Challenges DF_Challenge dict:Id",
    "ChallengeMonster DF_ChallengeMonsterWrap ChallengeMonsters DF_ChallengeMonster dict:ChallengeId",
    "BossCastle DF_BossCastleWrap BossCastles DF_BossCastle dict:Id",
    "BossCastleMonster DF_BossCastleMonsterWrap BossCastleMonsters DF_BossCastleMonster dict:BossCastleId",
    "Hero DF_HeroWrap Heroes DF_Hero dict:Id",
    "HeroLevelUpResource DF_HeroLevelUpResourceWrap HeroLevelUpResources DF_HeroLevelUpResource array",
    "HeroStarUpResource DF_HeroStarUpResourceWrap HeroStarUpResources DF_HeroStarUpResource dict:HeroId",
    "HeroStarUpPlayerLevel DF_HeroStarUpPlayerLevelWrap HeroStarUpPlayerLevels DF_HeroStarUpPlayerLevel dict:Star",
    "HeroAttribute DF_HeroAttributeWrap HeroAttributes DF_HeroAttribute array",
    "HeroAttributeValue DF_HeroAttributeValueWrap HeroAttributeValues DF_HeroAttributeValue dict:HeroId",
    "HeroCategory DF_HeroCategoryWrap HeroCategories DF_HeroCategory dict:Id",
    "HeroQuality DF_HeroQualityWrap HeroQualities DF_HeroQuality dict:Id",
    "HeroUnlockResource DF_HeroUnlockResourceWrap HeroUnlockResources DF_HeroUnlockResource dict:HeroId",
    "Skill DF_SkillWrap Skills DF_Skill dict:Id+grouped:HeroId",
    "SkillEffect DF_SkillEffectWrap SkillEffects DF_SkillEffect dict:Id",
    "SkillAttribute DF_SkillAttributeWrap SkillAttributes DF_SkillAttribute dict:Id",
    "SkillAttributeValue DF_SkillAttributeValueWrap SkillAttributeValues DF_SkillAttributeValue dict:SkillId",
    "SkillAttributeHeroAttributeChange DF_SkillAttributeHeroAttributeChangeWrap SkillAttributeHeroAttributeChanges "
    "DF_SkillAttributeHeroAttributeChange dict:SkillAttributeId",
    "SkillLevelUpResource DF_SkillLevelUpResourceWrap SkillLevelUpResources DF_SkillLevelUpResource array",
    "Resource DF_ResourceWrap Resources DF_Resource dict:Id",
    "ResourceAttribute DF_ResourceAttributeWrap ResourceAttributes DF_ResourceAttribute dict:Id",
    "Gear DF_GearWrap Gears DF_Gear dict:Id",
    "GearLevelUpResource DF_GearLevelUpResourceWrap GearLevelUpResources DF_GearLevelUpResource array",
    "HeroShard DF_HeroShardWrap HeroShards DF_HeroShard dict:Id+unique:HeroId",
    "Book DF_BookWrap Books DF_Book dict:Id",
    "GearAttribute DF_GearAttributeWrap GearAttributes DF_GearAttribute dict:Id",
    "GearType DF_GearTypeWrap GearTypes DF_GearType dict:Id",
    "GearQuality DF_GearQualityWrap GearQualities DF_GearQuality dict:Id",
    "GearAttributeValue DF_GearAttributeValueWrap GearAttributeValues DF_GearAttributeValue dict:GearId",
    "GearAttributeHeroAttributeChange DF_GearAttributeHeroAttributeChangeWrap GearAttributeHeroAttributeChanges "
    "DF_GearAttributeHeroAttributeChange dict:GearAttributeId",
    "Gem DF_GemWrap Gems DF_Gem dict:Id",
    "GearCombineResource DF_GearCombineResourceWrap GearCombineResources DF_GearCombineResource dict:GearQualityId",
    "Chest DF_ChestWrap Chests DF_Chest dict:Id",
    "AdsTicketBossCastleReward DF_AdsTicketBossCastleRewardWrap AdsTicketBossCastleRewards "
    "DF_AdsTicketBossCastleReward array",
    "AdsKeyLootFightReward DF_AdsKeyLootFightRewardWrap AdsKeyLootFightRewards DF_AdsKeyLootFightReward array",
};

TEST(TableCatalogue, ListsTheTablesInStartUpOrderWithTheirWrappersAndContainers) {
  // This has to be an ASSERT: the loop below indexes kExpected by catalogue position, and a longer
  // catalogue would read past its end.
  ASSERT_EQ(std::size(kExpected), kCatalogue.size());
  for (std::size_t i = 0; i < kCatalogue.size(); ++i) {
    const auto& t = kCatalogue[i];
    // The five parts are joined by single blanks, as in kExpected, so one comparison covers them
    // all and a failure prints the whole entry.
    std::string got = std::string(t.file) + " " + std::string(t.wrapper) + " " + std::string(t.member) + " " +
                      std::string(t.row) + " " + Kind(t);
    EXPECT_EQ(got, kExpected[i]) << "entry " << i;
  }
}

TEST(TableCatalogue, NumbersEachOwnersLoadsFromOneInOwnerOrder) {
  // Tables per owner in start-up order: system config, tutorial, player, tower defence, quest,
  // squad battle, hero, resource, ads.
  const int expectedCounts[] = {2, 2, 1, 10, 5, 6, 15, 14, 2};
  std::size_t i = 0;
  for (std::size_t o = 0; o < kTableOwners.size(); ++o) {
    // n starts again at 1 for each owner while i runs on through the catalogue. The six owners
    // before the heroes take 2+2+1+10+5+6 = 26 entries, so entry 26 must be a hero table with
    // order 1, and entry 40 the fifteenth.
    for (int n = 1; n <= expectedCounts[o]; ++n, ++i) {
      // Counts that add up to more than the catalogue holds stop here instead of indexing beyond
      // it.
      ASSERT_LT(i, kCatalogue.size());
      EXPECT_EQ(kCatalogue[i].owner, kTableOwners[o]) << kCatalogue[i].file;
      EXPECT_EQ(kCatalogue[i].order, n) << kCatalogue[i].file;
    }
  }
  // Ending exactly at the size shows that no entry is left over after the last owner.
  EXPECT_EQ(i, kCatalogue.size());
  // The set drops repeats, so equal sizes mean that no file is listed twice.
  std::set<std::string_view> files;
  for (const auto& t : kCatalogue) files.insert(t.file);
  EXPECT_EQ(files.size(), kCatalogue.size());
}

TEST(TableCatalogue, OwnerListsAreTheCatalogueSlices) {
  std::size_t total = 0;
  // Only the type of the argument matters: its static size is added, and the empty list object
  // exists to let the type be deduced.
  auto count = [&](auto list) { total += decltype(list)::size; };
  count(OwnerTables<TableOwner::SystemConfig>::type{});
  count(OwnerTables<TableOwner::Tutorial>::type{});
  count(OwnerTables<TableOwner::Player>::type{});
  count(OwnerTables<TableOwner::TDBattle>::type{});
  count(OwnerTables<TableOwner::Quest>::type{});
  count(OwnerTables<TableOwner::VSBattle>::type{});
  count(OwnerTables<TableOwner::Hero>::type{});
  count(OwnerTables<TableOwner::Resource>::type{});
  count(OwnerTables<TableOwner::Ads>::type{});
  EXPECT_EQ(total, 57u);

  std::vector<std::string_view> heroFiles;
  // The lambda takes no argument, only the row type, and is called once per table in list order,
  // so heroFiles records that order.
  ForEachTable(HeroTables{}, [&]<class Row>() {
    EXPECT_EQ(Table<Row>::Owner, TableOwner::Hero);
    heroFiles.push_back(Table<Row>::File);
  });
  ASSERT_EQ(heroFiles.size(), 15u);
  // The first and last names fix which stretch of the catalogue the list covers: entries 26 to 40
  // of the expected layout.
  EXPECT_EQ(heroFiles.front(), "Hero");
  EXPECT_EQ(heroFiles.back(), "SkillLevelUpResource");
}

TEST(TableCatalogue, AddressesAreUnderTheDatabaseFolder) {
  // The address comes from the file name, not the row type. The two agree for DF_Hero apart from
  // the prefix, but DF_AchievementRewardResource lives in AchieveRewardResource, so the second
  // check would catch an address built from the row name.
  EXPECT_EQ(Table<Palvex::GameData::Data::DF_Hero>::Address, "Assets/Database/Hero.json.bytes");
  EXPECT_EQ(Table<Palvex::GameData::Data::DF_AchievementRewardResource>::Address,
            "Assets/Database/AchieveRewardResource.json.bytes");
  for (const auto& table : kCatalogue) EXPECT_EQ(table.address, TableAddress(table.file)) << table.file;
}

// Every wrapper reads and writes its rows under the member the catalogue names, and every
// dictionary key is a 32-bit integer field of the row.
TEST(TableCatalogue, EveryWrapperUsesItsCatalogueMemberAndIntegerKeys) {
  // Counts the visits, since a walk over an empty list would otherwise pass without checking a
  // single table.
  int checked = 0;
  ForEachTable(Catalogue{}, [&]<class Row>() {
    using T = Table<Row>;
    const std::string member(T::Member);
    typename T::Wrap empty;
    // A wrapper without rows still writes its member with an empty array, which shows the name
    // used for writing.
    EXPECT_EQ(WriteTable<Row>(empty), "{\"" + member + "\":[]}") << T::File;

    // Two rows sit under the right member and one under "Other". A size of 2 shows that the rows
    // come from the named member and that an unknown one is skipped; the rows are bare objects, so
    // no field is required.
    auto two = ReadTable<Row>("{\"" + member + "\":[{},{}],\"Other\":[{}]}");
    EXPECT_EQ((two.*T::Rows).size(), 2u) << T::File;

    // The key is examined only for dictionaries, which leaves out arrays such as SystemConfig with
    // its key Name. A key of another type stops the build rather than failing the test.
    if constexpr (T::Container == ContainerKind::Dictionary) {
      static_assert(std::is_same_v<std::remove_cvref_t<decltype(std::declval<Row>().*T::Key)>, int32_t>);
    }
    // Of the tables in kExpected, Skill and HeroShard have a second index; both use HeroId.
    if constexpr (T::Second != SecondIndex::None) {
      static_assert(std::is_same_v<std::remove_cvref_t<decltype(std::declval<Row>().*T::SecondKey)>, int32_t>);
    }
    ++checked;
  });
  EXPECT_EQ(checked, 57);
}

}  // namespace
