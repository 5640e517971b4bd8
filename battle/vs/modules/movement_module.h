// MovementModule: walks a running fighter to its target over the navigation field.
//
//  - Enter: animator speed 1; the fighter stops being an obstacle, and five frames later (once its
//    hole is gone from the field) its agent is switched on and sent to the target's position; a
//    search runs every 0.1 s of game time (FindNewTarget), so the target may change on the way.
//  - Update: while the agent is on and there is a target, the agent is sent again only when the
//    target has moved more than the squared distance 0.2 from the destination last given.
//  - Exit: both routines stop, the agent stops and is switched off, the obstacle is on again: a
//    fighter that is not running is a carving obstacle the others path around.
#pragma once

#include "battle/core/contracts.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"

namespace Palvex::Battle::VSBattle {
class VSController;
}

namespace Palvex::Battle::VSBattle::Modules {

class MovementModule : public Battle::Modules::IModule {
 public:
  // ArgumentNullException naming "vsController" without a fighter.
  explicit MovementModule(VSController* vsController);

  void Enter() override;
  void Exit() override;
  void Update() override;

  engine::Vector3 LastDestination() const { return lastDestination; }

 private:
  engine::Routine SwitchNavMesh();
  engine::Routine FindEnemyRt();
  void SendAgent(engine::Vector3 destination);

  VSController* vsController;
  engine::Coroutine findEnemyRt;
  engine::Coroutine switchNavMeshRt;
  engine::Vector3 lastDestination{};
};

}  // namespace Palvex::Battle::VSBattle::Modules
