#include "app/script_runner.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/main_thread.h"
#include "engine/core/time.h"
#include "engine/test/scenario.h"
#include "engine/test/script.h"
#include "engine/ui/ui_dump.h"

namespace app {

namespace {

double FrameSeconds() {
  const int fps = engine::Application::targetFrameRate();
  return 1.0 / (fps > 0 ? fps : 60);
}

// One frame of simulated time; while work is in flight on other threads it waits for it up to
// the frame's length of real time, as the client's own loop does.
void SimulatedFrame(double seconds) {
  if (engine::MainThread::PendingExternalWork() > 0) engine::MainThread::WaitForPost(seconds);
  engine::Clock::AdvanceManual(seconds);
  engine::Engine::Get().Frame(seconds);
}

}  // namespace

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
    file.open(path);
    if (!file) {
      std::fprintf(stderr, "palvex: cannot read the script '%s'\n", path.c_str());
      return 2;
    }
    in = &file;
    run.name = path;
  }
  engine::test::Scenario scenario(SimulatedFrame, FrameSeconds);
  // The start scene's first frame (its Start calls) runs before the first command.
  SimulatedFrame(FrameSeconds());
  const int status = engine::test::RunScript(scenario, *in, std::cout, std::cerr, run);
  if (options.uiDump) PrintUiDump();
  return status;
}

}  // namespace app
