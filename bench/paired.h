// A measured path timed beside its baseline in the same benchmark run: every iteration runs one
// round of the baseline, then one round of the measured path, each timed on the steady clock, so
// that load from the rest of the machine falls on both alike. The benchmark's own time is the
// measured path's (manual time); the counters give both per item, from the medians of the rounds,
// and their ratio:
//
//   ns_per_item           the measured path, per item of a round
//   baseline_ns_per_item  the baseline, per item of a round
//   ratio                 measured / baseline
//
//   void BM_X(benchmark::State& state) {
//     ...set up both...
//     bench::Paired(state, 10'000, [&] { measured(); }, [&] { baseline(); });
//   }
//   BENCHMARK(BM_X)->UseManualTime()->Unit(benchmark::kMicrosecond);
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

namespace detail {
inline double Median(std::vector<double>& v) {
  if (v.empty()) return 0;
  auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
  std::nth_element(v.begin(), mid, v.end());
  return *mid;
}
}  // namespace detail

// `untimed` runs after both in every iteration, outside the times (to let go of what a round made).
template <class Measured, class Baseline, class Untimed = void (*)()>
void Paired(benchmark::State& state, double itemsPerRound, Measured&& measured, Baseline&& baseline,
            Untimed&& untimed = [] {}) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> m, b;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    baseline();
    const auto t1 = Clock::now();
    measured();
    const auto t2 = Clock::now();
    untimed();
    const double dm = std::chrono::duration<double>(t2 - t1).count();
    m.push_back(dm);
    b.push_back(std::chrono::duration<double>(t1 - t0).count());
    state.SetIterationTime(dm);
  }
  const double mm = detail::Median(m), mb = detail::Median(b);
  state.counters["ns_per_item"] = mm * 1e9 / itemsPerRound;
  state.counters["baseline_ns_per_item"] = mb * 1e9 / itemsPerRound;
  state.counters["ratio"] = mb > 0 ? mm / mb : 0;
  state.SetItemsProcessed(static_cast<int64_t>(static_cast<double>(state.iterations()) * itemsPerRound));
}

}  // namespace bench
