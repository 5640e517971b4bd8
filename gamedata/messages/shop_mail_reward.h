// Message records of the "shop/" area (market cycles, store, exchange listing), the "mail/" area
// and the "reward/" area (daily quests, achievements, the daily reward, rewarded adverts and the
// advert chain).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/json.h"
#include "gamedata/messages/shared.h"

namespace Palvex::RestClient::Request {

// ---- shop ----

// POST "shop/purchase_market_quote".
struct PurchaseAMarketQuote {
  int32_t cycle_number = 0;
  int32_t shop_quote_id = 0;
  PALVEX_JSON_FIELDS(PurchaseAMarketQuote, cycle_number, shop_quote_id)
};

// POST "shop/purchase_store_quote".
struct PurchaseAStoreQuote {
  int32_t shop_quote_id = 0;
  PALVEX_JSON_FIELDS(PurchaseAStoreQuote, shop_quote_id)
};

// ---- mail ----

// POST "mail/claim_mail_reward".
struct MailClaimReward {
  int32_t mail_id = 0;
  PALVEX_JSON_FIELDS(MailClaimReward, mail_id)
};

// ---- reward: daily quests and achievements ----

// POST "reward/claim_daily_quest_task".
struct ClaimDailyQuestPoint {
  int32_t cycle_number = 0;
  int32_t quest_task_id = 0;
  PALVEX_JSON_FIELDS(ClaimDailyQuestPoint, cycle_number, quest_task_id)
};

// POST "reward/claim_daily_quest_reward".
struct ClaimDailyQuestReward {
  int32_t cycle_number = 0;
  int32_t quest_milestone_id = 0;
  PALVEX_JSON_FIELDS(ClaimDailyQuestReward, cycle_number, quest_milestone_id)
};

// POST "reward/claim_achieve_milestone".
struct ClaimAchievementMilestone {
  int32_t achieve_category_id = 0;
  int32_t milestone_value = 0;
  PALVEX_JSON_FIELDS(ClaimAchievementMilestone, achieve_category_id, milestone_value)
};

// ---- reward: daily reward ----

// POST "reward/claim_daily_reward".
struct ClaimDailyReward {
  int32_t cycle_number = 0;
  int32_t day_in_cycle = 0;
  PALVEX_JSON_FIELDS(ClaimDailyReward, cycle_number, day_in_cycle)
};

// ---- reward: rewarded adverts ----

// POST "reward/claim_ads_normal_or_wheel_reward".
struct ClaimAdsReward {
  int32_t ads_view_history_id = 0;
  PALVEX_JSON_FIELDS(ClaimAdsReward, ads_view_history_id)
};

// POST "reward/claim_ads_chain_reward".
struct ClaimAdsViewChainReward {
  int32_t ads_view_history_id = 0;
  int32_t cycle_number = 0;
  int32_t row_in_cycle = 0;
  PALVEX_JSON_FIELDS(ClaimAdsViewChainReward, ads_view_history_id, cycle_number, row_in_cycle)
};

}  // namespace Palvex::RestClient::Request

namespace Palvex::RestClient::Response {

// ---- shop ----

// GET "shop/get_market_refresh_cycle".
struct MarketRefreshCycle {
  int32_t cycle_number = 0;
  int32_t seconds_until_next_refresh = 0;
  PALVEX_JSON_FIELDS(MarketRefreshCycle, cycle_number, seconds_until_next_refresh)
};

// POST "shop/force_refresh_market_cycle": `price` is the diamonds charged.
struct ForceRefreshMarketCycle {
  int32_t price = 0;
  int32_t cycle_number = 0;
  int32_t seconds_until_next_refresh = 0;
  PALVEX_JSON_FIELDS(ForceRefreshMarketCycle, price, cycle_number, seconds_until_next_refresh)
};

// GET "shop/list_market_quotes": prices in diamonds.
struct ListMarketQuotesInCycle {
  struct Quote {
    int32_t shop_quote_id = 0;
    int32_t price = 0;
    ShopQuoteGoods quoted_goods;
    bool is_purchased = false;
    PALVEX_JSON_FIELDS(Quote, shop_quote_id, price, quoted_goods, is_purchased)
  };
  std::vector<Quote> quotes;
  PALVEX_JSON_FIELDS(ListMarketQuotesInCycle, quotes)
};

// GET "shop/list_store_quotes": prices in diamonds.
struct ListStoreQuotes {
  struct Quote {
    int32_t shop_quote_id = 0;
    int32_t price = 0;
    ShopQuoteGoods quoted_goods;
    PALVEX_JSON_FIELDS(Quote, shop_quote_id, price, quoted_goods)
  };
  std::vector<Quote> quotes;
  PALVEX_JSON_FIELDS(ListStoreQuotes, quotes)
};

// POST "shop/purchase_market_quote" and "shop/purchase_store_quote".
struct PurchaseAQuoteByDiamond {
  std::string purchased_time;
  int32_t price = 0;
  ShopPurchasedGoods purchased_goods;
  PALVEX_JSON_FIELDS(PurchaseAQuoteByDiamond, purchased_time, price, purchased_goods)
};

// GET "shop/list_exchange_quotes".
struct ListExchangeQuotes {
  struct Quote {
    std::string product_id;
    int32_t shop_quote_id = 0;
    std::string image;
    ShopQuoteGoods quoted_goods;
    PALVEX_JSON_FIELDS(Quote, product_id, shop_quote_id, image, quoted_goods)
  };
  std::vector<Quote> quotes;
  PALVEX_JSON_FIELDS(ListExchangeQuotes, quotes)
};

// ---- mail ----

// GET "mail/list_latest_mails" and "mail/list_more_mails".
struct MailList {
  // `id` is the paging cursor; `mail_type_id` is a Palvex::Define::MailType value (None 0,
  // PlainText 1, TextAndReward 2).
  struct Item {
    int32_t id = 0;
    std::string title;
    std::string excerpt;
    int32_t mail_type_id = 0;
    std::string publish_time;
    bool is_read = false;
    PALVEX_JSON_FIELDS(Item, id, title, excerpt, mail_type_id, publish_time, is_read)
  };
  std::vector<Item> mails;
  PALVEX_JSON_FIELDS(MailList, mails)
};

// GET "mail/get_mail_body".
struct MailBody {
  std::string body;
  PALVEX_JSON_FIELDS(MailBody, body)
};

// GET "mail/review_mail_reward".
struct MailReviewReward {
  int32_t mail_id = 0;
  ReviewedGood reviewed_goods;
  bool is_claimed = false;
  PALVEX_JSON_FIELDS(MailReviewReward, mail_id, reviewed_goods, is_claimed)
};

// GET "mail/check_mail_reward_claims": one row per mail asked for.
struct CheckMailRewardClaim {
  struct ClaimHistory {
    int32_t mail_id = 0;
    bool is_claimed = false;
    PALVEX_JSON_FIELDS(ClaimHistory, mail_id, is_claimed)
  };
  std::vector<ClaimHistory> claim_histories;
  PALVEX_JSON_FIELDS(CheckMailRewardClaim, claim_histories)
};

// POST "mail/claim_mail_reward".
struct MailClaimReward {
  int32_t mail_id = 0;
  std::string claimed_time;
  ClaimedGood claimed_goods;
  PALVEX_JSON_FIELDS(MailClaimReward, mail_id, claimed_time, claimed_goods)
};

// ---- reward: daily quests and achievements ----

// GET "reward/get_daily_quest_cycle".
struct DailyQuestCycleStatus {
  int32_t cycle_number = 0;
  int32_t cycle_points = 0;
  std::vector<QuestClaim> quest_claims;
  std::vector<QuestMilestoneClaim> reward_claims;
  PALVEX_JSON_FIELDS(DailyQuestCycleStatus, cycle_number, cycle_points, quest_claims, reward_claims)
};

// POST "reward/claim_daily_quest_task".
struct ClaimQuestTask {
  int32_t quest_task_id = 0;
  int32_t quest_points = 0;
  PALVEX_JSON_FIELDS(ClaimQuestTask, quest_task_id, quest_points)
};

// POST "reward/claim_daily_quest_reward".
struct ClaimQuestReward {
  int32_t quest_milestone_id = 0;
  ClaimedGood claimed_goods;
  PALVEX_JSON_FIELDS(ClaimQuestReward, quest_milestone_id, claimed_goods)
};

// GET "reward/get_achieve_claims": one row per category claimed from.
struct AchievementClaimInfo {
  struct AchievementClaim {
    int32_t achieve_category_id = 0;
    int32_t last_claimed_milestone = 0;
    PALVEX_JSON_FIELDS(AchievementClaim, achieve_category_id, last_claimed_milestone)
  };
  std::vector<AchievementClaim> achieve_claims;
  PALVEX_JSON_FIELDS(AchievementClaimInfo, achieve_claims)
};

// POST "reward/claim_achieve_milestone".
struct ClaimAchievementMilestone {
  ClaimedGood claimed_goods;
  PALVEX_JSON_FIELDS(ClaimAchievementMilestone, claimed_goods)
};

// ---- reward: daily reward ----

// GET "reward/get_daily_reward_cycle".
struct DailyRewardCycleInfo {
  int32_t cycle_number = 0;
  int32_t day_in_cycle = 0;
  PALVEX_JSON_FIELDS(DailyRewardCycleInfo, cycle_number, day_in_cycle)
};

// GET "reward/list_daily_rewards": one row per day of the cycle.
struct ListDailyRewardInCycle {
  struct Item {
    int32_t day_in_cycle = 0;
    bool is_claimed = false;
    ReviewedGood reviewed_goods;
    PALVEX_JSON_FIELDS(Item, day_in_cycle, is_claimed, reviewed_goods)
  };
  std::vector<Item> daily_rewards;
  PALVEX_JSON_FIELDS(ListDailyRewardInCycle, daily_rewards)
};

// POST "reward/claim_daily_reward".
struct DailyRewardClaim {
  std::string claimed_time;
  ClaimedGood claimed_goods;
  PALVEX_JSON_FIELDS(DailyRewardClaim, claimed_time, claimed_goods)
};

// ---- reward: rewarded adverts ----

// POST "reward/start_ads_view".
struct StartAdsView {
  int32_t ads_view_history_id = 0;
  PALVEX_JSON_FIELDS(StartAdsView, ads_view_history_id)
};

// GET "reward/get_ads_normal_or_wheel_quota".
struct GetAdsQuota {
  int32_t remained_quota = 0;
  PALVEX_JSON_FIELDS(GetAdsQuota, remained_quota)
};

// GET "reward/list_ads_normal_reward".
struct AdsNormalReward {
  ReviewedGood reviewed_goods;
  PALVEX_JSON_FIELDS(AdsNormalReward, reviewed_goods)
};

// GET "reward/list_ads_wheel_rewards": the prizes of the lucky wheel.
struct ListAdsWheelReward {
  std::vector<ReviewedGood> reviewed_rewards;
  PALVEX_JSON_FIELDS(ListAdsWheelReward, reviewed_rewards)
};

// POST "reward/claim_ads_normal_or_wheel_reward".
struct ClaimAdsReward {
  std::string claimed_time;
  ClaimedGood claimed_goods;
  PALVEX_JSON_FIELDS(ClaimAdsReward, claimed_time, claimed_goods)
};

// GET "reward/get_ads_chain_cycle".
struct AdsViewChainCycleInfo {
  int32_t cycle_number = 0;
  int32_t seconds_until_next_refresh = 0;
  PALVEX_JSON_FIELDS(AdsViewChainCycleInfo, cycle_number, seconds_until_next_refresh)
};

// GET "reward/list_ads_chain_rewards": the rows of the chain.
struct AdsViewChainRowInCycle {
  struct Item {
    int32_t row_in_cycle = 0;
    bool is_claimed = false;
    ReviewedGood reviewed_goods;
    PALVEX_JSON_FIELDS(Item, row_in_cycle, is_claimed, reviewed_goods)
  };
  std::vector<Item> ads_chain_rewards;
  PALVEX_JSON_FIELDS(AdsViewChainRowInCycle, ads_chain_rewards)
};

// POST "reward/claim_ads_chain_reward".
struct AdsViewChainClaim {
  std::string claimed_time;
  ClaimedGood claimed_goods;
  int32_t cycle_number = 0;
  int32_t row_in_cycle = 0;
  PALVEX_JSON_FIELDS(AdsViewChainClaim, claimed_time, claimed_goods, cycle_number, row_in_cycle)
};

}  // namespace Palvex::RestClient::Response
