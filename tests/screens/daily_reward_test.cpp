// The daily-reward calendar on the screen test bed (opened on the home scene as the home hub opens
// it): the tiles of the cycle, today's claim through the screen, taps that claim nothing, and the
// re-syncs after code 206 (the same cycle, a new cycle, a new cycle whose rewards are refused).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/test/ui_input.h"
#include "gamedata/gui/common/gear_resource_frames.h"
#include "gamedata/managers/daily_reward_manager.h"
#include "gamedata/managers/quest_manager.h"
#include "gamedata/notices/meta_notices.h"
#include "screens/meta/quest/addresses.h"
#include "screens/meta/quest/daily_reward.h"
#include "testbed/screen_test.h"
#include "tests/screens/meta_popups.h"

namespace {

using Palvex::GameData::LocalDataManager;
using Palvex::GameData::Data::DailyReward;
using Palvex::GameData::Data::DailyRewardCycleInfo;
using Palvex::GameData::Data::Gear;
using Palvex::GameData::Data::Resource;
using Palvex::GameData::Data::Reward;
using testbed::SceneEnum;
using testbed::ScreenTestBed;
using Calendar = Palvex::GUI::Daily::DailyReward;

// Cycle 3 on day 2: day 1 claimed; day 3 holds a gear and gold; day 7 two resources and a gear.
const std::vector<DailyReward> kDays = {
    {1, true, Reward{{{2, 0, 500}}, {}}},
    {2, false, Reward{{{1, 0, 20}}, {}}},
    {3, false, Reward{{{2, 0, 100}}, {{4, 1, 2, 2}}}},
    {4, false, Reward{{{2, 0, 1000}}, {}}},
    {5, false, Reward{{{6, 0, 10}}, {}}},
    {6, false, Reward{{{1, 0, 50}}, {}}},
    {7, false, Reward{{{8, 2, 1}, {1, 0, 100}}, {{7, 1, 3, 3}}}},
};

void SeedCalendar(LocalDataManager& data) {
  data.DailyRewardMng.CycleInfo = {3, 2};
  data.DailyRewardMng.DailyRewards = kDays;
  data.DailyRewardMng.SaveToDisk();
}

nlohmann::json ClaimedDiamonds(int32_t amount) {
  return {{"claimed_time", "2024-05-02T08:00:00Z"}, {"claimed_goods", meta_test::Claimed(1, amount)}};
}

// The frames a tile shows: "R kind/subtype" or "G gear".
std::vector<std::string> Shown(const Palvex::GUI::Daily::DailyRewardItem* tile) {
  std::vector<std::string> out;
  for (int i = 0; i < tile->frameWrp->childCount(); ++i) {
    engine::GameObject* g = tile->frameWrp->GetChild(i)->gameObject();
    if (!g->IsAlive()) continue;
    if (auto* gear = g->GetComponent<Palvex::GUI::Common::GearFrame>())
      out.push_back("G " + std::to_string(gear->GearId));
    if (auto* res = g->GetComponent<Palvex::GUI::Common::ResourceFrame>()) {
      out.push_back("R " + std::to_string(res->ResourceId) + "/" + std::to_string(res->ResourceSubtypeId));
    }
  }
  return out;
}

class DailyRewardTest : public testbed::ScreenTest {
 protected:
  void Open() {
    bed.Enter(SceneEnum::Home, SeedCalendar);
    observers.AddResourcesChangeObserver(&told);
    Calendar::Show(&observers);
    bed.Settle();
    calendar = engine::FindObjectOfType<Calendar>();
  }
  void TapDay(int32_t day) {
    engine::test::UiInput(bed.harness).Click(calendar->TileOfDay(day)->Button());
    bed.Settle();
  }
  static LocalDataManager& Data() { return ScreenTestBed::Data(); }
  // The daily-reward cache as it stands on disk.
  std::pair<DailyRewardCycleInfo, std::vector<DailyReward>> OnDisk() {
    Palvex::GameData::DailyRewardManager reader(*Data().SaveLoadManager);
    bed.harness.Await(reader.LoadCacheFromDisk());
    return {reader.CycleInfo, reader.DailyRewards};
  }

  Calendar* calendar = nullptr;
  Palvex::GUI::Common::Observer::ObserverManager observers;
  meta_test::RecordedChanges told;
};

TEST_F(DailyRewardTest, TheCalendarShowsTheCycleOnItsTiles) {
  Open();
  ASSERT_NE(calendar, nullptr);
  EXPECT_TRUE(calendar->TileOfDay(1)->IsClaimed());
  EXPECT_TRUE(calendar->TileOfDay(1)->imageClaimed->activeSelf());
  EXPECT_TRUE(calendar->TileOfDay(2)->imageFocus->activeSelf());
  EXPECT_FALSE(calendar->TileOfDay(3)->imageFocus->activeSelf());
  EXPECT_EQ(calendar->TileOfDay(3)->textDay->text(), "Day 3");
  // A single tile shows the first gear, else the first resource; the group tile everything,
  // resources first.
  EXPECT_EQ(Shown(calendar->TileOfDay(3)), (std::vector<std::string>{"G 4"}));
  EXPECT_EQ(Shown(calendar->TileOfDay(2)), (std::vector<std::string>{"R 1/0"}));
  EXPECT_EQ(Shown(calendar->TileOfDay(7)), (std::vector<std::string>{"R 8/2", "R 1/0", "G 7"}));
  EXPECT_FALSE(calendar->gojOverlay->activeSelf());
}

// Yesterday's unclaimed tile, tomorrow's and a claimed one claim nothing.
TEST_F(DailyRewardTest, OnlyTodaysUnclaimedTileClaims) {
  Open();
  Data().DailyRewardMng.CycleInfo.DayInCycle = 3;  // day 2 is now yesterday, unclaimed
  for (int32_t day : {1, 2, 4, 7}) TapDay(day);
  calendar->OnClaimItemClick(4);
  bed.Settle();
  EXPECT_TRUE(bed.Requests().empty());
}

// Today's tile claimed through the screen: the request; the reward popup on top of the calendar,
// which stays open; the tile's mark; the day claimed in memory and on disk; the daily quest of the
// daily reward counted; the observers told; the home's daily-reward dot no longer passes.
TEST_F(DailyRewardTest, TodaysRewardIsClaimedThroughItsTile) {
  Open();
  const int32_t diamonds = Data().ResourceMng.GetOwnedResource(1, 0).Amount;
  const int32_t counted = [] {
    for (const auto& q : ScreenTestBed::Data().QuestManager.DailyQuestCycle.Quests) {
      if (q.Id == 10) return q.ActionsCompleted;
    }
    return -1;
  }();
  bed.Answers("POST", "reward/claim_daily_reward", {ScreenTestBed::Json(ClaimedDiamonds(20))});
  TapDay(2);
  const auto sent = bed.Requests("POST", "reward/claim_daily_reward");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body, (nlohmann::json{{"cycle_number", 3}, {"day_in_cycle", 2}}));
  EXPECT_EQ(ScreenTestBed::Popups(), (std::vector<std::string>{"DailyReward", "YouGotReward"}));
  EXPECT_EQ(meta_test::RewardShown(), (Reward{{{1, 0, 20}}, {}}));
  EXPECT_TRUE(calendar->TileOfDay(2)->imageClaimed->activeSelf());
  EXPECT_FALSE(calendar->gojOverlay->activeSelf());
  EXPECT_TRUE(Data().DailyRewardMng.DailyRewards[1].IsClaimed);
  EXPECT_TRUE(OnDisk().second.at(1).IsClaimed);
  EXPECT_EQ(Data().ResourceMng.GetOwnedResource(1, 0).Amount, diamonds + 20);
  EXPECT_EQ(told.changes, (std::vector<Resource>{{1, 0, 20}}));
  for (const auto& q : Data().QuestManager.DailyQuestCycle.Quests) {
    if (q.Id == 10) EXPECT_EQ(q.ActionsCompleted, std::min(counted + 1, 1));
  }
  EXPECT_FALSE(Palvex::GUI::Common::Notice::DailyRewardNotice().CheckHaveNotice().Pass);
}

// Code 206 (the cycle has ended) is not shown; the cycle is read again and the calendar reopened
// from it: the same cycle and day (only the cycle read), or a new cycle with its rewards and
// today's highlight. A new cycle whose rewards are refused leaves the calendar open as it was and
// keeps the cycle and rewards held before, in memory and on disk.
TEST(DailyRewardResync, ACycleThatEndedIsReadAgain) {
  struct Case {
    const char* name;
    nlohmann::json cycle;  // the cycle read's answer
    bool listAnswers;
    bool reopened;
    DailyRewardCycleInfo after;
  };
  const nlohmann::json newDays = {
      {"daily_rewards",
       {{{"day_in_cycle", 1},
         {"is_claimed", false},
         {"reviewed_goods",
          {{"reviewed_resources", {{{"resource_id", 3}, {"resource_subtype_id", 0}, {"amount", 9}}}},
           {"reviewed_gears", nlohmann::json::array()}}}}}}};
  const Case cases[] = {
      {"same cycle and day", {{"cycle_number", 3}, {"day_in_cycle", 2}}, true, true, {3, 2}},
      {"a new cycle", {{"cycle_number", 4}, {"day_in_cycle", 1}}, true, true, {4, 1}},
      {"a new cycle, rewards refused", {{"cycle_number", 4}, {"day_in_cycle", 1}}, false, false, {3, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenTestBed bed;
    bed.Enter(SceneEnum::Home, SeedCalendar);
    Calendar::Show(nullptr);
    bed.Settle();
    Calendar* first = engine::FindObjectOfType<Calendar>();
    bed.Answers("POST", "reward/claim_daily_reward", {ScreenTestBed::Refusal(400, 206)});
    bed.Answers("GET", "reward/get_daily_reward_cycle", {ScreenTestBed::Json(c.cycle)});
    bed.Answers("GET", "reward/list_daily_rewards",
                {c.listAnswers ? ScreenTestBed::Json(newDays) : ScreenTestBed::Refusal(400, 240)});
    engine::test::UiInput(bed.harness).Click(first->TileOfDay(2)->Button());
    bed.Settle();
    const LocalDataManager& data = ScreenTestBed::Data();
    EXPECT_EQ(data.DailyRewardMng.CycleInfo, c.after);
    const bool newCycle = c.cycle["cycle_number"] == 4;
    EXPECT_EQ(bed.Requests("GET", "reward/list_daily_rewards").size(), newCycle ? 1u : 0u);
    Calendar* now = engine::FindObjectOfType<Calendar>();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now != first, c.reopened);
    if (c.listAnswers && newCycle) {
      ASSERT_EQ(data.DailyRewardMng.DailyRewards.size(), 1u);
      EXPECT_TRUE(now->TileOfDay(1)->imageFocus->activeSelf());
      EXPECT_EQ(Shown(now->TileOfDay(1)), (std::vector<std::string>{"R 3/0"}));
    } else {
      EXPECT_EQ(data.DailyRewardMng.DailyRewards, kDays);
    }
    EXPECT_FALSE(now->gojOverlay->activeSelf());
    std::vector<std::string> popups = ScreenTestBed::Popups();
    std::erase_if(popups, [](const std::string& p) { return p == "Toast:refused"; });
    EXPECT_EQ(popups, (std::vector<std::string>{"DailyReward"}));
    // The cache holds what memory holds.
    Palvex::GameData::DailyRewardManager reader(*data.SaveLoadManager);
    bed.harness.Await(reader.LoadCacheFromDisk());
    EXPECT_EQ(reader.CycleInfo, c.after);
    EXPECT_EQ(reader.DailyRewards, data.DailyRewardMng.DailyRewards);
    for (const std::string& leftover : bed.Leftovers()) ADD_FAILURE() << leftover;
  }
}

// Away from home (no hub in the scene) the calendar opens on its own with the observers it is
// given: its claim tells them. (At home the hub's opening is used: meta_from_home_test.cpp.)
TEST(DailyRewardAwayFromHome, TheCalendarOpensWithTheObserversGiven) {
  ScreenTestBed bed;
  bed.Enter(SceneEnum::Mail, SeedCalendar);
  Palvex::GUI::Common::Observer::ObserverManager observers;
  meta_test::RecordedChanges told;
  observers.AddResourcesChangeObserver(&told);
  Calendar::OpenAsHome(&observers);
  bed.Settle();
  EXPECT_EQ(ScreenTestBed::Popups(), std::vector<std::string>{"DailyReward"});
  bed.Answers("POST", "reward/claim_daily_reward", {ScreenTestBed::Json(ClaimedDiamonds(20))});
  engine::test::UiInput(bed.harness).Click(engine::FindObjectOfType<Calendar>()->TileOfDay(2)->Button());
  bed.Settle();
  EXPECT_EQ(told.changes, (std::vector<Resource>{{1, 0, 20}}));
  for (const std::string& leftover : bed.Leftovers()) ADD_FAILURE() << leftover;
}

}  // namespace
