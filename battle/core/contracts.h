// The contracts through which the battle modules work on any combatant of either battle kind
// (tower-defence hero and monster, squad fighter), and through which the battle screen reads
// them. Every combatant is a scene component; a module finds a contract on a combatant's object
// with GetComponent<Interface>() (the component derives from both).
//
// IDamageTaken, as every combatant keeps it:
//  - TakeDamage(info): lost = stats CalculateTakeDamage(info.FinalDamage); LostHP(lost); then the
//    battle's observers hear (own object, a position the controller names, DamageInfo(-lost, type));
//  - TakeSpellDamage(value): the same with the type Spell;
//  - TakeSpellDamageByPercentHPCurrent(p): TakeSpellDamage(current HP x p / 100);
//  - HealHPFlat(value): stats HealHP(value), then the observers hear DamageInfo(value, Heal);
//  - the three percent heals: HealHPFlat of p / 100 of the base, current or lost HP.
// Death handling runs inside LostHP, so observers hear of a killing hit after the death.
#pragma once

#include <string>

#include "battle/core/damage_info.h"
#include "engine/math/math.h"
#include "foundation/define/color.h"

namespace engine {
class GameObject;
}

namespace Palvex::Battle::Modules {

namespace Stats {
class StatsModule;
}
namespace Effect {
class EffectModule;
}

// Attack, movement and spell modules.
class IModule {
 public:
  virtual ~IModule() = default;
  virtual void Enter() = 0;
  virtual void Exit() = 0;
  virtual void Update() = 0;
};

// A state of a combatant's state machine.
class IStateModule {
 public:
  virtual ~IStateModule() = default;
  virtual void Enter() = 0;
  virtual void Exit() = 0;
  virtual void HandleInput(int32_t input) = 0;
  virtual void UpdateState() = 0;
  virtual void OnAnimEvent(const std::string& arg) = 0;
};

}  // namespace Palvex::Battle::Modules

namespace Palvex::Battle {

class IModuleGetter {
 public:
  virtual ~IModuleGetter() = default;
  virtual Modules::Stats::StatsModule* GetStatsModule() = 0;
  virtual Modules::Effect::EffectModule* GetEffectModule() = 0;
};

class IDamageTaken {
 public:
  virtual ~IDamageTaken() = default;
  virtual void TakeDamage(DamageInfo damageInfo) = 0;
  virtual void TakeSpellDamage(float value) = 0;
  virtual void HealHPFlat(float value) = 0;
  virtual void HealHPByPercentBaseHP(float percent) = 0;
  virtual void HealHPByPercentHPCurrent(float percent) = 0;
  virtual void HealHPByPercentHPLost(float percent) = 0;
  virtual void TakeSpellDamageByPercentHPCurrent(float percent) = 0;
};

// A damage observer: told of every damage and heal of every combatant of its battle.
class IOnMonsterTakenDamage {
 public:
  virtual ~IOnMonsterTakenDamage() = default;
  virtual void OnTakenDamage(engine::GameObject* goj, engine::Vector3 position, DamageInfo damageInfo) = 0;
};

}  // namespace Palvex::Battle

namespace Palvex::GUI::Effect {

// The height above its origin at which a combatant's effect icons and damage numbers stand.
class IEffectUIGetter {
 public:
  virtual ~IEffectUIGetter() = default;
  virtual float GetEffectUIOffsetY() = 0;
};

}  // namespace Palvex::GUI::Effect

namespace Palvex::GUI::HPBar {

// Where a combatant's HP bar stands on the screen and the colour it is filled with.
class IHPBar {
 public:
  virtual ~IHPBar() = default;
  // The main camera's screen point of GetHPBarWorldPosition.
  virtual engine::Vector3 GetHPBarScreenPosition() = 0;
  // The point in the world the bar stands over.
  virtual engine::Vector3 GetHPBarWorldPosition() = 0;
  virtual Define::Color32 GetHPBarFillColor() = 0;
};

}  // namespace Palvex::GUI::HPBar
