// Stats modules: one per combatant, built by its controller right after its effect module and
// wired to it. A module holds the base values and the HP lost so far; every modified stat is
// recomputed at each read from the effects active at that moment (EffectModule::
// GetAttributeModifyValue with the stat's pair of skill attribute ids), nothing is cached:
//
//   ATK  atk  8/9      DEF  def  10/11      ATKSpeed  atkSpeed  6/7, at least 0.2
//   CritRate (hero) critRate 12/13          Speed (monster) speed 14/15
//
//  - Damage taken: m = 100 / (DEF + 100) for DEF >= 0, else 2 - 100 / (100 - DEF); the hit times
//    m, then times (1 - i / 100) when the active effects' ImmuneToDamage (22) total i is above 0.
//  - LostHP: reaching 0 sets hpLost = hp and raises OnAllHPRemoveEvent, then (always)
//    OnHPChangedEvent; HealHP never goes below 0 lost and raises OnHPChangedEvent.
//    SetCurrentHPByPercent and ResetHP set hpLost without an event.
//  - PercentHPLost = hpLost / hp x 100 cut toward zero; CurrentPercentHP = 100 - PercentHPLost.
//  - Outgoing damage: ATK as Attack_Normal; a hero rolls r from 1 to 99 on its own generator and
//    hits critically when CritRate >= r, for CalculateCritDMG() as Attaci_Critical (the critical
//    damage replaces ATK). CalculateCritDMG evaluates the hero's CRIT DMG formula (attribute 6 of
//    its attribute-value row) over every other hero attribute by its Name, blanks as "_".
//
// Main thread only; the getters read the effect module without its lock.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/core/damage_info.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/math/random.h"
#include "gamedata/data/hero.h"
#include "gamedata/data/td_battle.h"

namespace engine {
class GameObject;
}

namespace Palvex::Battle::Modules::Effect {
class EffectModule;
}

namespace Palvex::Battle::Modules::Stats {

class StatsModule {
 public:
  // ArgumentNullException naming "goj" or "effectModule" when one is missing.
  StatsModule(engine::GameObject* goj, Effect::EffectModule* effectModule);
  virtual ~StatsModule() = default;
  StatsModule(const StatsModule&) = delete;
  StatsModule& operator=(const StatsModule&) = delete;

  void SetBaseHP(float value) { hp = value; }
  void SetBaseDEF(float value) { def = value; }
  void SetBaseVSAtkRadius(float value) { vsAtkRadius = value; }
  void SetBaseAtk(float value) { atk = value; }
  void SetBaseAtkSpeed(float value) { atkSpeed = value; }
  void ResetHP() { hpLost = 0; }

  float BaseHP() const { return hp; }
  float HPLost() const { return hpLost; }
  float HP() const { return hp - hpLost; }
  float BaseDEF() const { return def; }
  float BaseATK() const { return atk; }
  float BaseATKSpeed() const { return atkSpeed; }
  float BaseArenaATKRadius() const { return vsAtkRadius; }
  float VSATKRadius() const { return vsAtkRadius; }
  float DEF() const;
  float ATK() const;
  float ATKSpeed() const;
  int32_t PercentHPLost() const;
  int32_t CurrentPercentHP() const { return 100 - PercentHPLost(); }

  void LostHP(float value);
  void HealHP(float value);
  void SetCurrentHPByPercent(int32_t currentPercentHP);

  // HP to remove for an incoming hit.
  float CalculateTakeDamage(float damage) const;
  virtual DamageInfo CalculateDMG();
  DamageInfo CalculateDMGByPercentATK(float percent,
                                      std::optional<Define::DamageType> damageType = std::nullopt) const;
  DamageInfo CalculateDMGByPercentHP(float percent, std::optional<Define::DamageType> damageType = std::nullopt) const;
  void RemoveAllListeners();

  engine::Event<engine::GameObject*> OnAllHPRemoveEvent;
  engine::Event<engine::GameObject*> OnHPChangedEvent;

 protected:
  engine::Ref<engine::GameObject> goj;
  Effect::EffectModule* effectModule;
  float hp = 0;
  float hpLost = 0;
  float def = 0;
  float vsAtkRadius = 0;
  float atkSpeed = 0;
  float atk = 0;
};

class HeroStatsModule : public StatsModule {
 public:
  // Hero attribute id to the field it fills ("CritDMG" fills none).
  static const std::map<int32_t, std::string>& mapAttributeToField();

  // ArgumentNullException naming "critRateRandom" without a generator.
  HeroStatsModule(engine::GameObject* goj, Effect::EffectModule* effectModule,
                  std::shared_ptr<engine::RandomGenerator> critRateRandom);

  // The base values from the attributes (in order, a later record of an id overwrites), and the
  // crit formula from the hero's attribute-value row (KeyNotFoundException without a row).
  void Init(int32_t heroId, const std::vector<GameData::Data::HeroAttribute>& heroAttributes);

  float BaseBattleATKRadius() const { return battleAtkRadius; }
  float BattleATKRadius() const { return battleAtkRadius; }
  float BaseCritRate() const { return critRate; }
  float CritRate() const;
  float BaseCritDMG() const { return CalculateCritDMG(); }
  float CritDMG() const { return CalculateCritDMG(); }
  float CritDMGBonus() const { return critDmgBonus; }
  const std::optional<std::string>& CritDmgFormula() const { return critDmgFormula; }
  // The hero's CRIT DMG formula over its other attributes; ArgumentNullException naming
  // "critDmgFormula" for a hero without one.
  float CalculateCritDMG() const;
  // NotImplementedException "GetValueByHeroAttributeName <name>" for a name without a rule.
  float GetValueByHeroAttributeName(const std::string& name) const;
  DamageInfo CalculateDMG() override;

 private:
  std::shared_ptr<engine::RandomGenerator> critRateRandom;
  float critRate = 0;
  float battleAtkRadius = 0;
  float critDmgBonus = 0;
  std::optional<std::string> critDmgFormula;
};

class MonsterStatsModule : public StatsModule {
 public:
  // Monster attribute id to the field it fills.
  static const std::map<int32_t, std::string>& mapAttributeToField();

  using StatsModule::StatsModule;

  // The base values from the attributes; ids outside the map are skipped.
  void Init(const std::vector<GameData::Data::MonsterAttribute>& monsterAttributes);

  float Speed() const;
  float BaseSpeed() const { return speed; }

 private:
  float speed = 0;
};

}  // namespace Palvex::Battle::Modules::Stats
