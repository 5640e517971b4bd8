// The quest popup, the daily-reward calendar and the mailbox reached through the home hub's own
// buttons: the popups hold the hub's resource observers (what they grant reaches the hub), every
// way to the calendar (its button, the daily quest's go button, the reopening after code 206) is the
// hub's opening (the hub's red dots checked again when it closes), and the mail button leads to the
// mailbox with the account's newest mail on its pane.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/test/ui_input.h"
#include "gamedata/managers/daily_reward_manager.h"
#include "gamedata/managers/mail_manager.h"
#include "gamedata/managers/quest_manager.h"
#include "screens/home_fixture.h"
#include "screens/meta/home/home_panel.h"
#include "screens/meta/mail/mail_panel.h"
#include "screens/meta/quest/daily_reward.h"
#include "screens/meta/quest/quest_panel.h"
#include "testbed/screen_test.h"
#include "tests/screens/meta_popups.h"

namespace {

using Palvex::GameData::LocalDataManager;
using Palvex::GameData::Data::Resource;
using Palvex::GUI::Daily::DailyReward;
using Palvex::GUI::Quest::QuestPanel;
using testbed::SceneEnum;
using testbed::ScreenTestBed;

// Every tutorial done; cycle 17 at 40 points with nothing to claim but milestone 2 (40 points), the
// daily reward's quest (10) not yet done; no achievement to claim; the calendar's cycle 3 on day 2,
// day 2 not yet claimed.
void Seed(LocalDataManager& data) {
  home_test::CompleteEveryTutorial(data);
  auto& cycle = data.QuestManager.DailyQuestCycle;
  cycle.CycleNumber = 17;
  cycle.TotalPoints = 40;
  cycle.Quests = {{1, true, 1}, {10, false, 0}};
  cycle.Milestones = {{1, true}, {2, false}, {3, false}, {4, false}, {5, false}};
  data.QuestManager.Achievement.AchievementCategories.reset();
  data.DailyRewardMng.CycleInfo = {3, 2};
  data.DailyRewardMng.DailyRewards.clear();
  for (int32_t day = 1; day <= 7; ++day) {
    data.DailyRewardMng.DailyRewards.push_back({day, day == 1, {{{1, 0, 10 * day}}, {}}});
  }
}

// The home scene entered with Seed on a bed of its own, the hub's observers recorded.
struct Home {
  Home() {
    bed.Enter(SceneEnum::Home, Seed);
    hub = home_test::Hub();
    if (!hub) throw std::logic_error("no home hub");
    hub->commonObsMng.AddResourcesChangeObserver(&told);
  }
  void Tap(const std::string& target) {
    bed.scenario.Tap(target);
    bed.Settle();
  }
  void Tap(const engine::Component* target) {
    engine::test::UiInput(bed.harness).Click(target);
    bed.Settle();
  }
  // Closes the popups from the top: the reward popup by its OK, the others by a tap outside.
  void CloseEveryPopup() {
    for (int i = 0; i < 4 && !ScreenTestBed::Popups().empty(); ++i) {
      Tap(ScreenTestBed::Popups().back() == "YouGotReward" ? "BtnOK" : "10,10");
    }
    EXPECT_TRUE(ScreenTestBed::Popups().empty());
  }
  void CheckLeftovers() {
    for (const std::string& leftover : bed.Leftovers()) ADD_FAILURE() << leftover;
  }

  ScreenTestBed bed;
  Palvex::GUI::Home::HomePanel* hub = nullptr;
  meta_test::RecordedChanges told;
};

// The quest button's popup holds the hub's observers: the chest it opens tells the hub of the gold;
// its closing checks the hub's quest dot again (nothing is left to claim).
TEST(MetaFromHome, TheQuestPopupTellsTheHubWhatItGrants) {
  Home home;
  ASSERT_TRUE(home.hub->questNoticeUI->IsShown());
  home.Tap("BtnQuest");
  ASSERT_EQ(ScreenTestBed::Popups(), std::vector<std::string>{"QuestPanel"});
  home.bed.Answers("POST", "reward/claim_daily_quest_reward",
                   {ScreenTestBed::Json({{"quest_milestone_id", 2}, {"claimed_goods", meta_test::Claimed(2, 200)}})});
  home.Tap("Chest2/BtnChest");
  EXPECT_EQ(home.told.changes, (std::vector<Resource>{{2, 0, 200}}));
  EXPECT_TRUE(home.hub->questNoticeUI->IsShown());
  home.CloseEveryPopup();
  EXPECT_FALSE(home.hub->questNoticeUI->IsShown());
  home.CheckLeftovers();
}

// Each way to the calendar from home ends in the hub's own opening: today's claim tells the hub of
// the diamonds, and the calendar's closing checks the hub's daily-reward dot again.
TEST(MetaFromHome, EveryWayToTheCalendarIsTheHubsOpening) {
  struct Case {
    const char* name;
    std::function<void(Home&)> reach;
  };
  const Case cases[] = {
      {"its home button", [](Home& t) { t.Tap("BtnDailyReward"); }},
      {"the daily quest's go button",
       [](Home& t) {
         t.Tap("BtnQuest");
         const engine::Button* go = nullptr;
         for (const auto& row : engine::FindObjectOfType<QuestPanel>()->dailyQuest->pointsQuestRows) {
           if (row->QuestId() == 10) go = row->buttonGo.get();
         }
         ASSERT_NE(go, nullptr);
         t.Tap(go);
       }},
      {"the reopening after code 206",
       [](Home& t) {
         t.Tap("BtnDailyReward");
         t.bed.Answers("POST", "reward/claim_daily_reward", {ScreenTestBed::Refusal(400, 206)});
         t.bed.Answers("GET", "reward/get_daily_reward_cycle",
                       {ScreenTestBed::Json({{"cycle_number", 3}, {"day_in_cycle", 2}})});
         t.Tap(engine::FindObjectOfType<DailyReward>()->TileOfDay(2)->Button());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Home home;
    ASSERT_TRUE(home.hub->dailyRewardNoticeUI->IsShown());
    c.reach(home);
    ASSERT_EQ(ScreenTestBed::Popups(), std::vector<std::string>{"DailyReward"});
    home.bed.Answers("POST", "reward/claim_daily_reward",
                     {ScreenTestBed::Json(
                         {{"claimed_time", "2026-12-28T08:00:00Z"}, {"claimed_goods", meta_test::Claimed(1, 20)}})});
    home.Tap(engine::FindObjectOfType<DailyReward>()->TileOfDay(2)->Button());
    EXPECT_EQ(home.told.changes, (std::vector<Resource>{{1, 0, 20}}));
    EXPECT_TRUE(home.hub->dailyRewardNoticeUI->IsShown());
    home.CloseEveryPopup();
    EXPECT_FALSE(home.hub->dailyRewardNoticeUI->IsShown());
    home.CheckLeftovers();
  }
}

// The mail button leads to the mailbox, which shows the account's newest mail and its goods.
TEST(MetaFromHome, TheMailButtonOpensTheMailboxOnTheNewestMail) {
  Home home;
  home.Tap("BtnMail");
  ASSERT_EQ(ScreenTestBed::ActiveScene(), SceneEnum::Mail);
  auto* mailbox = engine::FindObjectOfType<Palvex::GUI::Mail::MailPanel>();
  ASSERT_NE(mailbox, nullptr);
  const auto& newest = ScreenTestBed::Data().MailMng.Mails.front();
  EXPECT_EQ(mailbox->ActiveMailId(), newest.Id);
  ASSERT_TRUE(mailbox->mailContent);
  EXPECT_EQ(mailbox->mailContent->Title(), newest.Title);
  EXPECT_FALSE(mailbox->mailContent->Content().empty());
  home.CheckLeftovers();
}

}  // namespace
