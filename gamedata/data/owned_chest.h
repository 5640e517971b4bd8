// The player's chests (OwnedChestData, the owned chests in arrival order, each with its expiry
// countdown) and the countdown to the next combat-energy harvest.
//
// Countdowns are read against the current time, so a chest whose countdown has no whole second
// left is expired. OwnedChestData is a shared object held by ResourceManager (replaced whole when
// the owned chests are loaded from the server) and changed in place by the chest screen, the
// notices, the tutorials and the reward claims, all on the main thread. Removal of one chest by
// id takes the removal lock; the expiry sweep, adding and reading take none.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "foundation/common/time_countdown.h"

namespace Palvex::GameData::Data {

struct OwnedChest {
  // The server's id of the owned chest.
  int32_t OwnedChestId = 0;
  // Chest table id (Palvex::Define::Chest).
  int32_t ChestId = 0;
  // Time left until the chest expires, stamped when the record was made.
  Palvex::GameData::Data::TimeCountdown TimeCountdown;
};

class OwnedChestData {
 public:
  // A copy of the chests; ArgumentNullException naming "ownedChests" when there is no list.
  explicit OwnedChestData(const std::optional<std::vector<OwnedChest>>& ownedChests);

  // The first chest with that id, or the empty chest (all zero, its countdown reads as elapsed).
  OwnedChest GetOwnedChest(int32_t ownedChestId) const;
  // Under the removal lock: removes the first chest with that id; nothing when there is none.
  void CheckNRemoveOwnedChest(int32_t ownedChestId);
  // Removes every chest whose countdown is at zero (no whole second left), keeping the order of
  // the others.
  void CheckNRemoveChestsExpired();
  // Appends the chests at the end, in their order.
  void AddOwnedChest(const std::vector<OwnedChest>& addOwnedChests);

  // The owned chests in arrival order.
  std::vector<OwnedChest> OwnedChests;
  // A live read-only view of OwnedChests.
  const std::vector<OwnedChest>& ReadOnlyOwnedChests() const { return OwnedChests; }

 private:
  std::mutex syncLockRemoveChest;
};

// The countdown to the next combat-energy harvest; all zero at first (reads as elapsed).
struct HarvestCombatEnergy {
  Palvex::GameData::Data::TimeCountdown TimeCountdown;
};

}  // namespace Palvex::GameData::Data
