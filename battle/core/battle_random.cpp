/*
 * Keeps one battle's random state in an engine service and hands out rolls and generators from it.
 * Every read goes through Running, which begins a battle when none has begun, so no caller sees an
 * unseeded state. BeginBattle reseeds the shared chance generator and drops the hero generators
 * and the opponent count, so equal seeds and equal call order give equal rolls.
 */
#include "battle/core/battle_random.h"

#include <map>
#include <optional>

#include "engine/core/engine.h"

namespace Palvex::Battle {

namespace {

struct BattleRandomState : engine::EngineService {
  std::optional<int32_t> nextSeed;
  bool begun = false;
  int32_t seed = 0;
  engine::RandomGenerator chance{0};
  std::map<int32_t, std::shared_ptr<engine::RandomGenerator>> crit;
  int32_t opponents = 0;
};

BattleRandomState& State() { return engine::Engine::Get().Service<BattleRandomState>(); }

BattleRandomState& Running() {
  BattleRandomState& s = State();
  // An early roll begins the battle itself and so uses up a pending seed; a BeginBattle after it
  // draws another.
  if (!s.begun) BattleRandom::BeginBattle();
  return s;
}

// A seed of its own for each hero: the battle seed and the id mixed (multiplicative hashing).
int32_t HeroSeed(int32_t battleSeed, int32_t unlockedHeroId, uint32_t salt = 0) {
  // Unsigned, because the products are meant to wrap, which signed overflow must not do.
  uint32_t h = static_cast<uint32_t>(battleSeed) ^ (static_cast<uint32_t>(unlockedHeroId) * 0x9E3779B1u) ^ salt;
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  return static_cast<int32_t>(h);
}

}  // namespace

void BattleRandom::SetNextBattleSeed(int32_t seed) { State().nextSeed = seed; }

int32_t BattleRandom::BeginBattle() {
  BattleRandomState& s = State();
  s.seed = s.nextSeed ? *s.nextSeed : engine::Random::Shared().Next();
  s.nextSeed.reset();
  s.begun = true;
  s.chance.SetSeed(s.seed);
  s.crit.clear();
  s.opponents = 0;
  return s.seed;
}

int32_t BattleRandom::Seed() { return Running().seed; }

// With percent 30, 30 of the 99 possible draws succeed; 0.5 never does, as the lowest draw is 1.
bool BattleRandom::IsLuck(float percent) { return percent >= static_cast<float>(Running().chance.Range(1, 100)); }

int32_t BattleRandom::Range(int32_t min, int32_t max) { return Running().chance.Range(min, max); }

std::shared_ptr<engine::RandomGenerator> BattleRandom::HeroCritRateRandom(int32_t unlockedHeroId) {
  BattleRandomState& s = Running();
  auto& slot = s.crit[unlockedHeroId];
  if (!slot) slot = std::make_shared<engine::RandomGenerator>(HeroSeed(s.seed, unlockedHeroId));
  return slot;
}

// Nothing is stored here, so a second call returns a different stream and the caller must keep the
// generator it got.
std::shared_ptr<engine::RandomGenerator> BattleRandom::OpponentCritRateRandom() {
  BattleRandomState& s = Running();
  // Its own stream beside the heroes' (whose ids are positive): the count salted apart.
  return std::make_shared<engine::RandomGenerator>(HeroSeed(s.seed, ++s.opponents, 0x5EED0000u));
}

}  // namespace Palvex::Battle
