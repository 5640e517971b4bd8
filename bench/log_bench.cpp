// The cost of the first exception a run logs, as the error forwarding reads it: its trace named by
// module and offset (what a bug report carries) beside the same trace symbolised (what reading
// the binary's debug information costs). Both are first-time costs of a process, so this program
// measures each once, in this order, before anything else reads a trace; the figures are counters:
//
//   address_us, address_kb   main-thread time and resident growth of the report's text
//   symbols_us, symbols_kb   the same for the symbolised text (the road reports took before)
//   ratio                    symbols_us / address_us
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/base/exceptions.h"
#include "engine/core/stacktrace.h"

namespace {

long ResidentKB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

[[gnu::noinline]] void Fail() { throw engine::InvalidOperationException("The hero is not unlocked."); }

void BM_FirstLoggedExceptionTrace(benchmark::State& state) {
  for (auto _ : state) {
    engine::StackTrace trace;
    try {
      Fail();
    } catch (const std::exception& e) {
      trace = engine::ThrowSiteStackTrace(e);
    }
    using Clock = std::chrono::steady_clock;
    const long before = ResidentKB();
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(trace.AddressText().size());
    const auto t1 = Clock::now();
    const long between = ResidentKB();
    benchmark::DoNotOptimize(trace.Text().size());
    const auto t2 = Clock::now();
    const long after = ResidentKB();
    const double address = std::chrono::duration<double, std::micro>(t1 - t0).count();
    const double symbols = std::chrono::duration<double, std::micro>(t2 - t1).count();
    state.counters["address_us"] = address;
    state.counters["address_kb"] = static_cast<double>(between - before);
    state.counters["symbols_us"] = symbols;
    state.counters["symbols_kb"] = static_cast<double>(after - between);
    state.counters["ratio"] = address > 0 ? symbols / address : 0;
  }
}
BENCHMARK(BM_FirstLoggedExceptionTrace)->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace
