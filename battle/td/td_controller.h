// TDController: the base of the tower-defence hero and monster controllers. It holds the battle's
// damage observers, the combatant's stats module and its current state, and carries out state
// changes under a re-entrant lock:
//
//   ChangeState(from, to): when `from` is the current state, from.Exit(), the current state
//   becomes `to`, to.Enter(); otherwise the request comes from a state that is no longer current
//   and goes to HanleAsyncChangeState (nothing in the base).
//
// The three percent heals are HealHPFlat of a share of the current, lost or base HP.
#pragma once

#include <mutex>

#include "battle/core/battle_kind.h"
#include "battle/core/contracts.h"
#include "engine/core/component.h"

namespace Palvex::Battle {
class ObserverManager;
}
namespace Palvex::Battle::Modules::Stats {
class StatsModule;
}

namespace Palvex::Battle::TDBattle {

class TDController : public engine::Component, public IDamageTaken, public IBattleKindComponent {
 public:
  // The battle's damage observers (owned by the battle controller).
  ObserverManager* BattleObsMng = nullptr;

  void ChangeState(Modules::IStateModule* stateFrom, Modules::IStateModule* stateTo);
  Modules::IStateModule* CurrentState() const { return stateModule; }

  // The stats module's HealHP.
  void HealHPFlat(float value) override;
  void HealHPByPercentHPCurrent(float percent) override;
  void HealHPByPercentHPLost(float percent) override;
  void HealHPByPercentBaseHP(float percent) override;

  BattleKind GetBattleKind() const override { return BattleKind::TowerDefence; }

 protected:
  virtual void HanleAsyncChangeState(Modules::IStateModule* /*stateFrom*/, Modules::IStateModule* /*stateTo*/) {}

  Modules::Stats::StatsModule* statsModule = nullptr;
  Modules::IStateModule* stateModule = nullptr;
  std::recursive_mutex syncLockChangeState;
};

}  // namespace Palvex::Battle::TDBattle
