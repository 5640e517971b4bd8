// ShopManager: the store, market and exchange listings, each in its own cache file. The shop
// loader and the shop screen fill the listings from the server and save them; the manager loads,
// saves and deletes them, marks market offers bought and finds the store offer that sells one
// resource.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "gamedata/data/shop.h"
#include "gamedata/managers/data_manager.h"

namespace Palvex::GameData {

class ShopManager : public BaseDataManager {
 public:
  static constexpr std::string_view FileStore = "Cache/ShopStore.json.bytes";
  static constexpr std::string_view FileMarket = "Cache/ShopMarket.json.bytes";
  static constexpr std::string_view FileExchange = "Cache/ShopExchange.json.bytes";

  explicit ShopManager(SaveLoadDisk::ISaveLoad& saveLoadManager) : BaseDataManager(saveLoadManager) {}

  // The store, market and exchange files, in this order.
  void RemoveDiskCache() override;
  // The three files at once. Without a file: no exchange quote list, an empty store list, a
  // market with every field zero or absent. Nothing is saved.
  engine::Task<void> LoadCacheFromDisk() override;
  // SaveMarketToDisk(), SaveStoreToDisk(), SaveExchangeToDisk().
  void SaveToDisk() override;
  void SaveMarketToDisk();
  // Writes StoreQuotes as StoreQuoteWrap.
  void SaveStoreToDisk();
  void SaveExchangeToDisk();

  // Marks the first market offer with that id bought, in place; the caller saves the market.
  // NotHaveShopQuoteException, and nothing changes, when the market holds no such offer.
  void MarkMarketQuotePurchased(int32_t shopquoteId);
  // The first store offer, in list order, whose goods are exactly one resource of that kind and
  // sub-kind and at most one gear; an empty quote (id 0, price 0, no goods) when none is.
  Data::StoreQuote FindStoreQuoteBuyResource(int32_t resourceId, int32_t resourceSubtypeId) const;

  Data::Exchange Exchange;
  std::vector<Data::StoreQuote> StoreQuotes;
  Data::Market Market;
};

}  // namespace Palvex::GameData
