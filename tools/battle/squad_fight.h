// A squad fight without a screen: two line-ups of the hero and monster tables on a bare field, a
// battle seed, skill presses at given times, run frame by frame until one side has fallen.
//
//  - The field is 30 m by 20 m of walkable ground. Side 1 (the player's, heroes only) stands on the
//    left, side 2 (an opponent's heroes or monsters) on the right, up to three a column, facing
//    each other. Each fighter is made from its model as the battle view makes it: the other battle
//    kind's controller removed, a unique name, Init, then activated and enabled. A hero fights at
//    its level and star with the skills its level unlocks (each at the highest level the hero's
//    level allows, or the given one), its passives counted in its attributes; side 1 heroes carry
//    unlocked-hero ids 1, 2, ... in line-up order, side 2 heroes none.
//  - Every fighter gets the other side as enemies and its own side as allies, then game ready,
//    side 1 first. Side 2 heroes use their skills by themselves; side 1 heroes do when `autoSkills`
//    holds. A press at time t (game seconds since game ready) of slot s is the skill button of
//    side 1's s-th hero, with the button's checks: a hero without a skill, a melee skill whose
//    target is not in range and a ranged skill without a target are refused.
//  - The fight ends when every fighter of one side has HP 0 or less (side 2 checked first, as a
//    win is decided before a loss) or after `limitSeconds` without a winner; every fighter still
//    there is then told EndGame.
//  - The hash is FNV-1a (64 bits) over every damage observer notification in order: the frame, the
//    fighter's side and slot, the HP change's float bits and its damage type. The same setup and
//    seed give the same hash.
// The tables (hero and tower-defence managers) and the squad content must be loaded; `frame` runs
// one engine frame of `frameSeconds`.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/task.h"

namespace battle_tool {

// The tables a fight reads: those of the hero and tower-defence managers, loaded through them.
[[nodiscard]] engine::Task<void> LoadFightTables();
// Serves those tables from a folder of plain JSON files (data/tables), encrypted under the key in
// use, as the build's assets serve them (tests and benchmarks over the authored database).
void ServePlainFightTables(const std::string& folder);

struct SquadMember {
  enum class Kind { Hero, Monster };
  Kind kind = Kind::Hero;
  int32_t id = 0;
  int32_t level = 1;
  int32_t star = 1;                   // heroes
  std::optional<int32_t> skillLevel;  // heroes; default: the highest the level allows
};

struct SkillPress {
  double time = 0;   // game seconds since game ready
  int32_t slot = 1;  // side 1's hero, counted from 1
};

struct SquadFightSetup {
  std::vector<SquadMember> team1, team2;
  int32_t seed = 0;
  std::vector<SkillPress> presses;
  bool autoSkills = false;
  double limitSeconds = 300;
};

struct SquadFighterOutcome {
  int32_t team = 0;
  int32_t slot = 0;
  SquadMember member;
  float hp = 0;
  float baseHp = 0;
};

struct SquadFightResult {
  int32_t winner = 0;  // 0: nobody within the limit
  double seconds = 0;
  int64_t frames = 0;
  std::vector<SquadFighterOutcome> survivors;
  uint64_t hash = 0;
  int64_t notifications = 0;
  std::vector<std::string> pressLog;  // one line per press: cast or refused and why
};

// The bounds of a fight: six a side (the arena's six against six), a monster's level, the limit.
inline constexpr size_t kMaxSquadSide = 6;
inline constexpr int32_t kMaxMonsterLevel = 999;
inline constexpr double kMaxSquadLimitSeconds = 3600;

// Raises std::invalid_argument for a line-up the tables cannot fight (an empty side, more than six
// a side, a monster on side 1, an unknown id, a level below 1 or above the hero's quality's or
// kMaxMonsterLevel, a star above the quality's, a skill level outside the hero's skills') and for a
// limit that is not above 0 and at most kMaxSquadLimitSeconds.
SquadFightResult RunSquadFight(const SquadFightSetup& setup, const std::function<void()>& frame, double frameSeconds);

// "h<hero id>:<level>[:<star>[:<skill level>]]" or "m<monster id>:<level>", comma-separated;
// "<seconds>:<slot>" presses, comma-separated. std::invalid_argument for a malformed text.
std::vector<SquadMember> ParseLineUp(const std::string& text);
std::vector<SkillPress> ParsePresses(const std::string& text);

// The report printed by the tool.
std::string FormatResult(const SquadFightResult& result);

}  // namespace battle_tool
