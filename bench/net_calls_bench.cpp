// The main thread's cost of a server call on the game's road, against the loopback fixture
// server: raising and lowering the overlays, building and handing over the request, the
// completion, the parse of a small reply and the policy. libcurl's worker does the I/O on its own
// thread, and the fixture server runs on its own threads, so neither counts.
//
// "main_us_per_call" is the benchmark thread's CPU time (CLOCK_THREAD_CPUTIME_ID) per completed
// call, the frames that carried the calls included (a frame that waits for the network sleeps,
// it does not spin). Goal: under 50 us, alone and with 50 calls in flight.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "content/foundation/foundation_content.h"
#include "content/net/net_content.h"
#include "engine/content/assets.h"
#include "engine/content/scene.h"
#include "engine/core/game_object.h"
#include "engine/platform/settings.h"
#include "engine/test/harness.h"
#include "foundation/popup/addresses.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/auth_manager.h"
#include "gamedata/messages/account_asset_system.h"
#include "net/client/palvex_base_rest_client.h"
#include "tests/support/scenes.h"
#include "tools/testserver/fixture_server.h"

namespace {

using Palvex::RestClient::Response::OwnedChests;

class BenchClient : public Palvex::RestClient::PalvexBaseRestClient {
 public:
  using PalvexBaseRestClient::HttpGet;
};

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A client with a stored token, the UI kit standing, and the fixture server answering a list of
// five owned chests.
class World {
 public:
  World() {
    engine::Log::SetConsoleLevel(engine::LogLevel::None);
    content::RegisterFoundationContent();
    content::RegisterNetContent();
    Kordan::Popup::PopupManager::ResetInstanceForTesting();
    Kordan::Popup::PopupManager::Instance()->Initialize(engine::AssetCatalog::FindPrefab(content::kPopupShellAddress));
    content::InstantiateFoundationServices();
    test_support::OverrideScene(test_support::SceneEnum::Home, [] { engine::GameObject::Create("HomeRoot"); });
    test_support::LoadScene(test_support::SceneEnum::Home);

    server.SetWorkerThreads(64);
    server.SetTcpNoDelay(true);
    std::string chests = R"({"owned_chests":[)";
    for (int i = 1; i <= 5; ++i) {
      chests += (i > 1 ? "," : "") + std::string(R"({"owned_chest_id":)") + std::to_string(100 + i) +
                R"(,"chest_id":)" + std::to_string(i) + R"(,"seconds_until_expired":86400})";
    }
    chests += "]}";
    server.Route("GET", "asset/get_owned_chests", testserver::Answer::Json(200, chests));
    server.Start();
    engine::BuildSettings settings = engine::Settings::Current();
    settings.server_base_url = server.BaseUrl();
    engine::Settings::Set(settings);
    Palvex::GameData::LocalDataManager::Instance()->AuthMng.Auth.Token = "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiI0MDMyMSJ9.c2ln";
  }
  ~World() {
    server.Stop();
    engine::Settings::Reset();
  }

  // Starts `count` calls and runs frames until every one has completed; returns the main
  // thread's CPU seconds for it.
  double Calls(int count) {
    const double start = ThreadCpuSeconds();
    std::vector<engine::Task<Kordan::RestClient::Response<OwnedChests>>> calls;
    calls.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) calls.push_back(client->HttpGet<OwnedChests>("asset/get_owned_chests"));
    for (const auto& call : calls) {
      while (!call.IsCompleted()) harness.Frame();
      if (call.Result().HttpStatusCode != 200 || call.Result().Data.owned_chests.size() != 5) std::abort();
    }
    return ThreadCpuSeconds() - start;
  }

  engine::test::Harness harness;
  testserver::FixtureServer server{"/api/v1.0/"};
  std::shared_ptr<BenchClient> client = std::make_shared<BenchClient>();
};

void Run(benchmark::State& state, int inFlight) {
  World world;
  world.Calls(inFlight);  // connections opened, caches warm
  double cpu = 0;
  int64_t calls = 0;
  for (auto _ : state) {
    cpu += world.Calls(inFlight);
    calls += inFlight;
  }
  state.SetItemsProcessed(calls);
  state.counters["main_us_per_call"] = benchmark::Counter(cpu * 1e6 / static_cast<double>(calls));
}

void BM_CallAlone(benchmark::State& state) { Run(state, 1); }
void BM_FiftyCallsInFlight(benchmark::State& state) { Run(state, 50); }
// For scale: a frame of the same world with no call in flight.
void BM_IdleFrame(benchmark::State& state) {
  World world;
  for (auto _ : state) world.harness.Frame();
}

// Failed calls with large answers, as a misbehaving server sends them: 14 calls in flight, each
// answered 500 with a 15 MB body, and the server-bug reports they start. "report_kb_per_call" is
// what the reports upload per failed call (goal: at most 2 x 16 KB of bodies and the record);
// "peak_rss_mb" the process's peak resident memory (meaningful run alone: --benchmark_filter).
void BM_FailedCallsWithLargeAnswers(benchmark::State& state) {
  constexpr int kCalls = 14;
  World world;
  const std::string large = R"({"message":")" + std::string(15 * 1024 * 1024, 'm') + R"("})";
  world.server.Route("GET", "asset/get_owned_gears", testserver::Answer::Json(500, large));
  world.server.Route("POST", "system/report_server_bug", testserver::Answer::Json(200, "{}"));
  double cpu = 0;
  int64_t calls = 0;
  for (auto _ : state) {
    const double start = ThreadCpuSeconds();
    std::vector<engine::Task<Kordan::RestClient::Response<OwnedChests>>> sent;
    for (int i = 0; i < kCalls; ++i) sent.push_back(world.client->HttpGet<OwnedChests>("asset/get_owned_gears"));
    for (const auto& call : sent) {
      while (!call.IsCompleted()) world.harness.Frame();
    }
    // The reports: until none has arrived for a second.
    size_t reports = world.server.Requests("POST", "system/report_server_bug").size();
    auto quietSince = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - quietSince < std::chrono::seconds(1)) {
      world.harness.Frame();
      const size_t now = world.server.Requests("POST", "system/report_server_bug").size();
      if (now != reports) {
        reports = now;
        quietSince = std::chrono::steady_clock::now();
      }
    }
    cpu += ThreadCpuSeconds() - start;
    calls += kCalls;
    Kordan::Popup::PopupManager::Instance()->ForceDestroyAll();
  }
  size_t uploaded = 0;
  for (const auto& r : world.server.Requests("POST", "system/report_server_bug")) uploaded += r.body.size();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.SetItemsProcessed(calls);
  state.counters["main_ms_per_call"] = benchmark::Counter(cpu * 1e3 / static_cast<double>(calls));
  state.counters["report_kb_per_call"] =
      benchmark::Counter(static_cast<double>(uploaded) / 1024.0 / static_cast<double>(calls));
  state.counters["peak_rss_mb"] = benchmark::Counter(static_cast<double>(usage.ru_maxrss) / 1024.0);
}

BENCHMARK(BM_CallAlone)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FiftyCallsInFlight)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FailedCallsWithLargeAnswers)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
