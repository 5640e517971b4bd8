// Records of the three shop caches: the store, the market of a refresh cycle and the exchange of
// app-store offers; and the tiles an exchange, market or store offer is shown as.
//
// The market cycle keeps the seconds to its next refresh with the UTC time they were stamped at,
// as text in the client's one time-stamp form, ISO 8601 in UTC ("2024-03-05T14:07:09.0000000Z"),
// whatever the device's locale: MarketRefreshCycle::StampText writes it and ReadUTCTimeSaveCache
// reads it back, through the time stamps' pair (foundation/common/time_stamp.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/platform/json.h"
#include "gamedata/core/goods.h"

namespace Palvex::GameData::Data {

// What one offer gives.
struct ShopQuotedGoods {
  std::vector<Resource> QuotedResources;
  std::vector<Gear> QuotedGears;
  bool operator==(const ShopQuotedGoods&) const = default;
  PALVEX_JSON_FIELDS(ShopQuotedGoods, QuotedResources, QuotedGears)
};

// A store offer, priced in diamonds.
struct StoreQuote {
  int32_t ShopQuotedId = 0;
  int32_t Price = 0;
  ShopQuotedGoods QuotedGoods;
  bool operator==(const StoreQuote&) const = default;
  PALVEX_JSON_FIELDS(StoreQuote, ShopQuotedId, Price, QuotedGoods)
};

// The root record of "Cache/ShopStore.json.bytes".
struct StoreQuoteWrap {
  std::vector<StoreQuote> StoreQuotes;
  PALVEX_JSON_FIELDS(StoreQuoteWrap, StoreQuotes)
};

// A market offer of the current cycle, bought at most once, priced in diamonds.
struct MarketQuote {
  int32_t ShopQuotedId = 0;
  int32_t Price = 0;
  ShopQuotedGoods QuotedGoods;
  bool IsPurchased = false;
  bool operator==(const MarketQuote&) const = default;
  PALVEX_JSON_FIELDS(MarketQuote, ShopQuotedId, Price, QuotedGoods, IsPurchased)
};

struct MarketRefreshCycle {
  int32_t MarketCycleNumber = 0;
  // Seconds from the stamp to the next refresh.
  double TimeUntilNextRefresh = 0;
  // The UTC time at which TimeUntilNextRefresh was stamped, in the form of StampText; empty for
  // none.
  std::string UTCTimeSaveCache;

  // The stamp text of a time: converted to UTC, written "yyyy-MM-ddTHH:mm:ss.fffffffZ".
  static std::string StampText(engine::DateTime time);
  // The time of the stamp (UTC); none when there is no stamp or its text is not of that form.
  std::optional<engine::DateTime> ReadUTCTimeSaveCache() const;

  bool operator==(const MarketRefreshCycle&) const = default;
  PALVEX_JSON_FIELDS(MarketRefreshCycle, MarketCycleNumber, TimeUntilNextRefresh, UTCTimeSaveCache)
};

// The root record of "Cache/ShopMarket.json.bytes"; no offers until the market is listed.
struct Market {
  Data::MarketRefreshCycle MarketRefreshCycle;
  std::optional<std::vector<MarketQuote>> MarketQuotes;
  bool operator==(const Market&) const = default;
  PALVEX_JSON_FIELDS(Market, MarketRefreshCycle, MarketQuotes)
};

// The app store's texts and price of a product. Held in memory only: it never reaches a cache.
struct IAPProductData {
  std::string LocalizedTitle;
  std::string LocalizedDescription;
  // The price text shown.
  std::string LocalizedPriceString;
  bool operator==(const IAPProductData&) const = default;
  PALVEX_JSON_NOT_SERIALIZED
};

// An offer sold through the app store as product `IAPProductId`.
struct ExchangeQuote {
  int32_t ShopQuotedId = 0;
  std::string IAPProductId;
  // Address of the offer's image.
  std::string Image;
  ShopQuotedGoods QuotedGoods;
  // Filled by the shop loader in this run; none after a cache load.
  std::optional<Data::IAPProductData> IAPProductData;
  bool operator==(const ExchangeQuote&) const = default;
  PALVEX_JSON_FIELDS(ExchangeQuote, ShopQuotedId, IAPProductId, Image, QuotedGoods, IAPProductData)
};

// The root record of "Cache/ShopExchange.json.bytes"; no quote list until the exchange is listed.
struct Exchange {
  std::optional<std::vector<ExchangeQuote>> Quotes;
  bool operator==(const Exchange&) const = default;
  PALVEX_JSON_FIELDS(Exchange, Quotes)
};

// One tile of the exchange listing: the offer, the diamonds it gives, its picture and the app
// store's texts of its product (none until the shop loader has filled them).
struct ShopItemForLayout1 {
  int32_t ShopQuoteId = 0;
  int32_t NumDiamond = 0;
  std::string ImageAddress;
  std::optional<Data::IAPProductData> IAPProductData;
  bool operator==(const ShopItemForLayout1&) const = default;
};

// One tile of the market and store grids: the offer's first quoted resource and first quoted
// gear (each absent when the offer has none), its price and whether it is shown as not for sale.
struct ShopItemForLayout2 {
  int32_t ShopQuoteId = 0;
  std::optional<Data::Resource> Resource;
  std::optional<Data::Gear> Gear;
  // The price in diamonds.
  int32_t Diamond = 0;
  bool IsDisable = false;
  bool operator==(const ShopItemForLayout2&) const = default;
};

}  // namespace Palvex::GameData::Data
