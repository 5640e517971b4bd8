// Ease functions against values worked out by hand from the formulas.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/tween.h"

namespace engine {
namespace {

// One sample of one curve. The in-out eases are mostly sampled at 0.25, where their first half has
// run halfway, so the result is half of the matching "in" ease at 0.5.
struct EaseCase {
  Ease ease;
  float t;
  // Held as a double so that the digits worked out by hand are not rounded to a float before the
  // comparison.
  double expected;
  // Printed when a row fails, so the formula can be checked without looking the row up.
  const char* derivation;
};

// Back uses the overshoot 1.70158; Elastic the amplitude 1 and period 0.3 (0.45 in-out), so its
// phase shift is p/4.
const EaseCase kEaseCases[] = {
    {Ease::Linear, 0.25f, 0.25, "t"},
    {Ease::InSine, 0.5f, 0.2928932188, "1 - cos(pi/4)"},
    {Ease::OutSine, 0.5f, 0.7071067812, "sin(pi/4)"},
    {Ease::InOutSine, 0.25f, 0.1464466094, "(1 - cos(pi/4)) / 2"},
    {Ease::InQuad, 0.5f, 0.25, "0.5^2"},
    {Ease::OutQuad, 0.5f, 0.75, "1 - 0.5^2"},
    {Ease::InOutQuad, 0.25f, 0.125, "2 * 0.25^2"},
    {Ease::InOutQuad, 0.75f, 0.875, "1 - 0.5^2 / 2"},
    {Ease::InCubic, 0.5f, 0.125, "0.5^3"},
    {Ease::OutCubic, 0.5f, 0.875, "1 - 0.5^3"},
    {Ease::InOutCubic, 0.25f, 0.0625, "4 * 0.25^3"},
    {Ease::InQuart, 0.5f, 0.0625, "0.5^4"},
    {Ease::OutQuart, 0.5f, 0.9375, "1 - 0.5^4"},
    {Ease::InOutQuart, 0.25f, 0.03125, "8 * 0.25^4"},
    {Ease::InQuint, 0.5f, 0.03125, "0.5^5"},
    {Ease::OutQuint, 0.5f, 0.96875, "1 - 0.5^5"},
    {Ease::InOutQuint, 0.25f, 0.015625, "16 * 0.25^5"},
    {Ease::InOutQuint, 0.75f, 0.984375, "1 - 0.5^5 / 2"},
    {Ease::InExpo, 0.5f, 0.03125, "2^(10 * (0.5 - 1))"},
    {Ease::OutExpo, 0.5f, 0.96875, "1 - 2^-5"},
    {Ease::InOutExpo, 0.25f, 0.015625, "2^(20 * 0.25 - 10) / 2"},
    {Ease::InCirc, 0.5f, 0.1339745962, "1 - sqrt(0.75)"},
    {Ease::OutCirc, 0.5f, 0.8660254038, "sqrt(1 - 0.25)"},
    {Ease::InOutCirc, 0.25f, 0.0669872981, "(1 - sqrt(1 - 0.5^2)) / 2"},
    {Ease::InBack, 0.5f, -0.0876975, "0.25 * (2.70158 * 0.5 - 1.70158)"},
    {Ease::OutBack, 0.5f, 1.0876975, "0.25 * (2.70158 * -0.5 + 1.70158) + 1"},
    {Ease::InOutBack, 0.25f, -0.0996818438, "s = 2.5949095: 0.25 * (3.5949095 * 0.5 - s) / 2"},
    {Ease::InElastic, 0.5f, -0.015625, "-(2^-5 * sin(-0.575 * 2pi / 0.3)) = -(2^-5 * sin(pi/6))"},
    {Ease::OutElastic, 0.5f, 1.015625, "2^-5 * sin(0.425 * 2pi / 0.3) + 1 = 2^-5 * sin(5pi/6) + 1"},
    {Ease::InOutElastic, 0.25f, 0.0119694444, "-0.5 * 2^-5 * sin(-0.6125 * 2pi / 0.45) = 2^-6 * sin(50 deg)"},
    {Ease::InBounce, 0.5f, 0.234375, "1 - OutBounce(0.5)"},
    {Ease::OutBounce, 0.5f, 0.765625, "7.5625 * (0.5 - 1.5/2.75)^2 + 0.75"},
    {Ease::OutBounce, 0.8f, 0.94, "7.5625 * (0.8 - 2.25/2.75)^2 + 0.9375"},
    {Ease::OutBounce, 0.2f, 0.3025, "7.5625 * 0.2^2"},
    {Ease::InOutBounce, 0.25f, 0.1171875, "(1 - OutBounce(0.5)) / 2"},
};

TEST(TweenEase, SampledValuesMatchTheFormulas) {
  // As an example, OutBounce at 0.8 lies in the third arc: 0.8 - 2.25/2.75 is about -0.01818, its
  // square times 7.5625 is 0.0025, and adding 0.9375 gives 0.94.
  for (const EaseCase& c : kEaseCases) {
    // Floats near 1 are about 1.2e-7 apart, so the tolerance allows some sixteen such steps for
    // the rounding of the sine, power and root calls.
    EXPECT_NEAR(tween::Evaluate(c.ease, c.t), c.expected, 2e-6)
        << "ease " << static_cast<int>(c.ease) << " at " << c.t << ": " << c.derivation;
  }
}

TEST(TweenEase, EveryEaseStartsAtZeroAndEndsAtOne) {
  // The loop walks the numeric values of the enum, so it covers the eases from Linear to
  // InOutBounce without gaps. An ease declared after InOutBounce needs a new upper bound here.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
    // Near rather than equal, since a curve such as 1 - cos(t * pi/2) can miss its end by a
    // rounding error.
    EXPECT_NEAR(tween::Evaluate(static_cast<Ease>(e), 0.0f), 0.0, 1e-6) << "ease " << e;
    EXPECT_NEAR(tween::Evaluate(static_cast<Ease>(e), 1.0f), 1.0, 1e-6) << "ease " << e;
  }
}

// The third argument is the overshoot for the Back eases and the amplitude for the Elastic ones;
// the fourth is the period. An amplitude above 1 also moves the phase: asin(1/2) is pi/6 and gives
// a twelfth of the period, where amplitude 1 gives a quarter.
TEST(TweenEase, OvershootAndAmplitudeParameters) {
  // OutBack with overshoot 0 is a cubic: (t-1)^3 + 1 at 0.5 = 0.875.
  EXPECT_NEAR(tween::Evaluate(Ease::OutBack, 0.5f, 0.0f), 0.875, 1e-6);
  // InBack with overshoot 3: 0.25 * (4 * 0.5 - 3) = -0.25.
  EXPECT_NEAR(tween::Evaluate(Ease::InBack, 0.5f, 3.0f), -0.25, 1e-6);
  // OutElastic with amplitude 2, period 0.4: s = 0.4 / (2pi) * asin(1/2) = 0.4/12 = 1/30;
  // 2 * 2^-5 * sin((0.5 - 1/30) * 2pi / 0.4) + 1 = 0.0625 * sin(7pi/3) + 1 = 0.0625 * sin(pi/3) + 1.
  EXPECT_NEAR(tween::Evaluate(Ease::OutElastic, 0.5f, 2.0f, 0.4f), 1.0541265877, 2e-6);
}

}  // namespace
}  // namespace engine
