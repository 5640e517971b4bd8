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

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/copied_heroes.h"
#include "engine/content/assets.h"
#include "engine/content/scene.h"
#include "engine/core/game_object.h"
#include "engine/platform/http.h"
#include "engine/test/ui_input.h"
#include "foundation/common/aes_encrypt.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/tables/catalogue.h"
#include "screens/hero/detail/hero_detail_panel.h"
#include "screens/hero/detail/hero_list_panel.h"
#include "screens/meta/mail/mail_panel.h"
#include "screens/meta/quest/addresses.h"
#include "support/source_dir.h"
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
  if (!bed.scenario.Shows(road.open)) {
    state.SkipWithError(("home has no \"" + road.open + "\" to open the screen with").c_str());
    return;
  }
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

// ---- the hero screens, entered with their state rather than reached from home ----
//
//  - the hero list with 100 heroes, all owned (the authored 25 and their copies, bench/
//    copied_heroes.h): from the scene's load to its first complete frame ("open_ms"; goal: at
//    most 5 ms), and the slowest frame of the tile build that follows, one tile a frame
//    ("tile_frame_ms");
//  - the hero detail popup over the list (the fixture account): from the tap on a tile to the
//    popup's first complete frame ("open_ms"; goal: at most 5 ms), and from the tap on back to the
//    list with the popup gone ("back_ms").

using Palvex::GUI::Hero::HeroListPanel;
using Palvex::GUI::Hero::HeroDetail::HeroDetailPanel;
using testbed::SceneEnum;

constexpr int32_t kListHeroes = 100;

// The main thread's CPU seconds of `act` and of the frames after it up to the first frame that ran
// whole with `up` true and ended with no call in flight, as ScreenTestBed::OpenAndBack counts a leg.
double TimeUntilComplete(ScreenTestBed& bed, const std::function<void()>& act, const std::function<bool()>& up) {
  double start = ScreenTestBed::ThreadCpuSeconds();
  act();
  double cpu = ScreenTestBed::ThreadCpuSeconds() - start;
  for (bool wasUp = up();;) {
    start = ScreenTestBed::ThreadCpuSeconds();
    bed.harness.Frame();
    cpu += ScreenTestBed::ThreadCpuSeconds() - start;
    const bool isUp = up();
    if (wasUp && isUp && engine::Http::InFlight() == 0) return cpu;
    wasUp = isUp;
  }
}

void Tap(ScreenTestBed& bed, const engine::Component* button) {
  engine::test::UiInput finger(bed.harness);
  finger.Click(button);
}

HeroListPanel* HeroList() { return engine::FindObjectOfType<HeroListPanel>(); }

HeroDetailPanel* OpenDetail() {
  for (auto* popup : Kordan::Popup::PopupManager::Instance()->Popups()) {
    if (!popup->IsDestroying() && popup->ContentGO()) {
      if (auto* detail = popup->ContentGO()->GetComponent<HeroDetailPanel>()) return detail;
    }
  }
  return nullptr;
}

// The hero tables with heroes 1-100, in place of the build's (encrypted with its key).
void ServeHundredHeroes() {
  namespace Tables = Palvex::GameData::Tables;
  Tables::ForEachTable(Tables::Catalogue{}, [&]<class Row>() {
    const auto bytes =
        Palvex::Common::AESEncrypt::EncryptToByte(bench_heroes::TableJson<Row>(test_support::SourceDir(), kListHeroes));
    engine::AssetCatalog::OverrideText(std::string(Tables::Table<Row>::Address),
                                       std::string(bytes.begin(), bytes.end()));
  });
}

// Every hero owned at level 10, star 2, with its skills at level 2.
void OwnEveryHero(Palvex::GameData::LocalDataManager& data) {
  using namespace Palvex::GameData;
  std::vector<HeroManager::UnlockedHeroPtr> heroes;
  std::vector<HeroManager::UnlockedSkillPtr> skills;
  for (int32_t h = 1; h <= kListHeroes; ++h) {
    heroes.push_back(std::make_shared<Data::UnlockedHero>(5000 + h, h, 10, 2));
    for (const auto& row : HeroManager::GetDF_Skills(h)) {
      skills.push_back(std::make_shared<Data::UnlockedSkill>(6000 + row.Id, row.Id, 2));
    }
  }
  data.HeroMng.SetUnlockedHeroes(heroes);
  data.HeroMng.SetUnlockedSkills(skills);
  for (auto& gear : std::vector<ResourceManager::OwnedGearPtr>(data.ResourceMng.OwnedGears())) {
    gear->WornUnlockedHeroId = 0;  // the fixture's wearer is no longer owned
  }
}

void BM_OpenHeroList100Heroes(benchmark::State& state) {
  ScreenTestBed bed;
  ServeHundredHeroes();
  bed.Enter(SceneEnum::Home, OwnEveryHero);
  const int list = static_cast<int>(SceneEnum::HeroList);
  const int home = static_cast<int>(SceneEnum::Home);
  double open = 0;
  double slowestTile = 0;
  int64_t opens = 0;
  for (auto _ : state) {
    open += TimeUntilComplete(
        bed, [&] { engine::SceneManager::LoadScene(list); },
        [] { return HeroList() && !HeroList()->gojHeroFrames.empty() && HeroList()->gojHeroFrames.front(); });
    ++opens;
    while (!HeroList()->gojHeroFrames.back()) {
      const double start = ScreenTestBed::ThreadCpuSeconds();
      bed.harness.Frame();
      slowestTile = std::max(slowestTile, ScreenTestBed::ThreadCpuSeconds() - start);
    }
    state.SetIterationTime(open / static_cast<double>(opens));
    engine::SceneManager::LoadScene(home);
    bed.Settle();
  }
  state.counters["open_ms"] = benchmark::Counter(open * 1e3 / static_cast<double>(opens));
  state.counters["tile_frame_ms"] = benchmark::Counter(slowestTile * 1e3);
  CheckLeftovers(state, bed);
}
BENCHMARK(BM_OpenHeroList100Heroes)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_OpenHeroDetail(benchmark::State& state) {
  ScreenTestBed bed;
  bed.Enter(SceneEnum::HeroList);
  double open = 0;
  double back = 0;
  int64_t roads = 0;
  for (auto _ : state) {
    bed.Settle();  // the tiles built, fades and the buttons' click lock over
    const engine::Button* tile = HeroList()->gojHeroFrames.front()->CanvasGroupWrp->GetComponent<engine::Button>();
    open += TimeUntilComplete(
        bed, [&] { Tap(bed, tile); }, [] { return OpenDetail() != nullptr; });
    bed.Settle();  // the skill tab set up, the model placed
    back += TimeUntilComplete(
        bed, [&] { Tap(bed, OpenDetail()->btnBack.get()); },
        [] { return Kordan::Popup::PopupManager::Instance()->Popups().empty(); });
    ++roads;
    state.SetIterationTime((open + back) / static_cast<double>(roads));
  }
  state.counters["open_ms"] = benchmark::Counter(open * 1e3 / static_cast<double>(roads));
  state.counters["back_ms"] = benchmark::Counter(back * 1e3 / static_cast<double>(roads));
  CheckLeftovers(state, bed);
}
BENCHMARK(BM_OpenHeroDetail)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// ---- the quest popup, the daily-reward calendar and the mailbox, entered with their state ----
//
//  - the quest popup and the calendar opened over home as the home hub opens them: from the show to
//    the popup's first complete frame ("open_ms"; goal: at most 5 ms), and from a tap outside it to
//    its going ("back_ms");
//  - the mailbox of an account of 500 cached mails (read and unread, plain and with rewards): from
//    the scene's load to its first complete frame, the first mail on the pane ("open_ms"; goal: at
//    most 5 ms), and from the load of home to home's ("back_ms"; the mail cache is saved on the way).

using Palvex::GUI::Mail::MailPanel;

// Opens the popup at `address` as the home hub does and times it there and back (a tap outside).
void OpenPopupOverHome(benchmark::State& state, const char* address, const char* shown) {
  ScreenTestBed bed;
  bed.Enter(SceneEnum::Home);
  const auto open = [&] { Kordan::Popup::PopupUIBuilder(address).SetCloseOnClickOutside().Show(); };
  const auto popupGone = [] { return Kordan::Popup::PopupManager::Instance()->Popups().empty(); };
  double opened = 0;
  double back = 0;
  int64_t roads = 0;
  for (auto _ : state) {
    bed.Settle();
    opened += TimeUntilComplete(bed, open, [&] { return bed.scenario.Shows(shown); });
    bed.Settle();
    back += TimeUntilComplete(
        bed, [&] { bed.scenario.Tap("60,540"); }, popupGone);
    ++roads;
    state.SetIterationTime((opened + back) / static_cast<double>(roads));
  }
  state.counters["open_ms"] = benchmark::Counter(opened * 1e3 / static_cast<double>(roads));
  state.counters["back_ms"] = benchmark::Counter(back * 1e3 / static_cast<double>(roads));
  CheckLeftovers(state, bed);
}

void BM_OpenQuestPopup(benchmark::State& state) {
  OpenPopupOverHome(state, Palvex::GUI::Quest::kQuestPanelAddress, "PointsQuestRow(Clone)");
}
BENCHMARK(BM_OpenQuestPopup)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_OpenDailyReward(benchmark::State& state) {
  OpenPopupOverHome(state, Palvex::GUI::Quest::kDailyRewardAddress, "Day 7");
}
BENCHMARK(BM_OpenDailyReward)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void Hold500Mails(Palvex::GameData::LocalDataManager& data) {
  std::vector<Palvex::GameData::Data::Mail>& mails = data.MailMng.Mails;
  mails.clear();
  for (int32_t id = 500; id > 0; --id) {
    Palvex::GameData::Data::Mail mail;
    mail.Id = id;
    mail.Title = "Mail " + std::to_string(id);
    mail.Excerpt = "A line of the mail";
    mail.MailTypeId = id % 2 == 0 ? 2 : 1;
    mail.IsRead = id % 3 == 0;
    mails.push_back(mail);
  }
}

void BM_OpenMailbox500Mails(benchmark::State& state) {
  ScreenTestBed bed;
  bed.Answers("GET", "mail/get_mail_body", {ScreenTestBed::Json({{"body", "The text of the mail."}})});
  bed.Answers("GET", "mail/review_mail_reward",
              {ScreenTestBed::Json(
                  {{"mail_id", 500},
                   {"reviewed_goods",
                    {{"reviewed_resources", {{{"resource_id", 2}, {"resource_subtype_id", 0}, {"amount", 300}}}},
                     {"reviewed_gears", nlohmann::json::array()}}},
                   {"is_claimed", false}})});
  bed.Enter(SceneEnum::Home, Hold500Mails);
  const int mailbox = static_cast<int>(SceneEnum::Mail);
  const int home = static_cast<int>(SceneEnum::Home);
  const auto paneShows = [] {
    const MailPanel* panel = engine::FindObjectOfType<MailPanel>();
    return panel && panel->mailContent && panel->ActiveMailId() != 0;
  };
  double open = 0;
  double back = 0;
  int64_t roads = 0;
  for (auto _ : state) {
    bed.Settle();
    open += TimeUntilComplete(
        bed, [&] { engine::SceneManager::LoadScene(mailbox); }, paneShows);
    bed.Settle();  // the rest of the first ten rows
    back += TimeUntilComplete(
        bed, [&] { engine::SceneManager::LoadScene(home); },
        [] { return ScreenTestBed::ActiveScene() == SceneEnum::Home; });
    ++roads;
    state.SetIterationTime((open + back) / static_cast<double>(roads));
  }
  state.counters["open_ms"] = benchmark::Counter(open * 1e3 / static_cast<double>(roads));
  state.counters["back_ms"] = benchmark::Counter(back * 1e3 / static_cast<double>(roads));
  CheckLeftovers(state, bed);
}
BENCHMARK(BM_OpenMailbox500Mails)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
