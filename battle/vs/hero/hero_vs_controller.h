// The hero fighters of the squad battle, of either side: the player's squad (unlocked-hero id above
// 0) or an opponent's (0 or less).
//
//  - Init(unlockedHeroId, heroId, team, attributes, skills, observers) stores the hero's data,
//    builds the fighter and enters its standing state once.
//  - Modules: an effect module with the hero's skills (passives and low-HP passives), a hero stats
//    module whose critical rolls come from the battle's own generator for the hero (the player's
//    heroes by unlocked-hero id, an opponent's a fresh one of the battle), an activation-skill
//    module with the skills (on-hit passives), and a spell module for the first unlocked skill that
//    is proactive and made for the arena (usage Arena exactly; Both does not count), or none.
//  - Game ready: the in-range list is filled by the overlap query, the search loop starts, and an
//    opponent's hero (team 2) switches its automatic skill use on, skill or not.
//  - Automatic skill use (IsAutoSkill): with a skill, switching it on starts a fresh routine
//    (stopping the old one), switching it off stops it; EndGame stops it too. The routine waits
//    for the cool-down to be over and the hero not to be casting, skips while it is stunned or
//    dying, and then by the skill: the ranged set casts whenever there is a target; the in-range
//    set is left to the states; 20 and 47 cast when an ally has lost more than the whole part of
//    the skill's HealHP percent; 41 when the hero itself has lost more than 30 %; the checks that
//    did not cast wait 0.1 s of game time. Other skills are never cast automatically.
//  - The spell event is passed on only when it names this hero and the hero is casting.
//  - Melee heroes land a pooled hit particle (3 made in advance) before their hit; ranged heroes
//    fire a pooled projectile (3 made in advance) from their fire point.
//  - The hero's dying state covers its skill button (player's side only) before the common dying.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/core/projectile_mover.h"
#include "battle/vs/state_machine/states.h"
#include "battle/vs/vs_controller.h"
#include "foundation/core/object_pool.h"
#include "gamedata/data/hero.h"

namespace Palvex::Battle::VSBattle {

namespace Hero {
class CastSpellModule;
}

class HeroVSController : public VSController {
 public:
  using UnlockedSkillPtr = std::shared_ptr<GameData::Data::UnlockedSkill>;

  HeroVSController();
  ~HeroVSController() override;

  void Init(int32_t unlockedHeroId, int32_t heroId, int32_t team,
            std::vector<GameData::Data::HeroAttribute> heroAttributes, std::vector<UnlockedSkillPtr> unlockedSkills,
            ObserverManager* observerManager);
  void OnGameReady();

  int32_t HeroId() const { return heroId; }
  int32_t UnlockedHeroId() const { return unlockedHeroId; }
  const std::vector<UnlockedSkillPtr>& UnlockedSkills() const { return unlockedSkills; }
  Hero::CastSpellModule* HeroCastSpellModule() const { return heroCastSpellModule; }

  // Where the hero's projectiles start: its fire point (ranged heroes), else its own origin.
  virtual engine::Transform* FirePointTransform() { return transform(); }

  bool IsAutoSkill() const override { return isAutoSkill; }
  void SetIsAutoSkill(bool value) override;
  bool IsAutoCastRunning() const { return tryAutoCastSpellRt.IsRunning(); }
  void EndGame() override;
  void OnDestroy() override;

  // A new automatic-skill routine (started only by SetIsAutoSkill).
  engine::Routine TryAutoCastSpell();

 protected:
  using VSController::Init;
  void InitModule() override;
  void OnSpellAnimationEvent(const std::string& arg) override;

  std::unique_ptr<EffectModule> CreateEffectModule() override;
  std::unique_ptr<StatsModule> CreateStatsModule(EffectModule* effectModule) override;
  std::unique_ptr<IStateModule> CreateAttackingState() override;
  std::unique_ptr<IStateModule> CreateStandingState() override;
  std::unique_ptr<IStateModule> CreateRunningState() override;
  std::unique_ptr<IStateModule> CreateDyingState() override;
  std::unique_ptr<IStateModule> CreateStunningState() override;
  std::unique_ptr<IModule> CreateMovementModule() override;
  std::unique_ptr<ActivationSkillModule> CreateActivationSkillModule() override;
  std::unique_ptr<VSBattle::CastSpellModule> CreateCastSpellModule() override;
  std::unique_ptr<IStateModule> CreateSpellCastingState() override;

 private:
  engine::Coroutine tryAutoCastSpellRt;
  std::vector<GameData::Data::HeroAttribute> heroAttributes;
  std::vector<UnlockedSkillPtr> unlockedSkills;
  bool isAutoSkill = false;
  int32_t heroId = 0;
  int32_t unlockedHeroId = 0;
  Hero::CastSpellModule* heroCastSpellModule = nullptr;
};

class HeroMeleeVSController : public HeroVSController {
 public:
  // Set in the template: the hit particle's template.
  engine::Prefab prfHitPs;
  Kordan::Common::KordanObjectPooler3 hitObjectPooler;

 protected:
  std::unique_ptr<IModule> CreateAttackModule() override;
};

class HeroRangedVSController : public HeroVSController {
 public:
  // Set in the template: the projectile's template (a ProjectileMover) and the fire point.
  engine::Prefab PrfProjectilePs;
  engine::Ref<engine::GameObject> FirePoint;
  std::unique_ptr<Kordan::Common::KordanObjectPooler2<ProjectileMover>> ProjectileObjectPooler;

  engine::Transform* FirePointTransform() override { return FirePoint ? FirePoint->transform() : transform(); }

 protected:
  std::unique_ptr<IModule> CreateAttackModule() override;
};

}  // namespace Palvex::Battle::VSBattle

namespace Palvex::Battle::VSBattle::Hero::StateMachine {

// The hero's dying: the player's hero covers its skill button first.
class DyingState : public VSBattle::StateMachine::DyingState {
 public:
  explicit DyingState(HeroVSController* hero);
  void Enter() override;

 private:
  HeroVSController* hero;
};

}  // namespace Palvex::Battle::VSBattle::Hero::StateMachine
