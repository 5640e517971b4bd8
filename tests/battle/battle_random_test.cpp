// The battle's own generators: a given seed replays the rolls, a hero's critical rolls do not
// depend on the other heroes' or on the chance rolls, and the engine's shared generator is left
// alone.
#include <gtest/gtest.h>

#include <vector>

#include "battle/core/battle_random.h"
#include "engine/core/engine.h"
#include "engine/math/random.h"
#include "engine/test/harness.h"

namespace battle_test {
namespace {

using Palvex::Battle::BattleRandom;

std::vector<int32_t> Rolls(int32_t seed, bool interleaveOtherHero) {
  BattleRandom::SetNextBattleSeed(seed);
  EXPECT_EQ(BattleRandom::BeginBattle(), seed);
  std::vector<int32_t> out;
  for (int i = 0; i < 20; ++i) {
    out.push_back(BattleRandom::HeroCritRateRandom(11)->Range(1, 100));
    if (interleaveOtherHero) {
      (void)BattleRandom::HeroCritRateRandom(12)->Range(1, 100);
      (void)BattleRandom::IsLuck(50);
    }
  }
  return out;
}

TEST(BattleRandomTest, TheSeedReplaysTheBattle) {
  engine::test::Harness harness;
  const auto first = Rolls(77, false);
  EXPECT_EQ(Rolls(77, false), first);
  EXPECT_EQ(Rolls(77, true), first);  // other heroes' and chance rolls do not shift hero 11's
  EXPECT_NE(Rolls(78, false), first);
  // The same hero keeps its generator for the battle; a new battle makes new ones.
  auto hero = BattleRandom::HeroCritRateRandom(11);
  EXPECT_EQ(BattleRandom::HeroCritRateRandom(11), hero);
  BattleRandom::BeginBattle();
  EXPECT_NE(BattleRandom::HeroCritRateRandom(11), hero);
}

TEST(BattleRandomTest, ChanceRollsAndTheSharedGenerator) {
  engine::test::Harness harness;
  engine::Random::InitState(5);
  const int32_t sharedNext = engine::RandomGenerator(engine::Random::Shared()).Next();
  BattleRandom::SetNextBattleSeed(3);
  BattleRandom::BeginBattle();
  int wins = 0;
  for (int i = 0; i < 200; ++i) {
    EXPECT_FALSE(BattleRandom::IsLuck(0));
    EXPECT_TRUE(BattleRandom::IsLuck(99));
    wins += BattleRandom::IsLuck(50);
  }
  EXPECT_GT(wins, 60);
  EXPECT_LT(wins, 140);
  EXPECT_EQ(engine::Random::Shared().Next(), sharedNext);  // untouched by the battle's rolls
  // Without a given seed the battle draws one from the shared generator, which the harness seeds.
  engine::Random::InitState(9);
  const int32_t drawn = BattleRandom::BeginBattle();
  engine::Random::InitState(9);
  EXPECT_EQ(BattleRandom::BeginBattle(), drawn);
}

}  // namespace
}  // namespace battle_test
