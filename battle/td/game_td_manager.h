// GameTDManager: the root of the tower-defence battle scene, the battle of the one campaign chapter
// TDBattleManager.PlayChapterId names. It owns the battle's damage observers, loads the chapter's
// map, wires its spawn and goal points and the pedestals to the battle screen, runs the deployment
// phase, starts the fight on the start button, forwards casts and the Auto switch to the heroes,
// queues the battle's tutorial steps, and ends the battle: it claims the result and then the
// reward, shows the result popup and returns to the campaign scene.
//
// Phases, never backwards: loading (first frame until the loading screen completes), deployment
// (heroes onto pedestals; the end check runs but cannot succeed before the last wave), fight (from
// a start click with at least one hero; the waves begin when the ready banner has played), ended.
//
//  - Set-up (first frame): the loading bar to 0.8 over 1 s; the chapter's layout and map; the end
//    check every 0.5 s of game time; the spawn points with their pools, the goal points, the
//    pedestals; then the loading screen completes once the bar shows 0.8. A set-up that fails
//    (a missing table row, a map that does not load) is logged, and an alert takes the player back
//    to the campaign scene.
//  - Victory: every wave released completely and no monster left on the map. Defeat: the hit that
//    brings the goal points' shared allowance to exactly 0 ends the battle inside that hit.
//  - End (both): heroes stop, casts and Auto no longer forwarded, time scale 1, spawning stopped
//    and the map cleared, the battle information and the control bar hidden, the control bar's
//    speed and Auto saved for the next battle; a campaign 1 battle counts for daily quest 2.
//  - Claims: the result claim sends the goal hits taken (`alive_monsters`: a defeat always sends
//    10) with the proof digest the battle client builds; on 200 the reward claim follows with the
//    result's chapter history. A refused result claim on a victory still completes the battle
//    tutorial that victory finishes. A refused result or reward claim shows the "Battle Result"
//    alert, whose OK returns to the campaign scene. Both claims accepted: the result popup with the
//    server's stars and the granted goods; closing it returns to the campaign scene.
//
// Rolls of the battle come from BattleRandom, which the controller begins with the seed it is
// given (BattleRandom::SetNextBattleSeed before the scene loads) or a drawn one. Main thread only;
// the asynchronous steps resume on it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/core/observer_manager.h"
#include "battle/td/map/map_sink.h"
#include "battle/td/map/map_source.h"
#include "battle/td/td_battle_screen.h"
#include "battle/td/td_controller.h"
#include "engine/content/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/task.h"
#include "engine/ui/canvas.h"
#include "engine/ui/selectable.h"
#include "gamedata/tables/td_battle_tables.h"

namespace Kordan::Popup {
class PopupUICtrl;
}

namespace Palvex::TDBattle {


class GameTDManager : public engine::Component, public Battle::IOnMonsterTakenDamage {
 public:
  static constexpr float kEndCheckSeconds = 0.5f;
  static constexpr int32_t kGoalHitsAllowed = 10;

  // Set in the scene.
  PartRef<IBattleLoading> battleLoading;
  PartRef<IMapPedestalManager> mapPedestalManager;
  PartRef<IStatsUI2> mapSinkRemainingStats;
  PartRef<IStatsUI3> monsterWaveRemainingStats;
  // The address of the result popup's content.
  std::string refVictory;
  PartRef<Battle::IOnMonsterTakenDamage> showDamageHitMeManager;
  PartRef<IUseSkillTDBattleUIManager> UseSkillUIManager;
  PartRef<IEffectUIManager> effectUIManager;
  PartRef<ITDBattleUI> tDBattleUI;
  PartRef<IGameReadyUI> gameReadyUI;
  engine::Ref<engine::Canvas> gameInfoCanvas;
  engine::Ref<engine::CanvasGroup> gameInfoStatsCg;
  PartRef<IBattleNoticeUI> battleNoticeUI;
  engine::Ref<engine::Button> btnStartBattle;
  engine::Ref<engine::Button> btnInstantDeploy;
  PartRef<IHPBarManager> hPBarManager;

  // What the battle end awaits after the result popup is shown: the game API's player-level
  // check (APICallHelper::CheckToCallUpgradePlayerLevel), unless a test sets another.
  static void SetPlayerLevelCheck(std::function<engine::Task<void>()> check);

  int32_t ChapterId() const { return chapterId; }
  int32_t CampaignId() const { return campaignId; }
  Battle::ObserverManager* BattleObsMng() const { return batleObsMng.get(); }
  MapSourceManager* MapSourceMng() const { return mapSourceMng.get(); }
  MapSinkManager* MapSinkMng() const { return mapSinkMng.get(); }
  const GameData::Data::DF_ChapterPlay& ChapterPlay() const { return DF_ChapterPlay; }
  // The set-up, started on the first frame; completes when the loading phase has been set up.
  const engine::Task<void>& SetUpTask() const { return setUp; }
  // The end sequence once the battle has ended (victory or defeat).
  const engine::Task<void>& EndTask() const { return ending; }
  bool IsEnded() const { return ended; }

  void OnBtnStartBattleClick();
  engine::Async OnInstantDeployClick();
  // The skill-drag hint of a skill tutorial step: skill button `skillFrameIndex` to `destination`.
  void TutLearnSkillActionShowed(int32_t tutorialStepId, Kordan::Popup::PopupUICtrl* popup, int32_t skillFrameIndex,
                                 engine::Vector3 destination, float scaleFactor);

  // A damage observer that does nothing (it is registered as one).
  void OnTakenDamage(engine::GameObject*, engine::Vector3, Battle::DamageInfo) override {}

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  struct DeployedHero {
    engine::Ref<Battle::TDBattle::TDController> controller;
    ITDHero* hero = nullptr;
  };

  engine::Task<void> SetUp();
  engine::Task<void> LoadBattle();
  void ShowSetUpFailure();
  engine::Routine SlowUpdateCheckGameFinishRt();

  void OnWaveChange(int32_t waveNumber);
  void OnMonsterSpawned(engine::GameObject* monster);
  void OnMonsterRemoveOnMap(MonsterTDController* mCtrl);
  void OnLoadingCompleted();
  void OnSpawnAllHero();
  void OnGameReadyCompleted();
  void OnStartCountdownSkill(int32_t heroId, int32_t skillId, float abilityCountdown);
  void OnCastSpell(int32_t heroId, engine::Vector3 position);
  void OnCastSpell(int32_t heroId);
  void OnAutoChange(bool isAuto);
  ITDHero* DeployedHeroById(int32_t heroId) const;

  engine::Async FightStartTutorial();
  engine::Async SkillTutorialAfterStep8();
  void QueueSkillDragStep(int32_t stepId, int32_t skillFrameIndex, engine::Vector2 offset);

  void OnMapSinkRemainingStats(int32_t remaning);
  void EndGame();
  engine::Task<void> ShowVictory();
  engine::Task<void> ShowLose();
  // Both claims and the result popup; false when a claim was refused.
  engine::Task<bool> ClaimAndShowResult(bool isWin, std::function<void(bool)> onResultClaimed);
  void ShowClaimFailedAlert();
  void OnResultPopupCloseShowed(engine::Button* btnClose);

  engine::Ref<MapSourceManager> mapSourceMng;
  engine::Ref<MapSinkManager> mapSinkMng;
  int32_t chapterId = 0;
  int32_t campaignId = 0;
  std::unique_ptr<Battle::ObserverManager> batleObsMng;
  std::vector<DeployedHero> heroes;
  engine::Coroutine slowUpdateCheckGameFinishRt;
  GameData::Data::DF_ChapterPlay DF_ChapterPlay;
  engine::AssetHandle<engine::GameObject*> mapInstance;
  engine::Task<void> setUp;
  engine::Task<void> ending;
  engine::EventToken startClickToken = 0;
  bool ended = false;
};

}  // namespace Palvex::TDBattle
