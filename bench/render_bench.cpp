// Drawing the screen with the window back end's software renderer at 1920 x 1080 (what a
// screenshot costs, and the floor of a window without a graphics card): a frame of the home hub on
// the screen test bed, and a frame of the 500-monster battle (td_swarm.h) with its battle screen.
// The goal is at most 8 ms a frame each. Only the drawing is timed (the layouts are up to date,
// the battle does not move between drawings); the texts are in the cache after the first frame.
// Fills dominate: the battle's frame draws about 6.6 million pixels (the ground, 500 discs, the battle
// screen's frames and bars), 1.4 million of them blended; an empty screen's fill is the floor.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "battle/td/game_td_manager.h"
#include "engine/render/picture.h"
#include "engine/test/harness.h"
#include "td_swarm.h"
#include "testbed/screen_testbed.h"
#include "tools/battle/td_runner.h"

namespace {

// FNV-1a over the drawing's pixels: a change of how things are drawn must leave it as it is.
double PictureDigest(SDL_Surface* surface) {
  uint32_t h = 2166136261u;
  for (int y = 0; y < engine::render::HeightOf(surface); ++y) {
    for (int x = 0; x < engine::render::WidthOf(surface); ++x) {
      const engine::render::Rgba p = engine::render::PixelAt(surface, x, y);
      for (int v : {p.r, p.g, p.b, p.a}) h = (h ^ static_cast<uint32_t>(v)) * 16777619u;
    }
  }
  return static_cast<double>(h);
}

void Measure(benchmark::State& state, engine::render::SoftwareScreen& screen) {
  screen.Draw();  // the texts rasterised once
  const auto warm = screen.painter().texts().rasterised();
  double spent = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    screen.Draw();
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(took);
    spent += took;
    ++frames;
  }
  const auto& counts = screen.painter().counts();
  state.counters["frame_ms"] = spent / static_cast<double>(frames) * 1e3;
  state.counters["graphics"] = counts.graphics;
  state.counters["texts"] = counts.texts;
  state.counters["world_shapes"] = counts.worldShapes;
  state.counters["picture_digest"] = PictureDigest(screen.surface());
  state.counters["rasterised_after_warm"] = static_cast<double>(screen.painter().texts().rasterised() - warm);
}

void BM_DrawHome(benchmark::State& state) {
  testbed::ScreenTestBed bed;
  bed.Enter(testbed::SceneEnum::Home);
  engine::render::SoftwareScreen screen{engine::render::Fonts{}};
  Measure(state, screen);
}
BENCHMARK(BM_DrawHome)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DrawBattle_500Monsters(benchmark::State& state) {
  palvex_battle::TDSession session(palvex_bench::SwarmInputs(), PALVEX_SOURCE_DIR, palvex_bench::SwarmHooks());
  if (std::string error = session.Begin(); !error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto* manager = session.Manager();
  for (int f = 0; f < 120 * 60 && manager->MapSourceMng()->CountEnemiesOnMap() < palvex_bench::kSwarmMonsters; ++f) {
    session.Frame();
  }
  if (manager->MapSourceMng()->CountEnemiesOnMap() != palvex_bench::kSwarmMonsters) {
    state.SkipWithError("the 500 monsters were not all released");
    return;
  }
  engine::render::SoftwareScreen screen{engine::render::Fonts{}};
  Measure(state, screen);
}
BENCHMARK(BM_DrawBattle_500Monsters)->UseManualTime()->Unit(benchmark::kMillisecond);

// The machine's floor beside them, in the same run: an empty screen, one opaque fill of its
// 1920 x 1080 pixels (the software renderer's fastest path; a loaded machine slows it most).
void BM_DrawEmptyScreen(benchmark::State& state) {
  engine::test::Harness harness;
  engine::render::SoftwareScreen screen{engine::render::Fonts{}};
  Measure(state, screen);
}
BENCHMARK(BM_DrawEmptyScreen)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
