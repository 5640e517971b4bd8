// The tower-defence battle at scale: 500 monsters walking at once through the ranges of 20 heroes,
// the heroes fighting them (normal attacks, and their skills on Auto). It runs through the runner's
// real scene and battle screen (HP bars, damage numbers, effect icons, the skill bar): chapter 1's
// play is replaced, in the tables the runner loads, by one wave of 500 monsters on a synthetic map
// registered here, and the stored line-up of the chapter places the 20 heroes on its pedestals.
//
// The map: 20 pedestals in four rows of five; around each row two closed lanes (one 1 unit either
// side of the heroes, one 2 units, walked the other way), so every monster keeps passing through
// heroes' range triggers and comes round again for ever; the goal point lies far off every lane.
// The monsters are released spread along their lanes, and their level makes them outlast the run.
// Once all 500 walk, the frames are timed; the goal is 200 times real time, a frame at 60 frames a
// second in at most 83 us. The run fails when a monster left the map during the timed frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "battle/td/game_td_manager.h"
#include "battle/td/hero/hero_td_controller.h"
#include "battle/td/monster/monster_td_controller.h"
#include "content/battle/battle_content.h"
#include "engine/content/assets.h"
#include "engine/core/game_object.h"
#include "engine/platform/json.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "gamedata/tables/td_battle_tables.h"
#include "tools/battle/td_runner.h"

namespace {

using engine::Vector3;
using Palvex::GameData::Data::DF_ChapterPlay;

constexpr int kColumns = 5;
constexpr int kRows = 4;
constexpr int kMonsters = 500;
constexpr int kChapter = 1;
constexpr int kMonsterLevel = 1000;
constexpr float kMonsterSpeed = 1.5f;                       // the kinds below all walk at 1.5
constexpr int32_t kKinds[] = {2, 3, 7, 11, 15, 16, 19, 2};  // one a lane
constexpr float kLaneEnd = 15;
constexpr const char* kMapName = "BenchSwarm";
constexpr const char* kMapAddress = "Assets/Prefabs/Maps/Bench_Swarm.prefab";

float RowZ(int row) { return -7.5f + 5.0f * static_cast<float>(row); }

float Length(const std::vector<Vector3>& points) {
  float length = 0;
  for (size_t i = 1; i < points.size(); ++i) length += (points[i] - points[i - 1]).magnitude();
  return length;
}

content::TDMapLayout SwarmLayout() {
  content::TDMapLayout layout;
  layout.name = kMapName;
  layout.groundSize = {40, 1, 30};
  layout.sinks = {{"Sink1", {0, 0, -40}}};
  for (int row = 0; row < kRows; ++row) {
    const float z = RowZ(row);
    for (int column = 0; column < kColumns; ++column) {
      const int n = row * kColumns + column + 1;
      layout.pedestals.push_back({std::string("Pedestal") + (n < 10 ? "0" : "") + std::to_string(n),
                                  {-12.0f + 6.0f * static_cast<float>(column), 0, z}});
    }
    // The inner lane runs left to right above the heroes; the outer one right to left below them.
    const std::vector<Vector3> inner = {{-kLaneEnd, 0, z + 1},
                                        {kLaneEnd, 0, z + 1},
                                        {kLaneEnd, 0, z - 1},
                                        {-kLaneEnd, 0, z - 1},
                                        {-kLaneEnd, 0, z + 1}};
    const std::vector<Vector3> outer = {
        {kLaneEnd, 0, z - 2}, {-kLaneEnd, 0, z - 2}, {-kLaneEnd, 0, z + 2}, {kLaneEnd, 0, z + 2}, {kLaneEnd, 0, z - 2}};
    for (const auto* lane : {&inner, &outer}) {
      const std::string n = std::to_string(layout.routes.size() + 1);
      layout.routes.push_back({"Route" + n, *lane});
      layout.sources.push_back({"Source" + n, lane->front()});
    }
  }
  return layout;
}

// Chapter 1's play on the synthetic map: one wave, each lane's monsters released one after another
// so that they come out spread evenly over one round of the lane.
void ReplaceChapterPlay(std::string& text) {
  using Wrap = Palvex::GameData::Data::DF_ChapterPlayWrap;
  Wrap wrap = engine::json::FromJson<Wrap>(text);
  const content::TDMapLayout layout = SwarmLayout();
  for (DF_ChapterPlay& play : wrap.ChapterPlays) {
    if (play.ChapterId != kChapter) continue;
    play.MapBackground = kMapName;
    play.MapSources.clear();
    play.MapRoutes.clear();
    play.MapSinks = {"Sink1"};
    DF_ChapterPlay::WaveMonster wave;
    wave.WaveNumber = 1;
    const int lanes = static_cast<int>(layout.routes.size());
    for (int i = 0; i < lanes; ++i) {
      const auto& route = layout.routes[static_cast<size_t>(i)];
      const int count = kMonsters / lanes + (i < kMonsters % lanes ? 1 : 0);
      const float gap = Length(route.points) / (static_cast<float>(count) * kMonsterSpeed);
      DF_ChapterPlay::WaveMonster::WaveMapSource generator;
      generator.MapSource = layout.sources[static_cast<size_t>(i)].name;
      generator.Monsters.push_back(
          {kKinds[i], kMonsterLevel, count, 0, static_cast<int32_t>(std::lround(gap * 1000)), route.name});
      wave.MonsterGenerators.push_back(generator);
      play.MapSources.push_back(generator.MapSource);
      play.MapRoutes.push_back(route.name);
    }
    play.MonsterWaves = {wave};
  }
  text = engine::json::ToJson(wrap);
}

void AddMapBackground(std::string& text) {
  using Wrap = Palvex::GameData::Data::DF_MapBackgroundWrap;
  Wrap wrap = engine::json::FromJson<Wrap>(text);
  wrap.MapBackgrounds.push_back({1000, kMapName, "The benchmark's field of lanes.", "", kMapAddress});
  text = engine::json::ToJson(wrap);
}

// The map, the stored line-up (every owned hero, in list order, on pedestals 1 to 20) and Auto on.
void PrepareBattle() {
  engine::AssetCatalog::RegisterPrefab(kMapAddress, engine::Prefab(kMapName, [](engine::Transform* parent) {
                                         return content::BuildTDMap(SwarmLayout(), parent);
                                       }));
  auto& root = *Palvex::GameData::LocalDataManager::Instance();
  std::vector<Palvex::GameData::Data::TDPickHeroHistory::Pedestal> lineUp;
  for (int32_t unlockedHeroId : root.HeroMng.GetUnlockedHeroIdsByDefaultSort()) {
    lineUp.push_back({static_cast<int32_t>(lineUp.size()), unlockedHeroId});
  }
  root.TDBattleManager.TDBattleData.ChangePickedHistory(kChapter, std::move(lineUp));
  root.TDBattleManager.TDBattleData.ChangeTDBattleData(1, true);
}

// FNV-1a, 64 bits.
class Digest {
 public:
  uint64_t value = 1469598103934665603ull;
  template <class T>
  void Mix(const T& v) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &v, sizeof(T));
    for (unsigned char b : bytes) {
      value ^= b;
      value *= 1099511628211ull;
    }
  }
};

// Counts the damage the battle reports (normal hits and skills alike), and digests every report
// (kind, amount and place).
class HitCounter : public engine::Component, public Palvex::Battle::IOnMonsterTakenDamage {
 public:
  int64_t hits = 0;
  Digest digest;
  void OnTakenDamage(engine::GameObject*, engine::Vector3 at, Palvex::Battle::DamageInfo info) override {
    if (info.FinalDamage < 0) ++hits;
    digest.Mix(static_cast<int32_t>(info.DamageType));
    digest.Mix(info.FinalDamage);
    digest.Mix(at);
  }
};

// Where the monsters on the map stand and face, in hierarchy order.
uint64_t PlacesDigest() {
  Digest digest;
  for (auto* monster : engine::FindObjectsOfType<Palvex::TDBattle::MonsterTDController>()) {
    digest.Mix(monster->transform()->position());
    digest.Mix(std::lround(monster->transform()->eulerAngles().y * 100) % 36000);
  }
  return digest.value;
}

// Monsters inside at least one hero's range now.
size_t MonstersInRange(const std::vector<Palvex::TDBattle::HeroTDController*>& heroes) {
  std::vector<const void*> seen;
  for (auto* hero : heroes) seen.insert(seen.end(), hero->ListMonsters().begin(), hero->ListMonsters().end());
  std::sort(seen.begin(), seen.end());
  return static_cast<size_t>(std::unique(seen.begin(), seen.end()) - seen.begin());
}

void BM_TDSwarm_500Monsters_20Heroes(benchmark::State& state) {
  const int timedFrames = static_cast<int>(state.range(0));
  palvex_battle::TDInputs inputs;
  inputs.chapter = kChapter;
  inputs.seed = 20240611;
  for (int32_t hero = 1; hero <= kColumns * kRows; ++hero) inputs.heroes.push_back({hero, 20});
  palvex_battle::TDSession::Hooks hooks;
  hooks.editTable = [](std::string_view file, std::string& text) {
    if (file == "ChapterPlay") ReplaceChapterPlay(text);
    if (file == "MapBackground") AddMapBackground(text);
  };
  hooks.beforeLoad = PrepareBattle;
  double spent = 0;
  int64_t frames = 0, hits = 0;
  size_t inRange = 0;
  uint64_t damageDigest = 0, placesDigest = 0;
  for (auto _ : state) {
    palvex_battle::TDSession session(inputs, PALVEX_SOURCE_DIR, hooks);
    if (std::string error = session.Begin(); !error.empty()) {
      state.SkipWithError(error.c_str());
      break;
    }
    auto* manager = session.Manager();
    const auto heroes = engine::FindObjectsOfType<Palvex::TDBattle::HeroTDController>();
    if (heroes.size() != static_cast<size_t>(kColumns * kRows)) {
      state.SkipWithError("not every hero stands on the map");
      break;
    }
    // Until every monster walks (one round of a lane, and the ready banner before it).
    for (int f = 0; f < 120 * 60 && manager->MapSourceMng()->CountEnemiesOnMap() < kMonsters; ++f) session.Frame();
    if (manager->MapSourceMng()->CountEnemiesOnMap() != kMonsters) {
      state.SkipWithError("the 500 monsters were not all released");
      break;
    }
    auto* counter = engine::GameObject::Create("HitCounter")->AddComponent<HitCounter>();
    manager->BattleObsMng()->AddMonsterTakenDamageObserver(counter);
    double iteration = 0;
    for (int f = 0; f < timedFrames; ++f) {
      const auto start = std::chrono::steady_clock::now();
      session.Frame();
      iteration += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (manager->MapSourceMng()->CountEnemiesOnMap() != kMonsters || manager->IsEnded()) {
      state.SkipWithError("a monster left the map during the timed frames");
      break;
    }
    state.SetIterationTime(iteration);
    spent += iteration;
    frames += timedFrames;
    hits += counter->hits;
    inRange = MonstersInRange(heroes);
    damageDigest = counter->digest.value;
    placesDigest = PlacesDigest();
  }
  if (frames == 0) return;
  state.counters["frame_us"] = spent / static_cast<double>(frames) * 1e6;
  state.counters["x_realtime"] = static_cast<double>(frames) / 60.0 / spent;
  state.counters["hits_per_s"] = static_cast<double>(hits) / (static_cast<double>(frames) / 60.0);
  state.counters["in_range"] = static_cast<double>(inRange);
  char label[64];
  std::snprintf(label, sizeof label, "damage %016llx places %016llx", static_cast<unsigned long long>(damageDigest),
                static_cast<unsigned long long>(placesDigest));
  state.SetLabel(label);
}
BENCHMARK(BM_TDSwarm_500Monsters_20Heroes)->Arg(1800)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
