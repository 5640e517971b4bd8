/*
 * Releases a chapter's monsters wave by wave from pooled objects. The manager enables the
 * chapter's spawn points and has them load their prefabs; its routine then hands each wave's
 * groups to the spawn points and waits until all are released. A spawn point runs one routine per
 * group, and shared counters carry completion back up. Released monsters stay listed on their
 * spawn point until they are removed or everything is stopped. Init must have finished before
 * spawning starts, since releases draw on the pools it builds.
 */
#include "battle/td/map/map_source.h"

#include <algorithm>
#include <exception>

#include "battle/td/map/map_route.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/media/particles.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/td_battle_manager.h"

namespace Palvex::TDBattle {

namespace {

constexpr int32_t kPoolSize = 5;

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n\v\f");
  // Text made up of blanks alone gives an empty string.
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n\v\f");
  return text.substr(first, last - first + 1);
}

}  // namespace

// --- Spawn points ---

engine::Task<void> MapSource::Init(std::vector<std::pair<int32_t, int32_t>> monsterPoolSizes,
                                   Battle::ObserverManager* battleObsMng) {
  oloadMonsterPrfs.assign(monsterPoolSizes.size(), {});
  monsterObjectPoolers.clear();
  this->battleObsMng = battleObsMng;
  for (size_t i = 0; i < monsterPoolSizes.size(); ++i) {
    const auto [monsterId, count] = monsterPoolSizes[i];
    const auto& row = GameData::LocalDataManager::Instance()->TDBattleManager.GetDF_Monster(monsterId);
    // The handle is stored before the wait so that OnDestroy can release it later.
    oloadMonsterPrfs[i] = engine::Assets::LoadPrefab(row.Prefab);
    engine::Prefab prefab = co_await oloadMonsterPrfs[i];
    auto pool = std::make_unique<ObjectPooler::TDMonsterObjectPooler>(monsterId, std::move(prefab), battleObsMng);
    pool->AddPoolObject(count);
    monsterObjectPoolers[monsterId] = std::move(pool);
  }
}

ObjectPooler::TDMonsterObjectPooler* MapSource::Pool(int32_t monsterId) const {
  auto it = monsterObjectPoolers.find(monsterId);
  // An id with no pool gives null here, whereas Release uses at(), which throws.
  return it == monsterObjectPoolers.end() ? nullptr : it->second.get();
}

void MapSource::SpawnMonstersInWaveNumber(std::vector<GroupOfMonsters> monsters, std::function<void()> complete) {
  spawnMonstersInWaveNumberRt = StartCoroutine(SpawnMonstersInWaveNumberRt(std::move(monsters), std::move(complete)));
}

engine::Routine MapSource::SpawnMonstersInWaveNumberRt(std::vector<GroupOfMonsters> monsters,
                                                       std::function<void()> complete) {
  listSpawnMonsterRt.clear();
  // The counter is shared because the group routines and this one each need it across their waits.
  // A wave with no groups completes straight away, as 0 equals 0.
  auto done = std::make_shared<size_t>(0);
  for (const GroupOfMonsters& group : monsters) listSpawnMonsterRt.push_back(StartCoroutine(SpawnMonsterRt(group, done)));
  const size_t groups = monsters.size();
  co_await engine::WaitUntil([done, groups] { return *done == groups; });
  complete();
}

engine::Routine MapSource::SpawnMonsterRt(GroupOfMonsters group, std::shared_ptr<size_t> done) {
  MapRoute* route = nullptr;
  try {
    route = mapRouteManager->GetMapRouteByName(group.MapRoute);
  } catch (const std::exception& e) {
    // The group counts as released, so that its wave can complete.
    engine::Log::Error("Spawn point " + mapSourceName + ": " + e.what() + "; its group of monster " +
                       std::to_string(group.MonsterId) + " releases nothing");
    ++*done;
    co_return;
  }
  // The route is held by reference object, not raw pointer, across the waits below.
  engine::Ref<MapRoute> routeRef(route);
  // Times are in milliseconds. An offset of 2000, a gap of 500 and a count of 3 release at about
  // 2.0, 2.5 and 3.0 s; the gap after the last monster is also waited, so the group is done at
  // about 3.5 s.
  co_await engine::WaitForSeconds(static_cast<float>(group.StartTimeOffset) / 1000.0f);
  for (int32_t i = 0; i < group.MonsterCount; ++i) {
    Release(group, *routeRef);
    co_await engine::WaitForSeconds(static_cast<float>(group.ReleaseTimeGap) / 1000.0f);
  }
  ++*done;
}

void MapSource::Release(const GroupOfMonsters& group, MapRoute& route) {
  MonsterTDController* monster = monsterObjectPoolers.at(group.MonsterId)->GetPooledObject();
  // Spawn point, position, route and level are set before activation, so that code run on enabling
  // finds them in place. The spawn point recorded here is the one a goal point later calls to take
  // the monster back.
  monster->MapSource = this;
  monster->transform()->SetPositionAndRotation(transform()->position(), engine::Quaternion::identity());
  // Every release walks the route of the group that releases it.
  monster->SetRoute(*route.Line());
  monster->SetLevel(group.MonsterLevel);
  monster->gameObject()->SetActive(true);
  monstersOnMap.emplace_back(monster);
  OnMonsterSpawnedEvent.Invoke(monster->gameObject());
}

void MapSource::RemoveMonsterOnMap(MonsterTDController* monster) {
  // Listeners hear of the removal before the monster returns to the pool, while it is still in
  // monstersOnMap.
  monster->OnMonsterRemoveOnMapEvent.Invoke(monster);
  if (auto* pool = Pool(monster->MonsterId())) pool->SetBackToPool(monster);
  auto it = std::find_if(monstersOnMap.begin(), monstersOnMap.end(),
                         [monster](const engine::Ref<MonsterTDController>& m) { return m.get() == monster; });
  if (it != monstersOnMap.end()) monstersOnMap.erase(it);
}

void MapSource::StopAll() {
  // The wave routine and every group routine run on this spawn point.
  StopAllCoroutines();
  listSpawnMonsterRt.clear();
  // The list is emptied before any listener runs, so a listener that removes a monster cannot
  // disturb this loop.
  const auto onMap = std::move(monstersOnMap);
  monstersOnMap.clear();
  for (const auto& ref : onMap) {
    MonsterTDController* monster = ref.get();
    if (!monster) continue;
    monster->OnMonsterRemoveOnMapEvent.Invoke(monster);
    if (auto* pool = Pool(monster->MonsterId())) pool->SetBackToPool(monster);
  }
}

void MapSource::OnDestroy() {
  for (auto& handle : oloadMonsterPrfs) {
    if (handle.IsValid()) handle.Release();
  }
}

// --- The sequencer ---

void MapSourceManager::Awake() {
  mapSources.clear();
  for (MapSource* s : GetComponentsInChildren<MapSource>()) mapSources.emplace_back(s);
  for (auto& s : mapSources) {
    // Handed over before any spawning, because the group routines look up their routes through
    // this manager.
    s->SetMapRouteManager(mapRouteManager.get());
    s->gameObject()->SetActive(false);
  }
  currentWaveIndex = -1;
  completeSpawnWaveIndex = -1;
}

engine::Task<void> MapSourceManager::Init(GameData::Data::DF_ChapterPlay dF_ChapterPlay,
                                          Battle::ObserverManager* battleObsMng) {
  chapterId = dF_ChapterPlay.ChapterId;
  monsterWaves = dF_ChapterPlay.MonsterWaves;
  const auto& enabled = dF_ChapterPlay.MapSources;
  // Spawn points load one after another, each waiting for the one before. Those the chapter does
  // not list stay inactive.
  for (size_t i = 0; i < mapSources.size(); ++i) {
    engine::Ref<MapSource> source = mapSources[i];
    if (std::find(enabled.begin(), enabled.end(), Trim(source->MapSourceName())) == enabled.end()) continue;
    source->gameObject()->SetActive(true);
    source->OnMonsterSpawnedEvent.Add([this](engine::GameObject* g) { OnMonsterSpawnedEvent.Invoke(g); }, this);
    std::vector<std::pair<int32_t, int32_t>> pools;
    for (const auto& wave : monsterWaves) {
      for (const auto& generator : wave.MonsterGenerators) {
        if (generator.MapSource != source->MapSourceName()) continue;
        for (const auto& group : generator.Monsters) {
          // One pool per monster id, however many groups use it: groups of monsters 7, 9 and 7 ask
          // for two pools of 5.
          const bool listed = std::any_of(pools.begin(), pools.end(), [&](const auto& p) { return p.first == group.MonsterId; });
          if (!listed) pools.emplace_back(group.MonsterId, kPoolSize);
        }
      }
    }
    co_await source->Init(std::move(pools), battleObsMng);
  }
}

void MapSourceManager::StartSpawnMonster() { spawnMonsterRt = StartCoroutine(SpawnMonsterRt()); }

engine::Routine MapSourceManager::SpawnMonsterRt() {
  for (int32_t i = 0; i < static_cast<int32_t>(monsterWaves.size()); ++i) {
    // The index starts at -1, so the first wave is announced too; listeners get numbers from 1.
    if (i != currentWaveIndex) OnWaveChangeEvent.Invoke(i + 1);
    currentWaveIndex = i;
    const auto generators = monsterWaves[static_cast<size_t>(i)].MonsterGenerators;
    auto completed = std::make_shared<size_t>(0);
    for (const auto& generator : generators) {
      MapSource* source = nullptr;
      for (const auto& s : mapSources) {
        if (s && s->MapSourceName() == generator.MapSource) {
          source = s.get();
          break;
        }
      }
      if (source && source->gameObject()->activeInHierarchy()) {
        // The spawn point calls back once all its groups are done, and the counter gathers these
        // calls.
        source->SpawnMonstersInWaveNumber(generator.Monsters, [completed] { ++*completed; });
      } else {
        // Counted as released, so that the wave completes.
        engine::Log::Error("Chapter " + std::to_string(chapterId) + " wave " + std::to_string(i + 1) +
                           ": no enabled spawn point " + generator.MapSource + "; its monsters are not released");
        ++*completed;
      }
    }
    const size_t target = generators.size();
    // The next wave waits for releases, not for kills: monsters of this wave may still be on the
    // map when it begins.
    co_await engine::WaitUntil([completed, target] { return *completed == target; });
    completeSpawnWaveIndex = i;
  }
}

int32_t MapSourceManager::CountEnemiesOnMap() const {
  int32_t count = 0;
  for (const auto& s : mapSources) {
    if (s && s->gameObject()->activeInHierarchy()) count += s->CountEnemies();
  }
  return count;
}

bool MapSourceManager::CheckIsCompleteSpawnLastWave() const {
  // With 3 waves this turns true when the index reaches 2. A chapter without waves counts as
  // complete from the start, as 0 equals -1 + 1.
  return static_cast<int32_t>(monsterWaves.size()) == completeSpawnWaveIndex + 1;
}

void MapSourceManager::StopAll() {
  // The sequencer stops first so that no further wave is handed out. A wave cut short here is not
  // marked as completed.
  StopCoroutine(spawnMonsterRt);
  for (auto& s : mapSources) {
    if (s && s->gameObject()->activeInHierarchy()) s->StopAll();
  }
}

}  // namespace Palvex::TDBattle
