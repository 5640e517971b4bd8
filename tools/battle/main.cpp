// palvex-battle: headless battle runs. Modes, one file each: "td" (td_runner.h).
//
//   palvex-battle td [--source DIR] [--chapter N] [--seed N] [--replay FILE]
//
// Without --replay the run deploys the first three heroes on the first three pedestals and starts
// the fight at once; --replay reads the inputs from FILE (the format of td_runner.h). --chapter
// and --seed override the file's. The outcome is printed on standard output; the exit status is 0
// for a run that ended, 1 for one that did not, 2 for bad arguments.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/battle/td_runner.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: palvex-battle td [--source DIR] [--chapter N] [--seed N] [--replay FILE]\n");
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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  if (std::strcmp(argv[1], "td") == 0) return RunTDMode(argc, argv);
  return Usage();
}
