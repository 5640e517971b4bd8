// The hub's screens on the screen test bed (tests/testbed/): the client booted through the start-up
// road to the home scene against the loopback fixture server serving the fixture account, on
// simulated time. Measured on the main thread (CLOCK_THREAD_CPUTIME_ID); the fixture server and
// libcurl's worker run on their own threads and do not count.
//
//  - each screen of kScreens (and the mailbox of an account of 500 mails): from the tap at home to the screen's first
//  complete frame, and from
//    the tap back to the first complete frame at home ("open_ms", "back_ms"; ScreenTestBed's
//    OpenAndBack says what a complete frame is). Goal: each open at most 5 ms;
//  - an idle frame at home ("frame_us"). Goal: at most 50 µs;
//  - the process's peak resident memory once home stands ("peak_rss_mb", with the fixture server's
//    threads, which are small). Goal: at most 64 MB.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "gamedata/local_data_manager.h"
#include "testbed/screen_testbed.h"

namespace {

using testbed::ScreenRoad;
using testbed::ScreenTestBed;

// The screens reached from home, one line each: its name, the tap at home that opens it, what shows
// that it stands whole (a text, an object's name or the scene's name), the tap that goes back:
//   {"HeroList", "BtnHeroes", "HeroList", "BtnBack"},
// A popup goes back by a tap outside it ("60,540", left of every popup's body).
const std::vector<ScreenRoad> kScreens = {
    {"QuestPopup", "BtnQuest", "PointsQuestRow(Clone)", "60,540"},
    {"DailyReward", "BtnDailyReward", "Day 7", "60,540"},
    {"Mailbox", "BtnMail", "MailContent(Clone)", "BtnBack"},
};

// The mailbox of an account holding 500 cached mails, read and unread, plain and with rewards.
const ScreenRoad kMailboxOf500Mails = {"Mailbox_500Mails", "BtnMail", "MailContent(Clone)", "BtnBack"};
void Seed500Mails() {
  std::vector<Palvex::GameData::Data::Mail>& mails = ScreenTestBed::Data().MailMng.Mails;
  mails.clear();
  for (int32_t id = 500; id > 0; --id) {
    mails.push_back({id,
                     "Mail " + std::to_string(id),
                     "A line of the mail",
                     id % 2 == 0 ? 2 : 1,
                     "2024-05-01T08:00:00Z",
                     id % 3 == 0,
                     false,
                     "",
                     false,
                     {}});
  }
}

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

void BM_OpenScreen(benchmark::State& state, const ScreenRoad& road, void (*seed)()) {
  ScreenTestBed bed;
  bed.BootToHome();
  if (!bed.scenario.Shows(road.open)) {
    state.SkipWithError(("home has no \"" + road.open + "\" to open the screen with").c_str());
    return;
  }
  if (seed) seed();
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
  const auto add = [](const ScreenRoad& road, void (*seed)()) {
    benchmark::RegisterBenchmark(("BM_OpenScreen/" + road.name).c_str(), BM_OpenScreen, road, seed)
        ->UseManualTime()
        ->Iterations(20)
        ->Unit(benchmark::kMillisecond);
  };
  for (const ScreenRoad& road : kScreens) add(road, nullptr);
  add(kMailboxOf500Mails, Seed500Mails);
  return true;
}();

}  // namespace
