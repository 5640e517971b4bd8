// The tween phase with many running tweens, beside a bare ease-and-store loop: time per frame and
// heap allocations per frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/paired.h"
#include "engine/core/game_object.h"
#include "engine/test/harness.h"
#include "engine/tween/tween.h"
#include "engine/tween/shortcuts.h"

// Counts heap allocations, so the benchmarks can report allocations per frame.
namespace {
std::atomic<long> g_allocations{0};
}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace engine {
namespace {

// Frames of the bare engine, to subtract the frame loop's own work (the frame loop itself
// allocates a little for each phase that has handlers).
void BM_EmptyFrame(benchmark::State& state) {
  test::Harness h;
  h.RunFrames(2);
  const long before = g_allocations.load();
  for (auto _ : state) h.Frame();
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EmptyFrame);

// N endless yoyo tweens: half generic floats (the default ease), half transform moves (InOutSine).
// The limit beside it: the same eases of the same yoyo loops, stored into plain values.
void BM_TweenFrame(benchmark::State& state) {
  test::Harness h;
  const int n = static_cast<int>(state.range(0));
  std::vector<float> values(static_cast<size_t>(n / 2 + 1));
  for (int i = 0; i < n / 2; ++i) {
    float* v = &values[static_cast<size_t>(i)];
    tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f + 0.001f * i).SetLoops(-1, LoopType::Yoyo);
  }
  for (int i = n / 2; i < n; ++i) {
    Transform* t = GameObject::Create("moving")->transform();
    tween::LocalMove(t, Vector3(1, 2, 3), 2.0f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
  }
  h.RunFrames(2);

  struct Bare {
    Ease ease;
    float perSecond;  // 1 / duration
  };
  std::vector<Bare> bare;
  for (int i = 0; i < n / 2; ++i) bare.push_back({Ease::OutQuad, 1.0f / (1.0f + 0.001f * i)});
  for (int i = n / 2; i < n; ++i) bare.push_back({Ease::InOutSine, 0.5f});
  std::vector<float> floats(static_cast<size_t>(n / 2 + 1));
  std::vector<Vector3> moves(static_cast<size_t>(n - n / 2));
  double clock = 0;
  benchmark::DoNotOptimize(bare.data());

  const long before = g_allocations.load();
  bench::Paired(
      state, n, [&] { h.Frame(); },
      [&] {
        clock += 1.0 / 60;
        for (int i = 0; i < n; ++i) {
          const Bare& b = bare[static_cast<size_t>(i)];
          const double q = clock * b.perSecond;
          const int loop = static_cast<int>(q);
          float f = static_cast<float>(q - loop);
          if (loop & 1) f = 1 - f;
          const float e = tween::Evaluate(b.ease, f);
          if (i < n / 2) {
            floats[static_cast<size_t>(i)] = e;
          } else {
            moves[static_cast<size_t>(i - n / 2)] = Vector3(1, 2, 3) * e;
          }
        }
        benchmark::ClobberMemory();
      });
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TweenFrame)->Arg(1000)->Arg(5000)->UseManualTime();

// Creating and completing short tweens every frame, as effects and UI do.
void BM_TweenChurn(benchmark::State& state) {
  test::Harness h;
  float value = 0;
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      tween::To([&value] { return value; }, [&value](float x) { value = x; }, 1.0f, 0.05f);
    }
    h.Frame();
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_TweenChurn);

}  // namespace
}  // namespace engine
