// Running a test's frames until the HTTP exchanges have ended: until no exchange has been in
// flight for longer than a pause between attempts (0.6 s of simulated time), so every call and
// report started has ended, failing ones with their three attempts included.
#pragma once

#include "engine/platform/http.h"
#include "engine/test/harness.h"

namespace test_support {

// False when exchanges were still going after `limitSeconds` of simulated time.
inline bool SettleHttp(engine::test::Harness& harness, double limitSeconds = 60) {
  double quiet = 0;
  return harness.RunUntil(
      [&] {
        quiet = engine::Http::InFlight() == 0 ? quiet + harness.frameSeconds() : 0;
        return quiet > 0.6;
      },
      limitSeconds);
}

}  // namespace test_support
