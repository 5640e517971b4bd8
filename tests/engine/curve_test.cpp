// Animation curves: Hermite segments against hand-computed values, wrap modes and key editing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/animation_curve.h"

namespace engine {
namespace {

// Hermite basis at s: h00 = 2s^3 - 3s^2 + 1, h10 = s^3 - 2s^2 + s, h01 = -2s^3 + 3s^2, h11 = s^3 - s^2;
// v = h00 v0 + h10 dt m0 + h01 v1 + h11 dt m1.
//   s = 0.25: h00 0.84375, h10 0.140625, h01 0.15625, h11 -0.046875
//   s = 0.75: h00 0.15625, h10 0.046875, h01 0.84375, h11 -0.140625
struct CurveCase {
  // Printed on failure; for several cases it also holds the sum that leads to the expected value.
  const char* name;
  AnimationCurve curve;
  float time;
  float expected;
};

TEST(AnimationCurve, EvaluatesHermiteSegments) {
  // The keys are given as time, value, in tangent and out tangent. A segment uses the out tangent
  // of its left key and the in tangent of its right key, here 2 and -1, each scaled by the
  // segment's length of 2.
  const AnimationCurve custom({Keyframe(0, 1, 0, 2), Keyframe(2, 3, -1, 0)});
  // The segments have different lengths, 1 and 2, so s must be taken relative to the segment: t =
  // 2 gives s = (2 - 1) / 2 = 0.5.
  const AnimationCurve peak({Keyframe(0, 0, 0, 4), Keyframe(1, 2, 0, 0), Keyframe(3, 0, 0, 0)});
  const CurveCase cases[] = {
      {"ease in-out at s 0.5", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
      {"ease in-out at s 0.25: h01", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
      {"ease in-out scaled: 10 + 20 h01(0.75)", AnimationCurve::EaseInOut(2, 10, 6, 30), 5.0f, 26.875f},
      {"linear stays linear: 0.140625*4 + 0.15625*4 - 0.046875*4", AnimationCurve::Linear(0, 0, 2, 4), 0.5f, 1.0f},
      {"custom s 0.25: 0.84375 + 0.5625 + 0.46875 + 0.09375", custom, 0.5f, 1.96875f},
      {"custom s 0.75: 0.15625 + 0.1875 + 2.53125 + 0.28125", custom, 1.5f, 3.15625f},
      {"first segment of three keys: 0.140625*4 + 0.15625*2", peak, 0.25f, 0.875f},
      {"second segment, s 0.5 of dt 2: 0.5 * 2", peak, 2.0f, 1.0f},
      {"on a key", peak, 1.0f, 2.0f},
      {"before the first key (clamp)", peak, -5.0f, 0.0f},
      {"after the last key (clamp)", peak, 9.0f, 0.0f},
  };
  for (const CurveCase& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5) << c.name;
}

TEST(AnimationCurve, InfiniteTangentHoldsTheValue) {
  const float inf = std::numeric_limits<float>::infinity();
  // The infinite out tangent turns the segment into a step. Put into the Hermite formula it would
  // make the result infinite, so it has to be handled apart.
  AnimationCurve step({Keyframe(0, 1, 0, inf), Keyframe(1, 5, 0, 0)});
  EXPECT_FLOAT_EQ(step.Evaluate(0.5f), 1.0f);
  EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1.0f);
  // The hold ends exactly at the next key, which already gives its own value.
  EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurve, WrapModes) {
  AnimationCurve c = AnimationCurve::Linear(0, 0, 1, 1);
  c.SetPostWrapMode(CurveWrapMode::Loop);
  c.SetPreWrapMode(CurveWrapMode::PingPong);
  // Loop drops the whole periods: with a curve of length 1, 1.25 reads at 0.25 and 3.75 at 0.75.
  EXPECT_NEAR(c.Evaluate(1.25f), 0.25f, 1e-6);
  EXPECT_NEAR(c.Evaluate(3.75f), 0.75f, 1e-6);
  EXPECT_NEAR(c.Evaluate(-0.25f), 0.25f, 1e-6);  // ping-pong mirrors at the start
  // Time -1.25 is 1.25 away from the start, and the mirrored second period reads it at 2 - 1.25 =
  // 0.75.
  EXPECT_NEAR(c.Evaluate(-1.25f), 0.75f, 1e-6);
  c.SetPostWrapMode(CurveWrapMode::PingPong);
  // Every second period runs backwards, so 1.25 reads at 0.75, while 2.25 is in a forward period
  // again and reads at 0.25.
  EXPECT_NEAR(c.Evaluate(1.25f), 0.75f, 1e-6);
  EXPECT_NEAR(c.Evaluate(2.25f), 0.25f, 1e-6);
  c.SetPostWrapMode(CurveWrapMode::Clamp);
  EXPECT_FLOAT_EQ(c.Evaluate(7.0f), 1.0f);
}

TEST(AnimationCurve, EmptyAndSingleKeyCurves) {
  // A curve without keys gives 0, and one with a single key gives that key's value at any time.
  EXPECT_EQ(AnimationCurve().Evaluate(3), 0.0f);
  EXPECT_EQ(AnimationCurve({Keyframe(2, 7)}).Evaluate(-1), 7.0f);
  EXPECT_EQ(AnimationCurve({Keyframe(2, 7)}).Evaluate(10), 7.0f);
}

TEST(AnimationCurve, EditingKeys) {
  AnimationCurve c({Keyframe(2, 4), Keyframe(0, 0)});  // sorted on construction
  EXPECT_EQ(c[0].time, 0);
  EXPECT_EQ(c.AddKey(Keyframe(2, 9)), -1) << "a key already sits at t = 2";
  const int mid = c.AddKey(1, 1);
  ASSERT_EQ(mid, 1);
  EXPECT_FLOAT_EQ(c[1].inTangent, 2.0f) << "smoothed against the neighbours: (4 - 0) / (2 - 0)";
  EXPECT_FLOAT_EQ(c[1].outTangent, 2.0f);
  // Moving the key from t = 1 to t = 3 takes it past the one at t = 2, so its index changes from 1
  // to 2. Callers must go on with the returned index.
  EXPECT_EQ(c.MoveKey(1, Keyframe(3, 1)), 2);
  EXPECT_EQ(c.length(), 3);
  EXPECT_FLOAT_EQ(c.EndTime(), 3.0f);
  // The keys now sit at 0, 2 and 3; without the first, the curve starts at 2.
  c.RemoveKey(0);
  EXPECT_FLOAT_EQ(c.StartTime(), 2.0f);
}

}  // namespace
}  // namespace engine
