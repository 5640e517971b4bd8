// The challenge lobby (scene 13) on its real content, against the fixture server, every step a tap
// through the real ray cast: the challenge it opens on, the picker (locked and focused items, a
// pick), the start (the changed squad saved, then the start call) into the squad battle, the
// instant win of a won challenge with its reward, the checks that end a click, and a refused start
// (its loading popup closed, the reason shown, the lobby usable again). The tables' challenge 2
// has two groups: 6 monsters 3 and 5 monsters 5, both of level 8; a fight costs 8 combat energy
// and an instant win 1 memory sphere.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "battle/core/hud/td_battle_result.h"
#include "battle/vs/lobby/challenge_select.h"
#include "battle/vs/lobby/challenge_squad.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/managers/vs_battle_manager.h"
#include "gamedata/tutorial/tutorial_ui_mask.h"
#include "vs_monster_lobby_fixture.h"

namespace battle_test {
namespace {

using Palvex::VSBattle::ChallengeSelect;
using Palvex::VSBattle::ChallengeSquad;

class ChallengeLobbyTest : public MonsterLobbyFixture {
 protected:
  ChallengeLobbyTest() : MonsterLobbyFixture(test_support::SceneEnum::Challenge, content::BuildChallengeScene) {
    auto& challenge = Data()->VSBattleManager.Challenge;
    challenge.LastChallengeId = 3;
    challenge.CurrentChallengeId = 1;
    challenge.ChallengeHistories = {{{1, 3}, {2, 0}}};
    Data()->ResourceMng.SetOwnedResources({{6, 0, 100}, {5, 0, 2}});
    server.Route("POST", "battle/start_new_challenge_battle",
                 Answer::Json(200, std::string("{\"tickets\":0,") + kMeta + R"(tok-challenge"},"combat_energy":8})"));
    server.Route("GET", "reward/get_ads_normal_or_wheel_quota?placement_name=Battle",
                 Answer::Json(200, R"({"remained_quota":0})"));
  }
  ChallengeSquad* Open() { return lobby = OpenLobby<ChallengeSquad>(); }
  // The groups the lobby shows: monster id and count of each frame.
  std::vector<std::pair<int32_t, std::string>> Opponent() const {
    std::vector<std::pair<int32_t, std::string>> shown;
    for (const auto& f : lobby->opponentSquadMonsterFrames) {
      if (f) shown.emplace_back(f->monsterFrame->MonsterId(), f->textAmount->text());
    }
    return shown;
  }
  std::vector<nlohmann::json> Starts() const { return Bodies("battle/start_new_challenge_battle"); }
  std::vector<nlohmann::json> InstantWins() const { return Bodies("battle/instant_challenge_battle_win"); }

  ChallengeSquad* lobby = nullptr;
};

TEST_F(ChallengeLobbyTest, TheLobbyOpensOnTheChallengeFoughtLastUnlessThatWasTheLastOne) {
  struct Case {
    bool fightLast;
    int32_t current;
    int32_t opensOn;
  };
  for (const Case& c : {Case{false, 2, 2}, Case{true, 2, 3}, Case{false, 0, 3}}) {
    Data()->VSBattleManager.Challenge.FightLastChallenge = c.fightLast;
    Data()->VSBattleManager.Challenge.CurrentChallengeId = c.current;
    Open();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->challengeId, c.opensOn) << c.current;
    EXPECT_EQ(lobby->textChallengeName->text(), "Challenge " + std::to_string(c.opensOn));
    // The costs shown are the configured ones, not the owned amounts.
    EXPECT_EQ(lobby->btnBattleWithResource->textResourceAmount->text(), "8");
    EXPECT_EQ(lobby->textMemorySphere->text(), "1");
    // The bar: combat energy, then memory spheres, as owned.
    EXPECT_EQ(lobby->statsAllUI->Counter(0)->Amount(), 100);
    EXPECT_EQ(lobby->statsAllUI->Counter(1)->Amount(), 2);
  }
}

TEST_F(ChallengeLobbyTest, APickedChallengeWithAChangedSquadIsSavedStartedAndFought) {
  struct Case {
    int32_t pick;
    bool fightLast;  // the picked challenge is the last one (3)
  };
  for (const Case& c : {Case{2, false}, Case{3, true}}) {
    SCOPED_TRACE(c.pick);
    Data()->VSBattleManager.BattleVSFightSquadPositions = Squad(3);
    Data()->VSBattleManager.ModeFight = Palvex::Define::ModeFight::None;
    Data()->ResourceMng.SetOwnedResources({{6, 0, 100}, {5, 0, 2}});
    server.ClearRequests();
    Open();
    ASSERT_EQ(lobby->challengeId, 1);
    SwapSlotHero(lobby, 1, 104);
    Tap("BtnSelect");
    ASSERT_NE(PopupContent<ChallengeSelect>(), nullptr);
    Tap("Challenge " + std::to_string(c.pick));
    Rest();
    EXPECT_EQ(PopupContent<ChallengeSelect>(), nullptr);  // the pick closed the picker
    EXPECT_EQ(lobby->textChallengeName->text(), "Challenge " + std::to_string(c.pick));
    if (c.pick == 2) EXPECT_EQ(Opponent(), (std::vector<std::pair<int32_t, std::string>>{{3, "6"}, {5, "5"}}));

    Tap("BtnBattle");
    ASSERT_TRUE(harness.RunUntil([&] { return BattleLoaded(); }, 10)) << "the squad battle did not load";
    // The squad in the panel's order (102 and 103 kept, 104 put into slot 1), then the start.
    const auto saves = Saves();
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0], nlohmann::json::parse(R"({"squad":[{"unlocked_hero_id":102,"position":2},)"
                                              R"({"unlocked_hero_id":103,"position":3},)"
                                              R"({"unlocked_hero_id":104,"position":1}]})"));
    const auto starts = Starts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0], nlohmann::json::parse("{\"challenge_id\":" + std::to_string(c.pick) + "}"));
    const auto& challenge = Data()->VSBattleManager.Challenge;
    EXPECT_EQ(challenge.CurrentChallengeId, c.pick);
    EXPECT_EQ(challenge.FightLastChallenge, c.fightLast);
    EXPECT_EQ(Data()->VSBattleManager.ModeFight, Palvex::Define::ModeFight::Challenge);
    EXPECT_EQ(Owned(6), 92);
    // The fight runs the picked challenge with the saved squad.
    ASSERT_TRUE(harness.RunUntil([] { return FightStarted(); }, 30));
    EXPECT_EQ(Data()->VSBattleManager.BattleVSFightSquadPositions.size(), 3u);
    ExpectOverlaysDown();
    Data()->VSBattleManager.Challenge.CurrentChallengeId = 1;
    Data()->VSBattleManager.Challenge.FightLastChallenge = false;
  }
}

TEST_F(ChallengeLobbyTest, TheSquadSavedAlreadyIsNotSentAgain) {
  Open();
  Tap("BtnBattle");
  ASSERT_TRUE(harness.RunUntil([&] { return BattleLoaded(); }, 10));
  EXPECT_TRUE(Saves().empty());
  EXPECT_EQ(Starts().size(), 1u);
}

TEST_F(ChallengeLobbyTest, ThePickerLocksTheChallengesAboveTheLastOneAndFocusesTheSelectedOne) {
  Open();
  Tap("BtnSelect");
  ChallengeSelect* picker = PopupContent<ChallengeSelect>();
  ASSERT_NE(picker, nullptr);
  ASSERT_EQ(picker->challengeSelectItems.size(), 10u);
  harness.Advance(0.2);
  EXPECT_EQ(picker->cg->alpha(), 1.0f);  // faded in over 0.5 s
  for (const auto& item : picker->challengeSelectItems) {
    const int32_t id = item->ChallengeId();
    EXPECT_EQ(item->imgLock->gameObject()->activeSelf(), id > 3) << id;
    EXPECT_EQ(item->imgFocus->gameObject()->activeSelf(), id == 1) << id;
  }
  // A locked item ignores the tap: the picker stays and the lobby keeps its challenge.
  Tap("Challenge 4");
  Rest();
  EXPECT_NE(PopupContent<ChallengeSelect>(), nullptr);
  EXPECT_EQ(lobby->challengeId, 1);
  // Picking the selected one closes the picker and changes nothing.
  Tap("Challenge 1");
  Rest();
  EXPECT_EQ(PopupContent<ChallengeSelect>(), nullptr);
  EXPECT_EQ(lobby->challengeId, 1);
}

TEST_F(ChallengeLobbyTest, TheBattleButtonsChecksEndTheClickBeforeAnythingIsSent) {
  struct Case {
    int32_t heroesInSquad;
    int32_t combatEnergy;
    const char* shown;  // an alert, or the buy-or-watch popup's title
  };
  for (const Case& c : {Case{2, 0, kNotEnoughHeroesAlert}, Case{3, 7, "Buy Combat Energy"}}) {
    SCOPED_TRACE(c.shown);
    Data()->VSBattleManager.BattleVSFightSquadPositions = Squad(c.heroesInSquad);
    Data()->ResourceMng.SetOwnedResources({{6, 0, c.combatEnergy}, {5, 0, 2}});
    server.ClearRequests();
    Open();
    Tap("BtnBattle");
    Rest();
    if (c.heroesInSquad < 3) {
      EXPECT_EQ(Shown(), std::vector<std::string>{c.shown});
    } else {
      EXPECT_EQ(BuyOrWatchTitle(), c.shown);
      EXPECT_EQ(Gets("reward/get_ads_normal_or_wheel_quota?placement_name=Battle"), 1u);
    }
    EXPECT_TRUE(Saves().empty());
    EXPECT_TRUE(Starts().empty());
    EXPECT_FALSE(LoadingPopupOpen());
    ExpectOverlaysDown();
    ClosePopups();
  }
}

TEST_F(ChallengeLobbyTest, ARefusedStartClosesTheLoadingPopupSaysWhyAndLeavesTheLobbyUsable) {
  struct Case {
    int status;
    int32_t code;
    std::string shown;
  };
  // A 400 the connection shows (the server's message), one it keeps back, a status it passes over.
  for (const Case& c : {Case{400, 150, "Toast:refused"}, Case{400, 240, kStartRefusedToast},
                        Case{404, 0, kStartRefusedToast}}) {
    SCOPED_TRACE(c.status * 1000 + c.code);
    server.ClearRequests();
    server.Route("POST", "battle/start_new_challenge_battle",
                 {Answer::Json(c.status, api_test::ErrorBody(c.code)),
                  Answer::Json(200, std::string("{\"tickets\":0,") + kMeta + R"(tok-challenge"},"combat_energy":8})")});
    Data()->VSBattleManager.Challenge.FightLastChallenge = false;
    Open();
    Tap("BtnBattle");
    Rest();
    EXPECT_FALSE(LoadingPopupOpen());
    EXPECT_EQ(Shown(), std::vector<std::string>{c.shown});
    EXPECT_FALSE(BattleLoaded());
    EXPECT_EQ(Data()->VSBattleManager.ModeFight, Palvex::Define::ModeFight::None);
    EXPECT_EQ(Data()->VSBattleManager.Challenge.CurrentChallengeId, 1);
    EXPECT_EQ(Owned(6), 100);
    ExpectOverlaysDown();
    // The player can act: the next tap starts the fight.
    Tap("BtnBattle");
    ASSERT_TRUE(harness.RunUntil([&] { return BattleLoaded(); }, 10));
    EXPECT_EQ(Starts().size(), 2u);
    ASSERT_TRUE(harness.RunUntil([] { return FightStarted(); }, 30));
    Data()->VSBattleManager.ModeFight = Palvex::Define::ModeFight::None;
    Data()->ResourceMng.SetOwnedResources({{6, 0, 100}, {5, 0, 2}});
  }
}

TEST_F(ChallengeLobbyTest, AnInstantWinOfAWonChallengeSpendsItsCostsClaimsTheRewardAndShowsTheStars) {
  server.Route("POST", "battle/instant_challenge_battle_win",
               Answer::Json(200, R"({"star":3,"challenge_history_id":66,"combat_energy":8,"memory_sphere":1})"));
  server.Route("POST", "battle/claim_challenge_battle_reward", Answer::Json(200, RewardBody()));
  Open();
  Tap("BtnInstant");
  Rest();
  const auto wins = InstantWins();
  ASSERT_EQ(wins.size(), 1u);
  EXPECT_EQ(wins[0], nlohmann::json::parse(R"({"challenge_id":1})"));
  const auto rewards = Bodies("battle/claim_challenge_battle_reward");
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_EQ(rewards[0], nlohmann::json::parse(R"({"challenge_history_id":66})"));
  auto* result = PopupContent<Palvex::Battle::Hud::TDBattleResult>();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->starsUI->Star(), 3);
  // The bar counted down the costs (100 - 8, 2 - 1) and the client spent them.
  EXPECT_EQ(lobby->statsAllUI->Counter(0)->Amount(), 92);
  EXPECT_EQ(lobby->statsAllUI->Counter(1)->Amount(), 1);
  EXPECT_EQ(Owned(6), 92);
  EXPECT_EQ(Owned(5), 1);
  EXPECT_EQ(Data()->VSBattleManager.Challenge.CurrentChallengeId, 1);
  ExpectOverlaysDown();
  harness.Advance(3);
  Tap("BtnClose");
  Rest();
  EXPECT_EQ(PopupContent<Palvex::Battle::Hud::TDBattleResult>(), nullptr);
  EXPECT_FALSE(BattleLoaded());
}

TEST_F(ChallengeLobbyTest, TheInstantWinsChecksEndTheClickBeforeAnythingIsSent) {
  struct Case {
    int32_t challenge;  // 1 won, 2 played but not won, 3 never played
    int32_t combatEnergy;
    int32_t memorySpheres;
    std::string shown;
  };
  const std::string mustWin = "Toast:This Challenge must be won before you can use Memory Sphere for it";
  for (const Case& c : {Case{3, 0, 0, mustWin}, Case{2, 0, 0, mustWin}, Case{1, 7, 2, "Buy Combat Energy"},
                        Case{1, 8, 0, "Toast:You don't have enough Memory Sphere"}}) {
    SCOPED_TRACE(c.shown);
    Data()->VSBattleManager.Challenge.CurrentChallengeId = c.challenge;
    Data()->ResourceMng.SetOwnedResources({{6, 0, c.combatEnergy}, {5, 0, c.memorySpheres}});
    Open();
    Tap("BtnInstant");
    Rest();
    if (c.shown.rfind("Toast:", 0) == 0) {
      EXPECT_EQ(Shown(), std::vector<std::string>{c.shown});
    } else {
      EXPECT_EQ(BuyOrWatchTitle(), c.shown);
    }
    EXPECT_TRUE(InstantWins().empty());
    ExpectOverlaysDown();
    ClosePopups();
  }
}

TEST_F(ChallengeLobbyTest, ARefusedInstantWinOrRewardClaimLowersTheBlockerAndShowsNoResult) {
  struct Case {
    int winStatus;
    int rewardStatus;
    int32_t barCombatEnergy;
  };
  for (const Case& c : {Case{400, 200, 100}, Case{200, 400, 92}}) {
    SCOPED_TRACE(c.winStatus);
    server.Route("POST", "battle/instant_challenge_battle_win",
                 Answer::Json(c.winStatus, c.winStatus == 200
                                               ? R"({"star":3,"challenge_history_id":66,"combat_energy":8,"memory_sphere":1})"
                                               : api_test::ErrorBody(150)));
    server.Route("POST", "battle/claim_challenge_battle_reward",
                 Answer::Json(c.rewardStatus, c.rewardStatus == 200 ? RewardBody() : api_test::ErrorBody(151)));
    Data()->ResourceMng.SetOwnedResources({{6, 0, 100}, {5, 0, 2}});
    Open();
    Tap("BtnInstant");
    Rest();
    EXPECT_EQ(PopupContent<Palvex::Battle::Hud::TDBattleResult>(), nullptr);
    // Spent costs stay spent and shown after a refused reward claim.
    EXPECT_EQ(lobby->statsAllUI->Counter(0)->Amount(), c.barCombatEnergy);
    ExpectOverlaysDown();
    ClosePopups();
  }
}

TEST_F(ChallengeLobbyTest, TheChallengeTutorialsQueueTheirLobbySteps) {
  struct Case {
    int32_t tutorial;
    std::vector<int32_t> done;
    std::vector<int32_t> steps;
  };
  const Case cases[] = {
      {17, {93}, {94, 95, 96, 97, 98, 99}},  // the instructions, three picks, the battle button
      {19, {106, 107, 108}, {109}},
      {17, {}, {}},
      {0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tutorial * 100 + static_cast<int32_t>(c.done.size()));
    InTutorial(c.tutorial, c.done);
    Open();
    EXPECT_EQ(TutorialSteps(), c.steps);
  }
}

TEST_F(ChallengeLobbyTest, TheTutorialsPickStepsFocusThePickListWithTheirInstructionAtTheBottomRight) {
  InTutorial(17, {93});
  Data()->VSBattleManager.BattleVSFightSquadPositions = {};  // the tutorial's player has no squad yet
  Open();
  // The two instructions are closed by their buttons; the first pick is on screen then.
  for (int i = 0; i < 2; ++i) {
    Tap("BtnClose");
    Rest();
  }
  ASSERT_FALSE(TutorialSteps().empty());
  ASSERT_EQ(TutorialSteps().front(), 96);
  auto* mask = PopupContent<Palvex::GUI::TutorialMask::BaseTutorialUIMask>();
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(engine::RectOf(mask->gojInstruction.get())->sizeDelta().x, 1210);
}

}  // namespace
}  // namespace battle_test
