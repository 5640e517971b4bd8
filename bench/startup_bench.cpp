// The client's own main-thread work on the start-up road, from the load of scene 0 to the home
// scene, against the loopback fixture server serving the fixture player with no delay: a new
// device's login, the static tables of the build's assets (decrypted and parsed), the caches, the
// eleven loaders of a level-12 player, and the frames that carry them on simulated time (the
// 250 ms pause of the loading bar and the home scene's asynchronous load included). libcurl's
// worker and the fixture server run on their own threads and do not count; a frame that waits
// for the network sleeps, it does not spin.
//
// "main_ms" is the benchmark thread's CPU time (CLOCK_THREAD_CPUTIME_ID) per road. Goal: under
// 50 ms.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "content/api/api_content.h"
#include "content/foundation/foundation_content.h"
#include "content/net/net_content.h"
#include "content/startup/startup_content.h"
#include "engine/content/assets.h"
#include "engine/content/scene.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/platform/settings.h"
#include "engine/test/harness.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/player_manager.h"
#include "tests/support/fresh_client.h"
#include "tests/support/home_stand_in.h"
#include "tests/support/scenes.h"
#include "tools/testserver/fixture_server.h"
#include "tools/testserver/routes_file.h"

namespace {

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The fixture server with the fixture player, and the build's assets, for every road.
class World {
 public:
  World() : player(testserver::ParseRoutesFile(ReadFile(std::string(PALVEX_SOURCE_DIR) + "/data/fixture/player.routes.json"))) {
    engine::Log::SetConsoleLevel(engine::LogLevel::None);
    engine::AssetCatalog::SetRoot(engine::BuildAssetsFolder());
    server = std::make_unique<testserver::FixtureServer>(player.prefix);
    server->SetWorkerThreads(32);
    server->SetTcpNoDelay(true);
    server->Start();
  }
  ~World() { server->Stop(); }

  // One road from a cold start: returns the main thread's CPU seconds from the load of scene 0 to
  // the home scene.
  double Road() {
    char folder[] = "/tmp/palvex-startup-bench-XXXXXX";
    if (!::mkdtemp(folder)) std::abort();
    engine::Application::SetPersistentDataPath(folder);
    testserver::ApplyRoutes(*server, player);  // the device login refuses the first time again
    double cpu = 0;
    {
      engine::test::Harness harness(1.0 / 60.0);
      harness.SetRealWaitPerFrame(0.05);
      engine::Settings::Reset();
      engine::BuildSettings settings = engine::Settings::Current();
      settings.server_base_url = server->BaseUrl();
      engine::Settings::Set(settings);
      test_support::ResetClientProcess("0b1e2f3a-4c5d-4e6f-8a9b-0c1d2e3f4a5b");
      content::RegisterFoundationContent();
      content::RegisterNetContent();
      content::RegisterApiContent();
      content::RegisterStartupContent();
      test_support::OverrideScene(test_support::SceneEnum::AppLoading, content::BuildLoadingScene);
      test_support::OverrideScene(test_support::SceneEnum::Home, test_support::BuildHomeStandIn);

      const double start = ThreadCpuSeconds();
      test_support::LoadScene(test_support::SceneEnum::AppLoading);
      if (!harness.RunUntil([] { return test_support::IsActiveScene(test_support::SceneEnum::Home); }, 60))
        std::abort();
      cpu = ThreadCpuSeconds() - start;
      if (Palvex::GameData::LocalDataManager::Instance()->PlayerManager.PlayerInfo.Level != 12) std::abort();
      // The device login's report ends before the engine goes.
      harness.RunUntil([] { return false; }, 1);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return cpu;
  }

 private:
  testserver::RoutesFile player;
  std::unique_ptr<testserver::FixtureServer> server;
};

void BM_StartUpRoad(benchmark::State& state) {
  World world;
  world.Road();  // connections, caches and formulas warm, as in a second run of the client
  double cpu = 0;
  int64_t roads = 0;
  for (auto _ : state) {
    cpu += world.Road();
    ++roads;
  }
  state.counters["main_ms"] = benchmark::Counter(cpu * 1e3 / static_cast<double>(roads));
}

BENCHMARK(BM_StartUpRoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
