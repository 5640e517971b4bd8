// LootFightSquad: the screen of the loot-fight scene (12). The player's squad set-up panel beside
// the loot-fight opponent's heroes and power (VSSquadOpponentHeroUI), the combat-energy cost on the
// battle button, a resource bar with combat energy and keys, the back button (home) and the
// loot-fight tutorial's steps.
//
//  - On creation: its observer list, the cost "CombatEnergyPerLootFight" (a missing key raises),
//    written on the battle button's cost part (the ButtonWithResource on btnBattle's object).
//  - First frame: when the stored opponent's refresh countdown has run out, the input blocker
//    covers the screen while the opponent is fetched again (lowered whatever the answer; a refused
//    fetch leaves the stored opponent). Then, in order: the back button loads the home scene at
//    once and the battle button is wired (not before the fetch has finished); the panel is built
//    from the saved squad and the opponent (AfterInit runs the tutorial check); the resource bar
//    (combat energy 6/0, then keys 7/0, as owned) follows the screen's observers; the bar, the back
//    button and btnHome play their entrances.
//  - Battle button, the first failed check ending the click: fewer than 3 heroes in the squad: the
//    alert "Not enough heroes in squad" (its OK hidden, Cancel captioned "OK"); combat energy below
//    the cost: the buy-or-watch popup for resource 6, placement "Battle", reporting to the screen's
//    observers. Otherwise: the input blocker for 0.6 s, the squad saved if it changed, then the
//    start (squad_lobby_start.h, ModeFight LootFight) without awaiting it. The checks' alert and
//    popup are the lobbies' shared ones (squad_lobby_start.h).
//  - Tutorial 15: step 84 done and 88 not: steps 85, 86, 87 (the instruction mask) and 88 (the
//    battle button); else step 88 done: step 89 (btnHome); else nothing.
// btnHome has no handler of this screen (the scene gives it its own). Main thread only.
#pragma once

#include <cstdint>

#include "battle/vs/lobby/vs_squad_opponent_ui.h"
#include "engine/core/task.h"
#include "foundation/events/observers.h"
#include "foundation/gui/buttons.h"
#include "gamedata/gui/common/stats_ui.h"

namespace Palvex::VSBattle {

class LootFightSquad : public VSSquadOpponentHeroUI {
 public:
  static constexpr const char* kCombatEnergyPerLootFight = "CombatEnergyPerLootFight";
  static constexpr const char* kAdsPlacement = "Battle";

  // Set in the scene.
  engine::Ref<engine::Button> btnBattle;
  engine::Ref<engine::Button> btnHome;
  engine::Ref<GUI::Common::StatsAllUI> statsAllUI;

  // Filled on creation.
  engine::Ref<GUI::Common::ButtonWithResource> btnBattleWithResource;
  GUI::Common::Observer::ObserverManager commonObsMng;
  int32_t cePerLootFight = 0;

  engine::Async OnBtnBattleClick();
  engine::Async StartNewBattle();
  void InitStatsAllUI();
  void CheckTutorial();
  void AfterInit() override;
  void AfterOnClickToAddSquad() override {}

  // Completes when the first-frame sequence has.
  const engine::Task<void>& FirstFrameTask() const { return firstFrame; }

  void Awake() override;
  void Start() override;

 private:
  engine::Task<void> FirstFrame();

  engine::Task<void> firstFrame;
};

}  // namespace Palvex::VSBattle
