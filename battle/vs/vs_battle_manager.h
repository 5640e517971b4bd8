// VSBattleManager: the root of the squad battle scene (the battle view; the squad state is
// Palvex::GameData::VSBattleManager). It reads the next fight's ModeFight once and makes the fight
// mode, which spawns both sides through InitHero / InitMonster and decides the end; the view runs
// the loading screen, wires the battle screen, starts the fight and performs the common end.
//
//  - Creation: the battle's observers, the battle's rolls begun (BattleRandom), the mode object
//    (ArenaLeaderboard, LootFight, Challenge, BossCastle; any other value raises "Not specify
//    mode" and nothing else happens), the UI camera off, the speed button hidden (squad fights
//    run at speed 1), and a background from vsBattleMaps drawn from a generator of its own seeded
//    from the battle seed (so the picture never changes a roll of the fight).
//  - First frame: HP bars always shown; the loading bar to 0.8 over 1 s while the mode's Init
//    spawns both sides one fighter at a time; then every layout is destroyed, the damage numbers
//    and HP bars observe the battle, the skill bar is built for the player's heroes, and the Auto
//    switch: without a skill button the Auto button is hidden and Auto stays off; with one the
//    stored Auto reaches every player hero through OnAutoChange. The bar goes to 1 once it shows
//    0.8; the loading screen completes, the battle music plays and the FIGHT banner shows; when it
//    has played, the skill tutorial (steps 100 and 110) is checked and the mode's OnGameReady runs.
//    A set-up that fails (a spawn that raises, a model that does not load) is logged, the loading
//    screen goes, and the "Battle" alert leads to the mode's lobby.
//  - Skill clicks: a melee skill whose target is not in the hero's attack range shows "Enemies is
//    not in range!", a ranged skill without a target "Not have enemies!"; otherwise the cast goes
//    to the hero's state machine. A hero that is stunned or has fallen casts nothing (no toast).
//  - EndGame (the mode's end, once): time scale 1, effect icons gone, the information and control
//    canvases and the control bar hidden, the UI camera on, the control bar's Auto saved.
//  - Leaving the scene brings the main music back (unless the application quits).
// Main thread only; the asynchronous steps resume on it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "battle/core/hud/battle_loading.h"
#include "battle/core/hud/battle_ui.h"
#include "battle/core/hud/damage_numbers.h"
#include "battle/core/hud/effect_ui_manager.h"
#include "battle/core/hud/hp_bar_manager.h"
#include "battle/core/observer_manager.h"
#include "battle/vs/hero/hero_vs_controller.h"
#include "battle/vs/hud/arena_skill_bar.h"
#include "battle/vs/monster/monster_vs_controller.h"
#include "engine/content/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/task.h"
#include "engine/media/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "gamedata/core/define.h"
#include "gamedata/data/hero.h"

namespace Palvex::VSBattle::ModeFight {
class IModeFight;
}

// The battlefield backgrounds to choose from.
struct VSBattleMapSO {
  std::vector<std::shared_ptr<const engine::Sprite>> maps;
};

class VSBattleManager : public engine::Component {
 public:
  using HeroVSController = Palvex::Battle::VSBattle::HeroVSController;
  using MonsterVSController = Palvex::Battle::VSBattle::MonsterVSController;
  using UnlockedSkillPtr = std::shared_ptr<Palvex::GameData::Data::UnlockedSkill>;

  // A spawn layout: the children of each side's wrapper are its spawn points, in child order; point
  // i of a side receives fighter i of that side's squad.
  struct TeamPosition {
    engine::Ref<engine::GameObject> ModeWrp;
    engine::Ref<engine::GameObject> PositionTeam1Wrp;
    engine::Ref<engine::GameObject> PositionTeam2Wrp;
    std::vector<engine::Ref<engine::Transform>> PositionTeam1;
    std::vector<engine::Ref<engine::Transform>> PositionTeam2;

    // Both point lists anew from the wrappers' current children.
    void GetArrayPosition();
    // Destroys the layout's root with its points.
    void DestroyMe();
  };

  // --- Set in the scene ---
  std::shared_ptr<const VSBattleMapSO> vsBattleMaps;
  engine::Ref<engine::SpriteRenderer> mapBackground;
  engine::Ref<engine::Camera> cameraUI;
  engine::Ref<Palvex::Battle::Hud::BattleLoading> battleLoading;
  engine::Ref<Palvex::Battle::Hud::GameReadyUI> gameReadyUI;
  engine::Ref<Palvex::Battle::Hud::EffectUIManager> effectUIManager;
  engine::Ref<Palvex::Battle::Hud::ShowDamageHitMeManager> showDamageHitMeManager;
  engine::Ref<Palvex::Battle::Hud::HPBarManager> hPBarManager;
  engine::Ref<Palvex::Battle::Hud::BattleUI> battleUI;
  engine::Ref<engine::Canvas> gameUIInfoCanvas;
  engine::Ref<engine::Canvas> gameUIControlCanvas;
  engine::Ref<Palvex::VSBattle::UseSkillArenaBattleUIManager> UseSkillUIManager;
  TeamPosition Mode3VS3;
  TeamPosition Mode6VS6;
  TeamPosition Mode3VS2Sources;
  TeamPosition Mode3VS1;

  VSBattleManager();
  ~VSBattleManager() override;

  // --- What the modes call ---

  // `unlockedHeroId` 0 for an opponent's hero. The fighter is made from the hero row's model at
  // `placePosition`, turned to `lookAtpos`, initialised, activated and enabled.
  [[nodiscard]] engine::Task<HeroVSController*> InitHero(
      int32_t team, engine::Vector3 placePosition, engine::Vector3 lookAtpos, int32_t heroId, int32_t level,
      std::vector<Palvex::GameData::Data::HeroAttribute> heroAttributes, std::vector<UnlockedSkillPtr> unlockedSkills,
      int32_t unlockedHeroId);
  // Always team 2.
  [[nodiscard]] engine::Task<MonsterVSController*> InitMonster(engine::Vector3 placePosition, engine::Vector3 lookAtpos,
                                                               int32_t monsterId, int32_t level);
  void EndGame();

  // --- What the screen wires ---
  void OnBattleLoadingCompleted();
  void OnGameReady();
  void OnGUISkillClick(int32_t unlockedHeroId, int32_t heroId, int32_t skillId);
  void OnAutoChange(bool isAuto);

  // --- Reading ---
  Palvex::Battle::ObserverManager* BattleObsMng() const { return batleObsMng.get(); }
  Palvex::VSBattle::ModeFight::IModeFight* ModeFight() const { return modeFight.get(); }
  const std::vector<engine::Ref<HeroVSController>>& HeroesTeam1() const { return heroesTeam1; }
  // The first-frame sequence (valid once the first frame ran).
  const engine::Task<void>& SetUpTask() const { return setUp; }
  // The lobby the mode returns to (the loading scene without a mode).
  Palvex::Define::SceneEnum LobbyScene() const { return lobbyScene; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Task<void> SetUp();
  engine::Task<void> LoadBattle();
  void CheckTutorialChallenge();
  bool ShowTutUseSkill(int32_t stepId);
  HeroVSController* HeroOf(int32_t heroId) const;
  // The model at `address`, placed, inactive, without the other battle kind's controller and with
  // a unique name; its fighter of type Fighter.
  template <class Fighter>
  engine::Task<Fighter*> SpawnModel(std::string address, engine::Vector3 placePosition);
  static void Activate(Palvex::Battle::VSBattle::VSController* fighter, engine::Vector3 lookAtpos);

  std::unique_ptr<Palvex::Battle::ObserverManager> batleObsMng;
  std::shared_ptr<Palvex::VSBattle::ModeFight::IModeFight> modeFight;
  std::vector<engine::Ref<HeroVSController>> heroesTeam1;
  std::vector<engine::AssetHandle<engine::GameObject*>> fighterLoads;
  engine::Task<void> setUp;
  Palvex::Define::SceneEnum lobbyScene = Palvex::Define::SceneEnum::AppLoading;
};
