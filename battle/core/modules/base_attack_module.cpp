/*
 * Applies an attacker's active skills to a hit and paces the attack animation. The skill-specific
 * behaviour sits in a rule table: CreateSkillEffect looks up each active skill, decides whether
 * its rule fires and builds the effects, and CreateNAddEffectByActivationSkill hands them to the
 * virtual methods for attacker or target. Separately, Enter subscribes to effect changes so that
 * the animator speed and the wait after the clip are worked out again after each one, until Exit.
 */
#include "battle/core/modules/base_attack_module.h"

#include <string>
#include <vector>

#include "battle/core/battle_define.h"
#include "battle/core/battle_random.h"
#include "battle/core/modules/activation_skill_module.h"
#include "battle/core/modules/effect_module.h"
#include "battle/core/modules/stats_module.h"
#include "engine/animation/animator.h"
#include "engine/base/exceptions.h"
#include "engine/core/component.h"

namespace Palvex::Battle::Modules {

using Define::Id;
using Define::Skill;
using Effect::SkillEffects::SkillEffectDurationInSeconds;

namespace {

constexpr int32_t kChance = Id(Define::SkillAttribute::Chance);
constexpr int32_t kBonusDMG = Id(Define::SkillAttribute::BonusDMG);

std::shared_ptr<SkillEffectDurationInSeconds> Timed(const GameData::Data::UnlockedSkill& skill, Define::SkillEffect id,
                                                    const std::vector<std::string>& formats) {
  return std::make_shared<SkillEffectDurationInSeconds>(Id(id), skill.GetAttributeValues(formats));
}

// The on-hit rules: when each fires and the timed effects it makes, with the formats of their values.
enum class Fires { Always, OnChance, OnChanceOfFirstValue, OnCriticalHit };
struct OnHitRule {
  Skill skill;
  Fires when;
  std::vector<std::pair<Define::SkillEffect, std::vector<std::string>>> effects;
};

// Gives null for a skill without an on-hit effect. The table is static and built on the first
// call, so the returned pointer stays valid after the call.
const OnHitRule* RuleOf(int32_t skillId) {
  using E = Define::SkillEffect;
  static const std::vector<OnHitRule> rules = {
      {Skill::LightningOfLuck, Fires::OnChance, {{E::ThunderStun, {"{2}"}}}},
      {Skill::EnergyWave, Fires::Always, {{E::ReduceATKSpeed, {"{2}", "{3}"}}}},
      {Skill::MagicFromTheRoots, Fires::OnChance, {{E::ReduceATK, {"{1}", "{2}"}}}},
      {Skill::IceBow, Fires::OnChanceOfFirstValue, {{E::IceSlow, {"{2}", "{3}"}}}},
      {Skill::ArmorPiercingFrostArrows, Fires::OnChance, {{E::ReduceDEF, {"{1}", "{2}"}}}},
      {Skill::BlackMagic, Fires::OnCriticalHit, {{E::BonusATK, {"{0}", "{2}"}}, {E::BonusDEF, {"{1}", "{2}"}}}},
      {Skill::SharpClaws, Fires::OnChance, {{E::BonusATKSpeed, {"{1}", "{2}"}}}},
      {Skill::AttackFreezing, Fires::OnChance, {{E::ReduceATKSpeed, {"{1}", "{2}"}}}},
  };
  for (const OnHitRule& rule : rules) {
    if (Id(rule.skill) == skillId) return &rule;
  }
  return nullptr;
}

bool IsOneOf(int32_t skillId, std::initializer_list<Skill> skills) {
  for (Skill s : skills) {
    if (skillId == Id(s)) return true;
  }
  return false;
}

}  // namespace

BaseAttackModule::BaseAttackModule(engine::Component* monoBehaviour, Effect::EffectModule* effectModule,
                                   Stats::StatsModule* statsModule, engine::Animator* animator)
    : monoBehaviour(monoBehaviour), effectModule(effectModule), statsModule(statsModule), Animator(animator) {
  if (!monoBehaviour) throw engine::ArgumentNullException("monoBehaviour");
  if (!effectModule) throw engine::ArgumentNullException("effectModule");
  if (!statsModule) throw engine::ArgumentNullException("statsModule");
  if (!animator) throw engine::ArgumentNullException("animator");
}

BaseAttackModule::~BaseAttackModule() = default;

// Must be paired with Exit: a second Enter would overwrite the tokens, and the first pair of
// listeners could no longer be removed. The listeners capture this, so Exit also has to come
// before the module is destroyed.
void BaseAttackModule::Enter() {
  addToken_ = effectModule->OnAddNewEffectEvent.Add([this](engine::GameObject* g, int32_t id) { OnEffectChanged(g, id); });
  removeToken_ =
      effectModule->OnRemoveEffectEvent.Add([this](engine::GameObject* g, int32_t id) { OnEffectChanged(g, id); });
  // The events report later changes only, so the speed in force now has to be applied here.
  SetAnimatorSpeed(statsModule->ATKSpeed());
}

void BaseAttackModule::Exit() {
  effectModule->OnAddNewEffectEvent.Remove(addToken_);
  effectModule->OnRemoveEffectEvent.Remove(removeToken_);
  addToken_ = removeToken_ = 0;
}

void BaseAttackModule::ChangeDmgByActivationSkill(const ActivationSkill::ActivationSkillModule& activationSkillModule,
                                                  DamageInfo& damageInfo) {
  for (const auto& skill : activationSkillModule.ActivationSkills()) {
    if (skill->SkillId() != Id(Skill::SuddenLightning)) continue;
    if (BattleRandom::IsLuck(skill->GetAttributeValue(kChance).Value)) {
      // The percentage is taken of the current FinalDamage, not of the original: two successes of
      // 50 percent turn 200 into 300 and then 450.
      damageInfo.FinalDamage += skill->GetAttributeValue(kBonusDMG).Value * damageInfo.FinalDamage / 100.0f;
    }
  }
}

// Chances are rolled one by one in list order and the search ends at the first success, so skills
// behind it make no roll. Moving an entry in the list therefore changes both which skill wins and
// how many rolls a hit uses.
std::optional<SkillEffectList> BaseAttackModule::CreateSkillEffect(
    const ActivationSkill::ActivationSkillModule& activationSkillModule, const DamageInfo& damageInfo) {
  for (const auto& skill : activationSkillModule.ActivationSkills()) {
    const OnHitRule* rule = RuleOf(skill->SkillId());
    // An active skill without a rule, such as SuddenLightning, is passed over without a roll.
    if (!rule) continue;
    bool fires = false;
    switch (rule->when) {
      case Fires::Always:
        fires = true;
        break;
      case Fires::OnChance:
        fires = BattleRandom::IsLuck(skill->GetAttributeValue(kChance).Value);
        break;
      case Fires::OnChanceOfFirstValue:
        // The explicit string_view looks the value up by its format instead of by attribute id.
        fires = BattleRandom::IsLuck(skill->GetAttributeValue(std::string_view("{1}")).Value);
        break;
      case Fires::OnCriticalHit:
        fires = damageInfo.DamageType == Define::DamageType::Attaci_Critical;
        break;
    }
    if (!fires) continue;
    SkillEffectList effects;
    // A rule may make several effects, as BlackMagic does; they stay in one list and are routed
    // together.
    for (const auto& [effectId, formats] : rule->effects) effects.push_back(Timed(*skill, effectId, formats));
    return effects;
  }
  return std::nullopt;
}

void BaseAttackModule::CreateNAddEffectByActivationSkill(
    const ActivationSkill::ActivationSkillModule& activationSkillModule, const DamageInfo& damageInfo) {
  // Called once per hit, so the chances are not rolled again for each routing below.
  const std::optional<SkillEffectList> effects = CreateSkillEffect(activationSkillModule, damageInfo);
  if (!effects) return;
  bool handedOut = false;
  // Each holder gets its own instances: the first routing passes the effects made, later ones clones.
  auto next = [&]() -> SkillEffectList {
    if (!handedOut) {
      handedOut = true;
      // Copies the list but not the effects in it, which are shared pointers. Handing it out twice
      // would let two holders share one instance, and a later OverrideEffect on it would change
      // both.
      return *effects;
    }
    return Effect::SkillEffects::CloneEffects(*effects);
  };
  // A copy: routing may run listeners that change the active skills.
  const auto skills = activationSkillModule.ActivationSkills();
  // Looks at which skills are active, not at which one fired: with 31 and 36 active, the target
  // gets the effects twice, as the originals and then as clones.
  for (const auto& skill : skills) {
    const int32_t id = skill->SkillId();
    if (IsOneOf(id, {Skill::BlackMagic, Skill::SharpClaws})) {
      AddEffectToSelf(next());
    } else if (IsOneOf(id, {Skill::LightningOfLuck, Skill::EnergyWave, Skill::MagicFromTheRoots, Skill::IceBow,
                            Skill::ArmorPiercingFrostArrows, Skill::AttackFreezing})) {
      AddEffectToEnemy(next());
    }
  }
}

// Needs a non-zero atkSpeed, which is a divisor here. For a clip of 0.6 s, atkSpeed 1 gives a =
// 0.6: speed 1 and a wait of 0.4 s. AtkSpeed 2 gives a = 1.2: the clip plays at 1.2, lasts 0.5 s
// and leaves no wait. Without a clip the length is 0 and the whole interval becomes waiting time.
// AnimationClip is pure virtual, so this can't be called from the base constructor.
void BaseAttackModule::SetAnimatorSpeed(float atkSpeed) {
  const auto clip = AnimationClip();
  const float length = clip ? clip->length() : 0.0f;
  const float a = atkSpeed * length;
  if (a < 1) {
    Animator->SetSpeed(1);
    timeWaitToAttack = 1.0f / atkSpeed - length;
  } else {
    timeWaitToAttack = 0;
    Animator->SetSpeed(a);
  }
}

// The arguments are ignored: the speed is read afresh from the stats module, so it doesn't matter
// which effect changed.
void BaseAttackModule::OnEffectChanged(engine::GameObject*, int32_t) { SetAnimatorSpeed(statsModule->ATKSpeed()); }

}  // namespace Palvex::Battle::Modules
