// The fight modes of the squad battle: the contract IModeFight and its two frames.
//
//  - VSBasicFight (and VSBossFight, the boss castle's, which adds nothing): the player's squad
//    against a side complete from the start (another player's heroes or a monster squad). Team 1
//    is spawned from the stored squad at the layout's team-1 points (squad entry i at point i,
//    facing +x), team 2 at the team-2 points (facing -x): an opponent's heroes from their level,
//    star, gears and skills (no unlocked-hero id), monsters at their level with their starting HP
//    percent. Each side gets the other as enemies and itself as allies; game ready starts team 1,
//    then team 2.
//  - VSMapSourceFight: the player's squad against monsters that map sources release one by one
//    (VSMapSourceManager on a new object "MapSourceManager"); each release is set against the
//    player's heroes, who get it as an enemy, and gets its HP bar and effect icons.
//  - The end: every death of a fighter counts its side's dead afresh (a map-source fight counts
//    each released monster's death once). The first count that finds a side entirely dead decides,
//    once per fight under the frame's lock; the end steps run one frame later: the win or lose
//    music, the view's EndGame, EndGame on every fighter still there (team 1 first; a map-source
//    fight also stops its releases and leaves the monsters), then the mode's Win or Lose.
//    EndTask() is that sequence.
//  - The way back: a mode that cannot claim its result or reward shows the "Battle Result" alert,
//    whose OK loads the mode's lobby, so an ended battle always leaves the player a button.
// A mode is owned by the view (shared, so that its running sequences keep it alive) and lives as
// long as the scene; its sequences stop where they stand once the view is gone. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "api/client/battle_rest_client.h"
#include "battle/core/addresses.h"
#include "battle/core/hud/battle_ui.h"
#include "battle/core/hud/effect_ui_manager.h"
#include "battle/core/hud/hp_bar_manager.h"
#include "battle/core/observer_manager.h"
#include "battle/vs/hero/hero_vs_controller.h"
#include "battle/vs/map_source/vs_map_source_manager.h"
#include "battle/vs/monster/monster_vs_controller.h"
#include "battle/vs/vs_battle_manager.h"
#include "engine/content/scene.h"
#include "engine/core/game_object.h"
#include "engine/core/task.h"
#include "engine/media/camera.h"
#include "gamedata/core/define.h"
#include "gamedata/data/vs_battle.h"

namespace Palvex::VSBattle::ModeFight {

using Battle::VSBattle::HeroVSController;
using Battle::VSBattle::MonsterVSController;
using Battle::VSBattle::VSController;
using Points = std::vector<engine::Ref<engine::Transform>>;

class IModeFight : public std::enable_shared_from_this<IModeFight> {
 public:
  static constexpr const char* kTDBattleResultAddress = content::kTDBattleResultAddress;

  virtual ~IModeFight() = default;
  [[nodiscard]] virtual engine::Task<void> Win() = 0;
  [[nodiscard]] virtual engine::Task<void> Lose() = 0;
  [[nodiscard]] virtual engine::Task<void> Init() = 0;
  virtual void OnGameReady() = 0;
  virtual std::vector<HeroVSController*> GetCharactersOnMyTeam() const = 0;
  // The lobby the mode returns to.
  virtual Define::SceneEnum LobbyScene() const = 0;
  // The end sequence once the fight is decided (invalid before).
  const engine::Task<void>& EndTask() const { return endTask; }
  bool IsEndGame() const { return endGame; }

 protected:
  // ArgumentNullException naming the first missing one: "vSBattleManager", "hPBarManager",
  // "effectUIManager", "cameraUI", "battleUI".
  IModeFight(VSBattleManager* vSBattleManager, Battle::Hud::HPBarManager* hPBarManager,
             Battle::Hud::EffectUIManager* effectUIManager, engine::Camera* cameraUI, Battle::Hud::BattleUI* battleUI);

  // Whether the view (and with it the scene) still stands.
  bool Alive() const { return static_cast<bool>(view); }
  // A handler that calls `handler` on this mode while it lives.
  template <class Mode>
  std::function<void()> Weakly(void (Mode::*handler)()) {
    return [weak = weak_from_this(), handler] {
      if (auto self = weak.lock()) (static_cast<Mode*>(self.get())->*handler)();
    };
  }
  // Team 1 from the stored squad, one after another: entry i at point i facing +x, each fighter's
  // fall reported to `onFall`.
  [[nodiscard]] engine::Task<std::vector<engine::Ref<VSController>>> SpawnTeam1(
      Points positionTeam1, std::vector<GameData::Data::SquadPosition> squad, std::function<void()> onFall);
  // The way back after a claim that did not succeed: the "Battle Result" alert, OK to the lobby.
  void ShowClaimFailed() const;
  // Loads the lobby at once, or asynchronously.
  std::function<void()> LobbyLoader() const;
  std::function<void()> AsyncLobbyLoader() const;
  // The mode's give-up reaction on the control bar.
  void OnGiveUp(std::function<void()> reaction);
  // The defeat popup; its close loads the lobby at once.
  void ShowDefeat() const;
  // The battle's result popup as a victory with the server's stars and the claimed goods, its close
  // to the lobby; then the player-level check.
  [[nodiscard]] engine::Task<void> ShowVictoryResult(int32_t star, const RestClient::Response::ClaimedGood& goods);

  // The claims of a mode the battle client settles, one client for all: the result (winner and
  // count), on a win the reward for the history id the result returned, then the mode's state
  // refreshed (its answer not read). A claim that does not succeed ends it with the "Battle
  // Result" alert (nothing refreshed) and no value; so does a view that is gone. `Claims` names
  // the mode's calls (ClaimResult, ClaimReward, HistoryId, Refresh).
  template <class Result>
  struct Settled {
    Result result;
    std::optional<RestClient::Response::ClaimVSBattleReward> reward;  // on a win
  };
  template <class Claims>
  [[nodiscard]] engine::Task<std::optional<Settled<typename Claims::Result>>> SettleClaims(bool won, std::string winner,
                                                                                           int32_t count);
  // Give up: the mode's state refreshed (whatever the answer), then the lobby at once.
  template <class Claims>
  static engine::Async RefreshThenLoad(Define::SceneEnum lobby);

  engine::Ref<VSBattleManager> view;
  engine::Ref<Battle::Hud::HPBarManager> hPBarManager;
  engine::Ref<Battle::Hud::EffectUIManager> effectUIManager;
  engine::Ref<engine::Camera> cameraUI;
  engine::Ref<Battle::Hud::BattleUI> battleUI;
  int32_t countEnemyDead = 0;
  int32_t countMyTeamDead = 0;
  bool endGame = false;
  engine::Task<void> endTask;
};

class VSBasicFight : public IModeFight {
 public:
  // The checks of IModeFight.
  VSBasicFight(VSBattleManager* vSBattleManager, Battle::Hud::HPBarManager* hPBarManager,
               Battle::Hud::EffectUIManager* effectUIManager, engine::Camera* cameraUI,
               Battle::Hud::BattleUI* battleUI);

  void OnGameReady() final;
  std::vector<HeroVSController*> GetCharactersOnMyTeam() const final;

  const std::vector<engine::Ref<VSController>>& CharacterTeam1() const { return characterTeam1; }
  const std::vector<engine::Ref<VSController>>& CharacterTeam2() const { return characterTeam2; }

 protected:
  [[nodiscard]] engine::Task<void> InitTeam1(Points positionTeam1, std::vector<GameData::Data::SquadPosition> squad);
  [[nodiscard]] engine::Task<void> InitTeam2(Points positionTeam2,
                                             std::vector<GameData::Data::OpponentSquadFullDetail> opponentSquad);
  [[nodiscard]] engine::Task<void> InitTeam2(Points positionTeam2,
                                             std::vector<GameData::Data::MonsterWithHPSquadElement> monsterSquad);
  void SetEnemiesNAlliesForHero();
  // The objects of every fighter of a side (or both, team 1 first).
  static std::vector<engine::GameObject*> Objects(const std::vector<engine::Ref<VSController>>& side);
  int32_t Team1Count() const { return static_cast<int32_t>(characterTeam1.size()); }
  int32_t Team2Count() const { return static_cast<int32_t>(characterTeam2.size()); }

  std::vector<engine::Ref<VSController>> allCharacter;
  std::vector<engine::Ref<VSController>> characterTeam1;
  std::vector<engine::Ref<VSController>> characterTeam2;

 private:
  void OnEnemyDead();
  void OnMyTeamDead();
  // Counts the side's dead; the first call that finds it entirely dead ends the fight.
  void OnSideDead(int32_t team);
  engine::Task<void> EndSequence(int32_t deadTeam);

  static std::recursive_mutex syncLock;
};

class VSBossFight : public VSBasicFight {
 public:
  using VSBasicFight::VSBasicFight;
};

class VSMapSourceFight : public IModeFight {
 public:
  // The checks of IModeFight; `battleObsMng` is not checked.
  VSMapSourceFight(VSBattleManager* vSBattleManager, Battle::ObserverManager* battleObsMng,
                   Battle::Hud::HPBarManager* hPBarManager, Battle::Hud::EffectUIManager* effectUIManager,
                   engine::Camera* cameraUI, Battle::Hud::BattleUI* battleUI);

  void OnGameReady() final;
  std::vector<HeroVSController*> GetCharactersOnMyTeam() const final;

  VSMapSourceManager* MapSourceManager() const { return mapSourceManager.get(); }
  int32_t TotalEnemyInMapSource() const { return totalEnemyInMapSource; }
  int32_t CountEnemyDead() const { return countEnemyDead; }

 protected:
  [[nodiscard]] engine::Task<void> InitTeam1(Points positionTeam1, std::vector<GameData::Data::SquadPosition> squad);
  [[nodiscard]] engine::Task<void> InitMapSource(std::vector<GameData::Data::MonsterInMapSourceSquadElement> elements,
                                                 Points sources);
  void SetAlliesForHero();
  void AfterInit();
  int32_t Team1Count() const { return static_cast<int32_t>(characterTeam1.size()); }

  engine::Ref<VSMapSourceManager> mapSourceManager;
  Battle::ObserverManager* battleObsMng = nullptr;
  std::vector<engine::Ref<VSController>> characterTeam1;
  int32_t totalEnemyInMapSource = 0;

 private:
  void OnSpawnMonster(VSController* monster);
  void OnMonsterDead(VSController* monster);
  void OnMyTeamDead();
  engine::Task<void> EndSequence(int32_t deadTeam);

  static std::recursive_mutex syncLock;
};

template <class Claims>
engine::Task<std::optional<IModeFight::Settled<typename Claims::Result>>> IModeFight::SettleClaims(bool won,
                                                                                                   std::string winner,
                                                                                                   int32_t count) {
  auto keep = shared_from_this();
  auto client = std::make_shared<RestClient::BattleRestClient>();
  Settled<typename Claims::Result> settled;
  const auto result = co_await Claims::ClaimResult(*client, std::move(winner), count);
  bool succeeded = result.HttpStatusCode == 200;
  if (succeeded) {
    settled.result = result.Data;
    if (won) {
      const auto reward = co_await Claims::ClaimReward(*client, Claims::HistoryId(result.Data));
      succeeded = reward.HttpStatusCode == 200;
      if (succeeded) settled.reward = reward.Data;
    }
  }
  if (succeeded) (void)co_await Claims::Refresh(*client);
  client->Dispose();
  if (!Alive()) co_return std::nullopt;
  if (!succeeded) {
    ShowClaimFailed();
    co_return std::nullopt;
  }
  co_return settled;
}

template <class Claims>
engine::Async IModeFight::RefreshThenLoad(Define::SceneEnum lobby) {
  auto client = std::make_shared<RestClient::BattleRestClient>();
  (void)co_await Claims::Refresh(*client);
  client->Dispose();
  engine::SceneManager::LoadScene(Define::Id(lobby));
}

}  // namespace Palvex::VSBattle::ModeFight
