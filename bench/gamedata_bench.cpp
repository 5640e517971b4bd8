// The hero rules and the notices the screens run after every change, over the authored database
// (data/tables) with its 25 heroes and 75 skills copied as heroes 26-60 and skills 76-180; the
// tables are loaded through the managers' loaders, so every formula is compiled once, on its first
// evaluation.
//  - Final attributes and power of 50 unlocked heroes, each wearing six legendary gears at level
//    30 and holding three skills at level 5.
//  - The hero and gear notices of the home and hero screens over 60 unlocked heroes and 200
//    gears, where nothing passes, so every notice asks everything it can: each hero at level 20,
//    star 2, with its three skills at level 3 and three worn gears at level 10 (weapon, armour,
//    boots) can rise everywhere but holds nothing, so every cost is computed and found short; the
//    20 gears nobody wears are weapons, armours and boots (no empty slot has gear to equip), and
//    several make three pieces with a worn one (the mechanic's combine is asked and finds no Gold).
//  - Building a gear grid of 300 owned gears from the content's templates on a screen: every
//    rendered frame of the build (two gear frames made, the pictures of the frames before arriving,
//    the grid laid out again), its slowest frame (goal: none over 1 ms) and the whole build.
//
// Beside them, reading the 57 authored tables (data/tables) into their records, next to simdjson's
// DOM parse of the same bytes.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <algorithm>
#include <any>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bench/copied_heroes.h"
#include "bench/paired.h"
#include "content/foundation/foundation_content.h"
#include "content/gamedata/gamedata_content.h"
#include "engine/content/assets.h"
#include "engine/platform/json.h"
#include "engine/test/harness.h"
#include "engine/ui/ui.h"
#include "foundation/common/aes_encrypt.h"
#include "gamedata/gui/common/grid_items.h"
#include "gamedata/gui/common/widget_addresses.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/managers/player_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/managers/system_config_manager.h"
#include "gamedata/notices/gear_notices.h"
#include "gamedata/notices/hero_notices.h"
#include "gamedata/tables/catalogue.h"

namespace {

using namespace Palvex::GameData;
using namespace Palvex::GameData::Data;
using namespace Palvex::GUI::Common::Notice;

constexpr int32_t kHeroes = 50;
constexpr int32_t kHeroRows = 60;
constexpr int32_t kGears = 200;

void Serve(std::string_view address, std::string_view json) {
  auto bytes = Palvex::Common::AESEncrypt::EncryptToByte(json);
  engine::AssetCatalog::OverrideText(std::string(address), std::string(bytes.begin(), bytes.end()));
}

// The authored table, or for the tables of heroes and skills the authored rows and their copies
// up to hero 60 (copied_heroes.h).
template <class Row>
std::string TableJson() {
  return bench_heroes::TableJson<Row>(PALVEX_SOURCE_DIR, kHeroRows);
}

class World {
 public:
  World() {
    Palvex::Common::AESEncrypt::SetKeyText("Gamedata-Benchmark-Key-000000042");
    Tables::ForEachTable(Tables::Catalogue{},
                         [&]<class Row>() { Serve(Tables::Table<Row>::Address, TableJson<Row>()); });
    auto& root = *LocalDataManager::Instance();
    harness_.Await(engine::WhenAll({root.SystemConfigMng.LoadDatabaseData(), root.PlayerManager.LoadDatabaseData(),
                                    root.HeroMng.LoadDatabaseData(), root.ResourceMng.LoadDatabaseData()}));
  }
  HeroManager& Heroes() { return LocalDataManager::Instance()->HeroMng; }
  engine::test::Harness& Harness() { return harness_; }
  const std::vector<int32_t>& Ids() const { return ids_; }

  // Heroes 1-50 at level 40, star 5, with their skills at level 5 and six golden legendary gears
  // at level 30 (gear id 3 (type - 1) + 3).
  void UseAttributeState() {
    Unlock(kHeroes, 40, 5, 5, [](int32_t h, int32_t unlockedId, std::vector<ResourceManager::OwnedGearPtr>& gears) {
      for (int32_t type = 1; type <= 6; ++type) {
        gears.push_back(std::make_shared<OwnedGear>(10 * h + type, 3 * (type - 1) + 3, 30, 5, unlockedId));
      }
    });
  }
  // Heroes 1-60 at level 20, star 2, skills at level 3, each wearing a weapon, an armour and boots
  // at level 10 (gear id 3 (type - 1) + 1 + h mod 3, quality 1 + h mod 4), and 20 gears nobody
  // wears of those types and kinds; the player at level 30 holding nothing.
  void UseNoticeState() {
    Unlock(kHeroRows, 20, 2, 3, [](int32_t h, int32_t unlockedId, std::vector<ResourceManager::OwnedGearPtr>& gears) {
      for (int32_t type = 1; type <= 3; ++type) {
        gears.push_back(std::make_shared<OwnedGear>(10 * h + type, 3 * (type - 1) + 1 + h % 3, 10, 1 + h % 4, unlockedId));
      }
    });
    auto gears = std::vector<ResourceManager::OwnedGearPtr>(LocalDataManager::Instance()->ResourceMng.OwnedGears());
    for (int32_t i = 0; static_cast<int32_t>(gears.size()) < kGears; ++i) {
      const int32_t type = 1 + i % 3;
      gears.push_back(std::make_shared<OwnedGear>(5000 + i, 3 * (type - 1) + 1 + i % 2, 10, 1, 0));
    }
    auto& root = *LocalDataManager::Instance();
    root.ResourceMng.SetOwnedGears(gears);
    root.ResourceMng.SetOwnedResources({});
    root.PlayerManager.PlayerInfo.Level = 30;
  }

 private:
  template <class WornGears>
  void Unlock(int32_t heroCount, int32_t level, int32_t star, int32_t skillLevel, WornGears&& wornGears) {
    std::vector<HeroManager::UnlockedHeroPtr> heroes;
    std::vector<HeroManager::UnlockedSkillPtr> skills;
    std::vector<ResourceManager::OwnedGearPtr> gears;
    ids_.clear();
    for (int32_t h = 1; h <= heroCount; ++h) {
      const int32_t unlockedId = 100 + h;
      heroes.push_back(std::make_shared<UnlockedHero>(unlockedId, h, level, star));
      ids_.push_back(unlockedId);
      for (const auto& row : HeroManager::GetDF_Skills(h)) {
        skills.push_back(std::make_shared<UnlockedSkill>(1000 + row.Id, row.Id, skillLevel));
      }
      wornGears(h, unlockedId, gears);
    }
    auto& root = *LocalDataManager::Instance();
    root.HeroMng.SetUnlockedHeroes(heroes);
    root.HeroMng.SetUnlockedSkills(skills);
    root.ResourceMng.SetOwnedGears(gears);
  }

  engine::test::Harness harness_;
  std::vector<int32_t> ids_;
};

World& AttributeWorld() {
  static World world;
  world.UseAttributeState();
  return world;
}

// The notice state; the benchmark is skipped when some notice passes there (it would stop early).
World* NoticeWorld(benchmark::State& state) {
  auto& world = AttributeWorld();
  world.UseNoticeState();
  bool passes = HeroesNotice().CheckHaveNotice().Pass || MechanicNotice().CheckHaveNotice().Pass;
  for (int32_t id : world.Ids()) {
    passes = passes || AnyGearEquipNotice(id).CheckHaveNotice().Pass || AnyGearUpgradeNotice(id).CheckHaveNotice().Pass;
  }
  if (!passes) return &world;
  state.SkipWithError("a notice passes in the notice state");
  return nullptr;
}

void BM_FinalAttributesAndPowerOf50Heroes(benchmark::State& state) {
  auto& world = AttributeWorld();
  for (auto _ : state) {
    for (int32_t id : world.Ids()) {
      benchmark::DoNotOptimize(world.Heroes().GetFinalHeroAttributes(id));
      benchmark::DoNotOptimize(world.Heroes().CalculatePowerUnlockedHero(id));
    }
  }
  state.SetItemsProcessed(state.iterations() * kHeroes);
}
BENCHMARK(BM_FinalAttributesAndPowerOf50Heroes)->Unit(benchmark::kMicrosecond);

void BM_FinalAttributesOf50Heroes(benchmark::State& state) {
  auto& world = AttributeWorld();
  for (auto _ : state) {
    for (int32_t id : world.Ids()) benchmark::DoNotOptimize(world.Heroes().GetFinalHeroAttributes(id));
  }
}
BENCHMARK(BM_FinalAttributesOf50Heroes)->Unit(benchmark::kMicrosecond);

void BM_PowerOf50Heroes(benchmark::State& state) {
  auto& world = AttributeWorld();
  for (auto _ : state) {
    for (int32_t id : world.Ids()) benchmark::DoNotOptimize(world.Heroes().CalculatePowerUnlockedHero(id));
  }
}
BENCHMARK(BM_PowerOf50Heroes)->Unit(benchmark::kMicrosecond);

// --- Notices ---

void BM_HeroesNoticeOf60Heroes(benchmark::State& state) {
  if (!NoticeWorld(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(HeroesNotice().CheckHaveNotice());
}
BENCHMARK(BM_HeroesNoticeOf60Heroes)->Unit(benchmark::kMicrosecond);

void BM_MechanicNoticeOf200Gears(benchmark::State& state) {
  if (!NoticeWorld(state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(MechanicNotice().CheckHaveNotice());
}
BENCHMARK(BM_MechanicNoticeOf200Gears)->Unit(benchmark::kMicrosecond);

void BM_GearSlotNoticesOf60Heroes(benchmark::State& state) {
  World* world = NoticeWorld(state);
  if (!world) return;
  for (auto _ : state) {
    for (int32_t id : world->Ids()) {
      benchmark::DoNotOptimize(AnyGearEquipNotice(id).CheckHaveNotice());
      benchmark::DoNotOptimize(AnyGearUpgradeNotice(id).CheckHaveNotice());
    }
  }
}
BENCHMARK(BM_GearSlotNoticesOf60Heroes)->Unit(benchmark::kMicrosecond);

// The whole set a change makes the screens check again (goal: under 0.5 ms).
void BM_HeroAndGearNoticeSet(benchmark::State& state) {
  World* world = NoticeWorld(state);
  if (!world) return;
  for (auto _ : state) {
    benchmark::DoNotOptimize(HeroesNotice().CheckHaveNotice());
    benchmark::DoNotOptimize(MechanicNotice().CheckHaveNotice());
    for (int32_t id : world->Ids()) {
      benchmark::DoNotOptimize(AnyGearEquipNotice(id).CheckHaveNotice());
      benchmark::DoNotOptimize(AnyGearUpgradeNotice(id).CheckHaveNotice());
    }
  }
}
BENCHMARK(BM_HeroAndGearNoticeSet)->Unit(benchmark::kMicrosecond);

// --- The gear grid ---

// The CPU time the main thread has used, in microseconds.
double ThreadCpuMicroseconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// The attribute world's tables with the widgets' content, every gear and gear-quality picture
// served, a screen and a gear grid on it; `gears` owned gears over the 18 authored gears.
struct GridWorld {
  explicit GridWorld(int32_t gears) : world(AttributeWorld()), gears(gears) {
    content::RegisterFoundationContent();
    content::RegisterGamedataContent();
    const auto& resources = LocalDataManager::Instance()->ResourceMng;
    for (const auto& [id, gear] : resources.DF_Gears()) engine::AssetCatalog::OverrideSprite(gear.Image, {gear.Image});
    for (const auto& [id, q] : resources.DF_GearQualities()) engine::AssetCatalog::OverrideSprite(q.Image, {q.Image});
    screen = engine::CreateCanvas("Screen")->gameObject();
    grid = engine::Instantiate<Palvex::GUI::Common::ItemFrame::GridGears>(
        engine::AssetCatalog::FindPrefab(Palvex::GUI::Common::Widgets::kGridGearsAddress), screen->transform());
    const int32_t authored = resources.DF_Gears().Count();
    for (int32_t i = 0; i < gears; ++i) {
      grid->OwnedDatas.push_back(std::make_shared<OwnedGear>(9000 + i, 1 + i % authored, 1 + i % 30, 1 + i % 5, 0));
    }
    world.Harness().RunFrames(2);
  }
  // Made after the attribute world, so gone before it: the screen leaves with this world.
  ~GridWorld() {
    engine::DestroyImmediate(screen);
    world.Harness().Frame();
  }

  // One whole build: the call, then every rendered frame until the last gear frame is made; the
  // time of each frame (microseconds) goes to `frames`. Empty when the build made every frame.
  std::string Build(std::vector<double>& frames) {
    using Clock = std::chrono::steady_clock;
    auto& harness = world.Harness();
    auto start = Clock::now();
    grid->InstantiateItemFrames();
    do {
      harness.Frame();
      const auto end = Clock::now();
      frames.push_back(std::chrono::duration<double, std::micro>(end - start).count());
      start = end;
    } while (grid->IsBuilding());
    return grid->MadeFrames() == static_cast<size_t>(gears) ? "" : "the build did not make every frame";
  }
  // Lets the frames of a build go.
  void Release() {
    grid->ReleaseAsset();
    world.Harness().RunFrames(2);
  }

  World& world;
  int32_t gears;
  engine::GameObject* screen = nullptr;
  Palvex::GUI::Common::ItemFrame::GridGears* grid = nullptr;
};

GridWorld& GridOf(int32_t gears) {
  static GridWorld small(300);
  static GridWorld large(3000);
  return gears == 300 ? small : large;
}

// One iteration is one whole build. Reported: frames per build, and over the frames of all builds
// the mean, the 99th percentile and the slowest, in microseconds (the slowest also catches the
// machine's own stalls); beside them the median first frame of a build (which also carries the
// allocator's merging of the blocks the release of the build before let go) and the slowest of the
// frames after the first.
void BM_BuildGridOfGears(benchmark::State& state) {
  GridWorld& grid = GridOf(static_cast<int32_t>(state.range(0)));
  std::vector<double> frames, firstFrames;
  double slowestLater = 0;
  for (auto _ : state) {
    const size_t first = frames.size();
    if (std::string error = grid.Build(frames); !error.empty()) state.SkipWithError(error.c_str());
    firstFrames.push_back(frames[first]);
    slowestLater = std::max(slowestLater,
                            *std::max_element(frames.begin() + static_cast<std::ptrdiff_t>(first) + 1, frames.end()));
    state.PauseTiming();
    grid.Release();
    state.ResumeTiming();
  }
  if (frames.empty()) return;
  double sum = 0;
  for (double f : frames) sum += f;
  std::sort(frames.begin(), frames.end());
  state.counters["frames"] = static_cast<double>(frames.size()) / static_cast<double>(state.iterations());
  state.counters["mean_frame_us"] = sum / static_cast<double>(frames.size());
  state.counters["p99_frame_us"] = frames[frames.size() * 99 / 100];
  state.counters["slowest_frame_us"] = frames.back();
  std::sort(firstFrames.begin(), firstFrames.end());
  state.counters["first_frame_us"] = firstFrames[firstFrames.size() / 2];
  state.counters["slowest_later_frame_us"] = slowestLater;
}
void BM_BuildGridOf300Gears(benchmark::State& state) { BM_BuildGridOfGears(state); }
BENCHMARK(BM_BuildGridOf300Gears)->Arg(300)->Unit(benchmark::kMillisecond);
void BM_BuildGridOf3000Gears(benchmark::State& state) { BM_BuildGridOfGears(state); }
BENCHMARK(BM_BuildGridOf3000Gears)->Arg(3000)->Unit(benchmark::kMillisecond);

// The builds of 3,000 gears and of 300 interleaved in one run, each build timed on the main
// thread's CPU clock (what the machine's other work takes from the thread falls outside it): an
// iteration makes one build of 3,000 and four of 300 (about as long together), the large one first
// on even iterations and last on odd ones, so that what drifts during a run falls on both sides
// alike. Reported, from the medians of the builds of each side: `us_per_gear_300` and
// `us_per_gear_3000`, and their ratio `per_item_ratio` (1 when the build's cost grows linearly
// with its gears); over the frames of the large builds, in wall-clock microseconds, their 99th
// percentile, the slowest, the median first frame (which also carries the allocator's merging of
// the blocks the release of the build before let go) and the slowest of the frames after it.
void BM_GridBuildCostPerGear3000Over300(benchmark::State& state) {
  constexpr int kSmallPerLarge = 4;
  GridWorld& small = GridOf(300);
  GridWorld& large = GridOf(3000);
  std::vector<double> smallPerGear, largePerGear, largeFrames, largeFirstFrames;
  double slowestLater = 0;
  std::vector<double> frames;
  // One whole build, then its release (outside the times); the build's CPU microseconds a gear.
  auto build = [&](GridWorld& grid) {
    frames.clear();
    const double start = ThreadCpuMicroseconds();
    if (std::string error = grid.Build(frames); !error.empty()) state.SkipWithError(error.c_str());
    const double perGear = (ThreadCpuMicroseconds() - start) / grid.gears;
    state.PauseTiming();
    grid.Release();
    state.ResumeTiming();
    return perGear;
  };
  auto buildLarge = [&] {
    largePerGear.push_back(build(large));
    largeFrames.insert(largeFrames.end(), frames.begin(), frames.end());
    largeFirstFrames.push_back(frames.front());
    slowestLater = std::max(slowestLater, *std::max_element(frames.begin() + 1, frames.end()));
  };
  bool largeFirst = true;
  for (auto _ : state) {
    if (largeFirst) buildLarge();
    for (int i = 0; i < kSmallPerLarge; ++i) smallPerGear.push_back(build(small));
    if (!largeFirst) buildLarge();
    largeFirst = !largeFirst;
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  const double perSmall = median(smallPerGear), perLarge = median(largePerGear);
  state.counters["per_item_ratio"] = perSmall > 0 ? perLarge / perSmall : 0;
  state.counters["us_per_gear_3000"] = perLarge;
  state.counters["us_per_gear_300"] = perSmall;
  std::sort(largeFrames.begin(), largeFrames.end());
  if (!largeFrames.empty()) {
    state.counters["p99_frame_us_3000"] = largeFrames[largeFrames.size() * 99 / 100];
    state.counters["slowest_frame_us_3000"] = largeFrames.back();
    state.counters["first_frame_us_3000"] = median(largeFirstFrames);
    state.counters["slowest_later_frame_us_3000"] = slowestLater;
  }
}
BENCHMARK(BM_GridBuildCostPerGear3000Over300)->Unit(benchmark::kMillisecond)->Iterations(12);

// The 57 tables read from their JSON into their wrapper records (what the loader does between
// decryption and building the containers), beside simdjson's DOM parse of the same texts.
void BM_ReadTablesIntoRecords(benchmark::State& state) {
  std::vector<std::string> texts;
  Tables::ForEachTable(Tables::Catalogue{}, [&]<class Row>() {
    texts.push_back(bench_heroes::ReadTable(PALVEX_SOURCE_DIR, Tables::Table<Row>::File));
  });
  std::vector<simdjson::padded_string> padded;
  size_t bytes = 0;
  for (const auto& t : texts) {
    padded.emplace_back(t);
    bytes += t.size();
  }
  simdjson::dom::parser parser;
  size_t rows = 0;
  // The records are kept until the round is timed: a loader keeps its tables, it does not free them.
  std::vector<std::any> kept;
  kept.reserve(texts.size());
  bench::Paired(
      state, 1,
      [&] {
        size_t i = 0;
        Tables::ForEachTable(Tables::Catalogue{}, [&]<class Row>() {
          using T = Tables::Table<Row>;
          auto wrap = Tables::ReadTable<Row>(texts[i++]);
          rows += (wrap.*T::Rows).size();
          kept.emplace_back(std::move(wrap));
        });
      },
      [&] {
        for (const auto& p : padded) {
          simdjson::dom::element root;
          if (parser.parse(p).get(root)) state.SkipWithError("simdjson refused a table");
          benchmark::DoNotOptimize(root);
        }
      },
      [&] {
        kept.clear();
        // The allocator merges the small blocks just freed on its next large request; one is made
        // here, so that this merging, part of letting the records go, is not timed with the next
        // round's reading (a loader reads its tables into a heap that has not just freed them).
        void* block = std::malloc(64 * 1024);
        benchmark::DoNotOptimize(block);
        std::free(block);
      });
  state.counters["tables"] = static_cast<double>(texts.size());
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(bytes) * static_cast<double>(state.iterations()),
                                              benchmark::Counter::kIsRate, benchmark::Counter::kIs1000);
  benchmark::DoNotOptimize(rows);
}
BENCHMARK(BM_ReadTablesIntoRecords)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
