/*
 * Turns claim payloads into game data and books goods and charges in the ResourceMng of the data
 * root. Callers join the two goods steps: the result of ConvertClaimedGoods goes into
 * AddClaimedGoods.
 */
#include "api/reply_effects.h"

#include "gamedata/convert/convert_data.h"
#include "gamedata/local_data_manager.h"

namespace Palvex::RestClient {

namespace ConvertData = Palvex::Extension::ConvertData;

ConvertedGoods ConvertClaimedGoods(const Response::ClaimedGood& goods, GoodsParts parts) {
  ConvertedGoods converted;
  converted.Resources = ConvertData::ConvertToResource(goods.claimed_resources);
  converted.Gears = ConvertData::ConvertToOwnedGear(goods.claimed_gears);
  // Without WithChests the list stays empty even if the reply has chests, so AddClaimedGoods
  // appends none.
  if (parts == GoodsParts::WithChests && goods.claimed_chests) {
    converted.Chests = ConvertData::ConvertToOwnedChest(*goods.claimed_chests);
  }
  return converted;
}

void AddClaimedGoods(const ConvertedGoods& goods) {
  GameData::ResourceManager& resources = GameData::LocalDataManager::Instance()->ResourceMng;
  resources.AddOwnedGears(goods.Gears);
  resources.ChangeOwnedResouces(goods.Resources);
  resources.OwnedChestData->AddOwnedChest(goods.Chests);
}

void SubtractCharge(Palvex::Define::Resource kind, int32_t charge) {
  // A charge of 50 becomes the change {kind, 0, -50}.
  GameData::LocalDataManager::Instance()->ResourceMng.ChangeOwnedResouce({Palvex::Define::Id(kind), 0, -charge});
}

}  // namespace Palvex::RestClient
