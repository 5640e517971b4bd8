// The hero spell module: one arena skill, 25 skills in one CastSpell.
//
//  - The cool-down is the skill's AbilityCountdown (1): StartCountdownSkill shows it on the skill
//    bar for a hero of the player's side, then holds IsWaitCountdown for that many seconds of game
//    time (a restarted cast restarts it).
//  - The building blocks: spell damage (DMGByATK (17) percent of the caster's ATK, type Spell); a
//    chance roll (Chance (21), on the battle's generator); timed effects built from the skill's
//    values of the given placeholders; damage and effects only to enemies with HP above 0 (each
//    holder its own effect instances); the skill's effect object (its row's Prefab) under a
//    fighter, placed when its load completes and removed after the given time or its particle
//    duration (destroyed at once when the fighter is gone by then); a projectile of the same
//    asset from the hero's fire point (the skill assets of projectiles are made inactive, so that
//    they are placed before they wake), removed when its hit visual has finished or at once when
//    its enemy is gone.
//  - CastSpell by skill id (the target is the hero's current target; a skill that needs one does
//    nothing without it; the effect object comes before the damage, heals and effects except in
//    20, 47 and 71):
//
//      2  target: damage; on a roll ThunderStun {2}          5  self: BonusDEF {0}{1}, object
//      8  activates the skill for its {0} seconds                  raised 0.78, for the duration
//      11 self: BonusATK {0}{1}                              14 self: BonusATKSpeed {0}{1}
//      17 roll, then a projectile (scale 1) with damage and ThunderStun {2} when the roll won
//      20 heals the ally that lost most by HealHP % of its base HP, then its object; none: nothing
//      23 damage to the enemies within 2.5; one roll: ReduceATK {2}{3} on each of them
//      26 self: BonusATKSpeed {0}{1}                         29 target: ReduceDEF {0}{1}
//      32 projectile (scale 3): damage, ReduceATKSpeed {1}{2}
//      35 a projectile (scale 1) with damage to each of 4 random living enemies (all when fewer)
//      38 projectile (scale 2): damage                       41 self: HealHP {0}{1} (over time)
//      44 self: BonusDEF {0}{2} and ReduceATK {1}{2}
//      47 the hero loses |DecreaseHP| % of its current HP; then every living ally gets its object
//         and HealHP % of its base HP
//      50 self: ImmuneToDamage {0}{1}, object raised 0.78, for the duration
//      53 self: BonusDEF {0}{1}
//      56 target: damage; on a roll BonusATKSpeed {2}{3} on self (object on self, turned)
//      59 target: damage; on a roll ThunderStun {3} and ReduceDEF {2}{3}
//      62 target: damage; on a roll ReduceATKSpeed {2}{3} on it (object on self, turned)
//      65 damage to the enemies within 2.5                   68 2 random living enemies: object
//                                                               and ReduceATKSpeed {0}{1} each
//      71 the enemies within 2.5 taken first, then the object, then damage to each
//      74 projectile (scale 1.5): damage
//    Rolls follow the damage; any other id does nothing.
//
// The loads it started and still holds are released when the hero goes. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/core/damage_info.h"
#include "battle/core/modules/skill_effects.h"
#include "battle/vs/cast_spell/cast_spell_module.h"
#include "engine/content/assets.h"
#include "engine/core/routine.h"
#include "engine/math/math.h"

namespace Palvex::Battle::VSBattle {
class HeroVSController;
class VSController;
}  // namespace Palvex::Battle::VSBattle

namespace Palvex::Battle::VSBattle::Hero {

class CastSpellModule : public VSBattle::CastSpellModule {
 public:
  // ArgumentNullException naming "heroABController" without a hero; the skill's AbilityCountdown is
  // read here (IndexOutOfRangeException without one).
  CastSpellModule(HeroVSController* heroVSController, UnlockedSkillPtr unlockedSkill);
  ~CastSpellModule() override;

  void Enter() override;
  void Exit() override {}
  void Update() override {}
  void CastSpell() override;
  void StartCountdownSkill() override;

  float TimeCountdown() const { return timeCountdown; }
  // Releases every load still held (the hero is going).
  void ReleaseLoads();

 private:
  struct Placement {
    std::optional<engine::Vector3> localPosition;
    std::optional<engine::Vector3> localEulerAngles;
    std::optional<float> seconds;
  };

  engine::Routine CountdownSkillRt();
  // Runs on the fighter the visual sits on, so a caster that falls or goes first does not leave it.
  static engine::Routine ReleaseAfter(engine::AssetHandle<engine::GameObject*> load, float seconds);

  float Value(Define::SkillAttribute attribute) const;
  DamageInfo SpellDamage() const;
  bool ChanceRoll() const;
  Battle::Modules::Effect::SkillEffects::SkillEffectList Timed(Define::SkillEffect effect,
                                                               const std::vector<std::string>& formats) const;
  static Battle::Modules::Effect::SkillEffects::SkillEffectList Both(
      Battle::Modules::Effect::SkillEffects::SkillEffectList a,
      Battle::Modules::Effect::SkillEffects::SkillEffectList b);
  VSController* Target() const;
  static bool Living(VSController* fighter);
  void DamageTo(VSController* enemy, DamageInfo damage);
  // Effects to one enemy; `handedOut` tells whether `effects` went to a holder already (then each
  // further holder gets clones).
  void EffectTo(VSController* enemy, const Battle::Modules::Effect::SkillEffects::SkillEffectList& effects,
                bool& handedOut);
  void EffectToSelf(const Battle::Modules::Effect::SkillEffects::SkillEffectList& effects);
  void InstantiateSkillFx(VSController* fighter, Placement placement = {});
  void CastProjectileToTarget(VSController* enemy, float scale, DamageInfo damage,
                              std::optional<Battle::Modules::Effect::SkillEffects::SkillEffectList> effects);
  const std::string& SkillAddress() const;

  HeroVSController* heroVSController;
  float timeCountdown;
  engine::Coroutine countdownRt;
  std::vector<engine::AssetHandle<engine::GameObject*>> loads;
};

}  // namespace Palvex::Battle::VSBattle::Hero
