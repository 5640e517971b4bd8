// The tower-defence monster: a pooled scene object whose MonsterTDController builds, once per
// pooled object (Init), an effect module, a monster stats module, a route movement module, a
// capsule body and a three-state machine (walking, stunned, dying), and plays the monster kind's
// clips through an override of the generic monster state machine.
//
//  - Activation (taken from the pool): no effects, full HP, waypoint 0, walking (entered without
//    the previous state's Exit and without the lock). Deactivation drops every listener of
//    OnAllHealthPointRemovedEvent and OnMonsterRemoveOnMapEvent.
//  - Every frame: the effect module's update, then the current state's.
//  - Route: each release gives the monster the route of the group that releases it; the monster
//    walks its waypoints (the route line's points plus the line object's position) and, past the
//    last one, starts again at the first.
//  - Walking step: within sqrt(0.2) of the waypoint it takes the next one (no move that frame);
//    otherwise it turns towards it (spherical interpolation by frame time x 5) and moves by the
//    effect-modified speed x frame time. Walking straight at a waypoint keeps the direction to it,
//    so the rotation that faces it is found once per leg (again when the monster was moved from
//    where its last step left it, or passed the waypoint); a turn that has come to rest (the
//    interpolation gives the rotation it started from) is not computed again while the rotation,
//    the leg and the frame time stay.
//  - Death: all effects removed, OnAllHealthPointRemovedEvent, input Die; the die clip's event
//    hands the monster back to its spawn point. Stun: effect 15 added (HP above 0, not stunned)
//    gives input Stun, removed (HP above 0, stunned) gives Walk.
//
//      Walking --Die--> Die      Walking --Stun--> Stun      Stun --Walk--> Walking
//      Stun --Die--> Die         Stun --Stun--> Stun (left and entered again)
//      Die: no input leaves it
//
// A stale state change (from a state no longer current) is honoured only towards Die or Stun and
// never out of Die. Main thread only; state changes hold the controller's re-entrant lock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/core/hud/battle_screen.h"
#include "battle/core/modules/effect_module.h"
#include "battle/core/modules/stats_module.h"
#include "battle/td/td_controller.h"
#include "engine/animation/animator.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"

namespace engine {
class LineRenderer;
}

namespace Palvex::Battle::BattleData {
struct MonsterTDAnimClipSO;
}

namespace Palvex::TDBattle {
class MapSource;
class MonsterTDController;
}  // namespace Palvex::TDBattle

namespace Palvex::TDBattle::Monster {

// The inputs of the monster's states.
enum class MonsterTDStateInput : int32_t { None = 0, Die = 1, Stun = 2, Walk = 3 };

// The trigger names of the generic monster state machine.
struct MonsterTDAnimParameter {
  static constexpr const char* Die = "Die";
  static constexpr const char* Stun = "Stun";
  static constexpr const char* Walk = "Walk";
};

// The placeholder clips of the generic state machine are named after these members.
enum class ClipType : int32_t { None = 0, Walk = 1, Stun = 2, Die = 3 };
const char* ClipTypeName(ClipType type);

// One clip of a monster kind and the point (a fraction of its length) where its event fires.
struct MonsterTDAnimClipEvent {
  std::shared_ptr<engine::AnimationClip> Clip;
  ClipType Type = ClipType::None;
  float NormalizedTimeToInvokeEvent = 0.5f;
};

}  // namespace Palvex::TDBattle::Monster

namespace Palvex::Battle::BattleData {

// A monster kind's clips (content shared by every monster of the kind).
struct MonsterTDAnimClipSO {
  std::vector<::Palvex::TDBattle::Monster::MonsterTDAnimClipEvent> AnimClipEvents;
};

}  // namespace Palvex::Battle::BattleData

namespace Palvex::TDBattle::Monster::Modules {

class MovementModule {
 public:
  // ArgumentNullException naming "monsterTDController" without an owner.
  explicit MovementModule(MonsterTDController* monsterTDController);

  // The waypoints become the line's points, each plus the world position of the line's object.
  void SetRoute(const engine::LineRenderer& line);
  void ResetWay() {
    index = 0;
    leg = -1;
  }
  void Update();

  const std::vector<engine::Vector3>& WayPositions() const { return wayPostions; }
  int32_t Index() const { return index; }

 private:
  // The whole step: the waypoint, the leg, the turn and the move.
  void Walk();
  // The turn from the rotation the object has towards the leg's facing by the interpolation `step`.
  [[gnu::noinline]] void Turn(float step);

  MonsterTDController* monsterTDController;
  engine::Transform* monsterTransform;  // the controller's (an object keeps its transform)
  std::vector<engine::Vector3> wayPostions;
  int32_t index = 0;
  // The waypoint at `targetIndex` (-1: none read since the route was set), kept beside the rest so
  // a step does not fetch the list.
  int32_t targetIndex = -1;
  engine::Vector3 target;
  // The leg walked: its waypoint (-1: none), the direction and rotation towards it when it began,
  // and where the last step left the monster.
  int32_t leg = -1;
  engine::Vector3 legDirection;
  engine::Quaternion facing;
  engine::Vector3 steppedTo;
  // The turn at rest: the rotation the interpolation keeps giving, at that interpolation step.
  bool turned = false;
  engine::Quaternion restingRotation;
  float restingStep = 0;
};

}  // namespace Palvex::TDBattle::Monster::Modules

namespace Palvex::TDBattle::Monster::Modules::StateMachine {

class StateModule : public Battle::Modules::IStateModule {
 public:
  // ArgumentNullException naming "monsterTDContrller" without an owner.
  explicit StateModule(MonsterTDController* monsterTDController);
  // Nothing while the monster is dying; Die and Stun change to those states.
  void HandleInput(int32_t input) override;

 protected:
  MonsterTDController* monsterTDController;
};

class WalkingState : public StateModule {
 public:
  using StateModule::StateModule;
  void Enter() override;
  void Exit() override;
  void UpdateState() override;
  void OnAnimEvent(const std::string&) override {}
};

class StunState : public StateModule {
 public:
  using StateModule::StateModule;
  void Enter() override;
  void Exit() override;
  // The base rule, then Walk changes back to walking.
  void HandleInput(int32_t input) override;
  void UpdateState() override {}
  void OnAnimEvent(const std::string&) override {}
};

class DieState : public StateModule {
 public:
  using StateModule::StateModule;
  void Enter() override;
  void Exit() override {}
  void HandleInput(int32_t) override {}
  void UpdateState() override {}
  void OnAnimEvent(const std::string&) override {}
};

}  // namespace Palvex::TDBattle::Monster::Modules::StateMachine

namespace Palvex::TDBattle {

class MonsterTDController : public Battle::TDBattle::TDController,
                            public Battle::IModuleGetter,
                            public GUI::Effect::IEffectUIGetter,
                            public GUI::HPBar::IHPBar,
                            public Battle::Hud::IRemovedFromMap,
                            public engine::IAnimationEventReceiver {
 public:
  static constexpr const char* kDieEventFunction = "OnDieAnimationEvent";

  // Set in the template.
  std::shared_ptr<const engine::RuntimeAnimatorController> runtimeAnimator;
  std::shared_ptr<const Battle::BattleData::MonsterTDAnimClipSO> monsterAnimClipSO;
  engine::Ref<engine::GameObject> blobShadown;
  float EffectUIOffsetY = 2;
  float HPBarOffsetY = 1.7f;
  engine::Ref<engine::GameObject> HitDamagePoint;

  // The spawn point that owns the monster, set by it at each release.
  engine::Ref<::Palvex::TDBattle::MapSource> MapSource;

  engine::Event<MonsterTDController*> OnAllHealthPointRemovedEvent;
  engine::Event<MonsterTDController*> OnMonsterRemoveOnMapEvent;

  // Once per pooled object: collider, modules and animation.
  void Init(int32_t monsterId, Battle::ObserverManager* observerManager);
  // Fills the stats from the monster's attributes at that level; the same level changes nothing.
  void SetLevel(int32_t level);
  void SetRoute(const engine::LineRenderer& line);

  // The object's transform, kept by Init (an object keeps its transform); a destroyed controller
  // still raises as transform() does.
  engine::Transform* OwnTransform() const { return ownTransform && IsAlive() ? ownTransform : transform(); }
  int32_t MonsterId() const { return monsterId; }
  int32_t Level() const { return level; }
  engine::Animator* MonsterAnimator() const { return monsterAnimator.get(); }
  // The modules and states, null before Init.
  Monster::Modules::MovementModule* Movement() const { return Held(movementModule); }
  Battle::Modules::Stats::MonsterStatsModule* MonsterStats() const { return Held(monsterStatsModule); }
  Monster::Modules::StateMachine::WalkingState* Walking() const { return Held(walkingState); }
  Monster::Modules::StateMachine::StunState* Stunning() const { return Held(stunState); }
  Monster::Modules::StateMachine::DieState* Dying() const { return Held(dieState); }

  // IDamageTaken: reports at own position + up x EffectUIOffsetY.
  void TakeDamage(Battle::DamageInfo damageInfo) override;
  void TakeSpellDamage(float value) override;
  void TakeSpellDamageByPercentHPCurrent(float percent) override;
  void HealHPFlat(float value) override;

  Battle::Modules::Stats::StatsModule* GetStatsModule() override { return statsModule; }
  Battle::Modules::Effect::EffectModule* GetEffectModule() override { return Held(effectModule); }
  float GetEffectUIOffsetY() override { return EffectUIOffsetY; }
  engine::Vector3 GetHPBarScreenPosition() override;
  engine::Vector3 GetHPBarWorldPosition() override;
  Define::Color32 GetHPBarFillColor() override;

  // OnMonsterRemoveOnMapEvent seen from the battle screen.
  void AddRemovedFromMapListener(std::function<void(engine::GameObject*)> listener, const void* owner) override {
    OnMonsterRemoveOnMapEvent.Add([listener = std::move(listener)](MonsterTDController* m) { listener(m->gameObject()); }, owner);
  }
  void RemoveRemovedFromMapListeners(const void* owner) override { OnMonsterRemoveOnMapEvent.RemoveAllByOwner(owner); }

  // The die clip's event: back to the spawn point (the parameter is not read).
  void OnDieAnimationEvent(const std::string& arg);
  void OnAnimationEvent(const engine::AnimationEvent& event) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;

 protected:
  void HanleAsyncChangeState(Battle::Modules::IStateModule* stateFrom, Battle::Modules::IStateModule* stateTo) override;

 private:
  void InitCollider();
  void InitAnimation();
  void Report(Battle::DamageInfo info);
  void OnAllHPRemove(engine::GameObject* goj);
  void OnAddNewEffect(engine::GameObject* goj, int32_t skillEffectId);
  void OnRemoveEffect(engine::GameObject* goj, int32_t skillEffectId);
  bool IsStunned() const;
  template <class T>
  static T* Held(const std::optional<T>& module) {
    return module ? const_cast<T*>(&*module) : nullptr;
  }

  engine::Ref<engine::Animator> monsterAnimator;
  int32_t monsterId = 0;
  int32_t level = 0;
  engine::Transform* ownTransform = nullptr;
  // The modules lie in the controller itself, so that a frame's walk over the monsters reads one
  // block for each: the stats (speed), the route state and the effect lists, side by side.
  std::optional<Battle::Modules::Stats::MonsterStatsModule> monsterStatsModule;
  std::optional<Monster::Modules::MovementModule> movementModule;
  std::optional<Battle::Modules::Effect::EffectModule> effectModule;
  std::optional<Monster::Modules::StateMachine::StunState> stunState;
  std::optional<Monster::Modules::StateMachine::WalkingState> walkingState;
  std::optional<Monster::Modules::StateMachine::DieState> dieState;
};

}  // namespace Palvex::TDBattle
