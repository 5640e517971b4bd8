// palvex-window: the client in a desktop window (engine/render/window.h), with the options of the
// headless `palvex` and those of the window: screenshots at given frames and the fonts.
#include <cstdio>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/run.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/picture.h"
#include "engine/render/window.h"

#ifndef PALVEX_DEFAULT_ASSETS_DIR
#define PALVEX_DEFAULT_ASSETS_DIR "assets"
#endif

namespace {

constexpr const char* kProgram = "palvex-window";

std::string WindowUsage() {
  std::string usage = app::Usage();
  const std::string first = "usage: palvex [options]\n";
  if (usage.rfind(first, 0) == 0) usage = usage.substr(first.size());
  return std::string("usage: ") + kProgram +
         " [options]\n"
         "The client in a window: the logical 1920x1080 screen letterboxed into it, the mouse or\n"
         "finger as the pointer, the wheel to scroll, typing into the focused field, Escape as back.\n"
         "Real time unless a script or a screenshot is given (those run on simulated time).\n"
         "  --screenshot FRAME:FILE.png  write what frame FRAME (from 1) shows, drawn by the software\n"
         "                      renderer (repeatable; works without a display: no window then)\n"
         "  --font FILE         the font texts are written with (default DejaVu Sans)\n"
         "  --bold-font FILE    the font of bold texts (default DejaVu Sans Bold)\n" +
         usage;
}

}  // namespace

int main(int argc, char** argv) {
  engine::render::WindowOptions window;
  std::vector<std::string> rest;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--screenshot" || a == "--font" || a == "--bold-font") {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s: %s needs a value\n%s", kProgram, a.c_str(), WindowUsage().c_str());
        return 2;
      }
      const std::string value = argv[++i];
      if (a == "--font") {
        window.fonts.regular = value;
      } else if (a == "--bold-font") {
        window.fonts.bold = value;
      } else {
        std::string error;
        auto shot = engine::render::ParseScreenshot(value, error);
        if (!shot) {
          std::fprintf(stderr, "%s: %s\n", kProgram, error.c_str());
          return 2;
        }
        window.screenshots.push_back(*shot);
      }
    } else {
      rest.push_back(a);
    }
  }
  std::string error;
  auto options = app::ParseOptions(rest, error);
  if (!options) {
    std::fprintf(stderr, "%s: %s\n%s", kProgram, error.c_str(), WindowUsage().c_str());
    return 2;
  }
  if (options->help) {
    std::printf("%s", WindowUsage().c_str());
    return 0;
  }
  // A person plays in real time; scripted runs and screenshots show the same every run.
  if (!options->script && window.screenshots.empty()) options->realtime = true;

  // The fonts first: a run that cannot write fails before anything else is asked of it.
  try {
    engine::render::StartSdlLibraries();
    engine::render::CheckFonts(window.fonts);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", kProgram, e.what());
    return 2;
  }
  std::string why;
  if (!engine::render::WindowBackEnd::DisplayAvailable(why)) {
    if (window.screenshots.empty()) {
      std::fprintf(stderr,
                   "%s: no display to open a window on (%s). The headless client 'palvex' runs without one "
                   "(same options), and --screenshot FRAME:FILE.png draws pictures without a display.\n",
                   kProgram, why.c_str());
      return 2;
    }
    window.window = false;
  }
  if (const int status = app::StartClient(*options, kProgram, PALVEX_DEFAULT_ASSETS_DIR)) return status;
  // After the client's start (which makes the application's state before the engine, so that
  // they are torn down in the right order), before its first frame.
  auto& backEnd = engine::Engine::Get().Service<engine::render::WindowBackEnd>();
  try {
    backEnd.Start(window);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", kProgram, e.what());
    // The client has started: it quits as a run does, so what it made is let go.
    engine::Application::RunQuit();
    return 2;
  }
  if (!window.window) engine::Log::Info(std::string("no display (") + why + "): drawing only the screenshots");

  int status = app::RunClient(*options, kProgram);
  for (const std::string& e : backEnd.errors()) {
    std::fprintf(stderr, "%s: %s\n", kProgram, e.c_str());
    status = status ? status : 1;
  }
  for (const engine::render::Screenshot& s : backEnd.pending()) {
    std::fprintf(stderr, "%s: the run ended after frame %ld, before the screenshot of frame %ld ('%s')\n", kProgram,
                 backEnd.frames(), s.frame, s.path.c_str());
    status = status ? status : 1;
  }
  return status;
}
