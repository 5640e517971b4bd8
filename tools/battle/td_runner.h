// The headless tower-defence battle run of palvex-battle (mode "td"): a chapter of the authored
// database (data/tables, with the pictures of data/sprites.json) played on simulated time as fast
// as the machine allows, with the battle's real scene and screen. Heroes are dragged from the hero
// list onto pedestals and skills aimed and cast with the pointer (the event system's real path);
// the claims go to an in-process fixture server.
//
// Input (one command a line, '#' starts a comment; times in seconds of game time):
//   chapter N            the chapter (default 1)
//   seed N               the battle seed (default 1)
//   hero HERO LEVEL      an owned hero (its tower-defence skill at level 1); list order = hero order
//   deploy T INDEX PED   at T after the deployment phase began, drag list frame INDEX to pedestal PED
//   start T              press the start button at T after the deployment phase began
//   cast T FRAME X Z     at T after the fight began, use skill button FRAME, aimed at ground (X, 0, Z)
//   limit T              give up after T seconds of game time (default 600)
// Outcome: stars (the server's answer: 3, 2, 1 by goal hits 0, 1-3, 4+, 0 on a defeat), goal hits,
// battle time, and an FNV-1a hash of every damage notification (kind and hundredths of the amount),
// so the same seed and inputs give the same hash.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Palvex::TDBattle {
class GameTDManager;
}

namespace palvex_battle {

struct TDInputs {
  struct Hero {
    int32_t heroId = 0;
    int32_t level = 1;
  };
  struct Deploy {
    double at = 0;
    int32_t listIndex = 0;
    int32_t pedestal = 0;
  };
  struct Cast {
    double at = 0;
    int32_t frame = 0;
    float x = 0, z = 0;
  };
  int32_t chapter = 1;
  int32_t seed = 1;
  std::vector<Hero> heroes;
  std::vector<Deploy> deploys;
  double startAt = 0;
  std::vector<Cast> casts;
  double limit = 600;
};

struct TDOutcome {
  bool finished = false;  // the battle ended (won or lost) within the limit
  bool won = false;
  int32_t stars = 0;
  int32_t goalHits = 0;
  double battleSeconds = 0;
  uint64_t hash = 0;
  int64_t frames = 0;  // frames run until the battle ended, set-up included
  std::string error;
};

// The longest limit a run takes.
inline constexpr double kMaxTDLimitSeconds = 3600;

// Parses the input text; throws std::invalid_argument naming the line of a malformed command, or
// for inputs CheckTDInputs refuses.
TDInputs ParseTDInputs(const std::string& text);
// Refuses (std::invalid_argument) inputs no battle can take: a chapter below 1, a limit that is not
// above 0 and at most kMaxTDLimitSeconds, a deployment, start or cast outside the limit, a hero
// listed twice or below level 1. The chapter and the heroes' levels are checked against the tables
// when the session loads them.
void CheckTDInputs(const TDInputs& inputs);
std::string FormatTDOutcome(const TDOutcome& outcome);

// Plays one battle (the engine and its harness are made and torn down inside, with the data folder
// it makes). `sourceDir` holds data/tables. Raises std::invalid_argument for inputs the tables
// refuse.
TDOutcome RunTD(const TDInputs& inputs, const std::string& sourceDir);

// RunTD in steps, for callers that drive the fight's frames themselves (the benchmarks). One
// session at a time: it owns the engine while it lives.
class TDSession {
 public:
  struct Hooks {
    // Each table's text as read from data/tables (`file` without ".json"), before it is loaded.
    std::function<void(std::string_view file, std::string& text)> editTable;
    // Once the database, the owned heroes and the chapter to play are set, before the scene loads.
    std::function<void()> beforeLoad;
  };

  TDSession(const TDInputs& inputs, const std::string& sourceDir, Hooks hooks = {});
  ~TDSession();
  TDSession(const TDSession&) = delete;
  TDSession& operator=(const TDSession&) = delete;

  // Loads the chapter, runs the deployments and presses start: empty when the fight began, else
  // what went wrong.
  std::string Begin();
  // One frame of the fight (1/60 s of game time).
  void Frame();
  // The battle's controller (null before Begin loaded it).
  Palvex::TDBattle::GameTDManager* Manager() const;
  // The casts and the rest of the fight, to its end or the limit; the outcome.
  TDOutcome Finish();

 private:
  class Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace palvex_battle
