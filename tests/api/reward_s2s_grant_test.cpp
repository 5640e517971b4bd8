// The development build's forged advert grant: one WatchAds action counted, then one GET of the
// grant action with its query pairs in order, signed with the key of the development settings.
// A shipped build has no such call, so this file tests nothing there.
#include "api/client/reward_rest_client.h"

#if PALVEX_DEVELOPMENT_BUILD

#include <gtest/gtest.h>

#include <stdlib.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/time.h"
#include "engine/platform/crypto.h"
#include "engine/platform/files.h"
#include "gamedata/managers/quest_manager.h"
#include "meta_clients_fixture.h"

namespace api_test {
namespace {

using Palvex::RestClient::RewardRestClient;
namespace Response = Palvex::RestClient::Response;

constexpr const char* kKey = "k3y9ab";

// The query's pairs in order, as sent.
std::vector<std::pair<std::string, std::string>> Pairs(const std::string& query) {
  // Values come back exactly as they stand in the query, with no percent decoding, and repeated
  // keys stay as separate entries.
  std::vector<std::pair<std::string, std::string>> out;
  size_t at = 0;
  // The bound is inclusive, so an empty query gives one empty pair and a trailing '&' gives an
  // empty last one. For "a=1&b" the passes start at 0 and 4, and the next start, 6, is past the
  // size of 5 and ends the loop.
  while (at <= query.size()) {
    size_t end = query.find('&', at);
    if (end == std::string::npos) end = query.size();
    const std::string pair = query.substr(at, end - at);
    const size_t eq = pair.find('=');
    // Only the first '=' splits, so a value may hold more of them. Without one, eq is npos and the
    // whole text becomes the key with an empty value.
    out.emplace_back(pair.substr(0, eq), eq == std::string::npos ? "" : pair.substr(eq + 1));
    at = end + 1;
  }
  return out;
}

// Gives each test one quest with an action still to do, a settings file holding the signing key, a
// fixed clock and a route that answers the grant.
class RewardS2SGrantTest : public MetaClientsTest {
 protected:
  void SetUp() override {
    MetaClientsTest::SetUp();
    gamedata_test::ProvideTable<Palvex::GameData::Data::DF_QuestTask>(
        R"([{"Id":5,"Name":"Watch adverts","Points":10,"Actions":2,"QuestTypeId":1}])");
    harness.Await(Data()->QuestManager.LoadDatabaseData());
    // One of the row's two actions is already done, so a single counted advert must bring it to 2.
    Data()->QuestManager.DailyQuestCycle.Quests = {{5, false, 1}};
    engine::FileIO::WriteText(settingsFolder.str() + "/settings.dev.json",
                              std::string(R"({"s2s_signing_key":")") + kKey + "\"}");
    ::setenv("PALVEX_DEV_SETTINGS", (settingsFolder.str() + "/settings.dev.json").c_str(), 1);
    // The stamp stops at the minute: 09:05:42 on this day is sent as 202603010905.
    engine::Clock::SetUtcNow(engine::DateTime::Make(2026, 3, 1, 9, 5, 42, 0, engine::DateTimeKind::Utc));
    server.Route("GET", RewardRestClient::URLS2SGrantReward, Answer::Json(200, "{}"));
  }
  // The environment belongs to the whole process, so the variable would otherwise still name this
  // test's folder in later tests.
  void TearDown() override {
    ::unsetenv("PALVEX_DEV_SETTINGS");
    MetaClientsTest::TearDown();
  }
  test_support::TempFolder settingsFolder{"api-dev"};
};

// python3: hashlib.md5(b"2026030109050123456789abcdef0123454242999999k3y9ab").hexdigest()
TEST_F(RewardS2SGrantTest, TheSignatureRunsStampEventUserCountAndKeyTogether) {
  // The count, 999999, is not an argument: the function adds it itself between the user and the
  // key.
  EXPECT_EQ(RewardRestClient::S2SGrantSignature("202603010905", "0123456789abcdef012345", 4242, kKey),
            "ba9431b4f8623d07c55b7c2feda32cf9");
}

TEST_F(RewardS2SGrantTest, TheForgedCallbackCountsOneAdvertAndSendsItsPairsInOrder) {
  struct Case {
    const char* what;
    std::optional<Response::ReviewedGood> goods;
    std::optional<std::string> customResources;
  };
  const std::vector<Case> cases = {
      {"without goods", std::nullopt, std::nullopt},
      {"with goods, as their JSON", Response::ReviewedGood::CreateReviewGood(2, 0, 30),
       R"({"reviewed_resources":[{"resource_id":2,"resource_subtype_id":0,"amount":30}],"reviewed_gears":null})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server.ClearRequests();
    // The case before left the count at 2, so each case starts again from 1.
    Data()->QuestManager.DailyQuestCycle.Quests = {{5, false, 1}};
    const PlayerState before = State();
    auto client = std::make_shared<RewardRestClient>();
    EXPECT_EQ(Run(client->FakeS2SGrantReward(4242, "LuckyWheel", 77, c.goods)).HttpStatusCode, 200);
    client->Dispose();

    EXPECT_EQ(Data()->QuestManager.DailyQuestCycle.Quests[0].ActionsCompleted, 2);
    EXPECT_TRUE(engine::Files::Exists(std::string_view("Cache/DailyQuest.json.bytes")));
    // The call itself credits nothing to the player, even when goods are passed.
    EXPECT_EQ(State(), before);

    const auto seen = server.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].relative.substr(0, seen[0].relative.find('?')), RewardRestClient::URLS2SGrantReward);
    auto pairs = Pairs(seen[0].query);
    std::vector<std::string> keys;
    for (const auto& [k, v] : pairs) keys.push_back(k);
    std::vector<std::string> expectedKeys = {
        "appUserId",      "rewards",   "eventId",   "itemName", "placementName",
        "publisherSubId", "timestamp", "signature", "country",  "custom_ads_view_history_id"};
    if (c.customResources) expectedKeys.push_back("custom_resources");
    // Fatal on a mismatch, because the checks below read the pairs by position.
    ASSERT_EQ(keys, expectedKeys);
    // The event id is not known beforehand, so its form is checked here and the signature is
    // worked out again from the id that was sent.
    const std::string eventId = pairs[2].second;
    EXPECT_EQ(eventId.size(), 22u);
    EXPECT_EQ(eventId.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(pairs[0].second, "4242");
    EXPECT_EQ(pairs[1].second, "999999");
    EXPECT_EQ(pairs[3].second, "Unknown");
    EXPECT_EQ(pairs[4].second, "LuckyWheel");
    EXPECT_EQ(pairs[5].second, "0");
    EXPECT_EQ(pairs[6].second, "202603010905");
    EXPECT_EQ(pairs[7].second, engine::crypto::Md5Hex("202603010905" + eventId + "4242999999" + kKey));
    EXPECT_EQ(pairs[8].second, RewardRestClient::kS2SCountry);
    EXPECT_EQ(pairs[9].second, "77");
    if (c.customResources) EXPECT_EQ(pairs[10].second, *c.customResources);
  }
}

}  // namespace
}  // namespace api_test

#endif
