// The easing functions: the standard in, out and in-out set on a normalised time. They are inline,
// so that the tween phase evaluates them in its own loop rather than through a call each.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

enum class Ease : uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  Custom,  // an AnimationCurve, set through SetEase(curve)
};

namespace tween {

inline constexpr float kDefaultOvershoot = 1.70158f;

namespace ease_detail {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi / 2;
constexpr float kTwoPi = kPi * 2;

inline float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Elastic phase shift for amplitude a and period p.
inline float ElasticShift(float& a, float p) {
  if (a < 1) {
    a = 1;
    return p / 4;
  }
  return p / kTwoPi * std::asin(1 / a);
}

}  // namespace ease_detail

// Evaluate, with `custom(t)` for Ease::Custom. The switch covers every value of the low five bits
// (the 32 eases), so that it needs no range check.
template <class Custom>
[[gnu::always_inline]] inline float EvaluateWith(Ease ease, float t, float param, float period, Custom custom) {
  using namespace ease_detail;
  static_assert(static_cast<int>(Ease::Custom) == 31, "the switch below covers 32 eases");
  const bool defaultParam = std::isnan(param);
  switch (static_cast<Ease>(static_cast<uint8_t>(ease) & 31)) {
    case Ease::Custom:
      return custom(t);
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kHalfPi);
    case Ease::OutSine:
      return std::sin(t * kHalfPi);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return -t * (t - 2);
    case Ease::InOutQuad:
      if (t < 0.5f) return 2 * t * t;
      t = -2 * t + 2;
      return 1 - t * t / 2;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      t -= 1;
      return t * t * t + 1;
    case Ease::InOutCubic:
      if (t < 0.5f) return 4 * t * t * t;
      t = -2 * t + 2;
      return 1 - t * t * t / 2;
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      t -= 1;
      return 1 - t * t * t * t;
    case Ease::InOutQuart:
      if (t < 0.5f) return 8 * t * t * t * t;
      t = -2 * t + 2;
      return 1 - t * t * t * t / 2;
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::OutQuint:
      t -= 1;
      return t * t * t * t * t + 1;
    case Ease::InOutQuint:
      if (t < 0.5f) return 16 * t * t * t * t * t;
      t = -2 * t + 2;
      return 1 - t * t * t * t * t / 2;
    case Ease::InExpo:
      return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
    case Ease::OutExpo:
      return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      if (t < 0.5f) return std::pow(2.0f, 20 * t - 10) / 2;
      return (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc:
      return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
    case Ease::OutCirc:
      t -= 1;
      return std::sqrt(std::max(0.0f, 1 - t * t));
    case Ease::InOutCirc:
      if (t < 0.5f) return (1 - std::sqrt(std::max(0.0f, 1 - 4 * t * t))) / 2;
      t = -2 * t + 2;
      return (std::sqrt(std::max(0.0f, 1 - t * t)) + 1) / 2;
    case Ease::InBack: {
      const float s = defaultParam ? tween::kDefaultOvershoot : param;
      return t * t * ((s + 1) * t - s);
    }
    case Ease::OutBack: {
      const float s = defaultParam ? tween::kDefaultOvershoot : param;
      t -= 1;
      return t * t * ((s + 1) * t + s) + 1;
    }
    case Ease::InOutBack: {
      const float s = (defaultParam ? tween::kDefaultOvershoot : param) * 1.525f;
      t *= 2;
      if (t < 1) return t * t * ((s + 1) * t - s) / 2;
      t -= 2;
      return (t * t * ((s + 1) * t + s) + 2) / 2;
    }
    case Ease::InElastic: {
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      const float p = period > 0 ? period : 0.3f;
      float a = defaultParam ? 1.0f : param;
      const float s = ElasticShift(a, p);
      t -= 1;
      return -(a * std::pow(2.0f, 10 * t) * std::sin((t - s) * kTwoPi / p));
    }
    case Ease::OutElastic: {
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      const float p = period > 0 ? period : 0.3f;
      float a = defaultParam ? 1.0f : param;
      const float s = ElasticShift(a, p);
      return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * kTwoPi / p) + 1;
    }
    case Ease::InOutElastic: {
      if (t <= 0) return 0;
      if (t >= 1) return 1;
      const float p = period > 0 ? period : 0.45f;
      float a = defaultParam ? 1.0f : param;
      const float s = ElasticShift(a, p);
      t = 2 * t - 1;
      if (t < 0) return -0.5f * a * std::pow(2.0f, 10 * t) * std::sin((t - s) * kTwoPi / p);
      return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * kTwoPi / p) * 0.5f + 1;
    }
    case Ease::InBounce:
      return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      if (t < 0.5f) return (1 - OutBounce(1 - 2 * t)) / 2;
      return OutBounce(2 * t - 1) / 2 + 0.5f;
  }
  __builtin_unreachable();
}

// The eased fraction at normalised time `t` (0..1). `param` is the overshoot of the Back eases
// (1.70158 by default) or the amplitude of the Elastic eases (1 by default); `period` the Elastic
// period (0.3, or 0.45 for InOutElastic, when 0). NaN `param`: the default. Custom (a curve set on
// a tween) gives `t`.
[[gnu::always_inline]] inline float Evaluate(Ease ease, float t, float param, float period = 0) {
  return EvaluateWith(ease, t, param, period, [](float x) { return x; });
}

[[gnu::always_inline]] inline float Evaluate(Ease ease, float t) { return Evaluate(ease, t, NAN, 0); }

}  // namespace tween

}  // namespace engine
