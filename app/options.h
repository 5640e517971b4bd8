// The client's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/sdk/local_scripts.h"

namespace app {

struct Options {
  std::string dataDir;
  std::string assetsDir;
  std::string settingsPath;
  std::optional<long> frames;
  std::optional<double> seconds;
  bool realtime = false;
  // Print the screen when the run ends (after one frame unless --frames, --seconds or a script
  // says how long it lasts).
  bool uiDump = false;
  // A command script (a file, or "-" for standard input) that drives the run.
  std::optional<std::string> script;
  engine::LogLevel logLevel = engine::LogLevel::Info;
  // How the local stand-ins of the phone platform answer (--signin, --adverts, --analytics).
  engine::sdk::LocalScripts sdk;
  bool help = false;
};

// Reads the arguments after the program name; on an error returns none and sets `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string Usage();
// The user's data folder for the client: $XDG_DATA_HOME/palvex, else ~/.local/share/palvex.
std::string DefaultDataDir();

}  // namespace app
