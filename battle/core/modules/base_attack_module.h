// BaseAttackModule: the base of the attack modules of both battle kinds. It turns the attacker's
// active skills (ActivationSkillModule) into bonus damage and timed on-hit effects, and keeps the
// attack animation in step with the attacker's attack speed.
//
//  - Bonus damage (ChangeDmgByActivationSkill): every active skill 9 (SuddenLightning) rolls its
//    own chance (attribute 21) and on success adds attribute 23 (BonusDMG) percent of the damage
//    so far; successes compound.
//  - On-hit effects (CreateSkillEffect): the first active skill, in list order, whose rule fires
//    yields timed effects (SkillEffectDurationInSeconds) built from the skill's values of the
//    rule's formats; none fires: nothing.
//
//      skill  fires when                        effects        formats
//      8      chance of attribute 21            15             {2}
//      23     always                            6              {2} {3}
//      30     chance of attribute 21            8              {1} {2}
//      31     chance of the "{1}" value         16             {2} {3}
//      36     chance of attribute 21            10             {1} {2}
//      51     the hit is critical               7, then 9      {0} {2}; {1} {2}
//      60     chance of attribute 21            5              {1} {2}
//      69     chance of attribute 21            6              {1} {2}
//
//  - Routing (CreateNAddEffectByActivationSkill): for every active skill in list order, 51 and 60
//    send the effects to the attacker, 8, 23, 30, 31, 36 and 69 to the target. Each holder gets an
//    instance of its own: the first routing passes the effects made, every further one clones.
//  - Pacing (SetAnimatorSpeed, again whenever an effect is added to or removed from the attacker):
//    with L the attack clip's length, a = atkSpeed x L; a < 1 plays the clip at speed 1 and waits
//    1 / atkSpeed - L after it (TimeWaitToAttack), otherwise it plays at speed a with no wait, so
//    one attack always takes 1 / atkSpeed seconds.
//
// Chance rolls come from the battle's own generator (BattleRandom). Main thread only.
#pragma once

#include <memory>
#include <optional>

#include "battle/core/damage_info.h"
#include "battle/core/modules/skill_effects.h"
#include "engine/animation/animation_clip.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
class Component;
class GameObject;
}  // namespace engine

namespace Palvex::Battle::Modules {

namespace Effect {
class EffectModule;
}
namespace Stats {
class StatsModule;
}
namespace ActivationSkill {
class ActivationSkillModule;
}

using Effect::SkillEffects::SkillEffectList;

class BaseAttackModule {
 public:
  // The four are tested in this order: ArgumentNullException naming "monoBehaviour",
  // "effectModule", "statsModule" or "animator".
  BaseAttackModule(engine::Component* monoBehaviour, Effect::EffectModule* effectModule,
                   Stats::StatsModule* statsModule, engine::Animator* animator);
  virtual ~BaseAttackModule();
  BaseAttackModule(const BaseAttackModule&) = delete;
  BaseAttackModule& operator=(const BaseAttackModule&) = delete;

  // The attack animation clip.
  virtual std::shared_ptr<engine::AnimationClip> AnimationClip() const = 0;
  // Listens to the attacker's effect changes and sizes the animator speed now.
  virtual void Enter();
  // Stops listening.
  virtual void Exit();
  virtual void AddEffectToSelf(const SkillEffectList& effects) = 0;
  virtual void AddEffectToEnemy(const SkillEffectList& effects) = 0;
  virtual void DamageToEnemy(DamageInfo damageInfo) = 0;

  float TimeWaitToAttack() const { return timeWaitToAttack; }

  void ChangeDmgByActivationSkill(const ActivationSkill::ActivationSkillModule& activationSkillModule,
                                  DamageInfo& damageInfo);
  std::optional<SkillEffectList> CreateSkillEffect(const ActivationSkill::ActivationSkillModule& activationSkillModule,
                                                   const DamageInfo& damageInfo);
  void CreateNAddEffectByActivationSkill(const ActivationSkill::ActivationSkillModule& activationSkillModule,
                                         const DamageInfo& damageInfo);
  void SetAnimatorSpeed(float atkSpeed);
  void OnEffectChanged(engine::GameObject* goj, int32_t skillEffectId);

 protected:
  engine::Ref<engine::Component> monoBehaviour;
  Effect::EffectModule* effectModule;
  Stats::StatsModule* statsModule;
  engine::Ref<engine::Animator> Animator;
  float timeWaitToAttack = 0;

 private:
  engine::EventToken addToken_ = 0;
  engine::EventToken removeToken_ = 0;
};

}  // namespace Palvex::Battle::Modules
