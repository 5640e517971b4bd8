/*
 * Flies a projectile to a hit point, then applies its damage and effects to the target. Init
 * supplies the target and payload, OnEnable resets speed and visuals, Update moves it, and Impact
 * delivers the hit once. OnHitPsCompleteEvent reports the end, either after the hit visual or as
 * soon as the target or hit point is gone. A speed of 0 doubles as the mark that the hit has been
 * made.
 */
#include "battle/core/projectile_mover.h"

#include "battle/core/contracts.h"
#include "battle/core/modules/effect_module.h"
#include "battle/core/modules/stats_module.h"
#include "battle/core/particle_timing.h"
#include "engine/core/time.h"

namespace Palvex::Battle {

void ProjectileMover::Init(ObserverManager* battleObsMng, engine::GameObject* targetEnemy,
                           engine::Transform* hitDamagePoint, DamageInfo damageInfo,
                           std::optional<SkillEffectList> skillEffects) {
  this->battleObsMng = battleObsMng;
  this->targetEnemy = targetEnemy;
  this->hitDamagePoint = hitDamagePoint;
  this->damageInfo = damageInfo;
  this->skillEffects = std::move(skillEffects);
}

// The bullet must be set here; the trail is optional.
void ProjectileMover::SetScaleProjectile(float scale) {
  const engine::Vector3 s{scale, scale, scale};
  projectileBullet->transform()->SetLocalScale(s);
  if (projectileTrail) projectileTrail->transform()->SetLocalScale(s);
}

void ProjectileMover::Start() { baseSpeed = speed; }

void ProjectileMover::OnEnable() {
  // Impact leaves speed at 0, so a reused projectile needs it restored. Until Start has stored
  // baseSpeed, speed is left as it is.
  if (baseSpeed != 0) speed = baseSpeed;
  if (projectileBullet) projectileBullet->SetActive(true);
  if (hit) hit->SetActive(false);
  if (flash) {
    flash->SetActive(true);
    engine::Transform* t = flash->transform();
    t->SetPosition(transform()->position());
    t->SetRotation(engine::Quaternion::identity());
    t->SetRotation(engine::Quaternion::LookRotation(transform()->forward()));
    StartCoroutine(HideFlash());
  }
}

engine::Routine ProjectileMover::HideFlash() {
  co_await engine::WaitForSeconds(VisualDuration(flash.get()));
  // Tested again because the flash can be destroyed during the wait.
  if (flash) flash->SetActive(false);
}

void ProjectileMover::Update() {
  engine::GameObject* target = targetEnemy.get();
  // This comes before the speed test, so losing the target also cuts short a hit visual already
  // playing. Stopping the coroutines keeps HideHit from raising the completion event as well.
  if (!target || !target->activeInHierarchy() || !hitDamagePoint) {
    StopAllCoroutines();
    OnHitPsCompleteEvent.Invoke();
    return;
  }
  if (speed == 0) return;
  const engine::Vector3 aim = hitDamagePoint->position();
  transform()->LookAt(aim);
  // MoveTowards does not overshoot: at speed 10 and a 0.02 s frame the step is 0.2, so from 0.15
  // away it lands on the aim and hits.
  transform()->SetPosition(engine::Vector3::MoveTowards(transform()->position(), aim, speed * engine::Time::deltaTime()));
  if (engine::Vector3::Distance(transform()->position(), aim) < 0.1f) Impact();
}

void ProjectileMover::Impact() {
  if (projectileBullet) projectileBullet->SetActive(false);
  OnCollisionTargetEvent.Invoke();
  // Keeps the next Update from hitting again while the hit visual plays.
  speed = 0;
  if (hit) {
    engine::Transform* t = hit->transform();
    const engine::Vector3 aim = hitDamagePoint->position();
    t->SetPosition(aim);
    hit->SetActive(true);
    if (UseFirePointRotation) {
      t->SetRotation(transform()->rotation() * engine::Quaternion::Euler(0, 180, 0));
    } else if (!(rotationOffset == engine::Vector3{})) {
      t->SetRotation(engine::Quaternion::Euler(rotationOffset));
    } else {
      t->SetRotation(engine::Quaternion::FromToRotation(engine::Vector3::up(), aim));
    }
  }
  StartCoroutine(HideHit());
  engine::GameObject* target = targetEnemy.get();
  auto* getter = target ? target->GetComponent<IModuleGetter>() : nullptr;
  // HP is tested once, before the damage, so a target already at 0 receives neither damage nor
  // effects.
  if (getter && getter->GetStatsModule()->HP() > 0) {
    if (auto* damageTaken = target->GetComponent<IDamageTaken>()) damageTaken->TakeDamage(damageInfo);
    if (skillEffects) getter->GetEffectModule()->AddEffect(*skillEffects);
  }
}

// Without a hit visual the wait is 0 s, and completion is still reported.
engine::Routine ProjectileMover::HideHit() {
  co_await engine::WaitForSeconds(VisualDuration(hit.get()));
  if (hit) hit->SetActive(false);
  OnHitPsCompleteEvent.Invoke();
}

// Listeners are dropped here, so whoever reuses the projectile must subscribe again.
void ProjectileMover::OnDisable() {
  if (flash) flash->SetActive(false);
  if (hit) hit->SetActive(false);
  if (projectileBullet) projectileBullet->SetActive(false);
  OnCollisionTargetEvent.RemoveAll();
  OnHitPsCompleteEvent.RemoveAll();
}

}  // namespace Palvex::Battle
