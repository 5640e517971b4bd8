// The map-source releases of the challenges on the squad fighters' small world (monsters 1 and 23,
// model "Monster_Test"): where the props stand, when each group releases and at which level, the
// pools that grow and take their monsters back at the end of the death clip, the time scale's hold
// and a group whose source is not among the points.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "battle/vs/map_source/vs_map_source_manager.h"
#include "engine/core/time.h"
#include "vs_fixture.h"

namespace battle_test {
namespace {

using Palvex::GameData::Data::MonsterInMapSourceSquadElement;
using Palvex::VSBattle::VSMapSourceManager;

class MapSourceTest : public VSFixture {
 protected:
  void SetUp() override {
    VSFixture::SetUp();
    engine::AssetCatalog::OverridePrefab("Monster_Test", engine::Prefab("Monster_Test", [](engine::Transform* parent) {
                                           engine::GameObject* g = engine::GameObject::Create("Monster_Test", parent);
                                           g->SetLayer(Palvex::Define::Id(Palvex::Define::PhysicsLayer::Monster));
                                           g->AddComponent<engine::Animator>();
                                           content::SquadFighterLook look;
                                           look.hero = false;
                                           look.attackSound = false;
                                           content::AddSquadFighterParts(g, look, Clips("Monster_Test", look));
                                           return g;
                                         }));
    for (float z : {-4.0f, 4.0f}) {
      engine::GameObject* point = engine::GameObject::Create("Source");
      point->transform()->SetPosition({9, 0, z});
      points.emplace_back(point->transform());
    }
    manager = engine::GameObject::Create("MapSourceManager")->AddComponent<VSMapSourceManager>();
    manager->OnSpawnMonsterEvent.Add([this](VSController* m) {
      auto* monster = static_cast<MonsterVSController*>(m);
      releases.emplace_back(engine::Time::timeAsDouble() - start, monster->MonsterId(), monster->Level(),
                            monster->transform()->position().z);
    });
  }
  void Init(std::vector<MonsterInMapSourceSquadElement> elements) {
    harness_.Await(manager->Init(std::move(elements), points, &observers_));
  }
  void Start() {
    start = engine::Time::timeAsDouble();
    manager->StartSpawnMonster();
  }

  std::vector<engine::Ref<engine::Transform>> points;
  engine::Ref<VSMapSourceManager> manager;
  // seconds since the start, monster id, level, source z
  std::vector<std::tuple<double, int32_t, int32_t, float>> releases;
  double start = 0;
};

TEST_F(MapSourceTest, EachGroupReleasesFromItsSourceAtItsGapsAndAtItsOwnLevel) {
  // Group 2 and 3 share monster 1 at other levels: each keeps its own level. Group 4 releases none.
  Init({{1, 1, 1, 3, 500}, {1, 2, 2, 2, 0}, {23, 1, 1, 0, 100}, {1, 5, 2, 1, 0}});
  // The props stand at the points, under the manager.
  ASSERT_EQ(manager->MapSourcePositions().size(), 2u);
  EXPECT_EQ(manager->MapSourcePositions()[1]->position(), (engine::Vector3{9, 0, 4}));
  EXPECT_EQ(manager->MapSourcePositions()[1]->parent(), manager->transform());
  // One pool per monster and level, ten fighters each, one template load for monster 1.
  EXPECT_EQ(manager->MonsterObjectPoolers().Count(), 4u);
  EXPECT_EQ(manager->MonsterObjectPoolers().Find(1, 2)->CountPoolObject(), 10);
  // The layout may go now.
  for (auto& p : points) engine::Destroy(p->gameObject());
  Start();
  harness_.Advance(1.2);
  const double frame = harness_.frameSeconds();
  using R = std::tuple<double, int32_t, int32_t, float>;
  const std::vector<R> expected = {R{0, 1, 1, -4.0f},    R{0, 1, 2, 4.0f},    R{0, 1, 5, 4.0f},
                                   R{frame, 1, 2, 4.0f}, R{0.5, 1, 1, -4.0f}, R{1.0, 1, 1, -4.0f}};
  ASSERT_EQ(releases.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(std::get<0>(releases[i]), std::get<0>(expected[i]), frame / 2);
    EXPECT_EQ(std::get<1>(releases[i]), std::get<1>(expected[i]));
    EXPECT_EQ(std::get<2>(releases[i]), std::get<2>(expected[i]));
    EXPECT_FLOAT_EQ(std::get<3>(releases[i]), std::get<3>(expected[i]));
  }
  harness_.Advance(1);
  EXPECT_FALSE(manager->IsSpawning());
}

TEST_F(MapSourceTest, AMonsterBackFromItsDeathClipIsReleasedAgainAndAFullPoolGrows) {
  Init({{1, 1, 1, 12, 150}});
  std::vector<engine::GameObject*> released;
  std::vector<float> hpAtRelease;
  manager->OnSpawnMonsterEvent.Add([&](VSController* m) {
    released.push_back(m->gameObject());
    hpAtRelease.push_back(m->GetStatsModule()->HP());
  });
  Start();
  Run(0.05);
  ASSERT_EQ(released.size(), 1u);
  auto* first = released[0]->GetComponent<MonsterVSController>();
  first->GetStatsModule()->LostHP(5000);
  Run(2.5);  // past the end of its 1 s death clip and the last release
  // Twelve releases: the first fighter came back whole and was released again, and the eleven in
  // use at the end took one more than the ten made in advance.
  ASSERT_EQ(released.size(), 12u);
  const auto again = std::find(released.begin() + 1, released.end(), first->gameObject());
  ASSERT_NE(again, released.end());
  EXPECT_FLOAT_EQ(hpAtRelease[static_cast<size_t>(again - released.begin())], 1000);
  EXPECT_EQ(first->CurrentState(), first->StandingState());
  EXPECT_EQ(manager->MonsterObjectPoolers().Find(1, 1)->CountPoolObject(), 11);
}

TEST_F(MapSourceTest, ReleasesWaitWhileTheTimeScaleIsZero) {
  Init({{1, 1, 1, 3, 500}});
  Start();
  harness_.Frame();
  engine::Time::SetTimeScale(0);
  harness_.Advance(3);
  EXPECT_EQ(releases.size(), 1u);
  engine::Time::SetTimeScale(1);
  harness_.Advance(1.1);
  EXPECT_EQ(releases.size(), 3u);
}

TEST_F(MapSourceTest, AGroupWhoseSourceIsNotAmongThePointsIsRefusedBeforeAnythingIsMade) {
  for (int32_t position : {0, 3}) {
    SCOPED_TRACE(position);
    EXPECT_THROW(Init({{1, 1, position, 2, 100}}), engine::ArgumentOutOfRangeException);
    EXPECT_TRUE(manager->MapSourcePositions().empty());
    EXPECT_EQ(manager->MonsterObjectPoolers().Count(), 0u);
  }
  // Destroyed, the manager gives back its loads.
  Init({{1, 1, 2, 2, 100}});
  engine::Destroy(manager->gameObject());
  harness_.RunFrames(2);
  EXPECT_EQ(engine::AssetCatalog::OutstandingHandles(), 0);
}

}  // namespace
}  // namespace battle_test
