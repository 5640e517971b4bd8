// SkillHelper: the four fixed sets of arena skill ids that say when a skill is cast.
//
//   in-range   2 5 8 11 14 23 26 29 44 50 53 56 59 62 65 71   cast by the states once an enemy
//                                                              target is in range
//   melee      2 56 59 62 71                                   the skill button needs the target
//                                                              in range
//   ranged     17 29 35 38 68 74                               cast automatically whenever the hero
//                                                              has a target; the button needs one
//   one-target 2 17 20 29 32 38 56 59 62 74                    read by nothing
//
// Skill 32 is only in the one-target set: it is never cast automatically. Any other id is in no set.
#pragma once

#include <cstdint>

namespace Palvex::Common {

struct SkillHelper {
  SkillHelper() = delete;
  static bool IsCastSpellWhenTargetEnemyInAreaAttack(int32_t skillId);
  static bool IsMeleeSpellCastOnEnemy(int32_t skillId);
  static bool IsRangedSpellCastOnEnemy(int32_t skillId);
  static bool IsCastSpellOn1Target(int32_t skillId);
};

}  // namespace Palvex::Common
