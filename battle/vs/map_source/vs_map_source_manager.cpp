/*
 * Prepares and runs the timed release of monsters from map-source props. Init must finish first:
 * it places the props and fills the pools that the release routines look up by monster id and
 * level. StartSpawnMonster then starts the routines, and a fighter goes from its pool to the
 * source, out through OnSpawnMonsterEvent, and back to the pool through OnMonsterDie. The asset
 * handles stay in members until OnDestroy releases them.
 */
#include "battle/vs/map_source/vs_map_source_manager.h"

#include <memory>
#include <utility>

#include "engine/base/exceptions.h"
#include "engine/core/time.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "gamedata/tables/td_battle_tables.h"

namespace Palvex::VSBattle {

using GameData::Data::MonsterInMapSourceSquadElement;

engine::Task<void> VSMapSourceManager::Init(std::vector<MonsterInMapSourceSquadElement> elements,
                                            std::vector<engine::Ref<engine::Transform>> points,
                                            Battle::ObserverManager* battleObsMng) {
  // The whole list is checked before anything is loaded, so a bad position leaves no props or
  // pools behind. With two points, positions 1 and 2 pass.
  for (const auto& element : elements) {
    if (element.Position < 1 || element.Position > static_cast<int32_t>(points.size())) {
      throw engine::ArgumentOutOfRangeException("monsterSquadElements");
    }
  }
  monsterSquadElements = std::move(elements);
  mapSourcePositions.assign(points.size(), {});
  oloadMapSourceGoj.assign(points.size(), {});
  for (size_t i = 0; i < points.size(); ++i) {
    // The handle goes into the member before the await, so OnDestroy can release it even if a
    // check below throws.
    oloadMapSourceGoj[i] = engine::Assets::InstantiateAsync(kMapSourceAddress, transform());
    engine::GameObject* prop = co_await oloadMapSourceGoj[i];
    if (!prop) throw engine::InvalidOperationException(std::string("The prop ") + kMapSourceAddress + " did not load");
    if (!points[i]) throw engine::MissingReferenceException("mapSourcePositions");
    prop->transform()->SetPosition(points[i]->position());
    mapSourcePositions[i] = prop->transform();
  }

  oloadMonsterPrfs.assign(monsterSquadElements.size(), {});
  std::map<int32_t, engine::Prefab> templates;  // by monster id
  for (size_t i = 0; i < monsterSquadElements.size(); ++i) {
    const MonsterInMapSourceSquadElement& element = monsterSquadElements[i];
    const auto& row = GameData::LocalDataManager::Instance()->TDBattleManager.GetDF_Monster(element.Id);
    // The handle is stored at the first element of an id; later ones keep an empty handle, hence
    // the IsValid test in OnDestroy. For ids 5, 5, 8 with levels 3, 4, 3, handles 0 and 2 are
    // filled, and three pools are made from two templates.
    if (!templates.count(row.Id)) {
      oloadMonsterPrfs[i] = engine::Assets::LoadPrefab(row.Prefab);
      engine::Prefab prefab = co_await oloadMonsterPrfs[i];
      if (!prefab) throw engine::InvalidOperationException("The monster " + row.Prefab + " did not load");
      templates.emplace(row.Id, std::move(prefab));
    }
    if (monsterObjectPoolers.Find(row.Id, element.Level)) continue;
    auto pool = std::make_unique<Battle::VSBattle::VSMonsterObjectPooler>(row.Id, templates.at(row.Id), battleObsMng,
                                                                          element.Level, 2);
    pool->AddPoolObject(kMonstersMadeInAdvance);
    monsterObjectPoolers.Add(std::move(pool));
  }
}

void VSMapSourceManager::StartSpawnMonster() {
  for (const MonsterInMapSourceSquadElement& element : monsterSquadElements) {
    spawnRoutines.push_back(
        StartCoroutine(SpawnMonsterRt(element, mapSourcePositions[static_cast<size_t>(element.Position - 1)])));
  }
}

void VSMapSourceManager::StopSpawnMonster() {
  for (const engine::Coroutine& routine : spawnRoutines) StopCoroutine(routine);
  spawnRoutines.clear();
}

bool VSMapSourceManager::IsSpawning() const {
  for (const engine::Coroutine& routine : spawnRoutines) {
    if (routine.IsRunning()) return true;
  }
  return false;
}

// Both parameters are taken by value, so the routine keeps its own copies across its waits.
engine::Routine VSMapSourceManager::SpawnMonsterRt(MonsterInMapSourceSquadElement element,
                                                   engine::Ref<engine::Transform> sourcePos) {
  Battle::VSBattle::VSMonsterObjectPooler* pool = monsterObjectPoolers.Find(element.Id, element.Level);
  for (int32_t released = 0; released < element.Count; ++released) {
    MonsterVSController* monster = pool->GetPooledObject();
    monster->transform()->SetPosition(sourcePos->position());
    monster->transform()->SetRotation(engine::Quaternion::identity());
    monster->gameObject()->SetActive(true);
    OnSpawnMonsterEvent.Invoke(monster);
    engine::Ref<VSMapSourceManager> self(this);
    monster->OnDieAnimationCompleteEvent.Add([self](MonsterVSController* m) {
      if (self) self->OnMonsterDie(m);
    });
    // The gap is in milliseconds, the wait in seconds. It also follows the last monster: Count 3
    // with a gap of 2000 releases at 0, 2 and 4 s, and the routine ends at 6 s, so IsSpawning
    // stays true until then.
    co_await engine::WaitForSeconds(static_cast<float>(element.ReleaseTimeGap) / 1000.0f);
  }
}

// SpawnMonsterRt adds a handler at every release, so the event is emptied here; otherwise a reused
// fighter would call this several times per death. RemoveAll also drops handlers added by others.
// The reset precedes the return, so the pool gets the fighter back ready for use.
void VSMapSourceManager::OnMonsterDie(MonsterVSController* monster) {
  monster->OnDieAnimationCompleteEvent.RemoveAll();
  monster->ResetCtrl();
  if (auto* pool = monsterObjectPoolers.PoolOf(*monster)) pool->SetBackToPool(monster);
}

void VSMapSourceManager::OnDestroy() {
  for (auto& handle : oloadMonsterPrfs) {
    if (handle.IsValid()) handle.Release();
  }
  for (auto& handle : oloadMapSourceGoj) {
    if (handle.IsValid()) handle.Release();
  }
}

}  // namespace Palvex::VSBattle
