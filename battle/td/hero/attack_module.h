// The normal attack of a tower-defence hero, on the shared base attack module (bonus damage,
// on-hit effects and pacing of the active skills).
//
//  - Enter: the base Enter, then a pick when there is no target. Exit: the base Exit, no target.
//    PickMonster: the first monster of the hero's list, or none. LookAtMonster: towards a living
//    target, by a spherical interpolation of frame time x 5 (the vertical part kept).
//  - Melee hit (living target): a pooled hit visual at the target, turned so that up points along
//    the target's position vector, returned to the pool after its particle duration; the attack
//    sound; damage = the hero's CalculateDMG; a sphere query of radius 2 around the target on the
//    Monster layer (triggers included) into a 50-entry buffer; the bonus damage of the active
//    skills; the first two living monsters in query order take the damage; then the on-hit
//    effects, every monster getting its own instance and a monster killed by the hit none.
//  - Ranged shot (living target): a pooled projectile at the fire point aimed at the target's hit
//    point with the damage and the timed effects of the active skills; it returns to the pool when
//    its impact has played. No sound, no bonus damage.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "battle/core/contracts.h"
#include "battle/core/modules/base_attack_module.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"

namespace Palvex::TDBattle {
class HeroTDController;
class HeroMeleeTDController;
class HeroRangedTDController;
class MonsterTDController;
}  // namespace Palvex::TDBattle

namespace Palvex::TDBattle::Hero::Modules::Attack {

using Battle::Modules::SkillEffectList;

class AttackModule : public Battle::Modules::BaseAttackModule, public Battle::Modules::IModule {
 public:
  explicit AttackModule(HeroTDController* heroTDController);

  std::shared_ptr<engine::AnimationClip> AnimationClip() const override { return animationClip; }
  void Enter() override;
  void Exit() override;
  void Update() override { LookAtMonster(); }
  void AddEffectToSelf(const SkillEffectList& effects) override;

  void PickMonster();
  void LookAtMonster();
  MonsterTDController* GetTarget() const;
  virtual void Attack() {}

 protected:
  bool TargetAlive() const;

  std::string heroName;
  engine::Ref<MonsterTDController> target;
  HeroTDController* heroTDController;
  engine::Transform* heroTransform;  // the hero's (an object keeps its transform)
  std::shared_ptr<engine::AnimationClip> animationClip;
};

class AttackMeleeModule : public AttackModule {
 public:
  static constexpr int32_t numEnemiesHitPer1Attack = 2;
  static constexpr float kHitRadius = 2;

  explicit AttackMeleeModule(HeroMeleeTDController* heroMeleeTDController);
  void Attack() override;
  void DamageToEnemy(Battle::DamageInfo damageInfo) override;
  void AddEffectToEnemy(const SkillEffectList& effects) override;

  int32_t NumHitColliders() const { return numHitColliders; }
  const std::array<int32_t, 2>& IndexOfEnemiesInHitColliders() const { return indexOfEnemiesInHitColliders; }

 private:
  engine::Routine BackToPool(engine::GameObject* hitPs, float seconds);

  HeroMeleeTDController* heroMeleeTDController;
  std::array<engine::Collider*, 50> hitColliders{};
  int32_t numHitColliders = 0;
  std::array<int32_t, 2> indexOfEnemiesInHitColliders{-1, -1};
};

class AttackRangedModule : public AttackModule {
 public:
  explicit AttackRangedModule(HeroRangedTDController* heroRangedTDController);
  void Attack() override;
  void DamageToEnemy(Battle::DamageInfo) override {}
  void AddEffectToEnemy(const SkillEffectList&) override {}

 private:
  HeroRangedTDController* heroRangedTDController;
};

}  // namespace Palvex::TDBattle::Hero::Modules::Attack
