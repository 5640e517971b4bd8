// The client's --script and --ui-dump: a command script drives the running client on simulated
// time (engine/test/script.h), and the screen is printed as text (engine/ui/ui_dump.h).
#pragma once

#include "app/options.h"

namespace app {

// Runs the script of `options` on the loaded start scene, then prints the screen when --ui-dump
// is given; returns the exit status (0 passed, 1 a step failed, 2 malformed or unreadable).
int RunScriptMode(const Options& options);
// Prints the screen on standard output.
void PrintUiDump();

}  // namespace app
