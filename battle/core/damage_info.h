// One hit or heal, copied by value. As dealt, FinalDamage is the positive amount; as reported to
// the damage observers it is the HP change: negative for damage, positive for a heal.
#pragma once

#include "battle/core/battle_define.h"

namespace Palvex::Battle::Modules::Stats {

struct DamageInfo {
  float FinalDamage = 0;
  Define::DamageType DamageType = Define::DamageType::None;

  DamageInfo() = default;
  DamageInfo(float finalDamage, Define::DamageType damageType) : FinalDamage(finalDamage), DamageType(damageType) {}
  bool operator==(const DamageInfo&) const = default;
};

}  // namespace Palvex::Battle::Modules::Stats

namespace Palvex::Battle {
using Modules::Stats::DamageInfo;
}
