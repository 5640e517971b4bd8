// The squad fighters' normal attacks, landed when the attack clip's hit event arrives.
//
//  - AttackModule (monsters; the melee heroes after their hit particle): plays the attack sound,
//    then, when there is a target with HP above 0: the damage from CalculateDMG (a hero's critical
//    roll), raised by the active skills' bonus damage when the attacker has an activation-skill
//    module, dealt with the target's TakeDamage, then the on-hit effects (to the attacker or to the
//    target) for the same damage.
//  - AttackMeleeModule: first, for a living target, a pooled hit particle at the target's hit point,
//    back to the pool after its particle duration; then the plain attack.
//  - AttackRangedModule: no sound and no bonus damage; for a living target a pooled projectile from
//    the fire point carries the damage and the on-hit effects built now, and goes back to the pool
//    once its hit visual has finished. It deals them only to a target still alive on arrival.
//  - While attacking, the fighter turns towards its target (spherical interpolation by frame time x
//    5); Enter and Exit are the base's (attack speed paces the clip).
// The attack clip is the clip of the first Attack entry of the fighter's clip list.
#pragma once

#include <memory>

#include "battle/core/contracts.h"
#include "battle/core/modules/base_attack_module.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace Palvex::Battle::VSBattle {
class VSController;
class HeroMeleeVSController;
class HeroRangedVSController;
}  // namespace Palvex::Battle::VSBattle

namespace Palvex::Battle::VSBattle::Modules {

class AttackModule : public Battle::Modules::BaseAttackModule, public Battle::Modules::IModule {
 public:
  explicit AttackModule(VSController* vsController);

  std::shared_ptr<engine::AnimationClip> AnimationClip() const override { return animationClip; }
  void Enter() override { BaseAttackModule::Enter(); }
  void Exit() override { BaseAttackModule::Exit(); }
  void AddEffectToSelf(const Battle::Modules::SkillEffectList& effects) override;
  void AddEffectToEnemy(const Battle::Modules::SkillEffectList& effects) override;
  void DamageToEnemy(DamageInfo damageInfo) override;
  void Update() override;
  virtual void Attack();

 protected:
  // The target, when it has HP above 0.
  VSController* LivingTarget() const;

  engine::Ref<VSController> targetEnemyCtrl;
  VSController* vsController;
  std::shared_ptr<engine::AnimationClip> animationClip;
};

}  // namespace Palvex::Battle::VSBattle::Modules

namespace Palvex::Battle::VSBattle::Hero {

class AttackMeleeModule : public VSBattle::Modules::AttackModule {
 public:
  explicit AttackMeleeModule(HeroMeleeVSController* heroVSController);
  void Attack() override;

 private:
  HeroMeleeVSController* heroMeleeVSController;
};

class AttackRangedModule : public VSBattle::Modules::AttackModule {
 public:
  explicit AttackRangedModule(HeroRangedVSController* heroVSController);
  void Attack() override;

 private:
  HeroRangedVSController* heroRangedVSController;
};

}  // namespace Palvex::Battle::VSBattle::Hero
