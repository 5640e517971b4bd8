// How frames are driven, in one place for the client's loop and the test harness.
//
//  - Simulated time (the clocks are manual, Clock::SetManual(true)): before each frame, while
//    work on other threads is in flight (sockets, files), the driver waits up to a real-time
//    limit for it to post its result; then the manual clocks move by the frame's length and the
//    frame runs. So simulated time runs no faster than real time only while something real is
//    pending, and a 10 s time-out costs no wall time otherwise. A thread held on the manual clock
//    (MainThread::WaitForWallClock: a test server's scripted delay) is not waited for: the frame
//    whose time reaches its end lets it go first, then waits for what it sends.
//  - Real time: each frame waits until it is due and lasts as long as really passed since the
//    last one. Frames are due on a fixed timeline (one frame's length after the last one was
//    due, not after the late wake-up), so a sleep's lateness does not add up over frames; a frame
//    more than one length late moves the timeline to now rather than rushing the ones after it.
#pragma once

#include <chrono>

namespace engine {

class FrameDriver {
 public:
  enum class Pace { Simulated, Realtime };

  explicit FrameDriver(Pace pace = Pace::Simulated) : pace_(pace) {}

  // Runs one frame of `seconds` (under real time: the frame's target length); returns the length
  // the frame had.
  double RunFrame(double seconds);

  // The length of a frame at the application's target frame rate (60 frames a second when unset).
  static double TargetFrameSeconds();

  // Simulated time: the most real time a frame waits for work on other threads; below 0 (the
  // default), the frame's own length.
  void SetRealWaitPerFrame(double seconds) { realWait_ = seconds; }
  Pace pace() const { return pace_; }

 private:
  Pace pace_;
  double realWait_ = -1;
  bool started_ = false;
  std::chrono::steady_clock::time_point last_{};
  std::chrono::steady_clock::time_point due_{};
};

}  // namespace engine
