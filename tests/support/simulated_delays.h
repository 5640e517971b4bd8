// The fixture server's scripted delays on the engine's clock: under the test harness (manual
// clocks) an answer delayed 0.3 s is sent once the frames have moved the clock 0.3 s on, and the
// frames meanwhile do not wait for it in real time, so the delay costs no wall time
// (engine::MainThread::WaitForWallClock). Set before the server starts.
#pragma once

#include <atomic>

#include "engine/core/main_thread.h"
#include "engine/core/time.h"
#include "tools/testserver/fixture_server.h"

namespace test_support {

inline void DelaysOnEngineClock(testserver::FixtureServer& server) {
  server.SetDelayClock({[](double seconds, const std::atomic<bool>& stopping) {
                          return engine::MainThread::WaitForWallClock(engine::Clock::WallSeconds() + seconds, stopping);
                        },
                        [] { engine::MainThread::WakeWallClockWaits(); }});
}

}  // namespace test_support
