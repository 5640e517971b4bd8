// Spawn points and the wave sequencer of a tower-defence map.
//
//  - MapSourceManager wakes with the active spawn points among its descendants (tree order),
//    gives them the map's route manager and deactivates them. Init enables the chapter's ones
//    (a spawn point's name, blanks trimmed, among the layout's MapSources) one after another, each
//    with a pool of 5 per monster id its generators release (ids in order of first appearance).
//  - The sequencer (StartSpawnMonster, game time) runs the waves in order: OnWaveChangeEvent with
//    the 1-based number, then every generator of the wave at the first spawn point named exactly
//    so; the next wave starts once every generator has finished, whatever is still walking.
//    A generator whose spawn point is missing or not enabled for the chapter, and a group whose
//    route is missing, count as finished at once and are logged as errors, so such a wave
//    completes instead of holding the battle.
//  - A generator's groups run side by side; a group waits its start offset, then releases its
//    monsters one by one, waiting its gap after each release, and finishes one gap after its last.
//  - Releasing a monster: from the pool of its id, owned by this spawn point, placed at it with no
//    rotation, given the group's route and level, activated, listed on the map, announced.
//  - RemoveMonsterOnMap (a goal point, or the end of a death animation): the monster's
//    OnMonsterRemoveOnMapEvent, back to its pool, off the list; harmless for a monster already
//    back or no longer listed.
//  - StopAll: no more releases, and every monster on the map leaves it with its removal event.
//
// Spawn points own their pools, their list of monsters on the map and their template loads
// (released when the spawn point is destroyed). Main thread only, no locks.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/td/map/map_route.h"
#include "battle/td/monster/td_monster_object_pooler.h"
#include "engine/content/assets.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "gamedata/tables/td_battle_tables.h"

namespace Palvex::TDBattle {

using GroupOfMonsters = GameData::Data::DF_ChapterPlay::WaveMonster::WaveMapSource::Monster;

class MapSource : public engine::Component {
 public:
  // Set in the map.
  std::string mapSourceName;

  const std::string& MapSourceName() const { return mapSourceName; }
  void SetMapRouteManager(MapRouteManager* mapRouteManager) { this->mapRouteManager = mapRouteManager; }

  // Loads the templates and fills the pools, one id after another: (monster id, pool size).
  engine::Task<void> Init(std::vector<std::pair<int32_t, int32_t>> monsterPoolSizes,
                          Battle::ObserverManager* battleObsMng);
  // Releases one generator's groups; `complete` runs when all of them have finished.
  void SpawnMonstersInWaveNumber(std::vector<GroupOfMonsters> monsters, std::function<void()> complete);
  int32_t CountEnemies() const { return static_cast<int32_t>(monstersOnMap.size()); }
  void RemoveMonsterOnMap(MonsterTDController* monster);
  void StopAll();

  const std::vector<engine::Ref<MonsterTDController>>& MonstersOnMap() const { return monstersOnMap; }
  ObjectPooler::TDMonsterObjectPooler* Pool(int32_t monsterId) const;

  engine::Event<engine::GameObject*> OnMonsterSpawnedEvent;

  void OnDestroy() override;

 private:
  engine::Routine SpawnMonstersInWaveNumberRt(std::vector<GroupOfMonsters> monsters, std::function<void()> complete);
  engine::Routine SpawnMonsterRt(GroupOfMonsters group, std::shared_ptr<size_t> done);
  void Release(const GroupOfMonsters& group, MapRoute& route);

  engine::Ref<MapRouteManager> mapRouteManager;
  std::map<int32_t, std::unique_ptr<ObjectPooler::TDMonsterObjectPooler>> monsterObjectPoolers;
  std::vector<engine::Ref<MonsterTDController>> monstersOnMap;
  engine::Coroutine spawnMonstersInWaveNumberRt;
  std::vector<engine::Coroutine> listSpawnMonsterRt;
  std::vector<engine::AssetHandle<engine::Prefab>> oloadMonsterPrfs;
  Battle::ObserverManager* battleObsMng = nullptr;
};

class MapSourceManager : public engine::Component {
 public:
  // Set in the map.
  engine::Ref<MapRouteManager> mapRouteManager;

  engine::Task<void> Init(GameData::Data::DF_ChapterPlay dF_ChapterPlay, Battle::ObserverManager* battleObsMng);
  void StartSpawnMonster();
  // Monsters on the map, over the enabled spawn points.
  int32_t CountEnemiesOnMap() const;
  // Every wave has been released completely.
  bool CheckIsCompleteSpawnLastWave() const;
  void StopAll();

  const std::vector<engine::Ref<MapSource>>& MapSources() const { return mapSources; }
  int32_t CurrentWaveIndex() const { return currentWaveIndex; }
  int32_t CompleteSpawnWaveIndex() const { return completeSpawnWaveIndex; }
  int32_t ChapterId() const { return chapterId; }

  engine::Event<int32_t> OnWaveChangeEvent;
  engine::Event<engine::GameObject*> OnMonsterSpawnedEvent;

  void Awake() override;

 private:
  engine::Routine SpawnMonsterRt();

  int32_t currentWaveIndex = -1;
  int32_t completeSpawnWaveIndex = -1;
  std::vector<engine::Ref<MapSource>> mapSources;
  engine::Coroutine spawnMonsterRt;
  std::vector<GameData::Data::DF_ChapterPlay::WaveMonster> monsterWaves;
  int32_t chapterId = 0;
};

}  // namespace Palvex::TDBattle
