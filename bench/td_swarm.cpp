/*
 * Turns chapter 1 into a stress battle by rewriting table text through one hook and preparing the
 * map and the player's battle data through another. SwarmLayout is the single source of the
 * geometry: the wave takes its lane names and lengths from it and the map prefab is built from it,
 * so the two agree although each calls it anew. The edited tables and the registered prefab meet
 * through the shared map name and address, so these must change together.
 */
#include "td_swarm.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/battle/battle_content.h"
#include "engine/content/assets.h"
#include "engine/platform/json.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "gamedata/tables/td_battle_tables.h"

namespace palvex_bench {

namespace {

using engine::Vector3;
using Palvex::GameData::Data::DF_ChapterPlay;

constexpr int kChapter = 1;
constexpr int kMonsterLevel = 1000;
constexpr float kMonsterSpeed = 1.5f;                       // the kinds below all walk at 1.5
// Indexed by lane number, so it needs two entries for each hero row: eight for four rows. A fifth
// row would read past the end.
constexpr int32_t kKinds[] = {2, 3, 7, 11, 15, 16, 19, 2};  // one a lane
constexpr float kLaneEnd = 15;
constexpr const char* kMapName = "BenchSwarm";
constexpr const char* kMapAddress = "Assets/Prefabs/Maps/Bench_Swarm.prefab";

// Centres the four rows on z = 0: -7.5, -2.5, 2.5 and 7.5. With outer lanes 2 units from the
// heroes, row 0's reaches -5.5 and row 1's starts at -4.5, so lanes of neighbouring rows stay 1
// unit apart.
float RowZ(int row) { return -7.5f + 5.0f * static_cast<float>(row); }

// Adds up the segments between neighbouring points and no closing one, so a closed lane must
// repeat its first point at the end. An empty or one-point list gives 0.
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
  for (int row = 0; row < kSwarmRows; ++row) {
    const float z = RowZ(row);
    for (int column = 0; column < kSwarmColumns; ++column) {
      // Numbers run along a row and then on to the next: row 2, column 3 gives 2 * 5 + 3 + 1 = 14,
      // at x = 6.
      const int n = row * kSwarmColumns + column + 1;
      layout.pedestals.push_back({std::string("Pedestal") + (n < 10 ? "0" : "") + std::to_string(n),
                                  {-12.0f + 6.0f * static_cast<float>(column), 0, z}});
    }
    // The inner lane runs left to right above the heroes; the outer one right to left below them.
    const std::vector<Vector3> inner = {{-kLaneEnd, 0, z + 1},
                                        {kLaneEnd, 0, z + 1},
                                        {kLaneEnd, 0, z - 1},
                                        {-kLaneEnd, 0, z - 1},
                                        {-kLaneEnd, 0, z + 1}};
    // Starts at the lower right corner, diagonally opposite the inner lane's start.
    const std::vector<Vector3> outer = {
        {kLaneEnd, 0, z - 2}, {-kLaneEnd, 0, z - 2}, {-kLaneEnd, 0, z + 2}, {kLaneEnd, 0, z + 2}, {kLaneEnd, 0, z - 2}};
    // Inner before outer fixes the lane index used for the wave: row r has lanes 2r and 2r + 1.
    // The number is taken before the route is added, so a source and its route share it.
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
      // The remainder goes to the first lanes: 500 over 8 lanes is 62 with 4 left, so four lanes
      // get 63 and four get 62.
      const int count = kSwarmMonsters / lanes + (i < kSwarmMonsters % lanes ? 1 : 0);
      // The time of one round divided by the lane's monsters. The first inner lane is 30 + 2 + 30
      // + 2 = 64 long, so 63 monsters at 1.5 leave about 0.677 s between them, stored as 677. A
      // kind with another speed would bunch up or leave a hole.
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
  // The name is what the chapter's MapBackground refers to, and the address is the one
  // PrepareBattle registers.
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
    // The pedestal index is the list's size before the hero is added, so it counts from 0.
    lineUp.push_back({static_cast<int32_t>(lineUp.size()), unlockedHeroId});
  }
  root.TDBattleManager.TDBattleData.ChangePickedHistory(kChapter, std::move(lineUp));
  root.TDBattleManager.TDBattleData.ChangeTDBattleData(1, true);
}

}  // namespace

palvex_battle::TDInputs SwarmInputs() {
  palvex_battle::TDInputs inputs;
  inputs.chapter = kChapter;
  inputs.seed = 20240611;
  for (int32_t hero = 1; hero <= kSwarmColumns * kSwarmRows; ++hero) inputs.heroes.push_back({hero, 20});
  return inputs;
}

palvex_battle::TDSession::Hooks SwarmHooks() {
  palvex_battle::TDSession::Hooks hooks;
  // Tables other than these two pass through unchanged.
  hooks.editTable = [](std::string_view file, std::string& text) {
    if (file == "ChapterPlay") ReplaceChapterPlay(text);
    if (file == "MapBackground") AddMapBackground(text);
  };
  hooks.beforeLoad = PrepareBattle;
  return hooks;
}

}  // namespace palvex_bench
