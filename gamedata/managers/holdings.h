// Whether the player holds a list of costs, as the upgrade and unlock checks compare them: the
// costs are walked in order and each one of a compared kind is set against the owned record of
// its kind (ResourceManager::GetOwnedResource; an unowned record counts 0). Gold is always
// compared and always read with sub-kind 0; the one other compared kind of a check is read with
// the cost's own sub-kind. A cost of any other kind is skipped, or raises NotImplementedException
// when it is reached, for the checks that allow no other kind. Each cost is compared alone:
// two costs of one kind are not added up.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/exceptions.h"
#include "gamedata/core/data_root.h"
#include "gamedata/core/define.h"
#include "gamedata/managers/resource_manager.h"

namespace Palvex::GameData::Costs {

enum class OtherKinds {
  Skip,
  Raise,
};

// The first cost, in order, whose holding is below its `Amount`; null when every compared cost is
// held (an empty list is held). `Cost` is any record with ResourceId, ResourceSubtypeId and Amount.
template <class Cost>
const Cost* FirstCostNotHeld(const std::vector<Cost>& costs, Define::Resource comparedKind, OtherKinds otherKinds) {
  const ResourceManager& resources = Root::ResourceMng();
  for (const Cost& cost : costs) {
    int32_t subtype;
    if (cost.ResourceId == Define::Id(Define::Resource::Gold)) {
      subtype = 0;
    } else if (cost.ResourceId == Define::Id(comparedKind)) {
      subtype = cost.ResourceSubtypeId;
    } else if (otherKinds == OtherKinds::Skip) {
      continue;
    } else {
      throw engine::NotImplementedException();
    }
    if (resources.GetOwnedResource(cost.ResourceId, subtype).Amount < cost.Amount) return &cost;
  }
  return nullptr;
}

}  // namespace Palvex::GameData::Costs
