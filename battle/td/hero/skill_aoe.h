// The object a point-area skill drops on the map (SkillAOEController on its template's root), and
// its repeated kind (SkillAOEContinuousController).
//
//  - Init(hero, skill): the skill's values in order: AffectedEnemies (20, truncated) sizes the hit
//    buffer to 3 x that many colliders; DMG (16), DMGByATK (17) and DMGByHP (18) set the damage
//    kinds; then AfterInit. On its first frame the object moves by OffsetPosition.
//  - One hit (AttackToMonsters): a sphere query of `radius` on the Monster layer (triggers
//    included) at the object's position; the first `affectedEnemies` living monsters in query
//    order take the flat DMG, else ATK x DMGByATK / 100 of the hero, else their own current HP x
//    DMGByHP / 100 (a zero amount neither hits nor counts); then up to `affectedEnemies` monsters
//    still living get the skill's effect, the one at the last query position the instance made,
//    every other one a clone:
//
//      skill               effect           formats      condition
//      4                   IceSlow 16       {2} {3}      always
//      7, 16, 40, 55       ThunderStun 15   {3}          one chance roll (Chance, 21) per hit
//      28                  ReduceDEF 10     {2} {3}      always
//      34, 67              IceSlow 16       {3} {4}      always
//
//  - The base hits once, OffsetTimeToExcute seconds after the cast. The repeated kind hits every
//    timeBetweenAttack from then until durationInSeconds has elapsed ("{0}" for 28, 34 and 67,
//    else DurationInSeconds; 0: no limit). Both destroy themselves after the particle duration of
//    their root.
//
// Chance rolls come from the battle's generator. Main thread only; timings in game time.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "battle/core/modules/skill_effects.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/physics/physics.h"
#include "gamedata/data/hero.h"

namespace Palvex::TDBattle {

class HeroTDController;

class SkillAOEController : public engine::Component {
 public:
  // Set in the template.
  float radius = 3;
  float OffsetTimeToExcute = 0;
  engine::Vector3 OffsetPosition{};

  void Init(HeroTDController* hero, std::shared_ptr<GameData::Data::UnlockedSkill> unlockedSkill);

  int32_t skillId() const { return unlockedSkill ? unlockedSkill->SkillId() : 0; }
  int32_t unlockedSkillId() const { return unlockedSkill ? unlockedSkill->UnlockedSkillId() : 0; }
  int32_t AffectedEnemies() const { return affectedEnemies; }
  int32_t NumHitColliders() const { return numHitColliders; }
  int32_t Hits() const { return hits; }

  void Start() override;

 protected:
  virtual void AfterInit();
  virtual void AutoDestroy();
  void AttackToMonsters();

  std::shared_ptr<GameData::Data::UnlockedSkill> unlockedSkill;
  engine::Ref<HeroTDController> heroTDController;

 private:
  engine::Routine ExecuteOnce();
  void DamageToMonster();
  void CreateNAddEffect();
  void AddEffectToMonster(const Battle::Modules::Effect::SkillEffects::SkillEffectList& effects);

  std::vector<engine::Collider*> hitColliders;
  int32_t numHitColliders = 0;
  int32_t affectedEnemies = 0;
  std::optional<float> damage;
  std::optional<float> damageByATK;
  std::optional<float> damageByHP;
  int32_t hits = 0;
};

class SkillAOEContinuousController : public SkillAOEController {
 public:
  // Set in the template.
  float timeBetweenAttack = 0.5f;

  float DurationInSeconds() const { return durationInSeconds; }

 protected:
  void AfterInit() override;

 private:
  engine::Routine ExecuteRepeatedly();
  float durationInSeconds = 0;
};

}  // namespace Palvex::TDBattle
