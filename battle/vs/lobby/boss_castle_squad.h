// BossCastleSquad: the screen of the boss-castle scene (14). The player's squad set-up panel beside
// the selected castle's boss with its hit points left (VSSquadOpponentMonsterHPUI), the castle's
// name and ticket cost, a resource bar with the boss-castle tickets, and the boss-castle tutorial's
// steps.
//
//  - On creation: its observer list.
//  - First frame, in order: the castle being fought (BossCastle.Progress.CurrentBossCastleId); its
//    name ("Boss Castle {0}") and ticket cost; the resource bar (14/0); the panel from the saved
//    squad and the castle's boss at the stored percent (AfterInit runs the tutorial check); the
//    buttons (select: the picker; battle; back: the home scene at once; get ticket).
//  - The picker (boss_castle_select.h) picks another castle within the replay window: its name,
//    cost and boss are shown, the boss at the stored percent when it is the current castle and at
//    100 otherwise; the squad and the bar stay. Picking the selected one changes nothing.
//  - Battle, the first failed check ending the click: fewer than 3 heroes: the alert; tickets below
//    the castle's cost: the ticket hint popup (find_boss_castle_ticket.h). Otherwise the input
//    blocker for 0.6 s, the squad saved if it changed, then the start (squad_lobby_start.h,
//    ModeFight BossCastle); on 200 a castle other than the current one becomes the current one at
//    100 %, before the squad battle wakes. A refused start changes nothing.
//  - Get ticket: the buy-or-watch popup (14, "BossCastle") reporting to the screen's observers.
//  - Tutorial: step 101 done and 104 not: steps 102, 103 (the instruction mask) and 104 (the
//    battle button); else step 104 done: step 105 (the battle button); else nothing.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "battle/vs/lobby/vs_squad_opponent_ui.h"
#include "engine/core/task.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/events/observers.h"
#include "gamedata/gui/common/stats_ui.h"

namespace Palvex::VSBattle {

class BossCastleSquad : public VSSquadOpponentMonsterHPUI {
 public:
  // Set in the scene.
  engine::Ref<engine::Button> btnSelectBossCastle;
  engine::Ref<engine::Text> textBossCastleName;
  engine::Ref<engine::Text> textTicket;
  engine::Ref<engine::Button> btnBattle;
  engine::Ref<engine::Button> btnGetTicket;
  engine::Ref<GUI::Common::StatsAllUI> statsAllUI;

  // Filled on creation and on the first frame.
  GUI::Common::Observer::ObserverManager commonObsMng;
  int32_t bossCastleId = 0;

  static std::vector<MonsterWithHPSquadElement> GetMonsterSquad(int32_t bossCastleId, int32_t currentPercentHp);
  void OnBossCastleItemClick(int32_t pickedBossCastleId);
  engine::Async OnBtnBattleClick();
  engine::Task<void> StartNewBattle();
  engine::Async OnBtnGetTicketClick();
  void InitStatsAllUI();
  void CheckTutorialStepStartBattle();
  void AfterInit() override { CheckTutorialStepStartBattle(); }

  void Start() override;

 private:
  // The name and the ticket cost of bossCastleId.
  void ShowCastle();
  void OpenPicker();
};

}  // namespace Palvex::VSBattle
