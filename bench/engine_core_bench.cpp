// Frame loop, object creation and routine resumption.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/content/assets.h"
#include "engine/core/engine.h"
#include "engine/test/harness.h"

using namespace engine;

namespace {

struct Counter : Component {
  int n = 0;
  void Update() override { ++n; }
};

struct Still : Component {};

void BM_FrameWithUpdatingComponents(benchmark::State& state) {
  test::Harness h;
  const int count = static_cast<int>(state.range(0));
  std::vector<Counter*> all;
  for (int i = 0; i < count; ++i) all.push_back(GameObject::Create("c")->AddComponent<Counter>());
  h.RunFrames(2);
  for (auto _ : state) h.Frame();
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["ns_per_update"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  benchmark::DoNotOptimize(all.front()->n);
}
BENCHMARK(BM_FrameWithUpdatingComponents)->Arg(10'000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithIdleComponents(benchmark::State& state) {
  test::Harness h;
  for (int i = 0; i < 10'000; ++i) GameObject::Create("s")->AddComponent<Still>();
  h.RunFrames(2);
  for (auto _ : state) h.Frame();
}
BENCHMARK(BM_FrameWithIdleComponents)->Unit(benchmark::kMicrosecond);

void BM_InstantiateAndDestroy(benchmark::State& state) {
  test::Harness h;
  Prefab prefab("Small", [](Transform* parent) {
    auto* g = GameObject::Create("Small", parent);
    g->AddComponent<Still>();
    GameObject::Create("Child", g->transform());
    return g;
  });
  const int count = static_cast<int>(state.range(0));
  std::vector<GameObject*> made;
  made.reserve(count);
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) made.push_back(Instantiate(prefab));
    for (GameObject* g : made) Destroy(g);
    made.clear();
    h.Frame();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_InstantiateAndDestroy)->Arg(10'000)->Unit(benchmark::kMillisecond);

struct Host : Component {};

Routine EveryFrame(int* ticks) {
  while (true) {
    co_await NextFrame{};
    ++*ticks;
  }
}

void BM_ResumeRoutinesWaitingOneFrame(benchmark::State& state) {
  test::Harness h;
  const int count = static_cast<int>(state.range(0));
  int ticks = 0;
  auto* host = GameObject::Create("host")->AddComponent<Host>();
  for (int i = 0; i < count; ++i) host->StartCoroutine(EveryFrame(&ticks));
  h.Frame();
  for (auto _ : state) h.Frame();
  state.SetItemsProcessed(state.iterations() * count);
  benchmark::DoNotOptimize(ticks);
}
BENCHMARK(BM_ResumeRoutinesWaitingOneFrame)->Arg(10'000)->Unit(benchmark::kMicrosecond);

}  // namespace
