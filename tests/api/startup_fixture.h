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

inline std::string SourceFile(const std::string& relative) {
  std::ifstream in(test_support::SourceDir() + "/" + relative, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + relative);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class StartupFixture : public ::testing::Test {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  StartupFixture() : harness(kFrameSeconds), scenario(harness) {
    harness.SetRealWaitPerFrame(0.05);
    test_support::ResetClientProcess(kDeviceId);
    oldRoot_ = engine::AssetCatalog::Root();
    engine::AssetCatalog::SetRoot(engine::BuildAssetsFolder());
    engine::Settings::Reset();
    content::RegisterFoundationContent();
    content::RegisterNetContent();
    content::RegisterApiContent();
    content::RegisterStartupContent();

    testserver::RoutesFile player = testserver::ParseRoutesFile(SourceFile("data/fixture/player.routes.json"));
    server = std::make_unique<testserver::FixtureServer>(player.prefix);
    testserver::ApplyRoutes(*server, player);
    server->SetConnectionReuse(false);
    server->SetTcpNoDelay(true);
    test_support::DelaysOnEngineClock(*server);
    server->SetObserver([this](const testserver::RecordedRequest& r, const Answer& a) {
      std::lock_guard lock(servedMutex_);
      served_.push_back({r.method, r.relative, a.drop ? 0 : a.status});
    });
    server->Start();
    engine::BuildSettings settings = engine::Settings::Current();
    settings.server_base_url = server->BaseUrl();
    engine::Settings::Set(settings);

    test_support::OverrideScene(test_support::SceneEnum::AppLoading, content::BuildLoadingScene);
    test_support::OverrideScene(test_support::SceneEnum::Home, test_support::BuildHomeStandIn);
  }
  ~StartupFixture() override {
    server->Stop();
    LocalDataManager::ResetInstanceForTesting();
    Palvex::Common::LogRouter::ResetInstanceForTesting();
    engine::Settings::Reset();
    engine::AssetCatalog::SetRoot(oldRoot_);
    Palvex::Common::ApplicationQuitFlag::ResetForTesting();
  }

  // Scripts `method` on `target` (relative) in place of the fixture player's answers.
  void Answers(const std::string& method, const std::string& target, std::vector<Answer> answers) {
    server->Route(method, target, std::move(answers));
  }
  static Answer Json(const nlohmann::json& body, int status = 200) { return Answer::Json(status, body.dump()); }
  static Answer Refusal(int status, int code = 0, const std::string& message = "refused") {
    return Answer::Json(status, nlohmann::json{{"type", "TestException"}, {"code", code}, {"message", message}}.dump());
  }

  // For tests of one piece without the start-up: the home scene with its event system, the popup
  // shell and the app-wide services standing, the nine managers' tables and the caches loaded.
  void StandWithoutStartUp() {
    test_support::LoadScene(test_support::SceneEnum::Home);
    Kordan::Popup::PopupManager::Instance()->Initialize(engine::AssetCatalog::FindPrefab(content::kPopupShellAddress));
    content::InstantiateFoundationServices();
    content::InstantiateApiServices();
    LocalDataManager& data = Data();
    data.CheckNCreateFolders();
    harness.Await(engine::WhenAll({data.SystemConfigMng.LoadDatabaseData(), data.TutorialManager.LoadDatabaseData(),
                                   data.PlayerManager.LoadDatabaseData(), data.TDBattleManager.LoadDatabaseData(),
                                   data.QuestManager.LoadDatabaseData(), data.VSBattleManager.LoadDatabaseData(),
                                   data.HeroMng.LoadDatabaseData(), data.ResourceMng.LoadDatabaseData(),
                                   data.AdsManager.LoadDatabaseData()}));
    harness.Await(data.LoadCacheFromDisk());
  }
  // A loading-scene controller on an inactive object (its start-up never runs), with the data
  // root and its four clients, for calling its loaders one by one.
  AppLoadingCtrl* LoaderCtrl() {
    engine::GameObject* g = engine::GameObject::Create("Loaders");
    g->SetActive(false);
    auto* ctrl = g->AddComponent<AppLoadingCtrl>();
    ctrl->localDataManager = &Data();
    ctrl->authRestClient = std::make_shared<Palvex::RestClient::AuthRestClient>();
    ctrl->mailRestClient = std::make_shared<Palvex::RestClient::MailRestClient>();
    ctrl->assetRestClient = std::make_shared<Palvex::RestClient::AssetRestClient>();
    ctrl->rewardRestClient = std::make_shared<Palvex::RestClient::RewardRestClient>();
    return ctrl;
  }
  // The requests to one method and target (exact, query included).
  size_t Sent(const std::string& method, const std::string& target) const {
    return server->Requests(method, target).size();
  }

  // Loads scene 0, as the client does at start.
  void Boot() { test_support::LoadScene(test_support::SceneEnum::AppLoading); }
  static int ActiveScene() { return engine::SceneManager::GetActiveScene().buildIndex; }
  // Runs frames until the home scene is active; false after `limitSeconds` of simulated time.
  bool RunUntilHome(double limitSeconds = 60) {
    return harness.RunUntil([] { return test_support::IsActiveScene(test_support::SceneEnum::Home); }, limitSeconds);
  }
  bool RunUntilStage(AppLoadingCtrl::Stage stage, double limitSeconds = 60) {
    return harness.RunUntil([&] { return Ctrl() && Ctrl()->CurrentStage() == stage; }, limitSeconds);
  }
  // The loading scene's controller, while the scene stands.
  static AppLoadingCtrl* Ctrl() {
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
      if (auto* ctrl = root->GetComponentInChildren<AppLoadingCtrl>()) return ctrl;
    }
    return nullptr;
  }
  // Runs frames until the exchanges (the reports included) have ended.
  void Settle() { ASSERT_TRUE(test_support::SettleHttp(harness)); }

  // Forgets every request so far (the server's record and the answers seen).
  void ForgetRequests() {
    server->ClearRequests();
    std::lock_guard lock(servedMutex_);
    served_.clear();
  }
  std::vector<Served> ServedAnswers() const {
    std::lock_guard lock(servedMutex_);
    return served_;
  }
  // The relative targets of the requests, in arrival order, the bug reports left out.
  std::vector<std::string> GameCalls() const {
    std::vector<std::string> out;
    for (const Served& s : ServedAnswers()) {
      if (s.relative.rfind("system/report_", 0) != 0) out.push_back(s.method + " " + s.relative);
    }
    return out;
  }
  std::vector<nlohmann::json> Reports(const std::string& kind) const {
    std::vector<nlohmann::json> out;
    for (const auto& r : server->Requests("POST", "system/report_" + kind + "_bug")) {
      out.push_back(nlohmann::json::parse(r.body));
    }
    return out;
  }

  // What the open popups show, in opening order: "Alert:<title>|<info>", "Toast:<message>" or the
  // content's name.
  static std::vector<std::string> Shown() { return test_support::ShownPopups(); }

  static LocalDataManager& Data() { return *LocalDataManager::Instance(); }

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
