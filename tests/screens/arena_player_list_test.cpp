// The opponents tab through the fixture account's three opponents: the rows one after another
// with their attack buttons usable once the last stands, a refresh and a refused one, a refused
// first ask that leaves the refresh button working, the wait before a free attack on every button
// and its end, and the price of a forced attack against the diamonds owned.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "arena_fixture.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/gui/buttons.h"
#include "gamedata/data/vs_battle.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/vs_battle_manager.h"
#include "screens/meta/arena/arena_panel.h"
#include "screens/meta/arena/arena_player_list.h"

namespace arena_screens {
namespace {

using Palvex::GameData::Data::TimeCountdown;

constexpr int32_t kForcedPrice = 20;  // "ArenaForcedAttackDiamonds" of the system table

class ArenaPlayerListTest : public ArenaTest {
 protected:
  // Taps the refresh button and runs until the server has answered it.
  void TapRefresh() {
    // The request log may already hold the ask made on entering, so the wait is for the count to
    // grow, not for the log to be non-empty.
    const size_t before = bed.Requests("POST", "arena/refresh_opponents").size();
    Click(OpponentsTab()->btnRefresh.get());
    bed.harness.RunUntil([&] { return bed.Requests("POST", "arena/refresh_opponents").size() > before; });
    // One frame and no Settle, so that the caller can still watch the rows come one at a time; a
    // test that wants the finished list settles afterwards.
    bed.harness.Frame();
  }
  // Counts only the non-null entries, so a slot whose row is not made yet adds nothing.
  static size_t RowsMade() {
    size_t made = 0;
    for (const auto& row : OpponentsTab()->playerDetailRows) made += static_cast<bool>(row);
    return made;
  }
  // True as soon as one button can be pressed, so a false result proves that every button is
  // locked, while a true one says nothing about the others.
  static bool AnyAttackUsable() {
    for (ArenaPlayerDetailRowBattle* button : AttackButtons()) {
      if (button->BtnBattle()->interactable()) return true;
    }
    return false;
  }
  // One entry per attack button, so comparing with a vector of three also checks the number of
  // buttons.
  static std::vector<std::string> Captions() {
    std::vector<std::string> captions;
    for (ArenaPlayerDetailRowBattle* button : AttackButtons()) captions.push_back(button->btnText->text());
    return captions;
  }
  static std::vector<bool> CostsShown() {
    std::vector<bool> shown;
    for (ArenaPlayerDetailRowBattle* button : AttackButtons()) {
      shown.push_back(button->BtnBattle()->GetComponent<Palvex::GUI::Common::ButtonWithResource>()->IsEnableResource());
    }
    return shown;
  }
};

TEST_F(ArenaPlayerListTest, RowsComeOneAfterAnotherAndTheirButtonsWaitForTheLast) {
  EnterArena();
  ASSERT_EQ(RowNames(), (std::vector<std::string>{"Aster Vale", "Cora Lind", "Fenn Marr"}));
  const ArenaPlayerDetailRowBattle* first = AttackButtons().at(0);
  EXPECT_EQ(first->GetComponent<Palvex::GUI::Arena::ArenaPlayerDetailRow>()->squad().size(), 6u);
  EXPECT_EQ(first->GetComponent<Palvex::GUI::Arena::ArenaPlayerDetailRow>()->SquadPower(), 2710);
  EXPECT_TRUE(AnyAttackUsable());
  EXPECT_EQ(Captions(), std::vector<std::string>(3, "Attack"));

  // The refresh starts the sequence again: one row at once, the second by 0.2 seconds, the third
  // by 0.35, and the buttons only by 0.5, so the last row standing is not yet enough to unlock
  // them.
  TapRefresh();
  EXPECT_EQ(RowsMade(), 1u);
  EXPECT_FALSE(AnyAttackUsable());
  bed.harness.Advance(0.2);
  EXPECT_EQ(RowsMade(), 2u);
  EXPECT_FALSE(AnyAttackUsable());
  bed.harness.Advance(0.15);
  EXPECT_EQ(RowsMade(), 3u);
  EXPECT_FALSE(AnyAttackUsable());
  bed.harness.Advance(0.15);
  EXPECT_TRUE(AnyAttackUsable());
  // Each row stands once: the old rows went.
  EXPECT_EQ(OpponentsTab()->gojContent->transform()->childCount(), 3);
}

struct RefreshCase {
  const char* what;
  testbed::Answer answer;
  std::vector<std::string> rows;
};

void PrintTo(const RefreshCase& c, std::ostream* out) { *out << c.what; }

// The base fixture is already a GoogleTest test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ArenaRefreshTest : public ArenaPlayerListTest, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(ArenaRefreshTest, ARefreshShowsExactlyTheNewOpponentsAndARefusalChangesNothing) {
  EnterArena();
  // Queued after entering, so that the first ask gets the fixture's three opponents and only the
  // refresh meets this answer.
  bed.Answers("POST", "arena/refresh_opponents", {GetParam().answer});
  TapRefresh();
  bed.Settle();
  EXPECT_EQ(RowNames(), GetParam().rows);
  EXPECT_EQ(OpponentsTab()->gojContent->transform()->childCount(), static_cast<int>(GetParam().rows.size()));
  EXPECT_TRUE(AnyAttackUsable());
}

// Two opponents replace three, so a leftover row would show in the child count; the refusal
// expects the three from entering.
INSTANTIATE_TEST_SUITE_P(
    Answers, ArenaRefreshTest,
    ::testing::Values(RefreshCase{"two new opponents",
                                  Opponents({Opponent(60001, "Ida Rook", 20, 3000),
                                             Opponent(60002, "Jon Teal", 25, 2900)}),
                                  {"Ida Rook", "Jon Teal"}},
                      RefreshCase{"refused", ScreenTestBed::Refusal(500), {"Aster Vale", "Cora Lind", "Fenn Marr"}}));

TEST_F(ArenaPlayerListTest, OpponentsAlreadyHeldAreShownWithoutAsking) {
  bed.Enter(SceneEnum::Home, [](LocalDataManager& data) {
    Palvex::GameData::Data::ArenaPotentialOpponent held;
    held.Opponent = {60001, 10, "Ida Rook"};
    held.Power = 3000;
    // Seeded at Home, before the lobby opens: a list that is not empty is enough for the tab to
    // skip its own ask.
    data.VSBattleManager.ArenaLeaderboard.PotentialOpponents = {held};
  });
  bed.scenario.Tap("BtnArena");
  bed.Settle();
  EXPECT_EQ(RowNames(), std::vector<std::string>{"Ida Rook"});
  EXPECT_TRUE(bed.Requests("POST", "arena/refresh_opponents").empty());
}

TEST_F(ArenaPlayerListTest, ARefusedFirstAskLeavesNoRowsAndTheRefreshButtonWorking) {
  // A refusal the connection shows no alert for (a 500's reload alert would cover the screen).
  bed.Answers("POST", "arena/refresh_opponents",
              {ScreenTestBed::Refusal(400), Opponents({Opponent(60001, "Ida Rook", 20, 3000)})});
  // Entering uses up the refusal, the first of the two queued answers; the tap below gets the
  // second, with one opponent.
  EnterArena();
  ASSERT_NE(OpponentsTab(), nullptr);
  EXPECT_TRUE(RowNames().empty());
  EXPECT_TRUE(OpponentsTab()->btnRefresh->gameObject()->activeSelf());
  TapRefresh();
  bed.Settle();
  EXPECT_EQ(RowNames(), std::vector<std::string>{"Ida Rook"});
  bed.TolerateException("400");
}

TEST_F(ArenaPlayerListTest, TheWaitBeforeAFreeAttackShowsOnEveryButtonUntilItEnds) {
  // The caption check searches back from position 0, which can match only at the start, so it asks
  // for 20 to 29 seconds left: entering must take some of the 30 but no more than about 10.
  EnterArena([](LocalDataManager& data) { data.VSBattleManager.ArenaLeaderboard.BattleWaitTime = TimeCountdown(30); });
  // The seconds the entry took are gone from the 30.
  for (const std::string& caption : Captions()) EXPECT_EQ(caption.rfind("00:2", 0), 0u) << caption;
  EXPECT_EQ(CostsShown(), std::vector<bool>(3, true));
  EXPECT_TRUE(AttackButtons().at(0)->IsWaitCountdown());
  EXPECT_EQ(AttackButtons()
                .at(0)
                ->BtnBattle()
                ->GetComponent<Palvex::GUI::Common::ButtonWithResource>()
                ->textResourceAmount->text(),
            std::to_string(kForcedPrice));
  // Longer than the whole 30 seconds, so the wait is over however much of it entering used.
  bed.harness.Advance(32);
  EXPECT_EQ(Captions(), std::vector<std::string>(3, "Attack"));
  EXPECT_EQ(CostsShown(), std::vector<bool>(3, false));
  EXPECT_FALSE(AttackButtons().at(0)->IsWaitCountdown());
}

struct ForcedCase {
  const char* what;
  int32_t diamonds;
  std::vector<std::string> popups;
};

void PrintTo(const ForcedCase& c, std::ostream* out) { *out << c.what; }

class ArenaForcedAttackTest : public ArenaPlayerListTest, public ::testing::WithParamInterface<ForcedCase> {};

TEST_P(ArenaForcedAttackTest, AnAttackDuringTheWaitAsksToPayOrSaysTheDiamondsAreShort) {
  EnterArena([](LocalDataManager& data) {
    data.VSBattleManager.ArenaLeaderboard.BattleWaitTime = TimeCountdown(600);
    const int32_t owned = data.ResourceMng.GetOwnedResource(Palvex::Define::Id(Resource::Diamond), 0).Amount;
    // Gives the difference, which is negative when the account owns more than the case wants: with
    // 100 owned and 19 wanted it is -81.
    hero_screens::Give(data, Resource::Diamond, 0, GetParam().diamonds - owned);
  });
  Press(AttackButtons().at(0)->BtnBattle());
  EXPECT_EQ(ScreenTestBed::Popups(), GetParam().popups);
  // Nothing is charged here.
  EXPECT_EQ(hero_screens::Owned(Resource::Diamond), GetParam().diamonds);
}

// The two sides of the boundary: 20 diamonds are enough for a price of 20 and lead to the
// question, 19 give the toast.
INSTANTIATE_TEST_SUITE_P(
    Diamonds, ArenaForcedAttackTest,
    ::testing::Values(
        ForcedCase{"the price exactly", kForcedPrice, {"Alert:Force attack|Some diamonds will be consumed"}},
        ForcedCase{"one short", kForcedPrice - 1, {"Toast:You don't have enough Diamond"}}));

}  // namespace
}  // namespace arena_screens
