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
// costs no wall time beyond its computation. Exit status: 0 for a run that ended, 1 for one that
// did not, 2 for bad arguments.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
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
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return Usage();
    const std::string v = argv[++i];
    if (a == "--source") {
      source = v;
    } else if (a == "--replay") {
      replay = v;
    } else if (a == "--chapter") {
      chapter = std::stoi(v);
      haveChapter = true;
    } else if (a == "--seed") {
      seed = std::stoi(v);
      haveSeed = true;
    } else {
      return Usage();
    }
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
  if (haveChapter) inputs.chapter = chapter;
  if (haveSeed) inputs.seed = seed;
  const palvex_battle::TDOutcome outcome = palvex_battle::RunTD(inputs, source);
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
        setup.seed = std::stoi(value());
      } else if (a == "--press") {
        setup.presses = battle_tool::ParsePresses(value());
      } else if (a == "--auto") {
        setup.autoSkills = true;
      } else if (a == "--limit") {
        setup.limitSeconds = std::stod(value());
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
  } catch (const std::exception& e) {
    std::fprintf(stderr, "palvex-battle: %s\n", e.what());
    return 1;
  }
  return 0;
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
