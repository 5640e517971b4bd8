/*
 * Turns the program's arguments into one Options value, or into an error text and no value.
 * ParseOptions walks the arguments once from left to right; an option either sets a flag or takes
 * the argument after it as its value, and the first fault ends the parse. Rules between options
 * are checked after the walk, so their order on the command line does not matter, and the defaults
 * that depend on other options are filled in last.
 */
#include "app/options.h"

#include <cmath>
#include <cstdlib>

#include "engine/test/script.h"

namespace app {

namespace {

// A finite number; the whole text.
bool ParseNumber(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  // strtod stops at the first character it cannot use, so "12x" leaves `end` on the 'x' and is
  // refused. Empty text also leaves `end` on the terminator, hence its own test. The finite test
  // refuses "inf", "nan" and overflows such as "1e999".
  return end && *end == '\0' && !text.empty() && std::isfinite(out);
}

// A run is at most a year of simulated time: longer is a slip of the finger, and the bound keeps
// every count of frames far inside its integer.
constexpr double kMaxSeconds = 365.0 * 24 * 3600;
// 31,536,000 s at 60 frames a second gives 1,892,160,000 frames, which still fits a 32-bit long
// (at most 2,147,483,647).
constexpr double kMaxFrames = kMaxSeconds * 60;

}  // namespace

// A variable that is set but empty counts as unset. With neither variable the folder is relative
// to the working directory.
std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/palvex";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/palvex";
  return ".palvex-data";
}

std::string Usage() {
  // palvex-window cuts off exactly this first line to put its own in its place; if the wording
  // changes here only, its help shows both usage lines.
  return "usage: palvex [options]\n"
         "  --data-dir DIR      persistent data folder (default $XDG_DATA_HOME/palvex)\n"
         "  --assets-dir DIR    folder holding the Assets/ tree (default: the build's assets)\n"
         "  --settings FILE     settings that replace those of the build (also $PALVEX_SETTINGS)\n"
         "  --frames N          run N frames, then quit\n"
         "  --seconds S         run S seconds of simulated time, then quit\n"
         "  --realtime          pace frames at the target frame rate on the real clock\n"
         "  --log-level LEVEL   debug, info, warning, error or none (default info)\n"
         "  --ui-dump           print the screen (every canvas, front first) when the run ends\n"
         "  --signin SCRIPT     how the local platform sign-in answers: decline (default),\n"
         "                      accept:ID[:NAME[:EMAIL]], fail or never\n"
         "  --adverts QUEUE     the local rewarded adverts, in order: unavailable, failed, closed or\n"
         "                      rewarded, each with an optional @SECONDS, joined by ',' (default: none)\n"
         "  --analytics STATE   the local analytics: available (default) or unavailable\n"
         "  --script FILE|-     run a command script (- reads standard input, a line at a time at\n"
         "                      a terminal) on simulated time, then quit; exit status 0 when every\n"
         "                      step passed, 1 when one failed, 2 for a malformed line\n"
         "  --help              this text\n"
         "\nScript commands, one a line ('#' starts a comment line):\n" +
         std::string(engine::test::ScriptCommandsHelp());
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves the loop's own index past the value, so the value is not read again as an option. It
    // takes the next argument whatever it looks like: "--script --help" names a script called
    // "--help".
    auto value = [&](const char* name) -> std::optional<std::string> {
      if (i + 1 >= args.size()) {
        error = std::string(name) + " needs a value";
        return std::nullopt;
      }
      return args[++i];
    };
    if (a == "--help" || a == "-h") {
      // The walk goes on after this, so a later bad argument still makes the whole command line an
      // error instead of showing the help.
      o.help = true;
    } else if (a == "--realtime") {
      o.realtime = true;
    } else if (a == "--ui-dump") {
      o.uiDump = true;
    } else if (a == "--script") {
      auto v = value("--script");
      if (!v) return std::nullopt;
      o.script = *v;
    } else if (a == "--data-dir") {
      auto v = value("--data-dir");
      if (!v) return std::nullopt;
      o.dataDir = *v;
    } else if (a == "--assets-dir") {
      auto v = value("--assets-dir");
      if (!v) return std::nullopt;
      o.assetsDir = *v;
    } else if (a == "--settings") {
      auto v = value("--settings");
      if (!v) return std::nullopt;
      o.settingsPath = *v;
    } else if (a == "--frames") {
      auto v = value("--frames");
      double n;
      if (!v) return std::nullopt;
      // The order matters: the range is tested before the cast to long below. "1e3" passes as 1000
      // and "2.5" is refused; 0 is allowed and runs no frame.
      if (!ParseNumber(*v, n) || n < 0 || n > kMaxFrames || n != std::floor(n)) {
        error = "--frames takes a whole number of frames, at most " + std::to_string(static_cast<long>(kMaxFrames));
        return std::nullopt;
      }
      o.frames = static_cast<long>(n);
    } else if (a == "--seconds") {
      auto v = value("--seconds");
      double s;
      if (!v) return std::nullopt;
      if (!ParseNumber(*v, s) || s < 0 || s > kMaxSeconds) {
        error = "--seconds takes a number of seconds, at most " + std::to_string(static_cast<long>(kMaxSeconds));
        return std::nullopt;
      }
      o.seconds = s;
    } else if (a == "--signin") {
      auto v = value("--signin");
      if (!v) return std::nullopt;
      // The parser is given `error` itself, so the caller prints the parser's own message. The two
      // options below work the same way.
      auto script = engine::sdk::ParseSignInScript(*v, error);
      if (!script) return std::nullopt;
      o.sdk.signIn = *script;
    } else if (a == "--adverts") {
      auto v = value("--adverts");
      if (!v) return std::nullopt;
      auto outcomes = engine::sdk::ParseAdvertScript(*v, error);
      if (!outcomes) return std::nullopt;
      // Replaces the whole queue: a second --adverts does not add to the first.
      o.sdk.adverts = *outcomes;
    } else if (a == "--analytics") {
      auto v = value("--analytics");
      if (!v) return std::nullopt;
      auto available = engine::sdk::ParseAnalyticsScript(*v, error);
      if (!available) return std::nullopt;
      o.sdk.analyticsAvailable = *available;
    } else if (a == "--log-level") {
      auto v = value("--log-level");
      if (!v) return std::nullopt;
      if (!engine::ParseLogLevel(*v, o.logLevel)) {
        error = "unknown log level '" + *v + "'";
        return std::nullopt;
      }
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  // A script run never looks at these three options, so the combination is refused here. The
  // optionals are tested for presence, not value: "--frames 0" conflicts as well.
  if (o.script && (o.frames || o.seconds || o.realtime)) {
    error = "--script runs on simulated time for as long as the script lasts, "
            "without --frames, --seconds or --realtime";
    return std::nullopt;
  }
  // Without a limit the run would last until the application asks to quit, and the screen is
  // printed only at the end. An explicit "--frames 0" is kept, and prints the screen before any
  // frame has run.
  if (o.uiDump && !o.script && !o.frames && !o.seconds) o.frames = 1;
  // An empty --data-dir value gets the default too. An empty assets folder stays empty here, and
  // StartClient puts in the default its caller passes.
  if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
  return o;
}

}  // namespace app
