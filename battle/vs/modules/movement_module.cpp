/*
 * Walks a fighter by switching it from navigation obstacle to agent and keeping the agent's
 * destination close to the target. Enter starts two routines, one for the switch and one for the
 * search, and Exit must follow to stop them and undo the switch. SendAgent records each
 * destination in lastDestination, which Update compares with the target's position.
 */
#include "battle/vs/modules/movement_module.h"

#include "battle/vs/vs_controller.h"
#include "engine/base/exceptions.h"
#include "engine/navigation/navigation.h"

namespace Palvex::Battle::VSBattle::Modules {

MovementModule::MovementModule(VSController* vsController) : vsController(vsController) {
  if (!vsController) throw engine::ArgumentNullException("vsController");
}

void MovementModule::Enter() {
  vsController->VSAnimator()->SetSpeed(1);
  switchNavMeshRt = vsController->StartCoroutine(SwitchNavMesh());
  findEnemyRt = vsController->StartCoroutine(FindEnemyRt());
}

void MovementModule::SendAgent(engine::Vector3 destination) {
  engine::NavMeshAgent* agent = vsController->NavMeshAgent();
  lastDestination = destination;
  agent->ResetPath();
  agent->SetDestination(lastDestination);
}

engine::Routine MovementModule::SwitchNavMesh() {
  vsController->NavMeshObstacle()->SetEnabled(false);
  for (int i = 0; i < 5; ++i) co_await engine::WaitForEndOfFrame();
  vsController->NavMeshAgent()->SetEnabled(true);
  if (engine::GameObject* target = vsController->TargetEnemy()) SendAgent(target->transform()->position());
}

engine::Routine MovementModule::FindEnemyRt() {
  while (true) {
    // The wait comes first, so the first search happens 0.1 s after Enter.
    co_await engine::WaitForSeconds(0.1f);
    vsController->FindNewTarget();
  }
}

void MovementModule::Update() {
  engine::NavMeshAgent* agent = vsController->NavMeshAgent();
  engine::GameObject* target = vsController->TargetEnemy();
  if (!agent->enabled() || !target) return;
  const engine::Vector3 at = target->transform()->position();
  // Squared 0.2 is about 0.45 units: a target that moved 0.4 (0.16) is ignored, one that moved 0.5
  // (0.25) gets a new path.
  if ((lastDestination - at).sqrMagnitude() > 0.2f) SendAgent(at);
}

void MovementModule::Exit() {
  if (findEnemyRt.IsValid()) vsController->StopCoroutine(findEnemyRt);
  // Leaving within the five frames must cancel the switch, or the agent would come on after the
  // fighter stopped running.
  if (switchNavMeshRt.IsValid()) vsController->StopCoroutine(switchNavMeshRt);
  findEnemyRt = switchNavMeshRt = {};
  engine::NavMeshAgent* agent = vsController->NavMeshAgent();
  if (agent->enabled()) {
    // Stopped by forgetting its path: a paused agent would stay paused when it is next switched on.
    agent->ResetPath();
    agent->SetEnabled(false);
  }
  engine::NavMeshObstacle* obstacle = vsController->NavMeshObstacle();
  if (!obstacle->enabled()) obstacle->SetEnabled(true);
}

}  // namespace Palvex::Battle::VSBattle::Modules
