// Transform and audio tweens on top of the generic core.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/internal.h"
#include "engine/tween/values.h"
#include "engine/tween/shortcuts.h"

namespace engine::tween {

namespace {

using detail::tweening::Euler;
using detail::tweening::Kind;
using detail::tweening::LocalEuler;
using detail::tweening::LocalPosition;
using detail::tweening::LocalScale;
using detail::tweening::Position;
using detail::tweening::ShakeRandom;
using detail::tweening::TweenManager;
using detail::tweening::TweenValue;
using detail::tweening::ValueType;

// The record has to exist before the handle, which carries its slot and serial. Binding the target
// lets the manager notice that the object has died; the values below keep plain Transform pointers
// and make no such check themselves.
Tween Make(std::unique_ptr<TweenValue> value, float duration, Object* target) {
  TweenManager& m = TweenManager::Get();
  uint32_t slot = m.Create(Kind::Tweener, std::move(value), duration);
  Tween t = TweenAccess::Make(slot, m.At(slot)->serial);
  t.SetTarget(target);
  return t;
}

// Adds Euler angles about the local or world axes to the start rotation.
class AxisAddValue final : public TweenValue {
 public:
  AxisAddValue(std::function<Quaternion()> getter, std::function<void(const Quaternion&)> setter, Vector3 by,
               bool local)
      : get_(std::move(getter)), set_(std::move(setter)), by_(by), local_(local) {}
  // The start is read when the tween starts, not when it is made, so a tween that waits behind
  // another begins from where that one left the object.
  void Startup(ShakeRandom&) override {
    if (started) return;
    started = true;
    start_ = get_();
  }
  void Apply(float eased, int loopOffset) override {
    // The angles are scaled before they become a quaternion, so turns beyond 360 degrees are kept:
    // 720 at 0.75 is 540, one and a half turns. A loop offset adds whole amounts: 90 degrees at
    // offset 1 and 0.5 is 135.
    const Quaternion q = Quaternion::Euler(by_ * (eased + static_cast<float>(loopOffset)));
    // The order picks the axes: the turn on the right is about the object's own axes, on the left
    // about the axes of the space the rotation is given in.
    set_(local_ ? start_ * q : q * start_);
  }

 private:
  std::function<Quaternion()> get_;
  std::function<void(const Quaternion&)> set_;
  Vector3 by_;
  Quaternion start_;
  bool local_;
};

// Spherical interpolation between two rotations.
class QuaternionValue final : public TweenValue {
 public:
  QuaternionValue(std::function<Quaternion()> getter, std::function<void(const Quaternion&)> setter,
                  const Quaternion& end)
      : get_(std::move(getter)), set_(std::move(setter)), end_(end) {}
  void Startup(ShakeRandom&) override {
    if (started) return;
    started = true;
    start_ = get_();
  }
  // The loop offset is ignored, so every loop covers the same arc.
  void Apply(float eased, int) override { set_(Quaternion::Slerp(start_, end_, eased)); }
  // Swaps the ends: the given rotation becomes the start and the current one the end. Setting
  // `started` keeps Startup from reading the start again, and the write shows the new start at
  // once instead of at the first frame. The relative flag has no effect here.
  void MakeFrom(bool) override {
    const Quaternion current = get_();
    start_ = end_;
    end_ = current;
    started = true;
    set_(start_);
  }

 private:
  std::function<Quaternion()> get_;
  std::function<void(const Quaternion&)> set_;
  Quaternion end_, start_;
};

// Selects what an OffsetWriter reads and writes; rotations are local ones, as are positions and
// scales.
enum class Channel { Position, Rotation, Scale };

// Writes an offset from the start placement of one channel of a transform.
class OffsetWriter {
 public:
  OffsetWriter(Transform* t, Channel c, bool snapping) : t_(t), channel_(c), snapping_(snapping) {}
  // Must run before the first Write, which adds to what is stored here. Punch and shake call it
  // from Startup.
  void ReadStart() {
    switch (channel_) {
      case Channel::Position:
        startV_ = t_->localPosition();
        break;
      case Channel::Rotation:
        startQ_ = t_->localRotation();
        break;
      case Channel::Scale:
        startV_ = t_->localScale();
        break;
    }
  }
  // Offsets are added to the stored start, never to the current placement, so they do not pile up
  // from frame to frame.
  void Write(Vector3 offset) {
    switch (channel_) {
      case Channel::Position: {
        Vector3 p = startV_ + offset;
        // The sum is rounded, not the offset: a start of 0.4 with an offset of 0.3 gives 1, where
        // rounding the offset alone would leave 0.4.
        if (snapping_) p = Vector3(std::round(p.x), std::round(p.y), std::round(p.z));
        t_->SetLocalPosition(p);
        break;
      }
      case Channel::Rotation:
        // Quaternion::Euler(0) is the identity, so a zero offset gives back the start exactly.
        t_->SetLocalRotation(startQ_ * Quaternion::Euler(offset));
        break;
      case Channel::Scale:
        t_->SetLocalScale(startV_ + offset);
        break;
    }
  }

 private:
  // Not owned.
  Transform* t_;
  Channel channel_;
  bool snapping_;
  Vector3 startV_;
  Quaternion startQ_;
};

// A damped swing: punch x (1 - t) x sin(2 pi n t), the backswings scaled by the elasticity.
class PunchValue final : public TweenValue {
 public:
  // An elasticity of 0 removes the backswings and 1 leaves them at full strength; values outside
  // that range are clamped.
  PunchValue(OffsetWriter writer, Vector3 punch, float duration, int vibrato, float elasticity)
      : writer_(writer), punch_(punch), elasticity_(std::clamp(elasticity, 0.0f, 1.0f)) {
    // Vibrato counts full swings per second: 10 over 0.5 seconds makes 5. Rounding keeps the
    // number of sine periods whole, and the minimum of 1 leaves one swing for a zero vibrato or a
    // very short duration. A negative vibrato counts as zero.
    swings_ = std::max(1.0f, std::round(static_cast<float>(std::max(0, vibrato)) * duration));
  }
  void Startup(ShakeRandom&) override {
    if (started) return;
    started = true;
    writer_.ReadStart();
  }
  void Apply(float eased, int) override {
    // Eases such as OutBack run past 1, where the factor 1 - t would turn negative and flip the
    // swing, so the fraction is held to 0..1.
    const float t = std::clamp(eased, 0.0f, 1.0f);
    float wave = std::sin(2 * Mathf::PI * swings_ * t);
    if (wave < 0) wave *= elasticity_;
    // With one swing and elasticity 0.5, t = 0.25 writes 0.75 of the punch and t = 0.75 writes
    // -0.125 of it (0.25 x -1 x 0.5). At t = 1 the factor is zero, which brings back the start.
    writer_.Write(punch_ * ((1 - t) * wave));
  }

 private:
  OffsetWriter writer_;
  Vector3 punch_;
  float elasticity_;
  float swings_ = 1;
};

// Random offsets at equal steps, joined by straight lines, from zero back to zero.
class ShakeValue final : public TweenValue {
 public:
  ShakeValue(OffsetWriter writer, Vector3 strength, float duration, int vibrato, float randomness, bool fadeOut)
      : writer_(writer),
        strength_(strength),
        randomness_(std::clamp(randomness, 0.0f, 180.0f)),
        fadeOut_(fadeOut) {
    // Vibrato is steps per second: 10 over 1 second gives 10 steps. At least 2 are needed, because
    // both end points are zero and a single step would have no offset between them.
    steps_ = std::max(2, static_cast<int>(std::lround(static_cast<float>(std::max(0, vibrato)) * duration)));
  }
  // The whole path is drawn here, so Apply needs no random numbers and gives the same offset
  // whenever it is asked for the same fraction. Apply indexes the points, so this has to run
  // first.
  void Startup(ShakeRandom& random) override {
    if (started) return;
    started = true;
    writer_.ReadStart();
    // One point more than there are steps. The loop below fills the inner ones and leaves the
    // first and last at zero.
    points_.assign(static_cast<size_t>(steps_) + 1, Vector3::zero());
    // The first offset takes this direction unchanged; later ones are derived from the one before.
    Vector3 previous = RandomDirection(random);
    for (int i = 1; i < steps_; ++i) {
      Vector3 dir = previous;
      if (i > 1) {
        // Mostly the opposite way of the last offset, turned by up to `randomness`.
        const float mix = randomness_ / 180.0f;
        // Randomness 0 gives an exact reversal at each step, 90 an equal blend of reversal and
        // random direction, and 180 a purely random direction.
        dir = -previous * (1 - mix) + RandomDirection(random) * mix;
        // The two parts can cancel, as at 90 when the random direction equals the previous one. A
        // vector that short has no usable direction, so the plain reversal stands in.
        if (dir.sqrMagnitude() < 1e-8f) dir = -previous;
        // Back to unit length, so that the strength and the fade alone set the size of the offset.
        dir = Mask(dir).normalized();
      }
      // Falls in a straight line over the steps: with 10 steps, point 1 keeps 0.9 of the strength
      // and point 9 keeps 0.1.
      const float fade = fadeOut_ ? static_cast<float>(steps_ - i) / static_cast<float>(steps_) : 1.0f;
      points_[static_cast<size_t>(i)] = Vector3::Scale(dir, strength_) * fade;
      previous = dir;
    }
  }
  void Apply(float eased, int) override {
    const float x = std::clamp(eased, 0.0f, 1.0f) * static_cast<float>(steps_);
    // At a fraction of 1, x equals the number of steps. The cap keeps k on the last segment, so
    // that k + 1 is still a valid index and u becomes 1.
    const int k = std::min(static_cast<int>(x), steps_ - 1);
    const float u = x - static_cast<float>(k);
    const Vector3& a = points_[static_cast<size_t>(k)];
    const Vector3& b = points_[static_cast<size_t>(k) + 1];
    // Taking b itself at the end avoids the rounding of a + (b - a), so the final offset is
    // exactly zero.
    writer_.Write(u >= 1 ? b : a + (b - a) * u);
  }

 private:
  // Only the axes with a strength take part.
  Vector3 Mask(Vector3 v) const {
    // Unused axes are cleared before normalising, so the unit length falls on the others: with a
    // strength of (2, 0, 0) the direction is plus or minus x in full, and the offset reaches 2
    // before fading.
    return {strength_.x != 0 ? v.x : 0, strength_.y != 0 ? v.y : 0, strength_.z != 0 ? v.z : 0};
  }
  // Draws again when the masked vector is too short to normalise, at most 16 times, then falls
  // back to the diagonal of the axes in use. The bound also ends the loop when the strength is
  // zero on all axes and no draw can pass. The braces fix the order of the three draws, so a given
  // seed repeats the same shake.
  Vector3 RandomDirection(ShakeRandom& random) const {
    for (int attempt = 0; attempt < 16; ++attempt) {
      Vector3 v = Mask({random.Range(-1, 1), random.Range(-1, 1), random.Range(-1, 1)});
      if (v.sqrMagnitude() > 1e-4f) return v.normalized();
    }
    return Mask(Vector3::one()).normalized();
  }

  OffsetWriter writer_;
  Vector3 strength_;
  float randomness_;
  bool fadeOut_;
  // The number of segments, not of points.
  int steps_;
  std::vector<Vector3> points_;
};

// What the shortcuts return for a null transform: a warning naming the call and a default handle,
// with no record created, so nothing runs.
Tween Unbound(const char* what) {
  Log::Warning(std::string(what) + ": no transform to tween.");
  return Tween();
}

// The accessors pass whole vectors, and `axis` (0 to 2 for x to z) names the component that `end`
// is for. Both must use the same space, or a world value would be written as a local one.
Tween Axis(Transform* t, float end, float duration, bool snapping, int axis, bool local) {
  std::function<Vector3()> get;
  std::function<void(Vector3)> set;
  if (local) {
    get = [t] { return t->localPosition(); };
    set = [t](Vector3 v) { t->SetLocalPosition(v); };
  } else {
    get = [t] { return t->position(); };
    set = [t](Vector3 v) { t->SetPosition(v); };
  }
  return Make(detail::tweening::MakeAxisValue(std::move(get), std::move(set), end, axis, snapping), duration, t);
}

Tween ScaleAxis(Transform* t, float end, float duration, int axis) {
  return Make(detail::tweening::MakeAxisValue([t] { return t->localScale(); },
                                              [t](Vector3 v) { t->SetLocalScale(v); }, end, axis),
              duration, t);
}

template <class Channel>
Tween MakeVector(Transform* t, Vector3 end, float duration, bool snapping) {
  // Channel is the template parameter here, an accessor type such as Position or LocalScale, and
  // hides the enum of that name.
  auto value = std::make_unique<detail::tweening::ChannelValue<Channel>>(Channel{t}, Channel{t}, end);
  // Turning snapping on also clears the value's direct channel, so its writes go through Apply.
  value->SetSnapping(snapping);
  return Make(std::move(value), duration, t);
}

// `end` is an amount to add in the two axis-add modes and a target orientation in the others.
// `local` picks the rotation that is read and written, while the mode picks the axes: Rotate with
// LocalAxisAdd works on the world rotation but turns about the object's own axes.
Tween MakeRotate(Transform* t, Vector3 end, float duration, RotateMode mode, bool local) {
  if (mode == RotateMode::WorldAxisAdd || mode == RotateMode::LocalAxisAdd) {
    std::function<Quaternion()> get;
    std::function<void(const Quaternion&)> set;
    if (local) {
      get = [t] { return t->localRotation(); };
      set = [t](const Quaternion& q) { t->SetLocalRotation(q); };
    } else {
      get = [t] { return t->rotation(); };
      set = [t](const Quaternion& q) { t->SetRotation(q); };
    }
    return Make(std::make_unique<AxisAddValue>(std::move(get), std::move(set), end, mode == RotateMode::LocalAxisAdd),
                duration, t);
  }
  using detail::tweening::EulerValue;
  // Fast is the one mode that asks for the shortest way round; the other modes that get here pass
  // false.
  const bool shortest = mode == RotateMode::Fast;
  if (local) {
    return Make(std::make_unique<EulerValue<LocalEuler>>(LocalEuler{t}, end, shortest), duration, t);
  }
  return Make(std::make_unique<EulerValue<Euler>>(Euler{t}, end, shortest), duration, t);
}

}  // namespace

Tween Move(Transform* t, Vector3 end, float duration, bool snapping) {
  if (!t) return Unbound("Move");
  return MakeVector<Position>(t, end, duration, snapping);
}
Tween MoveX(Transform* t, float end, float duration, bool snapping) {
  // The last two arguments are the axis index and whether the position is local. The null test
  // comes first because the accessors dereference the transform.
  return t ? Axis(t, end, duration, snapping, 0, false) : Unbound("MoveX");
}
Tween MoveY(Transform* t, float end, float duration, bool snapping) {
  return t ? Axis(t, end, duration, snapping, 1, false) : Unbound("MoveY");
}
Tween MoveZ(Transform* t, float end, float duration, bool snapping) {
  return t ? Axis(t, end, duration, snapping, 2, false) : Unbound("MoveZ");
}
Tween LocalMove(Transform* t, Vector3 end, float duration, bool snapping) {
  if (!t) return Unbound("LocalMove");
  return MakeVector<LocalPosition>(t, end, duration, snapping);
}
Tween LocalMoveX(Transform* t, float end, float duration, bool snapping) {
  return t ? Axis(t, end, duration, snapping, 0, true) : Unbound("LocalMoveX");
}
Tween LocalMoveY(Transform* t, float end, float duration, bool snapping) {
  return t ? Axis(t, end, duration, snapping, 1, true) : Unbound("LocalMoveY");
}
Tween LocalMoveZ(Transform* t, float end, float duration, bool snapping) {
  return t ? Axis(t, end, duration, snapping, 2, true) : Unbound("LocalMoveZ");
}

Tween Rotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode) {
  return t ? MakeRotate(t, endEuler, duration, mode, false) : Unbound("Rotate");
}
Tween LocalRotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode) {
  return t ? MakeRotate(t, endEuler, duration, mode, true) : Unbound("LocalRotate");
}
// Blends the rotations themselves instead of Euler angles, so there is no rotate mode to choose
// and no way to ask for extra turns.
Tween RotateQuaternion(Transform* t, const Quaternion& end, float duration) {
  if (!t) return Unbound("RotateQuaternion");
  return Make(std::make_unique<QuaternionValue>([t] { return t->rotation(); },
                                                [t](const Quaternion& q) { t->SetRotation(q); }, end),
              duration, t);
}
Tween LocalRotateQuaternion(Transform* t, const Quaternion& end, float duration) {
  if (!t) return Unbound("LocalRotateQuaternion");
  return Make(std::make_unique<QuaternionValue>([t] { return t->localRotation(); },
                                                [t](const Quaternion& q) { t->SetLocalRotation(q); }, end),
              duration, t);
}

Tween Scale(Transform* t, Vector3 end, float duration) {
  if (!t) return Unbound("Scale");
  // Scales are not snapped, so the value keeps its direct channel.
  return MakeVector<LocalScale>(t, end, duration, false);
}
// The null check is left to the vector overload, whose warning also says "Scale".
Tween Scale(Transform* t, float end, float duration) { return Scale(t, Vector3(end, end, end), duration); }
Tween ScaleX(Transform* t, float end, float duration) { return t ? ScaleAxis(t, end, duration, 0) : Unbound("ScaleX"); }
Tween ScaleY(Transform* t, float end, float duration) { return t ? ScaleAxis(t, end, duration, 1) : Unbound("ScaleY"); }
Tween ScaleZ(Transform* t, float end, float duration) { return t ? ScaleAxis(t, end, duration, 2) : Unbound("ScaleZ"); }

Tween PunchPosition(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity, bool snapping) {
  if (!t) return Unbound("PunchPosition");
  // The duration is used twice: the value derives its number of swings from it, and the record
  // times the tween with it.
  return Make(std::make_unique<PunchValue>(OffsetWriter(t, Channel::Position, snapping), punch, duration, vibrato,
                                           elasticity),
              duration, t);
}
// The punch is in Euler degrees, applied after the start rotation and so about the object's own
// axes.
Tween PunchRotation(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
  if (!t) return Unbound("PunchRotation");
  return Make(
      std::make_unique<PunchValue>(OffsetWriter(t, Channel::Rotation, false), punch, duration, vibrato, elasticity),
      duration, t);
}
Tween PunchScale(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
  if (!t) return Unbound("PunchScale");
  return Make(
      std::make_unique<PunchValue>(OffsetWriter(t, Channel::Scale, false), punch, duration, vibrato, elasticity),
      duration, t);
}

Tween ShakePosition(Transform* t, float duration, Vector3 strength, int vibrato, float randomness, bool snapping,
                    bool fadeOut) {
  if (!t) return Unbound("ShakePosition");
  // The duration sets the number of steps as well as the length, so a longer shake has more
  // offsets, not slower ones.
  return Make(std::make_unique<ShakeValue>(OffsetWriter(t, Channel::Position, snapping), strength, duration, vibrato,
                                           randomness, fadeOut),
              duration, t);
}
Tween ShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness, bool snapping,
                    bool fadeOut) {
  // Equal strength on three axes lets all of them take part; pass a vector with zeros to keep an
  // axis still.
  return ShakePosition(t, duration, Vector3(strength, strength, strength), vibrato, randomness, snapping, fadeOut);
}
Tween ShakeRotation(Transform* t, float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
  if (!t) return Unbound("ShakeRotation");
  // The strength is in Euler degrees for each axis, and the offsets turn the object from its start
  // rotation.
  return Make(std::make_unique<ShakeValue>(OffsetWriter(t, Channel::Rotation, false), strength, duration, vibrato,
                                           randomness, fadeOut),
              duration, t);
}
Tween ShakeRotation(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  return ShakeRotation(t, duration, Vector3(strength, strength, strength), vibrato, randomness, fadeOut);
}
Tween ShakeScale(Transform* t, float duration, Vector3 strength, int vibrato, float randomness, bool fadeOut) {
  if (!t) return Unbound("ShakeScale");
  // The offsets are added to the start scale, not multiplied with it: a strength of 0.5 moves a
  // scale of 2 within 1.5 to 2.5.
  return Make(std::make_unique<ShakeValue>(OffsetWriter(t, Channel::Scale, false), strength, duration, vibrato,
                                           randomness, fadeOut),
              duration, t);
}
Tween ShakeScale(Transform* t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  return ShakeScale(t, duration, Vector3(strength, strength, strength), vibrato, randomness, fadeOut);
}

}  // namespace engine::tween
