#include "gamedata/helper/local_upgrade_helper.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "engine/base/exceptions.h"
#include "gamedata/core/data_root.h"
#include "gamedata/core/define.h"
#include "gamedata/core/goods.h"
#include "gamedata/core/text_format.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/managers/resource_manager.h"

namespace Palvex::GameData::Helper {

namespace {

using Data::Resource;

enum class ShortfallAmount {
  // The amount of the cost that is not covered.
  Needed,
  // What is left of the holding for that cost (the holding less the earlier costs of its key).
  Held,
};

// Checks the costs in order as if each were spent before the next is tested: only Gold and
// `otherKind` are allowed, and each cost must be covered by its holding less the earlier costs of
// the same (kind, sub-kind). Raises the first error that spending in order would meet; changes
// nothing.
void CheckCosts(const std::vector<Resource>& costs, Define::Resource otherKind, ShortfallAmount shortfallAmount) {
  const ResourceManager& resources = Root::ResourceMng();
  std::unordered_map<int32_t, int64_t> spentBefore;
  for (const Resource& cost : costs) {
    if (cost.ResourceId != Define::Id(Define::Resource::Gold) && cost.ResourceId != Define::Id(otherKind)) {
      throw engine::NotImplementedException();
    }
    int64_t& spent = spentBefore[Data::OwnedResourceKey(cost)];
    const int64_t left = int64_t{resources.GetOwnedResource(cost.ResourceId, cost.ResourceSubtypeId).Amount} - spent;
    if (left < cost.Amount) {
      const int64_t amount = shortfallAmount == ShortfallAmount::Needed ? cost.Amount : left;
      throw engine::Exception(FormatText("Not have enough resourceid {0} subtype {1} amount {2}",
                                         {std::to_string(cost.ResourceId), std::to_string(cost.ResourceSubtypeId),
                                          std::to_string(amount)}));
    }
    spent += cost.Amount;
  }
}

// Spends the costs (checked before) in order and adds each to the entry of its kind and sub-kind
// in the consumption list, appending an entry for a pair the list lacks.
void SpendCosts(const std::vector<Resource>& costs, std::vector<Resource>& consumption) {
  ResourceManager& resources = Root::ResourceMng();
  for (const Resource& cost : costs) {
    const Resource spent{cost.ResourceId, cost.ResourceSubtypeId, -cost.Amount};
    resources.ChangeOwnedResouce(spent);
    auto entry = std::find_if(consumption.begin(), consumption.end(), [&](const Resource& r) {
      return r.ResourceId == spent.ResourceId && r.ResourceSubtypeId == spent.ResourceSubtypeId;
    });
    if (entry == consumption.end()) {
      consumption.push_back(spent);
    } else {
      entry->Amount += spent.Amount;
    }
  }
}

}  // namespace

void LocalUpgradeHelper::UpgradeHeroLevel(int32_t unlockedHeroId, int32_t& levelReach,
                                          std::vector<Resource>& comsumeResources) {
  HeroManager& heroes = Root::HeroMng();
  const auto hero = heroes.GetUnlockedHero(unlockedHeroId);
  levelReach = hero->Level();
  const std::vector<Resource> costs = heroes.GetAmountForHeroLevelUp(unlockedHeroId);
  CheckCosts(costs, Define::Resource::XPotion, ShortfallAmount::Needed);
  // The level first: its recomputation is the one step left that can fail, and it changes
  // nothing when it does.
  hero->SetLevel(hero->Level() + 1);
  SpendCosts(costs, comsumeResources);
  levelReach = hero->Level();
}

void LocalUpgradeHelper::UpgradeGearLevel(int32_t ownedGearId, int32_t& levelReach,
                                          std::vector<Resource>& comsumeResources) {
  ResourceManager& resources = Root::ResourceMng();
  const auto gear = resources.GetOwnedGearById(ownedGearId);
  levelReach = gear->Level;
  const std::vector<Resource> costs = resources.GetAmountForGearLevelUp(gear->GearId, gear->Level);
  CheckCosts(costs, Define::Resource::Scroll, ShortfallAmount::Held);
  resources.ChangeOwnedGearLevel(ownedGearId, gear->Level + 1);
  SpendCosts(costs, comsumeResources);
  levelReach = gear->Level;
}

}  // namespace Palvex::GameData::Helper
