/*
 * Sends the shop requests and, for those that cost diamonds, books the result in the local
 * resources. The listings only build a URL and hand back the task of HttpGet. The two purchases
 * differ in URL and body and meet in Purchase, which awaits the reply and applies it; the forced
 * refresh does the same with a charge alone. Replies go back to the caller unchanged, whatever
 * their status, so the caller still has to check it.
 */
#include "api/client/shop_rest_client.h"

#include <utility>

#include "api/client/granted_goods.h"
#include "api/client/relative_url.h"
#include "engine/platform/json.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/resource_manager.h"

namespace Palvex::RestClient {

namespace {

template <class T>
using Result = Kordan::RestClient::Response<T>;

GameData::ResourceManager& Resources() { return GameData::LocalDataManager::Instance()->ResourceMng; }

}  // namespace

engine::Task<Result<Response::MarketRefreshCycle>> ShopRestClient::GetMarketRefreshCycle() {
  return HttpGet<Response::MarketRefreshCycle>(UrlGetMarketRefreshCycle);
}

engine::Task<Result<Response::ListMarketQuotesInCycle>> ShopRestClient::ListMarketQuotesInCycle(int32_t cycleNumber) {
  // The placeholder text must match the one in the URL constant. Cycle 7 gives
  // "shop/list_market_quotes?cycle_number=7".
  return HttpGet<Response::ListMarketQuotesInCycle>(
      FillPlaceholder(UrlGetMarketQuoteInCycle, "{cycle_number}", cycleNumber));
}

engine::Task<Result<Response::PurchaseAQuoteByDiamond>> ShopRestClient::PurchaseAMarketQuote(int32_t MarketCycleNumber,
                                                                                             int32_t shopQuoteId) {
  Request::PurchaseAMarketQuote request;
  request.cycle_number = MarketCycleNumber;
  request.shop_quote_id = shopQuoteId;
  return Purchase(UrlPurchaseAMarketQuote, engine::json::ToJson(request));
}

engine::Task<Result<Response::ForceRefreshMarketCycle>> ShopRestClient::ForceRefreshMarketCycle() {
  // Held in the coroutine's frame until it ends, so it spans the await and the booking after it.
  auto keep = KeepAlive();
  Result<Response::ForceRefreshMarketCycle> response =
      co_await HttpPost<Response::ForceRefreshMarketCycle>(UrlForceRefreshMarketCycle, std::nullopt);
  // Price is read only on 200; with another status the owned resources stay untouched here.
  if (response.HttpStatusCode == 200) GrantedGoods::Charge(response.Data.price).ApplyTo(Resources());
  co_return response;
}

engine::Task<Result<Response::ListStoreQuotes>> ShopRestClient::ListAllStoreQuote() {
  return HttpGet<Response::ListStoreQuotes>(FillPlaceholder(UrlListAllStoreQuote, "{quote_id}", 0));
}

engine::Task<Result<Response::PurchaseAQuoteByDiamond>> ShopRestClient::PurchaseAStoreQuote(int32_t shopQuoteId) {
  Request::PurchaseAStoreQuote request;
  request.shop_quote_id = shopQuoteId;
  return Purchase(UrlPurchaseShopQuote, engine::json::ToJson(request));
}

engine::Task<Result<Response::ListExchangeQuotes>> ShopRestClient::ListAllExchangeQuote() {
  return HttpGet<Response::ListExchangeQuotes>(FillPlaceholder(UrlListAllExchangeQuote, "{quote_id}", 0));
}

// Takes both strings by value because the callers are plain functions that return while the
// request may still be running; the coroutine must own its text rather than refer to their locals.
engine::Task<Result<Response::PurchaseAQuoteByDiamond>> ShopRestClient::Purchase(std::string url, std::string body) {
  auto keep = KeepAlive();
  Result<Response::PurchaseAQuoteByDiamond> response =
      co_await HttpPost<Response::PurchaseAQuoteByDiamond>(std::move(url), std::move(body));
  if (response.HttpStatusCode == 200) {
    GrantedGoods::Purchased(response.Data.price, response.Data.purchased_goods).ApplyTo(Resources());
  }
  co_return response;
}

}  // namespace Palvex::RestClient
