// LocalUpgradeHelper: the device's half of a hero or gear level-up, applied at once and confirmed
// with the server later (one call per hero or gear, with the final level and the summed
// consumption). One call spends one level-up's cost from the owned resources, raises the level by
// one (recomputing the derived values: a hero's base attributes, a gear's attribute values; the
// owned gears keep their order) and adds what it spent to the caller's consumption list.
//
// All or nothing: the costs are checked first, in order, each against its holding less the earlier
// costs of the same (kind, sub-kind), so the whole need of every pair is covered before anything
// is spent; then the level is raised (its recomputation, which may raise on a missing table row,
// changes nothing when it fails) and only then are the costs spent. So every failure leaves the
// holdings, the list and the level as they were. Errors, in the order spending cost by cost would
// meet them:
//  - a missing unlocked hero or owned gear: the manager's KeyNotFoundException (`levelReach` is
//    not set); a missing cost row: IndexOutOfRangeException;
//  - a cost of a kind other than Gold and XPotion (hero) or Gold and Scroll (gear):
//    NotImplementedException;
//  - a shortfall: engine::Exception "Not have enough resourceid {0} subtype {1} amount {2}" with the
//    kind, the sub-kind and, for a hero, the cost's amount, for a gear what its holding has left
//    for it (the holding for the first cost of its pair).
// Once the hero or gear is found `levelReach` holds its level, and after a level-up the new one.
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
