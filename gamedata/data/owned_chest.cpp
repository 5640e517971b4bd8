/*
 * Copies a chest list that must be present, then searches and edits that one vector in place, so
 * references or iterators into OwnedChests may dangle after an addition or removal.
 */
#include "gamedata/data/owned_chest.h"

#include <algorithm>

#include "engine/base/exceptions.h"

namespace Palvex::GameData::Data {

OwnedChestData::OwnedChestData(const std::optional<std::vector<OwnedChest>>& ownedChests) {
  if (!ownedChests) throw engine::ArgumentNullException("ownedChests");
  OwnedChests = *ownedChests;
}

OwnedChest OwnedChestData::GetOwnedChest(int32_t ownedChestId) const {
  for (const auto& c : OwnedChests) {
    if (c.OwnedChestId == ownedChestId) return c;
  }
  return OwnedChest{};
}

void OwnedChestData::CheckNRemoveOwnedChest(int32_t ownedChestId) {
  std::lock_guard<std::mutex> lock(syncLockRemoveChest);
  auto it = std::find_if(OwnedChests.begin(), OwnedChests.end(),
                         [&](const OwnedChest& c) { return c.OwnedChestId == ownedChestId; });
  if (it != OwnedChests.end()) OwnedChests.erase(it);
}

void OwnedChestData::CheckNRemoveChestsExpired() {
  // The expired ids are gathered first and the list is then filtered by id: with chests 4, 7 and 9
  // and only 7 at zero, 4 and 9 stay in order.
  std::vector<int32_t> expired;
  for (const auto& c : OwnedChests) {
    if (c.TimeCountdown.IsZero()) expired.push_back(c.OwnedChestId);
  }
  if (expired.empty()) return;
  std::erase_if(OwnedChests, [&](const OwnedChest& c) {
    return std::find(expired.begin(), expired.end(), c.OwnedChestId) != expired.end();
  });
}

void OwnedChestData::AddOwnedChest(const std::vector<OwnedChest>& addOwnedChests) {
  // The argument must not be OwnedChests itself, because a vector cannot insert a range of its own
  // elements.
  OwnedChests.insert(OwnedChests.end(), addOwnedChests.begin(), addOwnedChests.end());
}

}  // namespace Palvex::GameData::Data
