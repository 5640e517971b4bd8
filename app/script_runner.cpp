/*
 * Feeds a command script, from a file or standard input, to a scenario that advances the client's
 * frames, and prints the screen as text. The start scene must be loaded already.
 */
#include "app/script_runner.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "engine/core/frame_driver.h"
#include "engine/test/scenario.h"
#include "engine/test/script.h"
#include "engine/ui/ui_dump.h"

namespace app {

void PrintUiDump() {
  std::fputs(engine::TakeUiDump().ToString().c_str(), stdout);
  std::fflush(stdout);
}

int RunScriptMode(const Options& options) {
  const std::string& path = *options.script;
  std::ifstream file;
  std::istream* in = &std::cin;
  engine::test::ScriptRunOptions run;
  if (path == "-") {
    run.name = "stdin";
    run.interactive = ::isatty(STDIN_FILENO) == 1;
  } else {
    // With an error code the check does not throw: a path that does not exist gives false and is
    // reported by the open below. Folders need their own test because opening one for reading can
    // succeed on Linux.
    std::error_code failed;
    if (std::filesystem::is_directory(path, failed)) {
      std::fprintf(stderr, "palvex: the script '%s' is a folder\n", path.c_str());
      return 2;
    }
    file.open(path, std::ios::binary);
    if (!file) {
      std::fprintf(stderr, "palvex: cannot read the script '%s'\n", path.c_str());
      return 2;
    }
    in = &file;
    run.name = path;
  }
  // Frames of simulated time, driven as the client's own loop drives them.
  engine::FrameDriver driver;
  // The scenario holds a reference to the driver, so the driver must be declared first and outlive
  // it.
  engine::test::Scenario scenario([&driver](double seconds) { driver.RunFrame(seconds); },
                                  &engine::FrameDriver::TargetFrameSeconds);
  // The start scene's first frame (its Start calls) runs before the first command.
  driver.RunFrame(engine::FrameDriver::TargetFrameSeconds());
  const int status = engine::test::RunScript(scenario, *in, std::cout, std::cerr, run);
  // Printed after a failed script too; the status is unaffected.
  if (options.uiDump) PrintUiDump();
  return status;
}

}  // namespace app
