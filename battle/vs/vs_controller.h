// VSController: the base of every squad-battle fighter, hero or monster. One sits on each fighter
// model; the hero and monster fighters supply its modules and states through the creation
// operations.
//
//  - Init(team, observers) builds the fighter, in this order: the modules and the six states
//    (InitModule), a body capsule (height 2, centre 1 - 0.1 above the origin, radius
//    ColliderRadiusWeight, all in world units whatever the object's scale), the attack-range
//    trigger (a child "AttackCollider", sphere of radius VSATKRadius in world units, on the default
//    layer) with its enter/exit relay, a disabled navigation agent (speed 3, the body's height,
//    radius NavMeshAgentRadiusWeight, unbounded acceleration, 360 degrees a second, good avoidance)
//    with a carving capsule obstacle of the body's shape (carving while moving too, threshold 0.2),
//    the clip events and override controller, and the attack sound's source.
//  - Clip events: every event the fighter adds carries its object's (unique) name and is owned by
//    the object; the relays ignore events with another name, so fighters sharing a model's clips
//    hear only their own. The attack event reaches only the attacking state, the spell event only
//    the spell-casting state.
//  - Targeting: the target is the closest living enemy (the earlier one wins a tie); finding one
//    tells the current state whether it is inside the attack range. A search loop
//    (TryLoopFindNewTarget) tries at once after the frame and then every 0.1 s of game time until
//    there is a target. The in-range list holds what the trigger reported inside (team mates too)
//    and what the overlap query found at game ready or on a release; an object is listed once.
//  - Damage and heals go through the stats module and are then reported to the battle's
//    observers at the fighter's position raised by HPBarOffsetY: damage as the negated HP lost,
//    heals as the amount given. A killing hit runs the death (effects dropped, the death event,
//    input Die) before its report; a hit on a dead fighter runs it again.
//  - A ThunderStun (15) effect added while HP > 0 feeds Stun; its removal while HP > 0 feeds
//    ExitStun and restarts the search loop.
//  - ChangeState (from the states only) holds the fighter's re-entrant lock: a request from the
//    current state exits it and enters the new one; a request from a state that is no longer
//    current is honoured only towards a dying or the stunning state, and only while the fighter is
//    not dying.
//
// The template holds the component disabled; the battle enables it after Init. Every frame it
// runs its effect module and then its current state. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "battle/core/battle_kind.h"
#include "battle/core/contracts.h"
#include "battle/vs/vs_battle_anim_clip.h"
#include "battle/vs/vs_battle_state_input.h"
#include "engine/animation/animator.h"
#include "engine/content/assets.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/media/audio.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/physics.h"

namespace Palvex::Battle {
class ObserverManager;
namespace Modules::ActivationSkill {
class ActivationSkillModule;
}
namespace Modules::Effect {
class EffectModule;
}
namespace Modules::Stats {
class StatsModule;
}
}  // namespace Palvex::Battle

namespace Palvex::GUI::ShowDamageHitMe {

// Where the hits on a fighter are shown on the screen.
class IShowDamageHitMe {
 public:
  virtual ~IShowDamageHitMe() = default;
  virtual engine::Vector3 GetDamageHitMeScreenPosition() = 0;
};

}  // namespace Palvex::GUI::ShowDamageHitMe

namespace Palvex::Battle::VSBattle {

class CastSpellModule;
class VSDetectEnemyEnterExit;

class VSController : public engine::Component,
                     public GUI::HPBar::IHPBar,
                     public GUI::ShowDamageHitMe::IShowDamageHitMe,
                     public IModuleGetter,
                     public GUI::Effect::IEffectUIGetter,
                     public IDamageTaken,
                     public engine::IAnimationEventReceiver,
                     public IBattleKindComponent {
 public:
  using ActivationSkillModule = Battle::Modules::ActivationSkill::ActivationSkillModule;
  using EffectModule = Battle::Modules::Effect::EffectModule;
  using StatsModule = Battle::Modules::Stats::StatsModule;
  using IStateModule = Battle::Modules::IStateModule;
  using IModule = Battle::Modules::IModule;

  VSController();
  ~VSController() override;

  // --- Set in the template ---
  std::shared_ptr<const engine::RuntimeAnimatorController> runtimeAnimator;
  std::shared_ptr<const BattleData::VSBattleAnimClipSO> animClipSO;
  std::shared_ptr<const engine::AudioClip> AudioClipAttack;
  engine::Ref<engine::GameObject> HitDamagePoint;
  float EffectUIOffsetY = 2.6f;
  float HPBarOffsetY = 2.3f;

  // --- Set by Init ---
  ObserverManager* BattleObsMng = nullptr;

  // Raised when the fighter's HP reaches zero (again on every later hit while at zero).
  engine::Event<VSController*> OnAllHealthPointRemovedEvent;

  virtual void Init(int32_t team, ObserverManager* observerManager);

  int32_t Team() const { return team; }
  float AreaAttackRadius() const;
  bool HaveSkill() const { return castSpellModule != nullptr; }
  // Asked only when HaveSkill holds.
  bool IsWaitSkillCountdown() const;
  virtual bool IsAutoSkill() const { return isAutoSkill; }
  virtual void SetIsAutoSkill(bool value) { isAutoSkill = value; }
  // HaveSkill, IsAutoSkill, no cool-down and a skill of the in-range set: the states cast it in
  // place of attacking.
  bool IsAutoInRangeSkillReady() const;

  // --- State machine ---
  void HandleInput(VSBattleStateInput input);
  // From the states only: see the header.
  void ChangeState(IStateModule* stateFrom, IStateModule* stateTo);
  IStateModule* CurrentState() const { return stateModule; }
  IStateModule* AttackingState() const { return attackingState.get(); }
  IStateModule* StandingState() const { return standingState.get(); }
  IStateModule* RunningState() const { return runningState.get(); }
  IStateModule* DyingState() const { return dyingState.get(); }
  IStateModule* StunningState() const { return stunningState.get(); }
  // None for monsters.
  IStateModule* SpellCastingState() const { return spellCastingState.get(); }

  // --- Modules and engine parts ---
  IModule* MovementModule() const { return movementModule.get(); }
  IModule* AttackModule() const { return attackModule.get(); }
  // None when the fighter has no arena skill.
  VSBattle::CastSpellModule* GetCastSpellModule() const { return castSpellModule.get(); }
  // None for monsters.
  ActivationSkillModule* GetActivationSkillModule() const { return activationSkillModule.get(); }
  engine::Animator* VSAnimator() const { return vsAnimator.get(); }
  engine::NavMeshAgent* NavMeshAgent() const { return navMeshAgent.get(); }
  engine::NavMeshObstacle* NavMeshObstacle() const { return navMeshObstacle.get(); }
  engine::CapsuleCollider* BodyCollider() const { return bodyCollider.get(); }
  engine::AudioSource* AudioAttack() const { return audioAttack.get(); }
  engine::GameObject* AttackCollider() const { return attackCollider.get(); }

  // --- Enemies, allies, target ---
  void SetEnemies(const std::vector<VSController*>& enemies);
  void AddEnemies(const std::vector<VSController*>& enemies);
  void SetAllies(const std::vector<VSController*>& teammate);
  const std::vector<engine::Ref<VSController>>& Allies() const { return allies; }
  const std::vector<engine::Ref<engine::GameObject>>& AliveEnemies() const { return aliveEnemies; }
  const std::vector<engine::Ref<engine::GameObject>>& EnemiesInMyAreaAttack() const { return enemiesInMyAreaAttack; }
  engine::GameObject* TargetEnemy() const { return targetEnemy.get(); }
  bool IsTargetInMyAreaAttack() const;

  void ManualAddEnemiesInMyAreaAttack();
  void TryLoopFindNewTarget();
  void FindNewTarget();
  engine::GameObject* FindClosestEnemy() const;

  // --- Queries of the skills ---
  std::vector<VSController*> GetRandomEnemies(int32_t num) const;
  std::vector<VSController*> GetEnemiesAroundMe(float radius) const;
  bool HaveAlliesHavePercentLostGreaterThan(int32_t percent) const;
  VSController* FindAllyLowestHP() const;

  // A pooled monster back to its start: lists and target cleared, standing (neither exited nor
  // entered), effects gone, HP full.
  void ResetCtrl();
  void DisableNavMesh();
  virtual void EndGame();
  void RemoveAnimEvent();

  // --- Contracts ---
  engine::Vector3 GetHPBarScreenPosition() override;
  engine::Vector3 GetHPBarWorldPosition() override;
  Define::Color32 GetHPBarFillColor() override;
  engine::Vector3 GetDamageHitMeScreenPosition() override;
  StatsModule* GetStatsModule() override { return statsModule.get(); }
  EffectModule* GetEffectModule() override { return effectModule.get(); }
  float GetEffectUIOffsetY() override { return EffectUIOffsetY; }
  void TakeDamage(DamageInfo damageInfo) override;
  void TakeSpellDamage(float value) override;
  void HealHPFlat(float value) override;
  void HealHPByPercentBaseHP(float percent) override;
  void HealHPByPercentHPCurrent(float percent) override;
  void HealHPByPercentHPLost(float percent) override;
  void TakeSpellDamageByPercentHPCurrent(float percent) override;
  void OnAnimationEvent(const engine::AnimationEvent& event) override;
  BattleKind GetBattleKind() const override { return BattleKind::Squad; }

  // --- Engine hooks ---
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 protected:
  virtual float ColliderRadiusWeight() const { return 0.6f; }
  virtual float NavMeshAgentRadiusWeight() const { return 0.7f; }

  virtual void InitModule();
  virtual void InitCollider();
  virtual void InitAttackCollider();
  virtual void InitNavMesh();
  virtual void InitAudioSource();

  virtual void OnAllHPRemove(engine::GameObject* goj);
  virtual void OnAddNewEffect(engine::GameObject* goj, int32_t skillEffectId);
  virtual void OnRemoveEffect(engine::GameObject* goj, int32_t skillEffectId);
  virtual void OnDieAnimationEvent(const std::string& arg);
  virtual void OnAttackAnimationEvent(const std::string& arg);
  virtual void OnSpellAnimationEvent(const std::string& arg) = 0;

  virtual std::unique_ptr<EffectModule> CreateEffectModule() = 0;
  virtual std::unique_ptr<StatsModule> CreateStatsModule(EffectModule* effectModule) = 0;
  virtual std::unique_ptr<IStateModule> CreateAttackingState() = 0;
  virtual std::unique_ptr<IStateModule> CreateStandingState() = 0;
  virtual std::unique_ptr<IStateModule> CreateRunningState() = 0;
  virtual std::unique_ptr<IStateModule> CreateDyingState() = 0;
  virtual std::unique_ptr<IStateModule> CreateStunningState() = 0;
  virtual std::unique_ptr<IModule> CreateMovementModule() = 0;
  virtual std::unique_ptr<IModule> CreateAttackModule() = 0;
  virtual std::unique_ptr<ActivationSkillModule> CreateActivationSkillModule() = 0;
  virtual std::unique_ptr<VSBattle::CastSpellModule> CreateCastSpellModule() = 0;
  virtual std::unique_ptr<IStateModule> CreateSpellCastingState() = 0;

  // The current state without Exit or Enter (the subclasses' InitModule and ResetCtrl).
  void SetCurrentState(IStateModule* state) { stateModule = state; }
  // Whether the event names this fighter.
  bool IsMine(const std::string& arg) const { return arg == gameObject()->name(); }
  // A single in-range query: the fighters of the hits on the Hero and Monster layers around the
  // fighter, triggers included, in the query's order.
  std::vector<VSController*> FightersAround(float radius) const;

  std::unique_ptr<EffectModule> effectModule;
  std::unique_ptr<StatsModule> statsModule;
  std::unique_ptr<IStateModule> attackingState, standingState, runningState, dyingState, stunningState,
      spellCastingState;
  std::unique_ptr<IModule> movementModule;
  std::unique_ptr<IModule> attackModule;
  std::unique_ptr<VSBattle::CastSpellModule> castSpellModule;
  std::unique_ptr<ActivationSkillModule> activationSkillModule;

 private:
  void InitDetectEnemy();
  void InitAnimation();
  void OnEnemyEnter(engine::GameObject* object);
  void OnEnemyExit(engine::GameObject* object);
  void OnEnemyDead(VSController* enemy);
  void SubscribeEnemy(VSController* enemy);
  void Report(DamageInfo info);
  // Feeds the input for a target just chosen: inside or outside the attack range.
  void FeedFoundTarget();
  engine::Routine TryLoopFindNewTargetRt();

  IStateModule* stateModule = nullptr;
  std::recursive_mutex syncLockChangeState;
  int32_t team = 0;
  bool isAutoSkill = false;

  engine::Ref<engine::Animator> vsAnimator;
  engine::Ref<engine::NavMeshAgent> navMeshAgent;
  engine::Ref<engine::NavMeshObstacle> navMeshObstacle;
  engine::Ref<engine::CapsuleCollider> bodyCollider;
  engine::Ref<engine::AudioSource> audioAttack;
  engine::Ref<engine::GameObject> attackCollider;

  std::vector<engine::Ref<VSController>> allies;
  std::vector<engine::Ref<engine::GameObject>> aliveEnemies;
  std::vector<engine::Ref<engine::GameObject>> enemiesInMyAreaAttack;
  engine::Ref<engine::GameObject> targetEnemy;
};

}  // namespace Palvex::Battle::VSBattle
