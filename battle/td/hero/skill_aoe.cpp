/*
 * Runs the hits of a point-area skill: Init copies the skill's values and starts a routine, which
 * waits out the offset time and then calls AttackToMonsters once or repeatedly. Each hit fills one
 * shared collider buffer, and the damage pass and the effect pass both read that buffer, in this
 * order. Destruction is scheduled at Init as well, so the object's lifetime runs beside the
 * routine and is not extended by late hits.
 */
#include "battle/td/hero/skill_aoe.h"

#include <span>

#include "battle/core/battle_define.h"
#include "battle/core/battle_random.h"
#include "battle/core/modules/effect_module.h"
#include "battle/core/particle_timing.h"
#include "battle/td/hero/hero_td_controller.h"
#include "battle/td/monster/monster_td_controller.h"
#include "engine/core/game_object.h"

namespace Palvex::TDBattle {

namespace {

using Battle::Modules::Effect::SkillEffects::SkillEffectDurationInSeconds;
using Battle::Modules::Effect::SkillEffects::SkillEffectList;
using Define::Skill;

// Looks only at the collider's own object, so a collider on a child without the monster component
// counts as no monster.
MonsterTDController* MonsterOf(engine::Collider* c) { return c ? c->gameObject()->GetComponent<MonsterTDController>() : nullptr; }
// A null monster or one without stats reads as 0 HP, which lets callers reject both with the same
// check that rejects the dead.
float CurrentHP(MonsterTDController* m) { return m && m->GetStatsModule() ? m->GetStatsModule()->HP() : 0; }

}  // namespace

// The skill must not be null, as its values are read at once. AfterInit comes last because the
// routines it starts depend on the values set here.
void SkillAOEController::Init(HeroTDController* hero, std::shared_ptr<GameData::Data::UnlockedSkill> skill) {
  heroTDController = hero;
  unlockedSkill = std::move(skill);
  using A = Define::SkillAttribute;
  for (const auto& v : unlockedSkill->SkillAttributeValues()) {
    switch (static_cast<A>(v.SkillAttributeId)) {
      case A::AffectedEnemies:
        affectedEnemies = static_cast<int32_t>(v.Value);
        // The spare room is for colliders that turn out to be dead or no monster: with 4 affected
        // enemies the query can return 12 candidates. Without this attribute the buffer stays
        // empty and nothing can be hit.
        hitColliders.assign(static_cast<size_t>(3 * std::max(affectedEnemies, 0)), nullptr);
        break;
      case A::DMG:
        damage = v.Value;
        break;
      case A::DMGByATK:
        damageByATK = v.Value;
        break;
      case A::DMGByHP:
        damageByHP = v.Value;
        break;
      default:
        break;
    }
  }
  AfterInit();
}

void SkillAOEController::Start() { transform()->SetPosition(transform()->position() + OffsetPosition); }

void SkillAOEController::AfterInit() {
  StartCoroutine(ExecuteOnce());
  AutoDestroy();
}

void SkillAOEController::AutoDestroy() { engine::Destroy(gameObject(), Battle::VisualDuration(gameObject())); }

engine::Routine SkillAOEController::ExecuteOnce() {
  co_await engine::WaitForSeconds(OffsetTimeToExcute);
  AttackToMonsters();
}

void SkillAOEController::AttackToMonsters() {
  ++hits;
  // The buffer is reused by the next hit, so clearing it keeps pointers from an earlier query from
  // lingering past the new count.
  std::fill(hitColliders.begin(), hitColliders.end(), nullptr);
  numHitColliders = engine::Physics::OverlapSphereNonAlloc(transform()->position(), radius, std::span(hitColliders),
                                                           Define::LayerMask(Define::PhysicsLayer::Monster),
                                                           engine::QueryTriggerInteraction::Collide);
  DamageToMonster();
  CreateNAddEffect();
}

// The damage kind is chosen by which value is present, not by its size: a flat DMG of 0 still
// keeps the other two from being used. With ATK 200 and DMGByATK 150 each target takes 300; with
// DMGByHP 25 a monster at 400 HP takes 100.
void SkillAOEController::DamageToMonster() {
  int32_t damaged = 0;
  for (int32_t i = 0; i < numHitColliders && damaged < affectedEnemies; ++i) {
    MonsterTDController* m = MonsterOf(hitColliders[static_cast<size_t>(i)]);
    const float hp = CurrentHP(m);
    if (hp <= 0) continue;
    float amount = 0;
    if (damage) {
      amount = *damage;
    } else if (damageByATK) {
      amount = heroTDController ? heroTDController->GetStatsModule()->ATK() * *damageByATK / 100.0f : 0;
    } else if (damageByHP) {
      amount = hp * *damageByHP / 100.0f;
    }
    if (amount <= 0) continue;
    m->TakeSpellDamage(amount);
    ++damaged;
  }
}

// The placeholders name which of the skill's values the effect receives, so they must match the
// way that skill's values are laid out. A skill without a case here only deals damage.
void SkillAOEController::CreateNAddEffect() {
  auto effect = [this](Define::SkillEffect id, std::vector<std::string> formats) {
    AddEffectToMonster({std::make_shared<SkillEffectDurationInSeconds>(Define::Id(id), unlockedSkill->GetAttributeValues(formats))});
  };
  switch (static_cast<Skill>(skillId())) {
    case Skill::Frostbite:
      effect(Define::SkillEffect::IceSlow, {"{2}", "{3}"});
      break;
    case Skill::HexOfLightning:
    case Skill::ThunderBlast:
    case Skill::MeteorFalls:
    case Skill::LightningBolt:
      if (Battle::BattleRandom::IsLuck(unlockedSkill->GetAttributeValue(Define::Id(Define::SkillAttribute::Chance)).Value)) {
        effect(Define::SkillEffect::ThunderStun, {"{3}"});
      }
      break;
    case Skill::JudgementSurge:
      effect(Define::SkillEffect::ReduceDEF, {"{2}", "{3}"});
      break;
    case Skill::MagicFrozen:
    case Skill::IceCrystal:
      effect(Define::SkillEffect::IceSlow, {"{3}", "{4}"});
      break;
    default:
      break;
  }
}

// HP is read again, so the receivers can differ from those damaged: with a limit of 2 and monsters
// A, B and C in the buffer, if the damage kills A, the effect goes to B and C.
void SkillAOEController::AddEffectToMonster(const SkillEffectList& effects) {
  int32_t given = 0;
  for (int32_t i = 0; i < numHitColliders && given < affectedEnemies; ++i) {
    MonsterTDController* m = MonsterOf(hitColliders[static_cast<size_t>(i)]);
    if (CurrentHP(m) <= 0) continue;
    // Clones keep monsters from sharing one effect instance. If the limit is reached before the
    // last collider, every receiver has a clone and the original goes unused.
    m->GetEffectModule()->AddEffect(i == numHitColliders - 1 ? effects
                                                             : Battle::Modules::Effect::SkillEffects::CloneEffects(effects));
    ++given;
  }
}

// Replaces the base version, so the single hit is not started too. The duration must be set before
// the routine that compares against it.
void SkillAOEContinuousController::AfterInit() {
  const Skill id = static_cast<Skill>(skillId());
  if (id == Skill::JudgementSurge || id == Skill::MagicFrozen || id == Skill::IceCrystal) {
    durationInSeconds = unlockedSkill->GetAttributeValue(std::string_view("{0}")).Value;
  } else {
    durationInSeconds = unlockedSkill->GetAttributeValue(Define::Id(Define::SkillAttribute::DurationInSeconds)).Value;
  }
  StartCoroutine(ExecuteRepeatedly());
  AutoDestroy();
}

// The limit is tested before each hit: a duration of 2 with an interval of 0.5 hits at 0, 0.5, 1
// and 1.5 after the offset, four times in all. Elapsed adds up nominal intervals, so frame timing
// does not change the number of hits. The interval must be above 0 for the limit to be reached.
engine::Routine SkillAOEContinuousController::ExecuteRepeatedly() {
  co_await engine::WaitForSeconds(OffsetTimeToExcute);
  float elapsed = 0;
  while (true) {
    if (durationInSeconds != 0 && elapsed >= durationInSeconds) break;
    AttackToMonsters();
    co_await engine::WaitForSeconds(timeBetweenAttack);
    elapsed += timeBetweenAttack;
  }
}

}  // namespace Palvex::TDBattle
