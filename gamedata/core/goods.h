// Goods as the game holds them: a resource amount, a gear not owned yet, and a bundle of both.
// Static tables carry bundles (achievement rewards) and the local caches store them, so they are
// JSON records under their field names, and they sit here, below the tables that use them.
//
// Signs of a `Resource` amount (the record is foundation/common/resource.h):
//  - in the owned list it is the holding, and it may fall below 0 (nothing clamps it);
//  - in a change list (what a server call granted or consumed) it is added to the holding: gains
//    positive, costs negative;
//  - in a cost list computed by the rules it is the amount needed, positive; whoever spends it
//    negates it;
//  - kAmountNotGiven (-1) marks an entry whose amount is not given (the item frames hide amounts
//    below 0).
// Owned resources are keyed by kind x 1000 + sub-kind in 32 bits (OwnedResourceKey).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/platform/json.h"
#include "foundation/common/resource.h"

namespace Palvex::GameData::Data {

inline constexpr int32_t kAmountNotGiven = -1;

// `resourceId` x 1000 + `resourceSubtypeId`, wrapping in 32 bits as the key always has (kinds and
// sub-kinds of the tables stay far below the wrap).
constexpr int32_t OwnedResourceKey(int32_t resourceId, int32_t resourceSubtypeId) {
  return static_cast<int32_t>(static_cast<uint32_t>(resourceId) * 1000u + static_cast<uint32_t>(resourceSubtypeId));
}
constexpr int32_t OwnedResourceKey(const Resource& r) { return OwnedResourceKey(r.ResourceId, r.ResourceSubtypeId); }

// A gear inside a bundle of goods. `GearTypeId` is -1 when the source does not give it.
struct Gear {
  int32_t GearId = 0;
  int32_t Level = 0;
  int32_t Quality = 0;
  int32_t GearTypeId = 0;
  bool operator==(const Gear&) const = default;
  PALVEX_JSON_FIELDS(Gear, GearId, Level, Quality, GearTypeId)
};

// Resources and gears received together. Both lists are always present (empty when there is
// nothing), so Count() is the number of resources plus the number of gears.
struct Reward {
  std::vector<Resource> Resources;
  std::vector<Gear> Gears;

  Reward() = default;
  explicit Reward(std::vector<Resource> resources) : Resources(std::move(resources)) {}
  explicit Reward(std::vector<Gear> gears) : Gears(std::move(gears)) {}
  Reward(std::vector<Resource> resources, std::vector<Gear> gears)
      : Resources(std::move(resources)), Gears(std::move(gears)) {}

  int32_t Count() const { return static_cast<int32_t>(Resources.size() + Gears.size()); }
  bool operator==(const Reward&) const = default;
  PALVEX_JSON_FIELDS(Reward, Resources, Gears)
};

}  // namespace Palvex::GameData::Data
