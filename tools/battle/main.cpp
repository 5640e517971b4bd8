// palvex-battle: fights a battle headless and prints its outcome.
//
//   palvex-battle squad --team1 h1:10:3,h5:10:3 --team2 h2:10:3,m23:12 [--seed N]
//                       [--press SECONDS:SLOT,...] [--auto] [--limit SECONDS]
//                       [--assets DIR] [--settings FILE]
//
// The tables come from the built assets (encrypted, as the client reads them); the clocks are
// simulated at 60 frames a second, so a fight costs no wall time beyond its computation.
#include <cstdio>
#include <cstdlib>
#include <exception>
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

#ifndef PALVEX_DEFAULT_ASSETS_DIR
#define PALVEX_DEFAULT_ASSETS_DIR "assets"
#endif

namespace {

const char* kUsage = "usage: palvex-battle squad --team1 LINEUP --team2 LINEUP [--seed N] [--press SECONDS:SLOT,...]\n"
                     "                           [--auto] [--limit SECONDS] [--assets DIR] [--settings FILE]\n"
                     "  LINEUP: fighters separated by commas, h<hero id>:<level>[:<star>[:<skill level>]] or\n"
                     "          m<monster id>:<level> (monsters on side 2 only)\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "palvex-battle: %s\n%s", message.c_str(), kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    std::printf("%s", kUsage);
    return args.empty() ? 2 : 0;
  }
  if (args[0] != "squad") return Fail("unknown mode '" + args[0] + "'");
  battle_tool::SquadFightSetup setup;
  std::string assets = PALVEX_DEFAULT_ASSETS_DIR, settings;
  try {
    for (size_t i = 1; i < args.size(); ++i) {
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
