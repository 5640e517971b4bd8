// The shared resource record: a resource kind, its sub-kind and a signed amount. Defined here,
// once, because the resource-change observers of the foundation layer carry it; the game-state
// layer uses this definition (it does not declare its own).
#pragma once

#include <cstdint>

#include "engine/platform/json.h"

namespace Palvex::GameData::Data {

struct Resource {
  // Resource kind (Palvex::Define::Resource).
  int32_t ResourceId = 0;
  // Sub-kind id, 0 when the kind has none.
  int32_t ResourceSubtypeId = 0;
  // The holding, or a change (gains positive, costs negative); -1 marks an amount not given.
  int32_t Amount = 0;

  bool operator==(const Resource&) const = default;

  PALVEX_JSON_FIELDS(Resource, ResourceId, ResourceSubtypeId, Amount)
};

}  // namespace Palvex::GameData::Data
