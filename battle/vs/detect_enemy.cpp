/*
 * Filters trigger contacts by layer and HP, then passes the touching object on through an event.
 * Both relays keep no record of who is inside, so listeners have to do their own bookkeeping.
 */
#include "battle/vs/detect_enemy.h"

#include "battle/core/battle_define.h"
#include "battle/core/modules/stats_module.h"
#include "battle/vs/hero/hero_vs_controller.h"
#include "battle/vs/vs_controller.h"

namespace Palvex::Battle::VSBattle {

using Define::Id;
using Define::PhysicsLayer;

namespace {

// A missing fighter, or one that has no stats module yet, counts as having no HP and is not
// reported as an entry.
bool HasHP(VSController* fighter) {
  return fighter && fighter->GetStatsModule() && fighter->GetStatsModule()->HP() > 0;
}

}  // namespace

bool IsFighterLayer(const engine::GameObject* object) {
  const int layer = object->layer();
  return layer == Id(PhysicsLayer::Monster) || layer == Id(PhysicsLayer::Hero);
}

void VSDetectEnemyEnterExit::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject* object = other.gameObject();
  if (IsFighterLayer(object) && HasHP(object->GetComponent<VSController>())) OnEnemyEnter.Invoke(object);
}

void VSDetectEnemyEnterExit::OnTriggerExit(engine::Collider& other) {
  engine::GameObject* object = other.gameObject();
  // No HP test here: a fighter that died inside the range must still be reported, or listeners
  // would keep it.
  if (IsFighterLayer(object)) OnEnemyExit.Invoke(object);
}

void DetectHeroInOutAreaAttack::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject* object = other.gameObject();
  if (object->layer() == Id(PhysicsLayer::Hero) && HasHP(object->GetComponent<VSBattle::HeroVSController>())) {
    OnHeroEnter.Invoke(object);
  }
}

void DetectHeroInOutAreaAttack::OnTriggerExit(engine::Collider& other) {
  engine::GameObject* object = other.gameObject();
  if (object->layer() == Id(PhysicsLayer::Hero) && HasHP(object->GetComponent<VSBattle::HeroVSController>())) {
    OnHeroExit.Invoke(object);
  }
}

}  // namespace Palvex::Battle::VSBattle
