/*
 * Puts the engine into a repeatable state, runs it frame by frame on simulated time and records
 * what it logs. Frame, Advance and RunUntil all end in the private RunFrame, which hands the
 * driver one frame's length. The engine is reset both on construction and on destruction, so two
 * harnesses alive at once would disturb each other.
 */
#include "engine/test/harness.h"

#include <cstdlib>

#include "engine/core/main_thread.h"
#include "engine/math/random.h"
#include "engine/core/time.h"

namespace engine::test {

Harness::Harness(double frameSeconds) : frameSeconds_(frameSeconds) {
  driver_.SetRealWaitPerFrame(0.002);
  Clock::SetManual(true);
  Clock::SetLocalUtcOffset(TimeSpan::FromHours(0));
  Engine::Reset();
  MainThread::BindToCurrentThread();
  // Rolls are reproducible from one test run to the next.
  Random::InitState(20261227);
  LogLevel level = LogLevel::Error;
  if (const char* env = std::getenv("PALVEX_TEST_LOG")) ParseLogLevel(env, level);
  Log::SetConsoleLevel(level);
  logToken_ = Log::MessageReceived().Add([this](const LogEntry& e) { logs_.push_back(e); });
}

Harness::~Harness() {
  // Removed before the reset, because the handler captures this and must not outlive the harness.
  Log::MessageReceived().Remove(logToken_);
  Engine::Reset();
}

void Harness::RunFrame(double seconds) { driver_.RunFrame(seconds); }

void Harness::Frame() { RunFrame(frameSeconds_); }

void Harness::RunFrames(int n) {
  for (int i = 0; i < n; ++i) Frame();
}

void Harness::Advance(double seconds) {
  double left = seconds;
  // The tolerance absorbs rounding left by the subtractions, which could otherwise add a tiny
  // extra frame. With 0.02 s frames, 0.05 runs as 0.02, 0.02 and 0.01.
  while (left > 1e-9) {
    double step = left < frameSeconds_ ? left : frameSeconds_;
    RunFrame(step);
    left -= step;
  }
}

bool Harness::RunUntil(const std::function<bool()>& pred, double limitSeconds) {
  double elapsed = 0;
  while (!pred()) {
    // The condition is tested before the limit, so one that comes true in the last frame still
    // counts.
    if (elapsed >= limitSeconds) return false;
    Frame();
    elapsed += frameSeconds_;
  }
  return true;
}

void Harness::SetTimeScale(float scale) { Time::SetTimeScale(scale); }

int Harness::CountLogs(LogType type) const {
  int n = 0;
  for (const auto& e : logs_) n += e.type == type;
  return n;
}

bool Harness::HasLog(LogType type, const std::string& fragment) const {
  for (const auto& e : logs_) {
    if (e.type == type && e.message.find(fragment) != std::string::npos) return true;
  }
  return false;
}

}  // namespace engine::test
