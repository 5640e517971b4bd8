// Colliders placed by their object's world scale and rotation, the narrow phase, overlap queries
// and ray casts by mask, and trigger enter/exit on the Physics phase.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/media/camera.h"
#include "engine/physics/physics.h"
#include "engine/physics/shapes.h"
#include "engine/test/harness.h"

namespace engine {
namespace {

constexpr float kTol = 1e-4f;

void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, kTol) << what;
  EXPECT_NEAR(actual.y, expected.y, kTol) << what;
  EXPECT_NEAR(actual.z, expected.z, kTol) << what;
}

class PhysicsTest : public ::testing::Test {
 protected:
  test::Harness h;

  GameObject* At(const std::string& name, Vector3 p, int layer = 0, Transform* parent = nullptr) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform()->SetPosition(p);
    g->SetLayer(layer);
    return g;
  }
  SphereCollider* Sphere(const std::string& name, Vector3 p, float r, int layer = 0, bool trigger = false) {
    auto* c = At(name, p, layer)->AddComponent<SphereCollider>();
    c->SetRadius(r);
    c->SetIsTrigger(trigger);
    return c;
  }
};

std::vector<std::string> Names(const std::vector<Collider*>& cs) {
  std::vector<std::string> out;
  for (Collider* c : cs) out.push_back(c->gameObject()->name());
  return out;
}

// ---------------------------------------------------------------------------------------------
// Placement

TEST_F(PhysicsTest, CollidersFollowWorldScaleAndRotation) {
  struct Case {
    const char* what;
    std::function<Collider*()> make;
    Vector3 min, max;
  };
  const std::vector<Case> cases = {
      // Centre (0, 1, 0) scaled by 3 on y lands at y 3; the radius takes the largest axis: 0.5 × 3.
      {"sphere on a scaled object",
       [&] {
         GameObject* g = At("s", {1, 0, 0});
         g->transform()->SetLocalScale({2, 3, 1});
         auto* c = g->AddComponent<SphereCollider>();
         c->SetCenter({0, 1, 0});
         return c;
       },
       {-0.5f, 1.5f, -1.5f},
       {2.5f, 4.5f, 1.5f}},
      // The monster body at world scale 2: height 2 / 2, centre (0, 1/2 − 0.1, 0), radius 0.6 / 2 give a
      // world capsule of height 2 and radius 0.6 whose centre is at y 2 × 0.4 = 0.8: y from −0.2 to 1.8.
      {"monster body capsule",
       [&] {
         GameObject* g = At("m", {0, 0, 0});
         g->transform()->SetLocalScale({2, 2, 2});
         auto* c = g->AddComponent<CapsuleCollider>();
         c->SetHeight(2.0f / 2);
         c->SetCenter({0, 1.0f / 2 - 0.1f, 0});
         c->SetRadius(0.6f / 2);
         return c;
       },
       {-0.6f, -0.2f, -0.6f},
       {0.6f, 1.8f, 0.6f}},
      // Size (2, 1, 6) with z scaled by 0.5, turned 90° about y: the local z side (3 long) lies along x.
      {"box turned about y",
       [&] {
         GameObject* g = At("b", {0, 0, 0});
         g->transform()->SetLocalScale({1, 1, 0.5f});
         g->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
         auto* c = g->AddComponent<BoxCollider>();
         c->SetSize({2, 1, 6});
         return c;
       },
       {-1.5f, -0.5f, -1},
       {1.5f, 0.5f, 1}},
      // The range trigger of a hero at world scale 2: a child of local scale 1/2, so radius 3 is 3 world units.
      {"range trigger under a scaled hero",
       [&] {
         GameObject* hero = At("hero", {5, 0, 0});
         hero->transform()->SetLocalScale({2, 2, 2});
         GameObject* range = GameObject::Create("AttackCollider", hero->transform());
         range->transform()->SetLocalPosition({0, 0, 0});
         range->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
         auto* c = range->AddComponent<SphereCollider>();
         c->SetRadius(3);
         c->SetIsTrigger(true);
         return c;
       },
       {2, -3, -3},
       {8, 3, 3}},
      // A capsule along x: height 4 and radius 1 reach 2 either side on x.
      {"capsule along x",
       [&] {
         auto* c = At("cx", {0, 0, 0})->AddComponent<CapsuleCollider>();
         c->SetDirection(0);
         c->SetHeight(4);
         c->SetRadius(1);
         return c;
       },
       {-2, -1, -1},
       {2, 1, 1}},
      // Along z on an object scaled 2 on z: height 8 and radius 1 (the larger cross axis) reach 4 on z.
      {"capsule along z",
       [&] {
         GameObject* g = At("cz", {0, 0, 0});
         g->transform()->SetLocalScale({1, 0.5f, 2});
         auto* c = g->AddComponent<CapsuleCollider>();
         c->SetDirection(2);
         c->SetHeight(4);
         c->SetRadius(1);
         return c;
       },
       {-1, -1, -4},
       {1, 1, 4}},
  };
  for (const Case& c : cases) {
    Bounds b = c.make()->bounds();
    ExpectNear(b.min, c.min, c.what);
    ExpectNear(b.max, c.max, c.what);
  }
}

TEST_F(PhysicsTest, WorldMapAgreesWithTheTransform) {
  GameObject* parent = At("p", {1, 2, 3});
  parent->transform()->SetRotation(Quaternion::Euler(10, 40, 70));
  parent->transform()->SetLocalScale({1.5f, 2, 0.5f});
  GameObject* child = GameObject::Create("c", parent->transform());
  child->transform()->SetLocalPosition({0.3f, -1, 2});
  child->transform()->SetLocalRotation(Quaternion::Euler(-30, 5, 12));
  const physics::Affine m = physics::WorldAffine(child->transform());
  for (Vector3 p : {Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{0.5f, -2, 3}}) {
    ExpectNear(m.Point(p), child->transform()->TransformPoint(p), "point " + ToString(p));
  }
}

// ---------------------------------------------------------------------------------------------
// Narrow phase: distances worked by hand

TEST(PhysicsShapes, Distances) {
  physics::Affine identity;
  physics::Shape box = physics::MakeBox(identity, {0, 0, 0}, {2, 2, 2});  // half extents 1
  // A segment parallel to y at x 3: 2 from the face x = 1.
  EXPECT_NEAR(physics::SegmentBoxDistSq({3, -5, 0}, {3, 5, 0}, box), 4, kTol);
  // Along z at (2, 2): nearest to the edge x = y = 1, √2 away.
  EXPECT_NEAR(physics::SegmentBoxDistSq({2, 2, -5}, {2, 2, 5}, box), 2, kTol);
  // A segment through the box.
  EXPECT_NEAR(physics::SegmentBoxDistSq({-5, 0.5f, 0}, {5, 0.5f, 0}, box), 0, kTol);
  // A diagonal from (2, 3, 0) to (4, 1, 0): its nearest point to the corner region is (2.5, 2.5, 0)
  // against the edge (1, 1): (1.5² + 1.5²) = 4.5.
  EXPECT_NEAR(physics::SegmentBoxDistSq({2, 3, 0}, {4, 1, 0}, box), 4.5f, kTol);
  // Skew segments one apart in y.
  EXPECT_NEAR(physics::SegmentSegmentDistSq({0, 0, 0}, {2, 0, 0}, {1, 1, -1}, {1, 1, 1}), 1, kTol);
  // Parallel segments offset by (0, 0, 2) and overlapping on x.
  EXPECT_NEAR(physics::SegmentSegmentDistSq({0, 0, 0}, {4, 0, 0}, {2, 0, 2}, {6, 0, 2}), 4, kTol);
  // A point beyond a segment's end.
  EXPECT_NEAR(physics::PointSegmentDistSq({5, 4, 0}, {0, 0, 0}, {2, 0, 0}), 25, kTol);
  // A point off a turned box: 45° about y, half extents 1: the corner lies √2 out along x.
  physics::Affine turned;
  turned.col[0] = Quaternion::Euler(0, 45, 0) * Vector3::right();
  turned.col[1] = Vector3::up();
  turned.col[2] = Quaternion::Euler(0, 45, 0) * Vector3::forward();
  physics::Shape diamond = physics::MakeBox(turned, {0, 0, 0}, {2, 2, 2});
  EXPECT_NEAR(physics::PointBoxDistSq({3, 0, 0}, diamond), (3 - std::sqrt(2.0f)) * (3 - std::sqrt(2.0f)), 1e-3f);
}

TEST(PhysicsShapes, PairOverlaps) {
  physics::Affine I;
  auto at = [](Vector3 p) {
    physics::Affine m;
    m.t = p;
    return m;
  };
  auto sphere = [&](Vector3 p, float r) { return physics::MakeSphere(at(p), {}, r); };
  auto capsule = [&](Vector3 p, float r, float h) { return physics::MakeCapsule(at(p), {}, r, h, 1); };
  auto box = [&](Vector3 p, Vector3 s) { return physics::MakeBox(at(p), {}, s); };
  struct Case {
    const char* what;
    physics::Shape a, b;
    bool overlap;
  };
  const std::vector<Case> cases = {
      {"spheres touching", sphere({0, 0, 0}, 1), sphere({2, 0, 0}, 1), true},
      {"spheres apart", sphere({0, 0, 0}, 1), sphere({2.01f, 0, 0}, 1), false},
      {"sphere over a capsule's cap", sphere({0, 1.9f, 0}, 0.5f), capsule({0, 0, 0}, 0.5f, 3), true},  // cap centre y 1
      {"sphere past a capsule's cap", sphere({0, 2.1f, 0}, 0.5f), capsule({0, 0, 0}, 0.5f, 3), false},
      {"capsules side by side", capsule({0, 0, 0}, 0.6f, 2), capsule({1.2f, 0.5f, 0}, 0.6f, 2), true},
      {"capsules apart", capsule({0, 0, 0}, 0.6f, 2), capsule({1.25f, 0, 0}, 0.6f, 2), false},
      {"sphere against a box edge", sphere({2, 2, 0}, 1.5f), box({0, 0, 0}, {2, 2, 2}), true},  // √2 < 1.5
      {"sphere off a box edge", sphere({2, 2, 0}, 1.4f), box({0, 0, 0}, {2, 2, 2}), false},
      {"capsule standing on a box", capsule({0, 1, 0}, 0.5f, 2), box({0, -0.5f, 0}, {10, 1, 10}), true},
      {"capsule above a box", capsule({0, 1.1f, 0}, 0.5f, 2), box({0, -0.5f, 0}, {10, 1, 10}), false},
      {"boxes overlapping", box({0, 0, 0}, {2, 2, 2}), box({1.5f, 1.5f, 0}, {2, 2, 2}), true},
      {"boxes apart", box({0, 0, 0}, {2, 2, 2}), box({2.5f, 0, 0}, {2, 2, 2}), false},
  };
  (void)I;
  for (const Case& c : cases) {
    EXPECT_EQ(physics::Overlap(c.a, c.b), c.overlap) << c.what;
    EXPECT_EQ(physics::Overlap(c.b, c.a), c.overlap) << c.what << " (swapped)";
  }
  // A box turned 45° reaches √2 along x: a sphere at x 1.9 of radius 0.5 touches it, a box-box test
  // against an unturned box there too.
  physics::Affine turned;
  turned.col[0] = Quaternion::Euler(0, 45, 0) * Vector3::right();
  turned.col[2] = Quaternion::Euler(0, 45, 0) * Vector3::forward();
  physics::Shape diamond = physics::MakeBox(turned, {}, {2, 2, 2});
  EXPECT_TRUE(physics::Overlap(sphere({1.9f, 0, 0}, 0.5f), diamond));
  EXPECT_FALSE(physics::Overlap(sphere({2.0f, 0, 0}, 0.5f), diamond));
  EXPECT_TRUE(physics::Overlap(box({2.3f, 0, 0}, {2, 2, 2}), diamond));
  EXPECT_FALSE(physics::Overlap(box({2.5f, 0, 0}, {2, 2, 2}), diamond));
}

TEST(PhysicsShapes, OneSphereAgainstFourCapsulesAtOnce) {
  auto at = [](Vector3 p) {
    physics::Affine m;
    m.t = p;
    return m;
  };
  auto round = [](const physics::Shape& s) { return physics::Round{s.a, s.b, s.radius, s.kind}; };
  auto sphere = [&](Vector3 p, float r) { return round(physics::MakeSphere(at(p), {}, r)); };
  // Standing up at the origin.
  auto capsule = [&](float r, float h) { return round(physics::MakeCapsule(at({}), {}, r, h, 1)); };
  struct Case {
    const char* what;
    physics::Round sphere, capsule;
    bool overlap;
  };
  const std::vector<Case> cases = {
      {"over the upper cap", sphere({0, 1.9f, 0}, 0.5f), capsule(0.5f, 3), true},  // its centre at y 1: 0.9 away
      {"past the upper cap", sphere({0, 2.1f, 0}, 0.5f), capsule(0.5f, 3), false},
      {"beside the side", sphere({1.4f, 0.3f, 0}, 0.5f), capsule(1, 4), true},  // 1.4 from the segment
      {"off the side", sphere({1.6f, 0.3f, 0}, 0.5f), capsule(1, 4), false},
      {"beside a capsule of no segment", sphere({0, 0, 1.4f}, 0.5f), capsule(1, 2), true},  // a ball of radius 1
      {"off a capsule of no segment", sphere({0, 0, 1.6f}, 0.5f), capsule(1, 2), false},
      {"past the lower cap", sphere({0, -2.4f, 0}, 0.5f), capsule(0.5f, 3), false},  // 1.4 from y -1
      {"on the segment", sphere({0, 0.2f, 0}, 0.1f), capsule(0.5f, 3), true},
  };
  // Each case's sphere against its capsule in one lane and the next cases' capsules in the others,
  // the lane of its own capsule turning round.
  for (size_t i = 0; i < cases.size(); ++i) {
    const physics::Round* capsules[4];
    for (size_t lane = 0; lane < 4; ++lane) capsules[(i + lane) % 4] = &cases[(i + lane) % cases.size()].capsule;
    const unsigned touch = physics::OverlapSphereCapsules4(cases[i].sphere, capsules);
    EXPECT_EQ(((touch >> (i % 4)) & 1) != 0, cases[i].overlap) << cases[i].what;
    EXPECT_EQ(physics::OverlapRound(cases[i].sphere, cases[i].capsule), cases[i].overlap)
        << cases[i].what << " (one by one)";
    for (size_t lane = 0; lane < 4; ++lane) {
      EXPECT_EQ(((touch >> lane) & 1) != 0, physics::OverlapRound(cases[i].sphere, *capsules[lane])) << cases[i].what;
    }
  }
  // Spheres stepping through the surface a float at a time find it where the test of one pair
  // finds it, to the last bit: capsules of many sizes and turns, each with spheres whose centres
  // are put on the surface (worked in double) from many sides and then moved a few floats along x.
  uint32_t seed = 12345;
  auto random = [&](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;  // the common 32-bit LCG
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / 16777216.0f;
  };
  std::vector<physics::Round> bodies;
  std::vector<std::vector<physics::Round>> nears;
  for (int config = 0; config < 100; ++config) {
    const physics::Round body{{random(-5, 5), random(0, 1), random(-5, 5)},
                              {random(-5, 5), random(0, 3), random(-5, 5)},
                              random(0.2f, 1),
                              physics::Shape::Kind::Capsule};
    const float radius = random(0.1f, 3);
    // A point of the segment, and a way out of it (its own length kept off the surface's plane).
    const double u = random(0, 1);
    const double qx = body.a.x + u * (body.b.x - body.a.x), qy = body.a.y + u * (body.b.y - body.a.y),
                 qz = body.a.z + u * (body.b.z - body.a.z);
    double dx = random(-1, 1), dy = random(-1, 1), dz = random(-1, 1);
    const double ax = body.b.x - body.a.x, ay = body.b.y - body.a.y, az = body.b.z - body.a.z;
    const double along = (dx * ax + dy * ay + dz * az) / (ax * ax + ay * ay + az * az);
    dx -= along * ax, dy -= along * ay, dz -= along * az;  // across the segment, so q stays nearest
    const double scale = (radius + body.radius) / std::sqrt(dx * dx + dy * dy + dz * dz);
    float x = static_cast<float>(qx + dx * scale);
    for (int i = 0; i < 8; ++i) x = std::nextafter(x, -100.0f);
    std::vector<physics::Round> near;
    for (; near.size() < 16; x = std::nextafter(x, 100.0f)) {
      near.push_back(sphere({x, static_cast<float>(qy + dy * scale), static_cast<float>(qz + dz * scale)}, radius));
    }
    bodies.push_back(body);
    nears.push_back(std::move(near));
  }
  // Each sphere against its own capsule in one lane (turning round) and three others.
  size_t touching = 0, tested = 0;
  for (size_t config = 0; config < bodies.size(); ++config) {
    for (size_t i = 0; i < nears[config].size(); ++i) {
      const physics::Round* capsules[4];
      for (size_t lane = 0; lane < 4; ++lane) capsules[(i + lane) % 4] = &bodies[(config + lane) % bodies.size()];
      const unsigned touch = physics::OverlapSphereCapsules4(nears[config][i], capsules);
      for (size_t lane = 0; lane < 4; ++lane) {
        ASSERT_EQ(((touch >> lane) & 1) != 0, physics::OverlapRound(nears[config][i], *capsules[lane]))
            << "capsule " << config << ", sphere " << i << ", lane " << lane;
      }
      touching += (touch >> (i % 4)) & 1;
      ++tested;
    }
  }
  EXPECT_GT(touching, 0u) << "some touch";
  EXPECT_LT(touching, tested) << "and some do not";
}

// The bounds and the exact test in lanes give, to the last bit, what the bounds of the shapes made
// whole and the one-pair test give: capsules of many turns, sizes and places, and spheres stepping
// a float at a time past the far side of the capsule's bounds along x, level with the end there
// (where the bounds and the surface are both within a few floats).
TEST(PhysicsShapes, BoundsAndOverlapOfOneSphereAgainstFourCapsulesAtOnce) {
  uint32_t seed = 777;
  auto random = [&](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;  // the common 32-bit LCG
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / 16777216.0f;
  };
  auto round = [](const physics::Shape& s) { return physics::Round{s.a, s.b, s.radius, s.kind}; };
  std::vector<physics::Shape> capsules;
  for (int config = 0; config < 60; ++config) {
    physics::Affine m;
    const Quaternion q = Quaternion::Euler(random(-180, 180), random(-180, 180), random(-180, 180));
    const Vector3 scale{random(0.5f, 2), random(0.5f, 2), random(0.5f, 2)};
    const Vector3 axes[3] = {q * Vector3::right() * scale.x, q * Vector3::up() * scale.y,
                             q * Vector3::forward() * scale.z};
    for (int i = 0; i < 3; ++i) m.col[i] = axes[i];
    m.t = {random(-20, 20), random(-2, 2), random(-20, 20)};
    capsules.push_back(physics::MakeCapsule(m, {random(-1, 1), random(-1, 1), random(-1, 1)}, random(0.2f, 1),
                                            random(0.5f, 4), config % 3));
  }
  size_t boundsAlone = 0, both = 0, tested = 0;
  for (size_t config = 0; config < capsules.size(); ++config) {
    const physics::Shape& c = capsules[config];
    const Vector3 end = c.a.x > c.b.x ? c.a : c.b;
    const float radius = random(0.1f, 3);
    float x = c.max.x + radius;
    for (int i = 0; i < 8; ++i) x = std::nextafter(x, -100.0f);
    for (int i = 0; i < 16; ++i, x = std::nextafter(x, 100.0f)) {
      physics::Affine at;
      at.t = {x, end.y, end.z};
      const physics::Shape sphere = physics::MakeSphere(at, {}, radius);
      // Its own capsule in one lane (turning round), three others in the rest.
      physics::Round lanes[4];
      const physics::Shape* shapes[4];
      const physics::Round* rounds[4];
      for (size_t lane = 0; lane < 4; ++lane) {
        const size_t w = (i + lane) % 4;
        shapes[w] = &capsules[(config + lane) % capsules.size()];
        lanes[w] = round(*shapes[w]);
        rounds[w] = &lanes[w];
      }
      const unsigned touch = physics::TouchSphereCapsules4(round(sphere), sphere.min, sphere.max, rounds);
      for (size_t lane = 0; lane < 4; ++lane) {
        const bool bounds = physics::BoundsOverlap(sphere, *shapes[lane]);
        const bool overlap = physics::OverlapRound(round(sphere), lanes[lane]);
        ASSERT_EQ(((touch >> lane) & 1) != 0, bounds && overlap)
            << "capsule " << config << ", step " << i << ", lane " << lane;
      }
      const size_t own = i % 4;
      boundsAlone += physics::BoundsOverlap(sphere, c) && !physics::OverlapRound(round(sphere), lanes[own]);
      both += ((touch >> own) & 1) != 0;
      ++tested;
    }
  }
  EXPECT_GT(both, 0u) << "some touch";
  EXPECT_GT(boundsAlone, 0u) << "some bounds touch where the capsule does not";
  EXPECT_LT(both + boundsAlone, tested) << "and some bounds do not";
}

// ---------------------------------------------------------------------------------------------
// Queries

TEST_F(PhysicsTest, OverlapSphereByMaskAndTriggerOptionInCreationOrder) {
  // Created out of position order, so that creation order shows in the results.
  Sphere("far monster", {2.5f, 0, 0}, 0.5f, 8);  // touches a radius-2 query at the origin
  Sphere("hero", {1, 0, 0}, 0.5f, 7);
  Sphere("near monster", {0.5f, 0, 0}, 0.5f, 8);
  Sphere("range", {0, 0, 0}, 3, 8, true);
  Sphere("outside monster", {3.1f, 0, 0}, 0.5f, 8);
  GameObject* off = Sphere("inactive monster", {0, 0, 0}, 0.5f, 8)->gameObject();
  off->SetActive(false);
  Sphere("disabled monster", {0, 0, 0}, 0.5f, 8)->SetEnabled(false);

  struct Case {
    const char* what;
    int mask;
    QueryTriggerInteraction triggers;
    bool global;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"monsters with triggers", 1 << 8, QueryTriggerInteraction::Collide, true,
       {"far monster", "near monster", "range"}},
      {"monsters without triggers", 1 << 8, QueryTriggerInteraction::Ignore, true, {"far monster", "near monster"}},
      {"heroes and monsters", (1 << 7) | (1 << 8), QueryTriggerInteraction::Collide, true,
       {"far monster", "hero", "near monster", "range"}},
      {"global option on", 1 << 8, QueryTriggerInteraction::UseGlobal, true, {"far monster", "near monster", "range"}},
      {"global option off", 1 << 8, QueryTriggerInteraction::UseGlobal, false, {"far monster", "near monster"}},
      {"ground only", 1 << 9, QueryTriggerInteraction::Collide, true, {}},
  };
  for (const Case& c : cases) {
    Physics::SetQueriesHitTriggers(c.global);
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 2, c.mask, c.triggers)), c.expected) << c.what;
  }
  Physics::SetQueriesHitTriggers(true);

  // The buffer form fills as many as fit and leaves the rest alone.
  Collider* buffer[2] = {nullptr, nullptr};
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 2, buffer, 1 << 8, QueryTriggerInteraction::Collide), 2);
  EXPECT_EQ(buffer[0]->gameObject()->name(), "far monster");
  EXPECT_EQ(buffer[1]->gameObject()->name(), "near monster");
}

TEST_F(PhysicsTest, QueriesSeeTransformsWhereTheyStandNow) {
  SphereCollider* m = Sphere("monster", {10, 0, 0}, 0.5f, 8);
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1, 1 << 8).empty());
  m->transform()->SetPosition({0.8f, 0, 0});
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1, 1 << 8).size(), 1u) << "no frame needed after a move";
}

TEST_F(PhysicsTest, RayCasts) {
  auto* ground = At("ground", {0, -0.5f, 0}, 9)->AddComponent<BoxCollider>();
  ground->SetSize({100, 1, 100});
  auto* sphere = Sphere("sphere", {0, 0, 10}, 1, 8);
  auto* capsule = At("capsule", {0, 0, 20}, 8)->AddComponent<CapsuleCollider>();
  capsule->SetRadius(0.5f);
  capsule->SetHeight(3);  // segment from y −1 to 1
  Sphere("trigger", {0, 5, 0}, 1, 8, true);

  struct Case {
    const char* what;
    Vector3 origin, dir;
    int mask;
    QueryTriggerInteraction triggers;
    const char* hit;  // nullptr: no hit
    float distance;
    Vector3 normal;
  };
  const std::vector<Case> cases = {
      {"down onto the ground", {3, 10, 4}, {0, -1, 0}, 1 << 9, QueryTriggerInteraction::UseGlobal, "ground", 10, {0, 1, 0}},
      {"ground masked out", {3, 10, 4}, {0, -1, 0}, 1 << 8, QueryTriggerInteraction::UseGlobal, nullptr, 0, {}},
      {"sphere head on", {0, 0, 0}, {0, 0, 1}, 1 << 8, QueryTriggerInteraction::UseGlobal, "sphere", 9, {0, 0, -1}},
      {"capsule side", {-5, 0.5f, 20}, {1, 0, 0}, 1 << 8, QueryTriggerInteraction::UseGlobal, "capsule", 4.5f, {-1, 0, 0}},
      // At y 1.4 the ray meets the top cap (centre y 1): x = −√(0.25 − 0.16) = −0.3.
      {"capsule cap", {-5, 1.4f, 20}, {1, 0, 0}, 1 << 8, QueryTriggerInteraction::UseGlobal, "capsule", 4.7f, {-0.6f, 0.8f, 0}},
      {"trigger hit", {0, 10, 0}, {0, -1, 0}, 1 << 8, QueryTriggerInteraction::Collide, "trigger", 4, {0, 1, 0}},
      {"trigger ignored", {0, 10, 0}, {0, -1, 0}, (1 << 8) | (1 << 9), QueryTriggerInteraction::Ignore, "ground", 10, {0, 1, 0}},
      {"from inside the sphere", {0, 0, 10}, {0, 0, 1}, 1 << 8, QueryTriggerInteraction::UseGlobal, "capsule", 9.5f, {0, 0, -1}},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    bool any = Physics::Raycast(Ray(c.origin, c.dir), hit, Mathf::Infinity, c.mask, c.triggers);
    ASSERT_EQ(any, c.hit != nullptr) << c.what;
    if (!any) continue;
    EXPECT_EQ(hit.collider->gameObject()->name(), c.hit) << c.what;
    EXPECT_NEAR(hit.distance, c.distance, kTol) << c.what;
    ExpectNear(hit.normal, c.normal, c.what);
    ExpectNear(hit.point, c.origin + c.dir.normalized() * c.distance, c.what);
  }
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 8.9f, 1 << 8)) << "beyond the maximum distance";
  (void)sphere;
}

TEST_F(PhysicsTest, ScreenPointRayFindsTheGround) {
  auto* ground = At("ground", {0, -0.5f, 0}, 9)->AddComponent<BoxCollider>();
  ground->SetSize({100, 1, 100});
  GameObject* cam = At("camera", {0, 10, 0});
  cam->SetTag("MainCamera");
  cam->transform()->SetRotation(Quaternion::Euler(90, 0, 0));  // looking straight down
  Camera* camera = cam->AddComponent<Camera>();
  RaycastHit hit;
  Vector3 centre{camera->pixelWidth() / 2.0f, camera->pixelHeight() / 2.0f, 0};
  ASSERT_TRUE(Physics::Raycast(camera->ScreenPointToRay(centre), hit, Mathf::Infinity, 1 << 9));
  ExpectNear(hit.point, {0, 0, 0}, "the point under the screen's centre");
  EXPECT_FALSE(Physics::Raycast(camera->ScreenPointToRay(centre), hit, Mathf::Infinity, 1 << 8));
}

// ---------------------------------------------------------------------------------------------
// Triggers

// Records what reaches its object, as "enter other" / "exit other".
class Recorder : public Component, public ITriggerEnterHandler, public ITriggerExitHandler {
 public:
  std::vector<std::string>* log = nullptr;
  std::function<void(Collider&)> onEnter;
  void OnTriggerEnter(Collider& other) override {
    log->push_back(name() + " enter " + other.gameObject()->name());
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit(Collider& other) override { log->push_back(name() + " exit " + other.gameObject()->name()); }
};

class TriggerTest : public PhysicsTest {
 protected:
  std::vector<std::string> log;
  Recorder* Watch(Collider* trigger) {
    auto* r = trigger->gameObject()->AddComponent<Recorder>();
    r->log = &log;
    return r;
  }
  std::vector<std::string> Frame() {
    log.clear();
    h.Frame();
    return log;
  }

  // Triggers in a row and monsters walking past them both ways: the sweep must find exactly the
  // pairs a plain all-pairs test finds, and report them in the same order.
  struct Crowd {
    int triggers;
    int monsters;
    float spacing;
    float end;    // a monster walking past it comes back 6 units before the first trigger
    bool ground;  // a wide box on another layer that every trigger stands in
    float forward = 0.7f, back = 0.45f;  // a step of the odd monsters along +x, of the even ones along -x
    float drift = 0;                     // a step of the triggers along z (the odd ones the other way)
    int steps = 30;
    bool capsules = false;  // monsters standing capsules of height 2 (as near as spheres at their height)
  };
  void CheckAgainstBruteForce(const Crowd& c);

  // A range of radius 1 at the origin, watched, and a capsule "bar" of radius 0.25 and height 4
  // standing up on layer 8 where given; then changes, each followed by the query of the range's
  // sphere and the next frame's events.
  struct ShapeStep {
    const char* what;
    std::function<void()> change;
    std::vector<std::string> events;
    bool inside;
  };
  CapsuleCollider* RangeAndBar(Vector3 at, Transform* parent = nullptr) {
    Watch(Sphere("range", {0, 0, 0}, 1, 0, true));
    GameObject* g = GameObject::Create("bar", parent);
    g->transform()->SetPosition(at);
    g->SetLayer(8);
    auto* bar = g->AddComponent<CapsuleCollider>();
    bar->SetRadius(0.25f);
    bar->SetHeight(4);
    return bar;
  }
  void CheckShapeSteps(const std::vector<ShapeStep>& steps) {
    EXPECT_EQ(Frame(), std::vector<std::string>{});
    for (const ShapeStep& s : steps) {
      s.change();
      const std::vector<std::string> inside = s.inside ? std::vector<std::string>{"bar"} : std::vector<std::string>{};
      EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1, 1 << 8)), inside) << s.what << ": the query";
      EXPECT_EQ(Frame(), s.events) << s.what;
    }
  }
};

using Lines = std::vector<std::string>;

TEST_F(TriggerTest, EnterStayExitOnThePhysicsPhase) {
  Watch(Sphere("range", {0, 0, 0}, 2, 0, true));
  SphereCollider* m = Sphere("monster", {5, 0, 0}, 0.5f, 8);
  EXPECT_EQ(Frame(), Lines{});
  m->transform()->SetPosition({2.4f, 0, 0});
  EXPECT_TRUE(log.empty()) << "nothing happens until the next Physics phase";
  EXPECT_EQ(Frame(), Lines{"range enter monster"});
  m->transform()->SetPosition({1, 0, 0});
  EXPECT_EQ(Frame(), Lines{}) << "staying inside is silent";
  m->transform()->SetPosition({2.6f, 0, 0});
  EXPECT_EQ(Frame(), Lines{"range exit monster"});
  EXPECT_EQ(Frame(), Lines{});
}

TEST_F(TriggerTest, DeactivatingOrDestroyingDropsThePairWithoutExit) {
  struct Case {
    const char* what;
    std::function<void(Collider* trigger, Collider* monster)> drop, restore;
    Lines afterRestore;
  };
  const std::vector<Case> cases = {
      {"monster deactivated", [](Collider*, Collider* m) { m->gameObject()->SetActive(false); },
       [](Collider*, Collider* m) { m->gameObject()->SetActive(true); }, {"range enter monster"}},
      {"monster collider disabled", [](Collider*, Collider* m) { m->SetEnabled(false); },
       [](Collider*, Collider* m) { m->SetEnabled(true); }, {"range enter monster"}},
      {"trigger deactivated", [](Collider* t, Collider*) { t->gameObject()->SetActive(false); },
       [](Collider* t, Collider*) { t->gameObject()->SetActive(true); }, {"range enter monster"}},
      {"trigger flag cleared", [](Collider* t, Collider*) { t->SetIsTrigger(false); },
       [](Collider* t, Collider*) { t->SetIsTrigger(true); }, {"range enter monster"}},
      {"monster destroyed", [](Collider*, Collider* m) { Destroy(m->gameObject()); }, nullptr, {}},
  };
  float x = 0;
  for (const Case& c : cases) {
    x += 100;  // each case far from the others
    Collider* trigger = Sphere("range", {x, 0, 0}, 2, 0, true);
    Watch(trigger);
    Collider* monster = Sphere("monster", {x + 1, 0, 0}, 0.5f, 8);
    EXPECT_EQ(Frame(), Lines{"range enter monster"}) << c.what;
    c.drop(trigger, monster);
    EXPECT_EQ(Frame(), Lines{}) << c.what << ": no exit";
    EXPECT_EQ(Frame(), Lines{}) << c.what;
    if (c.restore) {
      c.restore(trigger, monster);
      EXPECT_EQ(Frame(), c.afterRestore) << c.what << ": overlapping again is a new enter";
    }
  }
}

TEST_F(TriggerTest, ABodyTurnedResizedOrScaledWhereItStandsIsShapedAnew) {
  // The bar at x 2.5: its segment from y -1.75 to 1.75, 2.5 away (more than 1 + 0.25).
  CapsuleCollider* bar = RangeAndBar({2.5f, 0, 0});
  CheckShapeSteps({
      // Laid along x: the segment from x 0.75 to 4.25, 0.75 away (within 1.25).
      {"turned", [&] { bar->transform()->SetRotation(Quaternion::Euler(0, 0, 90)); }, {"range enter bar"}, true},
      // Height 2: the segment from 1.75 to 3.25 (half of it 1 - 0.25), 1.75 away.
      {"shortened", [&] { bar->SetHeight(2); }, {"range exit bar"}, false},
      // Scaled by 2: height 4 and radius 0.5, the segment from 1 to 4, 1 away (within 1.5).
      {"scaled",
       [&] {
         bar->transform()->SetLocalScale({2, 2, 2});
       },
       {"range enter bar"},
       true},
      // Radius 0.1 (scaled 0.2): the segment from 0.7 to 4.3, 0.7 away (within 1.2).
      {"thinned", [&] { bar->SetRadius(0.1f); }, {}, true},
      // Centre moved 3 up in its own space (6 along world -x once turned and scaled): x from -5.3 to -1.7.
      {"centre moved",
       [&] {
         bar->SetCenter({0, 3, 0});
       },
       {"range exit bar"},
       false},
  });
}

TEST_F(TriggerTest, ABodyUnderAParentFollowsWhatIsAboveIt) {
  // The bar standing up under an arm at x 2.5, 2.5 away.
  GameObject* arm = At("arm", {2.5f, 0, 0});
  GameObject* base = At("base", {0, 0, 0});
  GameObject* otherArm = At("other arm", {0, 0, 2.5f}, 0, base->transform());
  CapsuleCollider* bar = RangeAndBar({2.5f, 0, 0}, arm->transform());
  CheckShapeSteps({
      // Laid along x: the segment from x 0.75 to 4.25, 0.75 away (within 1.25).
      {"arm turned", [&] { arm->transform()->SetRotation(Quaternion::Euler(0, 0, 90)); }, {"range enter bar"}, true},
      // Halved: radius 0.125 and the segment from 1.625 to 3.375, 1.625 away (more than 1.125).
      {"arm scaled",
       [&] {
         arm->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
       },
       {"range exit bar"},
       false},
      // The segment from 0.625 to 2.375.
      {"arm moved",
       [&] {
         arm->transform()->SetPosition({1.5f, 0, 0});
       },
       {"range enter bar"},
       true},
      // Standing up at z 2.5 under the other arm, 2.5 away.
      {"bar moved under the other arm",
       [&] { bar->transform()->SetParent(otherArm->transform(), false); },
       {"range exit bar"},
       false},
      // Laid along z: the segment from z 0.75 to 4.25.
      {"other arm turned",
       [&] { otherArm->transform()->SetLocalRotation(Quaternion::Euler(90, 0, 0)); },
       {"range enter bar"},
       true},
      // Three times as large: the other arm at z 7.5, radius 0.75 and the segment from 2.25 to 12.75.
      {"base scaled",
       [&] {
         base->transform()->SetLocalScale({3, 3, 3});
       },
       {"range exit bar"},
       false},
  });
}

TEST_F(TriggerTest, AnEarlierBodyLeavingOrComingLeavesTheOtherPairsSilent) {
  // Two overlapping ranges, A made first, and three monsters inside both; then something changes
  // among the earlier made ones, and later it comes back.
  struct Case {
    const char* what;
    std::function<void(Collider*a, Collider*m1)> change, restore;
    Lines afterChange, afterRestore;
  };
  const std::vector<Case> cases = {
      {"first monster disabled",
       [](Collider*, Collider* m1) { m1->SetEnabled(false); },
       [](Collider*, Collider* m1) { m1->SetEnabled(true); },
       {},
       {"A enter m1", "B enter m1"}},
      {"range A deactivated",
       [](Collider* a, Collider*) { a->gameObject()->SetActive(false); },
       [](Collider* a, Collider*) { a->gameObject()->SetActive(true); },
       {},
       {"A enter B", "A enter m1", "A enter m2", "A enter m3", "B enter A"}},
      // B keeps its pair with A, which stays a body.
      {"range A's trigger flag cleared",
       [](Collider* a, Collider*) { a->SetIsTrigger(false); },
       [](Collider* a, Collider*) { a->SetIsTrigger(true); },
       {},
       {"A enter B", "A enter m1", "A enter m2", "A enter m3"}},
      {"a monster made",
       [](Collider* a, Collider*) {
         auto* m = GameObject::Create("m0")->AddComponent<SphereCollider>();
         m->transform()->SetPosition(a->transform()->position());
       },
       nullptr,
       {"A enter m0", "B enter m0"},
       {}},
  };
  float x = 0;
  for (const Case& c : cases) {
    x += 100;  // each case far from the others
    Collider* a = Sphere("A", {x, 0, 0}, 2, 0, true);
    Collider* b = Sphere("B", {x + 0.5f, 0, 0}, 2, 0, true);
    Watch(a);
    Watch(b);
    Collider* m1 = Sphere("m1", {x + 1, 0, 0}, 0.5f, 8);
    Sphere("m2", {x + 1.2f, 0, 0}, 0.5f, 8);
    Sphere("m3", {x - 1, 0, 0}, 0.5f, 8);
    EXPECT_EQ(Frame(), (Lines{"A enter B", "A enter m1", "A enter m2", "A enter m3", "B enter A", "B enter m1",
                              "B enter m2", "B enter m3"}))
        << c.what;
    c.change(a, m1);
    EXPECT_EQ(Frame(), c.afterChange) << c.what;
    EXPECT_EQ(Frame(), Lines{}) << c.what;
    if (c.restore) {
      c.restore(a, m1);
      EXPECT_EQ(Frame(), c.afterRestore) << c.what;
    }
  }
}

TEST_F(TriggerTest, EventsComeExitsFirstThenByCreationOrder) {
  Collider* b = Sphere("range B", {10, 0, 0}, 2, 0, true);
  Collider* a = Sphere("range A", {0, 0, 0}, 2, 0, true);
  Watch(a);
  Watch(b);
  SphereCollider* m2 = Sphere("m2", {1, 0, 0}, 0.5f, 8);
  SphereCollider* m1 = Sphere("m1", {11, 0, 0}, 0.5f, 8);
  SphereCollider* m3 = Sphere("m3", {-1, 0, 0}, 0.5f, 8);
  EXPECT_EQ(Frame(), (Lines{"range B enter m1", "range A enter m2", "range A enter m3"}));
  m2->transform()->SetPosition({9, 0, 0});  // from A to B
  m1->transform()->SetPosition({20, 0, 0});
  m3->transform()->SetPosition({9.5f, 0, 0});  // from A to B
  EXPECT_EQ(Frame(), (Lines{"range B exit m1", "range A exit m2", "range A exit m3", "range B enter m2",
                            "range B enter m3"}));
}

TEST_F(TriggerTest, TriggersPairWithTriggersButNotWithTheirOwnBody) {
  GameObject* hero = At("hero", {0, 0, 0}, 7);
  hero->AddComponent<CapsuleCollider>();
  GameObject* range = GameObject::Create("range", hero->transform());
  auto* own = range->AddComponent<SphereCollider>();
  own->SetRadius(3);
  own->SetIsTrigger(true);
  Watch(own);
  Collider* other = Sphere("other range", {2.5f, 0, 0}, 2, 0, true);  // touches the hero's capsule
  Watch(other);
  EXPECT_EQ(Frame(), (Lines{"range enter other range", "other range enter hero", "other range enter range"}));
}

TEST_F(TriggerTest, AHandlerThatRemovesAMonsterStopsItsOtherEnters) {
  // A goal point takes the monster off the map while a hero's range would also see it enter.
  Collider* goal = Sphere("goal", {0, 0, 0}, 1, 0, true);
  Recorder* r = Watch(goal);
  Watch(Sphere("range", {4.2f, 0, 0}, 2.5f, 0, true));  // clear of the goal, reaching the monster
  r->onEnter = [](Collider& monster) { monster.gameObject()->SetActive(false); };
  Sphere("monster", {1.4f, 0, 0}, 0.5f, 8);
  EXPECT_EQ(Frame(), Lines{"goal enter monster"});
  EXPECT_EQ(Frame(), Lines{});
}

void TriggerTest::CheckAgainstBruteForce(const Crowd& c) {
  std::vector<Collider*> triggers;
  std::vector<Collider*> monsters;
  for (int i = 0; i < c.triggers; ++i)
    triggers.push_back(Sphere("t" + std::to_string(i), {i * 6.0f, 0, 0}, 2.5f, 0, true));
  for (Collider* t : triggers) Watch(t);
  if (c.ground) At("ground", {30, 0, 0}, 9)->AddComponent<BoxCollider>()->SetSize({200, 1, 20});
  for (int i = 0; i < c.monsters; ++i) {
    const std::string name = "m" + std::to_string(i);
    const Vector3 at{-5.0f + i * c.spacing, 0, 0};
    if (c.capsules) {
      auto* capsule = At(name, at, 8)->AddComponent<CapsuleCollider>();
      capsule->SetRadius(0.3f);
      capsule->SetHeight(2);
      monsters.push_back(capsule);
    } else {
      monsters.push_back(Sphere(name, at, 0.3f, 8));
    }
  }
  std::vector<std::vector<bool>> inside(triggers.size(), std::vector<bool>(monsters.size(), false));
  for (int step = 0; step < c.steps; ++step) {
    Lines expected;
    Lines enters;
    for (size_t t = 0; t < triggers.size(); ++t) {
      if (c.ground && step == 0) enters.push_back(triggers[t]->gameObject()->name() + " enter ground");
      for (size_t m = 0; m < monsters.size(); ++m) {
        float d2 = (triggers[t]->transform()->position() - monsters[m]->transform()->position()).sqrMagnitude();
        bool now = d2 <= (2.5f + 0.3f) * (2.5f + 0.3f);
        std::string pair =
            triggers[t]->gameObject()->name() + (now ? " enter " : " exit ") + monsters[m]->gameObject()->name();
        if (now != inside[t][m]) (now ? enters : expected).push_back(pair);
        inside[t][m] = now;
      }
    }
    expected.insert(expected.end(), enters.begin(), enters.end());
    ASSERT_EQ(Frame(), expected) << "step " << step;
    for (size_t m = 0; m < monsters.size(); ++m) {
      Vector3 p = monsters[m]->transform()->position();
      p.x += (m % 2 ? c.forward : -c.back);
      if (p.x > c.end) p.x -= c.end + 6;
      if (p.x < -6) p.x += c.end + 6;
      monsters[m]->transform()->SetPosition(p);
    }
    for (size_t t = 0; t < triggers.size(); ++t) {
      triggers[t]->transform()->Translate({0, 0, t % 2 ? -c.drift : c.drift}, Space::World);
    }
  }
}

TEST_F(TriggerTest, ManyMovingBodiesGiveTheSameEventsAsABruteForceCheck) {
  CheckAgainstBruteForce({6, 40, 0.9f, 33, false});
}

TEST_F(TriggerTest, HundredsOfPairsBesideAWideBoxGiveTheSameEventsAsABruteForceCheck) {
  CheckAgainstBruteForce({12, 240, 0.3f, 69, true});
}

// Steps far shorter than a trigger's reach, the triggers drifting apart from the monsters' line:
// most frames no box has gone far, and what comes near in small steps must be seen.
TEST_F(TriggerTest, BodiesAndTriggersMovingALittleEachFrameGiveTheSameEventsAsABruteForceCheck) {
  CheckAgainstBruteForce({6, 41, 0.9f, 33, true, 0.06f, 0.04f, 0.03f, 150});
}

TEST_F(TriggerTest, CapsulesAndTriggersMovingALittleEachFrameGiveTheSameEventsAsABruteForceCheck) {
  CheckAgainstBruteForce({6, 41, 0.9f, 33, true, 0.06f, 0.04f, 0.03f, 150, true});
}

TEST_F(TriggerTest, ABodyMovedIntoOrOutOfTheTriggersObjectWhereItStandsExitsOrEnters) {
  Collider* range = Sphere("range", {0, 0, 0}, 2, 0, true);
  Watch(range);
  CapsuleCollider* monster = At("monster", {1, 0, 0}, 8)->AddComponent<CapsuleCollider>();
  EXPECT_EQ(Frame(), Lines{"range enter monster"});
  monster->transform()->SetParent(range->transform());  // now part of the range's own object
  EXPECT_EQ(Frame(), Lines{"range exit monster"});
  EXPECT_EQ(Frame(), Lines{});
  monster->transform()->SetParent(nullptr);
  EXPECT_EQ(Frame(), Lines{"range enter monster"});
}

}  // namespace
}  // namespace engine
