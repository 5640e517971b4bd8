/*
 * Builds a squad-battle fighter from its modules, states and engine components, and turns what
 * happens around it into inputs for its current state. Trigger contacts, deaths, effects and HP
 * loss first update the shared lists, the target or the modules, and then go through HandleInput
 * to the current state, while states switch through ChangeState. Init has to run before the battle
 * calls, since these use the modules and colliders it creates. Init itself picks no current state
 * in this class, and until one is set, Update, HandleInput and ChangeState do nothing.
 */
#include "battle/vs/vs_controller.h"

#include <algorithm>
#include <limits>

#include "battle/core/anim_clip_events.h"
#include "battle/core/battle_define.h"
#include "battle/core/battle_random.h"
#include "battle/core/modules/activation_skill_module.h"
#include "battle/core/modules/effect_module.h"
#include "battle/core/modules/stats_module.h"
#include "battle/core/observer_manager.h"
#include "battle/vs/cast_spell/cast_spell_module.h"
#include "battle/vs/cast_spell/skill_helper.h"
#include "battle/vs/detect_enemy.h"
#include "battle/vs/state_machine/states.h"
#include "engine/media/audio.h"
#include "engine/media/camera.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/physics.h"
#include "foundation/audio/audio_manager.h"

namespace Palvex::Battle::VSBattle {

using Define::Id;
using Define::PhysicsLayer;
using Input = VSBattleStateInput;

namespace {

// One mask covers both kinds of fighter, so an overlap query returns friend and foe alike and the
// callers sort them by team.
constexpr int kFighterLayers = Define::LayerMask(PhysicsLayer::Hero) | Define::LayerMask(PhysicsLayer::Monster);

// Compares by identity, so a null object would match an entry whose reference resolves to null.
// IsTargetInMyAreaAttack rules out a null target before asking.
bool Contains(const std::vector<engine::Ref<engine::GameObject>>& list, const engine::GameObject* object) {
  return std::any_of(list.begin(), list.end(), [object](const auto& r) { return r.get() == object; });
}

// Erases the first match and keeps the order of the rest, on which the tie rule of
// FindClosestEnemy rests. An object that is not listed changes nothing.
void RemoveFirst(std::vector<engine::Ref<engine::GameObject>>& list, const engine::GameObject* object) {
  auto it = std::find_if(list.begin(), list.end(), [object](const auto& r) { return r.get() == object; });
  if (it != list.end()) list.erase(it);
}

bool Alive(const VSController* fighter) { return fighter && fighter->IsAlive(); }

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares several
// module types, and a unique_ptr needs the complete type to delete what it owns.
VSController::VSController() = default;
VSController::~VSController() = default;

void VSController::Awake() { vsAnimator = GetComponent<engine::Animator>(); }

float VSController::AreaAttackRadius() const { return statsModule->VSATKRadius(); }

bool VSController::IsWaitSkillCountdown() const { return castSpellModule->IsWaitCountdown(); }

bool VSController::IsAutoInRangeSkillReady() const {
  // The order of the tests matters: HaveSkill comes first because IsWaitSkillCountdown and SkillId
  // both dereference castSpellModule, which is null for a fighter without a skill.
  return HaveSkill() && IsAutoSkill() && !IsWaitSkillCountdown() &&
         Common::SkillHelper::IsCastSpellWhenTargetEnemyInAreaAttack(castSpellModule->SkillId());
}

// --- Building ---

void VSController::Init(int32_t team, ObserverManager* observerManager) {
  BattleObsMng = observerManager;
  this->team = team;
  // The later steps read what the earlier ones made: the attack trigger takes its radius from the
  // stats module, the relay is attached to that trigger, and the obstacle copies the body capsule.
  // InitAnimation also needs the animator that Awake looked up.
  InitModule();
  InitCollider();
  InitAttackCollider();
  InitDetectEnemy();
  InitNavMesh();
  InitAnimation();
  InitAudioSource();
}

void VSController::InitModule() {
  effectModule = CreateEffectModule();
  // The stats module is created with the effect module and then registered as its listener, so the
  // effect module has to exist first.
  statsModule = CreateStatsModule(effectModule.get());
  effectModule->AddStatsModuleListener(*statsModule);
  attackingState = CreateAttackingState();
  standingState = CreateStandingState();
  runningState = CreateRunningState();
  dyingState = CreateDyingState();
  stunningState = CreateStunningState();
  spellCastingState = CreateSpellCastingState();
  movementModule = CreateMovementModule();
  attackModule = CreateAttackModule();
  castSpellModule = CreateCastSpellModule();
  activationSkillModule = CreateActivationSkillModule();
  // The handlers hold a reference that they test before use, not a bare this, so an event that
  // arrives once the fighter is gone is dropped.
  engine::Ref<VSController> self(this);
  effectModule->OnAddNewEffectEvent.Add([self](engine::GameObject* g, int32_t id) {
    if (self) self->OnAddNewEffect(g, id);
  });
  effectModule->OnRemoveEffectEvent.Add([self](engine::GameObject* g, int32_t id) {
    if (self) self->OnRemoveEffect(g, id);
  });
  statsModule->OnAllHPRemoveEvent.Add([self](engine::GameObject* g) {
    if (self) self->OnAllHPRemove(g);
  });
}

void VSController::InitCollider() {
  const engine::Vector3 scale = transform()->lossyScale();
  auto* body = gameObject()->AddComponent<engine::CapsuleCollider>();
  // Collider sizes are local and get multiplied by the object's scale, so dividing by it fixes the
  // world size. At scale 2 the height is 1 locally and 2 in the world, and a radius weight of 0.6
  // becomes 0.3 locally and 0.6 in the world. The scale must not be zero.
  body->SetHeight(2 / scale.y);
  body->SetCenter({0, 1 / scale.y - 0.1f, 0});
  body->SetRadius(1 / scale.x * ColliderRadiusWeight());
  bodyCollider = body;
}

void VSController::InitAttackCollider() {
  const float sx = transform()->lossyScale().x;
  engine::GameObject* range = engine::GameObject::Create("AttackCollider", transform());
  range->transform()->SetLocalPosition(engine::Vector3::zero());
  auto* sphere = range->AddComponent<engine::SphereCollider>();
  // Read once, here: the trigger keeps this radius if the stat changes later, unless something
  // sets it again, while ManualAddEnemiesInMyAreaAttack reads the stat afresh.
  sphere->SetRadius(statsModule->VSATKRadius());
  sphere->SetIsTrigger(true);
  // Cancels the parent's scale so that the radius above counts in world units: under a parent of
  // scale 2 the child gets 0.5, which multiplies out to 1. The x scale serves all three axes, so
  // the model is taken to be uniformly scaled.
  range->transform()->SetLocalScale({1 / sx, 1 / sx, 1 / sx});
  attackCollider = range;
}

void VSController::InitDetectEnemy() {
  auto* relay = attackCollider->AddComponent<VSDetectEnemyEnterExit>();
  relay->Init();
  engine::Ref<VSController> self(this);
  relay->OnEnemyEnter.Add([self](engine::GameObject* g) {
    if (self) self->OnEnemyEnter(g);
  });
  relay->OnEnemyExit.Add([self](engine::GameObject* g) {
    if (self) self->OnEnemyExit(g);
  });
}

void VSController::InitNavMesh() {
  const engine::Vector3 scale = transform()->lossyScale();
  auto* agent = gameObject()->AddComponent<engine::NavMeshAgent>();
  // The agent starts off and the obstacle below starts on, so a newly built fighter blocks the
  // paths of others and does not follow one itself.
  agent->SetEnabled(false);
  agent->SetSpeed(3);
  agent->SetHeight(2 / scale.y);
  agent->SetRadius(1 / scale.x * NavMeshAgentRadiusWeight());
  agent->SetAutoRepath(true);
  agent->SetAutoBraking(true);
  agent->SetAutoTraverseOffMeshLink(false);
  // With no practical limit on acceleration, the agent reaches its speed at once and does not ramp
  // up to it.
  agent->SetAcceleration(std::numeric_limits<float>::max());
  agent->SetAngularSpeed(360);
  agent->SetObstacleAvoidanceType(engine::ObstacleAvoidanceType::GoodQualityObstacleAvoidance);
  navMeshAgent = agent;

  auto* obstacle = gameObject()->AddComponent<engine::NavMeshObstacle>();
  obstacle->SetShape(engine::NavMeshObstacleShape::Capsule);
  // The capsule's values are already divided by the scale, so they are copied as they are.
  // InitCollider must have set bodyCollider before this.
  obstacle->SetHeight(bodyCollider->height());
  obstacle->SetCenter(bodyCollider->center());
  obstacle->SetRadius(bodyCollider->radius());
  obstacle->SetEnabled(true);
  obstacle->SetCarving(true);
  obstacle->SetCarveOnlyStationary(false);
  obstacle->SetCarvingMoveThreshold(0.2f);
  navMeshObstacle = obstacle;
}

void VSController::InitAnimation() {
  std::vector<NamedClip> replacements;
  if (animClipSO) {
    for (const VSBattleAnimClipEvent& entry : animClipSO->AnimClipEvents) {
      const std::string name = entry.GetFunctionName();
      if (entry.Clip && !name.empty()) {
        ReplaceClipEvent(*entry.Clip, name, gameObject(), entry.NormalizedTimeToInvokeEvent);
      }
      // An entry with a clip but no function name still replaces its animation; it just gets no
      // event. The type's name is the key by which the override finds the clip to replace.
      if (entry.Clip) replacements.emplace_back(VSBattleAnimClipEvent::TypeName(entry.Type), entry.Clip);
    }
  }
  if (runtimeAnimator && vsAnimator)
    vsAnimator->SetRuntimeAnimatorController(OverrideClipsByName(runtimeAnimator, replacements));
}

// Takes back the events InitAnimation put on the clips. Matching on the object's name as well
// leaves the events of other fighters that share the clip in place, which relies on object names
// being unique.
void VSController::RemoveAnimEvent() {
  if (!animClipSO) return;
  for (const VSBattleAnimClipEvent& entry : animClipSO->AnimClipEvents) {
    const std::string name = entry.GetFunctionName();
    if (entry.Clip && !name.empty()) entry.Clip->RemoveEvents(name, gameObject()->name());
  }
}

void VSController::InitAudioSource() {
  // Without an attack clip no source is created, and AudioAttack() then returns null.
  if (!AudioClipAttack) return;
  auto* source = gameObject()->AddComponent<engine::AudioSource>();
  source->SetOutputAudioMixerGroup(Audio::AudioManager::Instance()->SfxMixerGroup());
  source->SetPlayOnAwake(false);
  source->SetClip(AudioClipAttack);
  audioAttack = source;
}

// --- State machine ---

void VSController::HandleInput(VSBattleStateInput input) {
  // An input that arrives before a state is set is dropped, not kept for later.
  if (stateModule) stateModule->HandleInput(static_cast<int32_t>(input));
}

void VSController::ChangeState(IStateModule* stateFrom, IStateModule* stateTo) {
  // No state to go to (a monster asked to cast), or a fighter not initialised yet.
  if (!stateTo || !stateModule) return;
  // The lock is re-entrant because Exit or Enter may itself ask for a change on the same thread,
  // which would deadlock on a plain mutex.
  std::lock_guard lock(syncLockChangeState);
  auto isDying = [](IStateModule* s) { return dynamic_cast<StateMachine::DyingState*>(s) != nullptr; };
  // Filters late requests. If the fighter was stunned while attacking, a leftover request from the
  // attacking state to run is refused, because its sender is no longer current and running is
  // neither dying nor stunning. The same late request towards dying would pass, unless the fighter
  // is already dying.
  if (stateFrom != stateModule && (isDying(stateModule) || !(isDying(stateTo) || stateTo == stunningState.get()))) {
    return;
  }
  stateModule->Exit();
  // Set before Enter, so that a change requested from inside Enter counts as coming from the
  // current state, and inputs raised there reach the new state.
  stateModule = stateTo;
  stateTo->Enter();
}

void VSController::Update() {
  if (!stateModule) return;
  // Effects run before the state, so a stun or death they cause can already have switched the
  // state when UpdateState is called on whichever one is current.
  effectModule->Update();
  stateModule->UpdateState();
}

void VSController::OnDestroy() {
  // The events sit on clips that other fighters may share, so they have to be removed when this
  // fighter goes. The null checks below cover a fighter destroyed before Init.
  RemoveAnimEvent();
  if (effectModule) effectModule->RemoveAllListeners();
  if (statsModule) statsModule->RemoveAllListeners();
}

void VSController::EndGame() { HandleInput(Input::EndGame); }

void VSController::ResetCtrl() {
  aliveEnemies.clear();
  enemiesInMyAreaAttack.clear();
  targetEnemy = nullptr;
  stateModule = standingState.get();
  // Dropped before the HP is restored: for a fighter at zero HP, OnRemoveEffect then ignores the
  // end of a stun. The other way round, it could feed ExitStun and start a search loop in the
  // middle of the reset.
  effectModule->DestroyAllEffect();
  statsModule->ResetHP();
}

void VSController::DisableNavMesh() {
  if (navMeshAgent) navMeshAgent->SetEnabled(false);
  if (navMeshObstacle) navMeshObstacle->SetEnabled(false);
}

// --- Enemies, allies, target ---

void VSController::SubscribeEnemy(VSController* enemy) {
  engine::Ref<VSController> self(this);
  // The trailing this registers the fighter as owner of the handler, which is what lets
  // OnEnemyDead unsubscribe with RemoveByOwner.
  enemy->OnAllHealthPointRemovedEvent.Add(
      [self](VSController* dead) {
        if (self) self->OnEnemyDead(dead);
      },
      this);
}

void VSController::SetEnemies(const std::vector<VSController*>& enemies) {
  aliveEnemies.clear();
  for (VSController* enemy : enemies) {
    aliveEnemies.emplace_back(enemy->gameObject());
    SubscribeEnemy(enemy);
  }
}

// Appends without looking for entries already present, so each enemy should be passed once. It
// neither picks a target nor feeds an input; that is left to the search.
void VSController::AddEnemies(const std::vector<VSController*>& enemies) {
  for (VSController* enemy : enemies) {
    aliveEnemies.emplace_back(enemy->gameObject());
    SubscribeEnemy(enemy);
  }
}

void VSController::SetAllies(const std::vector<VSController*>& teammate) {
  allies.clear();
  for (VSController* ally : teammate) {
    // The fighter skips itself, so a caller may pass the whole team, and the ally queries below do
    // not return the fighter asking.
    if (ally != this) allies.emplace_back(ally);
  }
}

bool VSController::IsTargetInMyAreaAttack() const {
  engine::GameObject* target = targetEnemy.get();
  return target && Contains(enemiesInMyAreaAttack, target);
}

void VSController::FeedFoundTarget() {
  HandleInput(IsTargetInMyAreaAttack() ? Input::FoundNewTargetEnemy_InAreaAttack
                                       : Input::FoundNewTargetEnemy_OutAreaAttack);
}

engine::GameObject* VSController::FindClosestEnemy() const {
  const engine::Vector3 me = transform()->position();
  engine::GameObject* closest = nullptr;
  float best = 0;
  for (const auto& ref : aliveEnemies) {
    engine::GameObject* enemy = ref.get();
    if (!enemy) continue;
    const float d = (enemy->transform()->position() - me).sqrMagnitude();
    // Squared distances order the same as real ones and need no root. The strict comparison keeps
    // the earlier entry on a tie: squared distances 9, 4, 4 give the second enemy. HP is not
    // checked here; OnEnemyDead keeps the dead out of the list.
    if (!closest || d < best) {
      closest = enemy;
      best = d;
    }
  }
  return closest;
}

void VSController::FindNewTarget() {
  targetEnemy = FindClosestEnemy();
  // With no enemy left the target stays null and no input is fed, so the state hears nothing from
  // a failed search.
  if (!targetEnemy) return;
  FeedFoundTarget();
}

// Each call starts a routine of its own, and its first pass chooses the closest enemy afresh even
// if a target is already held.
void VSController::TryLoopFindNewTarget() { StartCoroutine(TryLoopFindNewTargetRt()); }

engine::Routine VSController::TryLoopFindNewTargetRt() {
  co_await engine::WaitForEndOfFrame();
  while (true) {
    FindNewTarget();
    // With no enemies the routine keeps polling, so one added later through AddEnemies is picked
    // up.
    if (targetEnemy) break;
    co_await engine::WaitForSeconds(0.1f);
  }
}

void VSController::OnEnemyDead(VSController* enemy) {
  // The death event is raised again by later hits on a dead fighter; unsubscribing makes this
  // fighter react to the death once.
  enemy->OnAllHealthPointRemovedEvent.RemoveByOwner(this);
  engine::GameObject* object = enemy->gameObject();
  // Both removals come before the new search, or the dead enemy could be chosen again as the
  // closest and counted as in range.
  RemoveFirst(aliveEnemies, object);
  RemoveFirst(enemiesInMyAreaAttack, object);
  if (targetEnemy.get() != object) return;
  targetEnemy = FindClosestEnemy();
  if (targetEnemy) {
    FeedFoundTarget();
  } else {
    HandleInput(Input::TargetEnemyDead);
  }
}

void VSController::OnEnemyEnter(engine::GameObject* object) {
  // An object is listed once: the overlap query at a release may have listed it already.
  if (!Contains(enemiesInMyAreaAttack, object)) enemiesInMyAreaAttack.emplace_back(object);
  // Fed after the list is updated, so a state that reacts by asking IsTargetInMyAreaAttack gets
  // the new answer. OnEnemyExit keeps the same order.
  if (object == targetEnemy.get()) HandleInput(Input::TargetEnemyEnterAreaAttack);
}

void VSController::OnEnemyExit(engine::GameObject* object) {
  RemoveFirst(enemiesInMyAreaAttack, object);
  if (object == targetEnemy.get()) HandleInput(Input::TargetEnemyExitAreaAttack);
}

std::vector<VSController*> VSController::FightersAround(float radius) const {
  std::vector<VSController*> out;
  for (engine::Collider* hit : engine::Physics::OverlapSphere(transform()->position(), radius, kFighterLayers,
                                                              engine::QueryTriggerInteraction::Collide)) {
    // One entry is added per collider hit, so a fighter with several colliders on its object can
    // appear more than once. The fighter at the centre can be among the results too; the callers
    // drop it by its team.
    if (auto* fighter = hit->gameObject()->GetComponent<VSController>()) out.push_back(fighter);
  }
  return out;
}

void VSController::ManualAddEnemiesInMyAreaAttack() {
  // Lists enemies already within range without waiting for the trigger to report them. No input is
  // fed, so the caller has to act on the list itself.
  for (VSController* fighter : FightersAround(statsModule->VSATKRadius())) {
    if (fighter->Team() != team && !Contains(enemiesInMyAreaAttack, fighter->gameObject())) {
      enemiesInMyAreaAttack.emplace_back(fighter->gameObject());
    }
  }
}

// --- Queries of the skills ---

std::vector<VSController*> VSController::GetRandomEnemies(int32_t num) const {
  std::vector<VSController*> fighters;
  for (const auto& ref : aliveEnemies) {
    if (engine::GameObject* g = ref.get()) fighters.push_back(g->GetComponent<VSController>());
  }
  const int32_t count = static_cast<int32_t>(fighters.size());
  // Asking for as many as there are, or more, returns them all in list order. It also guarantees
  // that the drawing below can end, since fewer slots than fighters remain to be filled.
  if (num >= count) return fighters;
  // The -1 marks a slot not yet drawn and cannot equal an index, so searching the whole vector
  // finds just the earlier draws. A negative num gives no slots and an empty result.
  std::vector<int32_t> slots(static_cast<size_t>(std::max(num, 0)), -1);
  for (auto& slot : slots) {
    int32_t drawn;
    do {
      drawn = BattleRandom::Range(0, count);
    } while (std::find(slots.begin(), slots.end(), drawn) != slots.end());
    slot = drawn;
  }
  std::vector<VSController*> out;
  for (int32_t i : slots) out.push_back(fighters[static_cast<size_t>(i)]);
  return out;
}

std::vector<VSController*> VSController::GetEnemiesAroundMe(float radius) const {
  std::vector<VSController*> out;
  for (VSController* fighter : FightersAround(radius)) {
    if (fighter->Team() != team) out.push_back(fighter);
  }
  return out;
}

bool VSController::HaveAlliesHavePercentLostGreaterThan(int32_t percent) const {
  return std::any_of(allies.begin(), allies.end(), [percent](const engine::Ref<VSController>& ally) {
    const VSController* a = ally.get();
    // The comparison is strict: at percent 50, an ally that has lost exactly half does not count.
    return Alive(a) && a->statsModule->HP() > 0 && a->statsModule->PercentHPLost() > percent;
  });
}

VSController* VSController::FindAllyLowestHP() const {
  VSController* kept = nullptr;
  for (const auto& ref : allies) {
    VSController* a = ref.get();
    if (!Alive(a) || a->statsModule->HP() <= 0) continue;
    // Chooses the ally that has lost the most HP, not the one with the least left: one that lost
    // 900 with 100 left wins over one that lost 150 with 50 left. The first living ally is always
    // taken to start with, so an unhurt one can be returned; null means no living ally.
    if (!kept || a->statsModule->HPLost() > kept->statsModule->HPLost()) kept = a;
  }
  return kept;
}

// --- Damage and healing ---

void VSController::Report(DamageInfo info) {
  if (BattleObsMng) {
    // Heals use this same notification; their positive amount and Heal type tell them apart from
    // damage, which is negative.
    BattleObsMng->NotifyMonsterTakenDamageObservers(gameObject(),
                                                    transform()->position() + engine::Vector3::up() * HPBarOffsetY,
                                                    info);
  }
}

void VSController::TakeDamage(DamageInfo damageInfo) {
  // What is taken off and reported is the stats module's result, not the raw FinalDamage: if 120
  // comes out as 80, observers get -80.
  const float taken = statsModule->CalculateTakeDamage(damageInfo.FinalDamage);
  statsModule->LostHP(taken);
  Report(DamageInfo(-taken, damageInfo.DamageType));
}

void VSController::TakeSpellDamage(float value) { TakeDamage(DamageInfo(value, Define::DamageType::Spell)); }

void VSController::TakeSpellDamageByPercentHPCurrent(float percent) {
  // Percentages are whole numbers out of 100, so 25 at 400 HP makes 100. That amount still goes
  // through CalculateTakeDamage like other damage.
  TakeSpellDamage(statsModule->HP() * percent / 100);
}

void VSController::HealHPFlat(float value) {
  statsModule->HealHP(value);
  Report(DamageInfo(value, Define::DamageType::Heal));
}

// The three percentage heals differ in their base. With 1000 base HP, 300 left and 700 lost, 10
// percent heals 30 of the current HP, 100 of the base or 70 of the lost.
void VSController::HealHPByPercentHPCurrent(float percent) { HealHPFlat(statsModule->HP() * percent / 100); }

void VSController::HealHPByPercentBaseHP(float percent) { HealHPFlat(statsModule->BaseHP() * percent / 100); }

void VSController::HealHPByPercentHPLost(float percent) { HealHPFlat(statsModule->HPLost() * percent / 100); }

// --- Events ---

void VSController::OnAllHPRemove(engine::GameObject*) {
  effectModule->DestroyAllEffect();
  // Raised before Die is fed, so the enemies have dropped this fighter and chosen other targets
  // before its own state reacts.
  OnAllHealthPointRemovedEvent.Invoke(this);
  HandleInput(Input::Die);
}

void VSController::OnAddNewEffect(engine::GameObject*, int32_t skillEffectId) {
  // The HP check keeps a stun that lands together with a killing hit from reaching a fighter that
  // is dying.
  if (skillEffectId == Id(Define::SkillEffect::ThunderStun) && statsModule->HP() > 0) HandleInput(Input::Stun);
}

void VSController::OnRemoveEffect(engine::GameObject*, int32_t skillEffectId) {
  if (skillEffectId == Id(Define::SkillEffect::ThunderStun) && statsModule->HP() > 0) {
    HandleInput(Input::ExitStun);
    // The search waits for the end of the frame, so its found-target input comes after ExitStun
    // has been handled.
    TryLoopFindNewTarget();
  }
}

void VSController::OnAnimationEvent(const engine::AnimationEvent& event) {
  // These names must match the function names placed on the clips in InitAnimation; an event with
  // another name is ignored.
  if (event.functionName == "OnAttackAnimationEvent") {
    OnAttackAnimationEvent(event.stringParameter);
  } else if (event.functionName == "OnDieAnimationEvent") {
    OnDieAnimationEvent(event.stringParameter);
  } else if (event.functionName == "OnSpellAnimationEvent") {
    OnSpellAnimationEvent(event.stringParameter);
  }
}

void VSController::OnAttackAnimationEvent(const std::string& arg) {
  if (!IsMine(arg)) return;
  // A clip may reach its event after the fighter has left the attacking state; the hit is then
  // dropped.
  if (stateModule && stateModule == attackingState.get()) stateModule->OnAnimEvent(arg);
}

void VSController::OnDieAnimationEvent(const std::string&) { engine::Destroy(gameObject()); }

// --- Screen ---

engine::Vector3 VSController::GetHPBarScreenPosition() {
  engine::Camera* camera = engine::Camera::main();
  // Without a main camera the result is the zero vector, which a caller cannot tell from a real
  // screen corner.
  return camera ? camera->WorldToScreenPoint(GetHPBarWorldPosition()) : engine::Vector3::zero();
}

engine::Vector3 VSController::GetHPBarWorldPosition() {
  return transform()->position() + engine::Vector3(0, HPBarOffsetY, 0);
}

// Team 1 is shown in blue and any other team number in red.
Define::Color32 VSController::GetHPBarFillColor() { return team == 1 ? Define::Color::HPBlue : Define::Color::HPRed; }

engine::Vector3 VSController::GetDamageHitMeScreenPosition() {
  engine::Camera* camera = engine::Camera::main();
  // Needs both a main camera and a HitDamagePoint set in the template; if either is absent, the
  // zero vector is returned.
  return camera && HitDamagePoint ? camera->WorldToScreenPoint(HitDamagePoint->transform()->position())
                                  : engine::Vector3::zero();
}

}  // namespace Palvex::Battle::VSBattle
