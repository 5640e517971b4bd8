// ConvertData: the one set of conversions from server records (Palvex::RestClient::Response)
// into game records, for the player, account, mail, daily-reward, advert and shop state. The
// conversions into the squad-battle records live beside these, in their own file of this folder,
// in the same namespace.
//
// Rules beyond a copy:
//  - consumed resources become negative amounts (the wire sends them positive), so adding the
//    converted list to the owned resources subtracts them;
//  - a granted chest travels inside a reward as the resource {Chest (8), chest id, 1};
//  - gears of a bundle of goods take their gear type from the gear table;
//  - heroes get their base attributes, skills their values and owned gears their type and values
//    computed from the tables on arrival;
//  - a market refresh cycle is stamped with the UTC time of arrival, as ISO 8601 text;
//  - an offer's first quoted resource and first quoted gear become its shop tile.
//
// Every conversion is a function of its source alone (and of the static tables and the current
// time): none changes its source or any manager, so a client can convert a whole reply first and
// apply it after, and a reply that fails to convert changes nothing. Each list form makes a new
// list of the source's length whose element i is the conversion of source element i.
//
// Failures: a list the source must hold and lacks raises NullReferenceException (of these
// records only a preview's `reviewed_gears` can be missing; a claim's `claimed_chests` may be);
// a gear, hero or skill id the tables do not know raises the tables' lookup error. No conversion
// writes a log line, and no error message carries a text of the source.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gamedata/data/ads.h"
#include "gamedata/data/auth.h"
#include "gamedata/data/hero.h"
#include "gamedata/data/owned_chest.h"
#include "gamedata/data/owned_gear.h"
#include "gamedata/data/setting_mail_daily_reward.h"
#include "gamedata/data/shop.h"
#include "gamedata/messages/account_asset_system.h"
#include "gamedata/messages/shared.h"
#include "gamedata/messages/shop_mail_reward.h"

namespace Palvex::Extension::ConvertData {

// ---- resources and gears ----

// Kind, sub-kind and amount copied.
std::vector<GameData::Data::Resource> ConvertToResource(const std::vector<RestClient::Response::Resource>& item);
// Each chest becomes {Chest (8), chest_id, 1}, whatever its owned id and time left.
std::vector<GameData::Data::Resource> ConvertToResource(
    const std::vector<RestClient::Response::OwnedChest>& ownedChests);
// Kind and sub-kind copied, the amount negated.
std::vector<GameData::Data::Resource> ConvertConsumedResource(const std::vector<RestClient::Response::Resource>& items);
GameData::Data::Resource ConvertConsumedResource(const RestClient::Response::Resource& item);

// `GearTypeId` is the id of the gear's type row (ResourceManager::GetDF_GearTypeByGear).
GameData::Data::Gear ConvertToGear(const RestClient::Response::Gear& item);
std::vector<GameData::Data::Gear> ConvertToGear(const std::vector<RestClient::Response::Gear>& items);
// The owned id and the wearer are dropped.
GameData::Data::Gear ConvertToGear(const RestClient::Response::OwnedGear& item);
std::vector<GameData::Data::Gear> ConvertToGear(const std::vector<RestClient::Response::OwnedGear>& items);

// A new owned gear, whose constructor takes the type and the attribute values from the tables.
std::shared_ptr<GameData::Data::OwnedGear> ConvertToOwnedGear(const RestClient::Response::OwnedGear& item);
std::vector<std::shared_ptr<GameData::Data::OwnedGear>> ConvertToOwnedGear(
    const std::vector<RestClient::Response::OwnedGear>& item);

// ---- bundles of goods ----

// Resources and gears previewed; NullReferenceException when `reviewed_gears` is missing.
GameData::Data::Reward ConvertToReward(const RestClient::Response::ReviewedGood& item);
// Resources and gears granted (owned gears reduced to gears), then each granted chest appended
// to the resources as a chest resource, in order; a missing `claimed_chests` adds none.
GameData::Data::Reward ConvertToReward(const RestClient::Response::ClaimedGood& item);
// Resources and gears bought (owned gears reduced to gears).
GameData::Data::Reward ConvertToReward(const RestClient::Response::ShopPurchasedGoods& item);

// ---- chests, heroes and skills ----

// The chest with a countdown of `seconds_until_expired` stamped with the current UTC time.
GameData::Data::OwnedChest ConvertToOwnedChest(const RestClient::Response::OwnedChest& ownedChest);
std::vector<GameData::Data::OwnedChest> ConvertToOwnedChest(
    const std::vector<RestClient::Response::OwnedChest>& ownedChests);

// A new unlocked hero with its base attributes at its level and star (the skills are not part of
// it).
std::shared_ptr<GameData::Data::UnlockedHero> ConvertToUnlockedHero(const RestClient::Response::UnlockedHero& item);
std::vector<std::shared_ptr<GameData::Data::UnlockedHero>> ConvertToUnlockedHero(
    const std::vector<RestClient::Response::UnlockedHero>& item);

// A new unlocked skill with its attribute values at its level.
std::shared_ptr<GameData::Data::UnlockedSkill> ConvertToUnlockedSkill(const RestClient::Response::UnlockedSkill& item);
std::vector<std::shared_ptr<GameData::Data::UnlockedSkill>> ConvertToUnlockedSkill(
    const std::vector<RestClient::Response::UnlockedSkill>& items);
// The hero's `unlocked_skills`, in order.
std::vector<std::shared_ptr<GameData::Data::UnlockedSkill>> ConvertToUnlockedSkill(
    const RestClient::Response::UnlockedHero& item);
// The `unlocked_skills` of every hero, hero after hero, each in its own order.
std::vector<std::shared_ptr<GameData::Data::UnlockedSkill>> ConvertToUnlockedSkill(
    const std::vector<RestClient::Response::UnlockedHero>& item);

// ---- account ----

// `Provider` is the provider's member name ("google").
GameData::Data::Auth::AccInfo::BoundAcc ConvertToBoundAcc(const RestClient::Response::AccInfo::BoundAcc& item);
std::vector<GameData::Data::Auth::AccInfo::BoundAcc> ConvertToBoundAccs(
    const std::vector<RestClient::Response::AccInfo::BoundAcc>& items);
// A new account information: `Code` = `code`, `Bound` = the bound accounts converted.
GameData::Data::Auth::AccInfo ConvertToAccInfo(const RestClient::Response::AccInfo& item);
// The same from the two parts of the reply.
GameData::Data::Auth::AccInfo ConvertToAccInfo(const std::string& code,
                                               const std::vector<RestClient::Response::AccInfo::BoundAcc>& bound);

// ---- mail ----

// The listed values; not claimed, no body, not reviewed, no reward.
GameData::Data::Mail ConvertMail(const RestClient::Response::MailList::Item& item);
std::vector<GameData::Data::Mail> ConvertToMails(const std::vector<RestClient::Response::MailList::Item>& item);

// ---- daily reward ----

// Day, claimed flag and the previewed reward.
GameData::Data::DailyReward ConvertToDailyReward(const RestClient::Response::ListDailyRewardInCycle::Item& item);
std::vector<GameData::Data::DailyReward> ConvertToDailyReward(
    const std::vector<RestClient::Response::ListDailyRewardInCycle::Item>& items);
// Each of `daily_rewards`.
std::vector<GameData::Data::DailyReward> ConvertToDailyReward(const RestClient::Response::ListDailyRewardInCycle& item);
GameData::Data::DailyRewardCycleInfo ConvertToDailyRewardCycleInfo(const RestClient::Response::DailyRewardCycleInfo& item);
// Day 0, not claimed, the claimed goods as the reward.
GameData::Data::DailyReward ConvertToDailyReward(const RestClient::Response::DailyRewardClaim& item);

// ---- advert chain ----

// Each row through the row's own conversion (AdsViewChainRewardRow).
std::vector<GameData::Data::AdsViewChainRewardRow> ConvertToAdsViewChainRewardRows(
    const std::vector<RestClient::Response::AdsViewChainRowInCycle::Item>& rows);
// Each of `ads_chain_rewards`.
std::vector<GameData::Data::AdsViewChainRewardRow> ConvertToAdsViewChainRewardRows(
    const RestClient::Response::AdsViewChainRowInCycle& item);

// ---- shop ----

// The cycle number and the seconds to the next refresh, stamped with the current UTC time
// (MarketRefreshCycle::StampText).
GameData::Data::MarketRefreshCycle ConvertToMarketRefreshCycle(const RestClient::Response::MarketRefreshCycle& item);
GameData::Data::ShopQuotedGoods ConvertToShopQuotedGoods(const RestClient::Response::ShopQuoteGoods& item);
GameData::Data::MarketQuote ConvertToMarketQuote(const RestClient::Response::ListMarketQuotesInCycle::Quote& item);
std::vector<GameData::Data::MarketQuote> ConvertToMarketQuote(
    const std::vector<RestClient::Response::ListMarketQuotesInCycle::Quote>& items);
GameData::Data::StoreQuote ConvertToStoreQuote(const RestClient::Response::ListStoreQuotes::Quote& item);
std::vector<GameData::Data::StoreQuote> ConvertToStoreQuote(
    const std::vector<RestClient::Response::ListStoreQuotes::Quote>& items);
// Id, product id, image and goods; no app-store texts until the shop loader fills them.
GameData::Data::ExchangeQuote ConvertToExchangeQuote(const RestClient::Response::ListExchangeQuotes::Quote& item);
std::vector<GameData::Data::ExchangeQuote> ConvertToExchangeQuote(
    const std::vector<RestClient::Response::ListExchangeQuotes::Quote>& items);

// The tile of an offer: its first quoted resource and first quoted gear (each absent when there
// is none), its price; a market tile is disabled once bought, a store tile never.
GameData::Data::ShopItemForLayout2 ConvertToShopItem(const GameData::Data::MarketQuote& item);
std::vector<GameData::Data::ShopItemForLayout2> ConvertToShopItem(const std::vector<GameData::Data::MarketQuote>& items);
GameData::Data::ShopItemForLayout2 ConvertToShopItem(const GameData::Data::StoreQuote& item);
std::vector<GameData::Data::ShopItemForLayout2> ConvertToShopItem(const std::vector<GameData::Data::StoreQuote>& items);

}  // namespace Palvex::Extension::ConvertData
