/*
 * Keeps a curve's keys in time order and computes its value at a given time. Whole key lists are
 * sorted and single keys are inserted in place, because evaluation finds its segment by binary
 * search and takes the first and last keys as the range. A time outside that range is wrapped
 * first, then the two keys around it are blended.
 */
#include "engine/math/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float WrapTime(float t, float start, float end, CurveWrapMode mode) {
  const float len = end - start;
  // A range without length would make fmod divide by zero.
  if (len <= 0) return start;
  switch (mode) {
    case CurveWrapMode::Clamp:
      return std::clamp(t, start, end);
    case CurveWrapMode::Loop: {
      float r = std::fmod(t - start, len);
      // fmod keeps the sign of its first operand: over keys from 0 to 2, time -0.5 gives -0.5,
      // which becomes 1.5.
      if (r < 0) r += len;
      return start + r;
    }
    case CurveWrapMode::PingPong: {
      float r = std::fmod(t - start, 2 * len);
      if (r < 0) r += 2 * len;
      // The second half of the double period runs backwards: over keys from 0 to 2, time 3 maps to
      // 4 - 3 = 1.
      return start + (r <= len ? r : 2 * len - r);
    }
  }
  return std::clamp(t, start, end);
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) { Sort(); }

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
  const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
  // The outer tangents can stay 0, since a segment reads only its first key's out-tangent and its
  // second key's in-tangent.
  return AnimationCurve({Keyframe(timeStart, valueStart, 0, slope), Keyframe(timeEnd, valueEnd, slope, 0)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve({Keyframe(timeStart, valueStart)});
  return AnimationCurve({Keyframe(timeStart, valueStart, 0, 0), Keyframe(timeEnd, valueEnd, 0, 0)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  return AnimationCurve({Keyframe(timeStart, value, 0, 0), Keyframe(timeEnd, value, 0, 0)});
}

void AnimationCurve::Sort() {
  // Stable, so keys given with equal times keep their order; at an inner duplicate, Evaluate
  // starts its segment from the later one.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
  keys_ = std::move(keys);
  Sort();
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (keys_.size() == 1) return keys_.front().value;
  const float start = keys_.front().time;
  const float end = keys_.back().time;
  if (time < start) time = WrapTime(time, start, end, preWrap_);
  if (time > end) time = WrapTime(time, start, end, postWrap_);
  if (time <= start) return keys_.front().value;
  if (time >= end) return keys_.back().value;

  // The segment [k0, k1] with k0.time <= time < k1.time.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  // A time strictly between the first and last keys makes both `it` and `it - 1` valid keys.
  const Keyframe& k1 = *it;
  const Keyframe& k0 = *(it - 1);
  const float dt = k1.time - k0.time;
  if (dt <= 0) return k1.value;
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;

  // Tangents are slopes per unit of time, so the blend scales them by dt. With flat keys (0, 0)
  // and (2, 10), time 0.5 gives s = 0.25, h01 = 0.15625 and the value 1.5625.
  const float s = (time - k0.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

int AnimationCurve::AddKey(const Keyframe& key) {
  for (const Keyframe& k : keys_) {
    if (k.time == key.time) return -1;
  }
  auto it = std::upper_bound(keys_.begin(), keys_.end(), key.time, [](float t, const Keyframe& k) { return t < k.time; });
  it = keys_.insert(it, key);
  return static_cast<int>(it - keys_.begin());
}

int AnimationCurve::AddKey(float time, float value) {
  int index = AddKey(Keyframe(time, value));
  // Only the new key is smoothed; its neighbours keep their tangents.
  if (index >= 0) SmoothTangents(index);
  return index;
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
  if (index < 0 || index >= length()) return -1;
  // Removed first, so that a key keeping its own time doesn't collide with itself in AddKey.
  keys_.erase(keys_.begin() + index);
  int at = AddKey(key);
  if (at < 0) {
    // Another key sits at that time: the moved key replaces it, as moving onto a key does.
    for (size_t i = 0; i < keys_.size(); ++i) {
      if (keys_[i].time == key.time) {
        keys_[i] = key;
        return static_cast<int>(i);
      }
    }
  }
  return at;
}

void AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= length()) return;
  keys_.erase(keys_.begin() + index);
}

void AnimationCurve::SmoothTangents(int index) {
  if (index < 0 || index >= length()) return;
  Keyframe& k = keys_[static_cast<size_t>(index)];
  float slope = 0;
  if (index > 0 && index + 1 < length()) {
    const Keyframe& p = keys_[static_cast<size_t>(index - 1)];
    const Keyframe& n = keys_[static_cast<size_t>(index + 1)];
    // Between (0, 0) and (2, 10) the slope is 5, whatever this key's own value.
    if (n.time > p.time) slope = (n.value - p.value) / (n.time - p.time);
  }
  k.inTangent = k.outTangent = slope;
}

}  // namespace engine
