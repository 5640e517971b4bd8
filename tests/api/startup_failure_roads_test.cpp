// The start-up's failure roads: each one stops where the player can act, and the button on the
// screen, tapped through the real ray cast, leads on (to the home scene, or to the store page for
// a version too old to play).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "api/startup/addresses.h"
#include "engine/core/application.h"
#include "engine/platform/prefs.h"
#include "foundation/popup/addresses.h"
#include "foundation/popup/overlays.h"
#include "gamedata/managers/auth_manager.h"
#include "gamedata/managers/player_manager.h"
#include "support/scenes.h"
#include "tests/api/startup_fixture.h"

namespace startup_test {
namespace {

const char* kReloadAlert = "Alert:Oops!|Something went wrong. App will be reloaded.";

struct Road {
  const char* name;
  // Changes the fixture player's answers (and the device's state) before the boot.
  std::function<void(StartupFixture&)> arrange;
  // The popups on the screen where the road stops.
  std::vector<std::string> shown;
  // The button that leads on.
  const char* tap;
  // The failure comes once the home scene was reached (a call made there).
  bool atHome = false;
  // Where the tap leads instead of the home scene: the store page.
  bool toStore = false;
};

class FailureRoadTest : public StartupFixture, public ::testing::WithParamInterface<Road> {};

// A device that logged in before: registered, with a token and the app version `seen`.
void HoldLogin(const std::string& token, const std::string& seen) {
  LocalDataManager& data = *LocalDataManager::Instance();
  data.CheckNCreateFolders();
  data.AuthMng.Auth.IsDeviceRegister = true;
  data.AuthMng.Auth.Token = token;
  data.AuthMng.SaveToDisk();
  engine::Preferences::SetString(AppLoadingCtrl::cacheAppVersionKey, seen);
}

const Answer kServerRunning = Answer::Json(200, R"({"current_status":1,"seconds_until_completion":0})");
const Answer kLatest = Answer::Json(200, R"({"app_version":"1.0.0","server_version":"1.0.0","is_latest":true,"is_compatible":true})");

const Road kRoads[] = {
    {"server_down",
     [](StartupFixture& f) {
       // Three attempts without an answer, then the server is back.
       f.Answers("GET", "system/get_server_status", {Answer::Dropped(), Answer::Dropped(), Answer::Dropped(), kServerRunning});
     },
     {"PleaseCheckInternet"}, "OK"},
    {"maintenance_with_remaining_time",
     [](StartupFixture& f) {
       // 9030 s = 2 h 30 min 30 s, shown to the minute.
       f.Answers("GET", "system/get_server_status",
                 {Answer::Json(200, R"({"current_status":0,"seconds_until_completion":9030})"), kServerRunning});
     },
     {"Alert:Oops!|The server is under maintenance, please visit later! Estimated remaining time: 00d 02h 30m"}, "OK"},
    {"maintenance_error_status",
     [](StartupFixture& f) { f.Answers("GET", "system/get_server_status", {f.Refusal(500), kServerRunning}); },
     {"Alert:Oops!|The server is under maintenance, please visit later!"}, "OK"},
    {"version_too_old_optional",
     [](StartupFixture& f) {
       f.Answers("POST", "system/check_update",
                 {Answer::Json(200, R"({"app_version":"1.0.0","server_version":"1.1.0","is_latest":false,"is_compatible":true})")});
     },
     {"UpdatePanel"}, "Maybe later"},
    {"version_too_old_forced",
     [](StartupFixture& f) {
       f.Answers("POST", "system/check_update",
                 {Answer::Json(200, R"({"app_version":"1.0.0","server_version":"2.0.0","is_latest":false,"is_compatible":false})")});
     },
     {"UpdatePanel"}, "Update", false, true},
    {"version_check_refused",
     [](StartupFixture& f) { f.Answers("POST", "system/check_update", {f.Refusal(400, 0, "Bad request"), kLatest}); },
     {"Toast:Bad request", kReloadAlert}, "OK"},
    {"token_expired_in_scene_0",
     [](StartupFixture& f) {
       HoldLogin("an-old-token", engine::Device::appVersion());
       f.Answers("POST", "account/renew_token", {f.Refusal(401)});
     },
     {}, nullptr},
    {"token_refused_after_login_in_scene_0",
     [](StartupFixture& f) { f.Answers("GET", "account/get_account", {f.Refusal(401), Answer::Json(200, R"({"code":"PX-40321","bound":[]})")}); },
     {kReloadAlert}, "OK"},
    {"token_expired_later",
     [](StartupFixture& f) {
       // The start-up's harvest passes; the first timed one, in the home scene, is refused.
       f.Answers("POST", "asset/harvest_combat_energy",
                 {Answer::Json(200, R"({"seconds_until_next_harvest":300,"harvest_amount":2})"), f.Refusal(401),
                  Answer::Json(200, R"({"seconds_until_next_harvest":300,"harvest_amount":2})")});
     },
     {"Unauthorized"}, "OK", true},
    {"a_required_loader_refused",
     [](StartupFixture& f) {
       f.Answers("GET", "mail/list_latest_mails",
                 {f.Refusal(400, 0, "No mails for you"), Answer::Json(200, R"({"mails":[]})")});
     },
     {"Toast:No mails for you", kReloadAlert}, "OK"},
    {"a_required_loader_failed_on_the_server",
     [](StartupFixture& f) {
       // The response policy's own reload alert, and no second one.
       f.Answers("GET", "asset/get_player_details",
                 {f.Refusal(500), Answer::Json(200, R"({"player_id":40321,"level":12,"name":"Fixture Player"})")});
     },
     {kReloadAlert}, "OK"},
};

TEST_P(FailureRoadTest, StopsWhereThePlayerCanActAndTheButtonLeadsOn) {
  const Road& road = GetParam();
  int loadingScenes = 0;
  engine::SceneManager::sceneLoaded().Add([&](engine::Scene s) {
    loadingScenes += s.buildIndex == test_support::SceneIndex(test_support::SceneEnum::AppLoading) ? 1 : 0;
  });
  road.arrange(*this);
  Boot();
  if (road.atHome) {
    ASSERT_TRUE(RunUntilHome()) << scenario.Dump();
    harness.SetFrameSeconds(0.25);
  }
  if (!road.shown.empty()) {
    ASSERT_TRUE(harness.RunUntil([&] { return Shown() == road.shown; }, 400))
        << ::testing::PrintToString(Shown()) << "\n" << scenario.Dump();
  }
  harness.SetFrameSeconds(kFrameSeconds);
  // The calls still in flight end (the loaders that were not refused), and the input blocker
  // they raised comes down.
  ASSERT_TRUE(harness.RunUntil(
      [] { return Palvex::Common::Popup::PopupPreventClickManager::Instance()->RequestShowCount() == 0; }, 30));
  if (road.toStore) {
    EXPECT_FALSE(scenario.Shows("Maybe later"));
    scenario.Tap(road.tap);
    ASSERT_TRUE(harness.RunUntil([] { return !engine::Application::openedUrls().empty(); }, 1));
    ASSERT_EQ(engine::Application::openedUrls().size(), 1u);
    EXPECT_EQ(engine::Application::openedUrls()[0], engine::Settings::Current().store_url);
    EXPECT_EQ(Ctrl()->CurrentStage(), AppLoadingCtrl::Stage::UpdatePanel);
    return;
  }
  const int before = loadingScenes;
  if (road.tap) {
    const engine::test::TapOutcome tap = scenario.Tap(road.tap);
    EXPECT_FALSE(tap.covered) << tap.hit;
    if (std::string(road.tap) == "OK") {
      ASSERT_TRUE(harness.RunUntil([&] { return loadingScenes > before; }, 10)) << "the button reloads the loading scene";
    }
  }
  ASSERT_TRUE(RunUntilHome()) << ::testing::PrintToString(Shown()) << "\n" << scenario.Dump();
  EXPECT_EQ(Data().PlayerManager.PlayerInfo.Id, 40321);
  EXPECT_FALSE(Data().AuthMng.Auth.Token.empty());
  // A second start-up in the process asks for neither the dummy asset nor the popup shell again.
  const std::vector<std::string>& loads = engine::AssetCatalog::LoadLog();
  EXPECT_EQ(std::count(loads.begin(), loads.end(), content::kDummyAddress), 1);
  EXPECT_EQ(std::count(loads.begin(), loads.end(), content::kPopupShellAddress), 1);
}

INSTANTIATE_TEST_SUITE_P(Roads, FailureRoadTest, ::testing::ValuesIn(kRoads),
                         [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });

// A renewal refused with 401 starts the device afresh: caches reloaded as after a logout, no
// forced renewal, then the guest login of a device without a user.
TEST_F(StartupFixture, ARefusedRenewalLogsTheDeviceInAfresh) {
  HoldLogin("an-old-token", "0.9.0");
  Answers("POST", "account/renew_token", {Refusal(401)});
  Boot();
  ASSERT_TRUE(RunUntilHome()) << scenario.Dump();
  const std::vector<std::string> calls = GameCalls();
  const std::vector<std::string> login(calls.begin() + 2, calls.begin() + 5);
  EXPECT_EQ(login, (std::vector<std::string>{"POST account/renew_token", "POST account/device_login",
                                             "POST account/register_user"}));
  EXPECT_EQ(Data().AuthMng.Auth.Token, "fixture-guest-token");
  EXPECT_EQ(engine::Preferences::GetString(AppLoadingCtrl::cacheAppVersionKey), engine::Device::appVersion());
}

// A forced renewal (the app version changed) that fails is sent again by the next start: the
// running version is stored only once the renewal passed.
TEST_F(StartupFixture, AFailedForcedRenewalIsSentAgainByTheNextStart) {
  HoldLogin("an-old-token", "0.9.0");
  Answers("POST", "account/force_renew_token", {Refusal(500), Json({{"token", "renewed-token"}})});
  Boot();
  ASSERT_TRUE(harness.RunUntil([&] { return Shown() == std::vector<std::string>{kReloadAlert}; }, 60))
      << scenario.Dump();
  EXPECT_EQ(engine::Preferences::GetString(AppLoadingCtrl::cacheAppVersionKey), "0.9.0");
  scenario.Tap("OK");
  ASSERT_TRUE(RunUntilHome()) << scenario.Dump();
  EXPECT_EQ(Sent("POST", "account/force_renew_token"), 2u);
  EXPECT_EQ(engine::Preferences::GetString(AppLoadingCtrl::cacheAppVersionKey), engine::Device::appVersion());
}

// A reply that a loader that is not required cannot use fails that loader alone, as a failed
// call does: the start-up reaches home with no alert (and no reload).
struct UnusableReply {
  const char* name;
  const char* target;
  Answer answer;
};

class UnusableReplyTest : public StartupFixture, public ::testing::WithParamInterface<UnusableReply> {};

const UnusableReply kUnusableReplies[] = {
    {"an_achievement_category_of_a_newer_server", "reward/get_achieve_claims",
     Answer::Json(200, R"({"achieve_claims":[{"achieve_category_id":99,"last_claimed_milestone":0},)"
                       R"({"achieve_category_id":1,"last_claimed_milestone":5}]})")},
    {"a_daily_quest_cycle_without_a_local_quest", "reward/get_daily_quest_cycle",
     Answer::Json(200, R"({"cycle_number":17,"cycle_points":0,"quest_claims":[{"quest_task_id":1,"is_claimed":false}],)"
                       R"("reward_claims":[]})")},
    {"an_empty_200_for_the_loot_fight_opponent", "battle/get_loot_fight_opponent", Answer::Json(200, "")},
    {"null_for_the_loot_fight_opponent", "battle/get_loot_fight_opponent", Answer::Json(200, "null")},
};

TEST_P(UnusableReplyTest, FailsItsLoaderAlone) {
  const UnusableReply& c = GetParam();
  Answers("GET", c.target, {c.answer});
  int loadingScenes = 0;
  engine::SceneManager::sceneLoaded().Add([&](engine::Scene s) {
    loadingScenes += s.buildIndex == test_support::SceneIndex(test_support::SceneEnum::AppLoading) ? 1 : 0;
  });
  Boot();
  ASSERT_TRUE(RunUntilHome()) << ::testing::PrintToString(Shown()) << "\n" << scenario.Dump();
  EXPECT_GE(Sent("GET", c.target), 1u) << "the loader ran";
  harness.Advance(5);
  EXPECT_TRUE(test_support::IsActiveScene(test_support::SceneEnum::Home));
  EXPECT_EQ(loadingScenes, 1);
  for (const std::string& shown : Shown()) EXPECT_NE(shown.rfind("Alert:", 0), 0u) << shown;
}

INSTANTIATE_TEST_SUITE_P(Replies, UnusableReplyTest, ::testing::ValuesIn(kUnusableReplies),
                         [](const auto& info) { return std::string(info.param.name); });

// The categories a newer server adds are left out, each said once; the known ones are kept.
TEST_F(StartupFixture, AnAchievementCategoryTheTablesDoNotKnowIsLeftOutAndSaidOnce) {
  Answers("GET", "reward/get_achieve_claims",
          {Answer::Json(200, R"({"achieve_claims":[{"achieve_category_id":99,"last_claimed_milestone":0},)"
                             R"({"achieve_category_id":99,"last_claimed_milestone":3},)"
                             R"({"achieve_category_id":1,"last_claimed_milestone":5}]})")});
  Boot();
  ASSERT_TRUE(RunUntilHome()) << scenario.Dump();
  const auto& categories = Data().QuestManager.Achievement.AchievementCategories;
  ASSERT_TRUE(categories.has_value());
  ASSERT_EQ(categories->size(), 1u);
  EXPECT_EQ(categories->front().AchievementCategoryId, 1);
  const auto& logs = harness.logs();
  EXPECT_EQ(std::count_if(logs.begin(), logs.end(),
                          [](const engine::LogEntry& e) {
                            return e.message.find("achievement category the tables do not know") != std::string::npos;
                          }),
            1);
}

// A loader the server keeps answering 503 sends the start-up back once; the next time the player
// is told why, and once home is reached (the loader passed over) Cancel stays there for good.
TEST_F(StartupFixture, ALoaderThatStaysUnavailableLetsThePlayerStayAtHome) {
  const std::string busy = "Alert:Oops!|The server is busy right now. App will be reloaded.";
  Answers("GET", "reward/get_daily_reward_cycle", {Answer::Json(503, "")});
  int loadingScenes = 0;
  engine::SceneManager::sceneLoaded().Add([&](engine::Scene s) {
    loadingScenes += s.buildIndex == test_support::SceneIndex(test_support::SceneEnum::AppLoading) ? 1 : 0;
  });
  Boot();
  ASSERT_TRUE(harness.RunUntil(
      [&] {
        return test_support::IsActiveScene(test_support::SceneEnum::Home) && Shown() == std::vector<std::string>{busy};
      },
      120))
      << ::testing::PrintToString(Shown()) << "\n"
      << scenario.Dump();
  scenario.Tap("Cancel");
  const int before = loadingScenes;
  harness.Advance(120);
  EXPECT_EQ(loadingScenes, before);
  EXPECT_TRUE(test_support::IsActiveScene(test_support::SceneEnum::Home));
  EXPECT_TRUE(Shown().empty()) << ::testing::PrintToString(Shown());
}

// A "Cache" that is no folder is set aside as a damaged cache is, and the start-up goes on.
TEST_F(StartupFixture, WhatStandsInTheCacheFoldersPlaceIsSetAside) {
  namespace fs = std::filesystem;
  const fs::path data = folder.path() / "data";
  using Arrange = std::function<void()>;
  const std::pair<const char*, Arrange> cases[] = {
      {"a file", [&] { std::ofstream(data / "Cache") << "in the way"; }},
      {"a dangling link", [&] { fs::create_symlink(data / "gone", data / "Cache"); }},
  };
  for (const auto& [name, arrange] : cases) {
    SCOPED_TRACE(name);
    fs::remove_all(data);
    fs::create_directories(data);
    arrange();
    test_support::ResetClientProcess(kDeviceId);
    Boot();
    ASSERT_TRUE(RunUntilHome()) << ::testing::PrintToString(Shown()) << "\n" << scenario.Dump();
    EXPECT_TRUE(fs::is_directory(data / "Cache"));
    EXPECT_TRUE(fs::is_symlink(data / "Cache.unreadable") || fs::is_regular_file(data / "Cache.unreadable"));
  }
}

// A data folder that cannot hold the caches stops the start-up with the error in the log and an
// alert naming the folder; its OK tries again.
TEST_F(StartupFixture, AnUnusableDataFolderIsNamedAndOKTriesAgain) {
  namespace fs = std::filesystem;
  const fs::path data = folder.path() / "data";
  std::ofstream(data) << "not a folder";
  Boot();
  const std::string alert = "Alert:Oops!|The game cannot keep its data in " + data.string() + ". App will be reloaded.";
  ASSERT_TRUE(harness.RunUntil([&] { return Shown() == std::vector<std::string>{alert}; }, 10))
      << ::testing::PrintToString(Shown()) << "\n"
      << scenario.Dump();
  EXPECT_EQ(Ctrl()->CurrentStage(), AppLoadingCtrl::Stage::Stopped);
  const auto& logs = harness.logs();
  EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [&](const engine::LogEntry& e) {
    return e.type == engine::LogType::Error && e.message.find("the data folder " + data.string()) != std::string::npos;
  }));
  fs::remove(data);
  scenario.Tap("OK");
  ASSERT_TRUE(RunUntilHome()) << ::testing::PrintToString(Shown()) << "\n" << scenario.Dump();
}

}  // namespace
}  // namespace startup_test
