// The squad battle's skill bar as the fighters see it: the one component of the battle scene that
// shows the player's heroes' skill cool-downs and covers a fallen hero's button. The bar itself is
// the battle view's; a fighter finds it in the scene when it needs it and does nothing when the
// scene has none (a headless fight).
#pragma once

#include <cstdint>

namespace Palvex::Battle::VSBattle {

class IArenaSkillBar {
 public:
  virtual ~IArenaSkillBar() = default;
  // The hero's button shows a cool-down of `seconds`.
  virtual void StartCountdownSkill(int32_t heroId, float seconds) = 0;
  // The hero fell: its button stays covered for the rest of the battle.
  virtual void DisableSkill(int32_t heroId) = 0;
};

// The scene's skill bar, or null.
IArenaSkillBar* FindArenaSkillBar();

}  // namespace Palvex::Battle::VSBattle
