// Animation curves: keyframes joined by cubic Hermite segments, as authored easing curves and
// value-over-time tracks use them. Between two keys the value follows the Hermite polynomial of
// the two values and the out-tangent of the first key and the in-tangent of the second (slopes
// in value per second). An infinite tangent on either side makes the segment a step that holds
// the first key's value. Outside the keys the wrap modes apply.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;

  constexpr Keyframe() = default;
  constexpr Keyframe(float t, float v) : time(t), value(v) {}
  constexpr Keyframe(float t, float v, float in, float out) : time(t), value(v), inTangent(in), outTangent(out) {}
};

// What a curve does before its first and after its last key.
enum class CurveWrapMode {
  Clamp = 0,     // holds the end value
  Loop = 1,      // repeats the key range
  PingPong = 2,  // repeats it forwards and backwards
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // An ease-in-out from (timeStart, valueStart) to (timeEnd, valueEnd): flat tangents at both ends.
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

  float Evaluate(float time) const;

  const std::vector<Keyframe>& keys() const { return keys_; }
  void SetKeys(std::vector<Keyframe> keys);
  int length() const { return static_cast<int>(keys_.size()); }
  const Keyframe& operator[](int index) const { return keys_.at(static_cast<size_t>(index)); }

  // Inserts a key in time order; -1 (and nothing added) when a key already sits at that time.
  int AddKey(const Keyframe& key);
  // Adds a key whose tangents are smoothed against its neighbours.
  int AddKey(float time, float value);
  // Replaces the key at `index` (re-sorted by time); the new index, or -1 when out of range.
  int MoveKey(int index, const Keyframe& key);
  void RemoveKey(int index);
  // Sets both tangents of the key at `index` to the slope between its neighbours (0 at the ends).
  void SmoothTangents(int index);

  CurveWrapMode preWrapMode() const { return preWrap_; }
  void SetPreWrapMode(CurveWrapMode m) { preWrap_ = m; }
  CurveWrapMode postWrapMode() const { return postWrap_; }
  void SetPostWrapMode(CurveWrapMode m) { postWrap_ = m; }

  // Time of the first and of the last key (0 for an empty curve).
  float StartTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
  float EndTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

 private:
  void Sort();
  std::vector<Keyframe> keys_;
  CurveWrapMode preWrap_ = CurveWrapMode::Clamp;
  CurveWrapMode postWrap_ = CurveWrapMode::Clamp;
};

}  // namespace engine
