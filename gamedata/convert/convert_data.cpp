/*
 * Turns server reply records into game records, and shop quotes in turn into shop tiles.
 * Single-record functions do the field work, and list forms run them over each element with
 * MapEach. Bundles such as rewards, daily rewards and quoted goods are composed from the resource
 * and gear conversions, so a change to those reaches mail-independent areas like shop, adverts and
 * daily rewards alike. Gear types and hero attributes are looked up through GameData::Root while
 * converting. An exception from one element leaves the whole call without a result.
 */
#include "gamedata/convert/convert_data.h"

#include <optional>
#include <utility>

#include "engine/base/exceptions.h"
#include "engine/core/time.h"
#include "gamedata/core/convert_each.h"
#include "gamedata/core/data_root.h"
#include "gamedata/core/define.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/tables/resource_tables.h"

namespace Palvex::Extension::ConvertData {

namespace Data = GameData::Data;
namespace Response = RestClient::Response;

namespace {

using GameData::MapEach;

// A list the source must hold: missing is a missing object.
template <class T>
const std::vector<T>& Required(const std::optional<std::vector<T>>& items) {
  // An empty list passes; only an absent one raises. The returned reference points into the
  // caller's optional, so it must be used while the source record is alive.
  if (!items) throw engine::NullReferenceException();
  return *items;
}

// Both wire forms of a gear, plain and owned, end here, so the type lookup is written once. It
// runs for each gear, so a list of 20 gears makes 20 lookups.
Data::Gear MakeGear(int32_t gearId, int32_t level, int32_t quality) {
  return {gearId, level, quality, GameData::Root::ResourceMng().GetDF_GearTypeByGear(gearId).Id};
}

// The first element, or none.
template <class T>
std::optional<T> First(const std::vector<T>& items) {
  // Calling front() on an empty vector is undefined, so this test has to come first.
  if (items.empty()) return std::nullopt;
  return items.front();
}

// Shared by market and store tiles, which differ only in isDisable. With quoted resources [A, B]
// and no gears, the tile shows A and no gear; B stays in the quote but not in the tile.
Data::ShopItemForLayout2 ShopItem(int32_t shopQuotedId, int32_t price, const Data::ShopQuotedGoods& goods,
                                  bool isDisable) {
  return {shopQuotedId, First(goods.QuotedResources), First(goods.QuotedGears), price, isDisable};
}

// The provider's member name; a value that is no member reads as its number.
std::string ProviderName(RestClient::Define::ExternalLoginProvider provider) {
  auto name = RestClient::Define::ToString(provider);
  return name.empty() ? std::to_string(static_cast<int32_t>(provider)) : std::string(name);
}

}  // namespace

// ---- resources and gears ----

std::vector<Data::Resource> ConvertToResource(const std::vector<Response::Resource>& item) {
  // The field mapping belongs to the explicit conversion between the two Resource types, so a new
  // field is added there and not here.
  return MapEach(item, [](const Response::Resource& r) { return static_cast<Data::Resource>(r); });
}

std::vector<Data::Resource> ConvertToResource(const std::vector<Response::OwnedChest>& ownedChests) {
  return MapEach(ownedChests, [](const Response::OwnedChest& c) { return static_cast<Data::Resource>(c); });
}

std::vector<Data::Resource> ConvertConsumedResource(const std::vector<Response::Resource>& items) {
  // The lambda's parameter type selects the single-record overload; an overloaded function name
  // could not be passed to MapEach by itself.
  return MapEach(items, [](const Response::Resource& r) { return ConvertConsumedResource(r); });
}

Data::Resource ConvertConsumedResource(const Response::Resource& item) {
  // Spending 50 gold arrives as {2, 0, 50} and becomes {2, 0, -50}. The sign is flipped without a
  // check, so an amount that was already negative would come out positive.
  return {item.resource_id, item.resource_subtype_id, -item.amount};
}

Data::Gear ConvertToGear(const Response::Gear& item) { return MakeGear(item.gear_id, item.level, item.gear_quality_id); }

std::vector<Data::Gear> ConvertToGear(const std::vector<Response::Gear>& items) {
  return MapEach(items, [](const Response::Gear& g) { return ConvertToGear(g); });
}

Data::Gear ConvertToGear(const Response::OwnedGear& item) {
  return MakeGear(item.gear_id, item.level, item.gear_quality_id);
}

std::vector<Data::Gear> ConvertToGear(const std::vector<Response::OwnedGear>& items) {
  return MapEach(items, [](const Response::OwnedGear& g) { return ConvertToGear(g); });
}

std::shared_ptr<Data::OwnedGear> ConvertToOwnedGear(const Response::OwnedGear& item) {
  // Each call makes a separate object. Converting the same record twice gives two gears with equal
  // ids, and a change to one does not show in the other.
  return std::make_shared<Data::OwnedGear>(item.owned_gear_id, item.gear_id, item.level, item.gear_quality_id,
                                           item.worn_unlocked_hero_id);
}

std::vector<std::shared_ptr<Data::OwnedGear>> ConvertToOwnedGear(const std::vector<Response::OwnedGear>& item) {
  return MapEach(item, [](const Response::OwnedGear& g) { return ConvertToOwnedGear(g); });
}

// ---- bundles of goods ----

Data::Reward ConvertToReward(const Response::ReviewedGood& item) {
  // A missing gear list raises before any Reward exists, so callers never receive one with
  // resources alone.
  return Data::Reward(ConvertToResource(item.reviewed_resources), ConvertToGear(Required(item.reviewed_gears)));
}

Data::Reward ConvertToReward(const Response::ClaimedGood& item) {
  Data::Reward reward(ConvertToResource(item.claimed_resources), ConvertToGear(item.claimed_gears));
  // Chests go after the claimed resources: with 2 resources and 3 chests the reward holds 5
  // resources, the chests at indexes 2 to 4. The optional is tested before it is dereferenced.
  if (item.claimed_chests) {
    auto chests = ConvertToResource(*item.claimed_chests);
    reward.Resources.insert(reward.Resources.end(), chests.begin(), chests.end());
  }
  return reward;
}

Data::Reward ConvertToReward(const Response::ShopPurchasedGoods& item) {
  return Data::Reward(ConvertToResource(item.purchased_resources), ConvertToGear(item.purchased_gears));
}

// ---- chests, heroes and skills ----

Data::OwnedChest ConvertToOwnedChest(const Response::OwnedChest& ownedChest) {
  // The seconds are relative, and the countdown starts when this runs. Time spent between the
  // reply's arrival and this call is not deducted, so chests should be converted promptly.
  return {ownedChest.owned_chest_id, ownedChest.chest_id, Data::TimeCountdown(ownedChest.seconds_until_expired)};
}

std::vector<Data::OwnedChest> ConvertToOwnedChest(const std::vector<Response::OwnedChest>& ownedChests) {
  return MapEach(ownedChests, [](const Response::OwnedChest& c) { return ConvertToOwnedChest(c); });
}

std::shared_ptr<Data::UnlockedHero> ConvertToUnlockedHero(const Response::UnlockedHero& item) {
  // The same level and star go into the record and into the attribute lookup; they must stay in
  // step, or the hero would carry attributes of another level. The skills in the same source
  // record are converted separately by ConvertToUnlockedSkill.
  return std::make_shared<Data::UnlockedHero>(
      item.unlocked_hero_id, item.hero_id, item.level, item.star,
      GameData::Root::HeroMng().GetOriginalHeroAttributes(item.hero_id, item.level, item.star));
}

std::vector<std::shared_ptr<Data::UnlockedHero>> ConvertToUnlockedHero(const std::vector<Response::UnlockedHero>& item) {
  return MapEach(item, [](const Response::UnlockedHero& h) { return ConvertToUnlockedHero(h); });
}

std::shared_ptr<Data::UnlockedSkill> ConvertToUnlockedSkill(const Response::UnlockedSkill& item) {
  return std::make_shared<Data::UnlockedSkill>(item.unlocked_skill_id, item.skill_id, item.level);
}

std::vector<std::shared_ptr<Data::UnlockedSkill>> ConvertToUnlockedSkill(
    const std::vector<Response::UnlockedSkill>& items) {
  return MapEach(items, [](const Response::UnlockedSkill& s) { return ConvertToUnlockedSkill(s); });
}

std::vector<std::shared_ptr<Data::UnlockedSkill>> ConvertToUnlockedSkill(const Response::UnlockedHero& item) {
  return ConvertToUnlockedSkill(item.unlocked_skills);
}

std::vector<std::shared_ptr<Data::UnlockedSkill>> ConvertToUnlockedSkill(
    const std::vector<Response::UnlockedHero>& item) {
  // MapEach does not fit here, since the result has one element per skill and not per hero. Heroes
  // with 2, 0 and 3 skills give 5 entries, and the list no longer shows where one hero ends.
  std::vector<std::shared_ptr<Data::UnlockedSkill>> out;
  for (const auto& hero : item) {
    auto skills = ConvertToUnlockedSkill(hero);
    out.insert(out.end(), skills.begin(), skills.end());
  }
  return out;
}

// ---- account ----

Data::Auth::AccInfo::BoundAcc ConvertToBoundAcc(const Response::AccInfo::BoundAcc& item) {
  // The values are matched by position, so their order must follow the declaration of BoundAcc.
  return {ProviderName(item.provider), item.name, item.email, item.external_user_id};
}

std::vector<Data::Auth::AccInfo::BoundAcc> ConvertToBoundAccs(const std::vector<Response::AccInfo::BoundAcc>& items) {
  return MapEach(items, [](const Response::AccInfo::BoundAcc& b) { return ConvertToBoundAcc(b); });
}

Data::Auth::AccInfo ConvertToAccInfo(const Response::AccInfo& item) { return ConvertToAccInfo(item.code, item.bound); }

Data::Auth::AccInfo ConvertToAccInfo(const std::string& code, const std::vector<Response::AccInfo::BoundAcc>& bound) {
  Data::Auth::AccInfo info;
  info.Code = code;
  info.Bound = ConvertToBoundAccs(bound);
  return info;
}

// ---- mail ----

Data::Mail ConvertMail(const Response::MailList::Item& item) {
  // Fields not assigned below keep the defaults of Data::Mail, so a value newly added to the mail
  // list needs its own line here.
  Data::Mail mail;
  mail.Id = item.id;
  mail.Title = item.title;
  mail.Excerpt = item.excerpt;
  mail.MailTypeId = item.mail_type_id;
  mail.PublishTime = item.publish_time;
  mail.IsRead = item.is_read;
  return mail;
}

std::vector<Data::Mail> ConvertToMails(const std::vector<Response::MailList::Item>& item) {
  return MapEach(item, [](const Response::MailList::Item& m) { return ConvertMail(m); });
}

// ---- daily reward ----

Data::DailyReward ConvertToDailyReward(const Response::ListDailyRewardInCycle::Item& item) {
  // The reward is a preview, so a missing gear list raises here. In a cycle of 7 days, a failure
  // on day 5 discards the 4 days already converted.
  return {item.day_in_cycle, item.is_claimed, ConvertToReward(item.reviewed_goods)};
}

std::vector<Data::DailyReward> ConvertToDailyReward(const std::vector<Response::ListDailyRewardInCycle::Item>& items) {
  return MapEach(items, [](const Response::ListDailyRewardInCycle::Item& d) { return ConvertToDailyReward(d); });
}

std::vector<Data::DailyReward> ConvertToDailyReward(const Response::ListDailyRewardInCycle& item) {
  return ConvertToDailyReward(item.daily_rewards);
}

Data::DailyRewardCycleInfo ConvertToDailyRewardCycleInfo(const Response::DailyRewardCycleInfo& item) {
  return {item.cycle_number, item.day_in_cycle};
}

Data::DailyReward ConvertToDailyReward(const Response::DailyRewardClaim& item) {
  // The 0 and false are fixed values, not read from the claim. A caller that needs the day or the
  // claimed state must take it from elsewhere and use only the reward from this result.
  return {0, false, ConvertToReward(item.claimed_goods)};
}

// ---- advert chain ----

std::vector<Data::AdsViewChainRewardRow> ConvertToAdsViewChainRewardRows(
    const std::vector<Response::AdsViewChainRowInCycle::Item>& rows) {
  // Each row is built by the constructor at the end of this file, which calls back into
  // ConvertToReward for its goods.
  return MapEach(rows, [](const Response::AdsViewChainRowInCycle::Item& r) { return Data::AdsViewChainRewardRow(r); });
}

std::vector<Data::AdsViewChainRewardRow> ConvertToAdsViewChainRewardRows(const Response::AdsViewChainRowInCycle& item) {
  return ConvertToAdsViewChainRewardRows(item.ads_chain_rewards);
}

// ---- shop ----

Data::MarketRefreshCycle ConvertToMarketRefreshCycle(const Response::MarketRefreshCycle& item) {
  // The cast is spelled out because braces reject an implicit conversion from an integer variable
  // to double. The seconds count from the stamp taken beside them: 3600 stamped at 10:00 means a
  // refresh at 11:00.
  return {item.cycle_number, static_cast<double>(item.seconds_until_next_refresh),
          Data::MarketRefreshCycle::StampText(engine::DateTime::UtcNow())};
}

// Market, store and exchange quotes all get their goods from here, keeping the full lists; the cut
// to one resource and one gear happens later, in ShopItem.
Data::ShopQuotedGoods ConvertToShopQuotedGoods(const Response::ShopQuoteGoods& item) {
  return {ConvertToResource(item.quoted_resources), ConvertToGear(item.quoted_gears)};
}

Data::MarketQuote ConvertToMarketQuote(const Response::ListMarketQuotesInCycle::Quote& item) {
  return {item.shop_quote_id, item.price, ConvertToShopQuotedGoods(item.quoted_goods), item.is_purchased};
}

std::vector<Data::MarketQuote> ConvertToMarketQuote(const std::vector<Response::ListMarketQuotesInCycle::Quote>& items) {
  return MapEach(items, [](const Response::ListMarketQuotesInCycle::Quote& q) { return ConvertToMarketQuote(q); });
}

Data::StoreQuote ConvertToStoreQuote(const Response::ListStoreQuotes::Quote& item) {
  return {item.shop_quote_id, item.price, ConvertToShopQuotedGoods(item.quoted_goods)};
}

std::vector<Data::StoreQuote> ConvertToStoreQuote(const std::vector<Response::ListStoreQuotes::Quote>& items) {
  return MapEach(items, [](const Response::ListStoreQuotes::Quote& q) { return ConvertToStoreQuote(q); });
}

Data::ExchangeQuote ConvertToExchangeQuote(const Response::ListExchangeQuotes::Quote& item) {
  Data::ExchangeQuote quote;
  quote.ShopQuotedId = item.shop_quote_id;
  quote.IAPProductId = item.product_id;
  quote.Image = item.image;
  quote.QuotedGoods = ConvertToShopQuotedGoods(item.quoted_goods);
  return quote;
}

std::vector<Data::ExchangeQuote> ConvertToExchangeQuote(const std::vector<Response::ListExchangeQuotes::Quote>& items) {
  return MapEach(items, [](const Response::ListExchangeQuotes::Quote& q) { return ConvertToExchangeQuote(q); });
}

// Takes the game's quote and not the server's, so ConvertToMarketQuote has to run first. The tile
// copies the purchase flag as it is now, so it must be made again after a purchase.
Data::ShopItemForLayout2 ConvertToShopItem(const Data::MarketQuote& item) {
  return ShopItem(item.ShopQuotedId, item.Price, item.QuotedGoods, item.IsPurchased);
}

std::vector<Data::ShopItemForLayout2> ConvertToShopItem(const std::vector<Data::MarketQuote>& items) {
  return MapEach(items, [](const Data::MarketQuote& q) { return ConvertToShopItem(q); });
}

Data::ShopItemForLayout2 ConvertToShopItem(const Data::StoreQuote& item) {
  // Store quotes carry no purchase flag, hence the constant.
  return ShopItem(item.ShopQuotedId, item.Price, item.QuotedGoods, false);
}

std::vector<Data::ShopItemForLayout2> ConvertToShopItem(const std::vector<Data::StoreQuote>& items) {
  return MapEach(items, [](const Data::StoreQuote& q) { return ConvertToShopItem(q); });
}

}  // namespace Palvex::Extension::ConvertData

namespace Palvex::GameData::Data {

// The goods are converted during member initialisation, so when the preview lacks its gear list
// the exception leaves no row behind.
AdsViewChainRewardRow::AdsViewChainRewardRow(const RestClient::Response::AdsViewChainRowInCycle::Item& item)
    : Row(item.row_in_cycle),
      IsClaimed(item.is_claimed),
      Reward(Extension::ConvertData::ConvertToReward(item.reviewed_goods)) {}

}  // namespace Palvex::GameData::Data
