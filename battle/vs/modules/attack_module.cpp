/*
 * Lands a fighter's normal attack on its current target when Attack is called. The plain version
 * looks up the living target, stores it in targetEnemyCtrl and only then deals damage and effects,
 * because DamageToEnemy and AddEffectToEnemy act on that stored reference. The melee version shows
 * a pooled hit visual and then hands over to the plain one. The ranged version replaces it and
 * loads damage and effects onto a projectile. Update takes no part in the hit: it only turns the
 * fighter.
 */
#include "battle/vs/modules/attack_module.h"

#include "battle/core/modules/activation_skill_module.h"
#include "battle/core/modules/effect_module.h"
#include "battle/core/modules/stats_module.h"
#include "battle/core/particle_timing.h"
#include "battle/core/projectile_mover.h"
#include "battle/vs/hero/hero_vs_controller.h"
#include "battle/vs/vs_controller.h"
#include "engine/core/time.h"
#include "engine/media/audio.h"

namespace Palvex::Battle::VSBattle::Modules {

namespace {

// Gives null when there is no fighter, no clip list or no Attack entry, so users of the clip must
// expect null.
std::shared_ptr<engine::AnimationClip> AttackClipOf(const VSController* fighter) {
  if (!fighter || !fighter->animClipSO) return nullptr;
  for (const auto& entry : fighter->animClipSO->AnimClipEvents) {
    if (entry.Type == VSBattleAnimClipEvent::ClipType::Attack) return entry.Clip;
  }
  return nullptr;
}

}  // namespace

AttackModule::AttackModule(VSController* vsController)
    : BaseAttackModule(vsController, vsController ? vsController->GetEffectModule() : nullptr,
                       vsController ? vsController->GetStatsModule() : nullptr,
                       vsController ? vsController->VSAnimator() : nullptr),
      vsController(vsController),
      animationClip(AttackClipOf(vsController)) {}

VSController* AttackModule::LivingTarget() const {
  engine::GameObject* target = vsController->TargetEnemy();
  if (!target) return nullptr;
  auto* fighter = target->GetComponent<VSController>();
  // A target object without a VSController counts as no target, just like one whose HP has run
  // out.
  return fighter && fighter->GetStatsModule()->HP() > 0 ? fighter : nullptr;
}

void AttackModule::Update() {
  engine::GameObject* target = vsController->TargetEnemy();
  if (!target) return;
  engine::Transform* me = vsController->transform();
  const engine::Vector3 toward = target->transform()->position() - me->position();
  // Closer than 0.0001 units (squared, 1e-8) there is no usable direction to look along, so the
  // rotation stays as it is.
  if (toward.sqrMagnitude() < 1e-8f) return;
  // The step is a share of the remaining angle: a frame of 0.02 s gives 0.02 x 5 = 0.1, a tenth of
  // the way, so the turn slows as it closes in.
  me->SetRotation(engine::Quaternion::Slerp(me->rotation(), engine::Quaternion::LookRotation(toward),
                                            engine::Time::deltaTime() * 5));
}

void AttackModule::Attack() {
  if (engine::AudioSource* sound = vsController->AudioAttack()) sound->Play();
  VSController* target = LivingTarget();
  if (!target) return;
  // Must be set before the calls below, which reach the target through this reference and not
  // through the local variable.
  targetEnemyCtrl = target;
  DamageInfo damage = statsModule->CalculateDMG();
  Battle::Modules::ActivationSkill::ActivationSkillModule* skills = vsController->GetActivationSkillModule();
  if (skills) ChangeDmgByActivationSkill(*skills, damage);
  DamageToEnemy(damage);
  // Runs after the damage, and AddEffectToEnemy tests only the reference, not HP, so a killing
  // blow still passes its effects on.
  if (skills) CreateNAddEffectByActivationSkill(*skills, damage);
}

void AttackModule::DamageToEnemy(DamageInfo damageInfo) {
  if (targetEnemyCtrl) targetEnemyCtrl->TakeDamage(damageInfo);
}

void AttackModule::AddEffectToSelf(const Battle::Modules::SkillEffectList& effects) {
  effectModule->AddEffect(effects);
}

void AttackModule::AddEffectToEnemy(const Battle::Modules::SkillEffectList& effects) {
  if (targetEnemyCtrl) targetEnemyCtrl->GetEffectModule()->AddEffect(effects);
}

}  // namespace Palvex::Battle::VSBattle::Modules

namespace Palvex::Battle::VSBattle::Hero {

namespace {

engine::Routine BackToPoolAfter(Kordan::Common::KordanObjectPooler3* pool, engine::Ref<engine::GameObject> hit,
                                float seconds) {
  co_await engine::WaitForSeconds(seconds);
  // The hit object may be gone after the wait, so the reference is tested before it is handed
  // back.
  if (hit) pool->SetBackToPool(hit.get());
}

}  // namespace

AttackMeleeModule::AttackMeleeModule(HeroMeleeVSController* heroVSController)
    : AttackModule(heroVSController), heroMeleeVSController(heroVSController) {}

void AttackMeleeModule::Attack() {
  if (VSController* target = LivingTarget()) {
    engine::GameObject* hit = heroMeleeVSController->hitObjectPooler.GetPooledObject();
    // Fighters without a hit point of their own are hit at their root transform.
    engine::Transform* point = target->HitDamagePoint ? target->HitDamagePoint->transform() : target->transform();
    hit->transform()->SetPosition(point->position());
    hit->transform()->SetRotation(
        engine::Quaternion::FromToRotation(engine::Vector3::up(), target->transform()->position()));
    hit->SetActive(true);
    heroMeleeVSController->StartCoroutine(
        BackToPoolAfter(&heroMeleeVSController->hitObjectPooler, hit, VisualDuration(hit)));
  }
  // Outside the living-target test on purpose: the plain attack plays its sound even when nobody
  // is left to hit.
  AttackModule::Attack();
}

AttackRangedModule::AttackRangedModule(HeroRangedVSController* heroVSController)
    : AttackModule(heroVSController), heroRangedVSController(heroVSController) {}

void AttackRangedModule::Attack() {
  VSController* target = LivingTarget();
  if (!target) return;
  auto* pool = heroRangedVSController->ProjectileObjectPooler.get();
  ProjectileMover* shot = pool->GetPooledObject();
  engine::Transform* fire = heroRangedVSController->FirePointTransform();
  // Placed before it is activated, so a reused projectile does not appear where its last flight
  // ended.
  shot->transform()->SetPositionAndRotation(fire->position(), fire->rotation());
  shot->gameObject()->SetActive(true);
  const DamageInfo damage = statsModule->CalculateDMG();
  // Unlike the plain attack, this dereferences the activation-skill module untested, so a ranged
  // hero has to own one.
  auto effects = CreateSkillEffect(*heroRangedVSController->GetActivationSkillModule(), damage);
  engine::Transform* aim = target->HitDamagePoint ? target->HitDamagePoint->transform() : target->transform();
  shot->Init(heroRangedVSController->BattleObsMng, target->gameObject(), aim, damage, std::move(effects));
  // Back to the pool (deactivated) once the hit visual is over; the shot may outlive its hero.
  engine::Ref<ProjectileMover> ref(shot);
  shot->OnHitPsCompleteEvent.Add([ref] {
    if (ref) ref->gameObject()->SetActive(false);
  });
}

}  // namespace Palvex::Battle::VSBattle::Hero
