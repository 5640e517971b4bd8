// Goods as the game holds them: a resource amount, a gear not owned yet, and a bundle of both.
// Static tables carry bundles (achievement rewards) and the local caches store them, so they are
// JSON records under their field names, and they sit here, below the tables that use them.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/platform/json.h"
#include "foundation/common/resource.h"

namespace Palvex::GameData::Data {

// A gear inside a bundle of goods. `GearTypeId` is -1 when the source does not give it.
struct Gear {
  int32_t GearId = 0;
  int32_t Level = 0;
  int32_t Quality = 0;
  int32_t GearTypeId = 0;
  bool operator==(const Gear&) const = default;
  PALVEX_JSON_FIELDS(Gear, GearId, Level, Quality, GearTypeId)
};

// Resources and gears received together.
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
