/*
 * Searches the scene anew on each call and keeps no pointer.
 */
#include "battle/vs/skill_bar.h"

#include "engine/core/game_object.h"

namespace Palvex::Battle::VSBattle {

IArenaSkillBar* FindArenaSkillBar() { return engine::FindObjectOfType<IArenaSkillBar>(); }

}  // namespace Palvex::Battle::VSBattle
