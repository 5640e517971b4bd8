// Replies the shop, mail and reward clients must not apply: a 200 reply that does not convert (a
// gear the tables do not know, a preview without its gear list) or cannot be applied (an owned-gear
// id already held) fails the call and changes nothing; a failed status changes nothing and gets the
// reaction of the policy (with the reward client's own silent codes).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/client/mail_rest_client.h"
#include "api/client/reward_rest_client.h"
#include "api/client/shop_rest_client.h"
#include "engine/base/exceptions.h"
#include "meta_clients_fixture.h"

namespace api_test {
namespace {

using namespace Palvex::RestClient;

// A client call with the request it should send. The tests set the server's reply by method and
// target, so both must match what the client sends. Building a Call sends nothing; the request
// waits for run, when the route is in place.
struct Call {
  std::string name;
  std::string method;
  std::string target;
  // Runs the call to its end: its status and error code (0 without one).
  std::function<std::pair<int32_t, int32_t>()> run;
};

class MetaReplyFailuresTest : public MetaClientsTest {
 protected:
  // Each run makes its own client, waits for the result, disposes of the client and reduces the
  // result to a pair. An exception from Run leaves the lambda before a pair exists, and the first
  // test catches it. The lambda keeps this, so a Call must not outlive its fixture.
  template <class Client, class Invoke>
  std::function<std::pair<int32_t, int32_t>()> With(Invoke invoke) {
    return [this, invoke] {
      auto client = std::make_shared<Client>();
      auto result = Run(invoke(*client));
      client->Dispose();
      return std::make_pair(result.HttpStatusCode, result.Error ? result.Error->code : 0);
    };
  }

  Call Purchase() {
    return {"PurchaseAStoreQuote", "POST", "shop/purchase_store_quote",
            With<ShopRestClient>([](ShopRestClient& c) { return c.PurchaseAStoreQuote(7); })};
  }
  Call MarketPurchase() {
    return {"PurchaseAMarketQuote", "POST", "shop/purchase_market_quote",
            With<ShopRestClient>([](ShopRestClient& c) { return c.PurchaseAMarketQuote(12, 31); })};
  }
  Call MailClaim() {
    return {"ClaimMailRewards", "POST", "mail/claim_mail_reward",
            With<MailRestClient>([](MailRestClient& c) { return c.ClaimMailRewards(7); })};
  }
  Call AdClaim() {
    return {"ClaimAdsNormalOrWheelReward", "POST", "reward/claim_ads_normal_or_wheel_reward",
            With<RewardRestClient>([](RewardRestClient& c) { return c.ClaimAdsNormalOrWheelReward(77); })};
  }
  Call DailyClaim() {
    return {"ClaimDailyReward", "POST", "reward/claim_daily_reward",
            With<RewardRestClient>([](RewardRestClient& c) { return c.ClaimDailyReward(3, 5); })};
  }
  Call ChainClaim() {
    return {"ClaimAdsViewChainReward", "POST", "reward/claim_ads_chain_reward",
            With<RewardRestClient>([](RewardRestClient& c) { return c.ClaimAdsViewChainReward(4, 2, 77); })};
  }
  // The query string is part of the target, so counting the requests in the status test also
  // checks that the argument 5 is sent as cycle_number.
  Call ChainList() {
    return {"ListAdsViewChainRowInCycle", "GET", "reward/list_ads_chain_rewards?cycle_number=5",
            With<RewardRestClient>([](RewardRestClient& c) { return c.ListAdsViewChainRowInCycle(5); })};
  }
  Call ChainCycle() {
    return {"GetAdsViewChainCycleInfo", "GET", "reward/get_ads_chain_cycle",
            With<RewardRestClient>([](RewardRestClient& c) { return c.GetAdsViewChainCycleInfo(); })};
  }
  Call ForceRefresh() {
    return {"ForceRefreshMarketCycle", "POST", "shop/force_refresh_market_cycle",
            With<ShopRestClient>([](ShopRestClient& c) { return c.ForceRefreshMarketCycle(); })};
  }

  // Runs before each case, so that the request count and the state compared belong to that case
  // alone.
  void Fresh() {
    ResetPlayer();
    server.ClearRequests();
    ClosePopups();
  }
};

// 5 gold first, then a gear: the gold must not stay when the gear fails.
std::string Goods(const std::string& prefix, const std::string& gear) {
  // The gear is pasted in as raw JSON, so it must be a complete object or empty. The prefix names
  // both lists: "claimed" gives claimed_resources and claimed_gears.
  return "{\"" + prefix + "_resources\":[{\"resource_id\":2,\"resource_subtype_id\":0,\"amount\":5}],\"" + prefix +
         "_gears\":[" + gear + "]}";
}
// The part that fails is gear_id 8, which the tables lack, so the lookup raises
// KeyNotFoundException.
const std::string kUnknownGear =
    R"({"owned_gear_id":960,"gear_id":8,"level":1,"gear_quality_id":1,"worn_unlocked_hero_id":0})";
// Gear 2 is known and converts, but the player already holds owned id 900, so this one fails
// later, when the gear is added, with an ArgumentException.
const std::string kHeldGearId =
    R"({"owned_gear_id":900,"gear_id":2,"level":1,"gear_quality_id":1,"worn_unlocked_hero_id":0})";

TEST_F(MetaReplyFailuresTest, AReplyThatDoesNotConvertOrApplyFailsTheCallAndChangesNothing) {
  const auto purchase = [](const std::string& gear) {
    return R"({"purchased_time":"","price":30,"purchased_goods":)" + Goods("purchased", gear) + "}";
  };
  // The tail is pasted straight after the goods, so it has to begin with its own comma; the empty
  // default just closes the object.
  const auto claim = [](const std::string& gear, const std::string& tail = "") {
    return R"({"claimed_time":"","claimed_goods":)" + Goods("claimed", gear) + tail + "}";
  };
  struct Case {
    Call call;
    std::string reply;
    const char* raises;
  };
  // The ids in the replies agree with the arguments of the calls (mail 7; cycle 4, row 2), which
  // leaves the goods as the reason to fail. In the first chain list row 1 is good and row 2 holds
  // gear 8, so a failure halfway must not leave row 1 behind. The last case omits reviewed_gears
  // instead of sending it empty.
  const std::vector<Case> cases = {
      {Purchase(), purchase(kUnknownGear), "KeyNotFoundException"},
      {MarketPurchase(), purchase(kUnknownGear), "KeyNotFoundException"},
      {Purchase(), purchase(kHeldGearId), "ArgumentException"},
      {MailClaim(), claim(kUnknownGear, R"(,"mail_id":7)"), "KeyNotFoundException"},
      {MailClaim(), claim(kHeldGearId, R"(,"mail_id":7)"), "ArgumentException"},
      {AdClaim(), claim(kUnknownGear), "KeyNotFoundException"},
      {DailyClaim(), claim(kUnknownGear), "KeyNotFoundException"},
      {ChainClaim(), claim(kUnknownGear, R"(,"cycle_number":4,"row_in_cycle":2)"), "KeyNotFoundException"},
      {ChainClaim(), claim(kHeldGearId, R"(,"cycle_number":4,"row_in_cycle":2)"), "ArgumentException"},
      {ChainList(),
       R"({"ads_chain_rewards":[{"row_in_cycle":1,"is_claimed":false,"reviewed_goods":{"reviewed_resources":[],)"
       R"("reviewed_gears":[]}},{"row_in_cycle":2,"is_claimed":false,"reviewed_goods":{"reviewed_resources":[],)"
       R"("reviewed_gears":[{"gear_id":8,"level":1,"gear_quality_id":1}]}}]})",
       "KeyNotFoundException"},
      {ChainList(),
       R"({"ads_chain_rewards":[{"row_in_cycle":1,"is_claimed":false,"reviewed_goods":{"reviewed_resources":[]}}]})",
       "NullReferenceException"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call.name + ": " + c.reply);
    Fresh();
    server.Route(c.call.method, c.call.target, Answer::Json(200, c.reply));
    const PlayerState before = State();
    // Keeps this value when the call returns normally, so a reply accepted by mistake is reported
    // as "nothing".
    std::string raised = "nothing";
    try {
      c.call.run();
    } catch (const engine::Exception& e) {
      raised = e.TypeName();
    }
    EXPECT_EQ(raised, c.raises);
    EXPECT_EQ(State(), before);
    // The call ends by an exception here, and the overlays have to come down on that path too.
    ExpectOverlaysDown();
  }
}

// Unlike the replies above, a failed status does not throw: the call returns the status and error
// code as its result.
TEST_F(MetaReplyFailuresTest, AFailedStatusChangesNothingAndGetsThePolicysReaction) {
  const char* kSoldOut = R"({"httpStatusCode":400,"type":"ShopException","code":225,"message":"Sold out"})";
  const char* kExpired = R"({"httpStatusCode":400,"type":"RewardException","code":206,"message":"Expired"})";
  const char* kMail = R"({"httpStatusCode":400,"type":"MailException","code":270,"message":"Already claimed"})";
  const std::string kReload = "Alert:Oops!|Something went wrong. App will be reloaded.";
  struct Case {
    Call call;
    Answer answer;
    int32_t status, code;
    std::vector<std::string> shown;
  };
  // A 400 with a code shows the server's message as a toast, a 500 announces the reload and a 401
  // shows only Unauthorized. A body of {} carries no code, so 0 is expected. An empty list means
  // that nothing may be shown.
  const std::vector<Case> cases = {
      {Purchase(), Answer::Json(400, kSoldOut), 400, 225, {"Toast:Sold out"}},
      {MarketPurchase(), Answer::Json(400, kSoldOut), 400, 225, {"Toast:Sold out"}},
      {ForceRefresh(), Answer::Json(500, "{}"), 500, 0, {kReload}},
      {MailClaim(), Answer::Json(400, kMail), 400, 270, {"Toast:Already claimed"}},
      // The daily-reward screen answers an expired day itself.
      {DailyClaim(), Answer::Json(400, kExpired), 400, 206, {}},
      {ChainCycle(), Answer::Json(500, "{}"), 500, 0, {kReload}},
      {ChainList(), Answer::Json(401, "{}"), 401, 0, {"Unauthorized"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call.name + " " + std::to_string(c.answer.status));
    Fresh();
    server.Route(c.call.method, c.call.target, c.answer);
    const PlayerState before = State();
    EXPECT_EQ(c.call.run(), std::make_pair(c.status, c.code));
    // Exactly one request: neither a 500 nor a 401 may lead to a second attempt.
    EXPECT_EQ(server.Requests(c.call.method, c.call.target).size(), 1u);
    EXPECT_EQ(State(), before);
    EXPECT_EQ(Shown(), c.shown);
  }
}

}  // namespace
}  // namespace api_test
