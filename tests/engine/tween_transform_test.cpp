// Transform shortcuts: moves, rotations, scales, punches and shakes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/test/harness.h"
#include "engine/tween/tween.h"
#include "engine/tween/shortcuts.h"

namespace engine {
namespace {

// Runs the transform shortcuts against real transforms, one harness frame at a time, and compares
// sampled poses with values worked out by hand. Fixture tests share a 0.25 s frame and a Linear
// default ease, so a one-second tween stands at exact quarters. The shake path test works without
// the fixture: its helper builds a harness per call and returns the recorded positions for
// comparison.
class TweenTransformTest : public ::testing::Test {
 protected:
  // Members are constructed before this body runs, so the ease is set with the harness already in
  // place.
  TweenTransformTest() { tween::SetDefaultEase(Ease::Linear); }
  test::Harness h{0.25};
  Transform* Make(const char* name, Transform* parent = nullptr) { return GameObject::Create(name, parent)->transform(); }
};

// Compares each axis on its own with an absolute tolerance, so a failure names the axis and the
// other two are still checked.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TweenTransformTest, MovesInWorldAndLocalSpaceAndSingleAxes) {
  Transform* parent = Make("parent");
  parent->SetPosition({10, 0, 0});
  Transform* child = Make("child", parent);
  // The target is in world space: from world x 10 to 20, half way is 15, which is 5 local once the
  // parent's 10 is taken off.
  tween::Move(child, {20, 4, 0}, 1);
  h.RunFrames(2);
  ExpectNear(child->position(), {15, 2, 0});
  ExpectNear(child->localPosition(), {5, 2, 0});

  Transform* t = Make("axes");
  t->SetLocalPosition({1, 2, 3});
  // Two tweens run on one transform at once, each keeping to its own axis: x is half way from 1 to
  // 5, y has reached 6, z still holds 3.
  tween::LocalMoveX(t, 5, 1);
  tween::LocalMoveY(t, 6, 0.5f);
  h.RunFrames(2);
  ExpectNear(t->localPosition(), {3, 6, 3});
  tween::LocalMoveZ(t, 3.4f, 0.25f, true);
  h.Frame();
  EXPECT_FLOAT_EQ(t->localPosition().z, 3.0f) << "snapped to a whole number";

  // A snapped whole move stays snapped on every frame, the short way of the pass included: from
  // x = 0 to 1.6 over 1 s, x is 0.4, 0.8, 1.2 after frames 1 to 3, rounded 0, 1, 1.
  Transform* s = Make("snapped");
  tween::LocalMove(s, {1.6f, 0, 0}, 1, true);
  for (float expected : {0.0f, 1.0f, 1.0f}) {
    h.Frame();
    EXPECT_FLOAT_EQ(s->localPosition().x, expected);
  }
}

TEST_F(TweenTransformTest, FastRotationTakesTheShortWay) {
  Transform* t = Make("r");
  t->SetLocalEulerAngles({0, 0, 350});
  tween::LocalRotate(t, {0, 0, 10}, 1);
  h.RunFrames(2);
  EXPECT_NEAR(Quaternion::Angle(t->localRotation(), Quaternion::identity()), 0.0f, 1e-2f)
      << "half way from 350 to 10 through 0, not through 180";
  h.RunFrames(2);
  EXPECT_NEAR(Quaternion::Angle(t->localRotation(), Quaternion::Euler(0, 0, 10)), 0.0f, 1e-2f);
}

TEST_F(TweenTransformTest, RotationModesBeyond360AndAxisAdd) {
  Transform* spin = Make("spin");
  // The end pose of 720 degrees equals no rotation at all, so the sample at a quarter of the way,
  // 180, is what proves the turns are made.
  tween::Rotate(spin, {0, 0, 720}, 1, RotateMode::FastBeyond360);
  Transform* add = Make("add");
  add->SetLocalEulerAngles({90, 0, 0});
  tween::LocalRotate(add, {0, 0, 90}, 1, RotateMode::LocalAxisAdd);
  h.Frame();
  EXPECT_NEAR(Quaternion::Angle(spin->rotation(), Quaternion::Euler(0, 0, 180)), 0.0f, 1e-2f) << "a quarter of 720";
  h.RunFrames(3);
  EXPECT_NEAR(Quaternion::Angle(spin->rotation(), Quaternion::identity()), 0.0f, 1e-2f) << "two full turns";
  // Multiplying the turn on the right applies it in the object's own axes, after its starting tilt
  // about x.
  const Quaternion expected = Quaternion::Euler(90, 0, 0) * Quaternion::Euler(0, 0, 90);
  EXPECT_NEAR(Quaternion::Angle(add->localRotation(), expected), 0.0f, 1e-2f) << "turned about its own z";

  Transform* q = Make("quaternion");
  tween::LocalRotateQuaternion(q, Quaternion::Euler(0, 90, 0), 1);
  h.RunFrames(2);
  EXPECT_NEAR(Quaternion::Angle(q->localRotation(), Quaternion::Euler(0, 45, 0)), 0.0f, 1e-2f);
}

TEST_F(TweenTransformTest, ScalesAndKillByTransform) {
  Transform* t = Make("s");
  tween::Scale(t, 3, 1);
  h.RunFrames(2);
  ExpectNear(t->localScale(), {2, 2, 2});
  // The test sets no target itself, so a count of 1 shows that the shortcut bound its tween to the
  // transform.
  EXPECT_EQ(tween::Kill(t), 1);
  tween::ScaleY(t, 0, 0.5f);
  h.Frame();
  // y goes from 2 to 0 over 0.5 s and is at 1 after one frame; x and z staying at 2 shows the
  // killed scale no longer writes.
  ExpectNear(t->localScale(), {2, 1, 2});
}

TEST_F(TweenTransformTest, PunchSwingsAndEndsExactlyAtTheStart) {
  Transform* t = Make("punch");
  t->SetLocalScale({1, 1, 1});
  // 0.5 s at vibrato 4: two swings, offset = punch * (1 - k) * sin(4 pi k).
  tween::PunchScale(t, {1, 1, 0}, 0.5f, 4, 0.5f);
  std::vector<float> xs;
  for (int i = 0; i < 2; ++i) {
    h.Frame();
    xs.push_back(t->localScale().x);
  }
  // k = 0.5: sin(2 pi) = 0, so the swing is back at the start.
  EXPECT_NEAR(xs[0], 1.0f, 1e-5f);
  EXPECT_EQ(t->localScale(), Vector3(1, 1, 1)) << "ended where it started";

  Transform* p = Make("punch position");
  p->SetLocalPosition({0, 0, 0});
  // Sixteen of these frames make up the 1 s punch, so ys[i] is the sample at k = (i + 1) / 16.
  h.SetFrameSeconds(0.0625);
  tween::PunchPosition(p, {0, 2, 0}, 1, 2, 0);
  std::vector<float> ys;
  for (int i = 0; i < 16; ++i) {
    h.Frame();
    ys.push_back(p->localPosition().y);
  }
  // k = 0.125: 2 * 0.875 * sin(pi / 2) = 1.75.
  EXPECT_NEAR(ys[1], 1.75f, 1e-4f);
  for (float y : ys) EXPECT_GE(y, -1e-6f) << "elasticity 0: no backswing past the start";
  EXPECT_EQ(p->localPosition(), Vector3(0, 0, 0));
}

std::vector<Vector3> ShakePath(uint64_t seed, float randomness) {
  test::Harness h(0.0625);
  // Seeded before the shake is made, so that its random draws start from the same state for equal
  // seeds.
  tween::SetRandomSeed(seed);
  Transform* t = GameObject::Create("shake")->transform();
  t->SetLocalPosition({5, 5, 5});
  tween::ShakePosition(t, 1, Vector3(2, 0, 1), 10, randomness).SetEase(Ease::Linear);
  std::vector<Vector3> path;
  // Sixteen frames cover the 1 s shake; the seventeenth samples it after its end.
  for (int i = 0; i < 17; ++i) {
    h.Frame();
    path.push_back(t->localPosition());
  }
  return path;
}

TEST(TweenShake, DeterministicPerSeedBoundedAndEndsAtTheStart) {
  const auto a = ShakePath(42, 90);
  const auto b = ShakePath(42, 90);
  const auto c = ShakePath(7, 90);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  // The bounds below would also hold for a shake that never moves, so movement on x is tracked
  // separately.
  bool moved = false;
  for (const Vector3& p : a) {
    EXPECT_FLOAT_EQ(p.y, 5) << "no strength on y";
    EXPECT_LE(std::fabs(p.x - 5), 2.0f + 1e-4f);
    EXPECT_LE(std::fabs(p.z - 5), 1.0f + 1e-4f);
    moved = moved || p.x != 5;
  }
  EXPECT_TRUE(moved);
  EXPECT_EQ(a.back(), Vector3(5, 5, 5));
}

TEST_F(TweenTransformTest, RotationShakeOnOneAxisReturnsToRest) {
  Transform* t = Make("panel");
  tween::ShakeRotation(t, 0.5f, Vector3(0, 0, 2), 100, 180);
  float maxAngle = 0;
  // Two frames span the 0.5 s: the first samples mid-shake, the second the end, which must be
  // exactly the rest rotation.
  for (int i = 0; i < 2; ++i) {
    h.Frame();
    maxAngle = std::max(maxAngle, Quaternion::Angle(t->localRotation(), Quaternion::identity()));
  }
  EXPECT_LE(maxAngle, 2.0f + 1e-3f);
  EXPECT_EQ(t->localRotation(), Quaternion::identity());
}

}  // namespace
}  // namespace engine
