// Daily quests and achievements: counting actions, claims, the merges of the server's cycle and
// claims (checked whole before anything changes), the milestone ladder, the measures of the
// categories, and the categories dropped with the user caches.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/exceptions.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/player_manager.h"
#include "gamedata/managers/quest_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "gamedata/managers/tutorial_manager.h"
#include "gamedata/managers/vs_battle_manager.h"
#include "gamedata/tables/quest_tables.h"
#include "rules_fixture.h"

namespace {

using namespace Palvex::GameData;
using namespace Palvex::GameData::Data;
namespace Response = Palvex::RestClient::Response;
using gamedata_test::ProvideTable;
namespace fs = std::filesystem;
using Category = Achievement::AchievementCategory;

// Daily quests 1 (2 actions), 2 (1 action) and 5 (3 actions); quest 9 never held. Milestones 1
// and 3. Ladders: category 1 {11: 1..5 by 1, 12: 10..50 by 10}; 2 {21: 10..25 by 10}; 3 {31: 5..20
// by 0}; 4 {41: 1..9 by -2}; 5 no ranges; 7 {71: 1..10 by 1}.
class QuestStateTest : public gamedata_test::RulesTest {
 protected:
  // The quest tables have to be in place before LoadTables, and the database data is loaded before
  // the cache, the same order the reload in the counting test follows.
  void SetUp() override {
    RulesTest::SetUp();
    // Row 9 stands between 2 and 5, so a held cycle of 1, 2, 5 shows that it is skipped wherever
    // it stands.
    ProvideTable<DF_QuestTask>(
        R"([{"Id":1,"Points":5,"Actions":2,"QuestTypeId":1},{"Id":2,"Points":10,"Actions":1,"QuestTypeId":1},)"
        R"({"Id":9,"Points":5,"Actions":1,"QuestTypeId":1},{"Id":5,"Points":20,"Actions":3,"QuestTypeId":1}])");
    ProvideTable<DF_QuestMilestone>(R"([{"Id":1,"Points":20,"QuestTypeId":1},{"Id":3,"Points":60,"QuestTypeId":1}])");
    // Category 5 has a row with an empty list and category 6 has no row, because the two fail with
    // different exceptions.
    ProvideTable<DF_AchieveMilestoneRange>(
        R"([{"AchieveCategoryId":1,"MilestoneRanges":[{"Id":11,"From":1,"To":5,"Step":1},{"Id":12,"From":10,"To":50,"Step":10}]},)"
        R"({"AchieveCategoryId":2,"MilestoneRanges":[{"Id":21,"From":10,"To":25,"Step":10}]},)"
        R"({"AchieveCategoryId":3,"MilestoneRanges":[{"Id":31,"From":5,"To":20,"Step":0}]},)"
        R"({"AchieveCategoryId":4,"MilestoneRanges":[{"Id":41,"From":1,"To":9,"Step":-2}]},)"
        R"({"AchieveCategoryId":5,"MilestoneRanges":[]},)"
        R"({"AchieveCategoryId":7,"MilestoneRanges":[{"Id":71,"From":1,"To":10,"Step":1}]}])");
    LoadTables();
    Root().CheckNCreateFolders();
    harness_.Await(Quests().LoadDatabaseData());
    harness_.Await(Quests().LoadCacheFromDisk());
  }

  static QuestManager& Quests() { return Root().QuestManager; }
  // A reference into the live manager, fetched anew at each call: tests assign its fields to set
  // up a state, and copy it into a DailyQuestCycle to take a snapshot for comparing.
  static DailyQuestCycle& Cycle() { return Quests().DailyQuestCycle; }
  // Presence alone does not say which call wrote the file, so a test that checks several calls has
  // to remove it in between.
  bool DailyQuestFileWritten() const { return fs::exists(DataFile("Cache/DailyQuest.json.bytes")); }

  static Response::DailyQuestCycleStatus Status(int32_t cycle, int32_t points, std::vector<Response::QuestClaim> quests,
                                                std::vector<Response::QuestMilestoneClaim> milestones) {
    return {cycle, points, std::move(quests), std::move(milestones)};
  }
};

TEST_F(QuestStateTest, ActionsAreCountedUpToTheQuestsCountAndSavedEachTime) {
  ASSERT_EQ(Cycle().Quests, (std::vector<DailyQuestCycle::Quest>{{1, false, 0}, {2, false, 0}, {5, false, 0}}));
  struct Step {
    int32_t questId;
    int32_t actionsAfter;  // of quest 1
    bool written;
  };
  const Step steps[] = {
      {1, 1, true},
      {1, 2, true},
      {1, 2, false},  // at its count: nothing changes, nothing is written
      {9, 2, false},  // never held
      {4, 2, false},  // not held by the cycle (and not in the table)
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.questId);
    // Without this the file written by the first step would still be there for the last three,
    // which expect none.
    fs::remove(DataFile("Cache/DailyQuest.json.bytes"));
    const DailyQuestCycle before = Cycle();
    Cycle().IncreaseQuestActionsCompleted(s.questId);
    EXPECT_EQ(Cycle().Quests[0].ActionsCompleted, s.actionsAfter);
    EXPECT_EQ(DailyQuestFileWritten(), s.written);
    // Comparing the whole cycle also catches a change to quest 2 or 5, which the check on quest 1
    // would miss.
    if (!s.written) EXPECT_EQ(Cycle(), before);
  }

  // The counted actions come back from the file.
  const DailyQuestCycle saved = Cycle();
  // The last step left no file, so this one save has to hold the whole cycle: quest 1 at 2 as well
  // as quest 2, which goes from 0 to 1.
  Cycle().IncreaseQuestActionsCompleted(2);
  const DailyQuestCycle afterSecond = Cycle();
  // Dropping the instance discards the state in memory, so a cycle equal to the earlier one has to
  // come from disk.
  LocalDataManager::ResetInstanceForTesting();
  harness_.Await(Quests().LoadDatabaseData());
  harness_.Await(Quests().LoadCacheFromDisk());
  EXPECT_EQ(Cycle(), afterSecond);
  // Makes the check above meaningful: the two snapshots differ by quest 2's action, so the reload
  // brought back the later one.
  EXPECT_NE(Cycle(), saved);
}

TEST_F(QuestStateTest, ClaimsMarkHeldQuestsAndMilestonesOnlyAndResettingClearsTheCycle) {
  Cycle().ClaimQuestPoints(2, 10);
  Cycle().ClaimQuestPoints(5, 20);
  Cycle().ClaimReward(3);
  // 10 + 20 points; claiming the milestone with id 3, at index 1, spends none of them.
  EXPECT_EQ(Cycle().TotalPoints, 30);
  EXPECT_TRUE(Cycle().Quests[1].IsClaimed);
  EXPECT_TRUE(Cycle().Milestones[1].IsClaimed);
  EXPECT_FALSE(Cycle().Milestones[0].IsClaimed);

  const DailyQuestCycle before = Cycle();
  // Quest 9 is in the table but not held, and milestone id 2 falls between the held 1 and 3. Both
  // claims raise before adding points or marking anything.
  EXPECT_THROW(Cycle().ClaimQuestPoints(9, 50), engine::IndexOutOfRangeException);
  EXPECT_THROW(Cycle().ClaimReward(2), engine::IndexOutOfRangeException);
  EXPECT_EQ(Cycle(), before);
  // Claims leave saving to someone else, unlike counted actions, which write the file themselves.
  EXPECT_FALSE(DailyQuestFileWritten());

  // No action has been counted in this test, so one count is set by hand to give the reset
  // something to zero. The reset keeps the quest and milestone ids and clears their progress.
  Cycle().Quests[0].ActionsCompleted = 2;
  Cycle().ResetCycle(8);
  EXPECT_EQ(Cycle().CycleNumber, 8);
  EXPECT_EQ(Cycle().TotalPoints, 0);
  EXPECT_EQ(Cycle().Quests, (std::vector<DailyQuestCycle::Quest>{{1, false, 0}, {2, false, 0}, {5, false, 0}}));
  EXPECT_EQ(Cycle().Milestones, (std::vector<DailyQuestCycle::Milestone>{{1, false}, {3, false}}));
}

TEST_F(QuestStateTest, TheServersCycleMergesQuestsByIdAndMilestonesByPosition) {
  struct Case {
    const char* name;
    int32_t cycleNumber;
    std::vector<int32_t> actionsAfter;
  };
  const Case cases[] = {
      {"same cycle keeps the counted actions", 4, {2, 1, 3}},
      {"a new cycle zeroes them, claimed or not", 5, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The merge overwrites the held cycle, so each case sets up the same start: cycle 4 with
    // counts 2, 1, 3.
    Cycle().CycleNumber = 4;
    // Quest 5 and milestone 3 start out claimed while the server reports them unclaimed, which
    // shows that the server's flag replaces the held one instead of being added to it.
    Cycle().Quests = {{1, false, 2}, {2, false, 1}, {5, true, 3}};
    Cycle().Milestones = {{1, false}, {3, true}};
    // The server lists the quests in another order, one it does not hold, and the milestones with
    // other ids: they are taken by position.
    Quests().MergeDataWithServer(Status(c.cycleNumber, 35, {{5, false}, {7, true}, {1, true}, {2, true}},
                                        {{30, true}, {40, false}, {50, true}}));
    EXPECT_EQ(Cycle().CycleNumber, c.cycleNumber);
    EXPECT_EQ(Cycle().TotalPoints, 35);
    std::vector<int32_t> actions;
    for (const auto& q : Cycle().Quests) actions.push_back(q.ActionsCompleted);
    EXPECT_EQ(actions, c.actionsAfter);
    EXPECT_TRUE(Cycle().Quests[0].IsClaimed);
    EXPECT_TRUE(Cycle().Quests[1].IsClaimed);
    EXPECT_FALSE(Cycle().Quests[2].IsClaimed);
    // The flags of the first two claims land on held ids 1 and 3, which stay as they are; the
    // third claim has no held milestone and is dropped.
    EXPECT_EQ(Cycle().Milestones, (std::vector<DailyQuestCycle::Milestone>{{1, true}, {3, false}}));
  }
  // Merging does not save, even when it zeroes the counts.
  EXPECT_FALSE(DailyQuestFileWritten());
}

TEST_F(QuestStateTest, ACycleThatDoesNotCoverTheHeldOneChangesNothing) {
  Cycle().CycleNumber = 4;
  Cycle().TotalPoints = 15;
  Cycle().Quests = {{1, false, 2}, {2, true, 1}, {5, false, 1}};
  // The held cycle differs from the reported one in number (4 against 5), points (15 against 40)
  // and claims, so even a partial merge would show in the comparison.
  const DailyQuestCycle before = Cycle();
  // Quest 5 unreported; then too few milestone claims.
  EXPECT_THROW(Quests().MergeDataWithServer(Status(5, 40, {{1, true}, {2, true}}, {{1, true}, {3, true}})),
               engine::InvalidOperationException);
  EXPECT_EQ(Cycle(), before);
  // Every held quest is covered here, so only the milestones stop the merge, with one claim for
  // two held. Quests or points assigned before that check would show below.
  EXPECT_THROW(Quests().MergeDataWithServer(Status(5, 40, {{1, true}, {2, true}, {5, true}}, {{1, true}})),
               engine::IndexOutOfRangeException);
  EXPECT_EQ(Cycle(), before);
}

TEST_F(QuestStateTest, TheLadderGivesTheNextMilestoneOrRaises) {
  // A last claim of 0 gives the first range's From. Inside a range the next milestone is the first
  // From + k * Step above the last claim, so 15 in 10..50 by 10 gives 20. At a range's To the next
  // range's From follows (5 gives 10), and at the end of the ladder the same value comes back (50
  // gives 50). The expected pair is the range id, then the milestone.
  struct Case {
    int32_t category, lastClaimed;
    std::optional<std::pair<int32_t, int32_t>> next;  // none: "Cannot get next milestone"
  };
  const Case cases[] = {
      {1, 0, {{11, 1}}},  {1, 3, {{11, 4}}},  {1, 5, {{12, 10}}}, {1, 30, {{12, 40}}},
      {1, 15, {{12, 20}}},  // between two values: the next one
      {1, 50, {{12, 50}}},  // the ladder's end: finished
      {1, 7, std::nullopt},   // in no range
      {2, 20, std::nullopt},  // 10, 20 and no later value up to 25
      {2, 0, {{21, 10}}},
      {3, 5, std::nullopt},  // a step of 0 raises instead of looping
      {3, 20, std::nullopt},
      {4, 3, std::nullopt},  // a negative step
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.category) + "/" + std::to_string(c.lastClaimed));
    if (c.next) {
      EXPECT_EQ(Quests().GetNextMilestoneClaim(c.category, c.lastClaimed), *c.next);
      continue;
    }
    // The exception type is a general one, so the message is what identifies this failure.
    try {
      Quests().GetNextMilestoneClaim(c.category, c.lastClaimed);
      ADD_FAILURE() << "no error";
    } catch (const engine::Exception& e) {
      EXPECT_STREQ(e.what(), "Cannot get next milestone");
    }
  }
  // A category without a row fails in the table lookup; one with an empty list is found and fails
  // for want of a first range.
  EXPECT_THROW(Quests().GetNextMilestoneClaim(6, 0), engine::KeyNotFoundException);
  EXPECT_THROW(Quests().GetNextMilestoneClaim(5, 0), engine::IndexOutOfRangeException);
}

TEST_F(QuestStateTest, TheFirstAchievementMergeBuildsTheCategoriesWithoutTheArenaOnce) {
  // Becomes the measure of category 2. For category 1 only chapters 101 and 102 count, which gives
  // its measure of 2.
  Root().PlayerManager.PlayerInfo.Level = 12;
  Heroes().SetUnlockedHeroes({std::make_shared<UnlockedHero>(501, 1, 10, 2), std::make_shared<UnlockedHero>(502, 2, 4, 5)});
  Root().TDBattleManager.SetChapters({Chapter(101, 1, 1, 2, -1, 102, true), Chapter(102, 1, 1, 1, 101, 103, true),
                                      Chapter(103, 2, 1, 0, 102, -1, true), Chapter(201, 3, 2, 3, -1, -1, true)});

  // Category 6, the arena, is skipped before its ladder is looked up; it has no row here and would
  // raise. The others keep the server's order, and each takes its next milestone from its last
  // claim: 10 in category 2 gives 20 in range 21.
  Quests().MergeDataWithServer(Response::AchievementClaimInfo{{{1, 0}, {6, 3}, {2, 10}, {7, 1}}});
  ASSERT_TRUE(Quests().Achievement.AchievementCategories.has_value());
  // {id, last claimed, measure, next, range}: chapters won in campaign 1, player level, heroes.
  EXPECT_EQ(*Quests().Achievement.AchievementCategories,
            (std::vector<Category>{{1, 0, 2, 1, 11}, {2, 10, 12, 20, 21}, {7, 1, 2, 2, 71}}));
  // A milestone can be claimed once the measure reaches it: 2 against 1 here, 12 against 20 on the
  // next line.
  EXPECT_TRUE(Quests().Achievement.GetAchievementCategory(1).CanClaim());
  EXPECT_FALSE(Quests().Achievement.GetAchievementCategory(2).CanClaim());

  const auto built = Quests().Achievement;
  // This claim list differs for category 1 and brings in category 4, yet neither gets through:
  // once categories are held, a further merge changes nothing.
  Quests().MergeDataWithServer(Response::AchievementClaimInfo{{{1, 5}, {4, 1}}});
  EXPECT_EQ(Quests().Achievement, built);
}

TEST_F(QuestStateTest, AnAchievementMergeThatFailsBuildsNothingSoTheNextOneCan) {
  // Category 1 resolves, then category 2 fails because no milestone follows 20. Had category 1
  // been stored on the way, the list would count as built and the merge below would be ignored.
  EXPECT_THROW(Quests().MergeDataWithServer(Response::AchievementClaimInfo{{{1, 0}, {2, 20}}}), engine::Exception);
  EXPECT_FALSE(Quests().Achievement.AchievementCategories.has_value());
  Quests().MergeDataWithServer(Response::AchievementClaimInfo{{{1, 0}}});
  ASSERT_TRUE(Quests().Achievement.AchievementCategories.has_value());
  EXPECT_EQ(Quests().Achievement.AchievementCategories->size(), 1u);
}

TEST_F(QuestStateTest, ClaimingTheNextMilestoneClimbsTheLadderToItsEnd) {
  Quests().MergeDataWithServer(Response::AchievementClaimInfo{{{1, 30}}});
  // Returns a copy made at each call, so every check sees the state after the latest claim.
  auto category = [] { return Quests().Achievement.GetAchievementCategory(1); };
  ASSERT_EQ(category().NextMilestoneClaim, 40);
  // 60 lies beyond the ladder's last value, so the measure never holds a claim back and CanClaim
  // turns false only because the ladder is finished.
  Quests().Achievement.AchievementCategories->front().MilestoneCompleted = 60;

  struct Step {
    int32_t milestone;
    int32_t lastAfter, nextAfter;
    bool canClaim, finished;
  };
  // Claiming 40 moves the next milestone to 50. Claiming 50 asks the ladder again and gets 50
  // back, so last and next become equal and the category is finished.
  const Step steps[] = {
      {50, 30, 40, true, false},  // not the next milestone: unchanged
      {40, 40, 50, true, false},
      {50, 50, 50, false, true},
      {50, 50, 50, false, true},  // finished: the claim repeats nothing
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.milestone);
    Quests().Achievement.ClaimMilestone(1, s.milestone);
    EXPECT_EQ(category().LastClaimedMilestone, s.lastAfter);
    EXPECT_EQ(category().NextMilestoneClaim, s.nextAfter);
    // 30, 40 and 50 all lie in 10..50, so the range id does not move.
    EXPECT_EQ(category().AchievementMilesontRangeId, 12);
    EXPECT_EQ(category().CanClaim(), s.canClaim);
    EXPECT_EQ(category().IsClaimedMaximum(), s.finished);
  }
  // Categories not held are left alone.
  const auto held = Quests().Achievement;
  // Category 4 has a ladder, but the merge brought only category 1. The claim neither raises nor
  // adds it, and reading it gives a default Category.
  Quests().Achievement.ClaimMilestone(4, 1);
  EXPECT_EQ(Quests().Achievement, held);
  EXPECT_EQ(Quests().Achievement.GetAchievementCategory(4), Category{});
}

TEST_F(QuestStateTest, RefreshingACategoryStoresItsMeasure) {
  Root().PlayerManager.PlayerInfo.Level = 9;
  Heroes().SetUnlockedHeroes({std::make_shared<UnlockedHero>(501, 1, 10, 2), std::make_shared<UnlockedHero>(502, 2, 4, 5),
                              std::make_shared<UnlockedHero>(503, 3, 7, 1)});
  Resources().SetOwnedGears({std::make_shared<OwnedGear>(1, 1, 7, 1, 0), std::make_shared<OwnedGear>(2, 2, 13, 2, 501)});
  Root().TDBattleManager.SetChapters({Chapter(101, 1, 1, 3, -1, -1, true), Chapter(201, 3, 2, 1, -1, -1, true)});
  Root().VSBattleManager.ArenaLeaderboard.ArenaStats.AttackCount = 4;

  // Every category is held here, the arena's too, to show each measure.
  Quests().Achievement.AchievementCategories = std::vector<Category>{};
  // Measures start at -1, a value none of the seven known measures gives here, so a category that
  // the refresh does not set stays visible.
  for (int32_t id = 1; id <= 8; ++id) Quests().Achievement.AchievementCategories->push_back(Category{id, 0, -1, 1, 0});
  // In order: chapters that count (only 101), player level, highest gear level, highest hero
  // level, highest hero star, arena attacks, number of heroes. Category 8 has no measure and keeps
  // its -1.
  const int32_t expected[] = {1, 9, 13, 10, 5, 4, 3, -1};
  for (int32_t id = 1; id <= 8; ++id) {
    SCOPED_TRACE(id);
    Quests().Achievement.RefreshMilestoneCompleted(id);
    EXPECT_EQ(Quests().Achievement.GetAchievementCategory(id).MilestoneCompleted, expected[id - 1]);
  }

  // Before any merge there is nothing to refresh.
  Quests().Achievement.AchievementCategories.reset();
  Quests().Achievement.RefreshMilestoneCompleted(2);
  // The refresh must not create a list, since a held list makes the next merge do nothing.
  EXPECT_FALSE(Quests().Achievement.AchievementCategories.has_value());
}

TEST_F(QuestStateTest, TheCategoriesGoWithTheUserCaches) {
  harness_.Await(Root().TutorialManager.LoadDatabaseData());
  // Both ways of dropping the user's caches have to drop the categories, so each gets its own
  // pass.
  for (bool logout : {false, true}) {
    SCOPED_TRACE(logout ? "logout" : "another account");
    Quests().MergeDataWithServer(Response::AchievementClaimInfo{{{1, 3}}});
    ASSERT_TRUE(Quests().Achievement.AchievementCategories.has_value());
    harness_.Await(logout ? Root().ReloadCacheWhenLogout() : Root().ReloadCacheDataAssociatedWithUser());
    EXPECT_FALSE(Quests().Achievement.AchievementCategories.has_value());
    // The next account's first merge builds its own.
    Quests().MergeDataWithServer(Response::AchievementClaimInfo{{{2, 10}}});
    // Comparing the content matters: a list left over from the first account would block this
    // merge and still show category 1.
    EXPECT_EQ(*Quests().Achievement.AchievementCategories, (std::vector<Category>{{2, 10, 0, 20, 21}}));
    // Drops the list just built, so the next pass starts with none held, as the first did.
    harness_.Await(Root().ReloadCacheWhenLogout());
  }
}

}  // namespace
