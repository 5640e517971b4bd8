#include "gamedata/managers/shop_manager.h"

#include <string>
#include <utility>

namespace Palvex::GameData {

void ShopManager::RemoveDiskCache() {
  SaveLoadManager.RemoveFile(FileStore);
  SaveLoadManager.RemoveFile(FileMarket);
  SaveLoadManager.RemoveFile(FileExchange);
}

engine::Task<void> ShopManager::LoadCacheFromDisk() {
  auto exchangeRead = TryLoadCacheFromDisk<Data::Exchange>(std::string(FileExchange));
  auto storeRead = TryLoadCacheFromDisk<Data::StoreQuoteWrap>(std::string(FileStore));
  auto marketRead = TryLoadCacheFromDisk<Data::Market>(std::string(FileMarket));

  auto [exchangeFound, exchange] = co_await exchangeRead;
  Exchange.Quotes = exchangeFound ? std::move(exchange.Quotes) : std::nullopt;

  auto [storeFound, store] = co_await storeRead;
  StoreQuotes = storeFound ? std::move(store.StoreQuotes) : std::vector<Data::StoreQuote>{};

  auto [marketFound, market] = co_await marketRead;
  Market = marketFound ? std::move(market) : Data::Market{};
}

void ShopManager::SaveToDisk() {
  SaveMarketToDisk();
  SaveStoreToDisk();
  SaveExchangeToDisk();
}

void ShopManager::SaveMarketToDisk() { SaveLoadManager.SaveAESToFile(Market, FileMarket); }

void ShopManager::SaveStoreToDisk() { SaveLoadManager.SaveAESToFile(Data::StoreQuoteWrap{StoreQuotes}, FileStore); }

void ShopManager::SaveExchangeToDisk() { SaveLoadManager.SaveAESToFile(Exchange, FileExchange); }

}  // namespace Palvex::GameData
