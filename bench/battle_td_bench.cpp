// Whole tower-defence chapters of campaign 1 (chapters 1 to 20), each played headless from the
// loading screen to the result popup through the real scene and screen: five level-20 heroes
// dragged onto the pedestals, the fight started at once. The goal is under 0.5 s of wall time per
// chapter; the counter "game_s" is the battle time the chapter took.
#include <benchmark/benchmark.h>

#include <string>

#include "tools/battle/td_runner.h"

namespace {

void BM_Campaign1Chapter(benchmark::State& state) {
  palvex_battle::TDInputs inputs;
  inputs.chapter = static_cast<int32_t>(state.range(0));
  inputs.seed = 20240611;
  for (int32_t hero : {1, 3, 7, 12, 23}) inputs.heroes.push_back({hero, 20});
  for (int32_t i = 0; i < 5; ++i) inputs.deploys.push_back({0, i, i});
  double game = 0;
  for (auto _ : state) {
    const palvex_battle::TDOutcome outcome = palvex_battle::RunTD(inputs, PALVEX_SOURCE_DIR);
    if (!outcome.error.empty()) state.SkipWithError(outcome.error.c_str());
    game = outcome.battleSeconds;
    benchmark::DoNotOptimize(outcome.hash);
  }
  state.counters["game_s"] = game;
}
BENCHMARK(BM_Campaign1Chapter)->DenseRange(1, 20)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
