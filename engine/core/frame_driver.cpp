#include "engine/core/frame_driver.h"

#include <thread>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/main_thread.h"
#include "engine/core/time.h"

namespace engine {

double FrameDriver::TargetFrameSeconds() {
  const int fps = Application::targetFrameRate();
  return 1.0 / (fps > 0 ? fps : 60);
}

double FrameDriver::RunFrame(double seconds) {
  if (pace_ == Pace::Realtime) {
    using Clock = std::chrono::steady_clock;
    if (!started_) {
      last_ = due_ = Clock::now();
      started_ = true;
    }
    const auto length = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    due_ += length;
    std::this_thread::sleep_until(due_);
    auto now = Clock::now();
    if (now - due_ > length) due_ = now;
    seconds = std::chrono::duration<double>(now - last_).count();
    last_ = now;
  } else {
    // Threads held on the clock until this frame's time (a scripted delay) go first, so that what
    // they send is waited for and arrives in this frame.
    MainThread::ReleaseWallClockWaits(engine::Clock::WallSeconds() + seconds);
    if (MainThread::PendingExternalWork() > 0) MainThread::WaitForPost(realWait_ < 0 ? seconds : realWait_);
    engine::Clock::AdvanceManual(seconds);
  }
  Engine::Get().Frame(seconds);
  return seconds;
}

}  // namespace engine
