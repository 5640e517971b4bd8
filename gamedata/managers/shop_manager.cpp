/*
 * Holds three independent listings in memory and mirrors each in a file of its own, so one can be
 * saved or be missing without touching the others. Loading replaces what is in memory and falls
 * back to empty values for each file not found. The search methods work on the lists in memory and
 * write nothing to disk.
 */
#include "gamedata/managers/shop_manager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "foundation/common/exceptions.h"

namespace Palvex::GameData {

void ShopManager::RemoveDiskCache() {
  SaveLoadManager.RemoveFile(FileStore);
  SaveLoadManager.RemoveFile(FileMarket);
  SaveLoadManager.RemoveFile(FileExchange);
}

engine::Task<void> ShopManager::LoadCacheFromDisk() {
  // The calls come before the first co_await so that the reads can overlap; the results are then
  // taken one by one.
  auto exchangeRead = TryLoadCacheFromDisk<Data::Exchange>(std::string(FileExchange));
  auto storeRead = TryLoadCacheFromDisk<Data::StoreQuoteWrap>(std::string(FileStore));
  auto marketRead = TryLoadCacheFromDisk<Data::Market>(std::string(FileMarket));

  auto [exchangeFound, exchange] = co_await exchangeRead;
  // Only Quotes is assigned, not the whole Exchange record.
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

// The bare vector is put into the same wrapper type that LoadCacheFromDisk reads back; the two
// must stay matched.
void ShopManager::SaveStoreToDisk() { SaveLoadManager.SaveAESToFile(Data::StoreQuoteWrap{StoreQuotes}, FileStore); }

void ShopManager::SaveExchangeToDisk() { SaveLoadManager.SaveAESToFile(Exchange, FileExchange); }

void ShopManager::MarkMarketQuotePurchased(int32_t shopquoteId) {
  // An absent list and a list without the id both end at the throw below.
  if (Market.MarketQuotes) {
    auto& quotes = *Market.MarketQuotes;
    auto it = std::find_if(quotes.begin(), quotes.end(),
                           [&](const Data::MarketQuote& q) { return q.ShopQuotedId == shopquoteId; });
    if (it != quotes.end()) {
      it->IsPurchased = true;
      return;
    }
  }
  throw Palvex::GUI::Common::Exceptions::NotHaveShopQuoteException();
}

Data::StoreQuote ShopManager::FindStoreQuoteBuyResource(int32_t resourceId, int32_t resourceSubtypeId) const {
  auto it = std::find_if(StoreQuotes.begin(), StoreQuotes.end(), [&](const Data::StoreQuote& q) {
    // The size test for resources comes before the [0] accesses and keeps them in range. An offer
    // of two resources is passed over even if one of them matches.
    const auto& goods = q.QuotedGoods;
    return goods.QuotedGears.size() <= 1 && goods.QuotedResources.size() == 1 &&
           goods.QuotedResources[0].ResourceId == resourceId &&
           goods.QuotedResources[0].ResourceSubtypeId == resourceSubtypeId;
  });
  return it == StoreQuotes.end() ? Data::StoreQuote{} : *it;
}

}  // namespace Palvex::GameData
