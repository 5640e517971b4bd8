/*
 * Supplies the monster's side of the shared fighter: the factory methods choose its stats, states
 * and modules, and Init stores the identity they depend on, runs the base set-up and enters the
 * first state. The pooler clones a template and runs Init on each clone once, for one fixed
 * monster id, level and team. The collection of poolers owns them under id and level, the same two
 * values a monster reports, so a finished monster can be traced back to its pool.
 */
#include "battle/vs/monster/monster_vs_controller.h"

#include "battle/core/battle_kind.h"
#include "battle/core/modules/effect_module.h"
#include "battle/core/modules/stats_module.h"
#include "battle/vs/cast_spell/cast_spell_module.h"
#include "battle/vs/modules/attack_module.h"
#include "battle/vs/modules/movement_module.h"
#include "battle/vs/state_machine/states.h"
#include "engine/base/exceptions.h"
#include "foundation/common/helper.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/td_battle_manager.h"

namespace Palvex::Battle::VSBattle {

void MonsterVSController::Init(int32_t monsterId, int32_t level, int32_t team, ObserverManager* observerManager) {
  // Stored before the base Init because CreateStatsModule reads both values and the radius weights
  // read the id; set later, overrides run during set-up would see the old ones.
  this->monsterId = monsterId;
  this->level = level;
  VSController::Init(team, observerManager);
  // Enters the state that InitModule selected, which sets the Stand trigger and animator speed 1.
  CurrentState()->Enter();
  if (blobShadown) blobShadown->SetActive(true);
}

void MonsterVSController::InitModule() {
  // The base goes first because StandingState() is read right after it.
  VSController::InitModule();
  SetCurrentState(StandingState());
}

void MonsterVSController::OnGameReady() {
  ManualAddEnemiesInMyAreaAttack();
  TryLoopFindNewTarget();
}

void MonsterVSController::SetCurrentHPByPercent(int32_t currentPercentHP) {
  GetStatsModule()->SetCurrentHPByPercent(currentPercentHP);
}

float MonsterVSController::ColliderRadiusWeight() const { return IsBig() ? 0.6f : 0.3f; }

float MonsterVSController::NavMeshAgentRadiusWeight() const { return IsBig() ? 0.65f : 0.35f; }

// The event carries the monster itself, so one listener can serve many monsters and look up the
// pool of each.
void MonsterVSController::OnDieAnimationEvent(const std::string&) { OnDieAnimationCompleteEvent.Invoke(this); }

std::unique_ptr<VSController::EffectModule> MonsterVSController::CreateEffectModule() {
  return std::make_unique<EffectModule>(gameObject());
}

std::unique_ptr<VSController::StatsModule> MonsterVSController::CreateStatsModule(EffectModule* effects) {
  auto stats = std::make_unique<Battle::Modules::Stats::MonsterStatsModule>(gameObject(), effects);
  // The attributes are loaded before the module is returned, so its owner never receives one
  // without values.
  stats->Init(GameData::LocalDataManager::Instance()->TDBattleManager.GetMonsterAttributesValue(monsterId, level));
  return stats;
}

// In these factories the caller owns the result, while the state or module keeps a plain pointer
// back to this monster and must not outlive it.
std::unique_ptr<VSController::IStateModule> MonsterVSController::CreateAttackingState() {
  return std::make_unique<StateMachine::AttackingState>(this);
}
std::unique_ptr<VSController::IStateModule> MonsterVSController::CreateStandingState() {
  return std::make_unique<StateMachine::StandingState>(this);
}
std::unique_ptr<VSController::IStateModule> MonsterVSController::CreateRunningState() {
  return std::make_unique<StateMachine::RunningState>(this);
}
std::unique_ptr<VSController::IStateModule> MonsterVSController::CreateDyingState() {
  return std::make_unique<StateMachine::DyingState>(this);
}
std::unique_ptr<VSController::IStateModule> MonsterVSController::CreateStunningState() {
  return std::make_unique<StateMachine::StunningState>(this);
}
std::unique_ptr<VSController::IModule> MonsterVSController::CreateMovementModule() {
  return std::make_unique<Modules::MovementModule>(this);
}
// The plain module suffices: it tests for an activation-skill module and, as a monster has none,
// skips the bonus damage and on-hit effects.
std::unique_ptr<VSController::IModule> MonsterVSController::CreateAttackModule() {
  return std::make_unique<Modules::AttackModule>(this);
}
// SpellCastingState uses this module without a null test, so a monster must not be put into that
// state.
std::unique_ptr<VSBattle::CastSpellModule> MonsterVSController::CreateCastSpellModule() { return nullptr; }

// --- Pools ---

VSMonsterObjectPooler::VSMonsterObjectPooler(int32_t monsterId, engine::Prefab prfObject, ObserverManager* battleObsMng,
                                             int32_t level, int32_t team)
    : KordanObjectPooler2(std::move(prfObject)),
      monsterId(monsterId),
      battleObsMng(battleObsMng),
      level(level),
      team(team) {}

void VSMonsterObjectPooler::AddPoolObject(int32_t amountToPool) {
  if (!battleObsMng) throw engine::ArgumentException("Need SetObsMng first");
  for (int32_t i = 0; i < amountToPool; ++i) {
    engine::GameObject* clone = engine::Instantiate(prfObject);
    // Switched off before the set-up below, so that a half-prepared clone does not take part in
    // the scene.
    clone->SetActive(false);
    clone->SetName(clone->name() + "-" + Common::Helper::GetUid());
    auto* monster = clone->GetComponent<MonsterVSController>();
    RemoveOtherBattleKindComponents(clone, BattleKind::Squad);
    pooledObjects.emplace_back(monster);
    monster->Init(monsterId, level, team, battleObsMng);
    // Enabled last, when Init has given the controller its modules and first state.
    monster->SetEnabled(true);
  }
}

VSMonsterObjectPooler* VSMonsterObjectPoolers::Find(int32_t monsterId, int32_t level) const {
  auto it = pools.find({monsterId, level});
  return it == pools.end() ? nullptr : it->second.get();
}

VSMonsterObjectPooler& VSMonsterObjectPoolers::Add(std::unique_ptr<VSMonsterObjectPooler> pool) {
  // The key is read while the pointer is still held, since the pool is moved away below; the
  // pointer must not be null. Monster 23 at levels 5 and 6 makes two keys and so two pools. A
  // refused pool is destroyed with the parameter.
  const Key key{pool->MonsterId(), pool->Level()};
  if (pools.count(key))
    throw engine::ArgumentException("A pool of monster " + std::to_string(key.first) + " at level " +
                                    std::to_string(key.second) + " is kept already");
  return *pools.emplace(key, std::move(pool)).first->second;
}

}  // namespace Palvex::Battle::VSBattle
