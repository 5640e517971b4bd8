/*
 * Produces random numbers with the xoshiro256** algorithm, whose four state words SplitMix64 fills
 * from a seed. Integer ranges go through Below and the floating-point draws scale the raw bits,
 * all fed by NextUInt64. Each draw moves the state on, so a repeatable sequence needs the same
 * seed and the same order of calls.
 */
#include "engine/math/random.h"

#include <algorithm>
#include <limits>
#include <random>

#include "engine/base/exceptions.h"

namespace engine {
namespace {

uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

constexpr uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

// seed is a local copy that SplitMix64 advances, so the four words differ. They cannot all be
// zero, a state the generator would never leave.
void SeedState(uint64_t (&s)[4], uint64_t seed) {
  for (auto& word : s) word = SplitMix64(seed);
}

}  // namespace

RandomGenerator::RandomGenerator() {
  std::random_device device;
  uint64_t seed = (static_cast<uint64_t>(device()) << 32) ^ device();
  SeedState(s_, seed);
}

RandomGenerator::RandomGenerator(int32_t seed) { SetSeed(seed); }

// Passing through uint32_t stops sign extension: -1 seeds with 0xFFFFFFFF.
void RandomGenerator::SetSeed(int32_t seed) { SeedState(s_, static_cast<uint64_t>(static_cast<uint32_t>(seed))); }

uint64_t RandomGenerator::NextUInt64() {
  const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

// Returns 0 to span - 1, each equally likely; span must not be 0. For span 6 the threshold is 4,
// so products whose low half is 0 to 3 are drawn again.
uint32_t RandomGenerator::Below(uint64_t span) {
  // Multiply-and-shift with rejection of the biased low products.
  uint64_t threshold = (uint64_t{1} << 32) % span;
  for (;;) {
    uint64_t x = NextUInt64() >> 32;
    uint64_t m = x * span;
    if ((m & 0xFFFFFFFFull) >= threshold) return static_cast<uint32_t>(m >> 32);
  }
}

// min is included and max is not, also when reversed: Range(5, 2) gives 5, 4 or 3. Equal ends use
// up no draw. The 64-bit difference avoids overflow for far-apart ends.
int32_t RandomGenerator::Range(int32_t min, int32_t max) {
  if (min == max) return min;
  if (min < max) {
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int32_t>(min + static_cast<int64_t>(Below(span)));
  }
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(min) - max);
  return static_cast<int32_t>(min - static_cast<int64_t>(Below(span)));
}

float RandomGenerator::Value() {
  // 24 bits spread over [0, 1] with both ends reachable.
  return static_cast<float>(NextUInt64() >> 40) / 16777215.0f;
}

float RandomGenerator::Range(float min, float max) {
  const float t = Value();
  // Weighted ends rather than min + (max - min) * t: exact at both ends, and no overflow when the
  // ends are far apart; rounding must still not step outside the closed range.
  float v = min * (1.0f - t) + max * t;
  float lo = std::min(min, max), hi = std::max(min, max);
  return std::clamp(v, lo, hi);
}

int32_t RandomGenerator::Next() { return Range(0, std::numeric_limits<int32_t>::max()); }

int32_t RandomGenerator::Next(int32_t maxValue) {
  if (maxValue < 0) throw ArgumentOutOfRangeException("maxValue", "'maxValue' must be greater than zero.");
  return Range(0, maxValue);
}

int32_t RandomGenerator::Next(int32_t minValue, int32_t maxValue) {
  if (minValue > maxValue) {
    throw ArgumentOutOfRangeException("minValue", "'minValue' cannot be greater than maxValue.");
  }
  return Range(minValue, maxValue);
}

// Uses 53 bits, the precision of a double, so the result is in [0, 1) and 1 is not reached.
double RandomGenerator::NextDouble() { return static_cast<double>(NextUInt64() >> 11) * 0x1.0p-53; }

// Built on first use with a random seed, so runs differ until InitState is called.
RandomGenerator& Random::Shared() {
  static RandomGenerator shared;
  return shared;
}

void Random::InitState(int32_t seed) { Shared().SetSeed(seed); }

}  // namespace engine
