// The spell module of a squad fighter: its one arena skill, cast by the spell-casting state, which
// starts the cool-down when the cast begins (StartCountdownSkill) and calls CastSpell when the cast
// clip's fire event arrives. Only heroes have one (the hero spell module,
// hero/hero_cast_spell_module.h); this base is what the fighter and its states see.
#pragma once

#include <memory>
#include <utility>

#include "battle/core/contracts.h"
#include "gamedata/data/hero.h"

namespace Palvex::Battle::VSBattle {

class CastSpellModule : public Battle::Modules::IModule {
 public:
  using UnlockedSkillPtr = std::shared_ptr<GameData::Data::UnlockedSkill>;

  explicit CastSpellModule(UnlockedSkillPtr unlockedSkill) : unlockedSkill_(std::move(unlockedSkill)) {}

  const UnlockedSkillPtr& unlockedSkill() const { return unlockedSkill_; }
  int32_t SkillId() const { return unlockedSkill_->SkillId(); }
  // The cool-down is running.
  bool IsWaitCountdown() const { return isWaitCountdown; }

  virtual void CastSpell() = 0;
  virtual void StartCountdownSkill() = 0;

 protected:
  UnlockedSkillPtr unlockedSkill_;
  bool isWaitCountdown = false;
};

}  // namespace Palvex::Battle::VSBattle
