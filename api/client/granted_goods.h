// GrantedGoods: what a server reply adds to (or takes from) the player's resources and gears,
// converted whole before any of it is applied.
//
//  - A claim's goods are its `claimed_resources` (amounts as received) and its `claimed_gears`
//    (owned gears with the server's ids); `claimed_chests` are not part of them: the owned chests
//    come from the server at the next load of the player's data.
//  - A purchase's goods are the price in diamonds (Diamond 1, sub-kind 0) as a negative change,
//    first, then the bought resources and gears. A price of 0 changes nothing.
//  - Making the goods only converts (the gear table gives the gears their type and values); a
//    reply that does not convert raises there and nothing has changed.
//  - ApplyTo adds the gears first, the only step the resource manager can refuse (an owned-gear id
//    it already holds), then every resource change in order; so a refused reply changes nothing
//    either. No observer is told and nothing is saved: that is the callers' part.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/common/resource.h"
#include "gamedata/data/owned_gear.h"
#include "gamedata/messages/shared.h"

namespace Palvex::GameData {
class ResourceManager;
}

namespace Palvex::RestClient {

struct GrantedGoods {
  // Signed changes, in the order they are added.
  std::vector<GameData::Data::Resource> Resources;
  std::vector<std::shared_ptr<GameData::Data::OwnedGear>> Gears;

  static GrantedGoods Claimed(const Response::ClaimedGood& goods);
  static GrantedGoods Purchased(int32_t price, const Response::ShopPurchasedGoods& goods);
  // Only `price` diamonds taken.
  static GrantedGoods Charge(int32_t price);

  void ApplyTo(GameData::ResourceManager& resources) const;
};

}  // namespace Palvex::RestClient
