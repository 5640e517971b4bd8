/*
 * Holds one replaceable callback, and a later Set overwrites the earlier one.
 */
#include "battle/core/player_level_check.h"

#include <utility>

namespace Palvex::Battle {

namespace {

// A function-local static is built on first use, so registering during static initialization works
// too.
std::function<engine::Task<void>()>& Registered() {
  static std::function<engine::Task<void>()> check;
  return check;
}

}  // namespace

void PlayerLevelCheck::Set(std::function<engine::Task<void>()> check) { Registered() = std::move(check); }

engine::Task<void> PlayerLevelCheck::CheckToCallUpgradePlayerLevel() {
  return Registered() ? Registered()() : engine::CompletedTask();
}

}  // namespace Palvex::Battle
