// Frame loop, object creation and routine resumption, each beside the machine's limit for it.
#include <benchmark/benchmark.h>

#include <coroutine>
#include <exception>
#include <memory>
#include <vector>

#include "bench/paired.h"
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

// The limit of a frame of updates: a dense array of objects, each called through a virtual function.
struct DenseBase {
  virtual ~DenseBase() = default;
  virtual void Update() = 0;
};
struct DenseCounter final : DenseBase {
  int n = 0;
  void Update() override { ++n; }
};

void BM_FrameWithUpdatingComponents(benchmark::State& state) {
  test::Harness h;
  const int count = static_cast<int>(state.range(0));
  std::vector<Counter*> all;
  for (int i = 0; i < count; ++i) all.push_back(GameObject::Create("c")->AddComponent<Counter>());
  h.RunFrames(2);
  std::vector<DenseCounter> dense(static_cast<size_t>(count));
  std::vector<DenseBase*> calls;
  for (auto& d : dense) calls.push_back(&d);
  benchmark::DoNotOptimize(calls.data());
  bench::Paired(
      state, count, [&] { h.Frame(); },
      [&] {
        for (DenseBase* d : calls) d->Update();
        benchmark::ClobberMemory();
      });
  benchmark::DoNotOptimize(all.front()->n);
  benchmark::DoNotOptimize(dense.front().n);
}
BENCHMARK(BM_FrameWithUpdatingComponents)->Arg(10'000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FrameWithIdleComponents(benchmark::State& state) {
  test::Harness h;
  for (int i = 0; i < 10'000; ++i) GameObject::Create("s")->AddComponent<Still>();
  h.RunFrames(2);
  for (auto _ : state) h.Frame();
}
BENCHMARK(BM_FrameWithIdleComponents)->Unit(benchmark::kMicrosecond);

// The template: a root with a component and a child (two objects, three components with the
// transforms), made and destroyed 10,000 times a frame.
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
  made.reserve(static_cast<size_t>(count));
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) made.push_back(Instantiate(prefab));
    for (GameObject* g : made) Destroy(g);
    made.clear();
    h.Frame();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_InstantiateAndDestroy)->Arg(10'000)->Unit(benchmark::kMillisecond);

// Destroying many children of one parent (a list cleared) beside destroying as many roots, both
// made untimed before each round and destroyed in one frame's destruction step: the children's
// removal from their parent should cost no more than the roots' (ratio near 1, goal within 1.5).
void BM_DestroyChildrenOfOneParent(benchmark::State& state) {
  test::Harness h;
  const int count = static_cast<int>(state.range(0));
  GameObject* parent = GameObject::Create("Parent");
  std::vector<GameObject*> children, roots;
  auto make = [&] {
    for (int i = 0; i < count; ++i) children.push_back(GameObject::Create("Child", parent->transform()));
    for (int i = 0; i < count; ++i) roots.push_back(GameObject::Create("Root"));
  };
  make();
  bench::Paired(
      state, count,
      [&] {
        for (GameObject* g : children) Destroy(g);
        h.Frame();
      },
      [&] {
        for (GameObject* g : roots) Destroy(g);
        h.Frame();
      },
      [&] {
        children.clear();
        roots.clear();
        make();
      });
}
BENCHMARK(BM_DestroyChildrenOfOneParent)->Arg(100'000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The log of loaded addresses over a long session: 100,000 loads of one text asset, each awaited
// and released. `kept_per_load` is what the log keeps over the loads made (1 for a log of every
// load; a bounded log keeps a few thousand whatever the count); `kept` the entries kept.
void BM_AssetLoadLogOverManyLoads(benchmark::State& state) {
  test::Harness h;
  AssetCatalog::RegisterText("bench/table.json", "{}");
  const int count = static_cast<int>(state.range(0));
  size_t kept = 0;
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) {
      auto handle = Assets::LoadText("bench/table.json");
      h.Await(handle.AsTask());
      handle.Release();
    }
    kept = AssetCatalog::LoadLog().size();
  }
  state.counters["kept"] = static_cast<double>(kept);
  state.counters["kept_per_load"] =
      static_cast<double>(kept) / (static_cast<double>(count) * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_AssetLoadLogOverManyLoads)->Arg(100'000)->Iterations(1)->Unit(benchmark::kMillisecond);

struct Host : Component {};

Routine EveryFrame(int* ticks) {
  while (true) {
    co_await NextFrame{};
    ++*ticks;
  }
}

// The limit of a routine's resumption: a bare coroutine, resumed through its handle.
struct BareCoroutine {
  struct promise_type {
    BareCoroutine get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  std::coroutine_handle<promise_type> handle;
};

BareCoroutine BareEveryResume(int* ticks) {
  while (true) {
    co_await std::suspend_always{};
    ++*ticks;
  }
}

void BM_ResumeRoutinesWaitingOneFrame(benchmark::State& state) {
  test::Harness h;
  const int count = static_cast<int>(state.range(0));
  int ticks = 0, bareTicks = 0;
  auto* host = GameObject::Create("host")->AddComponent<Host>();
  for (int i = 0; i < count; ++i) host->StartCoroutine(EveryFrame(&ticks));
  h.Frame();
  std::vector<std::coroutine_handle<>> bare;
  for (int i = 0; i < count; ++i) bare.push_back(BareEveryResume(&bareTicks).handle);
  bench::Paired(
      state, count, [&] { h.Frame(); },
      [&] {
        for (auto c : bare) c.resume();
      });
  for (auto c : bare) c.destroy();
  benchmark::DoNotOptimize(ticks);
  benchmark::DoNotOptimize(bareTicks);
}
BENCHMARK(BM_ResumeRoutinesWaitingOneFrame)->Arg(10'000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
