// The quest popup on the screen test bed (opened on the home scene as the home hub opens it): the
// daily quests in their order with their chests, a quest claimed and a chest opened through the
// screen, an ended cycle read again, the go buttons, and an achievement step claimed.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/test/ui_input.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/managers/player_manager.h"
#include "gamedata/managers/quest_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "gamedata/notices/meta_notices.h"
#include "screens/meta/quest/addresses.h"
#include "screens/meta/quest/quest_panel.h"
#include "testbed/screen_test.h"
#include "tests/screens/meta_popups.h"

namespace {

using Palvex::GameData::LocalDataManager;
using Palvex::GameData::Data::DailyQuestCycle;
using Palvex::GameData::Data::Resource;
using Palvex::GUI::Quest::PointsQuestRow;
using Palvex::GUI::Quest::QuestChestMilestone;
using Palvex::GUI::Quest::QuestPanel;
using Status = QuestChestMilestone::MilestneStatus;
using testbed::SceneEnum;
using testbed::ScreenTestBed;

// Cycle 17 at 40 points: quest 1 (log in) claimed, quest 2 (3 campaign battles) done, quests 3 and 5
// under way, quest 4 not begun; milestone 1 (20 points) claimed, 2 (40) reached, 3 to 5 not.
void SeedCycle(LocalDataManager& data) {
  DailyQuestCycle& cycle = data.QuestManager.DailyQuestCycle;
  cycle.CycleNumber = 17;
  cycle.TotalPoints = 40;
  cycle.Quests = {{1, true, 1}, {3, false, 1}, {2, false, 3}, {4, false, 0}, {5, false, 1}};
  cycle.Milestones = {{1, true}, {2, false}, {3, false}, {4, false}, {5, false}};
}

// The server's cycle in the form of its read.
nlohmann::json CycleStatus(int32_t number, int32_t points, bool quest2Claimed) {
  nlohmann::json quests = nlohmann::json::array();
  for (int32_t id : {1, 2, 3, 4, 5})
    quests.push_back({{"quest_task_id", id}, {"is_claimed", id == 2 && quest2Claimed}});
  nlohmann::json milestones = nlohmann::json::array();
  for (int32_t id = 1; id <= 5; ++id) milestones.push_back({{"quest_milestone_id", id}, {"is_claimed", false}});
  return {{"cycle_number", number}, {"cycle_points", points}, {"quest_claims", quests}, {"reward_claims", milestones}};
}

class QuestPopupTest : public testbed::ScreenTest {
 protected:
  void Open(const std::function<void(LocalDataManager&)>& seed = SeedCycle) {
    bed.Enter(SceneEnum::Home, seed);
    panel = meta_test::OpenPopup<QuestPanel>(bed, Palvex::GUI::Quest::kQuestPanelAddress);
    panel->SetCommonObsMng(&observers);
    observers.AddResourcesChangeObserver(&told);
  }
  std::vector<int32_t> RowOrder() const {
    std::vector<int32_t> ids;
    for (const auto& row : panel->dailyQuest->pointsQuestRows) ids.push_back(row->QuestId());
    return ids;
  }
  PointsQuestRow* Row(int32_t questId) const {
    for (const auto& row : panel->dailyQuest->pointsQuestRows) {
      if (row->QuestId() == questId) return row.get();
    }
    return nullptr;
  }
  std::vector<Status> Chests() const {
    std::vector<Status> out;
    for (const auto& chest : panel->dailyQuest->questChestMilestones) out.push_back(chest->Status());
    return out;
  }
  static int32_t Gold() { return ScreenTestBed::Data().ResourceMng.GetOwnedResource(2, 0).Amount; }

  QuestPanel* panel = nullptr;
  Palvex::GUI::Common::Observer::ObserverManager observers;
  meta_test::RecordedChanges told;
};

// Ready to claim first, then unfinished, then claimed, each group in the cycle's order; a chest is
// open at exactly its points and closed one point short; a quest of no actions is claimable at once.
TEST_F(QuestPopupTest, TheDailyTabListsQuestsByStateAndChestsByPoints) {
  Open();
  EXPECT_EQ(RowOrder(), (std::vector<int32_t>{2, 3, 4, 5, 1}));
  EXPECT_TRUE(Row(2)->CanClaim());
  EXPECT_TRUE(Row(2)->button->gameObject()->activeSelf());
  EXPECT_FALSE(Row(2)->buttonGo->gameObject()->activeSelf());
  EXPECT_TRUE(Row(3)->buttonGo->gameObject()->activeSelf());
  EXPECT_TRUE(Row(1)->imageClaimed->activeSelf());
  EXPECT_FALSE(Row(1)->button->gameObject()->activeSelf());
  EXPECT_FALSE(Row(1)->buttonGo->gameObject()->activeSelf());
  EXPECT_EQ(Row(2)->textPoints->text(), "x15");
  EXPECT_EQ(Chests(),
            (std::vector<Status>{Status::Opened, Status::CanOpen, Status::NotOpen, Status::NotOpen, Status::NotOpen}));
  EXPECT_TRUE(panel->dailyQuest->questChestMilestones[1]->IsPulsing());
  EXPECT_FALSE(panel->dailyQuest->questChestMilestones[2]->btnChest->interactable());
  EXPECT_TRUE(panel->dailyQuestDotNoticeUI->IsShown());

  Row(4)->Init(4, "Hero upgrades", 10, 0, 0, false);
  EXPECT_TRUE(Row(4)->CanClaim());
  EXPECT_THROW(panel->dailyQuest->questChestMilestones[0]->SetStatus(Status::None), engine::Exception);
}

// A quest claimed through its button: the request, the points credited and saved, the tab rebuilt
// with the quest among the claimed ones; its dot checked again (milestone 2 still waits).
TEST_F(QuestPopupTest, AQuestIsClaimedThroughItsButton) {
  Open();
  bed.Answers("POST", "reward/claim_daily_quest_task",
              {ScreenTestBed::Json({{"quest_task_id", 2}, {"quest_points", 15}})});
  bed.scenario.Tap("BtnClaim");
  bed.Settle();
  const auto sent = bed.Requests("POST", "reward/claim_daily_quest_task");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body, (nlohmann::json{{"cycle_number", 17}, {"quest_task_id", 2}}));
  const DailyQuestCycle& cycle = ScreenTestBed::Data().QuestManager.DailyQuestCycle;
  EXPECT_EQ(cycle.TotalPoints, 55);
  EXPECT_EQ(RowOrder(), (std::vector<int32_t>{3, 4, 5, 1, 2}));
  EXPECT_TRUE(Row(2)->IsClaimed());
  EXPECT_EQ(panel->dailyQuest->slider->value(), 55);
  EXPECT_TRUE(panel->dailyQuestDotNoticeUI->IsShown());
}

// The chest at exactly its points opens: the request, the reward popup with the claimed goods, the
// gold added and told to the observers, the chest opened; a closed chest takes no tap.
TEST_F(QuestPopupTest, AReachedChestOpensAndAClosedOneDoesNothing) {
  Open();
  bed.Answers("POST", "reward/claim_daily_quest_reward",
              {ScreenTestBed::Json({{"quest_milestone_id", 2}, {"claimed_goods", meta_test::Claimed(2, 200)}})});
  bed.scenario.Tap("Chest3/BtnChest");
  bed.Settle();
  EXPECT_TRUE(bed.Requests().empty());

  const int32_t gold = Gold();
  bed.scenario.Tap("Chest2/BtnChest");
  bed.Settle();
  const auto sent = bed.Requests("POST", "reward/claim_daily_quest_reward");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body, (nlohmann::json{{"cycle_number", 17}, {"quest_milestone_id", 2}}));
  EXPECT_EQ(ScreenTestBed::Popups(), (std::vector<std::string>{"QuestPanel", "YouGotReward"}));
  EXPECT_EQ(meta_test::RewardShown(), (Palvex::GameData::Data::Reward{{{2, 0, 200}}, {}}));
  EXPECT_EQ(Gold(), gold + 200);
  EXPECT_EQ(told.changes, (std::vector<Resource>{{2, 0, 200}}));
  EXPECT_EQ(Chests()[1], Status::Opened);
  // Quest 2 is still to claim.
  EXPECT_TRUE(panel->dailyQuestDotNoticeUI->IsShown());
}

// A claim answered 208 (the cycle has ended) shows no toast and reads the cycle again: the new cycle
// is shown and its dot checked; when that read is refused too, the tab stays as it was.
TEST(QuestCycleResync, AnEndedCycleIsReadAgainAndShown) {
  for (const bool readAnswers : {true, false}) {
    SCOPED_TRACE(readAnswers ? "read answers" : "read refused");
    ScreenTestBed bed;
    bed.Enter(SceneEnum::Home, SeedCycle);
    auto* quests = meta_test::OpenPopup<QuestPanel>(bed, Palvex::GUI::Quest::kQuestPanelAddress);
    bed.Answers("POST", "reward/claim_daily_quest_task", {ScreenTestBed::Refusal(400, 208)});
    bed.Answers("GET", "reward/get_daily_quest_cycle",
                {readAnswers ? ScreenTestBed::Json(CycleStatus(18, 0, false)) : ScreenTestBed::Refusal(400, 207)});
    bed.scenario.Tap("BtnClaim");
    bed.Settle();
    EXPECT_EQ(bed.Requests("GET", "reward/get_daily_quest_cycle").size(), 1u);
    EXPECT_EQ(ScreenTestBed::Data().QuestManager.DailyQuestCycle.CycleNumber, readAnswers ? 18 : 17);
    // Only the refused read is shown (its toast); 208 is not.
    const std::vector<std::string> expected =
        readAnswers ? std::vector<std::string>{"QuestPanel"} : std::vector<std::string>{"QuestPanel", "Toast:refused"};
    EXPECT_EQ(ScreenTestBed::Popups(), expected);
    // The new cycle has nothing to claim: no claim button, no chest reached, no dot.
    EXPECT_EQ(quests->dailyQuest->pointsQuestRows.front()->CanClaim(), !readAnswers);
    EXPECT_EQ(quests->dailyQuestDotNoticeUI->IsShown(), !readAnswers);
    for (const std::string& leftover : bed.Leftovers()) ADD_FAILURE() << leftover;
  }
}

// Where each go button leads, from the home scene with the popup open.
TEST(QuestGoButtons, EachQuestLeadsWhereItIsDone) {
  struct Case {
    const char* name;
    int32_t questId;
    int32_t level;   // the player's level
    int32_t heroes;  // unlocked heroes (0: the fixture's)
    SceneEnum scene;
    std::vector<std::string> popups;  // open afterwards
  };
  const Case cases[] = {
      {"log in", 1, 12, 0, SceneEnum::Home, {"QuestPanel"}},
      {"adverts", 5, 12, 0, SceneEnum::Home, {"QuestPanel"}},
      {"campaign", 2, 12, 0, SceneEnum::Campaign, {}},
      {"bag", 3, 12, 0, SceneEnum::Bag, {}},
      {"hero list", 4, 12, 0, SceneEnum::HeroList, {}},
      {"chests", 7, 12, 0, SceneEnum::Chest, {}},
      {"mechanic", 6, 8, 0, SceneEnum::Mechanic, {}},
      {"mechanic locked", 6, 7, 0, SceneEnum::Home, {"QuestPanel", "Toast:You have not yet unlocked Mechanic"}},
      {"shop", 8, 5, 0, SceneEnum::Shop, {}},
      {"shop locked", 8, 4, 0, SceneEnum::Home, {"QuestPanel", "Toast:You have not yet unlocked Market"}},
      {"arena locked", 9, 11, 6, SceneEnum::Home, {"QuestPanel", "Toast:You have not yet unlocked Arena"}},
      {"arena, 5 heroes",
       9,
       12,
       5,
       SceneEnum::Home,
       {"QuestPanel", "Toast:You need to have at least 6 heroes to get in Arena"}},
      {"arena, 6 heroes", 11, 12, 6, SceneEnum::Arena, {}},
      {"daily reward", 10, 12, 0, SceneEnum::Home, {"DailyReward"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenTestBed bed;
    bed.Enter(SceneEnum::Home, [&c](LocalDataManager& data) {
      SeedCycle(data);
      data.PlayerManager.PlayerInfo.Level = c.level;
      data.TDBattleManager.OpenCampaignId = 0;
      if (c.heroes == 0) return;
      // The first of the fixture's heroes, or more of the table's.
      std::vector<Palvex::GameData::HeroManager::UnlockedHeroPtr> heroes;
      for (int32_t id : data.HeroMng.GetUnlockedHeroIds()) {
        if (static_cast<int32_t>(heroes.size()) < c.heroes) heroes.push_back(data.HeroMng.GetUnlockedHero(id));
      }
      for (int32_t heroId = 1; static_cast<int32_t>(heroes.size()) < c.heroes; ++heroId) {
        if (!data.HeroMng.CheckHeroIsUnlocked(heroId)) {
          heroes.push_back(std::make_shared<Palvex::GameData::Data::UnlockedHero>(900 + heroId, heroId, 1, 1));
        }
      }
      data.HeroMng.SetUnlockedHeroes(heroes);
    });
    auto* quests = meta_test::OpenPopup<QuestPanel>(bed, Palvex::GUI::Quest::kQuestPanelAddress);
    quests->dailyQuest->OnBtnGoClick(c.questId);
    bed.Settle();
    EXPECT_EQ(ScreenTestBed::ActiveScene(), c.scene);
    if (c.scene == SceneEnum::Home) EXPECT_EQ(ScreenTestBed::Popups(), c.popups);
    if (c.questId == 2) EXPECT_EQ(ScreenTestBed::Data().TDBattleManager.OpenCampaignId, 1);
    // A go button sends nothing itself (a scene it loads may).
    if (c.scene == SceneEnum::Home) EXPECT_TRUE(bed.Requests().empty());
    for (const std::string& leftover : bed.Leftovers()) ADD_FAILURE() << leftover;
  }
}

// A go button through the real ray cast (quest 3, gear upgrades: the bag).
TEST_F(QuestPopupTest, AGoButtonLeadsThroughTheRealTap) {
  Open();
  engine::test::UiInput(bed.harness).Click(Row(3)->buttonGo.get());
  bed.Settle();
  EXPECT_EQ(ScreenTestBed::ActiveScene(), SceneEnum::Bag);
}

// Achievements: claimable first, in progress next, finished last; progress capped at the
// milestone; a claim posts the category's next milestone, shows and tells the goods, moves the
// category on and checks the dot again.
TEST_F(QuestPopupTest, AnAchievementStepIsClaimedThroughTheTab) {
  using Category = Palvex::GameData::Data::Achievement::AchievementCategory;
  Open([](LocalDataManager& data) {
    SeedCycle(data);
    auto& categories = *data.QuestManager.Achievement.AchievementCategories;
    categories.clear();
    const auto [range2, next2] = data.QuestManager.GetNextMilestoneClaim(2, 0);
    const auto [range4, next4] = data.QuestManager.GetNextMilestoneClaim(4, 0);
    // Player level: reached and more; hero level: not reached; category 7 finished.
    categories.push_back(Category{4, 0, 0, next4, range4});
    categories.push_back(Category{2, 0, next2 + 10, next2, range2});
    categories.push_back(Category{7, 5, 5, 5, range2});
  });
  bed.scenario.Tap("Tab2");
  bed.Settle();
  auto& rows = panel->achievement->questItems;
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]->Id(), 2);
  EXPECT_EQ(rows[1]->Id(), 4);
  EXPECT_EQ(rows[2]->Id(), 7);
  EXPECT_EQ(rows[0]->progressBar->CurrentLoad(), rows[0]->progressBar->TotalLoad());
  EXPECT_TRUE(rows[0]->CanClaim());
  EXPECT_TRUE(rows[2]->IsClaimed());
  EXPECT_TRUE(rows[2]->imageClaimed->activeSelf());
  EXPECT_TRUE(panel->achievementDotNoticeUI->IsShown());
  const int32_t milestone = ScreenTestBed::Data().QuestManager.Achievement.GetAchievementCategory(2).NextMilestoneClaim;

  bed.Answers("POST", "reward/claim_achieve_milestone",
              {ScreenTestBed::Json({{"claimed_goods", meta_test::Claimed(2, 50)}})});
  const int32_t gold = Gold();
  engine::test::UiInput(bed.harness).Click(rows[0]->button.get());
  bed.Settle();
  const auto sent = bed.Requests("POST", "reward/claim_achieve_milestone");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body, (nlohmann::json{{"achieve_category_id", 2}, {"milestone_value", milestone}}));
  EXPECT_EQ(meta_test::RewardShown(), (Palvex::GameData::Data::Reward{{{2, 0, 50}}, {}}));
  EXPECT_EQ(Gold(), gold + 50);
  EXPECT_EQ(told.changes, (std::vector<Resource>{{2, 0, 50}}));
  const Category moved = ScreenTestBed::Data().QuestManager.Achievement.GetAchievementCategory(2);
  EXPECT_EQ(moved.LastClaimedMilestone, milestone);
  EXPECT_GT(moved.NextMilestoneClaim, milestone);
  EXPECT_EQ(panel->achievementDotNoticeUI->IsShown(),
            Palvex::GUI::Common::Notice::AchievementNotice().CheckHaveNotice().Pass);
}

}  // namespace
