// The arena lobby's rank-reward tab on the stand-in lobby: the tiers with the real-time rank's
// marked and centred, the snapshot with its tier's reward and claim state, the claim and its
// refusals, and a refused claim status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/screens/meta/arena/arena_ranking_content.h"
#include "engine/ui/scroll_rect.h"
#include "gamedata/managers/quest_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/managers/vs_battle_manager.h"
#include "screens/arena_tabs_fixture.h"
#include "screens/meta/arena/arena_rank_reward.h"

namespace {

using Palvex::GameData::Data::ArenaRankInfo;
using Palvex::GameData::Data::Resource;
using Palvex::GUI::Arena::ArenaRankReward;
using testbed::ScreenTestBed;

constexpr int32_t kClaimArenaRewardQuest = 11;

// The score is the same 1350 for each status built here, so the tests vary only the rank and the
// claimed flag; rank 0 means no rank in the snapshot.
nlohmann::json ClaimStatus(int32_t rank, bool claimed) {
  return {{"rank_info", {{"rank", rank}, {"score", 1350}}},
          {"snapshot_time", "2025-12-29T00:00:00Z"},
          {"valid_until", "2026-01-05T00:00:00Z"},
          {"is_claimed", claimed}};
}

// -1 tells a quest missing from the daily list apart from one present with no action done, which
// gives 0.
int32_t QuestActions(int32_t questId) {
  for (const auto& quest : ScreenTestBed::Data().QuestManager.DailyQuestCycle.Quests) {
    if (quest.Id == questId) return quest.ActionsCompleted;
  }
  return -1;
}

// The "Diamond" tier (ranks 11 to 50) of the authored reward table: 200 diamonds, 30,000 gold and
// 5 of resource 7, no gear; the strip puts diamonds before the other kinds, which keep their order.
const std::vector<Resource> kDiamondTierReward{{1, 0, 200}, {2, 0, 30000}, {7, 0, 5}};

class ArenaRankRewardTest : public arena_test::ArenaTabTest {
 protected:
  // Waits for Init and then settles, so the checks see the finished tab. Answers for the claim
  // status must be queued before this call, since the tab asks for it while opening.
  ArenaRankReward* Open(ArenaRankInfo realtime) {
    tab = MakeTab<ArenaRankReward>("ArenaRankReward", content::arena::BuildArenaRankRewardTab);
    bed.harness.Await(tab->Init(realtime));
    bed.Settle();
    return tab;
  }

  // One flag per tier row in list order, so comparing the whole vector also proves that no second
  // tier is marked.
  std::vector<bool> Marks() const {
    std::vector<bool> marks;
    for (const auto& row : tab->arenaRankRewardRows) marks.push_back(row->imageHighlight->gameObject()->activeSelf());
    return marks;
  }
  std::vector<Resource> StripResources() const { return tab->rewardHorizontalScrollView->Reward().Resources; }
  bool ClaimEnabled() const { return tab->buttonClaimRewardEnableDisable->BtnEnable(); }

  // Null until Open; the helpers above read through it unchecked, so each test opens the tab
  // before using them.
  ArenaRankReward* tab = nullptr;
};

TEST_F(ArenaRankRewardTest, TheRealtimeTierIsMarkedAndCentredAndTheSnapshotsRewardCanBeClaimed) {
  // Today's quests include claiming the arena reward, not yet done.
  EnterStandIn([](Palvex::GameData::LocalDataManager& data) {
    // The quest starts at 0 actions, so the count of 1 after the claim shows that claiming
    // advanced it.
    data.QuestManager.DailyQuestCycle.Quests.push_back({kClaimArenaRewardQuest, false, 0});
  });
  // The fixture's snapshot: rank 42 with 1,350 points, not claimed; the real-time rank 37.
  Open({37, 1410});
  ASSERT_EQ(tab->arenaRankRewardRows.size(), 8u);
  // Rank 37 falls in ranks 11 to 50, the fourth row, so index 3 is the only true.
  EXPECT_EQ(Marks(), (std::vector<bool>{false, false, false, true, false, false, false, false}));
  EXPECT_EQ(tab->arenaRankRewardRows[3]->textRankTierName->text(), "Diamond");
  EXPECT_EQ(tab->arenaRankRewardRows[3]->rewardHorizontalScrollView->Reward().Resources, kDiamondTierReward);
  EXPECT_EQ(tab->arenaRankRewardActive, tab->arenaRankRewardRows[3]);
  const engine::RectTransform* viewport = tab->scrollView->viewport();
  // Compares the centres vertically with a tolerance of 1, as the scroll position need not land on
  // the exact value.
  EXPECT_NEAR(engine::RectOf(tab->arenaRankRewardActive->gameObject())->worldCenter().y, viewport->worldCenter().y, 1);

  EXPECT_EQ(tab->snapshotTotalPoint->text(), "1350");
  EXPECT_EQ(tab->snapshotRank->text(), "42");
  EXPECT_TRUE(tab->imageSnapshotRank->gameObject()->activeSelf());
  EXPECT_EQ(StripResources(), kDiamondTierReward);
  EXPECT_EQ(tab->textGetReward->text(), "You have a reward to receive");
  EXPECT_TRUE(ClaimEnabled());

  const int32_t diamonds = ScreenTestBed::Data().ResourceMng.GetOwnedResource(1, 0).Amount;
  // Queued before the tap because a successful claim makes the tab ask for the status again; this
  // answer is the one that reports the reward as claimed.
  bed.Answers("GET", "arena/get_reward_claim_status", {ScreenTestBed::Json(ClaimStatus(42, true))});
  // Drops the request made while opening, so the single status request counted below belongs to
  // the claim.
  bed.ForgetRequests();
  bed.scenario.Tap("ButtonClaimReward");
  bed.Settle();
  ASSERT_EQ(bed.Requests("POST", "arena/claim_rank_reward").size(), 1u);
  EXPECT_EQ(bed.Requests("GET", "arena/get_reward_claim_status").size(), 1u);
  EXPECT_EQ(tab->textGetReward->text(), "You have already got the reward");
  EXPECT_FALSE(ClaimEnabled());
  EXPECT_TRUE(ScreenTestBed::Data().VSBattleManager.ArenaLeaderboard.RewardClaimStatus.IsClaimed);
  EXPECT_EQ(ScreenTestBed::Popups(), std::vector<std::string>{"YouGotReward"});
  EXPECT_EQ(QuestActions(kClaimArenaRewardQuest), 1);
  // The fixture's claim grants 200 diamonds.
  EXPECT_EQ(ScreenTestBed::Data().ResourceMng.GetOwnedResource(1, 0).Amount, diamonds + 200);
}

TEST_F(ArenaRankRewardTest, WithoutASnapshotRankNothingCanBeClaimed) {
  EnterStandIn();
  bed.Answers("GET", "arena/get_reward_claim_status", {ScreenTestBed::Json(ClaimStatus(0, false))});
  // Real-time rank 0 belongs to no tier, so no row is marked and there is none to centre.
  Open({0, 0});
  EXPECT_EQ(Marks(), std::vector<bool>(8, false));
  EXPECT_FALSE(tab->arenaRankRewardActive);
  EXPECT_EQ(tab->scrollView->verticalNormalizedPosition(), 1);  // nothing centred: still at the top
  // The points are shown even without a rank; only the rank and its image are hidden.
  EXPECT_EQ(tab->snapshotTotalPoint->text(), "1350");
  EXPECT_FALSE(tab->snapshotRank->gameObject()->activeSelf());
  EXPECT_FALSE(tab->imageSnapshotRank->gameObject()->activeSelf());
  EXPECT_TRUE(StripResources().empty());
  EXPECT_EQ(tab->textGetReward->text(), "You don't have a reward right now");
  EXPECT_FALSE(ClaimEnabled());
}

TEST_F(ArenaRankRewardTest, AClaimedSnapshotShowsItsRewardWithTheClaimDisabled) {
  EnterStandIn();
  bed.Answers("GET", "arena/get_reward_claim_status", {ScreenTestBed::Json(ClaimStatus(12, true))});
  // Real-time rank 57 marks the fifth row while snapshot rank 12 still pays the reward of ranks 11
  // to 50: the mark follows the real-time rank, the strip the snapshot.
  Open({57, 900});
  EXPECT_EQ(Marks(), (std::vector<bool>{false, false, false, false, true, false, false, false}));
  EXPECT_EQ(StripResources(), kDiamondTierReward);
  EXPECT_EQ(tab->textGetReward->text(), "You have already got the reward");
  EXPECT_FALSE(ClaimEnabled());
}

TEST_F(ArenaRankRewardTest, ARefusedClaimStatusLeavesTheHeldOne) {
  EnterStandIn([](Palvex::GameData::LocalDataManager& data) {
    // 777 differs from the 1350 points the fixture answers with, so seeing it on the tab proves
    // the held status was kept.
    data.VSBattleManager.ArenaLeaderboard.RewardClaimStatus.RankInfo = {12, 777};
    data.VSBattleManager.ArenaLeaderboard.RewardClaimStatus.IsClaimed = false;
  });
  bed.Answers("GET", "arena/get_reward_claim_status", {ScreenTestBed::Refusal(400, 1)});
  Open({12, 777});
  EXPECT_EQ(tab->snapshotTotalPoint->text(), "777");
  EXPECT_EQ(tab->snapshotRank->text(), "12");
  EXPECT_EQ(tab->textGetReward->text(), "You have a reward to receive");
  EXPECT_TRUE(ClaimEnabled());
}

TEST_F(ArenaRankRewardTest, ARefusedClaimChangesNothing) {
  struct Case {
    int code;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {270, {"Toast:Already claimed"}},  // AlreadyClaimedReward: the server's message
      {269, {}},                         // NotValidRankSnapshot: nothing at all
  };
  EnterStandIn([](Palvex::GameData::LocalDataManager& data) {
    data.QuestManager.DailyQuestCycle.Quests.push_back({kClaimArenaRewardQuest, false, 0});
  });
  Open({37, 1410});
  // The cases share one open tab, so each refusal must leave the claim button enabled for the next
  // tap. Their order and the wait at the end matter too: the second case expects no popup and
  // would otherwise find the first one's toast.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    bed.Answers("POST", "arena/claim_rank_reward", {ScreenTestBed::Refusal(400, c.code, "Already claimed")});
    bed.ForgetRequests();
    bed.scenario.Tap("ButtonClaimReward");
    bed.Settle();
    EXPECT_EQ(bed.Requests("POST", "arena/claim_rank_reward").size(), 1u);
    // Unlike a successful claim, a refused one does not ask for the status again.
    EXPECT_TRUE(bed.Requests("GET", "arena/get_reward_claim_status").empty());
    EXPECT_EQ(ScreenTestBed::Popups(), c.shown);
    EXPECT_EQ(tab->textGetReward->text(), "You have a reward to receive");
    EXPECT_TRUE(ClaimEnabled());
    EXPECT_FALSE(ScreenTestBed::Data().VSBattleManager.ArenaLeaderboard.RewardClaimStatus.IsClaimed);
    EXPECT_EQ(QuestActions(kClaimArenaRewardQuest), 0);
    bed.harness.Advance(5);  // the toast goes
  }
}

}  // namespace
