// What the client's programs (the headless `palvex` and `palvex-window`) do alike: start the
// client as the options say, then run its frames or its script.
#pragma once

#include <string>

#include "app/options.h"

namespace app {

// Logs, clocks (simulated unless --realtime), folders, settings, the platform's local scripts,
// the content and the scene table, then loads the start scene. Returns 0, or 2 after printing the
// error (prefixed with `program`).
int StartClient(const Options& options, const std::string& program, const std::string& defaultAssetsDir);
// Runs the script, or frames until the application quits, --frames or --seconds; prints the
// screen for --ui-dump, then quits the application. Returns the exit status.
int RunClient(const Options& options, const std::string& program);

}  // namespace app
