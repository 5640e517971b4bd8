// The challenge fight from its start call to the claimed reward at the fixture server: challenge 1
// of the authored tables releases 5 monsters 2 (1.95 s apart) from the first map source and 4
// monsters 1 (2.45 s apart) from the second. A win claims "atk" and the heroes alive, then the
// reward, reads the progress again and shows the battle's result popup; a loss claims "def" and
// the 9 monsters not killed (those not released yet included). Both popups are closed through the
// real ray cast (a claim that does not succeed: vs_failed_claim_test.cpp).
//
// Proof digests, computed with md5sum over the proof texts token ":" salts ":" winner ":" count:
//   printf '%s' 'tok-challenge:crystal,harbor,kingdom:atk:3' | md5sum -> 8b1764843aa8eb284b6df97e9ed7dfc1
//   printf '%s' 'tok-challenge:crystal,harbor,kingdom:def:9' | md5sum -> 4345223646756b65b86b81af11f4f786
#include <gtest/gtest.h>

#include "battle/core/hud/td_battle_result.h"
#include "battle/vs/map_source/vs_map_source_manager.h"
#include "vs_view_fixture.h"

namespace battle_test {
namespace {

using Palvex::VSBattle::ArenaBattleDefeat;

class ChallengeFightTest : public VSViewFixture {
 protected:
  void ServeClaims(int resultStatus, int rewardStatus = 200) {
    VSViewFixture::ServeClaims("challenge", R"({"star":3,"challenge_history_id":66})", resultStatus, rewardStatus);
  }
  size_t ProgressReads() const { return Gets("battle/get_challenge_progress"); }
  static Mode::VSMapSourceFight* Fight() { return dynamic_cast<Mode::VSMapSourceFight*>(ModeOf()); }
};

TEST_F(ChallengeFightTest, AWonFightReleasesEveryGroupClaimsTheResultAndTheRewardAndShowsTheStars) {
  StartChallenge(Strength::Strong);
  ServeClaims(200);
  LoadBattle();
  Mode::VSMapSourceFight* fight = Fight();
  ASSERT_NE(fight, nullptr);
  EXPECT_EQ(fight->TotalEnemyInMapSource(), 9);
  // The map sources stand where the layout's team-2 points stood (the layout is gone).
  const auto& sources = fight->MapSourceManager()->MapSourcePositions();
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_EQ(sources[0]->position(), (engine::Vector3{9, 0, -4}));
  EXPECT_EQ(sources[1]->position(), (engine::Vector3{9, 0, 4}));
  EXPECT_EQ(engine::GameObject::Find("Mode3VS2Sources"), nullptr);
  FinishFight();
  EXPECT_EQ(fight->CountEnemyDead(), 9);
  const auto results = Claims("battle/claim_challenge_battle_result");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], nlohmann::json::parse(ClaimBody("atk", 3, "8b1764843aa8eb284b6df97e9ed7dfc1")));
  const auto rewards = Claims("battle/claim_challenge_battle_reward");
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_EQ(rewards[0], nlohmann::json::parse(R"({"challenge_history_id":66})"));
  EXPECT_EQ(ProgressReads(), 1u);
  auto* result = PopupContent<Palvex::Battle::Hud::TDBattleResult>();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->starsUI->Star(), 3);
  CloseThePopupInto(13, 3);
}

TEST_F(ChallengeFightTest, ALostFightClaimsDefWithTheMonstersNotKilledIncludingThoseNotReleased) {
  StartChallenge(Strength::Weak);
  ServeClaims(200);
  LoadBattle();
  FinishFight();
  Mode::VSMapSourceFight* fight = Fight();
  EXPECT_EQ(fight->CountEnemyDead(), 0);
  EXPECT_FALSE(fight->MapSourceManager()->IsSpawning());  // the releases stopped with the end
  const auto results = Claims("battle/claim_challenge_battle_result");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], nlohmann::json::parse(ClaimBody("def", 9, "4345223646756b65b86b81af11f4f786")));
  EXPECT_TRUE(Claims("battle/claim_challenge_battle_reward").empty());
  EXPECT_EQ(ProgressReads(), 1u);
  ASSERT_NE(PopupContent<ArenaBattleDefeat>(), nullptr);
  CloseThePopupInto(13, 2);
}

}  // namespace
}  // namespace battle_test
