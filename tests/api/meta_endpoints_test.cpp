// Every endpoint of the shop, mail and reward clients against the fixture server: the method, the
// path with its query, the body exactly as sent (key order, no body at all for the two bodiless
// POSTs), and what a 200 reply changes in the managers (for the reads: nothing).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/client/mail_rest_client.h"
#include "api/client/reward_rest_client.h"
#include "api/client/shop_rest_client.h"
#include "meta_clients_fixture.h"

namespace api_test {
namespace {

using namespace Palvex::RestClient;
using Palvex::GameData::Data::Gear;
using Palvex::GameData::Data::Reward;

// One row of the table: a client call, the request it must produce, the canned reply, and a check
// of the player before and after it.
struct Endpoint {
  // Only labels failures through SCOPED_TRACE, so it may carry a remark such as "at price 0".
  std::string call;
  std::string method;
  // Used twice: as the route the fixture server answers, and as the exact path and query the
  // recorded request must show.
  std::string target;
  // The request body as it must go out; empty for a GET and for the bodiless POSTs.
  std::string body;
  // Sent with status 200 for every row, so the table covers successful replies only.
  std::string reply;
  // Runs the call to its end and gives its status.
  std::function<int32_t()> run;
  // What the reply changed: `after` against `before`; none means nothing changed.
  std::function<void(const PlayerState& before, const PlayerState& after)> check;
};

// Adds to the player fixture a way to store calls on different client classes in one table, all as
// functions that return a status.
class MetaEndpointsTest : public MetaClientsTest {
 protected:
  template <class Client, class Call>
  std::function<int32_t()> With(Call call) {
    // Nothing is sent when the table is built; the request goes out when the loop invokes the
    // function. Capturing this is sound because the table lives inside the test body, and so never
    // outlasts the fixture.
    return [this, call] {
      // Each run gets its own client, kept alive here until the call has ended and then disposed.
      // Run raises the call's exception, so a throwing call fails the test before any status is
      // returned.
      auto client = std::make_shared<Client>();
      int32_t status = Run(call(*client)).HttpStatusCode;
      client->Dispose();
      return status;
    };
  }
};

// Replies of the table: the fixture's sword is gear 1 (Weapon), plate 2 (Armor), ring 4 (Ring).
// The owned gears sort by type (Ring before Armor before Weapon), then higher quality first.
const char* kPurchase =
    R"({"purchased_time":"2026-03-01T10:00:00Z","price":30,"purchased_goods":{"purchased_resources":)"
    R"([{"resource_id":2,"resource_subtype_id":0,"amount":5}],"purchased_gears":)"
    R"([{"owned_gear_id":950,"gear_id":2,"level":1,"gear_quality_id":1,"worn_unlocked_hero_id":0}]}})";
// Costs nothing and grants a resource the player does not hold yet, so the check sees a new entry
// and not a raised amount.
const char* kFreePurchase =
    R"({"purchased_time":"2026-03-01T10:00:00Z","price":0,"purchased_goods":{"purchased_resources":)"
    R"([{"resource_id":13,"resource_subtype_id":2,"amount":1}],"purchased_gears":[]}})";
// Answers both the market and the store listing. The quote is marked as purchased, yet listing it
// must neither charge its price nor grant its goods.
const char* kQuotes =
    R"({"quotes":[{"shop_quote_id":31,"price":30,"quoted_goods":{"quoted_resources":)"
    R"([{"resource_id":2,"resource_subtype_id":0,"amount":5}],"quoted_gears":[]},"is_purchased":true}]})";
// Carries one of each kind: 10 of resource 7, ring 951 and chest 71. The checks that use it expect
// the resource and the gear to be stored and the list of owned chests to stay as it was.
const char* kGoodsWithChest =
    R"({"claimed_resources":[{"resource_id":7,"resource_subtype_id":0,"amount":10}],)"
    R"("claimed_gears":[{"owned_gear_id":951,"gear_id":4,"level":2,"gear_quality_id":3,"worn_unlocked_hero_id":0}],)"
    R"("claimed_chests":[{"owned_chest_id":71,"chest_id":2,"seconds_until_expired":600}]})";
// A fragment spliced into larger replies as goods on show. Its 20 of resource 1 must never reach
// the player, whose amount stays at 100 in the rows that use it.
const char* kPreview =
    R"({"reviewed_resources":[{"resource_id":1,"resource_subtype_id":0,"amount":20}],"reviewed_gears":[]})";

// Compares the whole snapshot, including the chain file, so a read that saved anything to that
// file would fail here as well.
void Unchanged(const PlayerState& before, const PlayerState& after) { EXPECT_EQ(after, before); }

// Everything but the listed changes stays: resources and gears are compared by the caller.
void OnlyGoodsChanged(const PlayerState& before, const PlayerState& after) {
  // The player starts with chest 70 alone, so this also fails if a chest named in a reply is added
  // to the owned ones.
  EXPECT_EQ(after.chests, before.chests);
  EXPECT_EQ(after.chainCycle, before.chainCycle);
  EXPECT_EQ(after.chainRows, before.chainRows);
  EXPECT_EQ(after.chainFile, before.chainFile);
  EXPECT_EQ(after.marketCycle, before.marketCycle);
  EXPECT_EQ(after.dailyCycle, before.dailyCycle);
  EXPECT_EQ(after.mails, before.mails);
}

// Walks the table with the same steps for each row: reset the player, route the reply, run the
// call, then compare the request sent and the state left behind.
TEST_F(MetaEndpointsTest, EachCallSendsItsRequestAndAppliesItsReply) {
  const std::vector<Endpoint> endpoints = {
      // ---- shop ----
      {"GetMarketRefreshCycle", "GET", "shop/get_market_refresh_cycle", "",
       R"({"cycle_number":12,"seconds_until_next_refresh":3600})",
       With<ShopRestClient>([](ShopRestClient& c) { return c.GetMarketRefreshCycle(); }), Unchanged},
      {"ListMarketQuotesInCycle", "GET", "shop/list_market_quotes?cycle_number=12", "", kQuotes,
       With<ShopRestClient>([](ShopRestClient& c) { return c.ListMarketQuotesInCycle(12); }), Unchanged},
      {"PurchaseAMarketQuote", "POST", "shop/purchase_market_quote", R"({"cycle_number":12,"shop_quote_id":31})",
       kPurchase, With<ShopRestClient>([](ShopRestClient& c) { return c.PurchaseAMarketQuote(12, 31); }),
       [](const PlayerState& before, const PlayerState& after) {
         OnlyGoodsChanged(before, after);
         // The price is taken from resource 1, 100 - 30 = 70, and the purchased 5 are added to
         // resource 2, 500 + 5 = 505.
         EXPECT_EQ(after.resources, (std::vector<Resource>{{1, 0, 70}, {2, 0, 505}}));
         // The new plate lands between the ring and the sword, because the gears are kept sorted
         // by type and not in order of arrival.
         EXPECT_EQ(GearIds(after), (std::vector<int32_t>{901, 950, 900}));
         // Id 950, gear 2, level 1, quality 1, worn by nobody, as the reply gives them.
         EXPECT_EQ(after.gears[1], (std::vector<int32_t>{950, 2, 1, 1, 0}));
       }},
      {"ForceRefreshMarketCycle", "POST", "shop/force_refresh_market_cycle", "",
       R"({"price":50,"cycle_number":13,"seconds_until_next_refresh":100})",
       With<ShopRestClient>([](ShopRestClient& c) { return c.ForceRefreshMarketCycle(); }),
       [](const PlayerState& before, const PlayerState& after) {
         // The reply names cycle 13, but the stored market cycle must stay at 11: the client
         // leaves that update to its caller.
         OnlyGoodsChanged(before, after);
         // Only the price of the refresh is applied: 100 - 50 = 50.
         EXPECT_EQ(after.resources, (std::vector<Resource>{{1, 0, 50}, {2, 0, 500}}));
         EXPECT_EQ(after.gears, before.gears);
       }},
      {"ListAllStoreQuote", "GET", "shop/list_store_quotes?last_quote_id=0", "", kQuotes,
       With<ShopRestClient>([](ShopRestClient& c) { return c.ListAllStoreQuote(); }), Unchanged},
      {"PurchaseAStoreQuote at price 0", "POST", "shop/purchase_store_quote", R"({"shop_quote_id":7})", kFreePurchase,
       With<ShopRestClient>([](ShopRestClient& c) { return c.PurchaseAStoreQuote(7); }),
       [](const PlayerState& before, const PlayerState& after) {
         OnlyGoodsChanged(before, after);
         // At price 0 the 100 stays untouched, and the unheld resource 13 with subtype 2 appears
         // as an entry of its own after the others.
         EXPECT_EQ(after.resources, (std::vector<Resource>{{1, 0, 100}, {2, 0, 500}, {13, 2, 1}}));
         EXPECT_EQ(after.gears, before.gears);
       }},
      {"ListAllExchangeQuote", "GET", "shop/list_exchange_quotes?last_quote_id=0", "",
       R"({"quotes":[{"product_id":"gems_100","shop_quote_id":3,"image":"Pack_1.png","quoted_goods":)"
       R"({"quoted_resources":[{"resource_id":1,"resource_subtype_id":0,"amount":100}],"quoted_gears":[]}}]})",
       With<ShopRestClient>([](ShopRestClient& c) { return c.ListAllExchangeQuote(); }), Unchanged},
      // ---- mail ----
      {"GetLastestMailList", "GET", "mail/list_latest_mails?last_id=41", "",
       R"({"mails":[{"id":43,"title":"Hi","excerpt":"","mail_type_id":1,"publish_time":"","is_read":false}]})",
       With<MailRestClient>([](MailRestClient& c) { return c.GetLastestMailList(41); }), Unchanged},
      {"GetMoreMailList", "GET", "mail/list_more_mails?first_id=29", "", R"({"mails":[]})",
       With<MailRestClient>([](MailRestClient& c) { return c.GetMoreMailList(29); }), Unchanged},
      {"GetMailBody", "GET", "mail/get_mail_body?mail_id=7", "", R"({"body":"Dear player"})",
       With<MailRestClient>([](MailRestClient& c) { return c.GetMailBody(7); }), Unchanged},
      {"ReviewMailRewards, claimed already", "GET", "mail/review_mail_reward?mail_id=7", "",
       std::string(R"({"mail_id":7,"is_claimed":true,"reviewed_goods":)") + kPreview + "}",
       With<MailRestClient>([](MailRestClient& c) { return c.ReviewMailRewards(7); }), Unchanged},
      {"ClaimMailRewards", "POST", "mail/claim_mail_reward", R"({"mail_id":7})",
       R"({"mail_id":7,"claimed_time":"","claimed_goods":{"claimed_resources":)"
       R"([{"resource_id":2,"resource_subtype_id":0,"amount":100}],"claimed_gears":[],)"
       R"("claimed_chests":[{"owned_chest_id":71,"chest_id":2,"seconds_until_expired":600}]}})",
       With<MailRestClient>([](MailRestClient& c) { return c.ClaimMailRewards(7); }),
       [](const PlayerState& before, const PlayerState& after) {
         // The reply also hands out chest 71, which this client call must not add to the owned
         // chests.
         OnlyGoodsChanged(before, after);
         // The mail's 100 is added to the amount held: 500 + 100 = 600.
         EXPECT_EQ(after.resources, (std::vector<Resource>{{1, 0, 100}, {2, 0, 600}}));
         EXPECT_EQ(after.gears, before.gears);
       }},
      {"CheckMailRewardClaimed", "GET", "mail/check_mail_reward_claims?mail_ids=31,30,29", "",
       R"({"claim_histories":[{"mail_id":31,"is_claimed":true}]})",
       With<MailRestClient>([](MailRestClient& c) { return c.CheckMailRewardClaimed({31, 30, 29}); }), Unchanged},
      // ---- rewarded adverts ----
      {"StartViewAds", "POST", "reward/start_ads_view", "", R"({"ads_view_history_id":77})",
       With<RewardRestClient>([](RewardRestClient& c) { return c.StartViewAds(); }), Unchanged},
      {"ClaimAdsNormalOrWheelReward", "POST", "reward/claim_ads_normal_or_wheel_reward",
       R"({"ads_view_history_id":77})", std::string(R"({"claimed_time":"","claimed_goods":)") + kGoodsWithChest + "}",
       With<RewardRestClient>([](RewardRestClient& c) { return c.ClaimAdsNormalOrWheelReward(77); }),
       [](const PlayerState& before, const PlayerState& after) {
         OnlyGoodsChanged(before, after);
         // Resource 7 was not held, so it comes in as a new entry with the claimed 10, and the two
         // held amounts do not move.
         EXPECT_EQ(after.resources, (std::vector<Resource>{{1, 0, 100}, {2, 0, 500}, {7, 0, 10}}));
         // Both 951 and 901 are rings, so quality decides between them: 3 goes before 1. The sword
         // follows because its type sorts last.
         EXPECT_EQ(GearIds(after), (std::vector<int32_t>{951, 901, 900}));
       }},
      {"GetAdsQuota", "GET", "reward/get_ads_normal_or_wheel_quota?placement_name=Battle", "",
       R"({"remained_quota":3})", With<RewardRestClient>([](RewardRestClient& c) { return c.GetAdsQuota("Battle"); }),
       Unchanged},
      {"GetListAdsWheelReward", "GET", "reward/list_ads_wheel_rewards", "",
       std::string(R"({"reviewed_rewards":[)") + kPreview + "]}",
       With<RewardRestClient>([](RewardRestClient& c) { return c.GetListAdsWheelReward(); }), Unchanged},
      {"GetAdsNormalReward", "GET", "reward/list_ads_normal_reward?placement_name=ChestList", "",
       std::string(R"({"reviewed_goods":)") + kPreview + "}",
       With<RewardRestClient>([](RewardRestClient& c) { return c.GetAdsNormalReward("ChestList"); }), Unchanged},
      // ---- daily reward ----
      {"GetDailyRewardCycleInfo", "GET", "reward/get_daily_reward_cycle", "", R"({"cycle_number":9,"day_in_cycle":2})",
       With<RewardRestClient>([](RewardRestClient& c) { return c.GetDailyRewardCycleInfo(); }), Unchanged},
      {"ClaimDailyReward", "POST", "reward/claim_daily_reward", R"({"cycle_number":3,"day_in_cycle":5})",
       R"({"claimed_time":"","claimed_goods":{"claimed_resources":)"
       R"([{"resource_id":2,"resource_subtype_id":0,"amount":200}],"claimed_gears":[]}})",
       With<RewardRestClient>([](RewardRestClient& c) { return c.ClaimDailyReward(3, 5); }),
       [](const PlayerState& before, const PlayerState& after) {
         // The stored daily cycle stays at cycle 3, day 5 after the claim; moving it on is the
         // caller's work.
         OnlyGoodsChanged(before, after);
         // The daily goods are added to what is held: 500 + 200 = 700.
         EXPECT_EQ(after.resources, (std::vector<Resource>{{1, 0, 100}, {2, 0, 700}}));
         EXPECT_EQ(after.gears, before.gears);
       }},
      {"ListDailyRewardInCycle", "GET", "reward/list_daily_rewards?cycle_number=12", "",
       std::string(R"({"daily_rewards":[{"day_in_cycle":1,"is_claimed":false,"reviewed_goods":)") + kPreview + "}]}",
       With<RewardRestClient>([](RewardRestClient& c) { return c.ListDailyRewardInCycle(12); }), Unchanged},
      // ---- advert chain ----
      {"GetAdsViewChainCycleInfo", "GET", "reward/get_ads_chain_cycle", "",
       R"({"cycle_number":5,"seconds_until_next_refresh":7200})",
       With<RewardRestClient>([](RewardRestClient& c) { return c.GetAdsViewChainCycleInfo(); }),
       [](const PlayerState& before, const PlayerState& after) {
         // This read does write to memory: the stored cycle moves from 4 to 5. That is why the row
         // has its own check in place of Unchanged.
         EXPECT_EQ(after.chainCycle, 5);
         // Stamped on arrival; the run to the end of the call takes a few frames.
         EXPECT_GE(after.chainSecondsLeft, 7190);
         // The countdown can never exceed the 7200 seconds of the reply; the lower bound leaves 10
         // seconds for the frames that pass before the snapshot.
         EXPECT_LE(after.chainSecondsLeft, 7200);
         EXPECT_EQ(after.chainRows, before.chainRows);
         // ResetPlayer deleted the file, so equality here means that there is still none.
         EXPECT_EQ(after.chainFile, before.chainFile);  // not saved
         EXPECT_EQ(after.resources, before.resources);
       }},
      {"ListAdsViewChainRowInCycle", "GET", "reward/list_ads_chain_rewards?cycle_number=5", "",
       std::string(R"({"ads_chain_rewards":[{"row_in_cycle":1,"is_claimed":true,"reviewed_goods":)") + kPreview +
           R"(},{"row_in_cycle":2,"is_claimed":false,"reviewed_goods":{"reviewed_resources":[],)"
           R"("reviewed_gears":[{"gear_id":2,"level":1,"gear_quality_id":1}]}}]})",
       With<RewardRestClient>([](RewardRestClient& c) { return c.ListAdsViewChainRowInCycle(5); }),
       [](const PlayerState& before, const PlayerState& after) {
         // Each row holds either resources or gears as its reward. The gear's first three numbers
         // are the reply's id, level and quality; the fourth has no field of its own in the reply.
         const std::vector<AdsViewChainRewardRow> rows = {{1, true, Reward(std::vector<Resource>{{1, 0, 20}})},
                                                          {2, false, Reward(std::vector<Gear>{{2, 1, 1, 2}})}};
         EXPECT_EQ(after.chainRows, rows);
         // Rows of cycle 5 were asked for, but the stored cycle number stays at the fixture's 4.
         // Only the rows are replaced.
         EXPECT_EQ(after.chainCycle, before.chainCycle);
         // Throws if the call wrote no file, since ResetPlayer removed any earlier one; reading it
         // back therefore proves that the rows were saved.
         AdsViewChainReward saved = ChainInFile();
         // The file takes the cycle number held in memory, 4, and not the 5 of the request.
         EXPECT_EQ(saved.CycleNumber, 4);
         EXPECT_EQ(saved.Rows, rows);
         EXPECT_EQ(after.resources, before.resources);
       }},
      {"ListAdsViewChainRowInCycle, an empty cycle", "GET", "reward/list_ads_chain_rewards?cycle_number=6", "",
       R"({"ads_chain_rewards":[]})",
       With<RewardRestClient>([](RewardRestClient& c) { return c.ListAdsViewChainRowInCycle(6); }),
       [](const PlayerState&, const PlayerState& after) {
         // An empty reply is not ignored: it clears the two stored rows, and the emptied chain is
         // saved too.
         EXPECT_TRUE(after.chainRows.empty());
         EXPECT_TRUE(ChainInFile().Rows.empty());
       }},
      {"ClaimAdsViewChainReward", "POST", "reward/claim_ads_chain_reward",
       R"({"ads_view_history_id":77,"cycle_number":4,"row_in_cycle":2})",
       std::string(R"({"claimed_time":"","claimed_goods":)") + kGoodsWithChest +
           R"(,"cycle_number":4,"row_in_cycle":2})",
       With<RewardRestClient>([](RewardRestClient& c) { return c.ClaimAdsViewChainReward(4, 2, 77); }),
       [](const PlayerState& before, const PlayerState& after) {
         EXPECT_EQ(after.resources, (std::vector<Resource>{{1, 0, 100}, {2, 0, 500}, {7, 0, 10}}));
         EXPECT_EQ(GearIds(after), (std::vector<int32_t>{951, 901, 900}));
         EXPECT_EQ(after.chests, before.chests);
         // The claim turns the flag of row 2 from false to true. Row 1 was claimed already, and
         // the empty rewards of both rows are kept.
         const std::vector<AdsViewChainRewardRow> rows = {{1, true, {}}, {2, true, {}}};
         EXPECT_EQ(after.chainRows, rows);
         // The changed flag must reach the cache file as well as memory.
         EXPECT_EQ(ChainInFile().Rows, rows);
       }},
      {"ClaimAdsViewChainReward naming a row not stored", "POST", "reward/claim_ads_chain_reward",
       R"({"ads_view_history_id":78,"cycle_number":4,"row_in_cycle":9})",
       std::string(R"({"claimed_time":"","claimed_goods":)") + kGoodsWithChest +
           R"(,"cycle_number":4,"row_in_cycle":9})",
       With<RewardRestClient>([](RewardRestClient& c) { return c.ClaimAdsViewChainReward(4, 9, 78); }),
       [](const PlayerState& before, const PlayerState& after) {
         // The goods are granted even though row 9 matches no stored row; only the marking of a
         // row falls away.
         EXPECT_EQ(after.resources, (std::vector<Resource>{{1, 0, 100}, {2, 0, 500}, {7, 0, 10}}));
         EXPECT_EQ(after.chainRows, before.chainRows);
         // With no row changed, nothing is saved, so the file deleted by ResetPlayer must still be
         // absent.
         EXPECT_EQ(after.chainFile, std::nullopt);
       }},
  };
  for (const Endpoint& e : endpoints) {
    SCOPED_TRACE(e.call);
    // Calls change the shared player, so each row starts again from 100 and 500; without this the
    // expected sums would depend on the order of the table.
    ResetPlayer();
    // Forgets the requests of earlier rows, which the count of exactly one below relies on.
    server.ClearRequests();
    server.Route(e.method, e.target, Answer::Json(200, e.reply));
    // Has to be taken after the reset and before the call, or the check would compare against the
    // wrong starting point.
    const PlayerState before = State();
    EXPECT_EQ(e.run(), 200);
    const auto seen = server.Requests();
    // Fatal on purpose: the lines below index the first request. It also catches a call that sends
    // twice or makes an extra request.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, e.method);
    EXPECT_EQ(seen[0].relative, e.target);
    EXPECT_EQ(seen[0].body, e.body);
    // A missing header counts as 0, so a bodiless POST may omit it. Otherwise it must equal the
    // body's length in bytes, for example 13 for {"mail_id":7}.
    if (e.method == "POST") EXPECT_EQ(seen[0].Header("Content-Length").value_or("0"), std::to_string(e.body.size()));
    e.check(before, State());
    // A successful call must leave no popup on screen and no overlay raised.
    EXPECT_TRUE(Shown().empty());
    ExpectOverlaysDown();
  }
}

}  // namespace
}  // namespace api_test
