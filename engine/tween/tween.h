// Tweens: values animated over time by the tween phase of the frame (after the animators and
// before LateUpdate).
//
//   tween::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.3f)
//       .SetEase(Ease::OutBack).SetDelay(0.1f).SetUpdate(true).SetTarget(owner).OnComplete([] { ... });
//
// A `Tween` is a light handle to a running tween; it reads as inactive once the tween is killed
// (a completed tween is killed unless SetAutoKill(false)). Settings apply before the tween starts.
//
// Timing rules:
//  - Scaled game time by default; SetUpdate(true) runs on unscaled time (it keeps going at time
//    scale 0). A tween created during a frame before the tween phase starts there without taking
//    that frame's time; one created outside a frame or later in it takes the next frame's time.
//  - Start values are read when the tween starts (after its delay); a from-tween (From) sets its
//    start value at once, also while its delay is pending. Duration 0 takes effect at the next
//    tween update, with every callback.
//  - Loops (Restart, Yoyo, Incremental; -1 loops forever) and a delay before the first loop.
//  - A tween bound to an object (SetTarget, SetLink) is killed, without callbacks, as soon as that
//    object is destroyed: nothing of the object is touched after its death.
//  - Sequences (tween::NewSequence) own the tweens added to them; those are driven by the sequence
//    only. Killing by target kills a sequence that holds a tween of that target.
//  - Callbacks may create, kill or complete tweens; a callback's exception is logged.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/routine.h"
#include "engine/core/task.h"
#include "engine/math/math.h"
#include "engine/tween/ease.h"

namespace engine {

class Object;
class Transform;
class AnimationCurve;

enum class LoopType : uint8_t {
  Restart,      // each loop starts again from the start value
  Yoyo,         // every other loop runs backwards
  Incremental,  // each loop continues from where the previous one ended
};

enum class RotateMode : uint8_t {
  Fast,           // the shortest way on each axis, never more than 180 degrees
  FastBeyond360,  // the full difference of the Euler angles, turns beyond 360 included
  WorldAxisAdd,   // adds the given Euler angles about the world axes
  LocalAxisAdd,   // adds the given Euler angles about the local axes
};

class Sequence;

// A handle to a tween or a sequence. Copies refer to the same tween.
class Tween {
 public:
  Tween() = default;

  // Whether the handle was ever given a tween.
  bool IsValid() const { return serial_ != 0; }
  // Created and not killed yet.
  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;
  bool IsSequence() const;
  // Held by a sequence (driven by it only).
  bool IsNested() const;

  // One loop's duration, or all loops (infinite for endless loops); without the delay.
  float Duration(bool includeLoops = true) const;
  float Elapsed(bool includeLoops = true) const;
  // 0..1 of the whole tween (includeLoops) or of the current loop.
  float ElapsedPercentage(bool includeLoops = true) const;
  float ElapsedDelay() const;
  float DelayTime() const;
  int Loops() const;
  int CompletedLoops() const;
  // The target object while it lives.
  Object* Target() const;

  // Settings, chainable; they take effect when set before the tween starts.
  Tween& SetEase(Ease ease);
  Tween& SetEase(Ease ease, float overshootOrAmplitude, float period = 0);
  Tween& SetEase(const AnimationCurve& curve);
  Tween& SetDelay(float seconds);
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // True: unscaled time (independent of the time scale); false: scaled game time.
  Tween& SetUpdate(bool unscaledTime);
  // The object the tween animates: kill-by-target finds it, and its death kills the tween.
  Tween& SetTarget(Object* target);
  // An object whose death kills the tween (without callbacks).
  Tween& SetLink(Object* owner);
  // The end value is an offset from the start value.
  Tween& SetRelative(bool relative = true);
  // Killed when complete (the default); false keeps a completed tween for Restart or Goto.
  Tween& SetAutoKill(bool autoKill = true);
  // Rounds the animated value(s) to whole numbers.
  Tween& SetSnapping(bool snapping = true);
  // Swaps start and end: the given value becomes the start, applied at once; the current value
  // becomes the end. `relative`: the start is the current value plus the given one.
  Tween& From(bool relative = false);
  // Starts from this value (applied at once) to the tween's end value.
  Tween& From(float value);
  Tween& From(int value);
  Tween& From(Vector2 value);
  Tween& From(Vector3 value);
  Tween& From(const Color& value);

  Tween& OnStart(std::function<void()> callback);
  Tween& OnUpdate(std::function<void()> callback);
  Tween& OnStepComplete(std::function<void()> callback);
  Tween& OnComplete(std::function<void()> callback);
  Tween& OnKill(std::function<void()> callback);

  // Control (no effect on a nested tween or a killed one).
  Tween& Pause();
  Tween& Play();
  Tween& TogglePause();
  // Back to the start values and playing again (a completed tween needs SetAutoKill(false)).
  Tween& Restart(bool includeDelay = true);
  // Back to the start values, paused.
  Tween& Rewind(bool includeDelay = true);
  // Jumps to `position` seconds (loops included, delay excluded).
  Tween& Goto(float position, bool andPlay = false);
  // Jumps to the end (callbacks run); no effect on endless loops.
  Tween& Complete();
  // Kills the tween (OnKill runs); `complete` first jumps to the end (OnComplete runs).
  void Kill(bool complete = false);

  // Completes when the tween completes or is killed (at once when it already has).
  Task<void> AsyncWaitForCompletion() const;
  // A routine wait that ends when the tween completes or is killed.
  WaitUntil WaitForCompletion() const;

  bool operator==(const Tween& o) const { return slot_ == o.slot_ && serial_ == o.serial_; }

 protected:
  friend class Sequence;
  friend struct TweenAccess;
  Tween(uint32_t slot, uint32_t serial) : slot_(slot), serial_(serial) {}
  uint32_t slot_ = 0;
  uint32_t serial_ = 0;
};

// A timeline of tweens, intervals and callbacks. Tweens added must not have started; the
// sequence then owns them (their own update settings are ignored, endless loops count once).
class Sequence : public Tween {
 public:
  Sequence() = default;

  // After everything added so far.
  Sequence& Append(const Tween& t);
  // Before everything: the rest moves later by its duration.
  Sequence& Prepend(const Tween& t);
  // At the start of the tween or interval added last.
  Sequence& Join(const Tween& t);
  // At `atPosition` seconds.
  Sequence& Insert(float atPosition, const Tween& t);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& PrependCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atPosition, std::function<void()> callback);

  // The Tween settings, returning the sequence for chaining.
  Sequence& SetEase(Ease ease) { Tween::SetEase(ease); return *this; }
  Sequence& SetEase(const AnimationCurve& curve) { Tween::SetEase(curve); return *this; }
  Sequence& SetDelay(float seconds) { Tween::SetDelay(seconds); return *this; }
  Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) { Tween::SetLoops(loops, type); return *this; }
  Sequence& SetUpdate(bool unscaledTime) { Tween::SetUpdate(unscaledTime); return *this; }
  Sequence& SetTarget(Object* target) { Tween::SetTarget(target); return *this; }
  Sequence& SetLink(Object* owner) { Tween::SetLink(owner); return *this; }
  Sequence& SetAutoKill(bool autoKill = true) { Tween::SetAutoKill(autoKill); return *this; }
  Sequence& OnStart(std::function<void()> cb) { Tween::OnStart(std::move(cb)); return *this; }
  Sequence& OnUpdate(std::function<void()> cb) { Tween::OnUpdate(std::move(cb)); return *this; }
  Sequence& OnStepComplete(std::function<void()> cb) { Tween::OnStepComplete(std::move(cb)); return *this; }
  Sequence& OnComplete(std::function<void()> cb) { Tween::OnComplete(std::move(cb)); return *this; }
  Sequence& OnKill(std::function<void()> cb) { Tween::OnKill(std::move(cb)); return *this; }

 private:
  friend struct TweenAccess;
  Sequence(uint32_t slot, uint32_t serial) : Tween(slot, serial) {}
};

namespace tween {

// Generic tweens from a getter and a setter.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
Tween To(std::function<int()> getter, std::function<void(int)> setter, int endValue, float duration);
Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue, float duration);
Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue, float duration);
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, const Color& endValue, float duration);
// Only the alpha of a colour.
Tween ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha, float duration);
// One axis (0 x, 1 y, 2 z) of a vector.
Tween ToAxis(std::function<Vector3()> getter, std::function<void(Vector3)> setter, float endValue, float duration,
             int axis);
// One axis (0 x, 1 y) of a 2D vector (an anchored position, a size).
Tween ToAxis(std::function<Vector2()> getter, std::function<void(Vector2)> setter, float endValue, float duration,
             int axis);
// A value from `from` to `to` handed to `onUpdate`, owned by nothing.
Tween Virtual(float from, float to, float duration, std::function<void(float)> onUpdate);
// Calls `callback` after `delay` seconds (scaled unless `unscaledTime`).
Tween DelayedCall(float delay, std::function<void()> callback, bool unscaledTime = false);

Sequence NewSequence();

// Kills the tweens whose target is `target` (and the sequences holding one); the number killed.
int Kill(const Object* target, bool complete = false);
// Kills the tweens bound (SetTarget or SetLink, as every shortcut binds its component) to an object
// of the tree under `root` (root's own object, its descendants and their components), and the
// sequences holding one; the number killed. Tweens of other trees (popups elsewhere, the audio
// service's fades) and tweens bound to nothing run on: this is how a screen stops its tweens.
int KillUnder(const Transform* root, bool complete = false);
// Every tween of the app, services' included: for tests and engine resets, never for a screen.
int KillAll(bool complete = false);
// Completes the tweens of `target`; the number completed.
int Complete(const Object* target);
int Pause(const Object* target);
int Play(const Object* target);
bool IsTweening(const Object* target, bool alsoCheckIfPlaying = false);
int TotalActiveTweens();
int TotalPlayingTweens();

// The ease of new tweens (OutQuad unless changed); reset with the engine.
void SetDefaultEase(Ease ease);
Ease DefaultEase();
// Seeds the generator that shakes draw their offsets from (shakes are deterministic per seed).
void SetRandomSeed(uint64_t seed);

}  // namespace tween

}  // namespace engine
