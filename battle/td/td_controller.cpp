/*
 * Switches a combatant between states and reduces the percent heals to flat ones, which need
 * statsModule to be set.
 */
#include "battle/td/td_controller.h"

#include "battle/core/modules/stats_module.h"

namespace Palvex::Battle::TDBattle {

void TDController::ChangeState(Modules::IStateModule* stateFrom, Modules::IStateModule* stateTo) {
  std::lock_guard<std::recursive_mutex> guard(syncLockChangeState);
  if (stateFrom == stateModule) {
    stateModule->Exit();
    // Set before Enter, so a state that asks for another change from inside Enter already counts
    // as the current one.
    stateModule = stateTo;
    stateModule->Enter();
  } else {
    HanleAsyncChangeState(stateFrom, stateTo);
  }
}

void TDController::HealHPFlat(float value) { statsModule->HealHP(value); }

// With 80 HP, 25 percent heals 20.
void TDController::HealHPByPercentHPCurrent(float percent) { HealHPFlat(statsModule->HP() * percent / 100.0f); }

void TDController::HealHPByPercentHPLost(float percent) { HealHPFlat(statsModule->HPLost() * percent / 100.0f); }

void TDController::HealHPByPercentBaseHP(float percent) { HealHPFlat(statsModule->BaseHP() * percent / 100.0f); }

}  // namespace Palvex::Battle::TDBattle
