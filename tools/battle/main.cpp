// palvex-battle: fights a battle headless and prints its outcome, one mode per battle kind.
//
//   palvex-battle td [--source DIR] [--chapter N] [--seed N] [--replay FILE]
//   palvex-battle squad --team1 h1:10:3,h5:10:3 --team2 h2:10:3,m23:12 [--seed N]
//                       [--press SECONDS:SLOT,...] [--auto] [--limit SECONDS]
//                       [--assets DIR] [--settings FILE]
//
// td: without --replay the run deploys the first three heroes on the first three pedestals and
// starts the fight at once; --replay reads the inputs from FILE (the format of td_runner.h);
// --chapter and --seed override the file's. squad: the tables come from the built assets
// (encrypted, as the client reads them). Clocks are simulated at 60 frames a second, so a fight
// costs no wall time beyond its computation. Exit status: 0 for a run that ended (a victory or a
// defeat; a squad fight with a winner), 1 for one that did not end within its limit or failed, 2
// for bad arguments or inputs the tables refuse (an unknown chapter, a level beyond a hero's).
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/battle/battle_content.h"
#include "content/battle_vs/battle_vs_content.h"
#include "content/foundation/foundation_content.h"
#include "engine/content/assets.h"
#include "engine/core/log.h"
#include "engine/platform/settings.h"
#include "engine/test/harness.h"
#include "tools/battle/squad_fight.h"
#include "tools/battle/td_runner.h"


#ifndef PALVEX_DEFAULT_ASSETS_DIR
#define PALVEX_DEFAULT_ASSETS_DIR "assets"
#endif

namespace {

// A whole number in the range of int32_t, the whole text; std::invalid_argument naming the option.
int32_t WholeNumber(const std::string& option, const std::string& text) {
  int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) {
    throw std::invalid_argument(option + " takes a whole number, not '" + text + "'");
  }
  return value;
}

int Usage() {
  std::fprintf(stderr, "usage: palvex-battle td [--source DIR] [--chapter N] [--seed N] [--replay FILE]\n"
                       "       palvex-battle squad ... (palvex-battle squad --help)\n");
  return 2;
}

int RunTDMode(int argc, char** argv) {
  std::string source = PALVEX_SOURCE_DIR;
  std::string replay;
  int chapter = 0, seed = 0;
  bool haveChapter = false, haveSeed = false;
  try {
    for (int i = 2; i < argc; ++i) {
      const std::string a = argv[i];
      if (i + 1 >= argc) return Usage();
      const std::string v = argv[++i];
      if (a == "--source") {
        source = v;
      } else if (a == "--replay") {
        replay = v;
      } else if (a == "--chapter") {
        chapter = WholeNumber(a, v);
        haveChapter = true;
      } else if (a == "--seed") {
        seed = WholeNumber(a, v);
        haveSeed = true;
      } else {
        return Usage();
      }
    }
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "palvex-battle: %s\n", e.what());
    return 2;
  }
  std::error_code missing;
  if (!std::filesystem::is_directory(source + "/data/tables", missing)) {
    std::fprintf(stderr, "palvex-battle: %s holds no data/tables\n", source.c_str());
    return 2;
  }
  std::string text = "hero 1 1\nhero 2 1\nhero 3 1\ndeploy 0 0 0\ndeploy 0 1 1\ndeploy 0 2 2\nstart 0\n";
  if (!replay.empty()) {
    std::ifstream in(replay);
    if (!in) {
      std::fprintf(stderr, "palvex-battle: cannot read %s\n", replay.c_str());
      return 2;
    }
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
  }
  palvex_battle::TDInputs inputs;
  try {
    inputs = palvex_battle::ParseTDInputs(text);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "palvex-battle: %s\n", e.what());
    return 2;
  }
  palvex_battle::TDOutcome outcome;
  try {
    if (haveChapter) inputs.chapter = chapter;
    if (haveSeed) inputs.seed = seed;
    palvex_battle::CheckTDInputs(inputs);
    outcome = palvex_battle::RunTD(inputs, source);
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "palvex-battle: %s\n", e.what());
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "palvex-battle: %s\n", e.what());
    return 1;
  }
  std::fputs(palvex_battle::FormatTDOutcome(outcome).c_str(), stdout);
  return outcome.error.empty() ? 0 : 1;
}

const char* kUsage = "usage: palvex-battle squad --team1 LINEUP --team2 LINEUP [--seed N] [--press SECONDS:SLOT,...]\n"
                     "                           [--auto] [--limit SECONDS] [--assets DIR] [--settings FILE]\n"
                     "  LINEUP: fighters separated by commas, h<hero id>:<level>[:<star>[:<skill level>]] or\n"
                     "          m<monster id>:<level> (monsters on side 2 only)\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "palvex-battle: %s\n%s", message.c_str(), kUsage);
  return 2;
}

int RunSquadMode(const std::vector<std::string>& args) {
  battle_tool::SquadFightSetup setup;
  std::string assets = PALVEX_DEFAULT_ASSETS_DIR, settings;
  try {
    for (size_t i = 0; i < args.size(); ++i) {
      const std::string& a = args[i];
      auto value = [&]() -> const std::string& {
        if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
        return args[++i];
      };
      if (a == "--team1") {
        setup.team1 = battle_tool::ParseLineUp(value());
      } else if (a == "--team2") {
        setup.team2 = battle_tool::ParseLineUp(value());
      } else if (a == "--seed") {
        setup.seed = WholeNumber(a, value());
      } else if (a == "--press") {
        setup.presses = battle_tool::ParsePresses(value());
      } else if (a == "--auto") {
        setup.autoSkills = true;
      } else if (a == "--limit") {
        const std::string& v = value();
        size_t used = 0;
        double limit = 0;
        try {
          limit = std::stod(v, &used);
        } catch (const std::exception&) {
          used = 0;
        }
        if (used == 0 || used != v.size())
          throw std::invalid_argument("--limit takes a number of seconds, not '" + v + "'");
        setup.limitSeconds = limit;
      } else if (a == "--assets") {
        assets = value();
      } else if (a == "--settings") {
        settings = value();
      } else {
        throw std::invalid_argument("unknown option " + a);
      }
    }
    if (setup.team1.empty() || setup.team2.empty()) throw std::invalid_argument("--team1 and --team2 are needed");
  } catch (const std::exception& e) {
    return Fail(e.what());
  }

  engine::test::Harness harness(1.0 / 60.0);
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  try {
    engine::AssetCatalog::SetRoot(assets);
    engine::Settings::Load(settings);
    // As the client registers them: the tower-defence templates first, then the squad parts on them.
    content::RegisterFoundationContent();
    content::RegisterSprites();
    content::RegisterBattleContent();
    content::RegisterBattleVSContent();
    content::InstantiateFoundationServices();
    harness.Await(battle_tool::LoadFightTables());
    const auto result = battle_tool::RunSquadFight(
        setup, [&] { harness.Frame(); }, harness.frameSeconds());
    std::printf("%s", battle_tool::FormatResult(result).c_str());
    // A fight that the limit cut short has no outcome to report as one.
    return result.winner ? 0 : 1;
  } catch (const std::invalid_argument& e) {
    return Fail(e.what());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "palvex-battle: %s\n", e.what());
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  if (std::strcmp(argv[1], "td") == 0) return RunTDMode(argc, argv);
  if (std::strcmp(argv[1], "squad") == 0) {
    std::vector<std::string> args(argv + 2, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
      std::printf("%s", kUsage);
      return 0;
    }
    return RunSquadMode(args);
  }
  return Usage();
}
