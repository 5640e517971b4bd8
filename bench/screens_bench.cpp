// The hub's screens on the screen test bed (tests/testbed/): the client booted through the start-up
// road to the home scene against the loopback fixture server serving the fixture account, on
// simulated time. Measured on the main thread (CLOCK_THREAD_CPUTIME_ID); the fixture server and
// libcurl's worker run on their own threads and do not count.
//
//  - each screen of kScreens: from the tap at home to the screen's first complete frame, and from
//    the tap back to the first complete frame at home ("open_ms", "back_ms"; ScreenTestBed's
//    OpenAndBack says what a complete frame is). Goal: each open at most 5 ms;
//  - an idle frame at home ("frame_us"). Goal: at most 50 µs;
//  - the bag and the combination screen with a 1,000-gear account ("first_frame_ms": from the
//    scene's load to the end of its first frame; "build_frame_max_ms": the slowest later frame
//    while its gear grid is built two frames a rendered frame; "build_frames"). Goals: the first
//    frame at most 5 ms, no build frame over 1 ms;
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
#include "gamedata/data/owned_gear.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/mail_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "gamedata/tables/catalogue.h"
#include "screens/hero/chest/chest_detail_panel.h"
#include "screens/hero/chest/grid_chest_panel.h"
#include "screens/hero/detail/hero_detail_panel.h"
#include "screens/hero/detail/hero_list_panel.h"
#include "screens/hero/gear/bag_panel.h"
#include "screens/hero/gear/mechanic_panel.h"
#include "screens/home_fixture.h"
#include "screens/meta/arena/arena_history.h"
#include "screens/meta/arena/arena_panel.h"
#include "screens/meta/arena/arena_player_list.h"
#include "screens/meta/campaign/campaign.h"
#include "screens/meta/campaign/chapter_detail.h"
#include "screens/meta/home/home_panel.h"
#include "screens/meta/shop/shop_market_section.h"
#include "screens/meta/shop/shop_panel.h"
#include "screens/meta/shop/shop_sections.h"
#include "support/source_dir.h"
#include "testbed/screen_testbed.h"

namespace {

using testbed::ScreenRoad;
using testbed::ScreenTestBed;

// The screens reached from home, one line each: its name, the tap at home that opens it, what shows
// that it stands whole (a text, an object's name or the scene's name), the tap that goes back:
//   {"HeroList", "BtnHeroes", "HeroList", "BtnBack"},
const std::vector<ScreenRoad> kScreens = {};

// Roads from a hub without a tutorial step over it (the fixture's new device is offered one at
// home, whose mask takes every other tap): entered with every tutorial completed.
// A popup goes back by a tap outside it.
const std::vector<ScreenRoad> kScreensWithoutTutorial = {
    {"SettingPanel", "BtnSetting", "Support", "10,10"},
    {"QuestPopup", "BtnQuest", "PointsQuestRow(Clone)", "10,10"},
    {"DailyReward", "BtnDailyReward", "Day 7", "10,10"},
    {"Mailbox", "BtnMail", "MailContent(Clone)", "BtnBack"},
    {"Mechanic", "BtnMechanic", "GearFrameForCombine(Clone)", "BtnBack"},
    {"Chest", "BtnChest", "ChestItem(Clone)", "BtnBack"},
    {"Campaign", "BtnLightCampaign", "Chapter1", "BtnHome"},
    {"Arena", "BtnArena", "Fenn Marr", "BtnBack"},
    {"Shop", "BtnShop", "Diamonds x100", "BtnBack"},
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

// A road from home and back, again and again: "open_ms" and "back_ms" as OpenAndBack times them.
void RoadsFromHome(benchmark::State& state, ScreenTestBed& bed, const ScreenRoad& road) {
  double open = 0;
  double back = 0;
  int64_t roads = 0;
  for (auto _ : state) {
    bed.Settle();  // what the screen builds, fades and the buttons' click lock over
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

void BM_OpenScreen(benchmark::State& state, const ScreenRoad& road, bool withoutTutorial) {
  ScreenTestBed bed;
  if (withoutTutorial) {
    bed.Enter(testbed::SceneEnum::Home, home_test::CompleteEveryTutorial);
  } else {
    bed.BootToHome();
  }
  bed.OpenAndBack(road);  // the screen's templates and tables warm, as on a second visit
  RoadsFromHome(state, bed, road);
}

// 1,000 gears over the six gear types (about 167 a tab), every quality and level 1 to 20; the
// first 18 worn by the fixture's three heroes (their frames carry the wearer's avatar).
void SeedThousandGears(Palvex::GameData::LocalDataManager& data) {
  std::vector<std::shared_ptr<Palvex::GameData::Data::OwnedGear>> gears;
  for (int32_t i = 0; i < 1000; ++i) {
    gears.push_back(std::make_shared<Palvex::GameData::Data::OwnedGear>(10001 + i, 1 + i % 18, 1 + i % 20, 1 + i % 5,
                                                                        i < 18 ? 1001 + i % 3 : 0));
  }
  data.ResourceMng.SetOwnedGears(std::move(gears));
}

// A scene whose gear grid shows the 1,000-gear account: its first frame, then the build's frames.
void SceneWithThousandGears(benchmark::State& state, Palvex::Define::SceneEnum scene,
                            const std::function<Palvex::GUI::Common::ItemFrame::GridGears*()>& grid) {
  using Palvex::Define::SceneEnum;
  ScreenTestBed bed;
  bed.Enter(SceneEnum::Home, SeedThousandGears);
  double first = 0;
  double slowest = 0;
  int64_t frames = 0;
  int64_t visits = 0;
  for (auto _ : state) {
    double start = ScreenTestBed::ThreadCpuSeconds();
    engine::SceneManager::LoadScene(static_cast<int>(scene));
    bed.harness.Frame();
    const double visit = ScreenTestBed::ThreadCpuSeconds() - start;
    first += visit;
    while (grid()->IsBuilding()) {
      start = ScreenTestBed::ThreadCpuSeconds();
      bed.harness.Frame();
      slowest = std::max(slowest, ScreenTestBed::ThreadCpuSeconds() - start);
      ++frames;
    }
    ++visits;
    state.SetIterationTime(visit);
    engine::SceneManager::LoadScene(static_cast<int>(SceneEnum::Home));
    bed.Settle();
  }
  state.counters["first_frame_ms"] = benchmark::Counter(first * 1e3 / static_cast<double>(visits));
  state.counters["build_frame_max_ms"] = benchmark::Counter(slowest * 1e3);
  state.counters["build_frames"] = benchmark::Counter(static_cast<double>(frames) / static_cast<double>(visits));
  CheckLeftovers(state, bed);
}

void BM_BagWithThousandGears(benchmark::State& state) {
  SceneWithThousandGears(state, Palvex::Define::SceneEnum::Bag,
                         [] { return engine::FindObjectOfType<Palvex::GUI::Bag::BagPanel>()->gridGears.get(); });
}
BENCHMARK(BM_BagWithThousandGears)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// The combination screen's weapon tab: about 167 weapons, their runs put first.
void BM_MechanicWithThousandGears(benchmark::State& state) {
  SceneWithThousandGears(state, Palvex::Define::SceneEnum::Mechanic, [] {
    return engine::FindObjectOfType<Palvex::GUI::Mechanic::MechanicPanel>()->gridGearsForCombine.get();
  });
}
BENCHMARK(BM_MechanicWithThousandGears)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

// The home hub itself: from its scene's load to its first complete frame (its first-frame sequence
// done, its resource bar's three counters in, no call in flight), as on every return home.
void BM_HomeHub(benchmark::State& state) {
  ScreenTestBed bed;
  bed.Enter(testbed::SceneEnum::Home, home_test::CompleteEveryTutorial);
  const auto up = [] {
    auto* hub = home_test::Hub();
    return hub && hub->FirstFrameTask().IsCompleted() && hub->statsAllUI->Counter(2) != nullptr;
  };
  double open = 0;
  int64_t roads = 0;
  for (auto _ : state) {
    bed.Settle();
    double cpu = 0;
    double start = ScreenTestBed::ThreadCpuSeconds();
    bed.scenario.Scene(static_cast<int>(testbed::SceneEnum::Home));
    cpu += ScreenTestBed::ThreadCpuSeconds() - start;
    for (bool wasUp = up();;) {
      start = ScreenTestBed::ThreadCpuSeconds();
      bed.harness.Frame();
      cpu += ScreenTestBed::ThreadCpuSeconds() - start;
      const bool isUp = up();
      if (wasUp && isUp && engine::Http::InFlight() == 0) break;
      wasUp = isUp;
    }
    state.SetIterationTime(cpu);
    open += cpu;
    ++roads;
  }
  state.counters["open_ms"] = benchmark::Counter(open * 1e3 / static_cast<double>(roads));
  CheckLeftovers(state, bed);
}
BENCHMARK(BM_HomeHub)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool kRegistered = [] {
  const auto add = [](const ScreenRoad& road, bool withoutTutorial) {
    benchmark::RegisterBenchmark(("BM_OpenScreen/" + road.name).c_str(), BM_OpenScreen, road, withoutTutorial)
        ->UseManualTime()
        ->Iterations(20)
        ->Unit(benchmark::kMillisecond);
  };
  for (const ScreenRoad& road : kScreens) add(road, false);
  for (const ScreenRoad& road : kScreensWithoutTutorial) add(road, true);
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

// A popup over a screen, again and again: the tap on `opener` to the popup's first complete frame
// with `shown` true, and the tap on its `back` to no popup left.
void PopupOverScreen(benchmark::State& state, ScreenTestBed& bed, const std::function<const engine::Button*()>& opener,
                     const std::function<bool()>& shown, const std::function<const engine::Button*()>& back) {
  double open = 0;
  double closed = 0;
  int64_t roads = 0;
  for (auto _ : state) {
    bed.Settle();  // what the screen builds, fades and the buttons' click lock over
    const engine::Button* tap = opener();
    open += TimeUntilComplete(
        bed, [&] { Tap(bed, tap); }, shown);
    bed.Settle();  // the popup set up
    closed += TimeUntilComplete(
        bed, [&] { Tap(bed, back()); }, [] { return Kordan::Popup::PopupManager::Instance()->Popups().empty(); });
    ++roads;
    state.SetIterationTime((open + closed) / static_cast<double>(roads));
  }
  state.counters["open_ms"] = benchmark::Counter(open * 1e3 / static_cast<double>(roads));
  state.counters["back_ms"] = benchmark::Counter(closed * 1e3 / static_cast<double>(roads));
  CheckLeftovers(state, bed);
}

void BM_OpenHeroDetail(benchmark::State& state) {
  ScreenTestBed bed;
  bed.Enter(SceneEnum::HeroList);
  PopupOverScreen(
      state, bed, [] { return HeroList()->gojHeroFrames.front()->CanvasGroupWrp->GetComponent<engine::Button>(); },
      [] { return OpenDetail() != nullptr; }, [] { return OpenDetail()->btnBack.get(); });
}
BENCHMARK(BM_OpenHeroDetail)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// ---- the mailbox of an account of 500 cached mails, entered with that state ----
//
// Its road from home (the first visit included: its first mail's body fetched and the cache saved),
// as kScreens counts it: "open_ms" (goal: at most 5 ms) and "back_ms" (the mail cache saved on the
// way). The mails are read and unread, plain and with rewards.

void Hold500Mails(Palvex::GameData::LocalDataManager& data) {
  home_test::CompleteEveryTutorial(data);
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
  RoadsFromHome(state, bed, {"Mailbox_500Mails", "BtnMail", "MailContent(Clone)", "BtnBack"});
}
BENCHMARK(BM_OpenMailbox500Mails)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
// ---- the chest detail popup over the chest list (the fixture account) ----
//
// From the tap on the first tile to the popup's first complete frame ("open_ms"; goal: at most
// 5 ms), and from the tap on back to the list with the popup gone ("back_ms").

void BM_OpenChestDetail(benchmark::State& state) {
  ScreenTestBed bed;
  bed.Enter(SceneEnum::Chest);
  const auto detail = [] { return engine::FindObjectOfType<Palvex::GUI::Chest::ChestDetailPanel>(); };
  PopupOverScreen(
      state, bed,
      [] { return engine::FindObjectOfType<Palvex::GUI::Chest::GridChestPanel>()->gridChestItems.front()->Button(); },
      [&] { return detail() != nullptr; }, [&] { return detail()->btnBack.get(); });
}
BENCHMARK(BM_OpenChestDetail)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// ---- the campaign's chapter popup, a popup of the campaign screen rather than a road from home ----
//
// From the tap on chapter 4's button (three monsters, its base goods) to the popup's first
// complete frame with both strips filled ("open_ms"; goal: at most 5 ms), and from the tap outside
// it to the first complete frame with it gone ("back_ms").

bool ChapterDetailFilled() {
  auto* detail = engine::FindObjectOfType<Palvex::GUI::TDCampaign::ChapterDetail>();
  if (!detail) return false;
  const auto& monsters = detail->monsterHorizontalScrollView->MonsterFrames();
  const auto& goods = detail->rewardHorizontalScrollView->RewardItems();
  const auto made = [](const auto& slot) { return static_cast<bool>(slot); };
  return !monsters.empty() && monsters.size() == detail->monsterHorizontalScrollView->Monsters().size() &&
         std::all_of(monsters.begin(), monsters.end(), made) && goods && !goods->empty() &&
         std::all_of(goods->begin(), goods->end(), made);
}

void BM_OpenChapterDetail(benchmark::State& state) {
  ScreenTestBed bed;
  bed.Enter(SceneEnum::Campaign,
            [](Palvex::GameData::LocalDataManager& data) { data.TDBattleManager.OpenCampaignId = 1; });
  const auto chapter = [] {
    return engine::FindObjectOfType<Palvex::GUI::TDCampaign::Campaign>()->actUI->ActChapters()[3]->Button();
  };
  const auto tapOutside = [&bed] {
    engine::test::UiInput finger(bed.harness);
    finger.Press({10, 10});
    finger.Release();
  };
  const auto closed = [] { return Kordan::Popup::PopupManager::Instance()->Popups().empty(); };
  // The popup's templates warm, as on a second visit.
  TimeUntilComplete(
      bed, [&] { Tap(bed, chapter()); }, ChapterDetailFilled);
  bed.Settle();
  TimeUntilComplete(bed, tapOutside, closed);
  double open = 0;
  double back = 0;
  int64_t rounds = 0;
  for (auto _ : state) {
    bed.Settle();  // the strips built, fades and the buttons' click lock over
    open += TimeUntilComplete(
        bed, [&] { Tap(bed, chapter()); }, ChapterDetailFilled);
    bed.Settle();
    back += TimeUntilComplete(bed, tapOutside, closed);
    ++rounds;
    state.SetIterationTime((open + back) / static_cast<double>(rounds));
  }
  state.counters["open_ms"] = benchmark::Counter(open * 1e3 / static_cast<double>(rounds));
  state.counters["back_ms"] = benchmark::Counter(back * 1e3 / static_cast<double>(rounds));
  CheckLeftovers(state, bed);
}
BENCHMARK(BM_OpenChapterDetail)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// ---- the arena lobby's tabs (the fixture account) ----
//
// From the tap on a tab's header to the first complete frame with its content made and set up
// (its calls answered, its rows built, the tab bar usable again: "open_ms"; goal: at most 5 ms);
// the opponents tab is timed from the defence logs, every other tab from the opponents.

Palvex::GUI::Arena::ArenaPanel* ArenaLobby() { return engine::FindObjectOfType<Palvex::GUI::Arena::ArenaPanel>(); }

const engine::Button* ArenaTabHeader(int32_t tab) {
  return ArenaLobby()->menu->GetTabHeaderByIndex(tab)->GetComponentInChildren<engine::Button>();
}

bool ArenaTabUp(int32_t tab) {
  using Palvex::GUI::Arena::ArenaHistory;
  using Palvex::GUI::Arena::ArenaPlayerList;
  auto* lobby = ArenaLobby();
  if (!lobby || lobby->menu->ActiveIndex() != tab || lobby->menu->DisableChangeTab || !lobby->Content()) return false;
  if (auto* list = lobby->Content()->GetComponent<ArenaPlayerList>()) return !list->IsBuildingRows();
  if (auto* logs = lobby->Content()->GetComponent<ArenaHistory>()) return !logs->IsBuildingRows();
  return true;
}

void BM_ArenaTab(benchmark::State& state, int32_t tab) {
  ScreenTestBed bed;
  bed.Enter(SceneEnum::Arena);
  const int32_t from = tab == Palvex::GUI::Arena::ArenaPanel::kOpponents ? 1 : 0;
  double open = 0;
  int64_t roads = 0;
  for (auto _ : state) {
    Tap(bed, ArenaTabHeader(from));
    bed.Settle();
    open += TimeUntilComplete(
        bed, [&] { Tap(bed, ArenaTabHeader(tab)); }, [tab] { return ArenaTabUp(tab); });
    ++roads;
    state.SetIterationTime(open / static_cast<double>(roads));
    bed.Settle();
  }
  state.counters["open_ms"] = benchmark::Counter(open * 1e3 / static_cast<double>(roads));
  CheckLeftovers(state, bed);
}

[[maybe_unused]] const bool kArenaTabsRegistered = [] {
  const char* const names[] = {"Opponents", "DefenseLogs", "AttackLogs", "Leaderboard", "RankRewards"};
  for (int32_t tab = 0; tab < 5; ++tab) {
    benchmark::RegisterBenchmark((std::string("BM_ArenaTab/") + names[tab]).c_str(), BM_ArenaTab, tab)
        ->UseManualTime()
        ->Iterations(10)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

// ---- the shop's tabs (the fixture account: four packs, six store offers, six market offers) ----
//
// From the tap on a tab's header to the first complete frame with its section whole: every pack
// tile, or every offer tile of the grid (made one a frame), and for the market its cycle asked
// and its countdown up ("open_ms"; goal: at most 5 ms of it outside the grid's frames, which the
// idle frame bounds). Each round comes from another tab, so that the tab's section is made anew.

using Palvex::GUI::Shop::ShopPanel;

bool ShopSectionWhole(int32_t tab) {
  if (tab == static_cast<int32_t>(ShopPanel::Tab::Exchange)) {
    auto* listing = engine::FindObjectOfType<Palvex::GUI::Shop::ShopContentLayout1>();
    return listing && !listing->shopItemLayout1s.empty();
  }
  auto* grid = engine::FindObjectOfType<Palvex::GUI::Shop::ShopContentLayout2>();
  const bool whole = grid && !grid->IsBuilding() && !grid->shopItemLayout2s.empty() && grid->shopItemLayout2s.back();
  return whole && (tab != static_cast<int32_t>(ShopPanel::Tab::Market) ||
                   engine::FindObjectOfType<Palvex::GUI::Shop::ShopContentLayout2ForMarket>());
}

void BM_ShopTab(benchmark::State& state, int32_t tab, int32_t from) {
  ScreenTestBed bed;
  bed.Enter(SceneEnum::Shop);
  const auto header = [](int32_t index) {
    return engine::FindObjectOfType<ShopPanel>()->menu->GetTabHeaderByIndex(index)->GetComponent<engine::Button>();
  };
  double open = 0;
  int64_t rounds = 0;
  for (auto _ : state) {
    bed.Settle();
    Tap(bed, header(from));
    bed.Settle();
    open += TimeUntilComplete(
        bed, [&] { Tap(bed, header(tab)); }, [tab] { return ShopSectionWhole(tab); });
    ++rounds;
    state.SetIterationTime(open / static_cast<double>(rounds));
  }
  state.counters["open_ms"] = benchmark::Counter(open * 1e3 / static_cast<double>(rounds));
  CheckLeftovers(state, bed);
}
BENCHMARK_CAPTURE(BM_ShopTab, Exchange, 0, 2)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShopTab, Market, 1, 0)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ShopTab, Store, 2, 0)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
