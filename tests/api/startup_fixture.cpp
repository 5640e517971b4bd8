/*
 * Stands up a whole client against a local HTTP server for one test and takes it down again. The
 * constructor resets the process state, registers content, loads the player's routes and points
 * the client's settings at the server. A test may then script other answers, boot the loading
 * scene and run frames until a scene or stage is reached, or skip the boot and load the data
 * directly. The server's observer fills a list of answers behind a mutex, from which the call
 * queries read copies.
 */
#include "tests/api/startup_fixture.h"

namespace startup_test {

std::string SourceFile(const std::string& relative) {
  std::ifstream in(test_support::SourceDir() + "/" + relative, std::ios::binary);
  // A missing file throws here, so a fixture whose routes file cannot be read fails in its
  // constructor, before a server exists.
  if (!in) throw std::runtime_error("cannot read " + relative);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

StartupFixture::StartupFixture() : harness(kFrameSeconds), scenario(harness) {
  harness.SetRealWaitPerFrame(0.05);
  test_support::ResetClientProcess(kDeviceId);
  // Kept so that the destructor can put back the root that stood before this test.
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
  // The callback captures this and appends under servedMutex_, the lock that the readers of
  // served_ take too. A dropped answer is recorded with status 0, whatever status it was scripted
  // with.
  server->SetObserver([this](const testserver::RecordedRequest& r, const Answer& a) {
    std::lock_guard lock(servedMutex_);
    served_.push_back({r.method, r.relative, a.drop ? 0 : a.status});
  });
  server->Start();
  // Settings are copied, changed in one field and set back, so the other values stay as they were.
  // This has to precede any scene load, whose requests would otherwise go to the previous base
  // URL.
  engine::BuildSettings settings = engine::Settings::Current();
  settings.server_base_url = server->BaseUrl();
  engine::Settings::Set(settings);

  test_support::OverrideScene(test_support::SceneEnum::AppLoading, content::BuildLoadingScene);
  test_support::OverrideScene(test_support::SceneEnum::Home, test_support::BuildHomeStandIn);
}

StartupFixture::~StartupFixture() {
  // The server stops first because its observer writes to served_ and servedMutex_, which are
  // declared after server and so are destroyed before it.
  server->Stop();
  LocalDataManager::ResetInstanceForTesting();
  Palvex::Common::LogRouter::ResetInstanceForTesting();
  engine::Settings::Reset();
  engine::AssetCatalog::SetRoot(oldRoot_);
  Palvex::Common::ApplicationQuitFlag::ResetForTesting();
}

void StartupFixture::Answers(const std::string& method, const std::string& target, std::vector<Answer> answers) {
  server->Route(method, target, std::move(answers));
}

Answer StartupFixture::Json(const nlohmann::json& body, int status) { return Answer::Json(status, body.dump()); }

Answer StartupFixture::Refusal(int status, int code, const std::string& message) {
  // Refusal(400, 111) gives status 400 with a JSON body of type "TestException", code 111 and
  // message "refused".
  return Answer::Json(status, nlohmann::json{{"type", "TestException"}, {"code", code}, {"message", message}}.dump());
}

void StartupFixture::StandWithoutStartUp() {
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
  // Starts after the wait on all nine table loads has returned, so the caches are read with the
  // tables in place.
  harness.Await(data.LoadCacheFromDisk());
}

AppLoadingCtrl* StartupFixture::LoaderCtrl() {
  engine::GameObject* g = engine::GameObject::Create("Loaders");
  // Deactivated before the component is added; on an active object the controller's start-up could
  // begin before its fields below are set.
  g->SetActive(false);
  auto* ctrl = g->AddComponent<AppLoadingCtrl>();
  ctrl->localDataManager = &Data();
  ctrl->authRestClient = std::make_shared<Palvex::RestClient::AuthRestClient>();
  ctrl->mailRestClient = std::make_shared<Palvex::RestClient::MailRestClient>();
  ctrl->assetRestClient = std::make_shared<Palvex::RestClient::AssetRestClient>();
  ctrl->rewardRestClient = std::make_shared<Palvex::RestClient::RewardRestClient>();
  return ctrl;
}

size_t StartupFixture::Sent(const std::string& method, const std::string& target) const {
  return server->Requests(method, target).size();
}

void StartupFixture::Boot() { test_support::LoadScene(test_support::SceneEnum::AppLoading); }

int StartupFixture::ActiveScene() { return engine::SceneManager::GetActiveScene().buildIndex; }

bool StartupFixture::RunUntilHome(double limitSeconds) {
  return harness.RunUntil([] { return test_support::IsActiveScene(test_support::SceneEnum::Home); }, limitSeconds);
}

bool StartupFixture::RunUntilStage(AppLoadingCtrl::Stage stage, double limitSeconds) {
  // The controller is looked up anew on each check, since a scene change can remove it; the null
  // test covers frames without one.
  return harness.RunUntil([&] { return Ctrl() && Ctrl()->CurrentStage() == stage; }, limitSeconds);
}

AppLoadingCtrl* StartupFixture::Ctrl() {
  for (engine::GameObject* root : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
    // Searches each root with its children and returns the first match, so the result is null once
    // the active scene holds no controller.
    if (auto* ctrl = root->GetComponentInChildren<AppLoadingCtrl>()) return ctrl;
  }
  return nullptr;
}

// ASSERT_TRUE returns from Settle alone: a failure is recorded, but the calling test runs on.
void StartupFixture::Settle() { ASSERT_TRUE(test_support::SettleHttp(harness)); }

void StartupFixture::ForgetRequests() {
  // Two separate records are cleared: the server's feeds Sent and Reports, served_ feeds
  // ServedAnswers and GameCalls.
  server->ClearRequests();
  std::lock_guard lock(servedMutex_);
  served_.clear();
}

std::vector<Served> StartupFixture::ServedAnswers() const {
  std::lock_guard lock(servedMutex_);
  return served_;
}

std::vector<std::string> StartupFixture::GameCalls() const {
  std::vector<std::string> out;
  for (const Served& s : ServedAnswers()) {
    // rfind from position 0 tests for a prefix: "system/report_server_bug" is skipped, while
    // "system/get_server_status" is kept as "GET system/get_server_status".
    if (s.relative.rfind("system/report_", 0) != 0) out.push_back(s.method + " " + s.relative);
  }
  return out;
}

std::vector<nlohmann::json> StartupFixture::Reports(const std::string& kind) const {
  std::vector<nlohmann::json> out;
  // Kind "server" reads the posts to "system/report_server_bug". A body that is not valid JSON
  // makes parse throw, which fails the test.
  for (const auto& r : server->Requests("POST", "system/report_" + kind + "_bug")) {
    out.push_back(nlohmann::json::parse(r.body));
  }
  return out;
}

std::vector<std::string> StartupFixture::Shown() { return test_support::ShownPopups(); }

LocalDataManager& StartupFixture::Data() { return *LocalDataManager::Instance(); }

}  // namespace startup_test
