// ArenaSquadLeaderboard: the arena squad popup ("GUI_ArenaSquad"), opened by an attack from the
// opponents tab. The squad set-up panel with the opponent's side (VSSquadOpponentHeroUI: six
// slots, the player's other heroes to pick from, both powers, the opponent's six heroes), the
// opponent's identity, the battle button and steps 69 to 71 of the arena tutorial.
//
//  - First frame: the back button closes the popup; the battle button runs OnBtnBattleClick.
//  - Battle button: fewer than six heroes in the squad: the alert "Not enough heroes in squad" /
//    "You will need to arrange a squad of 6 heroes before you can start a fight" (its OK hidden,
//    Cancel captioned "OK"), nothing sent. Otherwise: the input blocker for 0.6 s, the squad saved
//    ("arena/create_arena_squad") unless it holds the saved heroes in the same slots, then the
//    start, whatever the save answered.
//  - Start: the battle-loading popup, then on one arena client at most four tries of
//    "arena/start_new_battle", each sent forced exactly while the wait before a free attack runs
//    (read before the try). A 400 with code 272 (NotEnoughWaitTime) waits 1 s of real time and
//    tries again; after the fourth the error log reads "Cannot call API for StartNewArenaBattle.
//    Error code = 272" and the player is shown nothing. On 200: the opponent stored with its
//    squad (ArenaLeaderboard::SetOpponent), ModeFight ArenaLeaderboard, the squad battle (scene
//    10) loaded asynchronously. On any refusal the loading popup closes at once (so it never
//    stays over the popup); where the server connection showed nothing for another refusal, the
//    lobbies' toast "The fight could not be started. Please try again later!" says so.
//  - Tutorial 11: one frame end after Init, when step 69 is valid it is queued with the focus on
//    the first hero of the pick list; once it closes, the battle and back buttons only queue the
//    fill-the-squad hint (step 70) while five heroes or fewer are placed, and do nothing with six.
//    After an add with the tutorial in progress and six heroes placed, step 71 is queued once with
//    the focus on the battle button, which then starts the fight again; the back button keeps its
//    guard for the rest of the popup's life.
// Texts are localised. Main thread only.
#pragma once

#include <cstdint>

#include "battle/vs/lobby/vs_squad_opponent_ui.h"
#include "engine/core/routine.h"
#include "engine/core/task.h"
#include "engine/ui/selectable.h"
#include "gamedata/data/vs_battle.h"

namespace Palvex::GUI::Arena {

class ArenaSquadLeaderboard : public VSBattle::VSSquadOpponentHeroUI {
 public:
  using ArenaPlayerInfo = GameData::Data::ArenaPlayerInfo;

  static constexpr int32_t kSquadSize = 6;
  static constexpr int kStartTries = 4;
  static constexpr double kNotEnoughWaitRetryMilliseconds = 1000;
  static constexpr const char* kTextArrangeSquad =
      "You will need to arrange a squad of 6 heroes before you can start a fight";

  // Set in the content.
  engine::Ref<engine::Button> btnBattle;
  // The opponent attacked, set by the opponents tab.
  ArenaPlayerInfo opponent;

  void SetOpponent(const ArenaPlayerInfo& player) { opponent = player; }

  engine::Async OnBtnBattleClick();
  // Saves the squad unless it is the saved one.
  engine::Task<void> UpdateSquad();
  // Completes with the last start's status.
  engine::Task<int32_t> StartNewBattle(ArenaPlayerInfo attacked);

  void AfterInit() override;
  void AfterOnClickToAddSquad() override;
  void Start() override;

 private:
  engine::Routine CheckTutorial();
  void CheckTutorialStepStartBattle();
  // Both buttons' only listener from the end of step 69 on.
  void GuardUntilSquadIsFull();
  void WireBattleButton();
  void ClosePopup();

  bool startStepQueued = false;
};

}  // namespace Palvex::GUI::Arena
