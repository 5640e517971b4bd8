// The tower-defence campaign state: table lookups and their not-found errors, monster attributes,
// the progress of acts and chapters with a won chapter's unlocks, the last act per campaign, the
// pedestal history and the two caches.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/exceptions.h"
#include "foundation/common/exceptions.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "gamedata_fixture.h"

namespace {

using namespace Palvex::GameData;
using namespace Palvex::GameData::Data;
using gamedata_test::ProvideEmptyTables;
using gamedata_test::ProvideTable;
namespace fs = std::filesystem;

// Campaign 1: act 1 (chapters 101, 102), act 2 (chapter 103); campaign 2: act 3 (chapter 201).
class TDBattleStateTest : public gamedata_test::GameDataTest {
 protected:
  // The order matters: the base fixture first, then empty tables for everything, then the rows
  // these tests need, and the load last because the lookups read what it loaded.
  void SetUp() override {
    GameDataTest::SetUp();
    ProvideEmptyTables();
    ProvideTable<DF_Campaign>(R"([{"Id":1,"Name":"Light"},{"Id":2,"Name":"Dark"}])");
    ProvideTable<DF_Act>(R"([{"Id":1,"CampaignId":1},{"Id":2,"CampaignId":1},{"Id":3,"CampaignId":2}])");
    // Chapter 900 names act 9, which has no row. It still counts among the five chapters and feeds
    // the case where turning a chapter row into progress fails.
    ProvideTable<DF_Chapter>(
        R"([{"Id":101,"ActId":1},{"Id":102,"ActId":1},{"Id":103,"ActId":2},{"Id":201,"ActId":3},{"Id":900,"ActId":9}])");
    ProvideTable<DF_ChapterPlay>(R"([{"ChapterId":101,"MapBackground":"Forest","MapSinks":["Gate"]}])");
    ProvideTable<DF_ChapterMonster>(R"([{"ChapterId":101,"Monsters":[{"MonsterId":5,"Level":2}]}])");
    ProvideTable<DF_ChapterReward>(R"([{"ChapterId":101,"BaseGoods":{"Resources":[{"ResourceId":2}],"Gears":[]}}])");
    // Two rows share id 5 so that a lookup can prove it returns the first one.
    ProvideTable<DF_Monster>(R"([{"Id":5,"Name":"Slime"},{"Id":5,"Name":"Second slime"}])");
    ProvideTable<DF_MapBackground>(R"([{"Id":1,"Name":"Forest"}])");
    ProvideTable<DF_MonsterAttribute>(R"([{"Id":1,"Name":"HP"},{"Id":2,"Name":"Speed"},{"Id":5,"Name":"ATK Speed"}])");
    // The formulas use a comma as the decimal mark: "100+12,5*level" means 100 + 12.5 x level.
    // Monster 6 has a row with no attributes, which is a different case from monster 7, which has
    // no row at all.
    ProvideTable<DF_MonsterAttributeValue>(
        R"([{"MonsterId":5,"Attributes":[{"AttributeId":1,"AttributeValueFormula":"100+12,5*level"},)"
        R"({"AttributeId":2,"AttributeValueFormula":"1,2+0,013*level"},)"
        R"({"AttributeId":5,"AttributeValueFormula":"0,7+level/3"}]},{"MonsterId":6,"Attributes":[]}])");
    Root().CheckNCreateFolders();
    harness_.Await(TD().LoadDatabaseData());
  }
  // The manager is a singleton that outlives the fixture object, so it is dropped here to keep one
  // test's progress out of the next.
  void TearDown() override {
    LocalDataManager::ResetInstanceForTesting();
    GameDataTest::TearDown();
  }

  // Asks for the instance on each call instead of keeping a reference, since a test may reset the
  // singleton halfway and must then reach the new one.
  static LocalDataManager& Root() { return *LocalDataManager::Instance(); }
  static TDBattleManager& TD() { return Root().TDBattleManager; }

  // Chapters 101 (3 stars) and 102 won or open in the unlocked act 1; 103 locked in the locked
  // act 2, last of campaign 1; 201 alone in campaign 2.
  static void FillProgress() {
    // The arguments are act id, unlocked and campaign id.
    TD().SetActs({Act(1, true, 1), Act(2, false, 1), Act(3, true, 2)});
    // The arguments are chapter, act, campaign, stars, previous chapter, next chapter and
    // unlocked, with -1 for no neighbour. Chapter 102 thus sits between 101 and 103, and its next
    // chapter lies in another act.
    TD().SetChapters({Chapter(101, 1, 1, 3, -1, 102, true), Chapter(102, 1, 1, 0, 101, 103, true),
                      Chapter(103, 2, 1, 0, 102, -1, false), Chapter(201, 3, 2, 1, -1, -1, true)});
  }

  // Tells only that the file exists, so a test that asks about one particular call has to remove
  // an older file first.
  bool CampaignFileWritten() const { return fs::exists(DataFile("Cache/TDCampaign.json.bytes")); }
};

TEST_F(TDBattleStateTest, LookupsFindTheFirstMatchingRowOrRaiseTheirNotFoundError) {
  EXPECT_EQ(TD().CountAllCampaigns(), 2);
  EXPECT_EQ(TD().CountAllAct(), 3);
  EXPECT_EQ(TD().CountAllChapters(), 5);
  // Indexes start at 0, so 2 is the third row.
  EXPECT_EQ(TD().GetDF_ChapterAtIndex(2).Id, 103);
  EXPECT_EQ(TD().GetDF_Campaign(2).Name, "Dark");
  EXPECT_EQ(TD().GetDF_Monster(5).Name, "Slime");
  EXPECT_EQ(TD().GetDF_ChapterPlay(101).MapSinks, std::vector<std::string>{"Gate"});
  EXPECT_EQ(TD().GetDF_MapBackgroundByName("Forest").Id, 1);
  EXPECT_EQ(TD().GetDF_MonsterAttributeByName("ATK Speed").Id, 5);
  EXPECT_EQ(TD().GetDF_ChapterMonsterForChapter(101).Monsters.size(), 1u);
  EXPECT_EQ(TD().GetDF_ChapterRewardForChapter(101).BaseGoods.Resources.size(), 1u);

  // Each lookup is wrapped in a callable that drops its result, so lookups with different return
  // types fit in one list.
  struct Case {
    const char* lookup;
    std::function<void()> call;
    std::string error;
  };
  // Index 3 is one past the last of three acts. A missing campaign id raises the general index
  // error, while the other missing ids have error types of their own. Names match by case:
  // "forest" does not find "Forest". In the last case the chapter row is found, and the error
  // comes from building a Chapter out of it, which needs the act's row.
  const Case cases[] = {
      {"campaign at -1", [] { TD().GetDF_CampaignAtIndex(-1); }, "IndexOutOfRangeException"},
      {"act at 3", [] { TD().GetDF_ActAtIndex(3); }, "IndexOutOfRangeException"},
      {"campaign 3", [] { TD().GetDF_Campaign(3); }, "IndexOutOfRangeException"},
      {"chapter 104", [] { TD().GetDF_Chapter(104); }, "NotHaveChapterException"},
      {"act 9", [] { TD().GetDF_Act(9); }, "NotHaveActException"},
      {"monster 6", [] { TD().GetDF_Monster(6); }, "NotHaveMonsterException"},
      {"play of 102", [] { TD().GetDF_ChapterPlay(102); }, "NotHaveChapterException"},
      {"background forest", [] { TD().GetDF_MapBackgroundByName("forest"); }, "NotHaveMapBackgroundException"},
      {"attribute hp", [] { TD().GetDF_MonsterAttributeByName("hp"); }, "NotHaveMonsterAttributeException"},
      {"attribute 3", [] { TD().GetDF_MonsterAttribute(3); }, "NotHaveMonsterAttributeException"},
      {"values of 7", [] { TD().GetMonsterAttributesValue(7, 1); }, "NotHaveMonsterAttributeValueException"},
      {"monsters of 102", [] { TD().GetDF_ChapterMonsterForChapter(102); }, "NotHaveChapterException"},
      {"rewards of 102", [] { TD().GetDF_ChapterRewardForChapter(102); }, "NotHaveChapterException"},
      {"chapter row of act 9", [] { Chapter(TD().GetDF_Chapter(900)); }, "NotHaveActException"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lookup);
    try {
      c.call();
      ADD_FAILURE() << "no error";
    } catch (const engine::Exception& e) {
      EXPECT_EQ(e.TypeName(), c.error);
    }
  }
  // The cases above already require this call to raise, so only its message is checked here.
  try {
    TD().GetDF_Campaign(3);
  } catch (const engine::Exception& e) {
    EXPECT_STREQ(e.what(), "Not have campaign");
  }
}

TEST_F(TDBattleStateTest, MonsterAttributesAreEvaluatedAtTheLevelAndRounded) {
  struct Case {
    int32_t level;
    float hp, speed, atkSpeed;
  };
  // By hand: HP 100 + 12.5 level cut to a whole number; Speed (2) and ATK Speed (5) keep two
  // decimals, trunc((v + 0.000001) x 100) / 100.
  const Case cases[] = {
      {3, 137, 1.23f, 1.7f},    // 137.5; 1.239; 0.7 + 1
      {10, 225, 1.33f, 4.03f},  // 225; 1.33; 0.7 + 3.333...
      {0, 100, 1.2f, 0.7f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    // At level 10 Speed is 1.2 + 0.13 = 1.33, which floating point may hold as slightly less. The
    // small addend before the cut keeps it from dropping to 1.32. At level 3 HP is 137.5 and
    // becomes 137, so it is cut and not rounded to nearest.
    auto got = TD().GetMonsterAttributesValue(5, c.level);
    // Fatal because the lines below index the three results, which are expected in the order of
    // the monster's own attribute list.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].MonsterAttributeId, 1);
    EXPECT_EQ(got[1].MonsterAttributeId, 2);
    EXPECT_EQ(got[2].MonsterAttributeId, 5);
    EXPECT_FLOAT_EQ(got[0].Value, c.hp);
    EXPECT_FLOAT_EQ(got[1].Value, c.speed);
    EXPECT_FLOAT_EQ(got[2].Value, c.atkSpeed);
  }
  // A row with an empty list gives an empty result; only a missing row raises.
  EXPECT_TRUE(TD().GetMonsterAttributesValue(6, 4).empty());
}

TEST_F(TDBattleStateTest, TableRowsBecomeLockedProgressOfTheirCampaign) {
  // The table has no progress, so a converted row starts locked with no stars.
  EXPECT_EQ(Act(TD().GetDF_Act(3)), Act(3, false, 2));
  // The campaign, 1, is not in the chapter row: it comes from the row of act 2. The links stay -1
  // although chapter 102 precedes 103 in the table.
  EXPECT_EQ(Chapter(TD().GetDF_Chapter(103)), Chapter(103, 2, 1, 0, -1, -1, false));

  FillProgress();
  EXPECT_EQ(TD().GetActData(2), Act(2, false, 1));
  // Reading unknown progress gives a default record, where the table lookups raise.
  EXPECT_EQ(TD().GetActData(7), Act());
  // The all-zero chapter: links 0, not -1.
  EXPECT_EQ(TD().GetChapterData(999), Chapter(0, 0, 0, 0, 0, 0, false));
  EXPECT_EQ(TD().GetActsByCampaign(1), (std::vector<Act>{Act(1, true, 1), Act(2, false, 1)}));
  EXPECT_TRUE(TD().GetActsByCampaign(5).empty());
  EXPECT_EQ(TD().GetFirstActByCampaign(2), Act(3, true, 2));
  EXPECT_EQ(TD().GetFirstActByCampaign(5), Act());
  EXPECT_EQ(TD().GetChaptersByActId(1).size(), 2u);
  // The argument is a campaign, and a chapter counts once it has a star: 101 does, while 102 is
  // open with none.
  EXPECT_EQ(TD().CountAllChapterCompleted(1), 1);
  EXPECT_EQ(TD().CountAllChapterCompleted(2), 1);
  TD().SetActUnlock(2);
  EXPECT_TRUE(TD().GetActData(2).IsUnlock);
  // Changing an act is strict where reading one is lenient: an unknown id raises.
  EXPECT_THROW(TD().SetActUnlock(8), engine::IndexOutOfRangeException);
}

TEST_F(TDBattleStateTest, AWonChapterKeepsTheBestStarsAndUnlocksWhatFollows) {
  struct Case {
    const char* name;
    int32_t chapter, star;
    int32_t starAfter;
    // nextUnlocked is ignored for a chapter that has no next one.
    bool nextUnlocked, act2Unlocked, campaignWritten;
  };
  const Case cases[] = {
      // Fewer stars than held; the next chapter is open and its act unlocked: nothing written.
      {"replay of 101", 101, 1, 3, true, false, false},
      // The next chapter opens the locked act 2: the campaign points at it and is written.
      {"first win of 102", 102, 2, 2, true, true, true},
      // The last chapter of its campaign: only the stars.
      {"last chapter", 103, 3, 3, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the same state. Without this, the file and the unlocked act left by
    // the win of 102 would spoil the expectations of the last case.
    fs::remove(DataFile("Cache/TDCampaign.json.bytes"));
    TD().Campaign.clear();
    FillProgress();
    TD().SetChapterResult(c.chapter, c.star);
    Chapter after = TD().GetChapterData(c.chapter);
    EXPECT_EQ(after.Star, c.starAfter);
    // The last chapter of a campaign has -1 here and nothing to look up.
    if (after.NextChapterId > 0) EXPECT_EQ(TD().GetChapterData(after.NextChapterId).IsUnlock, c.nextUnlocked);
    EXPECT_EQ(TD().GetActData(2).IsUnlock, c.act2Unlocked);
    EXPECT_EQ(CampaignFileWritten(), c.campaignWritten);
    if (c.campaignWritten) {
      // Campaign 1 now points at act 2, the act that the win has just opened.
      EXPECT_EQ(TD().Campaign, (std::vector<Campaign>{{1, 2}}));
      EXPECT_EQ(DecryptedDataFile("Cache/TDCampaign.json.bytes"),
                R"({"Campaign":[{"Id":1,"LastActSelectionId":2}]})");
    } else {
      EXPECT_TRUE(TD().Campaign.empty());
    }
  }
}

TEST_F(TDBattleStateTest, AChapterResultThatCannotBeAppliedFails) {
  FillProgress();
  EXPECT_THROW(TD().SetChapterResult(104, 3), Palvex::GUI::Common::Exceptions::NotHaveChapterException);

  // A next chapter missing from the progress: the stars are kept, the error follows.
  TD().SetChapters({Chapter(101, 1, 1, 0, -1, 105, true)});
  // The stars go from 0 to 2 before chapter 105 is looked up, so a failed call is not rolled back.
  EXPECT_THROW(TD().SetChapterResult(101, 2), engine::IndexOutOfRangeException);
  EXPECT_EQ(TD().GetChapterData(101).Star, 2);

  // An act missing from the progress fails before the campaign cache records it.
  TD().SetChapters({Chapter(101, 1, 1, 0, -1, 103, true), Chapter(103, 7, 1, 0, 101, -1, false)});
  // Chapter 103 now names act 7, which the acts set earlier do not include. The chapter is opened
  // first, then the act fails, and so the campaign is neither changed nor written.
  EXPECT_THROW(TD().SetChapterResult(101, 1), engine::IndexOutOfRangeException);
  EXPECT_TRUE(TD().GetChapterData(103).IsUnlock);
  EXPECT_TRUE(TD().Campaign.empty());
  EXPECT_FALSE(CampaignFileWritten());
}

TEST_F(TDBattleStateTest, TheLastActPerCampaignIsSetOrAppended) {
  // Starts with values that are not the default, to show that a failed lookup overwrites the
  // output with an empty record.
  Campaign found{9, 9};
  EXPECT_FALSE(TD().TryGetCampaignData(1, found));
  EXPECT_EQ(found, Campaign{});
  TD().SetCampaignData(2, 3);
  TD().SetCampaignData(1, 1);
  TD().SetCampaignData(2, 4);
  // The second call for campaign 2 replaces act 3 with 4 in its old place, so the list keeps the
  // order of first insertion.
  EXPECT_EQ(TD().Campaign, (std::vector<Campaign>{{2, 4}, {1, 1}}));
  EXPECT_TRUE(TD().TryGetCampaignData(2, found));
  EXPECT_EQ(found, (Campaign{2, 4}));
  // Setting the campaign changes memory only; writing it is a separate step.
  EXPECT_FALSE(CampaignFileWritten());
}

TEST_F(TDBattleStateTest, PedestalHistoriesAreReplacedInPlaceOrAppendedAndSurviveARestart) {
  // This reference belongs to the current instance and must not be used after the reset further
  // down.
  auto& data = TD().TDBattleData;
  EXPECT_FALSE(data.HavePickHeroHistory(101));
  EXPECT_THROW(data.GetPickHeroHistory(101), engine::IndexOutOfRangeException);
  data.ChangePickedHistory(101, {{0, 11}, {2, 12}});
  data.ChangePickedHistory(102, {{1, 13}});
  // Replaces the whole list of chapter 101: pedestals 0 and 2 are gone, and the entry stays ahead
  // of chapter 102.
  data.ChangePickedHistory(101, {{3, 14}});
  ASSERT_EQ(data.TDPickHeroHistories.size(), 2u);
  EXPECT_EQ(data.TDPickHeroHistories[0], (TDPickHeroHistory{101, {{3, 14}}}));
  EXPECT_EQ(data.GetPickHeroHistory(102).Pedestals, (std::vector<TDPickHeroHistory::Pedestal>{{1, 13}}));
  data.ChangeTDBattleData(2.0f, true);
  EXPECT_EQ(data.GetSpeed(), 2.0f);
  EXPECT_TRUE(data.GetIsAuto());
  TD().SetCampaignData(1, 2);
  TD().SaveToDisk();
  // A copy, not a reference, because the original goes away with the instance.
  const TDBattleData saved = data;

  LocalDataManager::ResetInstanceForTesting();
  // TD() now reaches a fresh instance, so what the checks below find can only have come from the
  // saved files.
  harness_.Await(TD().LoadCacheFromDisk());
  EXPECT_EQ(TD().TDBattleData, saved);
  EXPECT_EQ(TD().Campaign, (std::vector<Campaign>{{1, 2}}));
}

}  // namespace
