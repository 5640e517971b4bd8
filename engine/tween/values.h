// Value drivers of the generic tweens: a getter/setter pair interpolated from start to end.
#pragma once

#include <cmath>
#include <functional>
#include <utility>

#include "engine/math.h"
#include "engine/tween/internal.h"

namespace engine::detail::tweening {

template <class T>
struct ValueOps;

template <>
struct ValueOps<float> {
  static constexpr ValueType kType = ValueType::Float;
  static float Blend(float s, float c, float k, bool snap) {
    float v = s + c * k;
    return snap ? std::round(v) : v;
  }
};
template <>
struct ValueOps<int> {
  static constexpr ValueType kType = ValueType::Int;
  static int Blend(int s, int c, float k, bool) {
    return static_cast<int>(std::lround(static_cast<double>(s) + static_cast<double>(c) * k));
  }
};
template <>
struct ValueOps<Vector2> {
  static constexpr ValueType kType = ValueType::Vector2;
  static Vector2 Blend(Vector2 s, Vector2 c, float k, bool snap) {
    Vector2 v = s + c * k;
    return snap ? Vector2(std::round(v.x), std::round(v.y)) : v;
  }
};
template <>
struct ValueOps<Vector3> {
  static constexpr ValueType kType = ValueType::Vector3;
  static Vector3 Blend(Vector3 s, Vector3 c, float k, bool snap) {
    Vector3 v = s + c * k;
    return snap ? Vector3(std::round(v.x), std::round(v.y), std::round(v.z)) : v;
  }
};
template <>
struct ValueOps<Color> {
  static constexpr ValueType kType = ValueType::Color;
  static Color Blend(const Color& s, const Color& c, float k, bool) { return s + c * k; }
};

template <class T>
class LerpValue final : public TweenValue {
 public:
  LerpValue(std::function<T()> getter, std::function<void(T)> setter, T end)
      : get_(std::move(getter)), set_(std::move(setter)), end_(end) {}

  void Startup(ShakeRandom&) override {
    if (started) return;
    started = true;
    start_ = get_();
    if (relative) end_ = start_ + end_;
    change_ = end_ - start_;
  }
  void Apply(float eased, int loopOffset) override {
    set_(ValueOps<T>::Blend(start_, change_, eased + static_cast<float>(loopOffset), snapping));
  }
  void MakeFrom(bool fromRelative) override {
    const T current = get_();
    start_ = fromRelative ? current + end_ : end_;
    end_ = current;
    change_ = end_ - start_;
    started = true;
    set_(ValueOps<T>::Blend(start_, change_, 0, snapping));
  }
  bool MakeFromValue(ValueType type, const void* value) override {
    if (type != ValueOps<T>::kType) return false;
    start_ = *static_cast<const T*>(value);
    if (relative) end_ = get_() + end_;
    change_ = end_ - start_;
    started = true;
    set_(ValueOps<T>::Blend(start_, change_, 0, snapping));
    return true;
  }

 private:
  std::function<T()> get_;
  std::function<void(T)> set_;
  T start_{};
  T end_{};
  T change_{};
};

// The alpha of a colour; the other channels are read back each time, so other tweens may own them.
class AlphaValue final : public TweenValue {
 public:
  AlphaValue(std::function<Color()> getter, std::function<void(Color)> setter, float end)
      : get_(std::move(getter)), set_(std::move(setter)), end_(end) {}
  void Startup(ShakeRandom&) override {
    if (started) return;
    started = true;
    start_ = get_().a;
    if (relative) end_ += start_;
    change_ = end_ - start_;
  }
  void Apply(float eased, int loopOffset) override { Write(start_ + change_ * (eased + static_cast<float>(loopOffset))); }
  void MakeFrom(bool fromRelative) override {
    const float current = get_().a;
    start_ = fromRelative ? current + end_ : end_;
    end_ = current;
    change_ = end_ - start_;
    started = true;
    Write(start_);
  }
  bool MakeFromValue(ValueType type, const void* value) override {
    if (type != ValueType::Float) return false;
    start_ = *static_cast<const float*>(value);
    if (relative) end_ += get_().a;
    change_ = end_ - start_;
    started = true;
    Write(start_);
    return true;
  }

 private:
  void Write(float a) {
    Color c = get_();
    c.a = a;
    set_(c);
  }
  std::function<Color()> get_;
  std::function<void(Color)> set_;
  float start_ = 0, end_ = 0, change_ = 0;
};

// One axis of a vector; the other axes are read back each time.
class AxisValue final : public TweenValue {
 public:
  AxisValue(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float end, int axis)
      : get_(std::move(getter)), set_(std::move(setter)), end_(end), axis_(axis < 0 ? 0 : (axis > 2 ? 2 : axis)) {}
  void Startup(ShakeRandom&) override {
    if (started) return;
    started = true;
    start_ = get_()[axis_];
    if (relative) end_ += start_;
    change_ = end_ - start_;
  }
  void Apply(float eased, int loopOffset) override { Write(start_ + change_ * (eased + static_cast<float>(loopOffset))); }
  void MakeFrom(bool fromRelative) override {
    const float current = get_()[axis_];
    start_ = fromRelative ? current + end_ : end_;
    end_ = current;
    change_ = end_ - start_;
    started = true;
    Write(start_);
  }
  bool MakeFromValue(ValueType type, const void* value) override {
    if (type != ValueType::Float) return false;
    start_ = *static_cast<const float*>(value);
    if (relative) end_ += get_()[axis_];
    change_ = end_ - start_;
    started = true;
    Write(start_);
    return true;
  }

 private:
  void Write(float x) {
    Vector3 v = get_();
    v[axis_] = snapping ? std::round(x) : x;
    set_(v);
  }
  std::function<Vector3()> get_;
  std::function<void(Vector3)> set_;
  float start_ = 0, end_ = 0, change_ = 0;
  int axis_;
};

}  // namespace engine::detail::tweening
