// The start-up road of a new device against the fixture player, from scene 0 to scene 1: the
// order of the calls, no call outside the fixture's routes, one expected report, the managers'
// state in the home scene, and the loading bar's steps.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/platform/prefs.h"
#include "engine/sdk/adverts.h"
#include "engine/sdk/sign_in.h"
#include "gamedata/managers/ads_manager.h"
#include "gamedata/managers/auth_manager.h"
#include "gamedata/managers/daily_reward_manager.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/managers/mail_manager.h"
#include "gamedata/managers/player_manager.h"
#include "gamedata/managers/quest_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/managers/shop_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "gamedata/managers/vs_battle_manager.h"
#include "support/scenes.h"
#include "tests/api/startup_fixture.h"

namespace startup_test {
namespace {

using Step = Palvex::Common::BackgroundAFKResource::Step;

size_t IndexOf(const std::vector<std::string>& calls, const std::string& call) {
  auto it = std::find(calls.begin(), calls.end(), call);
  return it == calls.end() ? calls.size() : static_cast<size_t>(it - calls.begin());
}

class StartupRoadTest : public StartupFixture {};

TEST_F(StartupRoadTest, ANewDeviceLogsInLoadsEveryLoaderAndReachesHome) {
  Boot();
  ASSERT_TRUE(RunUntilHome()) << scenario.Dump();
  Settle();

  // Sequential until the player is known.
  const std::vector<std::string> calls = GameCalls();
  const std::vector<std::string> prefix = {
      "GET system/get_server_status", "POST system/check_update", "POST account/register_device",
      "POST account/device_login",    "POST account/register_user", "GET account/get_account",
      "GET asset/get_player_details",
  };
  ASSERT_GE(calls.size(), prefix.size());
  EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + prefix.size()), prefix);

  // Then the eleven loaders of a level-12 player together, each chain in its own order.
  const std::multiset<std::string> fannedOut = {
      "GET mail/list_latest_mails?last_id=0",
      "GET mail/check_mail_reward_claims?mail_ids=20,19,18,17,16,15,14,13",
      "GET asset/get_unlocked_heroes",
      "GET asset/get_owned_resources",
      "GET asset/get_owned_gears",
      "GET reward/get_daily_reward_cycle",
      "GET reward/list_daily_rewards?cycle_number=3",
      "GET reward/get_ads_chain_cycle",
      "GET reward/list_ads_chain_rewards?cycle_number=4",
      "GET battle/list_chapter_histories",
      "GET asset/get_owned_chests",
      "GET shop/list_exchange_quotes?last_quote_id=0",
      "GET shop/list_store_quotes?last_quote_id=0",
      "GET shop/get_market_refresh_cycle",
      "GET shop/list_market_quotes?cycle_number=9",
      "GET battle/get_loot_fight_opponent",
      "GET battle/get_battle_vs_fight_squad",
      "GET battle/get_challenge_progress",
      "GET battle/get_boss_castle_progress",
  };
  const std::vector<std::string> quests = {"GET reward/get_daily_quest_cycle", "GET reward/get_achieve_claims"};
  ASSERT_EQ(calls.size(), prefix.size() + fannedOut.size() + quests.size() + 1) << ::testing::PrintToString(calls);
  const auto loaders = calls.begin() + static_cast<long>(prefix.size());
  EXPECT_EQ(std::multiset<std::string>(loaders, loaders + static_cast<long>(fannedOut.size())), fannedOut);
  const std::vector<std::vector<std::string>> chains = {
      {"GET mail/list_latest_mails?last_id=0", "GET mail/check_mail_reward_claims?mail_ids=20,19,18,17,16,15,14,13"},
      {"GET asset/get_owned_resources", "GET asset/get_owned_gears"},
      {"GET reward/get_daily_reward_cycle", "GET reward/list_daily_rewards?cycle_number=3"},
      {"GET reward/get_ads_chain_cycle", "GET reward/list_ads_chain_rewards?cycle_number=4"},
      {"GET shop/list_exchange_quotes?last_quote_id=0", "GET shop/list_store_quotes?last_quote_id=0",
       "GET shop/get_market_refresh_cycle", "GET shop/list_market_quotes?cycle_number=9"},
      {"GET battle/get_battle_vs_fight_squad", "GET battle/get_challenge_progress"},
  };
  for (const auto& chain : chains) {
    for (size_t i = 1; i < chain.size(); ++i) EXPECT_LT(IndexOf(calls, chain[i - 1]), IndexOf(calls, chain[i])) << chain[i];
  }
  // The quests after every loader, the harvest last.
  const auto afterLoaders = loaders + static_cast<long>(fannedOut.size());
  EXPECT_EQ(std::set<std::string>(afterLoaders, afterLoaders + 2), std::set<std::string>(quests.begin(), quests.end()));
  EXPECT_EQ(calls.back(), "POST asset/harvest_combat_energy");

  // Every call had a route; the one refusal is the device login's, and it is the one report.
  for (const Served& s : ServedAnswers()) {
    EXPECT_NE(s.status, 404) << s.method << " " << s.relative;
    EXPECT_EQ(s.status == 200, s.relative != "account/device_login") << s.relative;
  }
  const auto serverBugs = Reports("server");
  ASSERT_EQ(serverBugs.size(), 1u);
  EXPECT_EQ(serverBugs[0]["status_code"], 400);
  EXPECT_EQ(serverBugs[0]["error_code"], 111);
  EXPECT_NE(serverBugs[0]["url"].get<std::string>().find("account/device_login"), std::string::npos);
  EXPECT_TRUE(Reports("client").empty());
  EXPECT_TRUE(Shown().empty()) << ::testing::PrintToString(Shown());
}

TEST_F(StartupRoadTest, TheManagersHoldTheFixturePlayerAtHome) {
  Boot();
  ASSERT_TRUE(RunUntilHome()) << scenario.Dump();
  LocalDataManager& data = Data();

  const auto& auth = data.AuthMng.Auth;
  EXPECT_EQ(auth.Token, "fixture-guest-token");
  ASSERT_TRUE(auth.AccountInformation);
  EXPECT_EQ(auth.AccountInformation->Code, "PX-40321");
  EXPECT_EQ(engine::Preferences::GetString(AppLoadingCtrl::cacheAppVersionKey), engine::Device::appVersion());

  const auto& player = data.PlayerManager.PlayerInfo;
  EXPECT_EQ(player.Id, 40321);
  EXPECT_EQ(player.Name, "Fixture Player");
  EXPECT_EQ(player.Level, 12);
  EXPECT_EQ(data.HeroMng.UnlockedHeroes().Count(), 10);
  EXPECT_EQ(data.HeroMng.UnlockedSkills().Count(), 25);
  // 42 combat energy owned, plus the 2 of the start-up's harvest.
  EXPECT_EQ(data.ResourceMng.GetOwnedResource(6, 0).Amount, 44);
  EXPECT_EQ(data.ResourceMng.GetOwnedResource(2, 0).Amount, 5400);
  EXPECT_EQ(data.ResourceMng.OwnedGears().size(), 22u);
  ASSERT_TRUE(data.ResourceMng.OwnedChestData);
  EXPECT_EQ(data.ResourceMng.OwnedChestData->OwnedChests.size(), 5u);

  // The latest mails newest first, the claims read back (mail 16 claimed, 18 not).
  ASSERT_EQ(data.MailMng.Mails.size(), 8u);
  EXPECT_EQ(data.MailMng.Mails[0].Id, 20);
  EXPECT_EQ(data.MailMng.Mails[2].Id, 18);
  EXPECT_FALSE(data.MailMng.Mails[2].IsClaim);
  EXPECT_EQ(data.MailMng.Mails[4].Id, 16);
  EXPECT_TRUE(data.MailMng.Mails[4].IsClaim);
  EXPECT_EQ(data.DailyRewardMng.CycleInfo.CycleNumber, 3);
  EXPECT_EQ(data.DailyRewardMng.CycleInfo.DayInCycle, 2);
  EXPECT_EQ(data.DailyRewardMng.DailyRewards.size(), 7u);
  EXPECT_EQ(data.AdsManager.AdsViewChainReward.CycleNumber, 4);
  EXPECT_EQ(data.AdsManager.AdsViewChainReward.Rows.size(), 5u);

  // Campaign: histories of chapters 1-12, each won; chapter 13 open after them; the dark
  // campaign's first chapter (21, act 3) open as the first of its campaign. Acts 1 to 3 open.
  std::vector<int32_t> open;
  for (const auto& c : data.TDBattleManager.chapters) {
    if (c.IsUnlock) open.push_back(c.Id);
  }
  EXPECT_EQ(open, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 21}));
  std::vector<int32_t> openActs;
  for (const auto& a : data.TDBattleManager.acts) {
    if (a.IsUnlock) openActs.push_back(a.Id);
  }
  EXPECT_EQ(openActs, (std::vector<int32_t>{1, 2, 3}));

  // Every feature loader of level 12 ran.
  ASSERT_TRUE(data.ShopManager.Exchange.Quotes);
  EXPECT_EQ(data.ShopManager.Exchange.Quotes->size(), 4u);
  EXPECT_EQ(data.ShopManager.StoreQuotes.size(), 6u);
  EXPECT_EQ(data.ShopManager.Market.MarketRefreshCycle.MarketCycleNumber, 9);
  ASSERT_TRUE(data.ShopManager.Market.MarketQuotes);
  EXPECT_EQ(data.ShopManager.Market.MarketQuotes->size(), 6u);
  EXPECT_EQ(data.VSBattleManager.Challenge.LastChallengeId, 2);
  EXPECT_EQ(data.VSBattleManager.BossCastle.Progress.CurrentBossCastleId, 2);
  EXPECT_EQ(data.QuestManager.DailyQuestCycle.CycleNumber, 17);
  ASSERT_TRUE(data.QuestManager.Achievement.AchievementCategories);

  // The advert SDK knows the player; the harvest routine waits on the server's countdown.
  EXPECT_EQ(engine::sdk::LocalAdverts::Get().UserId(), "40321");
  EXPECT_TRUE(engine::sdk::LocalAdverts::Get().Initialized());
  auto* harvest = Palvex::Common::BackgroundAFKResource::Instance();
  EXPECT_TRUE(harvest->HasRoutine());
  EXPECT_EQ(harvest->CurrentStep(), Step::CountdownWait);
  EXPECT_FALSE(Palvex::Common::BackgroundTimeCheck::Instance()->IsLoadAppLoading);
  EXPECT_TRUE(scenario.Shows("Fixture Player, level 12"));
}

// After more than 1800 s in the background the app restarts from scene 0; that start-up renews
// the token and goes straight to the player's data, without the platform sign-in.
TEST_F(StartupRoadTest, ARestartAfterALongBackgroundStaySkipsThePlatformSignIn) {
  Boot();
  ASSERT_TRUE(RunUntilHome()) << scenario.Dump();
  Settle();
  const size_t signInCalls = engine::sdk::LocalSignIn::Get().Calls().size();
  ForgetRequests();

  engine::Application::SetPaused(true);
  engine::Clock::SetUtcNow(engine::DateTime::UtcNow() + engine::TimeSpan::FromSeconds(1801));
  engine::Application::SetPaused(false);
  ASSERT_TRUE(harness.RunUntil([] { return test_support::IsActiveScene(test_support::SceneEnum::AppLoading); }, 5));
  EXPECT_TRUE(Palvex::Common::BackgroundTimeCheck::Instance()->IsLoadAppLoading);
  ASSERT_TRUE(RunUntilHome()) << scenario.Dump();

  const std::vector<std::string> calls = GameCalls();
  EXPECT_NE(IndexOf(calls, "POST account/renew_token"), calls.size());
  EXPECT_EQ(IndexOf(calls, "POST account/device_login"), calls.size());
  EXPECT_NE(IndexOf(calls, "GET asset/get_player_details"), calls.size());
  EXPECT_EQ(engine::sdk::LocalSignIn::Get().Calls().size(), signInCalls);
  EXPECT_FALSE(Palvex::Common::BackgroundTimeCheck::Instance()->IsLoadAppLoading);
}

// The bar through the whole road: the nine tables (0.8 / 9 each), the tutorial reset, the unused
// assets and the popups closed (1.0); then the login's 0, the account (0.1), eleven loaders of
// 0.7 / 11 each (0.8), the quests (0.9), and the home scene's thirds of the last 0.1 up to 1.
TEST_F(StartupRoadTest, TheLoadingBarTakesItsSteps) {
  std::vector<float> values;
  engine::test::Harness& h = harness;
  Boot();
  ASSERT_TRUE(h.RunUntil([&] { return Ctrl() != nullptr; }, 5));
  Ctrl()->loadingbar->slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
  ASSERT_TRUE(RunUntilHome());

  // (The slider reports changes only: its first 0 is not one.)
  std::vector<float> expected;
  for (int i = 1; i <= 9; ++i) expected.push_back(0.8f / 9 * static_cast<float>(i));
  expected.insert(expected.end(), {0.9f, 0.95f, 1.0f, 0.0f, 0.1f});
  for (int i = 1; i <= 11; ++i) expected.push_back(0.1f + 0.7f / 11 * static_cast<float>(i));
  expected.push_back(0.9f);
  ASSERT_GE(values.size(), expected.size()) << ::testing::PrintToString(values);
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(values[i], expected[i], 1e-4) << i;
  // The home scene's load: a third of the 0.1 left at each turn, never above 1.
  for (size_t i = expected.size(); i < values.size(); ++i) {
    EXPECT_GT(values[i], values[i - 1]);
    EXPECT_LE(values[i], 1.0f);
  }
}

}  // namespace
}  // namespace startup_test
