#pragma once

namespace engine::detail {

struct FrameClockState {
  double time = 0;          // scaled game time
  double unscaledTime = 0;  // real time of the frame clock
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float maximumDeltaTime = 1.0f / 3.0f;
  int frameCount = 0;
};

FrameClockState& FrameClock();
// Starts a new frame that lasted `realSeconds` of real time.
void AdvanceFrameClock(double realSeconds);
// Back to frame 0 (the engine state is reset).
void ResetFrameClock();

}  // namespace engine::detail
