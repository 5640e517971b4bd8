// The two advert claims while the server still waits for the advert network's callback (code
// 201): at most three requests, one second apart on the manual clock, the goods applied once, and
// a claim refused every time told to the player; every other answer ends the claim at once.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "api/client/reward_rest_client.h"
#include "engine/core/time.h"
#include "meta_clients_fixture.h"

namespace api_test {
namespace {

using Palvex::RestClient::RewardRestClient;

const char* kNotYet = R"({"httpStatusCode":400,"type":"RewardException","code":201,"message":"Not confirmed yet"})";
const char* kClaimed = R"({"httpStatusCode":400,"type":"RewardException","code":270,"message":"Already claimed"})";
const char* kInvalid = R"({"httpStatusCode":400,"type":"RewardException","code":200,"message":"Bad request"})";

struct Claim {
  const char* name;
  const char* target;
  std::string reply;  // the 200 body: 30 gold, and row 2 for the chain
  std::function<engine::Task<int32_t>(RewardRestClient&)> call;
};

const char* kGold =
    R"({"claimed_resources":[{"resource_id":2,"resource_subtype_id":0,"amount":30}],"claimed_gears":[]})";

const std::vector<Claim> kClaims = {
    {"ClaimAdsNormalOrWheelReward", "reward/claim_ads_normal_or_wheel_reward",
     std::string(R"({"claimed_time":"","claimed_goods":)") + kGold + "}",
     [](RewardRestClient& c) { return StatusOf(c.ClaimAdsNormalOrWheelReward(77)); }},
    {"ClaimAdsViewChainReward", "reward/claim_ads_chain_reward",
     std::string(R"({"claimed_time":"","claimed_goods":)") + kGold + R"(,"cycle_number":4,"row_in_cycle":2})",
     [](RewardRestClient& c) { return StatusOf(c.ClaimAdsViewChainReward(4, 2, 77)); }},
};

class RewardClaimRetryTest : public MetaClientsTest {};

TEST_F(RewardClaimRetryTest, RefusalsForAMissingCallbackAreAskedAgainASecondApartAtMostThreeTimes) {
  struct Case {
    const char* name;
    std::vector<Answer> answers;  // the reply is filled in for "ok"
    bool endsWithReply;
    int32_t status;
    // Engine seconds between one request and the next, and from the last to the end of the call,
    // each beyond the exchange itself (a few frames).
    std::vector<double> gaps;
    double tail;
    std::vector<std::string> shown;
  };
  for (const Claim& claim : kClaims) {
    const std::vector<Case> cases = {
        {"201, 201, 200", {Answer::Json(400, kNotYet), Answer::Json(400, kNotYet)}, true, 200, {1, 1}, 0, {}},
        {"201 three times", {Answer::Json(400, kNotYet)}, false, 400, {1, 1}, 1, {"Toast:Not confirmed yet"}},
        {"200 at once", {}, true, 200, {}, 0, {}},
        {"another refusal, shown by the policy", {Answer::Json(400, kClaimed)}, false, 400, {}, 0,
         {"Toast:Already claimed"}},
        {"an invalid request, never shown", {Answer::Json(400, kInvalid)}, false, 400, {}, 0, {}},
        // The road's own three attempts, 500 ms apart; code 0 is not asked again here.
        {"no connection", {Answer::Dropped()}, false, 0, {0.5, 0.5}, 0.5, {"PleaseCheckInternet"}},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(claim.name) + ": " + c.name);
      ResetPlayer();
      server.ClearRequests();
      ClosePopups();
      std::vector<Answer> answers = c.answers;
      if (c.endsWithReply) answers.push_back(Answer::Json(200, claim.reply));
      server.Route("POST", claim.target, answers);
      const PlayerState before = State();

      auto client = std::make_shared<RewardRestClient>();
      const double start = engine::Clock::WallSeconds();
      engine::Task<int32_t> task = claim.call(*client);
      std::vector<double> requestAt;
      double completedAt = -1;
      ASSERT_TRUE(harness.RunUntil(
          [&] {
            while (requestAt.size() < server.Requests("POST", claim.target).size()) {
              requestAt.push_back(engine::Clock::WallSeconds() - start);
            }
            if (completedAt < 0 && task.IsCompleted()) completedAt = engine::Clock::WallSeconds() - start;
            return task.IsCompleted();
          },
          30));
      Settle();
      client->Dispose();

      EXPECT_EQ(task.Result(), c.status);
      ASSERT_EQ(requestAt.size(), c.gaps.size() + 1);
      for (size_t i = 0; i < c.gaps.size(); ++i) {
        const double gap = requestAt[i + 1] - requestAt[i];
        EXPECT_GE(gap, c.gaps[i]) << "after request " << i;
        EXPECT_LT(gap, c.gaps[i] + 0.2) << "after request " << i;
      }
      EXPECT_GE(completedAt - requestAt.back(), c.tail);
      EXPECT_LT(completedAt - requestAt.back(), c.tail + 0.2);
      const auto sent = server.Requests("POST", claim.target);
      for (const auto& r : sent) EXPECT_EQ(r.body, sent[0].body);

      const PlayerState after = State();
      if (c.status == 200) {
        EXPECT_EQ(Amount(after, 2), 530);  // once
      } else {
        EXPECT_EQ(after, before);
      }
      EXPECT_EQ(Shown(), c.shown);
      ExpectOverlaysDown();
    }
  }
}

}  // namespace
}  // namespace api_test
