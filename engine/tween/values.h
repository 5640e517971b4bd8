// Value drivers of the generic tweens: a getter/setter pair interpolated from start to end, and
// the transform channels of the shortcuts. The tween phase writes the kinds `Direct` names
// through WriteAs, without a virtual call; any other through Apply.
#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/transform.h"
#include "engine/math/math.h"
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

// One channel of a transform, read and written as a whole vector: the accessors of the shortcuts.
#define PALVEX_TWEEN_CHANNEL(Name, Read, Write)       \
  struct Name {                                       \
    static constexpr Direct kDirect = Direct::Name;   \
    Transform* t;                                     \
    Vector3 operator()() const { return t->Read(); }  \
    void operator()(Vector3 v) const { t->Write(v); } \
  };
PALVEX_TWEEN_CHANNEL(LocalPosition, localPosition, SetLocalPosition)
PALVEX_TWEEN_CHANNEL(Position, position, SetPosition)
PALVEX_TWEEN_CHANNEL(LocalScale, localScale, SetLocalScale)
PALVEX_TWEEN_CHANNEL(LocalEuler, localEulerAngles, SetLocalEulerAngles)
PALVEX_TWEEN_CHANNEL(Euler, eulerAngles, SetEulerAngles)
#undef PALVEX_TWEEN_CHANNEL

// `Get` and `Set` are the value's accessors: a game's functions, or a transform channel (the
// shortcuts), which then costs a direct call.
template <class T, class Get = std::function<T()>, class Set = std::function<void(T)>>
class LerpValue final : public TweenValue {
 public:
  LerpValue(Get getter, Set setter, T end) : get_(std::move(getter)), set_(std::move(setter)), end_(end) {
    if constexpr (requires { Get::kDirect; }) {
      if constexpr (std::is_same_v<Get, Set>) direct = Get::kDirect;
    } else if constexpr (std::is_same_v<LerpValue, LerpValue<float>>) {
      direct = Direct::Float;
    }
  }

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
  // Apply without snapping (a direct kind never snaps), at eased + the loop offset.
  void Put(float at) { set_(ValueOps<T>::Blend(start_, change_, at, false)); }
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
  Get get_;
  Set set_;
  T start_{};
  T end_{};
  T change_{};
};

// One float inside a larger value (a colour's alpha, one axis of a vector): the rest of the value
// is read back each time, so other tweens may own it. `Part` reads and writes the float.
template <class Whole, class Part>
class PartValue final : public TweenValue {
 public:
  PartValue(std::function<Whole()> getter, std::function<void(Whole)> setter, float end, Part part)
      : get_(std::move(getter)), set_(std::move(setter)), end_(end), part_(part) {}
  void Startup(ShakeRandom&) override {
    if (started) return;
    started = true;
    start_ = part_.Read(get_());
    if (relative) end_ += start_;
    change_ = end_ - start_;
  }
  void Apply(float eased, int loopOffset) override { Write(start_ + change_ * (eased + static_cast<float>(loopOffset))); }
  void MakeFrom(bool fromRelative) override {
    const float current = part_.Read(get_());
    start_ = fromRelative ? current + end_ : end_;
    end_ = current;
    change_ = end_ - start_;
    started = true;
    Write(start_);
  }
  bool MakeFromValue(ValueType type, const void* value) override {
    if (type != ValueType::Float) return false;
    start_ = *static_cast<const float*>(value);
    if (relative) end_ += part_.Read(get_());
    change_ = end_ - start_;
    started = true;
    Write(start_);
    return true;
  }

 private:
  void Write(float x) {
    Whole w = get_();
    part_.Write(w, x, snapping);
    set_(w);
  }
  std::function<Whole()> get_;
  std::function<void(Whole)> set_;
  float start_ = 0, end_ = 0, change_ = 0;
  Part part_;
};

// Euler angles of a transform channel towards an end (the shortest way per axis, or the full
// difference).
template <class Channel>
class EulerValue final : public TweenValue {
 public:
  EulerValue(Channel channel, Vector3 end, bool shortest) : channel_(channel), end_(end), shortest_(shortest) {
    direct = Channel::kDirect;
  }
  void Startup(ShakeRandom&) override {
    if (started) return;
    started = true;
    start_ = channel_();
    Vector3 end = relative ? start_ + end_ : end_;
    Solve(end);
  }
  void Apply(float eased, int loopOffset) override { Put(eased + static_cast<float>(loopOffset)); }
  void Put(float at) { channel_(start_ + change_ * at); }
  void MakeFrom(bool fromRelative) override {
    const Vector3 current = channel_();
    start_ = fromRelative ? current + end_ : end_;
    Solve(current);
    started = true;
    channel_(start_);
  }
  bool MakeFromValue(ValueType type, const void* value) override {
    if (type != ValueType::Vector3) return false;
    const Vector3 current = channel_();
    start_ = *static_cast<const Vector3*>(value);
    Solve(relative ? current + end_ : end_);
    started = true;
    channel_(start_);
    return true;
  }

 private:
  void Solve(Vector3 end) {
    change_ = end - start_;
    if (shortest_) {
      for (int i = 0; i < 3; ++i) change_[i] = Mathf::DeltaAngle(start_[i], end[i]);
    }
  }
  Channel channel_;
  Vector3 end_, start_, change_;
  bool shortest_;
};

template <class Channel>
using ChannelValue = LerpValue<Vector3, Channel, Channel>;

// Writes a value of kind D (the kind it was made with) for an eased fraction: the kinds the tween
// phase knows inline, Direct::None through Apply. `loopOffsetF` is the loop offset as a float.
template <Direct D>
[[gnu::always_inline]] inline void WriteAs(TweenValue* v, float eased, int loopOffset, float loopOffsetF) {
  if constexpr (D == Direct::Float) {
    static_cast<LerpValue<float>*>(v)->Put(eased + loopOffsetF);
  } else if constexpr (D == Direct::LocalPosition) {
    static_cast<ChannelValue<LocalPosition>*>(v)->Put(eased + loopOffsetF);
  } else if constexpr (D == Direct::Position) {
    static_cast<ChannelValue<Position>*>(v)->Put(eased + loopOffsetF);
  } else if constexpr (D == Direct::LocalScale) {
    static_cast<ChannelValue<LocalScale>*>(v)->Put(eased + loopOffsetF);
  } else if constexpr (D == Direct::LocalEuler) {
    static_cast<EulerValue<LocalEuler>*>(v)->Put(eased + loopOffsetF);
  } else if constexpr (D == Direct::Euler) {
    static_cast<EulerValue<Euler>*>(v)->Put(eased + loopOffsetF);
  } else {
    v->Apply(eased, loopOffset);
  }
}

struct AlphaPart {
  float Read(const Color& c) const { return c.a; }
  void Write(Color& c, float a, bool) const { c.a = a; }
};

struct AxisPart {
  int axis;
  float Read(const Vector3& v) const { return v[axis]; }
  void Write(Vector3& v, float x, bool snapping) const { v[axis] = snapping ? std::round(x) : x; }
};

// The alpha of a colour.
inline std::unique_ptr<TweenValue> MakeAlphaValue(std::function<Color()> getter, std::function<void(Color)> setter,
                                                  float end) {
  return std::make_unique<PartValue<Color, AlphaPart>>(std::move(getter), std::move(setter), end, AlphaPart{});
}

// One axis of a vector (0 x, 1 y, 2 z; others are clamped into that range).
inline std::unique_ptr<TweenValue> MakeAxisValue(std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                                                 float end, int axis, bool snapping = false) {
  auto value = std::make_unique<PartValue<Vector3, AxisPart>>(std::move(getter), std::move(setter), end,
                                                              AxisPart{axis < 0 ? 0 : (axis > 2 ? 2 : axis)});
  value->SetSnapping(snapping);
  return value;
}

}  // namespace engine::detail::tweening
