// Shared set-up of the start-up tests: the client as it runs, on the harness's manual clock. The
// build's assets (the authored tables, encrypted with the build's key, and the locales), the real
// loading and home scenes and every content builder; a fresh data folder (a new device); the
// fixture server serving the fixture player of data/fixture/player.routes.json, with every answer
// it gave recorded. A test changes a few answers (Answer), boots scene 0 and drives the screen
// through the real ray cast (Scenario).
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "api/ads/video_ads_manager.h"
#include "api/login/game_services_login.h"
#include "api/startup/app_loading_ctrl.h"
#include "api/startup/background_afk_resource.h"
#include "api/startup/background_time_check.h"
#include "content/api/api_content.h"
#include "content/foundation/foundation_content.h"
#include "content/net/net_content.h"
#include "content/startup/startup_content.h"
#include "engine/content/assets.h"
#include "engine/content/scene.h"
#include "engine/core/game_object.h"
#include "engine/platform/device.h"
#include "engine/platform/http.h"
#include "engine/platform/settings.h"
#include "engine/test/harness.h"
#include "engine/test/scenario.h"
#include "foundation/core/application_quit_flag.h"
#include "foundation/popup/addresses.h"
#include "foundation/popup/alerts.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/ads_manager.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/managers/player_manager.h"
#include "gamedata/managers/quest_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/managers/system_config_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "gamedata/managers/tutorial_manager.h"
#include "gamedata/managers/vs_battle_manager.h"
#include "net/client/log_router.h"
#include "support/fresh_client.h"
#include "support/home_stand_in.h"
#include "support/scenes.h"
#include "support/settle.h"
#include "support/shown_popups.h"
#include "support/simulated_delays.h"
#include "support/source_dir.h"
#include "support/temp_folder.h"
#include "tools/testserver/fixture_server.h"
#include "tools/testserver/routes_file.h"

namespace startup_test {

using Palvex::GameData::LocalDataManager;
using Palvex::GUI::AppLoadingCtrl;
using testserver::Answer;

inline constexpr const char* kDeviceId = "3f6c2a90-8d1e-4b7a-a5c4-1e2d3c4b5a69";

// One answer the fixture server gave.
struct Served {
  std::string method;
  std::string relative;  // path below the prefix, query included
  int status = 0;
};

std::string SourceFile(const std::string& relative);

class StartupFixture : public ::testing::Test {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  StartupFixture();
  ~StartupFixture() override;

  // Scripts `method` on `target` (relative) in place of the fixture player's answers.
  void Answers(const std::string& method, const std::string& target, std::vector<Answer> answers);
  static Answer Json(const nlohmann::json& body, int status = 200);
  static Answer Refusal(int status, int code = 0, const std::string& message = "refused");

  // For tests of one piece without the start-up: the home scene with its event system, the popup
  // shell and the app-wide services standing, the nine managers' tables and the caches loaded.
  void StandWithoutStartUp();
  // A loading-scene controller on an inactive object (its start-up never runs), with the data
  // root and its four clients, for calling its loaders one by one.
  AppLoadingCtrl* LoaderCtrl();
  // The requests to one method and target (exact, query included).
  size_t Sent(const std::string& method, const std::string& target) const;

  // Loads scene 0, as the client does at start.
  void Boot();
  static int ActiveScene();
  // Runs frames until the home scene is active; false after `limitSeconds` of simulated time.
  bool RunUntilHome(double limitSeconds = 60);
  bool RunUntilStage(AppLoadingCtrl::Stage stage, double limitSeconds = 60);
  // The loading scene's controller, while the scene stands.
  static AppLoadingCtrl* Ctrl();
  // Runs frames until the exchanges (the reports included) have ended.
  void Settle();

  // Forgets every request so far (the server's record and the answers seen).
  void ForgetRequests();
  std::vector<Served> ServedAnswers() const;
  // The relative targets of the requests, in arrival order, the bug reports left out.
  std::vector<std::string> GameCalls() const;
  std::vector<nlohmann::json> Reports(const std::string& kind) const;

  // What the open popups show, in opening order: "Alert:<title>|<info>", "Toast:<message>" or the
  // content's name.
  static std::vector<std::string> Shown();

  static LocalDataManager& Data();

  test_support::TempFolder folder{"startup", "data"};
  engine::test::Harness harness;
  engine::test::Scenario scenario;
  std::unique_ptr<testserver::FixtureServer> server;

 private:
  std::string oldRoot_;
  mutable std::mutex servedMutex_;
  std::vector<Served> served_;
};

}  // namespace startup_test
