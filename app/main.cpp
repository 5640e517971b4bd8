// The client: builds the scene table, loads the start scene and runs the frame loop headless.
#include <cstdio>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/run.h"

#ifndef PALVEX_DEFAULT_ASSETS_DIR
#define PALVEX_DEFAULT_ASSETS_DIR "assets"
#endif

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = app::ParseOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "palvex: %s\n%s", error.c_str(), app::Usage().c_str());
    return 2;
  }
  if (options->help) {
    std::printf("%s", app::Usage().c_str());
    return 0;
  }
  if (const int status = app::StartClient(*options, "palvex", PALVEX_DEFAULT_ASSETS_DIR)) return status;
  return app::RunClient(*options, "palvex");
}
