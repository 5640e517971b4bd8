/*
 * Answers four questions about an arena skill id by searching short literal lists. The sets
 * overlap: id 2 is in-range, melee and one-target, while 17 is ranged and one-target but not
 * in-range.
 */
#include "battle/vs/cast_spell/skill_helper.h"

#include <algorithm>
#include <initializer_list>

namespace Palvex::Common {

namespace {

// A linear search; an unlisted id simply gives false.
bool In(std::initializer_list<int32_t> set, int32_t skillId) {
  return std::find(set.begin(), set.end(), skillId) != set.end();
}

}  // namespace

bool SkillHelper::IsCastSpellWhenTargetEnemyInAreaAttack(int32_t skillId) {
  return In({2, 5, 8, 11, 14, 23, 26, 29, 44, 50, 53, 56, 59, 62, 65, 71}, skillId);
}

bool SkillHelper::IsMeleeSpellCastOnEnemy(int32_t skillId) { return In({2, 56, 59, 62, 71}, skillId); }

bool SkillHelper::IsRangedSpellCastOnEnemy(int32_t skillId) { return In({17, 29, 35, 38, 68, 74}, skillId); }

bool SkillHelper::IsCastSpellOn1Target(int32_t skillId) { return In({2, 17, 20, 29, 32, 38, 56, 59, 62, 74}, skillId); }

}  // namespace Palvex::Common
