// The lobby's logs, leaderboard and rank-reward tabs through the arena scene on the fixture
// account: each tab with the fixture's data, the held logs merged on a second opening, and a rank
// reward claimed with the lobby's red dot going.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arena_fixture.h"
#include "engine/core/game_object.h"
#include "engine/ui/recycling_list.h"
#include "gamedata/local_data_manager.h"
#include "screens/meta/arena/arena_history.h"
#include "screens/meta/arena/arena_leaderboard.h"
#include "screens/meta/arena/arena_panel.h"
#include "screens/meta/arena/arena_player_list.h"
#include "screens/meta/arena/arena_rank_reward.h"

namespace {

using arena_screens::ArenaState;
using arena_screens::ScreenTestBed;
using Palvex::GUI::Arena::ArenaHistory;
using Palvex::GUI::Arena::ArenaLeaderboard;
using Palvex::GUI::Arena::ArenaPlayerDetailRow;
using Palvex::GUI::Arena::ArenaRankReward;

// Drives the arena lobby through its tabs and checks what each tab shows, what a second opening of
// the logs asks the server for and what a claim changes in the lobby. Every test enters the arena,
// switches tabs with ShowTab and then reads the content the lobby holds at that moment. Server
// answers come from the test bed, so an answer that differs from the fixture's has to be set
// before the tab switch or tap that asks for it. The constants are the tab numbers ShowTab takes.
constexpr int32_t kDefenceLogs = 1, kAttackLogs = 2, kLeaderboard = 3, kRankRewards = 4;

class ArenaTabsTest : public arena_screens::ArenaTest {
 protected:
  // Looks the content up anew on each call, because a tab switch changes it. The result is null
  // both without content and when the content lacks a T, so a null check also tells whether the
  // expected tab is open.
  template <class T>
  static T* Shown() {
    engine::GameObject* content = Lobby()->Content();
    return content ? content->GetComponent<T>() : nullptr;
  }
  // Names in row order, top first. A logs tab must be open, since the content is dereferenced
  // unchecked.
  static std::vector<std::string> LogNames() {
    std::vector<std::string> names;
    for (const auto& row : Shown<ArenaHistory>()->playerHistoryRows) names.push_back(row->textPlayerName->text());
    return names;
  }
};

TEST_F(ArenaTabsTest, EachTabShowsTheFixturesData) {
  EnterArena();

  ShowTab(kDefenceLogs);
  ASSERT_NE(Shown<ArenaHistory>(), nullptr);
  // A defence row names the attacker, the other side of the fight.
  EXPECT_EQ(LogNames(), (std::vector<std::string>{"Bram Holt", "Dag Orme", "Elin Frost"}));
  EXPECT_EQ(Shown<ArenaHistory>()->playerHistoryRows[0]->textDesc->text(), "Enemy has won");

  // Both logs tabs use ArenaHistory, so the null check alone would not notice a switch that
  // failed; the names and the wording do.
  ShowTab(kAttackLogs);
  ASSERT_NE(Shown<ArenaHistory>(), nullptr);
  EXPECT_EQ(LogNames(), (std::vector<std::string>{"Aster Vale", "Cora Lind", "Fenn Marr"}));
  EXPECT_EQ(Shown<ArenaHistory>()->playerHistoryRows[2]->textDesc->text(), "You have lost");
  EXPECT_EQ(Shown<ArenaHistory>()->playerHistoryRows[2]->textPoint->text(), "-8");

  ShowTab(kLeaderboard);
  ArenaLeaderboard* board = Shown<ArenaLeaderboard>();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->TopPlayers().size(), 10u);
  // A recycling list need not hold a cell for each entry, so the cell is checked before its text
  // is read.
  auto* first = board->scroller->GetCellViewAtDataIndex(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetComponent<ArenaPlayerDetailRow>()->textPlayerName->text(), "Champion 1");

  // The real-time rank 37 of the lobby's header marks the tier of ranks 11 to 50; the snapshot
  // (rank 42, 1,350 points) is not claimed yet.
  ShowTab(kRankRewards);
  ArenaRankReward* rewards = Shown<ArenaRankReward>();
  ASSERT_NE(rewards, nullptr);
  // Stops here without a marked tier, since the next line dereferences it.
  ASSERT_TRUE(rewards->arenaRankRewardActive);
  EXPECT_EQ(rewards->arenaRankRewardActive->textRankTierName->text(), "Diamond");
  EXPECT_EQ(rewards->snapshotRank->text(), "42");
  EXPECT_EQ(rewards->snapshotTotalPoint->text(), "1350");
  EXPECT_TRUE(rewards->buttonClaimRewardEnableDisable->BtnEnable());
}

TEST_F(ArenaTabsTest, ASecondOpeningAsksOnlyForNewerLogsAndDropsTheOneItHolds) {
  EnterArena();
  ShowTab(kDefenceLogs);
  // Leaves the logs tab so that the later ShowTab opens it a second time, with three logs already
  // held.
  ShowTab(kLeaderboard);
  // Asked from one below the newest held (8107), the answer ends with that log.
  bed.Answers("GET", "arena/list_latest_histories",
              {ScreenTestBed::Json({{"arena_histories",
                                     {{{"arena_history_id", 8110},
                                       {"attacker", {{"player_id", 50101}, {"level", 14}, {"name", "Aster Vale"}}},
                                       {"defender", {{"player_id", 40321}, {"level", 12}, {"name", "Fixture Player"}}},
                                       {"combat_time", "2025-12-31T19:00:00Z"},
                                       {"result", 2},
                                       {"point", 15}},
                                      {{"arena_history_id", 8107},
                                       {"attacker", {{"player_id", 50102}, {"level", 13}, {"name", "Bram Holt"}}},
                                       {"defender", {{"player_id", 40321}, {"level", 12}, {"name", "Fixture Player"}}},
                                       {"combat_time", "2025-12-31T18:20:00Z"},
                                       {"result", 1},
                                       {"point", 14}}}}})});
  // Drops the first opening's request, so that the count below covers the second opening alone.
  bed.ForgetRequests();
  ShowTab(kDefenceLogs);
  const auto latest = bed.Requests("GET", "arena/list_latest_histories");
  ASSERT_EQ(latest.size(), 1u);
  EXPECT_EQ(latest[0].query, "side=def&last_id=8106");
  // Three logs held and two received make four, not five, because 8107 is in both. The new 8110
  // goes on top.
  EXPECT_EQ(LogNames(), (std::vector<std::string>{"Aster Vale", "Bram Holt", "Dag Orme", "Elin Frost"}));
  // The merged list is also what the arena state keeps, not just what the rows show.
  EXPECT_EQ(ArenaState().DefenseLogs.size(), 4u);
}

TEST_F(ArenaTabsTest, AClaimedRankRewardTakesTheLobbysRedDotAway) {
  EnterArena();
  // Without this check the test would also pass in a lobby that never showed the dot.
  EXPECT_TRUE(Lobby()->rewardNotice->IsShown());
  ShowTab(kRankRewards);
  // Set only after the tab is open: the tab has loaded with the reward unclaimed, which leaves its
  // button enabled, and a status request from here on reads claimed.
  bed.Answers("GET", "arena/get_reward_claim_status",
              {ScreenTestBed::Json({{"rank_info", {{"rank", 42}, {"score", 1350}}},
                                    {"snapshot_time", "2025-12-29T00:00:00Z"},
                                    {"valid_until", "2026-01-05T00:00:00Z"},
                                    {"is_claimed", true}})});
  bed.scenario.Tap("ButtonClaimReward");
  bed.Settle();
  EXPECT_EQ(bed.Requests("POST", "arena/claim_rank_reward").size(), 1u);
  EXPECT_FALSE(Lobby()->rewardNotice->IsShown());
  EXPECT_FALSE(Shown<ArenaRankReward>()->buttonClaimRewardEnableDisable->BtnEnable());
  // The reward popup is the only one open, so neither an error nor a second popup came with it.
  EXPECT_EQ(ScreenTestBed::Popups(), std::vector<std::string>{"YouGotReward"});
}

}  // namespace
