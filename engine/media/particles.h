// Particle systems and line renderers as state: enough for code that times its effects by a
// system's main duration, starts and stops them, and reads polylines. Nothing is drawn.
//
// A particle system plays for its main duration (over and over when looping), after its start
// delay, on scaled game time unless it uses unscaled time, at its simulation speed. Its
// particles outlive emission by the start lifetime: a non-looping system stays playing until
// then and stops by itself, running its stop action. Activating an object with a play-on-awake
// system starts it from the beginning; deactivating stops and clears it.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/math.h"

namespace engine {

enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };
enum class ParticleSystemStopAction { None = 0, Disable = 1, Destroy = 2, Callback = 3 };

struct ParticleMainModule {
  float duration = 5;
  bool loop = true;
  float startDelay = 0;
  float startLifetime = 5;
  float startSpeed = 5;
  float startSize = 1;
  Color startColor = Color::white();
  float simulationSpeed = 1;
  bool useUnscaledTime = false;
  bool playOnAwake = true;
  int maxParticles = 1000;
  ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
};

class ParticleSystem : public Component {
 public:
  ParticleSystem() = default;

  ParticleMainModule& main() { return main_; }
  const ParticleMainModule& main() const { return main_; }

  // Starts (or resumes when paused) this system and, with `withChildren`, the active ones below it.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true,
            ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  // Removes the particles alive now.
  void Clear(bool withChildren = true);

  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_ && !paused_; }
  bool isEmitting() const { return playing_ && !paused_ && emitting_ && delayLeft_ <= 0; }
  // Whether particles are still alive (emitted within their lifetime).
  bool HasLiveParticles() const { return clock_ < particlesEnd_; }
  // Seconds into the current loop of emission.
  float time() const { return time_; }
  void SetTime(float seconds);
  // Raised when the system has stopped and its particles are gone, for the Callback stop action.
  Event<>& stopped() { return stopped_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  template <class F>
  void ForEach(bool withChildren, F f);
  void PlaySelf();
  void StopSelf(ParticleSystemStopBehavior behavior);
  void Finish();

  ParticleMainModule main_;
  Event<> stopped_;
  bool playing_ = false;
  bool paused_ = false;
  bool emitting_ = false;
  bool finishPending_ = false;  // stopped; the stop action runs once the particles are gone
  float time_ = 0;
  float delayLeft_ = 0;
  int skipFrame_ = -1;
  double clock_ = 0;         // the system's own time, advancing unless paused
  double particlesEnd_ = 0;  // when the last particle emitted so far dies
};

class LineRenderer : public Component {
 public:
  LineRenderer() = default;

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // Grows with points at the origin or drops the last points.
  void SetPositionCount(int count);
  // The stored point (in world or local space, see useWorldSpace); zero, with an error logged,
  // for an index out of range.
  Vector3 GetPosition(int index) const;
  void SetPosition(int index, Vector3 position);
  // Replaces every point; the count becomes the list's size.
  void SetPositions(std::vector<Vector3> positions);
  const std::vector<Vector3>& GetPositions() const { return positions_; }
  // The point in world space.
  Vector3 GetWorldPosition(int index) const;
  // The length of the polyline in world space (closing segment included when looping).
  float WorldLength() const;

  bool useWorldSpace() const { return useWorldSpace_; }
  void SetUseWorldSpace(bool v) { useWorldSpace_ = v; }
  bool loop() const { return loop_; }
  void SetLoop(bool v) { loop_ = v; }
  float startWidth() const { return startWidth_; }
  void SetStartWidth(float v) { startWidth_ = v; }
  float endWidth() const { return endWidth_; }
  void SetEndWidth(float v) { endWidth_ = v; }
  float widthMultiplier() const { return widthMultiplier_; }
  void SetWidthMultiplier(float v) { widthMultiplier_ = v; }
  Color startColor() const { return startColor_; }
  void SetStartColor(const Color& c) { startColor_ = c; }
  Color endColor() const { return endColor_; }
  void SetEndColor(const Color& c) { endColor_ = c; }

 private:
  std::vector<Vector3> positions_;
  bool useWorldSpace_ = true;
  bool loop_ = false;
  float startWidth_ = 1;
  float endWidth_ = 1;
  float widthMultiplier_ = 1;
  Color startColor_ = Color::white();
  Color endColor_ = Color::white();
};

}  // namespace engine
