// The arena lobby through the fixture account: the first opening of a run (the season, the claim
// status and the rank fetched, then the opponents tab), the rank header for each kind of rank and
// change, the countdown of an open and of a closed season, the season boundary and its retries
// when the season cannot be fetched, the tab bar around a load that fails, and the arena
// tutorial's input blocker when the opponents tab ends without rows.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "arena_fixture.h"
#include "engine/content/assets.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "foundation/popup/overlays.h"
#include "gamedata/core/tutorial_define.h"
#include "gamedata/data/vs_battle.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/tutorial_manager.h"
#include "gamedata/tutorial/tutorial_progress.h"
#include "screens/meta/arena/addresses.h"
#include "screens/meta/arena/arena_history.h"
#include "screens/meta/arena/arena_leaderboard.h"
#include "screens/meta/arena/arena_panel.h"
#include "screens/meta/arena/arena_player_list.h"
#include "screens/meta/arena/arena_rank_reward.h"

namespace arena_screens {
namespace {

using Palvex::GameData::Data::TimeCountdown;

// Shares the blocker count among the suites below. It is a count of requests rather than a flag,
// so 0 at the end of a test means that no request to block input is still held.
class ArenaPanelTest : public ArenaTest {
 protected:
  static int BlockerCount() { return Palvex::Common::Popup::PopupPreventClickManager::Instance()->RequestShowCount(); }
};

TEST_F(ArenaPanelTest, TheFirstOpeningFetchesTheSeasonThenShowsTheHeaderTheCountdownAndTheOpponents) {
  // Starts from the home scene and taps the arena button, so the way into the lobby is tested too;
  // the other tests go straight in through EnterArena.
  bed.Enter(SceneEnum::Home);
  bed.scenario.Tap("BtnArena");
  bed.Settle();
  ASSERT_EQ(ScreenTestBed::ActiveScene(), SceneEnum::Arena) << testbed::ScreenTestBed::Popups().size();
  ArenaPanel* lobby = Lobby();
  ASSERT_NE(lobby, nullptr);
  // Exactly one request for each endpoint: a second one would mean that the opening ran part of
  // its loading twice.
  EXPECT_EQ(bed.Requests("GET", "arena/get_arena_progress").size(), 1u);
  EXPECT_EQ(bed.Requests("GET", "arena/get_reward_claim_status").size(), 1u);
  EXPECT_EQ(bed.Requests("GET", "arena/get_realtime_rank").size(), 1u);
  EXPECT_EQ(bed.Requests("POST", "arena/refresh_opponents").size(), 1u);
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"Aster Vale", "Cora Lind", "Fenn Marr"}));
  // Rank 37, score 1410, up by 5; three days left of an open season, less the seconds settled.
  EXPECT_EQ(Shown(lobby->textRanking.get()), "37");
  EXPECT_EQ(Shown(lobby->textTotalPoint.get()), "1410");
  EXPECT_EQ(Shown(lobby->imageUp.get()), "shown");
  EXPECT_EQ(Shown(lobby->imageDown.get()), "");
  EXPECT_EQ(Shown(lobby->textUpDown.get()), "5");
  EXPECT_EQ(Shown(lobby->textArenaCloseOpenIn.get()), "Close in");
  // Three full days less the few seconds that settling took leave 2 days, 23 hours and 59 minutes.
  EXPECT_EQ(Shown(lobby->textProgressDays.get()), "02");
  EXPECT_EQ(Shown(lobby->textProgressHours.get()), "23");
  EXPECT_EQ(Shown(lobby->textProgressMins.get()), "59");
  // The last snapshot's rank 42 is unclaimed: the red dot shows; the bar takes taps.
  EXPECT_TRUE(lobby->rewardNotice->IsShown());
  EXPECT_FALSE(lobby->menu->DisableChangeTab);
  EXPECT_EQ(lobby->realtimeRankInfo.Rank, 37);
}

// One answer to the rank request and the header it should give. The expected strings follow what
// Shown returns: "" for a hidden part, "shown" for a visible image, and the text itself for a
// label.
struct RankCase {
  const char* what;
  int rank, score, updown;
  std::string rankText, upArrow, downArrow, change;
};

// GoogleTest finds this by argument lookup and prints the case by its description instead of its
// raw bytes.
void PrintTo(const RankCase& c, std::ostream* out) { *out << c.what; }

class ArenaRankHeaderTest : public ArenaPanelTest, public ::testing::WithParamInterface<RankCase> {};

TEST_P(ArenaRankHeaderTest, ShowsTheRankFromOneUpTheScoreAlwaysAndTheSignedChange) {
  const RankCase& c = GetParam();
  // Has to be set before EnterArena, because the lobby asks for the rank while it opens.
  bed.Answers("GET", "arena/get_realtime_rank",
              {ScreenTestBed::Json({{"rank_info", {{"rank", c.rank}, {"score", c.score}}}, {"updown", c.updown}})});
  EnterArena();
  ArenaPanel* lobby = Lobby();
  EXPECT_EQ(Shown(lobby->textRanking.get()), c.rankText);
  // The rank image goes with the rank text: rank 0 means unranked and hides both.
  EXPECT_EQ(Shown(lobby->imageRanking.get()), c.rankText.empty() ? "" : "shown");
  // The score does not depend on being ranked, and 0 or -40 is shown as it is.
  EXPECT_EQ(Shown(lobby->textTotalPoint.get()), std::to_string(c.score));
  EXPECT_EQ(Shown(lobby->imageUp.get()), c.upArrow);
  EXPECT_EQ(Shown(lobby->imageDown.get()), c.downArrow);
  // The lobby header keeps the minus sign, so a fall of 3 reads "-3", while a leaderboard cell
  // shows only the amount.
  EXPECT_EQ(Shown(lobby->textUpDown.get()), c.change);
}

INSTANTIATE_TEST_SUITE_P(Ranks, ArenaRankHeaderTest,
                         ::testing::Values(RankCase{"unranked, fell by 3", 0, 0, -3, "", "", "shown", "-3"},
                                           RankCase{"first, unchanged", 1, 3200, 0, "1", "", "", ""},
                                           RankCase{"ranked, negative score", 12, -40, 2, "12", "shown", "", "2"}));

TEST_F(ArenaPanelTest, ARefusedRankLeavesTheHeaderAndTheRankRewardsRankAtZero) {
  // Only the rank is refused. The three rows checked at the end show that the opponents tab still
  // loads after that failure.
  bed.Answers("GET", "arena/get_realtime_rank", {ScreenTestBed::Refusal(500)});
  EnterArena();
  EXPECT_EQ(Lobby()->realtimeRankInfo.Rank, 0);
  EXPECT_EQ(Shown(Lobby()->imageUp.get()), "");
  EXPECT_EQ(Shown(Lobby()->textUpDown.get()), "");
  EXPECT_EQ(RowNames().size(), 3u);
}

TEST_F(ArenaPanelTest, AClosedSeasonCountsToTheOpeningAndTheOpponentsTabShowsTheNoticeWithoutACall) {
  // One day, two hours, three minutes and 10 seconds.
  bed.Answers("GET", "arena/get_arena_progress", {Progress("closed", 93790)});
  EnterArena();
  ArenaPanel* lobby = Lobby();
  EXPECT_EQ(Shown(lobby->textArenaCloseOpenIn.get()), "Open in");
  EXPECT_EQ(Shown(lobby->textProgressDays.get()), "01");
  EXPECT_EQ(Shown(lobby->textProgressHours.get()), "02");
  EXPECT_EQ(Shown(lobby->textProgressMins.get()), "03");
  ArenaPlayerList* tab = OpponentsTab();
  ASSERT_NE(tab, nullptr);
  EXPECT_TRUE(tab->IsArenaClose());
  EXPECT_TRUE(tab->arenaCloseNoticeGoj->activeSelf());
  EXPECT_FALSE(tab->btnRefresh->gameObject()->activeSelf());
  EXPECT_TRUE(tab->playerDetailRows.empty());
  // A closed season is known before the tab is built, so no opponents are asked for.
  EXPECT_TRUE(bed.Requests("POST", "arena/refresh_opponents").empty());
  const std::string notice = Shown(tab->textArenaClose.get());
  // Only the start of the notice is compared. The countdown began at 10 seconds past the minute
  // and has run while the scene settled, so the tens digit is now 0 but the last digit depends on
  // how long settling took.
  EXPECT_EQ(notice.rfind("Arena is now closed for resetting scores & ranks\nWill be reopened in 01:02:03:0", 0), 0u)
      << notice;
  // The notice follows the countdown each second.
  bed.harness.Advance(5);
  EXPECT_NE(Shown(tab->textArenaClose.get()), notice);
}

TEST_F(ArenaPanelTest, TheSeasonBoundaryRefetchesTheSeasonAndRebuildsTheOpponentsTab) {
  // The entrance takes the first answer and the refetch at the boundary takes the second. The 30
  // seconds must outlast the settling inside EnterArena, or the refetch would come before
  // ForgetRequests and go uncounted.
  bed.Answers("GET", "arena/get_arena_progress", {Progress("open", 30), Progress("closed", 600)});
  EnterArena();
  ASSERT_EQ(RowNames().size(), 3u);
  bed.ForgetRequests();
  // 35 seconds carry the countdown past the 30 it started with, and Settle then lets the refetch
  // and the rebuilt tab finish.
  bed.harness.Advance(35);
  bed.Settle();
  EXPECT_EQ(bed.Requests("GET", "arena/get_arena_progress").size(), 1u);
  EXPECT_EQ(bed.Requests("GET", "arena/get_reward_claim_status").size(), 1u);
  EXPECT_EQ(bed.Requests("GET", "arena/get_realtime_rank").size(), 1u);
  ASSERT_NE(OpponentsTab(), nullptr);
  EXPECT_TRUE(OpponentsTab()->IsArenaClose());
  EXPECT_EQ(Shown(Lobby()->textArenaCloseOpenIn.get()), "Open in");
  // The refresh must leave no input block behind, or the player could not tap anything after the
  // season changes.
  EXPECT_EQ(BlockerCount(), 0);
}

TEST_F(ArenaPanelTest, ASeasonThatCannotBeFetchedIsAskedForAgainLaterEachTimeUntilItComes) {
  bed.Answers("GET", "arena/get_arena_progress", {ScreenTestBed::Refusal(500)});
  EnterArena();
  // Asked again after 1, 2, 4, 8, 16 s...: a few asks in half a minute, not one a second.
  bed.ForgetRequests();
  // Waits of 1, 2, 4 and 8 seconds put the asks at about 1, 3, 7 and 15 seconds, and the next at
  // about 31. The bounds of 2 and 5 leave room for asks already made while the scene settled.
  bed.harness.Advance(30);
  const size_t asked = bed.Requests("GET", "arena/get_arena_progress").size();
  EXPECT_GE(asked, 2u);
  EXPECT_LE(asked, 5u);
  // The delay doubles after each failure, so it has reached at least 8 seconds by the third one.
  EXPECT_GE(Lobby()->BoundaryRetrySeconds(), 8);
  // Once a season comes, the countdown runs again and the delay is back to a second.
  bed.Answers("GET", "arena/get_arena_progress", {Progress("open", 600)});
  // Long enough for the doubled wait still pending, 16 or 32 seconds, to run out and for the new
  // answer to be fetched.
  bed.harness.Advance(40);
  bed.Settle();
  EXPECT_EQ(Lobby()->BoundaryRetrySeconds(), 1);
  EXPECT_FALSE(ArenaState().ArenaProgress.TimeUntilNextChange.IsZero());
  EXPECT_EQ(Shown(Lobby()->textArenaCloseOpenIn.get()), "Close in");
  bed.ForgetRequests();
  // Ten quiet seconds show that the retries have stopped; the season itself has 600 seconds, so no
  // boundary falls inside them.
  bed.harness.Advance(10);
  EXPECT_TRUE(bed.Requests("GET", "arena/get_arena_progress").empty());
  EXPECT_EQ(BlockerCount(), 0);
  bed.TolerateException("500");
}

TEST_F(ArenaPanelTest, RegainingFocusAtTheBoundaryRefreshesOnceHoweverOftenItComes) {
  bed.Answers("GET", "arena/get_arena_progress", {Progress("open", 600)});
  EnterArena();
  // Sets the countdown to zero by hand, so that regaining focus finds the boundary already reached
  // without the clock having to run there.
  ArenaState().ArenaProgress.TimeUntilNextChange = TimeCountdown(0);
  bed.ForgetRequests();
  // Both rounds come before Settle, with no frames run here between them, so the second focus
  // arrives before the first refresh has been given time to finish. It must not start another.
  for (int i = 0; i < 2; ++i) {
    engine::Application::SetFocused(false);
    engine::Application::SetFocused(true);
  }
  bed.Settle();
  EXPECT_EQ(bed.Requests("GET", "arena/get_arena_progress").size(), 1u);
  // One countdown ticks afterwards: the season's seconds are written once a second, by one routine.
  EXPECT_FALSE(ArenaState().ArenaProgress.TimeUntilNextChange.IsZero());
  bed.ForgetRequests();
  bed.harness.Advance(5);
  // A second refresh or a countdown left at zero would ask for the season again within these five
  // seconds.
  EXPECT_TRUE(bed.Requests("GET", "arena/get_arena_progress").empty());
  EXPECT_EQ(BlockerCount(), 0);
}

// Each tab through the bar, with the fixture's data: three defence and three attack logs, ten
// leaders, the rank rewards; one content at a time; the leaders fetched before their tab is made.
TEST_F(ArenaPanelTest, EachTabShowsItsOwnContentWithItsData) {
  EnterArena();
  ShowTab(ArenaPanel::kDefenseLogs);
  auto* history = Lobby()->Content()->GetComponent<Palvex::GUI::Arena::ArenaHistory>();
  ASSERT_NE(history, nullptr);
  EXPECT_EQ(history->playerHistoryRows.size(), 3u);
  // Both logs tabs use the same endpoint, so the last request is the one this tab made; the side
  // in its query tells them apart. With no logs held yet, last_id is 0.
  EXPECT_EQ(bed.Requests("GET", "arena/list_latest_histories").back().query, "side=def&last_id=0");
  ShowTab(ArenaPanel::kAttackLogs);
  // Looked up again because changing tabs replaces the content, and the earlier pointer belongs to
  // the tab that is gone.
  history = Lobby()->Content()->GetComponent<Palvex::GUI::Arena::ArenaHistory>();
  ASSERT_NE(history, nullptr);
  EXPECT_EQ(history->playerHistoryRows.size(), 3u);
  EXPECT_EQ(bed.Requests("GET", "arena/list_latest_histories").back().query, "side=atk&last_id=0");
  ShowTab(ArenaPanel::kLeaderboard);
  auto* leaders = Lobby()->Content()->GetComponent<Palvex::GUI::Arena::ArenaLeaderboard>();
  ASSERT_NE(leaders, nullptr);
  EXPECT_EQ(leaders->TopPlayers().size(), 10u);
  for (const auto& player : leaders->TopPlayers()) {
    // The squads must come out sorted by position. The strict comparison also rules out two heroes
    // in one position, and starting at 1 lets an empty squad or a single hero pass.
    for (size_t i = 1; i < player.Squad.size(); ++i) EXPECT_LT(player.Squad[i - 1].Position, player.Squad[i].Position);
  }
  ShowTab(ArenaPanel::kRankRewards);
  ASSERT_NE(Lobby()->Content()->GetComponent<Palvex::GUI::Arena::ArenaRankReward>(), nullptr);
  // The rank rewards show the rank of the last snapshot, 42, not the current rank of 37 in the
  // header.
  EXPECT_EQ(Shown(Lobby()->Content()->GetComponent<Palvex::GUI::Arena::ArenaRankReward>()->snapshotRank.get()), "42");
  // One content in the holder, whichever tab came last.
  EXPECT_EQ(Lobby()->gojContent->transform()->childCount(), 1);
  ShowTab(ArenaPanel::kOpponents);
  EXPECT_EQ(RowNames().size(), 3u);
  // Going back to the first tab builds it anew and still leaves one child, so contents do not pile
  // up in the holder.
  EXPECT_EQ(Lobby()->gojContent->transform()->childCount(), 1);
}

TEST_F(ArenaPanelTest, RefusedLeadersLeaveTheirTabEmptyAndTheBarWorking) {
  bed.Answers("GET", "arena/get_top_players", {ScreenTestBed::Refusal(500)});
  EnterArena();
  ShowTab(ArenaPanel::kLeaderboard);
  // The leaders are fetched before their tab is made, so a refusal leaves nothing to show. The
  // opponents content has gone by then, and the holder is empty too.
  EXPECT_EQ(Lobby()->Content(), nullptr);
  EXPECT_EQ(Lobby()->gojContent->transform()->childCount(), 0);
  EXPECT_FALSE(Lobby()->menu->DisableChangeTab);
  bed.TolerateException("500");
}

TEST_F(ArenaPanelTest, ASeasonBoundaryWhoseOpponentsTabFailsLeavesNoBlockerAndTheCountdownRunning) {
  // Both seasons are open, so the boundary has to rebuild the opponents tab as a normal list; the
  // second season's 600 seconds give the countdown something to run on.
  bed.Answers("GET", "arena/get_arena_progress", {Progress("open", 30), Progress("open", 600)});
  EnterArena();
  // Registered only after EnterArena, so the first opponents tab loads normally and the rebuild at
  // the boundary is the one that meets the broken prefab.
  engine::AssetCatalog::RegisterPrefab(Palvex::GUI::Arena::kArenaPlayerListAddress,
                                       engine::Prefab("Broken", [](engine::Transform*) -> engine::GameObject* {
                                         throw std::runtime_error("broken opponents tab");
                                       }));
  bed.TolerateException("broken opponents tab");
  bed.harness.Advance(35);
  bed.Settle();
  // The exception leaves the tab load early. These three checks make sure that the blocker, the
  // tab bar's lock and the refreshing state are released on that path as well.
  EXPECT_EQ(BlockerCount(), 0);
  EXPECT_FALSE(Lobby()->menu->DisableChangeTab);
  EXPECT_FALSE(Lobby()->IsRefreshing());
  // A fresh 600 seconds would read "10", so "09" proves that the countdown has ticked since the
  // failure.
  EXPECT_EQ(Shown(Lobby()->textProgressMins.get()), "09");
}

TEST_F(ArenaPanelTest, ATabWhoseContentFailsToLoadLeavesTheTabBarWorking) {
  EnterArena();
  // Replaces only the logs prefab, so the opponents tab can still load when the test returns to
  // it.
  engine::AssetCatalog::RegisterPrefab(Palvex::GUI::Arena::kArenaHistoryAddress,
                                       engine::Prefab("Broken", [](engine::Transform*) -> engine::GameObject* {
                                         throw std::runtime_error("broken logs tab");
                                       }));
  bed.TolerateException("broken logs tab");
  ShowTab(ArenaPanel::kDefenseLogs);
  // If the lock stayed on after the failure, the tap on the next tab would have no effect and the
  // player would be stuck on an empty one.
  EXPECT_FALSE(Lobby()->menu->DisableChangeTab);
  ShowTab(ArenaPanel::kOpponents);
  // The bar's own index is checked along with the rows, since header and content could disagree
  // after a failed load.
  EXPECT_EQ(Lobby()->menu->ActiveIndex(), ArenaPanel::kOpponents);
  EXPECT_EQ(RowNames().size(), 3u);
  EXPECT_FALSE(Lobby()->menu->DisableChangeTab);
}

// The arena tutorial (tutorial 11) waiting for its first step: the lobby raises the input blocker
// for the opponents tab, which lowers it when the step is queued, and also when it ends without
// rows.
struct TutorialCase {
  const char* what;
  // Empty means that the fixture's own answer stays in place. That differs from one answer with an
  // empty list, which makes the server report no opponents.
  std::vector<testbed::Answer> opponents;
  // Whether the step that asks for a tap on an opponent becomes the current one.
  bool stepShown;
};

void PrintTo(const TutorialCase& c, std::ostream* out) { *out << c.what; }

class ArenaTutorialBlockerTest : public ArenaPanelTest, public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(ArenaTutorialBlockerTest, TheBlockerGoesDownWhateverTheOpponentsTabEndsWith) {
  bed.KeepTutorials();
  if (!GetParam().opponents.empty()) bed.Answers("POST", "arena/refresh_opponents", GetParam().opponents);
  // Seeds the progress as it stands just after the tap that opens the arena: that step is set as
  // current, then marked as completed. The lobby therefore opens with the next step still to come.
  EnterArena([](LocalDataManager& data) {
    const int32_t tutorial = Palvex::Define::Id(Palvex::Define::Tutorial::FightArenaBatle);
    auto& tutorials = data.TutorialManager;
    tutorials.TutorialInProgress = std::make_unique<Palvex::GameData::Tutorial::TutorialInProgress>(tutorial);
    Palvex::GameData::Tutorial::TutorialStepInQueue done;
    done.TutorialId = tutorial;
    done.StepId = static_cast<int32_t>(Palvex::Define::TutorialStep::FightArenaBatle_ClickArena);
    tutorials.TutorialInProgress->SetCurrentStep(done);
    tutorials.TutorialInProgress->SetCurrentStepCompleted(done.StepId);
  });
  // The next step needs a row to point at, so it becomes current only in the case with three
  // opponents.
  EXPECT_EQ(ScreenTestBed::Data().TutorialManager.CheckTutorialProgress_StepIsCurrent(
                static_cast<int32_t>(Palvex::Define::TutorialStep::FightArenaBatle_ClickBattleWithAnotherPlayer)),
            GetParam().stepShown);
  // Checked for each ending: with rows the blocker is lowered once the step is queued, and without
  // them the tab has to lower it itself, or the lobby would stay locked.
  EXPECT_EQ(BlockerCount(), 0);
}

// The three ways the tab can end: rows to attack, a valid answer without opponents, and a failed
// request.
INSTANTIATE_TEST_SUITE_P(Endings, ArenaTutorialBlockerTest,
                         ::testing::Values(TutorialCase{"three opponents", {}, true},
                                           TutorialCase{"no opponent", {Opponents({})}, false},
                                           TutorialCase{"a refused ask", {ScreenTestBed::Refusal(500)}, false}));

}  // namespace
}  // namespace arena_screens
