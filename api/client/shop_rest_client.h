// ShopRestClient: the client of the "shop/" endpoints: the market (a server-chosen set of offers
// per refresh cycle, bought with diamonds, with a forced refresh that also costs diamonds), the
// store (fixed offers for diamonds) and the exchange listing (diamond packs).
//
//  - One request per call; every call raises the input blocker, and every 400 is reported and its
//    message shown unless its code is in the common never-alert list (no policy list of its own):
//    225 OutOfStockQuote is shown.
//  - The listings change nothing here: the shop loader and the shop screen store and cache them.
//  - On 200 a purchase takes `price` diamonds, then adds the bought resources and gears (with the
//    server's owned-gear ids); the forced refresh only takes its `price`. The reply is converted
//    whole first (GrantedGoods), so a reply that does not convert changes nothing and fails the
//    call with the conversion's exception.
//  - The store and exchange lists are always asked from `last_quote_id` 0 and come whole in one
//    reply; the forced refresh posts no body at all.
//
// Stateless; make one per use (or for the loader's four calls), await its calls, then dispose it.
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/core/task.h"
#include "gamedata/messages/shop_mail_reward.h"
#include "net/client/palvex_base_rest_client.h"

namespace Palvex::RestClient {

class ShopRestClient : public PalvexBaseRestClient {
 public:
  static constexpr const char* UrlGetMarketRefreshCycle = "shop/get_market_refresh_cycle";
  static constexpr const char* UrlGetMarketQuoteInCycle = "shop/list_market_quotes?cycle_number={cycle_number}";
  static constexpr const char* UrlPurchaseAMarketQuote = "shop/purchase_market_quote";
  static constexpr const char* UrlForceRefreshMarketCycle = "shop/force_refresh_market_cycle";
  static constexpr const char* UrlListAllStoreQuote = "shop/list_store_quotes?last_quote_id={quote_id}";
  static constexpr const char* UrlPurchaseShopQuote = "shop/purchase_store_quote";
  static constexpr const char* UrlListAllExchangeQuote = "shop/list_exchange_quotes?last_quote_id={quote_id}";

  ShopRestClient() = default;

  engine::Task<Kordan::RestClient::Response<Response::MarketRefreshCycle>> GetMarketRefreshCycle();
  engine::Task<Kordan::RestClient::Response<Response::ListMarketQuotesInCycle>> ListMarketQuotesInCycle(
      int32_t cycleNumber);
  engine::Task<Kordan::RestClient::Response<Response::PurchaseAQuoteByDiamond>> PurchaseAMarketQuote(
      int32_t MarketCycleNumber, int32_t shopQuoteId);
  engine::Task<Kordan::RestClient::Response<Response::ForceRefreshMarketCycle>> ForceRefreshMarketCycle();
  engine::Task<Kordan::RestClient::Response<Response::ListStoreQuotes>> ListAllStoreQuote();
  engine::Task<Kordan::RestClient::Response<Response::PurchaseAQuoteByDiamond>> PurchaseAStoreQuote(
      int32_t shopQuoteId);
  engine::Task<Kordan::RestClient::Response<Response::ListExchangeQuotes>> ListAllExchangeQuote();

 private:
  engine::Task<Kordan::RestClient::Response<Response::PurchaseAQuoteByDiamond>> Purchase(std::string url,
                                                                                         std::string body);
};

}  // namespace Palvex::RestClient
