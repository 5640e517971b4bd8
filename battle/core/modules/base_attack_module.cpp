#include "battle/core/modules/base_attack_module.h"

#include <string>
#include <vector>

#include "battle/core/battle_define.h"
#include "battle/core/battle_random.h"
#include "battle/core/modules/activation_skill_module.h"
#include "battle/core/modules/effect_module.h"
#include "battle/core/modules/stats_module.h"
#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/core/exceptions.h"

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

void BaseAttackModule::Enter() {
  addToken_ = effectModule->OnAddNewEffectEvent.Add([this](engine::GameObject* g, int32_t id) { OnEffectChanged(g, id); });
  removeToken_ =
      effectModule->OnRemoveEffectEvent.Add([this](engine::GameObject* g, int32_t id) { OnEffectChanged(g, id); });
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
      damageInfo.FinalDamage += skill->GetAttributeValue(kBonusDMG).Value * damageInfo.FinalDamage / 100.0f;
    }
  }
}

std::optional<SkillEffectList> BaseAttackModule::CreateSkillEffect(
    const ActivationSkill::ActivationSkillModule& activationSkillModule, const DamageInfo& damageInfo) {
  using Define::SkillEffect;
  for (const auto& skillPtr : activationSkillModule.ActivationSkills()) {
    const auto& skill = *skillPtr;
    switch (static_cast<Skill>(skill.SkillId())) {
      case Skill::LightningOfLuck:
        if (BattleRandom::IsLuck(skill.GetAttributeValue(kChance).Value)) {
          return SkillEffectList{Timed(skill, SkillEffect::ThunderStun, {"{2}"})};
        }
        break;
      case Skill::EnergyWave:
        return SkillEffectList{Timed(skill, SkillEffect::ReduceATKSpeed, {"{2}", "{3}"})};
      case Skill::MagicFromTheRoots:
        if (BattleRandom::IsLuck(skill.GetAttributeValue(kChance).Value)) {
          return SkillEffectList{Timed(skill, SkillEffect::ReduceATK, {"{1}", "{2}"})};
        }
        break;
      case Skill::IceBow:
        if (BattleRandom::IsLuck(skill.GetAttributeValue(std::string_view("{1}")).Value)) {
          return SkillEffectList{Timed(skill, SkillEffect::IceSlow, {"{2}", "{3}"})};
        }
        break;
      case Skill::ArmorPiercingFrostArrows:
        if (BattleRandom::IsLuck(skill.GetAttributeValue(kChance).Value)) {
          return SkillEffectList{Timed(skill, SkillEffect::ReduceDEF, {"{1}", "{2}"})};
        }
        break;
      case Skill::BlackMagic:
        if (damageInfo.DamageType == Define::DamageType::Attaci_Critical) {
          return SkillEffectList{Timed(skill, SkillEffect::BonusATK, {"{0}", "{2}"}),
                                 Timed(skill, SkillEffect::BonusDEF, {"{1}", "{2}"})};
        }
        break;
      case Skill::SharpClaws:
        if (BattleRandom::IsLuck(skill.GetAttributeValue(kChance).Value)) {
          return SkillEffectList{Timed(skill, SkillEffect::BonusATKSpeed, {"{1}", "{2}"})};
        }
        break;
      case Skill::AttackFreezing:
        if (BattleRandom::IsLuck(skill.GetAttributeValue(kChance).Value)) {
          return SkillEffectList{Timed(skill, SkillEffect::ReduceATKSpeed, {"{1}", "{2}"})};
        }
        break;
      default:
        break;
    }
  }
  return std::nullopt;
}

void BaseAttackModule::CreateNAddEffectByActivationSkill(
    const ActivationSkill::ActivationSkillModule& activationSkillModule, const DamageInfo& damageInfo) {
  const std::optional<SkillEffectList> effects = CreateSkillEffect(activationSkillModule, damageInfo);
  if (!effects) return;
  bool handedOut = false;
  // Each holder gets its own instances: the first routing passes the effects made, later ones clones.
  auto next = [&]() -> SkillEffectList {
    if (!handedOut) {
      handedOut = true;
      return *effects;
    }
    return Effect::SkillEffects::CloneEffects(*effects);
  };
  // A copy: routing may run listeners that change the active skills.
  const auto skills = activationSkillModule.ActivationSkills();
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

void BaseAttackModule::OnEffectChanged(engine::GameObject*, int32_t) { SetAnimatorSpeed(statsModule->ATKSpeed()); }

}  // namespace Palvex::Battle::Modules
