// The loot-fight lobby (scene 12) as the client builds it, against the fixture server, every tap
// through the real ray cast: the opponent fetched on entry only when its countdown has run out, a
// picked squad saved and then the fight started into scene 10, a refused start that closes the
// loading popup and says why (once: the server connection's toast, or the lobby's when the
// connection shows nothing), too few heroes and too little combat energy each ending where the
// player can act, and the loot-fight tutorial's steps. The input blocker and the waiting overlay
// are back at zero at every end.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "api/ads/popup_buy_or_watch_ads.h"
#include "battle/core/hud/battle_loading.h"
#include "battle/vs/lobby/loot_fight_squad.h"
#include "battle/vs/lobby/squad_lobby_start.h"
#include "content/api/api_content.h"
#include "content/battle_vs/squad_lobby_content.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/managers/shop_manager.h"
#include "gamedata/managers/tutorial_manager.h"
#include "gamedata/managers/vs_battle_manager.h"
#include "gamedata/tutorial/tutorial_progress.h"
#include "support/scenes.h"
#include "vs_view_fixture.h"

namespace battle_test {
namespace {

using Palvex::VSBattle::LootFightSquad;

constexpr const char* kSave = "battle/create_battle_vs_fight_squad";
constexpr const char* kStart = "battle/start_new_loot_fight_battle";
constexpr const char* kOpponent = "battle/get_loot_fight_opponent";

class LootFightLobbyTest : public VSViewFixture {
 protected:
  LootFightLobbyTest() {
    content::RegisterApiContent();
    content::InstantiateApiServices();
    test_support::OverrideScene(test_support::SceneEnum::LootFight, content::BuildLootFightScene);
    Data()->ShopManager.StoreQuotes = {{9, 20, {{{6, 0, 60}}, {}}}};
    server.Route("GET", "reward/get_ads_normal_or_wheel_quota?placement_name=Battle",
                 Answer::Json(200, R"({"remained_quota":0})"));
    server.Route("GET", kOpponent,
                 Answer::Json(200, R"({"seconds_until_next_refresh":3600,"opponent_squad":)" + OpponentSquadJson(3, 5) +
                                       "}"));
    server.Route("POST", kSave, Answer::Json(200, "{}"));
    ServeStart(Answer::Json(200, std::string("{\"tickets\":0,") + kMeta + R"(tok-loot"},"combat_energy":5})"));
  }

  void ServeStart(Answer answer) { server.Route("POST", kStart, std::move(answer)); }
  // Loads the lobby and runs until its first frame has finished and the entrances have played.
  LootFightSquad* EnterLobby() {
    test_support::LoadScene(test_support::SceneEnum::LootFight);
    auto* lobby = engine::FindObjectOfType<LootFightSquad>();
    EXPECT_NE(lobby, nullptr);
    if (!lobby) return nullptr;
    EXPECT_TRUE(harness.RunUntil([&] { return lobby->FirstFrameTask().IsCompleted(); }, 10));
    Settle();
    harness.Advance(1);
    return lobby;
  }
  // A finger on a control; the app-wide click lock lets go before the next tap.
  void Tap(const engine::Component* target) {
    input.Click(target);
    harness.Advance(0.2);
  }
  void Pick(LootFightSquad* lobby, std::vector<int32_t> unlockedHeroIds) {
    for (int32_t id : unlockedHeroIds) {
      for (const auto& f : lobby->notSquadHeroFrames) {
        if (f && f->UnlockedHeroId == id) Tap(f.get());
      }
    }
  }
  static int ActiveScene() { return engine::SceneManager::GetActiveScene().buildIndex; }
  static int32_t CombatEnergy() { return Data()->ResourceMng.GetOwnedResource(6, 0).Amount; }
  size_t Posts(const char* target) const { return server.Requests("POST", target).size(); }
  // The loading popup is open.
  static bool Loading() { return PopupContent<Palvex::Battle::Hud::BattleLoading>() != nullptr; }
  // Runs until no popup is left (toasts close themselves), then checks both overlays are down.
  void ExpectNothingLeft() {
    harness.Advance(3);
    EXPECT_TRUE(Shown().empty());
    ExpectOverlaysDown();
  }
};

TEST_F(LootFightLobbyTest, APickedSquadIsSavedAndTheStartedFightLoadsTheSquadBattle) {
  GiveHeroes(4, Strength::Strong);
  LootFightSquad* lobby = EnterLobby();
  ASSERT_NE(lobby, nullptr);
  // The stored opponent had expired (no countdown yet): fetched once, shown with its power.
  EXPECT_EQ(Gets(kOpponent), 1u);
  ASSERT_EQ(lobby->opponentSquadheroFrames.size(), 3u);
  EXPECT_EQ(lobby->opponentSquadheroFrames[2]->HeroId, 13);
  EXPECT_GT(Data()->VSBattleManager.LootFight.Opponent.Power, 0);
  EXPECT_EQ(lobby->textPowerOpponent->text(), std::to_string(Data()->VSBattleManager.LootFight.Opponent.Power));
  // The cost of a fight, "CombatEnergyPerLootFight" = 5 in the tables, on the battle button.
  EXPECT_EQ(lobby->btnBattleWithResource->textResourceAmount->text(), "5");
  ASSERT_NE(lobby->statsAllUI->Counter(0), nullptr);
  ASSERT_NE(lobby->statsAllUI->Counter(1), nullptr);
  ExpectOverlaysDown();

  Pick(lobby, {101, 104, 102});
  ServeStart(Answer::Json(200, std::string("{\"tickets\":0,") + kMeta + R"(tok-loot"},"combat_energy":5})").After(0.3));
  Tap(lobby->btnBattle.get());
  ASSERT_TRUE(harness.RunUntil([&] { return Posts(kStart) == 1; }, 10));
  EXPECT_TRUE(Loading());
  ASSERT_TRUE(harness.RunUntil([] { return test_support::IsActiveScene(test_support::SceneEnum::VSBattle); }, 10));
  Settle();

  const std::vector<nlohmann::json> saves = Bodies(kSave);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0], nlohmann::json::parse(R"({"squad":[{"unlocked_hero_id":101,"position":1},)"
                                            R"({"unlocked_hero_id":104,"position":2},)"
                                            R"({"unlocked_hero_id":102,"position":3}]})"));
  // The save came before the start, which sends no body.
  const auto requests = server.Requests();
  auto at = [&](const char* target) {
    return std::find_if(requests.begin(), requests.end(), [&](const auto& r) { return r.relative == target; });
  };
  EXPECT_LT(at(kSave), at(kStart));
  EXPECT_EQ(at(kStart)->body, "");
  EXPECT_EQ(Data()->VSBattleManager.ModeFight, Palvex::Define::ModeFight::LootFight);
  EXPECT_EQ(CombatEnergy(), 95);
  EXPECT_EQ(Data()->VSBattleManager.BattleVSFightSquadPositions,
            (std::vector<SquadPosition>{{101, 1}, {104, 2}, {102, 3}}));
  harness.Advance(1);
  ExpectOverlaysDown();
}

TEST_F(LootFightLobbyTest, AFailedOpponentRenewalLowersTheBlockerAndLeavesTheStoredOpponent) {
  GiveHeroes(3, Strength::Strong);
  Data()->VSBattleManager.LootFight.Opponent = {OpponentSquad(3, 5), 777, Palvex::GameData::Data::TimeCountdown(0)};
  server.Route("GET", kOpponent, Answer::Json(400, api_test::ErrorBody(150, "Try again")));
  LootFightSquad* lobby = EnterLobby();
  ASSERT_NE(lobby, nullptr);
  EXPECT_EQ(Gets(kOpponent), 1u);
  EXPECT_EQ(lobby->textPowerOpponent->text(), "777");
  EXPECT_EQ(lobby->opponentSquadheroFrames.size(), 3u);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Toast:Try again"}));
  ExpectNothingLeft();
  Person().Tap("BtnBack");
  EXPECT_EQ(ActiveScene(), test_support::SceneIndex(test_support::SceneEnum::Home));
}

TEST_F(LootFightLobbyTest, ARefusedStartClosesTheLoadingPopupAndSaysWhyOnce) {
  struct Case {
    const char* name;
    Answer answer;
    std::string shown;
  };
  const std::string lobbyToast = std::string("Toast:") + Palvex::VSBattle::Lobby::kTextStartRefused;
  const Case cases[] = {
      {"the server's message", Answer::Json(400, api_test::ErrorBody(150, "No opponent to fight")),
       "Toast:No opponent to fight"},
      {"a code whose message the connection keeps back", Answer::Json(400, api_test::ErrorBody(240)), lobbyToast},
      {"a status the connection passes over", Answer::Json(404, R"({"code":0})"), lobbyToast},
  };
  GiveHeroes(3, Strength::Strong);
  Data()->VSBattleManager.BattleVSFightSquadPositions = Squad(3);
  Data()->VSBattleManager.LootFight.Opponent = {OpponentSquad(3, 5), 777, Palvex::GameData::Data::TimeCountdown(3600)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.ClearRequests();
    ServeStart(c.answer.After(0.3));
    LootFightSquad* lobby = EnterLobby();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(Gets(kOpponent), 0u);  // the countdown still runs
    EXPECT_EQ(lobby->textPowerOpponent->text(), "777");

    Tap(lobby->btnBattle.get());
    ASSERT_TRUE(harness.RunUntil([&] { return Posts(kStart) == 1; }, 10));
    EXPECT_TRUE(Loading());
    ASSERT_TRUE(harness.RunUntil([&] { return !Loading(); }, 10));
    Settle();
    EXPECT_EQ(Shown(), (std::vector<std::string>{c.shown}));
    EXPECT_EQ(Posts(kSave), 0u);  // the squad on screen is the saved one
    EXPECT_EQ(Data()->VSBattleManager.ModeFight, Palvex::Define::ModeFight::None);
    EXPECT_EQ(CombatEnergy(), 100);
    EXPECT_EQ(ActiveScene(), test_support::SceneIndex(test_support::SceneEnum::LootFight));
    ExpectNothingLeft();

    // The lobby takes the next tap: another start.
    Tap(lobby->btnBattle.get());
    ASSERT_TRUE(harness.RunUntil([&] { return Posts(kStart) == 2; }, 10));
    ASSERT_TRUE(harness.RunUntil([&] { return !Loading(); }, 10));
    Settle();
    ExpectNothingLeft();
  }
}

TEST_F(LootFightLobbyTest, TooFewHeroesOrTooLittleEnergyEndsWhereThePlayerCanAct) {
  struct Case {
    const char* name;
    int32_t squad;
    int32_t energy;
    bool buyPopup;  // else the alert
  };
  const Case cases[] = {
      {"two heroes", 2, 100, false},
      {"two heroes and no energy: the heroes come first", 2, 0, false},
      {"energy below the cost", 3, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.ClearRequests();
    GiveHeroes(3, Strength::Strong);
    Data()->VSBattleManager.BattleVSFightSquadPositions = Squad(c.squad);
    Data()->ResourceMng.SetOwnedResources({{6, 0, c.energy}});
    LootFightSquad* lobby = EnterLobby();
    ASSERT_NE(lobby, nullptr);

    Tap(lobby->btnBattle.get());
    Settle();
    auto person = Person();
    if (c.buyPopup) {
      auto* offer = PopupContent<Palvex::Ads::PopupBuyOrWatchAdsToGetResource>();
      ASSERT_NE(offer, nullptr);
      EXPECT_EQ(offer->textTitle->text(), "Buy Combat Energy");
      EXPECT_EQ(Gets("reward/get_ads_normal_or_wheel_quota?placement_name=Battle"), 1u);
      input.PointerClick({60, 540});  // outside the popup: it closes
    } else {
      EXPECT_EQ(Shown(), (std::vector<std::string>{"Alert:Not enough heroes in squad|You will need to arrange a "
                                                   "squad of 3 heroes before you can start a fight"}));
      person.Tap("OK");
    }
    EXPECT_EQ(Posts(kSave), 0u);
    EXPECT_EQ(Posts(kStart), 0u);
    ExpectNothingLeft();
    person.Tap("BtnBack");
    EXPECT_EQ(ActiveScene(), test_support::SceneIndex(test_support::SceneEnum::Home));
  }
}

TEST_F(LootFightLobbyTest, TheLootFightTutorialQueuesItsLobbySteps) {
  struct Case {
    std::vector<int32_t> done;
    std::vector<int32_t> queued;  // the step on screen first
  };
  const Case cases[] = {
      {{84}, {85, 86, 87, 88}},
      {{84, 85, 86, 87, 88}, {89}},
      {{}, {}},
  };
  GiveHeroes(3, Strength::Strong);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.queued.size());
    ClosePopups();
    auto& tutorials = Data()->TutorialManager;
    tutorials.StepInQueues.clear();
    tutorials.TutorialInProgress = std::make_unique<Palvex::GameData::Tutorial::TutorialInProgress>(15);
    for (int32_t step : c.done) {
      tutorials.TutorialInProgress->SetCurrentStep({15, step, nullptr, {}, {}});
      tutorials.TutorialInProgress->SetCurrentStepCompleted(step);
    }
    if (c.done.empty()) tutorials.TutorialInProgress.reset();
    ASSERT_NE(EnterLobby(), nullptr);
    std::vector<int32_t> queued;
    if (tutorials.TutorialInProgress && tutorials.TutorialInProgress->CurrentStep()) {
      queued.push_back(tutorials.TutorialInProgress->CurrentStepId());
    }
    for (const auto& step : tutorials.StepInQueues) queued.push_back(step.StepId);
    EXPECT_EQ(queued, c.queued);
  }
}

}  // namespace
}  // namespace battle_test
