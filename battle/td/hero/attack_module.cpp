/*
 * Turns a hero towards one monster and carries out its normal attack, either as a hit around that
 * monster or as a pooled projectile. PickMonster sets the shared target, which LookAtMonster and
 * both attacks use and Exit clears. The melee attack calculates one damage value, gathers
 * colliders near the target, damages up to two living monsters and records their buffer indexes.
 * AddEffectToEnemy reads those indexes, so the damage step has to come before the effects. The
 * ranged attack deals nothing itself: it hands the damage and the effects to the projectile.
 */
#include "battle/td/hero/attack_module.h"

#include "battle/core/battle_define.h"
#include "battle/core/particle_timing.h"
#include "battle/core/projectile_mover.h"
#include "battle/td/hero/hero_td_controller.h"
#include "battle/td/monster/monster_td_controller.h"
#include "engine/core/time.h"

namespace Palvex::TDBattle::Hero::Modules::Attack {

using HeroClip = HeroTDController::HeroAnimClipEvent;

namespace {

// The first Attack entry in list order wins and later ones are ignored. A hero without such an
// entry gets a null clip.
std::shared_ptr<engine::AnimationClip> AttackClipOf(const HeroTDController* hero) {
  for (const auto& e : hero->HeroAnimClipEvents) {
    if (e.Type == HeroClip::ClipType::Attack) return e.Clip;
  }
  return nullptr;
}

// A null monster, or one whose stats module is not there, counts as not alive, so callers need no
// null test of their own.
bool Alive(const MonsterTDController* m) { return m && m->MonsterStats() && m->MonsterStats()->HP() > 0; }

MonsterTDController* MonsterOf(engine::Collider* c) { return c ? c->gameObject()->GetComponent<MonsterTDController>() : nullptr; }

}  // namespace

AttackModule::AttackModule(HeroTDController* hero)
    : BaseAttackModule(hero, hero ? hero->GetEffectModule() : nullptr, hero ? hero->GetStatsModule() : nullptr,
                       hero ? hero->HeroAnimator() : nullptr),
      heroName(hero->gameObject()->name()),
      heroTDController(hero),
      heroTransform(hero->transform()),
      animationClip(AttackClipOf(hero)) {}

void AttackModule::Enter() {
  BaseAttackModule::Enter();
  if (!target) PickMonster();
}

void AttackModule::Exit() {
  BaseAttackModule::Exit();
  target = nullptr;
}

void AttackModule::AddEffectToSelf(const SkillEffectList& effects) { heroTDController->GetEffectModule()->AddEffect(effects); }

void AttackModule::PickMonster() {
  const auto& list = heroTDController->ListMonsters();
  // The hero appends monsters as they come into range, so the front is the listed monster that
  // entered first, not the nearest one.
  target = list.empty() ? nullptr : list.front();
}

MonsterTDController* AttackModule::GetTarget() const { return target.get(); }

bool AttackModule::TargetAlive() const { return Alive(target.get()); }

void AttackModule::LookAtMonster() {
  MonsterTDController* monster = target.get();
  if (!Alive(monster)) return;
  engine::Transform* t = heroTransform;
  const engine::Vector3 d = monster->OwnTransform()->position() - t->position();
  // A zero vector gives LookRotation no direction, so a hero standing exactly on the monster keeps
  // its rotation.
  if (d.sqrMagnitude() == 0) return;
  // At a frame time of 0.02 s the factor is 0.1, a tenth of the remaining turn, so the hero turns
  // fast at first and then eases in.
  t->SetRotation(engine::Quaternion::Slerp(t->rotation(), engine::Quaternion::LookRotation(d), engine::Time::deltaTime() * 5.0f));
}

// --- Melee ---

AttackMeleeModule::AttackMeleeModule(HeroMeleeTDController* hero) : AttackModule(hero), heroMeleeTDController(hero) {}

void AttackMeleeModule::Attack() {
  if (!TargetAlive()) return;
  // The position is copied once and the rest of the hit works from it, so a change of target while
  // damage is dealt does not move the hit.
  const engine::Vector3 at = target->transform()->position();
  // The visual is optional: when the pool returns none, sound, damage and effects still follow.
  if (engine::GameObject* hitPs = heroMeleeTDController->hitObjectPooler.GetPooledObject()) {
    hitPs->transform()->SetPosition(at);
    hitPs->transform()->SetRotation(engine::Quaternion::FromToRotation(engine::Vector3::up(), at));
    hitPs->SetActive(true);
    heroMeleeTDController->StartCoroutine(BackToPool(hitPs, Battle::VisualDuration(hitPs)));
  }
  if (engine::AudioSource* sound = heroMeleeTDController->AudioAttack()) sound->Play();
  // Calculated once per attack, so both monsters hit are given the same damage value.
  Battle::DamageInfo damage = statsModule->CalculateDMG();
  hitColliders.fill(nullptr);
  numHitColliders = engine::Physics::OverlapSphereNonAlloc(at, kHitRadius, hitColliders,
                                                           Define::LayerMask(Define::PhysicsLayer::Monster),
                                                           engine::QueryTriggerInteraction::Collide);
  ChangeDmgByActivationSkill(*heroMeleeTDController->ActivationSkill(), damage);
  // Has to run before the effects step, because it records which buffer entries were hit and
  // AddEffectToEnemy works from that record.
  DamageToEnemy(damage);
  CreateNAddEffectByActivationSkill(*heroMeleeTDController->ActivationSkill(), damage);
}

engine::Routine AttackMeleeModule::BackToPool(engine::GameObject* hitPs, float seconds) {
  // The visual may be destroyed during the wait, so it is held by a Ref that is tested before use.
  // Deactivating it is all that is done to return it.
  engine::Ref<engine::GameObject> visual(hitPs);
  co_await engine::WaitForSeconds(seconds);
  if (visual) visual->SetActive(false);
}

void AttackMeleeModule::DamageToEnemy(Battle::DamageInfo damageInfo) {
  // Cleared first, so an attack that hits nobody leaves no indexes from the one before.
  indexOfEnemiesInHitColliders = {-1, -1};
  int32_t damaged = 0;
  // Entries without a living monster use up no hit. If entry 0 is dead, 1 alive, 2 has no monster
  // and 3 is alive, the stored indexes are {1, 3}; with a single living monster at 4 they are {4,
  // -1}.
  for (int32_t i = 0; i < numHitColliders && damaged < numEnemiesHitPer1Attack; ++i) {
    MonsterTDController* m = MonsterOf(hitColliders[static_cast<size_t>(i)]);
    if (!Alive(m)) continue;
    m->TakeDamage(damageInfo);
    indexOfEnemiesInHitColliders[static_cast<size_t>(damaged++)] = i;
  }
}

void AttackMeleeModule::AddEffectToEnemy(const SkillEffectList& effects) {
  for (int32_t index : indexOfEnemiesInHitColliders) {
    if (index < 0) continue;
    MonsterTDController* m = MonsterOf(hitColliders[static_cast<size_t>(index)]);
    if (!Alive(m)) continue;
    // The two stored indexes differ, so at most one monster receives the original effects and the
    // other gets a clone. With 4 colliders and indexes {1, 3}, entry 3 takes the original and
    // entry 1 a clone.
    m->GetEffectModule()->AddEffect(index == numHitColliders - 1 ? effects : Battle::Modules::Effect::SkillEffects::CloneEffects(effects));
  }
}

// --- Ranged ---

AttackRangedModule::AttackRangedModule(HeroRangedTDController* hero) : AttackModule(hero), heroRangedTDController(hero) {}

void AttackRangedModule::Attack() {
  if (!TargetAlive()) return;
  Battle::ProjectileMover* projectile = heroRangedTDController->ProjectileObjectPooler->GetPooledObject();
  engine::Transform* fire = heroRangedTDController->FirePoint ? heroRangedTDController->FirePoint->transform()
                                                              : heroRangedTDController->transform();
  projectile->transform()->SetPosition(fire->position());
  projectile->transform()->SetRotation(fire->rotation());
  projectile->gameObject()->SetActive(true);
  const Battle::DamageInfo damage = statsModule->CalculateDMG();
  // Built from the same damage value that the projectile carries, then moved into it, so effects
  // is not to be used after Init.
  auto effects = CreateSkillEffect(*heroRangedTDController->ActivationSkill(), damage);
  engine::Transform* hitPoint = target->HitDamagePoint ? target->HitDamagePoint->transform() : target->transform();
  projectile->Init(heroRangedTDController->BattleObsMng, target->gameObject(), hitPoint, damage, std::move(effects));
  // The impact may finish after the hero or the projectile has been destroyed. The callback
  // therefore holds Refs and does nothing if either is gone.
  engine::Ref<HeroRangedTDController> hero(heroRangedTDController);
  engine::Ref<Battle::ProjectileMover> shot(projectile);
  projectile->OnHitPsCompleteEvent.Add([hero, shot] {
    if (hero && shot) hero->ProjectileObjectPooler->SetBackToPool(shot.get());
  });
}

}  // namespace Palvex::TDBattle::Hero::Modules::Attack
