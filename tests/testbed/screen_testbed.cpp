#include "testbed/screen_testbed.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <time.h>

#include "api/startup/app_loading_ctrl.h"
#include "api/startup/background_afk_resource.h"
#include "app/content.h"
#include "app/scenes.h"
#include "content/api/api_content.h"
#include "content/foundation/foundation_content.h"
#include "engine/content/assets.h"
#include "engine/content/locale.h"
#include "engine/content/scene.h"
#include "engine/core/game_object.h"
#include "engine/platform/http.h"
#include "engine/platform/settings.h"
#include "engine/test/ui_input.h"
#include "foundation/core/application_quit_flag.h"
#include "foundation/gui/buttons.h"
#include "foundation/popup/addresses.h"
#include "foundation/popup/overlays.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/managers/auth_manager.h"
#include "gamedata/managers/tutorial_manager.h"
#include "net/client/log_router.h"
#include "support/fresh_client.h"
#include "support/settle.h"
#include "support/shown_popups.h"
#include "support/simulated_delays.h"
#include "support/source_dir.h"
#include "tools/testserver/routes_file.h"

namespace testbed {

namespace {

using Palvex::GameData::LocalDataManager;

constexpr const char* kDeviceId = "5d2c7b18-93e4-4f0a-b6d1-2a8e4c6f1b37";
// The blank scene Leftovers() leaves to; no scene of the game has this index.
constexpr int kBlankScene = 1000;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Outstanding handles by address, among every address loaded since the engine started.
std::map<std::string, int> OutstandingByAddress() {
  std::map<std::string, int> out;
  for (const std::string& address : engine::AssetCatalog::LoadLog()) {
    if (out.count(address)) continue;
    if (int n = engine::AssetCatalog::OutstandingHandles(address); n > 0) out[address] = n;
  }
  return out;
}

}  // namespace

std::vector<std::string> ScreenTestBed::FixtureRoutesFiles() {
  std::vector<std::string> files;
  const std::filesystem::path folder = std::filesystem::path(test_support::SourceDir()) / "data" / "fixture";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    const std::string suffix = ".routes.json";
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
      files.push_back(entry.path().string());
    }
  }
  // The start-up road's answers first, then the screens' by name.
  std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
    const bool aPlayer = a.ends_with("/player.routes.json");
    const bool bPlayer = b.ends_with("/player.routes.json");
    return aPlayer != bPlayer ? aPlayer : a < b;
  });
  return files;
}

ScreenTestBed::ScreenTestBed() : harness(kFrameSeconds), scenario(harness) {
  // A frame waits for an answer in flight up to 50 ms of real time (it goes on as soon as one
  // arrives), so a busy machine's loopback does not let simulated time run ahead of the server.
  harness.SetRealWaitPerFrame(0.05);
  test_support::ResetClientProcess(kDeviceId);
  engine::AssetCatalog::SetRoot(engine::BuildAssetsFolder());
  engine::Settings::Reset();
  app::RegisterContent();
  app::RegisterScenes();
  engine::SceneRegistry::Override(kBlankScene, "TestBedBlank", [] {});

  std::string prefix;
  std::vector<testserver::RoutesFile> account;
  for (const std::string& file : FixtureRoutesFiles()) {
    account.push_back(testserver::ParseRoutesFile(ReadFile(file)));
    if (prefix.empty()) prefix = account.back().prefix;
    if (account.back().prefix != prefix) throw std::runtime_error(file + ": another prefix than " + prefix);
  }
  server = std::make_unique<testserver::FixtureServer>(prefix.empty() ? "/" : prefix);
  for (const testserver::RoutesFile& routes : account) {
    testserver::ApplyRoutes(*server, routes);
    for (const testserver::RouteSpec& route : routes.routes) {
      if (route.method == "POST" && route.target == "account/device_login" && !route.answers.empty()) {
        deviceToken_ = nlohmann::json::parse(route.answers.back().body, nullptr, false).value("token", "");
      }
    }
  }
  // Fresh connections: a dropped answer is then seen by the client, not retried on its own.
  server->SetConnectionReuse(false);
  server->SetTcpNoDelay(true);
  test_support::DelaysOnEngineClock(*server);
  server->SetObserver([this](const testserver::RecordedRequest& r, const testserver::Answer& a) {
    ServedRequest s;
    s.method = r.method;
    const auto q = r.relative.find('?');
    s.path = r.relative.substr(0, q);
    s.query = r.query;
    if (!r.body.empty()) {
      s.body = nlohmann::json::parse(r.body, nullptr, false);
      if (s.body.is_discarded()) s.body = r.body;
    }
    s.status = a.drop ? 0 : a.status;
    std::lock_guard lock(servedMutex_);
    served_.push_back(std::move(s));
  });
  server->Start();
  engine::BuildSettings settings = engine::Settings::Current();
  settings.server_base_url = server->BaseUrl();
  engine::Settings::Set(settings);
}

ScreenTestBed::~ScreenTestBed() {
  server->Stop();
  // What the scenario left in the scenes (an open popup, a screen) goes first, while the services
  // its objects tell as they go still stand.
  engine::Engine::Reset();
  LocalDataManager::ResetInstanceForTesting();
  Palvex::Common::LogRouter::ResetInstanceForTesting();
  Kordan::Popup::PopupManager::ResetInstanceForTesting();
  engine::Settings::Reset();
  Palvex::Common::ApplicationQuitFlag::ResetForTesting();
}

// --- Entering

void ScreenTestBed::BootToHome(double limitSeconds) {
  if (entered_) throw std::logic_error("the test bed has entered a scene already");
  entered_ = true;
  engine::SceneManager::LoadScene(static_cast<int>(SceneEnum::AppLoading));
  // The tutorials are read with the caches, before the version check.
  using Stage = Palvex::GUI::AppLoadingCtrl::Stage;
  const auto stage = [] {
    for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
      if (auto* ctrl = root->GetComponentInChildren<Palvex::GUI::AppLoadingCtrl>()) return ctrl->CurrentStage();
    }
    return Stage::Preparing;
  };
  if (harness.RunUntil([&] { return stage() >= Stage::VersionCheck; }, limitSeconds) && stage() != Stage::Stopped) {
    CompleteTutorials();
  }
  const bool home = harness.RunUntil([] { return ActiveScene() == SceneEnum::Home; }, limitSeconds);
  if (!home) {
    std::string where = "the start-up did not reach the home scene";
    if (ActiveScene() == SceneEnum::AppLoading) {
      where += std::string(": it stands at ") + Palvex::GUI::AppLoadingCtrl::StageName(stage());
    }
    throw engine::TimeoutException(where + "\n" + scenario.Dump());
  }
  EnteredAt();
}

void ScreenTestBed::Enter(SceneEnum scene, const std::function<void(LocalDataManager&)>& seed) {
  if (entered_) throw std::logic_error("the test bed has entered a scene already");
  entered_ = true;
  // What the loading scene gives every later scene (the kept services, the popup shell, the error
  // forwarding, the localisation), then its own steps without the server status, the version check
  // and the login: the tables, caches and tutorials, and the player's data by its loaders.
  content::InstantiateFoundationServices();
  content::InstantiateApiServices();
  engine::GameObject::Create("BackgroundAFKResource")->AddComponent<Palvex::Common::BackgroundAFKResource>();
  Kordan::Popup::PopupManager::Instance()->Initialize(engine::AssetCatalog::FindPrefab(content::kPopupShellAddress));
  Palvex::Common::LogRouter::Instance()->Init();
  harness.Await(engine::Localization::Initialize());
  LocalDataManager& data = Data();
  data.CheckNCreateFolders();
  engine::GameObject* holder = engine::GameObject::Create("TestBedLoading");
  holder->SetActive(false);
  auto* loading = holder->AddComponent<Palvex::GUI::AppLoadingCtrl>();
  loading->localDataManager = &data;
  harness.Await(loading->Initializing());
  CompleteTutorials();
  data.AuthMng.Auth.Token = deviceToken_;  // as a login leaves it
  loading->authRestClient = std::make_shared<Palvex::RestClient::AuthRestClient>();
  loading->mailRestClient = std::make_shared<Palvex::RestClient::MailRestClient>();
  loading->assetRestClient = std::make_shared<Palvex::RestClient::AssetRestClient>();
  loading->rewardRestClient = std::make_shared<Palvex::RestClient::RewardRestClient>();
  harness.Await(loading->LoadingData());
  engine::DestroyImmediate(holder);

  if (seed) seed(data);
  engine::SceneManager::LoadScene(static_cast<int>(scene));
  EnteredAt();
}

void ScreenTestBed::CompleteTutorials() {
  if (!completeTutorials_) return;
  auto& tutorials = Data().TutorialManager;
  std::vector<int32_t> ids;
  for (const auto& [id, tutorial] : tutorials.TutorialData) {
    if (!tutorial.IsCompleted) ids.push_back(id);
  }
  for (int32_t id : ids) tutorials.ForceSetTutorialCompleted(id);
}

void ScreenTestBed::EnteredAt() {
  Settle();
  ForgetRequests();
  handlesAtEntry_ = OutstandingByAddress();
}

// --- Driving

void ScreenTestBed::Settle() {
  test_support::SettleHttp(harness);
  harness.Advance(1);
}

double ScreenTestBed::ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

RoadTimes ScreenTestBed::OpenAndBack(const ScreenRoad& road, double limitSeconds) {
  RoadTimes times;
  engine::test::UiInput finger(harness);
  // A tap's two frames, then frames until one has run from start to end with the screen `up`
  // (its first frame: its Start and first Update) and ended with no call in flight; only the
  // frames count.
  auto leg = [&](const std::string& target, const std::function<bool()>& up, double& cpu, int& frames) {
    const engine::Vector2 point = scenario.PointOf(target);
    double start = ThreadCpuSeconds();
    finger.Press(point);
    finger.Release();
    cpu += ThreadCpuSeconds() - start;
    frames = 2;
    for (bool wasUp = up();; ++frames) {
      if (frames * harness.frameSeconds() > limitSeconds) {
        throw engine::TimeoutException(road.name + ": the tap on \"" + target + "\" did not end\n" + scenario.Dump());
      }
      start = ThreadCpuSeconds();
      harness.Frame();
      cpu += ThreadCpuSeconds() - start;
      const bool isUp = up();
      if (wasUp && isUp && engine::Http::InFlight() == 0) break;
      wasUp = isUp;
    }
    ++frames;
  };
  leg(
      road.open, [&] { return scenario.Shows(road.shown); }, times.openSeconds, times.openFrames);
  // A finger's next tap on a game button comes after the app-wide click lock of the one before
  // (a tap during it is dropped); the frames of that wait are the screen standing, not its road.
  for (int wait = 0; Palvex::GUI::Common::PalvexButton::IsHandlingClick(); ++wait) {
    if (wait * harness.frameSeconds() > limitSeconds) {
      throw engine::TimeoutException(road.name + ": the click lock did not end\n" + scenario.Dump());
    }
    harness.Frame();
  }
  leg(
      road.back, [&] { return ActiveScene() == SceneEnum::Home && !scenario.Shows(road.shown); }, times.backSeconds,
      times.backFrames);
  return times;
}

SceneEnum ScreenTestBed::ActiveScene() {
  return static_cast<SceneEnum>(engine::SceneManager::GetActiveScene().buildIndex);
}

LocalDataManager& ScreenTestBed::Data() { return *LocalDataManager::Instance(); }

std::vector<std::string> ScreenTestBed::Popups() { return test_support::ShownPopups(); }

// --- The fixture server

void ScreenTestBed::Answers(const std::string& method, const std::string& path,
                            std::vector<testserver::Answer> answers) {
  // In place of every answer of the fixture on that path (for any query and body).
  if (path.find('?') == std::string::npos) server->ClearRoutesOf(method, path);
  server->Route(method, path, std::move(answers));
}

testserver::Answer ScreenTestBed::Json(const nlohmann::json& body, int status) {
  return testserver::Answer::Json(status, body.dump());
}

testserver::Answer ScreenTestBed::Refusal(int status, int code, const std::string& message) {
  return testserver::Answer::Json(
      status, nlohmann::json{{"type", "TestException"}, {"code", code}, {"message", message}}.dump());
}

std::vector<ServedRequest> ScreenTestBed::Requests() const {
  std::lock_guard lock(servedMutex_);
  return served_;
}

std::vector<ServedRequest> ScreenTestBed::Requests(const std::string& method, const std::string& path) const {
  std::vector<ServedRequest> out;
  for (ServedRequest& r : Requests()) {
    if (r.method == method && r.path == path) out.push_back(std::move(r));
  }
  return out;
}

void ScreenTestBed::ForgetRequests() {
  server->ClearRequests();
  std::lock_guard lock(servedMutex_);
  served_.clear();
}

// --- After the scenario

void ScreenTestBed::TolerateException(std::string fragment) { tolerated_.push_back(std::move(fragment)); }

std::vector<std::string> ScreenTestBed::Leftovers() {
  std::vector<std::string> out;
  if (!entered_ || left_) return out;
  left_ = true;
  Settle();
  using Palvex::Common::Popup::PopupPreventClickManager;
  using Palvex::Common::Popup::PopupWaitingConnManager;
  if (PopupPreventClickManager::HasInstance() && PopupPreventClickManager::Instance()->RequestShowCount() != 0) {
    out.push_back("the input blocker is still up (count " +
                  std::to_string(PopupPreventClickManager::Instance()->RequestShowCount()) + ")");
  }
  if (PopupWaitingConnManager::HasInstance() && PopupWaitingConnManager::Instance()->RequestShowCount() != 0) {
    out.push_back("the waiting overlay is still up (count " +
                  std::to_string(PopupWaitingConnManager::Instance()->RequestShowCount()) + ")");
  }

  // Every screen object goes; what they loaded must go with them.
  engine::SceneManager::LoadScene(kBlankScene);
  harness.RunFrames(3);
  for (const auto& [address, count] : OutstandingByAddress()) {
    auto at = handlesAtEntry_.find(address);
    const int before = at == handlesAtEntry_.end() ? 0 : at->second;
    if (count > before) {
      out.push_back("asset handles of \"" + address + "\" outstanding: " + std::to_string(count) + " (" +
                    std::to_string(before) + " at the entry)");
    }
  }
  for (const engine::LogEntry& e : harness.logs()) {
    if (e.type != engine::LogType::Exception) continue;
    const bool expected = std::any_of(tolerated_.begin(), tolerated_.end(),
                                      [&](const std::string& f) { return e.message.find(f) != std::string::npos; });
    if (!expected) out.push_back("an exception was logged: " + e.message);
  }
  return out;
}

}  // namespace testbed
