/*
 * Casts a hero's one arena skill and runs its cool-down, two steps that the caller starts
 * separately. CastSpell picks a case by skill id and builds it from small helpers for direct
 * damage, timed effects, visual effects on a fighter and projectiles, with the numbers read from
 * the unlocked skill. Prefabs load asynchronously, so the completion callbacks hold references
 * that turn null when a fighter is destroyed, and they check them before use. Handles are kept in
 * loads, so that whatever is still held is released with the module.
 */
#include "battle/vs/hero/hero_cast_spell_module.h"

#include <algorithm>
#include <cmath>

#include "battle/core/battle_define.h"
#include "battle/core/battle_random.h"
#include "battle/core/modules/activation_skill_module.h"
#include "battle/core/modules/effect_module.h"
#include "battle/core/modules/stats_module.h"
#include "battle/core/particle_timing.h"
#include "battle/core/projectile_mover.h"
#include "battle/vs/hero/hero_vs_controller.h"
#include "battle/vs/skill_bar.h"
#include "engine/base/exceptions.h"
#include "engine/media/particles.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/tables/hero_tables.h"

namespace Palvex::Battle::VSBattle::Hero {

using Battle::Modules::Effect::SkillEffects::SkillEffectDurationInSeconds;
using Battle::Modules::Effect::SkillEffects::SkillEffectList;
using Define::Id;
using Define::Skill;
using Define::SkillAttribute;
using Define::SkillEffect;

CastSpellModule::CastSpellModule(HeroVSController* heroVSController, UnlockedSkillPtr unlockedSkill)
    : VSBattle::CastSpellModule(std::move(unlockedSkill)), heroVSController(heroVSController) {
  if (!heroVSController) throw engine::ArgumentNullException("heroABController");
  // Read through unlockedSkill_, because the constructor's parameter has been moved into the base
  // and is null by now. The value is kept, so each cool-down of this module lasts equally long.
  timeCountdown = unlockedSkill_->GetAttributeValue(Id(SkillAttribute::AbilityCountdown)).Value;
}

CastSpellModule::~CastSpellModule() { ReleaseLoads(); }

void CastSpellModule::ReleaseLoads() {
  // Covers loads that have not finished as well as effects still showing; clearing the list makes
  // a second call do nothing.
  for (const auto& load : loads) load.Release();
  loads.clear();
}

void CastSpellModule::Enter() { heroVSController->VSAnimator()->SetSpeed(1); }

// --- Cool-down ---

void CastSpellModule::StartCountdownSkill() {
  // Only team 1 is shown on the skill bar. A missing bar skips the display alone; the cool-down
  // below runs for both teams.
  if (heroVSController->Team() == 1) {
    if (IArenaSkillBar* bar = FindArenaSkillBar()) bar->StartCountdownSkill(heroVSController->HeroId(), timeCountdown);
  }
  isWaitCountdown = true;
  // An earlier cool-down has to be stopped, or it would clear the flag too soon. With 10 seconds
  // and a restart at second 6, the old routine would end the wait at second 10 instead of 16.
  if (countdownRt.IsValid()) heroVSController->StopCoroutine(countdownRt);
  countdownRt = heroVSController->StartCoroutine(CountdownSkillRt());
}

engine::Routine CastSpellModule::CountdownSkillRt() {
  co_await engine::WaitForSeconds(timeCountdown);
  isWaitCountdown = false;
}

// --- Building blocks ---

float CastSpellModule::Value(SkillAttribute attribute) const {
  return unlockedSkill_->GetAttributeValue(Id(attribute)).Value;
}

DamageInfo CastSpellModule::SpellDamage() const {
  return heroVSController->GetStatsModule()->CalculateDMGByPercentATK(Value(SkillAttribute::DMGByATK),
                                                                      Define::DamageType::Spell);
}

bool CastSpellModule::ChanceRoll() const { return BattleRandom::IsLuck(Value(SkillAttribute::Chance)); }

// Makes a new effect object on each call. The format strings pick the skill's attribute values by
// placeholder, such as "{2}" alone for the stun of DeadlySlash.
SkillEffectList CastSpellModule::Timed(SkillEffect effect, const std::vector<std::string>& formats) const {
  return {std::make_shared<SkillEffectDurationInSeconds>(Id(effect), unlockedSkill_->GetAttributeValues(formats))};
}

SkillEffectList CastSpellModule::Both(SkillEffectList a, SkillEffectList b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Null when the hero has no target and also when the target object carries no VSController.
VSController* CastSpellModule::Target() const {
  engine::GameObject* target = heroVSController->TargetEnemy();
  return target ? target->GetComponent<VSController>() : nullptr;
}

bool CastSpellModule::Living(VSController* fighter) {
  // The order matters: HP is read only after the pointer and IsAlive have been checked. Exactly 0
  // HP counts as not living.
  return fighter && fighter->IsAlive() && fighter->GetStatsModule()->HP() > 0;
}

void CastSpellModule::DamageTo(VSController* enemy, DamageInfo damage) {
  if (Living(enemy)) enemy->TakeSpellDamage(damage.FinalDamage);
}

// The first living enemy receives the list itself and later ones receive clones, so no two
// fighters share an effect object. With three living enemies, that makes one original and two
// clones.
void CastSpellModule::EffectTo(VSController* enemy, const SkillEffectList& effects, bool& handedOut) {
  // Tested again after the damage: if the hit of DeadlySlash brings the target to 0 HP, its stun
  // is dropped. Returning here also leaves handedOut untouched, so the original goes to the next
  // living enemy.
  if (!Living(enemy)) return;
  enemy->GetEffectModule()->AddEffect(handedOut ? Battle::Modules::Effect::SkillEffects::CloneEffects(effects)
                                                : effects);
  handedOut = true;
}

void CastSpellModule::EffectToSelf(const SkillEffectList& effects) {
  heroVSController->GetEffectModule()->AddEffect(effects);
}

const std::string& CastSpellModule::SkillAddress() const {
  return GameData::HeroManager::GetDF_Skill(unlockedSkill_->SkillId()).Prefab;
}

// Takes the handle by value, since the routine goes on waiting after the callback that started it
// has returned.
engine::Routine CastSpellModule::ReleaseAfter(engine::AssetHandle<engine::GameObject*> load, float seconds) {
  co_await engine::WaitForSeconds(seconds);
  load.Release();
}

void CastSpellModule::InstantiateSkillFx(VSController* fighter, Placement placement) {
  // Forgets handles that are no longer valid, so the list does not grow with each cast.
  std::erase_if(loads, [](const auto& load) { return !load.IsValid(); });
  auto load = engine::Assets::InstantiateAsync(SkillAddress());
  loads.push_back(load);
  engine::Ref<VSController> on(fighter);
  engine::Ref<HeroVSController> hero(heroVSController);
  load.OnCompleted([on, hero, placement](const engine::AssetHandle<engine::GameObject*>& done) {
    engine::GameObject* fx = done.Status() == engine::AsyncOperationStatus::Succeeded ? done.Result() : nullptr;
    if (!fx) return;
    // The fighter or the hero may be destroyed while the prefab loads. The new object is then
    // released at once, as nothing else would place it or time its end.
    if (!on || !hero) {
      done.Release();
      return;
    }
    engine::Transform* t = fx->transform();
    t->SetParent(on->transform(), false);
    // A placement field left empty keeps the prefab's own offset or rotation.
    if (placement.localPosition) t->SetLocalPosition(*placement.localPosition);
    if (placement.localEulerAngles) t->SetLocalRotation(engine::Quaternion::Euler(*placement.localEulerAngles));
    float seconds = 0;
    // A given time wins over the particle system's duration. If DurationInSeconds is 5, the shield
    // of BlackShield stays 5 seconds even when its particles are set to 2. With neither source the
    // wait is 0 seconds.
    if (placement.seconds) {
      seconds = *placement.seconds;
    } else if (auto* ps = fx->GetComponentInChildren<engine::ParticleSystem>(true)) {
      seconds = ps->main().duration;
    }
    on->StartCoroutine(ReleaseAfter(done, seconds));
  });
}

void CastSpellModule::CastProjectileToTarget(VSController* enemy, float scale, DamageInfo damage,
                                             std::optional<SkillEffectList> effects) {
  if (!enemy) return;
  std::erase_if(loads, [](const auto& load) { return !load.IsValid(); });
  engine::Transform* fire = heroVSController->FirePointTransform();
  // Position and rotation are taken at the cast, not when the load completes, so the shot starts
  // where the fire point was even if the hero has moved since. The damage is likewise fixed at the
  // cast.
  const engine::Vector3 position = fire->position();
  const engine::Quaternion rotation = fire->rotation();
  auto load = engine::Assets::InstantiateAsync(SkillAddress());
  loads.push_back(load);
  engine::Ref<VSController> target(enemy);
  ObserverManager* observers = heroVSController->BattleObsMng;
  load.OnCompleted([target, position, rotation, scale, damage, effects,
                    observers](const engine::AssetHandle<engine::GameObject*>& done) {
    engine::GameObject* shot = done.Status() == engine::AsyncOperationStatus::Succeeded ? done.Result() : nullptr;
    if (!shot) return;
    auto* mover = shot->GetComponent<ProjectileMover>();
    // Without a target to fly to or a mover to carry it, the shot is released instead of being
    // left in the scene.
    if (!target || !mover) {
      done.Release();
      return;
    }
    shot->transform()->SetPositionAndRotation(position, rotation);
    // Callers pass 1 to keep the prefab's size; FrozenArrow passes 3, LightBullets 2 and
    // BlackFireball 1.5.
    if (scale > 1) mover->SetScaleProjectile(scale);
    // A fighter without a hit point is aimed at by its own transform.
    engine::Transform* aim = target->HitDamagePoint ? target->HitDamagePoint->transform() : target->transform();
    mover->Init(observers, target->gameObject(), aim, damage, effects);
    // Activated after Init, so a prefab stored inactive starts with its target and damage in
    // place.
    shot->SetActive(true);
    // A shot has no time limit here: its handle is released when the mover reports that the hit
    // particles are done.
    mover->OnHitPsCompleteEvent.Add([done] { done.Release(); });
  });
}

// --- The skills ---

void CastSpellModule::CastSpell() {
  using V = engine::Vector3;
  // Looked up once for the whole cast. The cases that need an enemy return on null before they
  // show or change anything.
  VSController* target = Target();
  VSController* self = heroVSController;
  bool handedOut = false;
  switch (static_cast<Skill>(unlockedSkill_->SkillId())) {
    case Skill::DeadlySlash:
      if (!target) return;
      InstantiateSkillFx(target);
      DamageTo(target, SpellDamage());
      if (ChanceRoll()) EffectTo(target, Timed(SkillEffect::ThunderStun, {"{2}"}), handedOut);
      return;
    case Skill::FrostAbsorption:
      InstantiateSkillFx(self, {V::up() * 0.78f, std::nullopt, Value(SkillAttribute::DurationInSeconds)});
      EffectToSelf(Timed(SkillEffect::BonusDEF, {"{0}", "{1}"}));
      return;
    case Skill::LightningOfLuck:
      InstantiateSkillFx(self);
      // The skill is registered with the activation module together with its "{0}" value; this
      // case deals no damage itself.
      heroVSController->GetActivationSkillModule()->AddActivationSkill(
          unlockedSkill_, unlockedSkill_->GetAttributeValue(std::string_view("{0}")).Value);
      return;
    case Skill::HeatAbsorption:
      InstantiateSkillFx(self);
      EffectToSelf(Timed(SkillEffect::BonusATK, {"{0}", "{1}"}));
      return;
    case Skill::QuickGunner:
    case Skill::LightningAndSword:
      InstantiateSkillFx(self);
      EffectToSelf(Timed(SkillEffect::BonusATKSpeed, {"{0}", "{1}"}));
      return;
    case Skill::LightningBridge: {
      if (!target) return;
      // The stun is rolled at the cast and travels with the projectile, so it is already settled
      // before the hit.
      const bool stun = ChanceRoll();
      CastProjectileToTarget(target, 1, SpellDamage(),
                             stun ? std::optional(Timed(SkillEffect::ThunderStun, {"{2}"})) : std::nullopt);
      return;
    }
    case Skill::ConnectionWithNature:
      // With no ally found, neither the heal nor the effect happens.
      if (VSController* ally = heroVSController->FindAllyLowestHP()) {
        ally->HealHPByPercentBaseHP(Value(SkillAttribute::HealHP));
        InstantiateSkillFx(ally);
      }
      return;
    case Skill::EnergyWave: {
      InstantiateSkillFx(self);
      const std::vector<VSController*> around = heroVSController->GetEnemiesAroundMe(2.5f);
      // Computed once, so the enemies around the hero are all dealt the same damage.
      const DamageInfo damage = SpellDamage();
      for (VSController* enemy : around) DamageTo(enemy, damage);
      // One roll decides for the whole group: either each enemy still living after the damage gets
      // ReduceATK, or none does.
      if (ChanceRoll()) {
        const SkillEffectList effects = Timed(SkillEffect::ReduceATK, {"{2}", "{3}"});
        for (VSController* enemy : around) EffectTo(enemy, effects, handedOut);
      }
      return;
    }
    case Skill::CurseOfTreeRoots:
      if (!target) return;
      InstantiateSkillFx(target);
      EffectTo(target, Timed(SkillEffect::ReduceDEF, {"{0}", "{1}"}), handedOut);
      return;
    case Skill::FrozenArrow:
      if (!target) return;
      CastProjectileToTarget(target, 3, SpellDamage(), Timed(SkillEffect::ReduceATKSpeed, {"{1}", "{2}"}));
      return;
    case Skill::ChaosArrows:
      for (VSController* enemy : heroVSController->GetRandomEnemies(4)) {
        // Damage is calculated anew for each arrow, unlike in the area skills.
        if (Living(enemy)) CastProjectileToTarget(enemy, 1, SpellDamage(), std::nullopt);
      }
      return;
    case Skill::LightBullets:
      if (!target) return;
      CastProjectileToTarget(target, 2, SpellDamage(), std::nullopt);
      return;
    case Skill::LifeSummoning:
      InstantiateSkillFx(self);
      EffectToSelf(Timed(SkillEffect::HealHP, {"{0}", "{1}"}));
      return;
    case Skill::DefensePosture:
      InstantiateSkillFx(self);
      // Both effects draw on "{2}", so changing that one attribute alters the DEF bonus and the
      // ATK cut together.
      EffectToSelf(Both(Timed(SkillEffect::BonusDEF, {"{0}", "{2}"}), Timed(SkillEffect::ReduceATK, {"{1}", "{2}"})));
      return;
    case Skill::SacrificeForRecovery:
      // The hero pays before the allies are healed. The absolute value accepts either sign: a
      // stored -20 and a stored 20 both cost 20 percent of current HP.
      heroVSController->TakeSpellDamageByPercentHPCurrent(std::fabs(Value(SkillAttribute::DecreaseHP)));
      for (const auto& ref : heroVSController->Allies()) {
        VSController* ally = ref.get();
        if (!Living(ally)) continue;
        InstantiateSkillFx(ally);
        ally->HealHPByPercentBaseHP(Value(SkillAttribute::HealHP));
      }
      return;
    case Skill::BlackShield:
      InstantiateSkillFx(self, {V::up() * 0.78f, std::nullopt, Value(SkillAttribute::DurationInSeconds)});
      EffectToSelf(Timed(SkillEffect::ImmuneToDamage, {"{0}", "{1}"}));
      return;
    case Skill::HardAsSteel:
      InstantiateSkillFx(self);
      EffectToSelf(Timed(SkillEffect::BonusDEF, {"{0}", "{1}"}));
      return;
    case Skill::StormSlash:
      if (!target) return;
      InstantiateSkillFx(self, {V::up() * 0.94f, V(-9.669f, 5.617f, -64.391f), std::nullopt});
      DamageTo(target, SpellDamage());
      // This bonus goes to the hero, so it does not depend on the target surviving the hit.
      if (ChanceRoll()) EffectToSelf(Timed(SkillEffect::BonusATKSpeed, {"{2}", "{3}"}));
      return;
    case Skill::JumpingScratch:
      if (!target) return;
      InstantiateSkillFx(target);
      DamageTo(target, SpellDamage());
      if (ChanceRoll()) {
        // A single roll grants the stun and the DEF cut together, and both use "{3}".
        EffectTo(target, Both(Timed(SkillEffect::ThunderStun, {"{3}"}), Timed(SkillEffect::ReduceDEF, {"{2}", "{3}"})),
                 handedOut);
      }
      return;
    case Skill::SwordTransparent:
      if (!target) return;
      InstantiateSkillFx(self, {V::up() * 2.0f, V(-10, 5, 129.324f), std::nullopt});
      DamageTo(target, SpellDamage());
      if (ChanceRoll()) EffectTo(target, Timed(SkillEffect::ReduceATKSpeed, {"{2}", "{3}"}), handedOut);
      return;
    case Skill::EarthquakeShaking: {
      InstantiateSkillFx(self);
      const DamageInfo damage = SpellDamage();
      for (VSController* enemy : heroVSController->GetEnemiesAroundMe(2.5f)) DamageTo(enemy, damage);
      return;
    }
    case Skill::Iceland:
      for (VSController* enemy : heroVSController->GetRandomEnemies(2)) {
        if (!Living(enemy)) continue;
        InstantiateSkillFx(enemy);
        // Timed builds a separate list for each enemy here, so the flag starts afresh and no clone
        // is needed.
        bool own = false;
        EffectTo(enemy, Timed(SkillEffect::ReduceATKSpeed, {"{0}", "{1}"}), own);
      }
      return;
    case Skill::RotatingSlash: {
      const std::vector<VSController*> around = heroVSController->GetEnemiesAroundMe(2.5f);
      // A zero rotation is not the same as an empty one: it overrides the rotation stored in the
      // prefab.
      InstantiateSkillFx(self, {V::up() * 1.0f, V(0, 0, 0), std::nullopt});
      const DamageInfo damage = SpellDamage();
      for (VSController* enemy : around) DamageTo(enemy, damage);
      return;
    }
    case Skill::BlackFireball:
      if (!target) return;
      CastProjectileToTarget(target, 1.5f, SpellDamage(), std::nullopt);
      return;
    // A skill id without a case casts nothing and raises no error.
    default:
      return;
  }
}

}  // namespace Palvex::Battle::VSBattle::Hero
