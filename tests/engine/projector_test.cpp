// What a projector covers, as the ground markers size themselves by it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/media/projector.h"
#include "engine/test/harness.h"

namespace engine {
namespace {

TEST(ProjectorTest, CoveredSize) {
  test::Harness h;
  auto* p = GameObject::Create("marker")->AddComponent<Projector>();
  struct Case {
    const char* what;
    bool orthographic;
    float size, aspect, fov, distance;
    Vector2 expected;
  };
  const std::vector<Case> cases = {
      // A marker of scale 3: orthographic size 3 × 0.5, aspect 1: a square 3 across.
      {"square marker", true, 1.5f, 1, 30, 10, {3, 3}},
      // Length only, width 6 over scale 3: aspect 2, twice as wide as high.
      {"length-only marker", true, 1.5f, 2, 30, 0.5f, {6, 3}},
      // 90° of view at 2 in front: 2 × 2 × tan 45° = 4 high.
      {"perspective", false, 1.5f, 0.5f, 90, 2, {2, 4}},
  };
  for (const Case& c : cases) {
    p->SetOrthographic(c.orthographic);
    p->SetOrthographicSize(c.size);
    p->SetAspectRatio(c.aspect);
    p->SetFieldOfView(c.fov);
    Vector2 s = p->CoveredSize(c.distance);
    EXPECT_NEAR(s.x, c.expected.x, 1e-5f) << c.what;
    EXPECT_NEAR(s.y, c.expected.y, 1e-5f) << c.what;
  }
}

}  // namespace
}  // namespace engine
