// What the domain clients do with the payload of a 200 reply, where several clients do the same:
// the goods a claim grants, the charges a start or an instant win states, and the record a reply
// must carry.
//
// A reply is converted whole before any of it is applied (ConvertClaimedGoods, the proof metas'
// constructors), so a reply that fails to convert (a gear id the tables do not know, a salt index
// outside the list) changes nothing. Applying converted goods puts the gears in first: of the
// three stores only the owned gears can refuse (a repeated owned-gear id, a gear type outside the
// six), and they refuse before anything else has changed; resources and chests never refuse. The
// three stores are independent and no observer is told, so the end state is that of the order
// resources, gears, chests.
//
// Charges travel as positive amounts and are subtracted by adding the negated amount to the owned
// resource of that kind with sub-kind 0. Nothing here saves a cache or tells the resource-change
// observers (the screens do).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/exceptions.h"
#include "gamedata/core/define.h"
#include "gamedata/data/owned_chest.h"
#include "gamedata/data/owned_gear.h"
#include "gamedata/messages/shared.h"

namespace Palvex::RestClient {

// Goods of a claim, converted and not yet applied.
struct ConvertedGoods {
  std::vector<GameData::Data::Resource> Resources;
  std::vector<std::shared_ptr<GameData::Data::OwnedGear>> Gears;
  // Each with its expiry countdown stamped at the conversion.
  std::vector<GameData::Data::OwnedChest> Chests;
};

// Which parts of the goods a claim credits locally: the battle rewards take the chests too, the
// quest, achievement and arena rank rewards only the resources and the gears.
enum class GoodsParts { ResourcesAndGears, WithChests };

// The claimed resources, gears and (with WithChests) chests converted; a missing `claimed_chests`
// converts to none. Raises what the conversions raise (a gear id without table rows).
ConvertedGoods ConvertClaimedGoods(const Response::ClaimedGood& goods, GoodsParts parts);

// The gears added to the owned gears, then the resources added to the owned resources, then the
// chests appended to the owned chests (see above).
void AddClaimedGoods(const ConvertedGoods& goods);

// Adds -`charge` to the owned resource {kind, 0}.
void SubtractCharge(Palvex::Define::Resource kind, int32_t charge);

// The record of a reply whose absence is no record at all: a 200 answer without a body carries
// nothing to apply, which fails the operation (NullReferenceException) before anything changes.
template <class T>
const T& RequireRecord(const std::optional<T>& data) {
  if (!data) throw engine::NullReferenceException();
  return *data;
}
template <class T>
T& RequireRecord(std::optional<T>& data) {
  if (!data) throw engine::NullReferenceException();
  return *data;
}

}  // namespace Palvex::RestClient
