// The battle content against the authored tables: every map background and monster row has its
// template; every chapter's spawn points, goal points and routes are on its map; every route ends
// inside a goal point's trigger; every map has its ground and its five pedestals.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "battle/core/battle_define.h"
#include "engine/media/particles.h"
#include "engine/physics/physics.h"
#include "gamedata/managers/td_battle_manager.h"
#include "td_fixture.h"

namespace battle_test {
namespace {

using Palvex::Define::PhysicsLayer;

// Adds nothing of its own: through TDFixture each test starts with the authored tables loaded and
// the map and monster templates registered. No battle scene is built, so the tests make each
// template by hand and remove it again.
class BattleContentTest : public TDFixture {};

TEST_F(BattleContentTest, EveryMonsterRowHasItsTemplate) {
  for (const auto& row : Data()->TDBattleManager.DF_Monsters()) {
    SCOPED_TRACE(row.Prefab);
    // The row's address must resolve before anything is instantiated. A failed assertion here
    // returns from the whole test, so later rows go unchecked, and the trace above tells which row
    // stopped it.
    engine::Prefab prefab = engine::AssetCatalog::FindPrefab(row.Prefab);
    ASSERT_TRUE(prefab.IsValid());
    engine::GameObject* monster = engine::Instantiate(prefab);
    EXPECT_EQ(monster->layer(), static_cast<int>(PhysicsLayer::Monster));
    auto* controller = monster->GetComponent<MonsterTDController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->HitDamagePoint);
    EXPECT_TRUE(controller->runtimeAnimator);
    // Asserted rather than expected, because the next line reads through the clip asset and cannot
    // go on without it.
    ASSERT_TRUE(controller->monsterAnimClipSO);
    EXPECT_EQ(controller->monsterAnimClipSO->AnimClipEvents.size(), 3u);
    // Removed at once, not at the end of a frame, since no frame runs in this loop and the copies
    // would otherwise pile up in the scene.
    engine::DestroyImmediate(monster);
  }
}

TEST_F(BattleContentTest, EveryChapterFindsItsPointsAndRoutesOnItsMap) {
  auto& td = Data()->TDBattleManager;
  for (const auto& chapter : td.DF_ChapterPlays()) {
    SCOPED_TRACE("chapter " + std::to_string(chapter.ChapterId));
    // A chapter gives only the name of its background. The background table turns that name into
    // the prefab address, so this step also relies on the two tables agreeing.
    const std::string address = td.GetDF_MapBackgroundByName(chapter.MapBackground).Prefab;
    engine::GameObject* map = engine::Instantiate(engine::AssetCatalog::FindPrefab(address));
    ASSERT_NE(map->GetComponent<MapBackground>(), nullptr) << address;
    auto* sources = map->GetComponentInChildren<MapSourceManager>();
    auto* sinks = map->GetComponentInChildren<MapSinkManager>();
    auto* routes = map->GetComponentInChildren<MapRouteManager>();
    ASSERT_TRUE(sources && sinks && routes);
    // Collected from the map itself, so that the chapter's lists and the wave generators below are
    // both checked against what the prefab really holds.
    std::set<std::string> sourceNames, sinkNames;
    for (const auto& s : sources->MapSources()) sourceNames.insert(s->MapSourceName());
    for (const auto& s : sinks->MapSinks()) sinkNames.insert(s->MapSinkName());
    for (const std::string& name : chapter.MapSources) EXPECT_TRUE(sourceNames.count(name)) << name;
    for (const std::string& name : chapter.MapSinks) EXPECT_TRUE(sinkNames.count(name)) << name;
    for (const auto& wave : chapter.MonsterWaves) {
      for (const auto& generator : wave.MonsterGenerators) {
        // Each generator names its own spawn point apart from the chapter's list, so it needs its
        // own check.
        EXPECT_TRUE(sourceNames.count(generator.MapSource)) << generator.MapSource;
        for (const auto& group : generator.Monsters) {
          // Only the lookup matters: a name or id that makes it throw fails the test, and the cast
          // drops the unused result.
          EXPECT_NO_THROW((void)routes->GetMapRouteByName(group.MapRoute)) << group.MapRoute;
          EXPECT_NO_THROW((void)td.GetDF_Monster(group.MonsterId));
        }
      }
    }
    engine::DestroyImmediate(map);
  }
}

TEST_F(BattleContentTest, RoutesEndInsideAGoalAndEveryMapHasItsGroundAndPedestals) {
  // Map ids count from 1, so the bound is inclusive and the last map is the one numbered
  // kMapCount.
  for (int id = 1; id <= content::kMapCount; ++id) {
    SCOPED_TRACE(content::MapAddress(id));
    engine::GameObject* map = engine::Instantiate(engine::AssetCatalog::FindPrefab(content::MapAddress(id)));
    auto* sinks = map->GetComponentInChildren<MapSinkManager>();
    // The goal points are inactive until a chapter enables them; their triggers count anyway.
    for (const auto& route : map->GetComponentInChildren<MapRouteManager>()->MapRoutes()) {
      engine::LineRenderer* line = route->Line();
      // The last point is taken in world space, because the route and the goal points sit under
      // different parents and their local positions cannot be compared.
      const engine::Vector3 end = line->GetWorldPosition(line->positionCount() - 1);
      bool inside = false;
      for (const auto& sink : sinks->MapSinks()) {
        auto* trigger = sink->GetComponent<engine::SphereCollider>();
        // Checked before use, as the centre and radius below are read through this pointer.
        ASSERT_TRUE(trigger && trigger->isTrigger());
        const engine::Vector3 centre = sink->transform()->TransformPoint(trigger->center());
        // One goal is enough, so hits are gathered over all goal points. The bound is strict: with
        // a radius of 1, an end 0.8 from the centre counts and one exactly 1 away does not.
        inside = inside || (end - centre).magnitude() < trigger->radius();
      }
      EXPECT_TRUE(inside) << route->MapRouteName();
    }
    engine::Transform* ground = map->transform()->Find("Ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->gameObject()->layer(), static_cast<int>(PhysicsLayer::Ground));
    EXPECT_NE(ground->GetComponent<engine::BoxCollider>(), nullptr);
    engine::Transform* pedestals = map->transform()->Find("Pedestals");
    ASSERT_NE(pedestals, nullptr);
    ASSERT_EQ(pedestals->childCount(), 5);
    for (int i = 0; i < 5; ++i) {
      // Checks the order as well as the names: child 0 must be Pedestal1 and child 4 Pedestal5, so
      // reordering the children in the prefab fails here.
      EXPECT_EQ(pedestals->GetChild(i)->gameObject()->name(), "Pedestal" + std::to_string(i + 1));
      EXPECT_EQ(pedestals->GetChild(i)->gameObject()->layer(), static_cast<int>(PhysicsLayer::TDHeroPedestal));
    }
    engine::DestroyImmediate(map);
  }
}

}  // namespace
}  // namespace battle_test
