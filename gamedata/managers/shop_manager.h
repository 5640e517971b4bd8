// ShopManager: the store, market and exchange listings, each in its own cache file.
#pragma once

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

  Data::Exchange Exchange;
  std::vector<Data::StoreQuote> StoreQuotes;
  Data::Market Market;
};

}  // namespace Palvex::GameData
