// The walkable field from a ground box, agents walking to goals, carving obstacles (standing,
// moving, stationary-only), enabling and disabling, warps, and repeatable crowd runs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/physics.h"
#include "engine/test/harness.h"

namespace engine {
namespace {

float FlatDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// A flat 20 × 20 ground centred on the origin, its top at y 0.
NavMeshSurface* MakeGround(float side = 20) {
  GameObject* g = GameObject::Create("Ground");
  g->SetLayer(9);
  g->transform()->SetPosition({0, -0.5f, 0});
  g->AddComponent<BoxCollider>()->SetSize({side, 1, side});
  return g->AddComponent<NavMeshSurface>();
}

NavMeshAgent* MakeAgent(const std::string& name, Vector3 at, bool enabled = true) {
  GameObject* g = GameObject::Create(name);
  g->transform()->SetPosition(at);
  auto* a = g->AddComponent<NavMeshAgent>();
  a->SetEnabled(enabled);
  return a;
}

// A fighter's body obstacle: an upright capsule, carving while it moves.
NavMeshObstacle* MakeObstacle(Vector3 at, float radius, bool onlyStationary = false) {
  GameObject* g = GameObject::Create("obstacle");
  g->transform()->SetPosition(at);
  auto* o = g->AddComponent<NavMeshObstacle>();
  o->SetShape(NavMeshObstacleShape::Capsule);
  o->SetRadius(radius);
  o->SetHeight(2);
  o->SetCenter({0, 1, 0});
  o->SetCarving(true);
  o->SetCarveOnlyStationary(onlyStationary);
  o->SetCarvingMoveThreshold(0.2f);
  return o;
}

// How far the field's nearest point to `p` lies from it (0 on the field).
float HoleDepth(Vector3 p) {
  Vector3 hit;
  if (!NavMesh::SamplePosition(p, hit, 5)) return INFINITY;
  return FlatDistance(hit, p);
}

class NavigationTest : public ::testing::Test {
 protected:
  test::Harness h;
};

TEST_F(NavigationTest, TheFieldIsBuiltFromTheGroundAndGoesWithIt) {
  EXPECT_FALSE(GameObject::Create("no ground")->AddComponent<NavMeshSurface>()->BuildNavMesh());
  EXPECT_FALSE(NavMesh::HasData());
  NavMeshSurface* ground = MakeGround();
  ASSERT_TRUE(ground->BuildNavMesh());
  EXPECT_TRUE(NavMesh::HasData());
  Vector3 hit;
  ASSERT_TRUE(NavMesh::SamplePosition({1, 0.3f, 2}, hit, 1));
  EXPECT_NEAR(FlatDistance(hit, {1, 0, 2}), 0, 1e-3f);
  EXPECT_NEAR(hit.y, 0, 0.15f) << "on the ground's top";
  // The field keeps the agent radius (0.5) from the ground's edge at x 10.
  ASSERT_TRUE(NavMesh::SamplePosition({10, 0, 0}, hit, 2));
  EXPECT_LE(hit.x, 9.5f + 0.2f);
  EXPECT_GE(hit.x, 9.5f - 0.4f);
  EXPECT_FALSE(NavMesh::SamplePosition({40, 0, 0}, hit, 2)) << "nothing near";
  Destroy(ground->gameObject());
  h.Frame();
  EXPECT_FALSE(NavMesh::HasData());
}

TEST_F(NavigationTest, AnAgentWalksToItsGoalAndFacesItsWay) {
  ASSERT_TRUE(MakeGround()->BuildNavMesh());
  NavMeshAgent* a = MakeAgent("runner", {-8, 0, 0});
  a->SetSpeed(3);
  a->SetAngularSpeed(360);
  a->SetAcceleration(3.4028235e38f);
  ASSERT_TRUE(a->isOnNavMesh());
  ASSERT_TRUE(a->SetDestination({8, 0, 0}));
  EXPECT_TRUE(a->hasPath());
  h.RunFrames(30);
  EXPECT_GT(a->velocity().x, 2.5f) << "at full speed at once";
  Vector3 f = a->transform()->forward();
  EXPECT_GT(f.x, 0.99f) << "turned towards its way";
  EXPECT_TRUE(h.RunUntil([&] { return FlatDistance(a->transform()->position(), {8, 0, 0}) < 0.1f; }, 8));
  h.RunFrames(30);
  EXPECT_LT(a->velocity().magnitude(), 0.05f) << "stops at the goal";
}

TEST_F(NavigationTest, AgentsPathAroundACarvingObstacle) {
  ASSERT_TRUE(MakeGround()->BuildNavMesh());
  NavMeshObstacle* o = MakeObstacle({0, 0, 0}, 1.5f);
  h.Frame();
  EXPECT_TRUE(o->isCarved());
  // The hole is the obstacle widened by the field's agent radius: 1.5 + 0.5.
  EXPECT_NEAR(HoleDepth({0, 0, 0}), 2.0f, 0.25f);
  NavMeshAgent* a = MakeAgent("runner", {-6, 0, 0.1f});
  a->SetSpeed(3);
  ASSERT_TRUE(a->SetDestination({6, 0, 0}));
  float closest = INFINITY;
  bool arrived = h.RunUntil([&] {
    closest = std::min(closest, FlatDistance(a->transform()->position(), {0, 0, 0}));
    return FlatDistance(a->transform()->position(), {6, 0, 0}) < 0.2f;
  }, 10);
  EXPECT_TRUE(arrived);
  EXPECT_GT(closest, 1.5f + 0.5f - 0.3f) << "kept clear of the obstacle";

  // Disabling the obstacle fills the hole again.
  o->SetEnabled(false);
  h.Frame();
  EXPECT_FALSE(o->isCarved());
  EXPECT_NEAR(HoleDepth({0, 0, 0}), 0, 1e-3f);
}

TEST_F(NavigationTest, CarvingFollowsAMovingObstacle) {
  ASSERT_TRUE(MakeGround()->BuildNavMesh());
  // An obstacle of radius 1 at x −5 cuts a hole of radius 1.5 there (x −6.5 to −3.5). It then moves
  // along x for 10 frames; a probe at x −6.3 tells whether the first hole is still cut, a probe
  // 1.3 past its last place whether it was cut again there.
  struct Case {
    const char* what;
    bool onlyStationary;
    float threshold;
    float move;  // each frame
    bool firstHole, lastHole;
  };
  const std::vector<Case> cases = {
      {"moves within the threshold keep the first hole", false, 1.0f, 0.09f, true, false},
      {"carving while moving follows it", false, 0.2f, 0.3f, false, true},
      {"stationary-only carving waits", true, 0.2f, 0.3f, false, false},
  };
  for (const Case& c : cases) {
    NavMeshObstacle* o = MakeObstacle({-5, 0, 0}, 1, c.onlyStationary);
    o->SetCarvingMoveThreshold(c.threshold);
    h.RunFrames(c.onlyStationary ? 40 : 1);  // a stationary-only obstacle stands 0.5 s first
    ASSERT_TRUE(o->isCarved()) << c.what;
    for (int i = 0; i < 10; ++i) {
      o->transform()->Translate({c.move, 0, 0}, Space::World);
      h.Frame();
    }
    const float last = -5 + c.move * 10;
    EXPECT_EQ(HoleDepth({-6.3f, 0, 0}) > 0.1f, c.firstHole) << c.what;
    EXPECT_EQ(HoleDepth({last + 1.3f, 0, 0}) > 0.1f, c.lastHole) << c.what;
    if (c.onlyStationary) {
      h.RunFrames(40);
      EXPECT_GT(HoleDepth({last + 1.3f, 0, 0}), 0.1f) << c.what << ": cut once it stood still";
    }
    Destroy(o->gameObject());
    h.Frame();
  }
}

TEST_F(NavigationTest, BoxObstaclesCarveTurnedAboutY) {
  ASSERT_TRUE(MakeGround()->BuildNavMesh());
  GameObject* wall = GameObject::Create("wall");
  wall->transform()->SetRotation(Quaternion::Euler(0, 45, 0));  // its local x now points along (1, 0, −1)
  auto* o = wall->AddComponent<NavMeshObstacle>();
  o->SetShape(NavMeshObstacleShape::Box);
  o->SetSize({6, 2, 1});
  o->SetCarving(true);
  o->SetCarveOnlyStationary(false);
  h.Frame();
  const Vector3 along = wall->transform()->right() * 2.5f;
  EXPECT_GT(HoleDepth(along), 0.3f) << "cut along the wall's length";
  EXPECT_NEAR(HoleDepth({along.x, 0, -along.z}), 0, 1e-3f) << "not across it";
}

TEST_F(NavigationTest, EnablingDisablingStoppingAndWarping) {
  ASSERT_TRUE(MakeGround()->BuildNavMesh());
  NavMeshAgent* a = MakeAgent("fighter", {-5, 0, 0}, false);
  a->SetAcceleration(3.4028235e38f);  // the fighters' agents reach full speed and stop at once
  EXPECT_FALSE(a->isOnNavMesh());
  h.ClearLogs();
  EXPECT_FALSE(a->SetDestination({5, 0, 0}));
  EXPECT_TRUE(h.HasLog(LogType::Warning, "placed on a NavMesh"));

  // As a fighter starts running: enable, clear the path, set the destination.
  a->SetEnabled(true);
  EXPECT_TRUE(a->isOnNavMesh());
  a->ResetPath();
  ASSERT_TRUE(a->SetDestination({5, 0, 0}));
  h.RunFrames(20);
  const float x1 = a->transform()->position().x;
  EXPECT_GT(x1, -5 + 0.5f);

  a->SetIsStopped(true);
  h.RunFrames(10);
  const float x2 = a->transform()->position().x;
  h.RunFrames(10);
  EXPECT_NEAR(a->transform()->position().x, x2, 1e-4f) << "stopped";
  a->SetIsStopped(false);
  h.RunFrames(10);
  EXPECT_GT(a->transform()->position().x, x2 + 0.3f) << "goes on to the same destination";

  a->ResetPath();
  EXPECT_FALSE(a->hasPath());
  h.RunFrames(5);
  const float x3 = a->transform()->position().x;
  h.RunFrames(10);
  EXPECT_NEAR(a->transform()->position().x, x3, 1e-4f) << "no path, no walking";

  // Moved by other code: it carries on from there.
  ASSERT_TRUE(a->SetDestination({5, 0, 5}));
  a->transform()->SetPosition({5, 0, -5});
  h.Frame();
  EXPECT_NEAR(FlatDistance(a->transform()->position(), {5, 0, -5}), 0, 0.2f);
  EXPECT_TRUE(h.RunUntil([&] { return FlatDistance(a->transform()->position(), {5, 0, 5}) < 0.2f; }, 8));

  // Disabled or deactivated, it leaves the crowd and stays put.
  a->SetEnabled(false);
  EXPECT_FALSE(a->isOnNavMesh());
  a->SetEnabled(true);
  a->gameObject()->SetActive(false);
  EXPECT_FALSE(a->isOnNavMesh());
}

// A squad of six against six crossing the field with six standing fighters as obstacles.
std::vector<Vector3> ScriptedCrowdRun() {
  test::Harness run;
  MakeGround(30)->BuildNavMesh();
  for (int i = 0; i < 6; ++i) MakeObstacle({-1.5f + i * 0.6f, 0, -6.0f + i * 2.4f}, 0.6f);
  std::vector<NavMeshAgent*> agents;
  for (int i = 0; i < 12; ++i) {
    const float side = i < 6 ? -1.0f : 1.0f;
    NavMeshAgent* a = MakeAgent("a" + std::to_string(i), {side * 10, 0, -6.0f + (i % 6) * 2.4f});
    a->SetSpeed(3);
    a->SetRadius(0.7f);
    a->SetAcceleration(3.4028235e38f);
    a->SetAngularSpeed(360);
    a->SetObstacleAvoidanceType(ObstacleAvoidanceType::GoodQualityObstacleAvoidance);
    agents.push_back(a);
  }
  for (NavMeshAgent* a : agents) a->SetDestination(a->transform()->position() * -1.0f);
  std::vector<Vector3> trace;
  for (int frame = 0; frame < 240; ++frame) {
    run.Frame();
    if (frame % 40 == 39) {
      for (NavMeshAgent* a : agents) trace.push_back(a->transform()->position());
    }
  }
  return trace;
}

TEST(NavigationRuns, TheSameScriptGivesTheSamePositions) {
  const std::vector<Vector3> first = ScriptedCrowdRun();
  const std::vector<Vector3> second = ScriptedCrowdRun();
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i], second[i]) << "sample " << i;
  }
  // And they went somewhere: the first agent left its start at x −10.
  EXPECT_GT(first.back().x, -10 + 3);
}

}  // namespace
}  // namespace engine
