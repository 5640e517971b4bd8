// GrantedGoods: what a server reply adds to (or takes from) the player's resources and gears,
// converted whole before any of it is applied.
//
//  - A claim's goods are its `claimed_resources` (amounts as received) and its `claimed_gears`
//    (owned gears with the server's ids); `claimed_chests` are not part of them: the owned chests
//    come from the server at the next load of the player's data. The battle rewards (chapters,
//    loot fights, challenges, boss castles) take the granted chests too (ClaimedWithChests), each
//    with its expiry countdown stamped at the conversion; a missing `claimed_chests` adds none.
//  - A purchase's goods are the price in diamonds (Diamond 1, sub-kind 0) as a negative change,
//    first, then the bought resources and gears. A price of 0 changes nothing.
//  - A charge (a battle start's combat energy or tickets, an instant win's memory spheres, a
//    forced attack's diamonds) arrives positive and is taken as the negative change {kind, 0}.
//  - Making the goods only converts (the gear table gives the gears their type and values); a
//    reply that does not convert raises there and nothing has changed.
//  - ApplyTo adds the gears first, the only step the resource manager can refuse (an owned-gear id
//    it already holds), then every resource change in order, then the chests at the end of the
//    owned chests; so a refused reply changes nothing either. No observer is told and nothing is
//    saved: that is the callers' part.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/common/resource.h"
#include "gamedata/core/define.h"
#include "gamedata/data/owned_chest.h"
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
  std::vector<GameData::Data::OwnedChest> Chests;

  static GrantedGoods Claimed(const Response::ClaimedGood& goods);
  static GrantedGoods ClaimedWithChests(const Response::ClaimedGood& goods);
  static GrantedGoods Purchased(int32_t price, const Response::ShopPurchasedGoods& goods);
  // Only `price` diamonds taken.
  static GrantedGoods Charge(int32_t price);
  // Only `amount` of {kind, 0} taken.
  static GrantedGoods Charge(Palvex::Define::Resource kind, int32_t amount);

  void ApplyTo(GameData::ResourceManager& resources) const;
};

}  // namespace Palvex::RestClient
