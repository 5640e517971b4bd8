// The hub's screens on the screen test bed (tests/testbed/): the client booted through the start-up
// road to the home scene against the loopback fixture server serving the fixture account, on
// simulated time. Measured on the main thread (CLOCK_THREAD_CPUTIME_ID); the fixture server and
// libcurl's worker run on their own threads and do not count.
//
//  - each screen of kScreens: from the tap at home to the screen's first complete frame, and from
//    the tap back to the first complete frame at home ("open_ms", "back_ms"; ScreenTestBed's
//    OpenAndBack says what a complete frame is). Goal: each open at most 5 ms;
//  - an idle frame at home ("frame_us"). Goal: at most 50 µs;
//  - the process's peak resident memory once home stands ("peak_rss_mb", with the fixture server's
//    threads, which are small). Goal: at most 64 MB.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "testbed/screen_testbed.h"

namespace {

using testbed::ScreenRoad;
using testbed::ScreenTestBed;

// The screens reached from home, one line each: its name, the tap at home that opens it, what shows
// that it stands whole (a text, an object's name or the scene's name), the tap that goes back:
//   {"HeroList", "BtnHeroes", "HeroList", "BtnBack"},
const std::vector<ScreenRoad> kScreens = {};

// A field of /proc/self/status in megabytes ("VmHWM", "VmRSS").
double StatusMegabytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024.0;
  }
  return 0;
}

void CheckLeftovers(benchmark::State& state, ScreenTestBed& bed) {
  std::string found;
  for (const std::string& leftover : bed.Leftovers()) found += leftover + "; ";
  if (!found.empty()) state.SkipWithError(found.c_str());
}

// Registered first, so that the peak is the client's at home and nothing measured later.
void BM_MemoryAtHome(benchmark::State& state) {
  for (auto _ : state) {
    ScreenTestBed bed;
    bed.BootToHome();
    state.counters["peak_rss_mb"] = StatusMegabytes("VmHWM");
    state.counters["rss_mb"] = StatusMegabytes("VmRSS");
  }
}
BENCHMARK(BM_MemoryAtHome)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_IdleFrameAtHome(benchmark::State& state) {
  ScreenTestBed bed;
  bed.BootToHome();
  double cpu = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    const double start = ScreenTestBed::ThreadCpuSeconds();
    bed.harness.Frame();
    cpu += ScreenTestBed::ThreadCpuSeconds() - start;
    ++frames;
  }
  state.counters["frame_us"] = benchmark::Counter(cpu * 1e6 / static_cast<double>(frames));
  CheckLeftovers(state, bed);
}
BENCHMARK(BM_IdleFrameAtHome)->Unit(benchmark::kMicrosecond);

void BM_OpenScreen(benchmark::State& state, const ScreenRoad& road) {
  ScreenTestBed bed;
  bed.BootToHome();
  bed.OpenAndBack(road);  // the screen's templates and tables warm, as on a second visit
  double open = 0;
  double back = 0;
  int64_t roads = 0;
  for (auto _ : state) {
    bed.Settle();  // fades and the buttons' click lock over
    const testbed::RoadTimes times = bed.OpenAndBack(road);
    state.SetIterationTime(times.openSeconds + times.backSeconds);
    open += times.openSeconds;
    back += times.backSeconds;
    ++roads;
  }
  state.counters["open_ms"] = benchmark::Counter(open * 1e3 / static_cast<double>(roads));
  state.counters["back_ms"] = benchmark::Counter(back * 1e3 / static_cast<double>(roads));
  CheckLeftovers(state, bed);
}

[[maybe_unused]] const bool kRegistered = [] {
  for (const ScreenRoad& road : kScreens) {
    benchmark::RegisterBenchmark(("BM_OpenScreen/" + road.name).c_str(), BM_OpenScreen, road)
        ->UseManualTime()
        ->Iterations(20)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
