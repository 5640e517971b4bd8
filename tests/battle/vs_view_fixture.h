// Shared set-up of the squad battle's scene tests: the game API fixture (the fixture server as the
// game server, the UI kit) with the authored database loaded through the managers' own loaders
// and its pictures (data/sprites.json) registered, the battle content of both battle kinds (models, the
// battle screen's popups) and the squad content (scene 10 and its popups), daily quest 9, and the
// lobby scenes 9, 12, 13 and 14 as counted stand-ins.
//
// The player's heroes are given base attributes that decide a fight: strong ones (HP 1,000,000,
// ATK 1,000,000, no critical hits) fell every enemy with one hit and never fall; weak ones (HP 1,
// ATK 0) fall at the first hit and hurt nobody. So a fight's winner and the counts it claims are
// known in advance. Each test starts its battle as a lobby does: the start call to the fixture
// server (salt indices 3, 0, 11: "crystal", "harbor", "kingdom"), the mode's state, ModeFight, then
// scene 10.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "api/client/arena_rest_client.h"
#include "api/client/battle_rest_client.h"
#include "battle/core/battle_random.h"
#include "battle/core/modules/stats_module.h"
#include "battle/vs/hud/result_popups.h"
#include "battle/vs/mode_fight/mode_fight.h"
#include "battle/vs/vs_battle_manager.h"
#include "content/battle/battle_content.h"
#include "content/battle_vs/battle_vs_content.h"
#include "content/gamedata/gamedata_content.h"
#include "engine/content/scene.h"
#include "engine/core/time.h"
#include "engine/test/scenario.h"
#include "foundation/common/aes_encrypt.h"
#include "gamedata/tables/catalogue.h"
#include "support/scenes.h"
#include "td_fixture.h"
#include "tests/api/api_fixture.h"

namespace battle_test {

using api_test::Answer;
using Palvex::Battle::VSBattle::HeroVSController;
using Palvex::Battle::VSBattle::MonsterVSController;
using Palvex::Battle::VSBattle::VSController;
using Palvex::GameData::Data::SquadPosition;
namespace Mode = Palvex::VSBattle::ModeFight;

enum class Strength { Strong, Weak };

class VSViewFixture : public api_test::ApiFixture {
 protected:
  static constexpr int32_t kSeed = 515151;
  static constexpr const char* kMeta = R"("magic_meta":{"salt_indices":[3,0,11],"magic_token":")";

  VSViewFixture() {
    Palvex::Common::AESEncrypt::SetKeyText("Battle-Tests-Database-Key-000042");
    content::RegisterGamedataContent();
    content::RegisterBattleContent();
    content::RegisterBattleVSContent();
    engine::RegisterSpriteList(ReadSourceFile("data/sprites.json"), "data/sprites.json");
    using namespace Palvex::GameData;
    Tables::ForEachTable(Tables::Catalogue{}, [&]<class Row>() {
      gamedata_test::ProvideTableBytes<Row>(
          gamedata_test::Encrypted(ReadAuthoredTable(std::string(Tables::Table<Row>::File))));
    });
    LocalDataManager& root = *Data();
    harness.Await(engine::WhenAll({root.SystemConfigMng.LoadDatabaseData(), root.TutorialManager.LoadDatabaseData(),
                                   root.PlayerManager.LoadDatabaseData(), root.TDBattleManager.LoadDatabaseData(),
                                   root.QuestManager.LoadDatabaseData(), root.VSBattleManager.LoadDatabaseData(),
                                   root.HeroMng.LoadDatabaseData(), root.ResourceMng.LoadDatabaseData()}));
    harness.Await(engine::WhenAll({root.TDBattleManager.LoadCacheFromDisk(), root.TutorialManager.LoadCacheFromDisk(),
                                   root.VSBattleManager.LoadCacheFromDisk()}));
    root.PlayerManager.PlayerInfo.Level = 30;
    root.QuestManager.DailyQuestCycle.Quests = {{9, false, 0}};
    root.ResourceMng.SetOwnedResources({{6, 0, 100}, {14, 0, 5}});
    test_support::OverrideScene(test_support::SceneEnum::VSBattle, content::BuildSquadBattleScene);
    for (const auto& lobby :
         std::map<int32_t, std::string>{{9, "Arena"}, {12, "LootFight"}, {13, "Challenge"}, {14, "BossCastle"}}) {
      engine::SceneRegistry::Override(lobby.first, lobby.second, [this, index = lobby.first, name = lobby.second] {
        ++lobbyLoads[index];
        engine::GameObject::Create(name + "Root");
      });
    }
  }
  ~VSViewFixture() override { Palvex::Common::AESEncrypt::ClearKeyText(); }
  // Nothing a fight did raised or logged an error.
  void TearDown() override {
    EXPECT_EQ(harness.CountLogs(engine::LogType::Exception), 0);
    EXPECT_EQ(harness.CountLogs(engine::LogType::Error), 0);
  }

  // --- The player's side ---

  // Unlocked heroes 101, 102, ... of the hero ids of `lineUp` (1, 2, ... when empty), level 30,
  // star 3, each with the attributes of `strength`; the skills of `unlockedSkills` (hero id -> its
  // skill ids) are unlocked at level 1.
  void GiveHeroes(int32_t count, Strength strength) {
    auto& heroMng = Data()->HeroMng;
    std::vector<Palvex::GameData::HeroManager::UnlockedHeroPtr> heroes;
    std::vector<Palvex::GameData::HeroManager::UnlockedSkillPtr> unlocked;
    for (int32_t i = 1; i <= count; ++i) {
      const int32_t heroId = lineUp.empty() ? i : lineUp[static_cast<size_t>(i - 1)];
      auto attributes = heroMng.GetOriginalHeroAttributes(heroId, 30, 3);
      for (auto& a : attributes) {
        if (a.HeroAttributeId == 1) a.Value = strength == Strength::Strong ? 1000000.0f : 1.0f;
        if (a.HeroAttributeId == 3) a.Value = strength == Strength::Strong ? 1000000.0f : 0.0f;
        if (a.HeroAttributeId == 5) a.Value = 0;
      }
      heroes.push_back(std::make_shared<Palvex::GameData::Data::UnlockedHero>(100 + i, heroId, 30, 3, attributes));
      if (auto it = unlockedSkills.find(heroId); it != unlockedSkills.end()) {
        for (int32_t skillId : it->second) {
          unlocked.push_back(std::make_shared<Palvex::GameData::Data::UnlockedSkill>(1000 + skillId, skillId, 1));
        }
      }
    }
    heroMng.SetUnlockedHeroes(heroes);
    heroMng.SetUnlockedSkills(unlocked);
  }
  static std::vector<SquadPosition> Squad(int32_t count) {
    std::vector<SquadPosition> squad;
    for (int32_t i = 1; i <= count; ++i) squad.emplace_back(100 + i, i);
    return squad;
  }
  // An opponent squad in the server's form: heroes 11, 12, ... at `level`, star 1, no gear or skill.
  static std::string OpponentSquadJson(int32_t count, int32_t level) {
    std::string json = "[";
    for (int32_t i = 1; i <= count; ++i) {
      json += std::string(i > 1 ? "," : "") + R"({"hero":{"hero_id":)" + std::to_string(10 + i) + R"(,"level":)" +
              std::to_string(level) + R"(,"star":1,"position":)" + std::to_string(i) + R"(},"gears":[],"skills":[]})";
    }
    return json + "]";
  }
  static std::vector<Palvex::GameData::Data::OpponentSquadFullDetail> OpponentSquad(int32_t count, int32_t level) {
    std::vector<Palvex::GameData::Data::OpponentSquadFullDetail> squad;
    for (int32_t i = 1; i <= count; ++i) squad.push_back({{10 + i, 1, level, i}, {}, {}});
    return squad;
  }

  // --- Starting a fight as the lobbies do ---

  void StartArena(Strength strength) {
    GiveHeroes(6, strength);
    Data()->VSBattleManager.ArenaLeaderboard.SetSquadPosition(Squad(6));
    server.Route("POST", "arena/start_new_battle",
                 Answer::Json(200, std::string("{\"tickets\":0,") + kMeta +
                                       R"(tok-arena"},"diamond":0,"opponent_id":77,"opponent_squad":[]})"));
    server.Route("POST", "arena/refresh_opponents", Answer::Json(200, R"({"opponents":[]})"));
    server.Route("GET", "arena/get_battle_wait_time", Answer::Json(200, R"({"seconds_until_next_attack":600})"));
    EXPECT_EQ(Finish(Palvex::RestClient::ArenaRestClient().StartNewArenaBattle(false, 77)).HttpStatusCode, 200);
    Data()->VSBattleManager.ArenaLeaderboard.SetOpponent({77, 20, "Rival"},
                                                         OpponentSquad(6, strength == Strength::Strong ? 1 : 30));
    Data()->VSBattleManager.ModeFight = Palvex::Define::ModeFight::ArenaLeaderboard;
  }
  void StartLootFight(Strength strength) {
    GiveHeroes(3, strength);
    Data()->VSBattleManager.BattleVSFightSquadPositions = Squad(3);
    server.Route("GET", "battle/get_loot_fight_opponent",
                 Answer::Json(200, R"({"seconds_until_next_refresh":3600,"opponent_squad":)" +
                                       OpponentSquadJson(3, strength == Strength::Strong ? 1 : 30) + "}"));
    server.Route("POST", "battle/start_new_loot_fight_battle",
                 Answer::Json(200, std::string("{\"tickets\":0,") + kMeta + R"(tok-loot"},"combat_energy":5})"));
    EXPECT_EQ(Finish(Palvex::RestClient::BattleRestClient().GetLootFightOpponent()).HttpStatusCode, 200);
    EXPECT_EQ(Finish(Palvex::RestClient::BattleRestClient().StartNewLootFightBattle()).HttpStatusCode, 200);
    Data()->VSBattleManager.ModeFight = Palvex::Define::ModeFight::LootFight;
  }
  void StartChallenge(Strength strength, int32_t challengeId = 1) {
    GiveHeroes(3, strength);
    Data()->VSBattleManager.BattleVSFightSquadPositions = Squad(3);
    server.Route("POST", "battle/start_new_challenge_battle",
                 Answer::Json(200, std::string("{\"tickets\":0,") + kMeta + R"(tok-challenge"},"combat_energy":5})"));
    server.Route("GET", "battle/get_challenge_progress",
                 Answer::Json(200,
                              R"({"last_challenge_id":2,"challenge_histories":[{"challenge_id":1,"best_result":3}]})"));
    EXPECT_EQ(Finish(Palvex::RestClient::BattleRestClient().StartNewChallengeBattle(challengeId)).HttpStatusCode, 200);
    Data()->VSBattleManager.Challenge.CurrentChallengeId = challengeId;
    Data()->VSBattleManager.ModeFight = Palvex::Define::ModeFight::Challenge;
  }
  void StartBossCastle(Strength strength, int32_t bossHp = 60) {
    GiveHeroes(3, strength);
    Data()->VSBattleManager.BattleVSFightSquadPositions = Squad(3);
    server.Route("GET", "battle/get_boss_castle_progress",
                 Answer::Json(200, R"({"current_boss_castle_id":1,"last_boss_castle_id":1,"current_boss_hp":)" +
                                       std::to_string(bossHp) + "}"));
    server.Route("POST", "battle/start_new_boss_castle_battle",
                 Answer::Json(200, std::string("{\"tickets\":1,") + kMeta + R"(tok-boss"}})"));
    EXPECT_EQ(Finish(Palvex::RestClient::BattleRestClient().GetBossCastleProgress()).HttpStatusCode, 200);
    EXPECT_EQ(Finish(Palvex::RestClient::BattleRestClient().StartNewBossCastleBattle(1)).HttpStatusCode, 200);
    Data()->VSBattleManager.ModeFight = Palvex::Define::ModeFight::BossCastle;
  }

  // --- The battle scene ---

  // Loads scene 10 and runs until the fight has begun (the banner has played).
  VSBattleManager* LoadBattle() {
    Palvex::Battle::BattleRandom::SetNextBattleSeed(kSeed);
    test_support::LoadScene(test_support::SceneEnum::VSBattle);
    VSBattleManager* view = engine::FindObjectOfType<VSBattleManager>();
    EXPECT_NE(view, nullptr);
    if (!view) return nullptr;
    EXPECT_TRUE(harness.RunUntil([&] { return FightStarted(); }, 30)) << "the fight never began";
    return view;
  }
  // The banner has played and gone.
  static bool FightStarted() {
    auto* view = engine::FindObjectOfType<VSBattleManager>();
    return view && view->SetUpTask().IsCompleted() && !engine::FindObjectOfType<Palvex::Battle::Hud::GameReadyUI>(true);
  }
  static VSBattleManager* View() { return engine::FindObjectOfType<VSBattleManager>(); }
  static Mode::IModeFight* ModeOf() { return View() ? View()->ModeFight() : nullptr; }
  // Runs until the fight is decided and its end sequence has finished.
  void FinishFight(double limit = 120) {
    ASSERT_TRUE(
        harness.RunUntil([] { return ModeOf() && ModeOf()->EndTask().IsValid() && ModeOf()->EndTask().IsCompleted(); },
                         limit))
        << "the fight did not end";
    Settle();
  }

  // --- What the server and the screen show ---

  std::vector<nlohmann::json> Claims(const std::string& target) const { return Bodies(target); }
  size_t Gets(const std::string& target) const { return server.Requests("GET", target).size(); }
  template <class T>
  static T* PopupContent() {
    for (Kordan::Popup::PopupUICtrl* p : Popups()->Popups()) {
      if (p->IsDestroying() || !p->ContentGO()) continue;
      if (auto* c = p->ContentGO()->GetComponent<T>()) return c;
    }
    return nullptr;
  }
  int32_t QuestActions() const { return Data()->QuestManager.DailyQuestCycle.Quests[0].ActionsCompleted; }
  static std::string ClaimBody(const char* winner, int32_t count, const char* hash,
                               const char* countKey = "alive_fighters") {
    return std::string("{\"") + countKey + "\":" + std::to_string(count) + R"(,"winner":")" + winner +
           R"(","magic_hash":")" + hash + "\"}";
  }
  // The two claims of a mode of the battle client ("loot_fight", "challenge", "boss_castle"):
  // `resultBody` with 200, else an error of that status; the reward likewise.
  void ServeClaims(const std::string& mode, const std::string& resultBody, int resultStatus, int rewardStatus = 200) {
    server.Route("POST", "battle/claim_" + mode + "_battle_result",
                 Answer::Json(resultStatus, resultStatus == 200 ? resultBody : api_test::ErrorBody(150)));
    server.Route("POST", "battle/claim_" + mode + "_battle_reward",
                 Answer::Json(rewardStatus, rewardStatus == 200 ? RewardBody() : api_test::ErrorBody(151)));
  }
  static std::string RewardBody() {
    return R"({"claimed_time":"2024-06-11T10:00:00Z","claimed_goods":{"claimed_resources":[)"
           R"({"resource_id":7,"resource_subtype_id":0,"amount":2},{"resource_id":2,"resource_subtype_id":0,"amount":500},)"
           R"({"resource_id":7,"resource_subtype_id":0,"amount":5}],"claimed_gears":[],)"
           R"("claimed_chests":[{"owned_chest_id":901,"chest_id":2,"seconds_until_expired":7200}]}})";
  }
  // Taps through the real ray cast, as a person would.
  engine::test::Scenario Person() { return engine::test::Scenario(harness); }
  // The person waits for the result popup's entrance, taps its close button and lands in `lobby`.
  void CloseThePopupInto(int32_t lobby, double entranceSeconds = 3) {
    auto person = Person();
    person.Wait(entranceSeconds);
    person.Tap("BtnClose");
    ASSERT_TRUE(harness.RunUntil([&] { return lobbyLoads[lobby] == 1; }, 5));
  }
  // The person finds the "Battle Result" alert, taps its OK and lands in `lobby`.
  void LeaveThroughTheClaimAlertInto(int32_t lobby) {
    auto person = Person();
    person.WaitUntil("Battle Result");
    person.Tap("OK");
    ASSERT_TRUE(harness.RunUntil([&] { return lobbyLoads[lobby] == 1; }, 5));
  }

  std::map<int32_t, int> lobbyLoads;
  std::vector<int32_t> lineUp;
  std::map<int32_t, std::vector<int32_t>> unlockedSkills;
};

}  // namespace battle_test
