// A claim that does not succeed, in the three modes the battle client settles (loot fight,
// challenge, boss castle): the result refused after a win or a loss, or the reward refused after
// an accepted result. The fight ends where the player can act: the "Battle Result" alert, drawn
// behind the connection's own reaction, whose OK (tapped through the real ray cast) loads the
// mode's lobby. Nothing is refreshed and no tutorial changes; no result popup shows.
//
// A 500 brings the connection's "Oops!" alert in front: its OK reloads the application.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/core/hud/td_battle_result.h"
#include "gamedata/managers/tutorial_manager.h"
#include "gamedata/tutorial/tutorial_progress.h"
#include "vs_view_fixture.h"

namespace battle_test {
namespace {

struct ModeCase {
  const char* name;
  Palvex::Define::ModeFight mode;
  int32_t lobby;
  const char* claims;  // the claims' targets: battle/claim_<claims>_battle_result and _reward
  const char* result;
  const char* reward;
  const char* refresh;  // the read after the claims (and the lobby's, before the fight)
};

const std::vector<ModeCase>& Modes() {
  static const std::vector<ModeCase> modes = {
      {"loot fight", Palvex::Define::ModeFight::LootFight, 12, "loot_fight", "battle/claim_loot_fight_battle_result",
       "battle/claim_loot_fight_battle_reward", "battle/get_loot_fight_opponent"},
      {"challenge", Palvex::Define::ModeFight::Challenge, 13, "challenge", "battle/claim_challenge_battle_result",
       "battle/claim_challenge_battle_reward", "battle/get_challenge_progress"},
      {"boss castle", Palvex::Define::ModeFight::BossCastle, 14, "boss_castle",
       "battle/claim_boss_castle_battle_result", "battle/claim_boss_castle_battle_reward",
       "battle/get_boss_castle_progress"},
  };
  return modes;
}

class FailedClaimTest : public VSViewFixture {
 protected:
  // The start as the lobby makes it; returns how often the lobby read the mode's state.
  size_t Start(const ModeCase& m, Strength side) {
    if (m.mode == Palvex::Define::ModeFight::LootFight) StartLootFight(side);
    if (m.mode == Palvex::Define::ModeFight::Challenge) StartChallenge(side);
    if (m.mode == Palvex::Define::ModeFight::BossCastle) StartBossCastle(side);
    return Gets(m.refresh);
  }
  void Serve(const ModeCase& m, int resultStatus, int rewardStatus) {
    ServeClaims(m.claims, R"({"star":1,"loot_fight_history_id":5,"challenge_history_id":5,"boss_castle_history_id":5})",
                resultStatus, rewardStatus);
  }
};

TEST_F(FailedClaimTest, TheBattleResultAlertLeadsToTheLobbyWithNothingRefreshed) {
  struct Case {
    Strength side;
    int resultStatus, rewardStatus;
    size_t rewardClaims;
  };
  const std::vector<Case> cases = {{Strength::Strong, 400, 200, 0},
                                   {Strength::Strong, 200, 400, 1},
                                   {Strength::Weak, 400, 200, 0}};
  for (const ModeCase& m : Modes()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(m.name) + " " + std::to_string(c.resultStatus) + "/" + std::to_string(c.rewardStatus));
      server.ClearRequests();
      lobbyLoads.clear();
      const size_t lobbyReads = Start(m, c.side);
      Serve(m, c.resultStatus, c.rewardStatus);
      LoadBattle();
      Data()->TutorialManager.TutorialInProgress = std::make_unique<Palvex::GameData::Tutorial::TutorialInProgress>(15);
      FinishFight();
      EXPECT_EQ(Claims(m.result).size(), 1u);
      EXPECT_EQ(Claims(m.reward).size(), c.rewardClaims);
      EXPECT_EQ(Gets(m.refresh), lobbyReads);
      EXPECT_TRUE(Data()->TutorialManager.CheckTutIsInProgress(15));
      EXPECT_EQ(PopupContent<Palvex::Battle::Hud::TDBattleResult>(), nullptr);
      EXPECT_EQ(PopupContent<Palvex::VSBattle::LootFightBattleVictory>(), nullptr);
      EXPECT_EQ(PopupContent<Palvex::VSBattle::ArenaBattleDefeat>(), nullptr);
      LeaveThroughTheClaimAlertInto(m.lobby);
      Data()->TutorialManager.Reset();
    }
  }
}

TEST_F(FailedClaimTest, TheConnectionsOwnAlertStaysInFrontAndReloadsTheApplication) {
  for (const ModeCase& m : Modes()) {
    SCOPED_TRACE(m.name);
    server.ClearRequests();
    lobbyLoads.clear();
    scene0Loads = 0;
    Start(m, Strength::Strong);
    Serve(m, 500, 200);
    LoadBattle();
    FinishFight();
    auto person = Person();
    person.WaitUntil("Battle Result");
    EXPECT_TRUE(person.Shows("Something went wrong. App will be reloaded."));
    person.Tap("OK");
    ASSERT_TRUE(harness.RunUntil([&] { return scene0Loads == 1; }, 5));
    EXPECT_EQ(lobbyLoads[m.lobby], 0);
  }
}

}  // namespace
}  // namespace battle_test
