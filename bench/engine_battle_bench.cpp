// The battles' engine facilities: the Physics phase with a field of monsters and hero ranges,
// animators ticking, and a squad-sized crowd among carving obstacles.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/navigation/navigation.h"
#include "engine/physics/physics.h"
#include "engine/test/harness.h"

using namespace engine;

namespace {

constexpr int kHeroLayer = 7, kMonsterLayer = 8, kGroundLayer = 9;

// Counts what enters and leaves a hero's range.
struct RangeCounter : Component, ITriggerEnterHandler, ITriggerExitHandler {
  int inside = 0;
  void OnTriggerEnter(Collider& other) override { inside += other.gameObject()->layer() == kMonsterLayer; }
  void OnTriggerExit(Collider& other) override { inside -= other.gameObject()->layer() == kMonsterLayer; }
};

// 500 monster bodies walking ten lanes of a 60 m map past 20 heroes' range triggers, as a
// tower-defence wave does; each frame every monster steps on, and the Physics phase reports who
// entered and left each range. `bodies` false runs the same frame without colliders (the baseline).
// The monsters stand under one pool object, or at the scene's root as the battle places them.
void PhysicsField(benchmark::State& state, bool bodies, bool pooled = true) {
  test::Harness h;
  std::vector<Transform*> monsters;
  GameObject* pool = GameObject::Create("Pool");
  for (int i = 0; i < 500; ++i) {
    GameObject* m = GameObject::Create("Monster-" + std::to_string(i), pooled ? pool->transform() : nullptr);
    m->SetLayer(kMonsterLayer);
    m->transform()->SetPosition({-30.0f + (i / 10) * 1.2f, 0, -9.0f + (i % 10) * 2.0f});
    if (bodies) {
      auto* body = m->AddComponent<CapsuleCollider>();
      body->SetHeight(2);
      body->SetCenter({0, 0.9f, 0});
      body->SetRadius(0.6f);
    }
    monsters.push_back(m->transform());
  }
  std::vector<RangeCounter*> heroes;
  for (int i = 0; i < 20; ++i) {
    GameObject* hero = GameObject::Create("Hero-" + std::to_string(i));
    hero->SetLayer(kHeroLayer);
    hero->transform()->SetPosition({-27.0f + (i / 2) * 6.0f, 0, i % 2 ? 11.0f : -11.0f});
    GameObject* range = GameObject::Create("AttackCollider", hero->transform());
    if (bodies) {
      auto* trigger = range->AddComponent<SphereCollider>();
      trigger->SetRadius(3.5f);
      trigger->SetIsTrigger(true);
    }
    heroes.push_back(range->AddComponent<RangeCounter>());
  }
  h.RunFrames(2);
  std::vector<Vector3> starts;
  for (Transform* t : monsters) starts.push_back(t->position());
  float step = 3.0f / 60;  // 3 m/s at 60 frames a second
  for (auto _ : state) {
    for (Transform* t : monsters) {
      Vector3 p = t->localPosition();
      p.x += step;
      if (p.x > 30) p.x -= 60;
      t->SetLocalPosition(p);
    }
    h.Frame();
  }
  // Who stands in a range is read with the monsters back where they started: where the loop left
  // them depends on how many iterations the library chose to time, which any change of speed (a
  // build, another allocator, the load) moves.
  for (size_t i = 0; i < monsters.size(); ++i) monsters[i]->SetPosition(starts[i]);
  h.Frame();
  int inside = 0;
  for (RangeCounter* r : heroes) inside += r->inside;
  state.counters["monsters_in_ranges"] = inside;
}

void BM_PhysicsPhase_500MonsterCapsules_20HeroRanges(benchmark::State& state) { PhysicsField(state, true); }
BENCHMARK(BM_PhysicsPhase_500MonsterCapsules_20HeroRanges)->Unit(benchmark::kMicrosecond);

void BM_PhysicsPhase_500RootMonsterCapsules_20HeroRanges(benchmark::State& state) { PhysicsField(state, true, false); }
BENCHMARK(BM_PhysicsPhase_500RootMonsterCapsules_20HeroRanges)->Unit(benchmark::kMicrosecond);

void BM_PhysicsPhase_Baseline_SameFrameWithoutColliders(benchmark::State& state) { PhysicsField(state, false); }
BENCHMARK(BM_PhysicsPhase_Baseline_SameFrameWithoutColliders)->Unit(benchmark::kMicrosecond);

// One melee swing's query among the 500 bodies: a sphere of radius 2 on the Monster layer.
void BM_OverlapSphereAmong500Monsters(benchmark::State& state) {
  test::Harness h;
  for (int i = 0; i < 500; ++i) {
    GameObject* m = GameObject::Create("Monster");
    m->SetLayer(kMonsterLayer);
    m->transform()->SetPosition({-30.0f + (i / 10) * 1.2f, 0, -9.0f + (i % 10) * 2.0f});
    m->AddComponent<CapsuleCollider>()->SetRadius(0.6f);
  }
  Collider* hits[50];
  int n = 0;
  for (auto _ : state) {
    n = Physics::OverlapSphereNonAlloc({0, 0, 0}, 2, hits, 1 << kMonsterLayer, QueryTriggerInteraction::Collide);
    benchmark::DoNotOptimize(n);
  }
  state.counters["hits"] = n;
}
BENCHMARK(BM_OverlapSphereAmong500Monsters)->Unit(benchmark::kMicrosecond);

// 500 monsters on one override of the generic monster machine: walking, a tenth of them stunned
// and walking again in turn, and their shared die clip carrying one event per monster.
void BM_Animators_500(benchmark::State& state) {
  test::Harness h;
  auto walk = std::make_shared<AnimationClip>("Walk", 1, true);
  auto stun = std::make_shared<AnimationClip>("Stun", 1, true);
  auto die = std::make_shared<AnimationClip>("Die", 1, false);
  auto machine = AnimatorController::Create(
      "Monster",
      {{"Walk", AnimatorParameterType::Trigger}, {"Stun", AnimatorParameterType::Trigger},
       {"Die", AnimatorParameterType::Trigger}},
      {{"Walk", walk}, {"Stun", stun}, {"Die", die}},
      {{"", "Die", {{AnimatorConditionMode::If, "Die"}}, false, 1, 0, false},
       {"", "Stun", {{AnimatorConditionMode::If, "Stun"}}},
       {"", "Walk", {{AnimatorConditionMode::If, "Walk"}}}});
  auto orcWalk = std::make_shared<AnimationClip>("orc_walk", 1.3f, true);
  auto orcDie = std::make_shared<AnimationClip>("orc_die", 1.1f, false);
  auto orc = std::make_shared<AnimatorOverrideController>(machine);
  orc->SetOverride("Walk", orcWalk);
  orc->SetOverride("Die", orcDie);
  std::vector<Animator*> animators;
  for (int i = 0; i < 500; ++i) {
    GameObject* g = GameObject::Create("Monster-" + std::to_string(i));
    auto* a = g->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(orc);
    a->SetSpeed(1.0f + (i % 7) * 0.05f);
    orcDie->AddEvent({orcDie->length() * 0.5f, "OnDieAnimationEvent", g->name()}, g);
    animators.push_back(a);
  }
  h.RunFrames(2);
  int frame = 0;
  for (auto _ : state) {
    // Every frame five monsters are stunned and five others walk on.
    for (int k = 0; k < 5; ++k) {
      animators[static_cast<size_t>((frame * 5 + k) % 500)]->SetTrigger("Stun");
      animators[static_cast<size_t>((frame * 5 + k + 250) % 500)]->SetTrigger("Walk");
    }
    ++frame;
    h.Frame();
  }
  state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_Animators_500)->Unit(benchmark::kMicrosecond);

// Six against six on a 30 × 20 field: twelve running agents (the fighters' speed, radius,
// acceleration and good-quality avoidance) crossing to the far side and back, among twelve
// standing fighters' carving capsules. `moving` makes the obstacles sway 0.3 m every half second,
// so they carve again while the crowd walks.
void Crowd(benchmark::State& state, bool moving) {
  test::Harness h;
  GameObject* ground = GameObject::Create("Ground");
  ground->SetLayer(kGroundLayer);
  ground->transform()->SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->SetSize({30, 1, 20});
  ground->AddComponent<NavMeshSurface>()->BuildNavMesh();
  std::vector<NavMeshObstacle*> obstacles;
  for (int i = 0; i < 12; ++i) {
    GameObject* g = GameObject::Create("Standing-" + std::to_string(i));
    g->transform()->SetPosition({-4.0f + (i % 4) * 2.7f, 0, -7.0f + (i / 4) * 7.0f});
    auto* o = g->AddComponent<NavMeshObstacle>();
    o->SetShape(NavMeshObstacleShape::Capsule);
    o->SetHeight(2);
    o->SetCenter({0, 0.9f, 0});
    o->SetRadius(0.6f);
    o->SetCarving(true);
    o->SetCarveOnlyStationary(false);
    o->SetCarvingMoveThreshold(0.2f);
    obstacles.push_back(o);
  }
  std::vector<NavMeshAgent*> agents;
  std::vector<Vector3> goals;
  for (int i = 0; i < 12; ++i) {
    const float side = i < 6 ? -1.0f : 1.0f;
    GameObject* g = GameObject::Create("Running-" + std::to_string(i));
    g->transform()->SetPosition({side * 12, 0, -7.5f + (i % 6) * 3.0f});
    auto* a = g->AddComponent<NavMeshAgent>();
    a->SetSpeed(3);
    a->SetRadius(0.7f);
    a->SetHeight(2);
    a->SetAcceleration(3.4028235e38f);
    a->SetAngularSpeed(360);
    a->SetObstacleAvoidanceType(ObstacleAvoidanceType::GoodQualityObstacleAvoidance);
    agents.push_back(a);
    goals.push_back({-side * 12, 0, -7.5f + (5 - i % 6) * 3.0f});
    a->SetDestination(goals.back());
  }
  h.RunFrames(10);
  int frame = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < agents.size(); ++i) {
      Vector3 p = agents[i]->transform()->position();
      if (std::hypot(p.x - goals[i].x, p.z - goals[i].z) < 0.5f) {
        goals[i] = {-goals[i].x, 0, goals[i].z};
        agents[i]->SetDestination(goals[i]);
      }
    }
    if (moving && frame % 30 == 0) {
      const float sway = (frame / 30) % 2 ? 0.3f : -0.3f;
      for (NavMeshObstacle* o : obstacles) o->transform()->Translate({sway, 0, 0}, Space::World);
    }
    ++frame;
    h.Frame();
  }
}

void BM_Crowd_12Agents_12StandingObstacles(benchmark::State& state) { Crowd(state, false); }
BENCHMARK(BM_Crowd_12Agents_12StandingObstacles)->Unit(benchmark::kMicrosecond);

void BM_Crowd_12Agents_12ObstaclesCarvingWhileMoving(benchmark::State& state) { Crowd(state, true); }
BENCHMARK(BM_Crowd_12Agents_12ObstaclesCarvingWhileMoving)->Unit(benchmark::kMicrosecond);

}  // namespace
