// The inputs of a squad fighter's state machine: the outside events the fighter turns into input
// for its current state (VSController::HandleInput).
#pragma once

#include <cstdint>

namespace Palvex::Battle::VSBattle {

enum class VSBattleStateInput : int32_t {
  None = 0,
  // Target search: the new target is inside / outside the attack range.
  FoundNewTargetEnemy_InAreaAttack = 1,
  FoundNewTargetEnemy_OutAreaAttack = 2,
  // The attack-range trigger: the target entered / left it.
  TargetEnemyEnterAreaAttack = 3,
  TargetEnemyExitAreaAttack = 4,
  // The target died and no other enemy is left.
  TargetEnemyDead = 5,
  // A skill request: the skill button or the automatic skill use.
  CastSpell = 6,
  // A ThunderStun effect was removed / added.
  ExitStun = 7,
  Stun = 8,
  // The fighter's HP reached zero.
  Die = 9,
  // The battle is over.
  EndGame = 10,
};

}  // namespace Palvex::Battle::VSBattle
