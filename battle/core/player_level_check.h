// What a battle awaits once its result popup is on screen: the game API's check that raises the
// player's level when the experience gained reaches it. A registration point: the game API
// registers its check; until it does, the check completes at once. Main thread only.
#pragma once

#include <functional>

#include "engine/core/task.h"

namespace Palvex::Battle {

class PlayerLevelCheck {
 public:
  PlayerLevelCheck() = delete;

  static void Set(std::function<engine::Task<void>()> check);
  // The registered check, or a completed task.
  [[nodiscard]] static engine::Task<void> CheckToCallUpgradePlayerLevel();
};

}  // namespace Palvex::Battle
