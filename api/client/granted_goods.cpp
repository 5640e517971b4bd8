/*
 * Turns claims, purchases and charges from server replies into one set of signed changes, which
 * ApplyTo then adds to the ResourceManager.
 */
#include "api/client/granted_goods.h"

#include "gamedata/convert/convert_data.h"
#include "gamedata/managers/resource_manager.h"

namespace Palvex::RestClient {

namespace ConvertData = Palvex::Extension::ConvertData;

GrantedGoods GrantedGoods::Claimed(const Response::ClaimedGood& goods) {
  GrantedGoods granted;
  granted.Resources = ConvertData::ConvertToResource(goods.claimed_resources);
  granted.Gears = ConvertData::ConvertToOwnedGear(goods.claimed_gears);
  return granted;
}

GrantedGoods GrantedGoods::ClaimedWithChests(const Response::ClaimedGood& goods) {
  GrantedGoods granted = Claimed(goods);
  // An absent list leaves Chests empty, and ApplyTo then skips the chest step.
  if (goods.claimed_chests) granted.Chests = ConvertData::ConvertToOwnedChest(*goods.claimed_chests);
  return granted;
}

GrantedGoods GrantedGoods::Purchased(int32_t price, const Response::ShopPurchasedGoods& goods) {
  GrantedGoods granted = Charge(price);
  for (const GameData::Data::Resource& r : ConvertData::ConvertToResource(goods.purchased_resources)) {
    // Appended, not assigned, to keep the price in front: price 30 with 100 bought gives -30
    // diamonds, then +100.
    granted.Resources.push_back(r);
  }
  granted.Gears = ConvertData::ConvertToOwnedGear(goods.purchased_gears);
  return granted;
}

GrantedGoods GrantedGoods::Charge(int32_t price) { return Charge(Palvex::Define::Resource::Diamond, price); }

GrantedGoods GrantedGoods::Charge(Palvex::Define::Resource kind, int32_t amount) {
  GrantedGoods granted;
  // ConvertConsumedResource makes the amount negative, so 5 is stored as -5.
  granted.Resources.push_back(
      ConvertData::ConvertConsumedResource(Response::Resource{Palvex::Define::Id(kind), 0, amount}));
  return granted;
}

void GrantedGoods::ApplyTo(GameData::ResourceManager& resources) const {
  // Gears go first because a duplicate id is refused here, before resources or chests have
  // changed.
  if (!Gears.empty()) resources.AddOwnedGears(Gears);
  resources.ChangeOwnedResouces(Resources);
  if (!Chests.empty()) resources.OwnedChestData->AddOwnedChest(Chests);
}

}  // namespace Palvex::RestClient
