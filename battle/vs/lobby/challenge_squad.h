// ChallengeSquad: the screen of the challenge scene (13). The player's squad set-up panel beside
// the selected challenge's monster groups with their amounts (VSSquadOpponentMonsterAmountUI), the
// challenge's name, the fight's combat-energy cost on the battle button, the memory spheres an
// instant win costs, a resource bar with combat energy and memory spheres, and the challenge
// tutorial's steps.
//
//  - On creation: its observer list; the cost "CombatEnergyPerChallenge" (a missing key raises),
//    written on the battle button's cost part (the ButtonWithResource on btnBattle's object).
//  - First frame, in order: the challenge (the last challenge when the last fight was of the last
//    challenge or none was fought, otherwise the one fought last); its name ("Challenge {0}"); the
//    instant win's cost ("MemorySpherePerUse"); the panel from the saved squad and the challenge's
//    groups (group i released by map source i + 1); the buttons (back: the home scene at once;
//    select: the picker; battle; instant); the resource bar (6/0, then 5/0); the tutorial check.
//  - The picker (challenge_select.h) picks another challenge: its name and groups are shown; the
//    squad and the bar stay. Picking the selected one changes nothing.
//  - Battle, the first failed check ending the click: fewer than 3 heroes: the alert; combat energy
//    below the cost: the buy-or-watch popup (6, "Battle"). Otherwise the input blocker for 0.6 s,
//    the squad saved if it changed, then the start (squad_lobby_start.h, ModeFight Challenge); on
//    200 FightLastChallenge (the challenge is the last one) and CurrentChallengeId are written
//    before the squad battle wakes. A refused start writes nothing.
//  - Instant win, the first failed check ending the click: the challenge never won (no history, or
//    a best result of 0): the warning "This Challenge must be won before you can use Memory Sphere
//    for it"; combat energy below "CombatEnergyPerChallenge": the buy-or-watch popup (6, "Battle");
//    memory spheres below "MemorySpherePerUse": the warning "You don't have enough" the resource.
//    Otherwise, under the input blocker: the instant win; on 200 the bar counts down the combat
//    energy and memory spheres charged, the reward is claimed with the returned history id; on 200
//    the result popup shows the stars and the reward (its close button closes it), the bar counts
//    up the claimed resources, and the player-level check is awaited. The blocker comes down in
//    every case, also after a refused call (the transport has reacted).
//  - Tutorial: step 93 done (in the tutorial in progress): steps 94, 95 (the instruction mask),
//    96, 97, 98 (the first three pick-list heroes, the instruction 1210 wide at the bottom right)
//    and 99 (the battle button); else, tutorial 19 in progress: step 109 (the battle button).
// btnHome has no handler of this screen. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/vs/lobby/vs_squad_opponent_ui.h"
#include "engine/core/task.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/events/observers.h"
#include "foundation/gui/buttons.h"
#include "gamedata/gui/common/stats_ui.h"

namespace Palvex::VSBattle {

class ChallengeSquad : public VSSquadOpponentMonsterAmountUI {
 public:
  static constexpr const char* kCombatEnergyPerChallenge = "CombatEnergyPerChallenge";
  static constexpr const char* kMemorySpherePerUse = "MemorySpherePerUse";

  // Set in the scene.
  engine::Ref<engine::Button> btnSelectChallenge;
  engine::Ref<engine::Button> btnBattle;
  engine::Ref<engine::Button> btnHome;
  engine::Ref<engine::Text> textChallengeName;
  engine::Ref<GUI::Common::StatsAllUI> statsAllUI;
  engine::Ref<engine::Button> buttonInstant;
  engine::Ref<engine::Text> textMemorySphere;

  // Filled on creation and on the first frame.
  engine::Ref<GUI::Common::ButtonWithResource> btnBattleWithResource;
  GUI::Common::Observer::ObserverManager commonObsMng;
  int32_t challengeId = 0;
  int32_t cePerChallenge = 0;

  // Shows the name and the opponent of challengeId.
  void Init();
  void OnChallengeItemClick(int32_t pickedChallengeId);
  std::vector<MonsterInMapSourceSquadElement> GetMonsterSquad() const;
  void InitStatsAllUI();
  void CheckTutorial();
  engine::Async OnBtnBattleClick();
  engine::Task<void> StartNewBattle();
  engine::Async OnBtnInstantClick();
  void AfterOnClickToAddSquad() override {}

  void Awake() override;
  void Start() override;

 private:
  void OpenPicker();
};

}  // namespace Palvex::VSBattle
