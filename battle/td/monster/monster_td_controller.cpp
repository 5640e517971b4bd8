/*
 * Runs one monster through its pooled life: Init builds the modules and states, OnEnable restarts
 * it for each release, and Update runs the effects and then the current state. While walking, that
 * state steps the monster along waypoints held in world space. Damage and healing go to the stats
 * module first and then to the battle observers; when HP runs out, the stats module's event leads
 * to the dying state, and the die clip's event returns the monster to its spawn point. Init must
 * come before SetRoute, SetLevel and any damage, because these use the modules unchecked.
 */
#include "battle/td/monster/monster_td_controller.h"

#include <cstring>
#include <utility>

#include "battle/core/anim_clip_events.h"
#include "battle/core/battle_define.h"
#include "battle/core/observer_manager.h"
#include "battle/td/map/map_source.h"
#include "engine/base/exceptions.h"
#include "engine/core/time.h"
#include "engine/media/camera.h"
#include "engine/media/particles.h"
#include "engine/physics/physics.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/td_battle_manager.h"

namespace Palvex::TDBattle {

namespace Monster {

// InitAnimation uses these strings as keys to swap clips by name, so they must match the clip
// names in the generic controller. None, or a value outside the enum, gives "None".
const char* ClipTypeName(ClipType type) {
  switch (type) {
    case ClipType::Walk:
      return "Walk";
    case ClipType::Stun:
      return "Stun";
    case ClipType::Die:
      return "Die";
    case ClipType::None:
      break;
  }
  return "None";
}

}  // namespace Monster

namespace Monster::Modules {

MovementModule::MovementModule(MonsterTDController* monsterTDController) : monsterTDController(monsterTDController) {
  if (!monsterTDController) throw engine::ArgumentNullException("monsterTDController");
  monsterTransform = monsterTDController->transform();
}

// Only the line object's position is added, not its rotation or scale: a point (1, 0, 2) on a line
// at (10, 0, 0) becomes (11, 0, 2). Clearing the leg and the cached target stops the next step
// from heading for a waypoint of the old route. The waypoint index is left alone; ResetWay sets
// that.
void MovementModule::SetRoute(const engine::LineRenderer& line) {
  const engine::Vector3 origin = line.transform()->position();
  wayPostions.clear();
  for (const engine::Vector3& p : line.GetPositions()) wayPostions.push_back(p + origin);
  leg = -1;
  targetIndex = -1;
}

namespace {
// Exact comparison with no tolerance, so 0 and -0 count as different. A mismatch only costs a full
// recomputation, while a match proves that the cached result still holds.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// A step from `position` along `d` at `speed` for `dt` seconds.
[[gnu::always_inline]] engine::Vector3 StepFrom(engine::Vector3 position, engine::Vector3 d, float speed, float dt) {
  // The step is not clamped to the waypoint, so a fast monster or a long frame can overshoot; the
  // dot product tests in the callers catch that.
  return position + d.normalized() * speed * dt;
}
}  // namespace

// (Inlined into the controller's Update, which calls it for a walking monster every frame.)
[[gnu::always_inline]] void MovementModule::Update() {
  engine::Transform* t = monsterTransform;
  // Most monsters most frames: on a root object (its position and rotation are its own), on the
  // leg its last step left it on (so the waypoint is read, and in the list). That step, with no
  // call between its parts; anything else takes the whole walk.
  if (targetIndex == index && leg == index && !t->parent()) {
    const float dt = engine::Time::deltaTime();
    const float speed = monsterTDController->MonsterStats()->Speed();
    const engine::Vector3 position = t->localPosition();
    const engine::Vector3 d = target - position;
    // Nothing has been changed yet when this fails, so Walk can start afresh. It then handles
    // arrival (closer than about 0.45 units), a monster moved from outside, and a waypoint already
    // passed.
    if (d.sqrMagnitude() > 0.2f && SameBits(position, steppedTo) && engine::Vector3::Dot(d, legDirection) > 0) {
      const float step = dt * 5.0f;
      // The local rotation can stand for the world one here because the object has no parent. The
      // step must match too, since another frame time gives another interpolation.
      const bool resting = turned && SameBits(t->localRotation(), restingRotation) && SameBits(step, restingStep);
      // Where the step leaves the object is what it then reads back as its position. The move and
      // the turn touch apart fields of a plain transform, so the move may come first.
      steppedTo = StepFrom(position, d, speed, dt);
      t->SetPosition(steppedTo);
      if (!resting) Turn(step);
      return;
    }
  }
  Walk();
}

void MovementModule::Walk() {
  if (wayPostions.empty()) return;
  engine::Transform* t = monsterTransform;
  // Also covers a new route shorter than the current index. With three waypoints, index 3 puts the
  // monster on waypoint 0; the next frame finds it within reach and moves on to index 1, and
  // walking resumes the frame after.
  if (index >= static_cast<int32_t>(wayPostions.size())) {
    t->SetPosition(wayPostions.front());
    index = 0;
    return;
  }
  if (targetIndex != index) {
    targetIndex = index;
    target = wayPostions[static_cast<size_t>(index)];
  }
  const engine::Vector3 position = t->position();
  const engine::Vector3 d = target - position;
  // May leave the index equal to the list size; the check above wraps it on the next call.
  if (d.sqrMagnitude() <= 0.2f) {
    ++index;
    return;
  }
  // A dot product of zero or less means the waypoint no longer lies ahead in the direction the leg
  // began with. LookRotation gets a usable direction, as anything within 0.2 squared units has
  // already returned.
  if (leg != index || !SameBits(position, steppedTo) || engine::Vector3::Dot(d, legDirection) <= 0) {
    leg = index;
    legDirection = d;
    facing = engine::Quaternion::LookRotation(d);
    turned = false;
  }
  const float dt = engine::Time::deltaTime();
  const float step = dt * 5.0f;
  if (!turned || !SameBits(t->rotation(), restingRotation) || !SameBits(step, restingStep)) Turn(step);
  // Nothing since `position` was read moved the monster (a turn changes its rotation only), so the
  // step starts from it, as a translation would read it again.
  t->SetPosition(StepFrom(position, d, monsterTDController->MonsterStats()->Speed(), dt));
  // Read back rather than kept from the calculation: under a parent, the stored local position may
  // not give exactly the same world value, and the next frame compares bit by bit.
  steppedTo = t->position();
}

// At 0.02 s per frame the step is 0.1, so each call covers a tenth of the remaining turn. The turn
// counts as finished once the rotation read back equals the one it started from.
void MovementModule::Turn(float step) {
  engine::Transform* t = monsterTransform;
  const engine::Quaternion rotation = t->rotation();
  t->SetRotation(engine::Quaternion::Slerp(rotation, facing, step));
  restingRotation = t->rotation();
  restingStep = step;
  turned = SameBits(restingRotation, rotation);
}

}  // namespace Monster::Modules

namespace Monster::Modules::StateMachine {

namespace {
int32_t In(MonsterTDStateInput input) { return static_cast<int32_t>(input); }
}  // namespace

StateModule::StateModule(MonsterTDController* monsterTDController) : monsterTDController(monsterTDController) {
  if (!monsterTDController) throw engine::ArgumentNullException("monsterTDContrller");
}

// Walk and None are ignored here; only StunState adds a reaction to Walk. The state passes itself
// as the origin of the change, which is how a stale request can be told from a current one.
void StateModule::HandleInput(int32_t input) {
  if (monsterTDController->CurrentState() == monsterTDController->Dying()) return;
  if (input == In(MonsterTDStateInput::Die)) {
    monsterTDController->ChangeState(this, monsterTDController->Dying());
  } else if (input == In(MonsterTDStateInput::Stun)) {
    monsterTDController->ChangeState(this, monsterTDController->Stunning());
  }
}

void WalkingState::Enter() {
  engine::Animator* a = monsterTDController->MonsterAnimator();
  a->SetTrigger(MonsterTDAnimParameter::Walk);
  a->SetSpeed(1);
}

// Clears a trigger the animator may not have consumed yet, so it cannot fire after the state has
// been left.
void WalkingState::Exit() { monsterTDController->MonsterAnimator()->ResetTrigger(MonsterTDAnimParameter::Walk); }

void WalkingState::UpdateState() { monsterTDController->Movement()->Update(); }

void StunState::Enter() {
  engine::Animator* a = monsterTDController->MonsterAnimator();
  a->SetTrigger(MonsterTDAnimParameter::Stun);
  a->SetSpeed(1);
}

void StunState::Exit() { monsterTDController->MonsterAnimator()->ResetTrigger(MonsterTDAnimParameter::Stun); }

// The base ignores Walk, so one input never asks for two changes.
void StunState::HandleInput(int32_t input) {
  StateModule::HandleInput(input);
  if (input == In(MonsterTDStateInput::Walk)) monsterTDController->ChangeState(this, monsterTDController->Walking());
}

// Dying has no update, so the monster stays where it is until the die clip's event takes it off
// the map.
void DieState::Enter() { monsterTDController->MonsterAnimator()->SetTrigger(MonsterTDAnimParameter::Die); }

}  // namespace Monster::Modules::StateMachine

using Battle::DamageInfo;
using Monster::MonsterTDStateInput;
using namespace Monster::Modules::StateMachine;

void MonsterTDController::Awake() { monsterAnimator = GetComponent<engine::Animator>(); }

// The order matters: the stats module takes a pointer to the effect module, and InitAnimation
// needs the animator found in Awake.
void MonsterTDController::Init(int32_t monsterId, Battle::ObserverManager* observerManager) {
  if (blobShadown) engine::Destroy(blobShadown);
  this->monsterId = monsterId;
  BattleObsMng = observerManager;
  ownTransform = transform();
  InitCollider();
  effectModule.emplace(gameObject());
  monsterStatsModule.emplace(gameObject(), &*effectModule);
  statsModule = &*monsterStatsModule;
  effectModule->AddStatsModuleListener(*monsterStatsModule);
  movementModule.emplace(this);
  effectModule->OnAddNewEffectEvent.Add([this](engine::GameObject* g, int32_t id) { OnAddNewEffect(g, id); }, this);
  effectModule->OnRemoveEffectEvent.Add([this](engine::GameObject* g, int32_t id) { OnRemoveEffect(g, id); }, this);
  monsterStatsModule->OnAllHPRemoveEvent.Add([this](engine::GameObject* g) { OnAllHPRemove(g); }, this);
  stunState.emplace(this);
  walkingState.emplace(this);
  dieState.emplace(this);
  // Set without Enter, which OnEnable calls on activation. A non-null state also tells Update that
  // the modules exist.
  stateModule = &*walkingState;
  InitAnimation();
}

// Dividing by the scale keeps the world size at 2 high and 0.6 in radius: at scale 2 the local
// height is 1 and the local radius 0.3. The scale must not be zero.
void MonsterTDController::InitCollider() {
  const engine::Vector3 s = transform()->lossyScale();
  auto* body = gameObject()->AddComponent<engine::CapsuleCollider>();
  body->SetHeight(2.0f / s.y);
  body->SetCenter({0, 1.0f / s.y - 0.1f, 0});
  body->SetRadius(0.6f / s.x);
}

void MonsterTDController::InitAnimation() {
  std::vector<Battle::NamedClip> clips;
  if (monsterAnimClipSO) {
    for (const auto& e : monsterAnimClipSO->AnimClipEvents) {
      clips.emplace_back(Monster::ClipTypeName(e.Type), e.Clip);
      // Only a die clip carries the event that OnAnimationEvent listens for; the other clips are
      // just overridden by name.
      if (e.Type != Monster::ClipType::Die || !e.Clip) continue;
      Battle::ReplaceClipEvent(*e.Clip, kDieEventFunction, gameObject(), e.NormalizedTimeToInvokeEvent);
    }
  }
  if (runtimeAnimator && monsterAnimator) {
    monsterAnimator->SetRuntimeAnimatorController(Battle::OverrideClipsByName(runtimeAnimator, clips));
  }
}

// A reused monster released at the same level keeps its stats and relies on OnEnable for full HP.
// The level is stored after the lookup, so a lookup that throws leaves the old level and the next
// call tries again.
void MonsterTDController::SetLevel(int32_t level) {
  if (level == this->level) return;
  auto attributes = GameData::LocalDataManager::Instance()->TDBattleManager.GetMonsterAttributesValue(monsterId, level);
  this->level = level;
  monsterStatsModule->Init(attributes);
}

void MonsterTDController::SetRoute(const engine::LineRenderer& line) { movementModule->SetRoute(line); }

// Without an observer manager the HP change still stands; only the notification is dropped.
void MonsterTDController::Report(DamageInfo info) {
  if (!BattleObsMng) return;
  BattleObsMng->NotifyMonsterTakenDamageObservers(gameObject(),
                                                  OwnTransform()->position() + engine::Vector3::up() * EffectUIOffsetY,
                                                  info);
}

// Losses are reported as negative amounts and heals as positive: if a hit of 40 is reduced to 30,
// observers receive -30.
void MonsterTDController::TakeDamage(DamageInfo damageInfo) {
  const float taken = statsModule->CalculateTakeDamage(damageInfo.FinalDamage);
  statsModule->LostHP(taken);
  Report(DamageInfo(-taken, damageInfo.DamageType));
}

void MonsterTDController::TakeSpellDamage(float value) {
  const float taken = statsModule->CalculateTakeDamage(value);
  statsModule->LostHP(taken);
  Report(DamageInfo(-taken, Define::DamageType::Spell));
}

// The percentage is of current HP, not maximum: 25 at 200 HP asks for 50, which then passes
// through the same damage calculation as any spell.
void MonsterTDController::TakeSpellDamageByPercentHPCurrent(float percent) {
  TakeSpellDamage(statsModule->HP() * percent / 100.0f);
}

void MonsterTDController::HealHPFlat(float value) {
  TDController::HealHPFlat(value);
  Report(DamageInfo(value, Define::DamageType::Heal));
}

engine::Vector3 MonsterTDController::GetHPBarScreenPosition() {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) throw engine::NullReferenceException();
  return camera->WorldToScreenPoint(GetHPBarWorldPosition());
}

engine::Vector3 MonsterTDController::GetHPBarWorldPosition() {
  return OwnTransform()->position() + engine::Vector3{0, HPBarOffsetY, 0};
}

Define::Color32 MonsterTDController::GetHPBarFillColor() { return Define::Color::HPRed; }

void MonsterTDController::OnDieAnimationEvent(const std::string&) {
  if (MapSource) MapSource->RemoveMonsterOnMap(this);
}

void MonsterTDController::OnAnimationEvent(const engine::AnimationEvent& event) {
  if (event.functionName == kDieEventFunction) OnDieAnimationEvent(event.stringParameter);
}

// Activation can come before Init, hence the checks. Setting the state directly is what brings a
// dead monster back to walking, since no input leaves the dying state.
void MonsterTDController::OnEnable() {
  if (effectModule) effectModule->DestroyAllEffect();
  if (statsModule) statsModule->ResetHP();
  if (movementModule) movementModule->ResetWay();
  if (walkingState) {
    stateModule = &*walkingState;
    stateModule->Enter();
  }
}

// Stops listeners of one release from hearing about the next, so they must subscribe again each
// time the monster is taken from the pool.
void MonsterTDController::OnDisable() {
  OnAllHealthPointRemovedEvent.RemoveAll();
  OnMonsterRemoveOnMapEvent.RemoveAll();
}

void MonsterTDController::Update() {
  if (!stateModule) return;  // before Init (which makes the modules and the states together)
  // Effects run first, and the state is read afterwards, so a stun or death they cause already
  // applies this frame.
  effectModule->Update();
  // Walking is the state of most monsters most frames: its step is called without the detour.
  if (stateModule == &*walkingState) {
    movementModule->Update();
  } else {
    stateModule->UpdateState();
  }
}

void MonsterTDController::OnDestroy() {
  if (effectModule) effectModule->RemoveAllListeners();
  if (statsModule) statsModule->RemoveAllListeners();
}

// Once HP is gone, removing a stun effect fails the HP check in OnRemoveEffect, so no Walk input
// comes before Die. Listeners run while the monster is still in its previous state.
void MonsterTDController::OnAllHPRemove(engine::GameObject*) {
  effectModule->DestroyAllEffect();
  OnAllHealthPointRemovedEvent.Invoke(this);
  stateModule->HandleInput(static_cast<int32_t>(MonsterTDStateInput::Die));
}

bool MonsterTDController::IsStunned() const { return dynamic_cast<StunState*>(stateModule) != nullptr; }

void MonsterTDController::OnAddNewEffect(engine::GameObject*, int32_t skillEffectId) {
  // Without the IsStunned check a second stun would leave and re-enter the state, setting its
  // trigger again.
  if (skillEffectId == Define::Id(Define::SkillEffect::ThunderStun) && statsModule->HP() > 0 && !IsStunned()) {
    stateModule->HandleInput(static_cast<int32_t>(MonsterTDStateInput::Stun));
  }
}

void MonsterTDController::OnRemoveEffect(engine::GameObject*, int32_t skillEffectId) {
  if (skillEffectId == Define::Id(Define::SkillEffect::ThunderStun) && statsModule->HP() > 0 && IsStunned()) {
    stateModule->HandleInput(static_cast<int32_t>(MonsterTDStateInput::Walk));
  }
}

// Exit goes to the state that is current now, not to the one that made the request. A late request
// for Walking is dropped, so it cannot cut short a newer stun.
void MonsterTDController::HanleAsyncChangeState(Battle::Modules::IStateModule*, Battle::Modules::IStateModule* stateTo) {
  if (dynamic_cast<DieState*>(stateModule)) return;
  if (dynamic_cast<DieState*>(stateTo) || dynamic_cast<StunState*>(stateTo)) {
    stateModule->Exit();
    stateModule = stateTo;
    stateModule->Enter();
  }
}

}  // namespace Palvex::TDBattle
