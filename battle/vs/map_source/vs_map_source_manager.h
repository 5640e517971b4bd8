// VSMapSourceManager: the releases of a map-source fight (the challenges). The fight makes it on a
// new object "MapSourceManager" during loading.
//
//  - Init(elements, sources, observers): one map-source prop ("Assets/Prefabs/Props/MapSource.prefab")
//    under the manager per source point, placed at the point's world position (the releases use
//    the props, so the layout may go afterwards); then, per element in order, a pool of monster
//    fighters for its monster id and level with ten made in advance. Elements of one id share one
//    load of the monster's template; elements of one id and level share a pool, and every element
//    releases its monsters at its own level.
//  - StartSpawnMonster: one release routine per element, side by side: element k releases its
//    Count monsters from source Position (counted from 1), the first at once and each next one
//    ReleaseTimeGap ms of game time later (standing still at time scale 0); a release takes the
//    first free fighter of the pool (the pool grows by one when none is free), places it at the
//    source with no rotation, activates it and raises OnSpawnMonsterEvent. StopSpawnMonster stops
//    every routine.
//  - The end of a released monster's death clip resets it (enemies and target cleared, standing,
//    effects gone, HP full) and hands it back to its pool for the next release.
//  - Destroyed: the template loads and the props are released.
// An element whose source is not among the points, or whose monster the tables do not know,
// raises from Init (ArgumentOutOfRangeException "monsterSquadElements" for the source). Main
// thread only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "battle/core/observer_manager.h"
#include "battle/vs/addresses.h"
#include "battle/vs/monster/monster_vs_controller.h"
#include "engine/content/assets.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/task.h"
#include "gamedata/data/vs_battle.h"

namespace Palvex::VSBattle {

class VSMapSourceManager : public engine::Component {
 public:
  static constexpr const char* kMapSourceAddress = content::kMapSourceAddress;
  static constexpr int32_t kMonstersMadeInAdvance = 10;

  using MonsterVSController = Battle::VSBattle::MonsterVSController;
  using VSController = Battle::VSBattle::VSController;

  engine::Event<VSController*> OnSpawnMonsterEvent;

  [[nodiscard]] engine::Task<void> Init(
      std::vector<GameData::Data::MonsterInMapSourceSquadElement> monsterSquadElements,
      std::vector<engine::Ref<engine::Transform>> mapSourcePositions, Battle::ObserverManager* battleObsMng);
  void StartSpawnMonster();
  void StopSpawnMonster();

  const std::vector<engine::Ref<engine::Transform>>& MapSourcePositions() const { return mapSourcePositions; }
  const Battle::VSBattle::VSMonsterObjectPoolers& MonsterObjectPoolers() const { return monsterObjectPoolers; }
  // Whether a release routine is still running.
  bool IsSpawning() const;

  void OnDestroy() override;

 private:
  engine::Routine SpawnMonsterRt(GameData::Data::MonsterInMapSourceSquadElement element,
                                 engine::Ref<engine::Transform> sourcePos);
  void OnMonsterDie(MonsterVSController* monster);

  std::vector<engine::AssetHandle<engine::Prefab>> oloadMonsterPrfs;
  std::vector<engine::Ref<engine::Transform>> mapSourcePositions;
  Battle::VSBattle::VSMonsterObjectPoolers monsterObjectPoolers;
  std::vector<GameData::Data::MonsterInMapSourceSquadElement> monsterSquadElements;
  std::vector<engine::AssetHandle<engine::GameObject*>> oloadMapSourceGoj;
  std::vector<engine::Coroutine> spawnRoutines;
};

}  // namespace Palvex::VSBattle
