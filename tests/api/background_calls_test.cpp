// The loaders other code awaits (APICallHelper) and the background upgrade confirmations
// (APICallBg), against the fixture server and the authored tables: Market unlocks at level 5,
// LootFight 6, Challenge 4, BossCastle 10 (FeatureUnlock.json); the next level's EXP for level
// L + 1 <= 20 is 20 (L+1)^2 + 20 (L+1) (PlayerLevelUpExp.json): 2200 from level 9, 600 from 4.
#include <string>
#include <vector>

#include "api/startup/api_call_bg.h"
#include "api/startup/api_call_helper.h"
#include "gamedata/managers/ads_manager.h"
#include "gamedata/managers/player_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/managers/shop_manager.h"
#include "gamedata/managers/vs_battle_manager.h"
#include "support/scenes.h"
#include "tests/api/startup_fixture.h"

namespace startup_test {
namespace {

using Palvex::Common::APICallBg;
using Palvex::Common::APICallHelper;
using Palvex::GameData::Data::Resource;

// Counts how often the loading scene is entered, which is how these tests see that the app was
// restarted.
class BackgroundCallsTest : public StartupFixture {
 protected:
  void SetUp() override {
    StandWithoutStartUp();
    // The listener stays for the whole test, so a test with several rows has to set the counter
    // back to zero itself.
    engine::SceneManager::sceneLoaded().Add([this](engine::Scene s) {
      loadingScenes += s.buildIndex == test_support::SceneIndex(test_support::SceneEnum::AppLoading) ? 1 : 0;
    });
    // Replaced by a scene with one plain object, so that a reload is counted without running the
    // real start-up, whose requests would mix with those under test.
    test_support::OverrideScene(test_support::SceneEnum::AppLoading,
                                [] { engine::GameObject::Create("AppLoadingRoot"); });
  }
  int loadingScenes = 0;
};

// The four listings go out one after another, each only when the one before succeeded. If the
// third is refused, three requests are seen, the exchange and store quotes are filled, and the
// cycle and market quotes stay empty.
TEST_F(BackgroundCallsTest, TheShopListingsStopAtTheFirstRefusal) {
  struct Case {
    const char* refused;  // the listing answered 500
    size_t requests;
    bool exchange, store, cycle, quotes;
  };
  const Case cases[] = {
      {"shop/list_exchange_quotes", 1, false, false, false, false},
      {"shop/list_store_quotes", 2, true, false, false, false},
      {"shop/get_market_refresh_cycle", 3, true, true, false, false},
      {"shop/list_market_quotes", 4, true, true, true, false},
      {"nothing", 4, true, true, true, true},
  };
  const testserver::RoutesFile player = testserver::ParseRoutesFile(SourceFile("data/fixture/player.routes.json"));
  for (const Case& c : cases) {
    // Applied again in every round to undo the 500 that the round before put on one of the routes.
    testserver::ApplyRoutes(*server, player);
    if (std::string(c.refused) != "nothing") Answers("GET", c.refused, {Refusal(500)});
    ForgetRequests();
    // Emptied so that data loaded in an earlier round can't pass for data of this one.
    Data().ShopManager.Exchange = {};
    Data().ShopManager.StoreQuotes.clear();
    Data().ShopManager.Market = {};
    harness.Await(APICallHelper::LoadShop());
    Settle();
    EXPECT_EQ(GameCalls().size(), c.requests) << c.refused;
    const auto& shop = Data().ShopManager;
    EXPECT_EQ(shop.Exchange.Quotes.has_value(), c.exchange) << c.refused;
    EXPECT_EQ(!shop.StoreQuotes.empty(), c.store) << c.refused;
    // The fixture answers with cycle 9, so this number proves that the reply was stored.
    EXPECT_EQ(shop.Market.MarketRefreshCycle.MarketCycleNumber == 9, c.cycle) << c.refused;
    EXPECT_EQ(shop.Market.MarketQuotes.has_value(), c.quotes) << c.refused;
  }
}

// Unlike the shop, the two reads don't depend on each other: a refused squad must not keep the
// progress from being loaded. The order of the requests is still fixed.
TEST_F(BackgroundCallsTest, TheChallengeProgressIsAskedWhateverTheSquadRead) {
  Answers("GET", "battle/get_battle_vs_fight_squad", {Refusal(500)});
  harness.Await(APICallHelper::LoadChallenge());
  Settle();
  EXPECT_EQ(GameCalls(), (std::vector<std::string>{"GET battle/get_battle_vs_fight_squad",
                                                   "GET battle/get_challenge_progress"}));
  EXPECT_EQ(Data().VSBattleManager.Challenge.LastChallengeId, 2);
}

// The fixture's current cycle is 4. Holding 4 means the rows are already known and no request is
// sent; holding 3 asks for the rows of cycle 4 once.
TEST_F(BackgroundCallsTest, TheAdsChainRowsAreAskedOnlyForANewCycle) {
  for (int32_t held : {4, 3}) {
    ForgetRequests();
    Data().AdsManager.AdsViewChainReward.CycleNumber = held;
    harness.Await(APICallHelper::LoadAdsChainReward());
    EXPECT_EQ(Sent("GET", "reward/list_ads_chain_rewards?cycle_number=4"), held == 4 ? 0u : 1u) << held;
  }
}

// The level-up asks the server once when the owned EXP reaches the next level's need, and then
// loads what the levels in between unlocked, in the order market, loot fight, challenge, boss
// castle.
TEST_F(BackgroundCallsTest, TheLevelUpLoadsTheFeaturesItUnlocks) {
  struct Case {
    int32_t level, exp, replyLevel;
    std::vector<std::string> calls;
  };
  // A feature is loaded when its level lies above the old level and not above the new one. From 9
  // to 11 that is the boss castle (10), even though level 10 itself was skipped. From 4 to 6 it is
  // the market (5) and the loot fight (6); the challenge was already open at 4. With 2199 EXP one
  // point is missing, so nothing is sent.
  const Case cases[] = {
      {60, 999999, 60, {}},  // at "MaxPlayerLevel"
      {9, 2199, 10, {}},
      {9, 2200, 11, {"POST asset/upgrade_player_level", "GET battle/get_boss_castle_progress"}},
      {4, 600, 6,
       {"POST asset/upgrade_player_level", "GET shop/list_exchange_quotes?last_quote_id=0",
        "GET shop/list_store_quotes?last_quote_id=0", "GET shop/get_market_refresh_cycle",
        "GET shop/list_market_quotes?cycle_number=9", "GET battle/get_loot_fight_opponent"}},
  };
  for (const Case& c : cases) {
    ForgetRequests();
    Data().PlayerManager.PlayerInfo.Level = c.level;
    // Resource 4 is the EXP that the check compares with the need of the next level.
    Data().ResourceMng.SetOwnedResources({{4, 0, c.exp}});
    Answers("POST", "asset/upgrade_player_level",
            {Json({{"consumed_resources", {{{"resource_id", 4}, {"resource_subtype_id", 0}, {"amount", c.exp}}}},
                   {"level", c.replyLevel}})});
    harness.Await(APICallHelper::CheckToCallUpgradePlayerLevel());
    Settle();
    EXPECT_EQ(GameCalls(), c.calls) << c.level << " " << c.exp;
  }
  // A refused level-up loads nothing and leaves the level.
  ForgetRequests();
  Data().PlayerManager.PlayerInfo.Level = 9;
  // 5000 is well over the 2200 needed, so the request surely goes out and only the refusal can
  // stop the rest.
  Data().ResourceMng.SetOwnedResources({{4, 0, 5000}});
  Answers("POST", "asset/upgrade_player_level", {Refusal(500)});
  harness.Await(APICallHelper::CheckToCallUpgradePlayerLevel());
  Settle();
  EXPECT_EQ(GameCalls(), (std::vector<std::string>{"POST asset/upgrade_player_level"}));
  EXPECT_EQ(Data().PlayerManager.PlayerInfo.Level, 9);
}

TEST_F(BackgroundCallsTest, TheDoubleCheckMatchesKindSubtypeAndAmount) {
  using Server = Palvex::RestClient::Response::Resource;
  // The client books spending as negative amounts while the server lists what it consumed as
  // positive ones, so -300 here has to match 300 there.
  const std::vector<Resource> spent = {{2, 0, -300}, {3, 0, -20}};
  struct Case {
    const char* name;
    std::vector<Resource> client;
    std::vector<Server> server;
    bool match;
  };
  // Each failing row differs from the matching one in a single point, so each part of the
  // comparison is tested alone. Order doesn't matter, and two empty lists agree.
  const Case cases[] = {
      {"any_order", spent, {{3, 0, 20}, {2, 0, 300}}, true},
      {"a_missing_entry", spent, {{2, 0, 300}}, false},
      {"another_amount", spent, {{2, 0, 300}, {3, 0, 21}}, false},
      {"another_kind", spent, {{2, 0, 300}, {10, 0, 20}}, false},
      {"another_subtype", spent, {{2, 1, 300}, {3, 0, 20}}, false},
      {"both_empty", {}, {}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(APICallBg::DoubleCheckConsumeResource(c.client, c.server), c.match) << c.name;
}

// A confirmation reloads the loading scene when the server refused it or consumed other amounts;
// the hero confirmation still completes with the reply's record.
TEST_F(BackgroundCallsTest, AConfirmationThatFailsOrDiffersReloadsTheApp) {
  const std::vector<Resource> spent = {{2, 0, -300}};
  struct Case {
    const char* name;
    Answer answer;
    bool reload;
    int32_t heroInReply;
  };
  // An unfinished JSON text: the rows append the consumed amounts and the closing brace.
  const std::string reply = R"({"upgraded_hero":{"unlocked_hero_id":0,"hero_id":1,"level":12,"star":2,"unlocked_skills":[]},)";
  // 300 consumed agrees with the -300 spent; 250 doesn't and forces the reload although the status
  // is 200.
  const Case cases[] = {
      {"matching", Answer::Json(200, reply + R"("consumed_resources":[{"resource_id":2,"resource_subtype_id":0,"amount":300}]})"), false, 1},
      {"other_amounts", Answer::Json(200, reply + R"("consumed_resources":[{"resource_id":2,"resource_subtype_id":0,"amount":250}]})"), true, 1},
      {"refused", Refusal(400, 0, "no"), true, 0},
  };
  for (const Case& c : cases) {
    loadingScenes = 0;
    Answers("POST", "asset/upgrade_hero_level", {c.answer});
    Answers("POST", "asset/upgrade_gear", {c.answer});
    // The await must end in the refused row too, where the record keeps its default hero id 0.
    const auto record = harness.Await(APICallBg::Instance()->UpgradeHeroLevel(1001, 12, spent));
    EXPECT_EQ(record.upgraded_hero.hero_id, c.heroInReply) << c.name;
    // Gives the requested scene load the frames it needs before it is counted.
    harness.RunFrames(2);
    EXPECT_EQ(loadingScenes, c.reload ? 1 : 0) << c.name;

    loadingScenes = 0;
    // This confirmation hands back nothing to await, so Settle has to let its request and any
    // reload finish.
    APICallBg::Instance()->UpgradeGearLevel(501, 6, spent);
    Settle();
    EXPECT_EQ(loadingScenes, c.reload ? 1 : 0) << c.name;
    // Leaves the loading scene, so that the next row starts from the same place as this one.
    test_support::LoadScene(test_support::SceneEnum::Home);
  }
}

}  // namespace
}  // namespace startup_test
