// The fixture server's own costs, each beside its baseline in the same run (bench/paired.h):
//  - an exchange with the server as it starts (answers sent at once, TCP_NODELAY) beside one with
//    a server that lets the system hold a small answer back until the client acknowledges what
//    came before (Nagle's algorithm meeting the client's delayed acknowledgement, about 40 ms an
//    exchange): GETs one at a time through the engine's HTTP client, on kept-alive connections.
//    Goal: `ratio` well below 1 (the wait gone).
//  - loading a routes file (its parse and the routes applied to a server) of 200,000 routes
//    beside ten loads of 20,000: `ratio` is the cost of a route in the large file over its cost in
//    the small ones (1 when the load takes time in proportion to its routes).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/paired.h"
#include "engine/platform/http.h"
#include "engine/test/harness.h"
#include "tools/testserver/fixture_server.h"
#include "tools/testserver/routes_file.h"

namespace {

constexpr int kExchangesPerRound = 5;

// A reply the size of a small game answer (a list of five owned chests).
std::string Reply() {
  std::string body = R"({"owned_chests":[)";
  for (int i = 1; i <= 5; ++i) {
    body += (i > 1 ? "," : "") + std::string(R"({"owned_chest_id":)") + std::to_string(100 + i) + R"(,"chest_id":)" +
            std::to_string(i) + R"(,"seconds_until_expired":86400})";
  }
  return body + "]}";
}

void Exchanges(engine::test::Harness& harness, const testserver::FixtureServer& server) {
  for (int i = 0; i < kExchangesPerRound; ++i) {
    auto reply = engine::Http::Send({engine::HttpMethod::Get, server.BaseUrl() + "asset/get_owned_chests"});
    while (!reply.IsCompleted()) harness.Frame();
    if (reply.Result().responseCode != 200) std::abort();
  }
}

void BM_ExchangeAnsweredAtOnceOverHeldBack(benchmark::State& state) {
  engine::test::Harness harness;
  harness.SetRealWaitPerFrame(0.1);
  testserver::FixtureServer atOnce("/api/v1.0/"), heldBack("/api/v1.0/");
  heldBack.SetTcpNoDelay(false);
  for (testserver::FixtureServer* server : {&atOnce, &heldBack}) {
    server->Route("GET", "asset/get_owned_chests", testserver::Answer::Json(200, Reply()));
    server->Start();
    Exchanges(harness, *server);  // connections open
  }
  bench::Paired(
      state, kExchangesPerRound, [&] { Exchanges(harness, atOnce); }, [&] { Exchanges(harness, heldBack); });
  atOnce.Stop();
  heldBack.Stop();
}
BENCHMARK(BM_ExchangeAnsweredAtOnceOverHeldBack)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

std::string RoutesText(int routes) {
  std::string text = R"({"prefix": "/api/v1.0/", "routes": [)";
  for (int i = 0; i < routes; ++i) {
    text += (i > 0 ? ",\n" : "\n") + std::string(R"({"method": "GET", "target": "asset/get_item?id=)") +
            std::to_string(i) + R"(", "answer": {"status": 200, "body": {"item_id": )" + std::to_string(i) +
            R"(, "amount": 3}, "headers": {"X-Item": "a"}}})";
  }
  return text + "\n]}";
}

void Load(const std::string& text) {
  testserver::RoutesFile routes = testserver::ParseRoutesFile(text);
  testserver::FixtureServer server(routes.prefix);
  testserver::ApplyRoutes(server, routes);
  benchmark::DoNotOptimize(server);
}

void BM_LoadRoutesPerRoute200000Over20000(benchmark::State& state) {
  const std::string large = RoutesText(200'000), small = RoutesText(20'000);
  bench::Paired(
      state, 200'000, [&] { Load(large); },
      [&] {
        for (int i = 0; i < 10; ++i) Load(small);
      });
}
BENCHMARK(BM_LoadRoutesPerRoute200000Over20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
