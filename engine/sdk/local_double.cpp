/*
 * Forwards notes and postponed answers to the engine's log and main-thread queue.
 */
#include "engine/sdk/local_double.h"

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/time.h"

namespace engine::sdk {

void LocalDouble::Note(std::string_view what) const { Log::Info(logName_ + ": " + std::string(what)); }

void LocalDouble::Later(std::function<void()> work, double seconds) const {
  // The closure shares ownership of the flag, so it can still read it after the double is
  // destroyed.
  auto run = [alive = alive_, work = std::move(work)] {
    if (*alive) work();
  };
  if (seconds > 0) {
    MainThread::PostAt(Clock::WallSeconds() + seconds, std::move(run));
  } else {
    MainThread::Post(std::move(run));
  }
}

}  // namespace engine::sdk
