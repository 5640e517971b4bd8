// The boss-castle lobby (scene 14) on its real content, against the fixture server, every step a tap
// through the real ray cast: the castle it opens on with the boss's HP carried over, the picker
// (the replay window's disabled castles, the locked ones above the last reached, a pick), the
// ticket checks, the start (the changed squad saved, then the start call) into the squad battle,
// and a refused start (its loading popup closed, the reason shown, the lobby usable again).
// The tables' castles 4 and 5 cost 2 tickets each (bosses 26 and 27); the replay window is 3.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "battle/vs/lobby/boss_castle_select.h"
#include "battle/vs/lobby/boss_castle_squad.h"
#include "battle/vs/lobby/find_boss_castle_ticket.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/managers/vs_battle_manager.h"
#include "support/scenes.h"
#include "vs_monster_lobby_fixture.h"

namespace battle_test {
namespace {

using Palvex::GUI::FindBossCastleTicket;
using Palvex::VSBattle::BossCastleSelect;
using Palvex::VSBattle::BossCastleSquad;

class BossCastleLobbyTest : public MonsterLobbyFixture {
 protected:
  BossCastleLobbyTest() : MonsterLobbyFixture(test_support::SceneEnum::BossCastle, content::BuildBossCastleScene) {
    Data()->VSBattleManager.BossCastle.Progress = {5, 40, 5};
    server.Route("POST", "battle/start_new_boss_castle_battle", StartAnswer());
    server.Route("GET", "reward/get_ads_normal_or_wheel_quota?placement_name=BossCastle",
                 Answer::Json(200, R"({"remained_quota":0})"));
  }
  static Answer StartAnswer() { return Answer::Json(200, std::string("{\"tickets\":2,") + kMeta + R"(tok-boss"}})"); }
  BossCastleSquad* Open() { return lobby = OpenLobby<BossCastleSquad>(); }
  // The boss shown: monster id and the HP bar's fill in percent.
  std::pair<int32_t, int32_t> Boss() const {
    if (lobby->opponentSquadMonsterFrames.size() != 1 || !lobby->opponentSquadMonsterFrames[0]) return {0, -1};
    const auto& frame = lobby->opponentSquadMonsterFrames[0];
    const auto* slider = frame->hPBarUI->slider.get();
    return {frame->monsterFrame->MonsterId(),
            static_cast<int32_t>(std::lround(100 * slider->value() / slider->maxValue()))};
  }
  void Pick(int32_t castle) {
    Tap("BtnSelect");
    Tap("Boss Castle " + std::to_string(castle));
    Rest();
  }
  std::vector<nlohmann::json> Starts() const { return Bodies("battle/start_new_boss_castle_battle"); }

  BossCastleSquad* lobby = nullptr;
};

TEST_F(BossCastleLobbyTest, TheLobbyOpensOnTheCurrentCastleAndAPickShowsItsBossAtFullHpUnlessItIsTheCurrentOne) {
  Open();
  ASSERT_NE(lobby, nullptr);
  EXPECT_EQ(lobby->textBossCastleName->text(), "Boss Castle 5");
  EXPECT_EQ(lobby->textTicket->text(), "2");
  EXPECT_EQ(Boss(), (std::pair<int32_t, int32_t>{27, 40}));
  // The bar shows the tickets owned, the label the castle's cost.
  EXPECT_EQ(lobby->statsAllUI->Counter(0)->Amount(), 5);
  Pick(4);
  EXPECT_EQ(PopupContent<BossCastleSelect>(), nullptr);
  EXPECT_EQ(lobby->textBossCastleName->text(), "Boss Castle 4");
  EXPECT_EQ(Boss(), (std::pair<int32_t, int32_t>{26, 100}));
  Pick(5);
  EXPECT_EQ(Boss(), (std::pair<int32_t, int32_t>{27, 40}));
  ExpectOverlaysDown();
}

TEST_F(BossCastleLobbyTest, ThePickerDisablesCastlesOutsideTheReplayWindowAndLocksThoseNotReached) {
  Open();
  Tap("BtnSelect");
  BossCastleSelect* picker = PopupContent<BossCastleSelect>();
  ASSERT_NE(picker, nullptr);
  ASSERT_EQ(picker->bossCastleSelectItems.size(), 7u);
  // Last castle 5, window 3: castle 1 (below 5 - 3) is disabled, 2 to 5 can be picked, 6 and 7 are
  // locked; the current one is focused.
  for (const auto& item : picker->bossCastleSelectItems) {
    const int32_t id = item->BossCastleId();
    EXPECT_EQ(item->imgDisable->gameObject()->activeSelf(), id < 2) << id;
    EXPECT_EQ(item->imgLock->gameObject()->activeSelf(), id > 5) << id;
    EXPECT_EQ(item->imgFocus->gameObject()->activeSelf(), id == 5) << id;
  }
  EXPECT_EQ(picker->bossCastleSelectItems[3]->textTicket->text(), "2");
  // Opened on castle 5, the picker centres it before it fades in.
  Rest();
  EXPECT_EQ(picker->cg->alpha(), 1.0f);
  // A locked castle (6) ignores the tap, and so does a disabled one (1, in reach of a picker opened
  // on castle 2): the picker stays, the lobby keeps its castle.
  for (int32_t inert : {6, 1}) {
    if (inert == 1) {
      Data()->VSBattleManager.BossCastle.Progress = {2, 40, 5};
      Open();
      Tap("BtnSelect");
    }
    Tap("Boss Castle " + std::to_string(inert));
    Rest();
    EXPECT_NE(PopupContent<BossCastleSelect>(), nullptr) << inert;
    EXPECT_EQ(lobby->bossCastleId, inert == 1 ? 2 : 5) << inert;
  }
  Tap("Boss Castle 3");
  Rest();
  EXPECT_EQ(PopupContent<BossCastleSelect>(), nullptr);
  EXPECT_EQ(lobby->bossCastleId, 3);
}

TEST_F(BossCastleLobbyTest, AStartSavesTheChangedSquadAndAnotherCastleIsFoughtFromAFullBoss) {
  struct Case {
    int32_t pick;
    int32_t hpAfterStart;  // the current castle's stored HP when the fight begins
  };
  for (const Case& c : {Case{4, 100}, Case{5, 40}}) {
    SCOPED_TRACE(c.pick);
    Data()->VSBattleManager.BossCastle.Progress = {5, 40, 5};
    Data()->VSBattleManager.BattleVSFightSquadPositions = Squad(3);
    Data()->VSBattleManager.ModeFight = Palvex::Define::ModeFight::None;
    Data()->ResourceMng.SetOwnedResources({{14, 0, 2}});  // exactly the cost
    server.ClearRequests();
    Open();
    SwapSlotHero(lobby, 2, 104);
    if (c.pick != 5) Pick(c.pick);
    Tap("BtnBattle");
    ASSERT_TRUE(harness.RunUntil([&] { return BattleLoaded(); }, 10)) << "the squad battle did not load";
    const auto saves = Saves();
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0], nlohmann::json::parse(R"({"squad":[{"unlocked_hero_id":101,"position":1},)"
                                              R"({"unlocked_hero_id":103,"position":3},)"
                                              R"({"unlocked_hero_id":104,"position":2}]})"));
    const auto starts = Starts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0], nlohmann::json::parse("{\"boss_castle_id\":" + std::to_string(c.pick) + "}"));
    const auto& progress = Data()->VSBattleManager.BossCastle.Progress;
    EXPECT_EQ(progress.CurrentBossCastleId, c.pick);
    EXPECT_EQ(progress.CurrentPercentHP, c.hpAfterStart);
    EXPECT_EQ(Data()->VSBattleManager.ModeFight, Palvex::Define::ModeFight::BossCastle);
    EXPECT_EQ(Owned(14), 0);
    ASSERT_TRUE(harness.RunUntil([] { return FightStarted(); }, 30));
    ExpectOverlaysDown();
  }
}

TEST_F(BossCastleLobbyTest, TooFewHeroesOrTicketsEndTheClickAndTheHintLeadsToWhereTicketsAreWon) {
  struct Case {
    int32_t heroesInSquad;
    int32_t tickets;
    bool hint;  // the ticket hint popup, else the too-few-heroes alert
  };
  for (const Case& c : {Case{2, 0, false}, Case{3, 1, true}}) {
    SCOPED_TRACE(c.tickets);
    Data()->VSBattleManager.BattleVSFightSquadPositions = Squad(c.heroesInSquad);
    Data()->ResourceMng.SetOwnedResources({{14, 0, c.tickets}});
    server.ClearRequests();
    Open();
    Tap("BtnBattle");
    Rest();
    if (c.hint) {
      ASSERT_NE(PopupContent<FindBossCastleTicket>(), nullptr);
    } else {
      EXPECT_EQ(Shown(), std::vector<std::string>{kNotEnoughHeroesAlert});
    }
    EXPECT_TRUE(Saves().empty());
    EXPECT_TRUE(Starts().empty());
    EXPECT_FALSE(LoadingPopupOpen());
    ExpectOverlaysDown();
    ClosePopups();
  }
  // The hint's buttons load the challenge and the loot-fight lobbies.
  Open();
  Tap("BtnBattle");
  Tap("BtnChallenge");
  EXPECT_EQ(lobbyLoads[13], 1);
  test_support::LoadScene(test_support::SceneEnum::BossCastle);
  harness.Advance(1);
  Tap("BtnBattle");
  Tap("BtnLootFight");
  EXPECT_EQ(lobbyLoads[12], 1);
}

TEST_F(BossCastleLobbyTest, TheGetTicketButtonOffersTicketsForTheBossCastlePlacement) {
  Open();
  Tap("BtnGetTicket");
  Rest();
  EXPECT_EQ(BuyOrWatchTitle(), "Buy Boss Castle Ticket");
  EXPECT_EQ(Gets("reward/get_ads_normal_or_wheel_quota?placement_name=BossCastle"), 1u);
  ExpectOverlaysDown();
}

TEST_F(BossCastleLobbyTest, ARefusedStartClosesTheLoadingPopupSaysWhyAndLeavesTheLobbyUsable) {
  server.Route("POST", "battle/start_new_boss_castle_battle",
               {Answer::Json(404, api_test::ErrorBody(0)), StartAnswer()});
  Open();
  Pick(4);
  Tap("BtnBattle");
  Rest();
  EXPECT_FALSE(LoadingPopupOpen());
  EXPECT_EQ(Shown(), std::vector<std::string>{kStartRefusedToast});
  EXPECT_FALSE(BattleLoaded());
  EXPECT_EQ(Data()->VSBattleManager.BossCastle.Progress, (Palvex::GameData::Data::BossCastleProgress{5, 40, 5}));
  EXPECT_EQ(Data()->VSBattleManager.ModeFight, Palvex::Define::ModeFight::None);
  EXPECT_EQ(Owned(14), 5);
  ExpectOverlaysDown();
  Tap("BtnBattle");
  ASSERT_TRUE(harness.RunUntil([&] { return BattleLoaded(); }, 10));
  EXPECT_EQ(Starts().size(), 2u);
  ASSERT_TRUE(harness.RunUntil([] { return FightStarted(); }, 30));
}

TEST_F(BossCastleLobbyTest, TheBossCastleTutorialQueuesItsLobbySteps) {
  struct Case {
    std::vector<int32_t> done;
    std::vector<int32_t> steps;
  };
  const Case cases[] = {
      {{101}, {102, 103, 104}},
      {{101, 102, 103, 104}, {105}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.done.size());
    InTutorial(18, c.done);
    Open();
    EXPECT_EQ(TutorialSteps(), c.steps);
  }
}

}  // namespace
}  // namespace battle_test
