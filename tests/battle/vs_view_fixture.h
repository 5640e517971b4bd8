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
#include "gamedata/managers/hero_manager.h"
#include "gamedata/managers/player_manager.h"
#include "gamedata/managers/quest_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/managers/system_config_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "gamedata/managers/tutorial_manager.h"
#include "gamedata/managers/vs_battle_manager.h"
#include "support/scenes.h"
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

  VSViewFixture();
  ~VSViewFixture() override;
  // Nothing a fight did raised or logged an error.
  void TearDown() override;

  // --- The player's side ---

  // Unlocked heroes 101, 102, ... of the hero ids of `lineUp` (1, 2, ... when empty), level 30,
  // star 3, each with the attributes of `strength`; the skills of `unlockedSkills` (hero id -> its
  // skill ids) are unlocked at level 1.
  void GiveHeroes(int32_t count, Strength strength);
  static std::vector<SquadPosition> Squad(int32_t count);
  // An opponent squad in the server's form: heroes 11, 12, ... at `level`, star 1, no gear or skill.
  static std::string OpponentSquadJson(int32_t count, int32_t level);
  static std::vector<Palvex::GameData::Data::OpponentSquadFullDetail> OpponentSquad(int32_t count, int32_t level);

  // --- Starting a fight as the lobbies do ---

  void StartArena(Strength strength);
  void StartLootFight(Strength strength);
  void StartChallenge(Strength strength, int32_t challengeId = 1);
  void StartBossCastle(Strength strength, int32_t bossHp = 60);

  // --- The battle scene ---

  // Loads scene 10 and runs until the fight has begun (the banner has played).
  VSBattleManager* LoadBattle();
  // The banner has played and gone.
  static bool FightStarted();
  static VSBattleManager* View();
  static Mode::IModeFight* ModeOf();
  // Runs until the fight is decided and its end sequence has finished.
  void FinishFight(double limit = 120);

  // --- What the server and the screen show ---

  std::vector<nlohmann::json> Claims(const std::string& target) const;
  size_t Gets(const std::string& target) const;
  template <class T>
  static T* PopupContent() {
    for (Kordan::Popup::PopupUICtrl* p : Popups()->Popups()) {
      if (p->IsDestroying() || !p->ContentGO()) continue;
      if (auto* c = p->ContentGO()->GetComponent<T>()) return c;
    }
    return nullptr;
  }
  int32_t QuestActions() const;
  static std::string ClaimBody(const char* winner, int32_t count, const char* hash,
                               const char* countKey = "alive_fighters") {
    return std::string("{\"") + countKey + "\":" + std::to_string(count) + R"(,"winner":")" + winner +
           R"(","magic_hash":")" + hash + "\"}";
  }
  // The two claims of a mode of the battle client ("loot_fight", "challenge", "boss_castle"):
  // `resultBody` with 200, else an error of that status; the reward likewise.
  void ServeClaims(const std::string& mode, const std::string& resultBody, int resultStatus, int rewardStatus = 200);
  static std::string RewardBody();
  // Taps through the real ray cast, as a person would.
  engine::test::Scenario Person();
  // The person waits for the result popup's entrance, taps its close button and lands in `lobby`.
  void CloseThePopupInto(int32_t lobby, double entranceSeconds = 3);
  // The person finds the "Battle Result" alert, taps its OK and lands in `lobby`.
  void LeaveThroughTheClaimAlertInto(int32_t lobby);

  std::map<int32_t, int> lobbyLoads;
  std::vector<int32_t> lineUp;
  std::map<int32_t, std::vector<int32_t>> unlockedSkills;
};

}  // namespace battle_test
