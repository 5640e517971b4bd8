// The synthetic tower-defence battle of 500 monsters and 20 heroes that the battle and drawing
// benchmarks run: chapter 1's play replaced, in the tables the runner loads, by one wave of 500
// monsters on a map of 20 pedestals in four rows of five; around each row two closed lanes (one 1
// unit either side of the heroes, one 2 units, walked the other way), so every monster keeps
// passing through heroes' range triggers and comes round again for ever; the goal point lies far
// off every lane. The monsters are released spread along their lanes, and their level makes them
// outlast any run. The stored line-up of the chapter places the 20 heroes on the pedestals.
#pragma once

#include "tools/battle/td_runner.h"

namespace palvex_bench {

inline constexpr int kSwarmColumns = 5;
inline constexpr int kSwarmRows = 4;
inline constexpr int kSwarmMonsters = 500;

// The battle's inputs (chapter 1, a fixed seed, the 20 heroes at level 20) and the runner's hooks
// that put the swarm in place of the chapter.
palvex_battle::TDInputs SwarmInputs();
palvex_battle::TDSession::Hooks SwarmHooks();

}  // namespace palvex_bench
