// Pseudo-random numbers. `Random` is the engine's global generator that the game shares (main
// thread only); `RandomGenerator` is a generator object of its own, built from an int seed, for
// rolls that must not disturb the shared sequence or that a test wants to reproduce.
//
// Conventions of the engine the game was written for:
//  - Range(int min, int max) draws from min (included) to max (excluded); min when both are equal;
//    when min > max it draws from max (excluded) up to min (included);
//  - Range(float min, float max) draws from min to max, both included;
//  - Value() draws from 0 to 1, both included.
// The managed-runtime names on the generator object (Next, NextDouble) keep that runtime's rules:
// Next(min, max) excludes max and raises ArgumentOutOfRangeException when min > max, NextDouble
// draws from [0, 1).
//
// The sequence for a seed is this engine's own (xoshiro256** seeded through splitmix64): the same
// seed gives the same rolls on every machine and build, but not the rolls of another runtime's
// generator. Nothing in the game compares its rolls with a peer: the seeds come from the clock.
#pragma once

#include <cstdint>

namespace engine {

class RandomGenerator {
 public:
  // Seeded from the operating system's random source.
  RandomGenerator();
  explicit RandomGenerator(int32_t seed);

  void SetSeed(int32_t seed);

  int32_t Range(int32_t min, int32_t max);
  float Range(float min, float max);
  float Value();

  // [0, 2147483647).
  int32_t Next();
  // [0, maxValue); ArgumentOutOfRangeException when maxValue < 0.
  int32_t Next(int32_t maxValue);
  // [minValue, maxValue), minValue when equal; ArgumentOutOfRangeException when minValue > maxValue.
  int32_t Next(int32_t minValue, int32_t maxValue);
  // [0, 1).
  double NextDouble();
  // 64 uniform bits.
  uint64_t NextUInt64();

 private:
  // A uniform draw from [0, span) without bias; span ≥ 1.
  uint32_t Below(uint64_t span);
  uint64_t s_[4];
};

// The global generator: seeded from the operating system at start, or by InitState.
class Random {
 public:
  static void InitState(int32_t seed);
  static int32_t Range(int32_t min, int32_t max) { return Shared().Range(min, max); }
  static float Range(float min, float max) { return Shared().Range(min, max); }
  static float value() { return Shared().Value(); }
  static float Value() { return Shared().Value(); }
  static RandomGenerator& Shared();
};

}  // namespace engine
