// The battle's own random numbers. A battle can be replayed: every roll it makes (critical hits,
// the chances of the on-hit and spell rules, random picks) comes from generators seeded from one
// battle seed, never from the wall clock and never from the engine's shared generator.
//
//  - The seed is a value the battle is given: SetNextBattleSeed before the battle scene is built
//    (tests, replays), otherwise BeginBattle draws it once from the engine's global generator,
//    which the test harness seeds, so a harness run repeats.
//  - Chance rolls (IsLuck, Range) draw from one generator seeded with the battle seed, in the
//    order the battle makes them.
//  - Each hero has its own critical-hit generator for the battle, seeded from the battle seed and
//    its unlocked-hero id, so a hero's critical hits do not depend on the other heroes' rolls.
//    A hero that is not the player's (an opponent's, without an unlocked-hero id) gets one seeded
//    from the battle seed and the number of such generators the battle made before it, so the
//    order in which the battle makes its opponents' heroes fixes their rolls.
//
// The state belongs to the engine (reset with it). Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/math/random.h"

namespace Palvex::Battle {

class BattleRandom {
 public:
  BattleRandom() = delete;

  // The seed the next BeginBattle takes (once).
  static void SetNextBattleSeed(int32_t seed);
  // A battle begins: fresh generators from the given seed or a drawn one; returns the seed.
  static int32_t BeginBattle();
  // The running battle's seed (a battle begins at the first roll when none has).
  static int32_t Seed();

  // Chance roll: draws r from 1 to 99 and succeeds when percent >= r; 0 never, 99 and more always.
  static bool IsLuck(float percent);
  // A whole number from min (included) to max (excluded).
  static int32_t Range(int32_t min, int32_t max);

  // The hero's critical-hit generator for this battle: the same object for the same hero until
  // the next BeginBattle.
  static std::shared_ptr<engine::RandomGenerator> HeroCritRateRandom(int32_t unlockedHeroId);
  // A new critical-hit generator for a hero without an unlocked-hero id: the n-th of the battle is
  // seeded from the battle seed and n.
  static std::shared_ptr<engine::RandomGenerator> OpponentCritRateRandom();
};

}  // namespace Palvex::Battle
