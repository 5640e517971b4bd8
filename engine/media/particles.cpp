/*
 * Tracks when particle systems emit and end, without simulating single particles, and stores the
 * points of line renderers. A system has its own clock and the clock time at which its last
 * particle dies; emission keeps pushing that time ahead, and the system finishes once the clock
 * reaches it. Play and Stop set flags, Update moves the clock, and Finish is the one place that
 * resets the run and carries out the stop action. Disabling skips Finish, so it triggers no stop
 * action.
 */
#include "engine/media/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// Particle systems

template <class F>
void ParticleSystem::ForEach(bool withChildren, F f) {
  if (!withChildren) {
    f(this);
    return;
  }
  for (ParticleSystem* ps : GetComponentsInChildren<ParticleSystem>(false)) f(ps);
}

void ParticleSystem::Play(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem* ps) { ps->PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  ForEach(withChildren, [behavior](ParticleSystem* ps) { ps->StopSelf(behavior); });
}

void ParticleSystem::Pause(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem* ps) {
    // An idle system is not marked paused; one that is only waiting for its last particles is.
    if (ps->playing_ || ps->finishPending_) ps->paused_ = true;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem* ps) {
    // Moving the end to the present leaves no particle alive. A stopped system that was waiting
    // for them finishes at once, unless it is paused; one still emitting gets a new end at its
    // next step.
    ps->particlesEnd_ = ps->clock_;
    if (ps->finishPending_ && !ps->paused_) ps->Finish();
  });
}

void ParticleSystem::SetTime(float seconds) {
  time_ = std::clamp(std::isfinite(seconds) ? seconds : 0.0f, 0.0f, std::max(0.0f, main_.duration));
}

void ParticleSystem::PlaySelf() {
  if (!isActiveAndEnabled()) return;
  if (paused_) {
    paused_ = false;
    // Resuming keeps the time and the remaining delay; only a system with nothing running goes on
    // to a fresh start.
    if (playing_ || finishPending_) return;
  }
  if (playing_) return;
  playing_ = true;
  emitting_ = true;
  finishPending_ = false;
  time_ = 0;
  delayLeft_ = std::max(0.0f, main_.startDelay);
  // Started during a frame: the frame's time passed before it.
  skipFrame_ = Engine::Get().InFrame() ? Time::frameCount() : -1;
}

void ParticleSystem::StopSelf(ParticleSystemStopBehavior behavior) {
  // Stopping an idle system does nothing, so its stop action does not run again.
  if (!playing_ && !paused_ && !finishPending_ && !HasLiveParticles()) return;
  playing_ = false;
  paused_ = false;
  emitting_ = false;
  delayLeft_ = 0;
  if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) particlesEnd_ = clock_;
  // Particles still alive delay the finish: Update calls it when they have died. With none left it
  // happens right here.
  finishPending_ = true;
  if (!HasLiveParticles()) Finish();
}

void ParticleSystem::Finish() {
  // The state is reset before the action, because the action can come back into this object:
  // deactivation may reach OnDisable, and a callback may call Play, whose new run must not be
  // overwritten.
  finishPending_ = false;
  playing_ = false;
  emitting_ = false;
  time_ = 0;
  switch (main_.stopAction) {
    case ParticleSystemStopAction::None:
      break;
    case ParticleSystemStopAction::Disable:
      gameObject()->SetActive(false);
      break;
    case ParticleSystemStopAction::Destroy:
      Destroy(gameObject());
      break;
    case ParticleSystemStopAction::Callback:
      stopped_.Invoke();
      break;
  }
}

void ParticleSystem::OnEnable() {
  if (main_.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
  // Deactivation stops and clears without a stop action.
  playing_ = paused_ = emitting_ = finishPending_ = false;
  time_ = 0;
  delayLeft_ = 0;
  // With the end at the present clock, nothing counts as alive when the system is enabled again.
  particlesEnd_ = clock_;
}

void ParticleSystem::Update() {
  if (paused_ || (!playing_ && !finishPending_)) return;
  // The mark holds for the starting frame only and is cleared in the next one.
  if (skipFrame_ == Time::frameCount()) return;
  skipFrame_ = -1;
  double dt = (main_.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * main_.simulationSpeed;
  if (dt <= 0) return;
  // The clock also runs during the start delay and after emission ends, since older particles keep
  // ageing then.
  clock_ += dt;
  if (playing_) {
    if (delayLeft_ > 0) {
      delayLeft_ -= static_cast<float>(dt);
      if (delayLeft_ > 0) return;
      // Emission gets only what the delay left over: with 0.1 s to wait and a step of 0.25 s, it
      // starts 0.15 s in.
      dt = -delayLeft_;
      delayLeft_ = 0;
    }
    if (emitting_) {
      time_ += static_cast<float>(dt);
      // A particle born now is the last to die, so each emitting step moves the end to one
      // lifetime from now.
      particlesEnd_ = clock_ + main_.startLifetime;
      const float duration = std::max(0.0f, main_.duration);
      // For a single run the overshoot is taken off the end: at clock 12 with time 5.2, duration 5
      // and lifetime 2, the last particle dies at 12 - 0.2 + 2 = 13.8. A loop carries the
      // overshoot into its next round.
      if (time_ >= duration) {
        if (main_.loop && duration > 0) {
          time_ = std::fmod(time_, duration);
        } else {
          // Emission ended at the duration; the last particles were born then.
          particlesEnd_ = clock_ - (time_ - duration) + main_.startLifetime;
          time_ = duration;
          emitting_ = false;
        }
      }
    }
    // Checked in the same step, so a lifetime shorter than the overshoot finishes without waiting
    // a frame.
    if (!emitting_ && clock_ >= particlesEnd_) Finish();
  } else if (finishPending_ && clock_ >= particlesEnd_) {
    Finish();
  }
}

// ---------------------------------------------------------------------------------------------
// Line renderers

void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<size_t>(std::max(0, count))); }

// A bad index is logged and answered with the zero vector, which a caller cannot tell from a real
// point at the origin.
Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) {
    Log::Error("LineRenderer.GetPosition: index " + std::to_string(index) + " is out of bounds.");
    return Vector3::zero();
  }
  return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index < 0 || index >= positionCount()) {
    Log::Error("LineRenderer.SetPosition: index " + std::to_string(index) + " is out of bounds.");
    return;
  }
  positions_[static_cast<size_t>(index)] = position;
}

// Replaces the whole line, so the position count changes with it.
void LineRenderer::SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }

Vector3 LineRenderer::GetWorldPosition(int index) const {
  Vector3 p = GetPosition(index);
  // Local points go through the transform at each call, so they follow the object when it moves.
  return useWorldSpace_ ? p : transform()->TransformPoint(p);
}

// Measured in world space, so the transform's scale counts for local points. The corners of a unit
// square give 3 as an open line and 4 with the closing segment of a loop.
float LineRenderer::WorldLength() const {
  const int n = positionCount();
  if (n < 2) return 0;
  float length = 0;
  Vector3 prev = GetWorldPosition(0);
  for (int i = 1; i < n; ++i) {
    Vector3 p = GetWorldPosition(i);
    length += Vector3::Distance(prev, p);
    prev = p;
  }
  if (loop_) length += Vector3::Distance(prev, GetWorldPosition(0));
  return length;
}

}  // namespace engine
