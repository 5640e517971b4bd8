// LocalUpgradeHelper: the device's half of a hero or gear level-up, applied at once and confirmed
// with the server later (one call per hero or gear, with the final level and the summed
// consumption). One call spends one level-up's cost from the owned resources, raises the level by
// one (recomputing the derived values: a hero's base attributes, a gear's attribute values; the
// owned gears keep their order) and adds what it spent to the caller's consumption list.
//
// All or nothing: the cost is first summed per (kind, sub-kind) and every sum is checked against
// its holding; only then is anything spent. When a check fails nothing changes: not the holdings,
// not the list, not the level. Errors, raised before anything changes:
//  - a missing unlocked hero or owned gear: the manager's KeyNotFoundException (`levelReach` is
//    not set); a missing cost row: IndexOutOfRangeException;
//  - a cost of a kind other than Gold and XPotion (hero) or Gold and Scroll (gear):
//    NotImplementedException;
//  - a shortfall: engine::Exception "Not have enough resourceid {0} subtype {1} amount {2}" with the
//    kind, the sub-kind and, for a hero, the amount needed, for a gear the amount held.
// On success and on a shortfall `levelReach` holds the gear's or hero's level afterwards.
//
// The consumption list holds what was spent as negative amounts (as the server reports
// consumption once converted), one entry per (kind, sub-kind), in the order the entries first
// appeared. The server stays the authority: the list is what the device believes it spent, and
// the confirmation reloads the game when the server's amounts differ.
//
// Main thread only; each call runs to its end without waiting.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/common/resource.h"

namespace Palvex::GameData::Helper {

class LocalUpgradeHelper {
 public:
  LocalUpgradeHelper() = delete;

  // One local level-up of an unlocked hero.
  static void UpgradeHeroLevel(int32_t unlockedHeroId, int32_t& levelReach, std::vector<Data::Resource>& comsumeResources);
  // One local level-up of an owned gear.
  static void UpgradeGearLevel(int32_t ownedGearId, int32_t& levelReach, std::vector<Data::Resource>& comsumeResources);
};

}  // namespace Palvex::GameData::Helper
