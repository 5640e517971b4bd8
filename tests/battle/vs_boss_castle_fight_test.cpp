// The boss-castle fight from its start call to the claimed reward at the fixture server: boss
// castle 1 of the authored tables (monster 23 at level 12) enters with the stored progress's HP
// percent; a win claims "atk" and 0, then the reward; a loss claims "def" and the boss's HP percent
// left. Both popups are closed through the real ray cast (a claim that does not succeed:
// vs_failed_claim_test.cpp).
//
// The lost fight: the boss enters at 60 % (40 % of its HP lost) and loses 30.6 % more while the
// weak heroes fall, 70.6 % in all: 100 - 70 (the whole percent lost) = 30 is sent.
//
// Proof digests, computed with md5sum over the proof texts token ":" salts ":" winner ":" HP:
//   printf '%s' 'tok-boss:crystal,harbor,kingdom:atk:0'  | md5sum -> f7db5f10ead084a779f37c003bf57ee3
//   printf '%s' 'tok-boss:crystal,harbor,kingdom:def:30' | md5sum -> cc50f0faf4c1f02746838ae263470bd9
#include <gtest/gtest.h>

#include "battle/core/hud/td_battle_result.h"
#include "vs_view_fixture.h"

namespace battle_test {
namespace {

using Palvex::VSBattle::ArenaBattleDefeat;

class BossCastleFightTest : public VSViewFixture {
 protected:
  void ServeClaims(int resultStatus, int rewardStatus = 200) {
    VSViewFixture::ServeClaims("boss_castle", R"({"star":1,"boss_castle_history_id":88})", resultStatus, rewardStatus);
  }
  size_t ProgressReads() const { return Gets("battle/get_boss_castle_progress"); }
  static VSController* Boss() {
    auto* fight = dynamic_cast<Mode::VSBasicFight*>(ModeOf());
    return fight && !fight->CharacterTeam2().empty() ? fight->CharacterTeam2().front().get() : nullptr;
  }
};

TEST_F(BossCastleFightTest, AWonFightClaimsAtkAndZeroThenTheRewardAndShowsTheStars) {
  StartBossCastle(Strength::Strong);
  ServeClaims(200);
  LoadBattle();
  VSController* boss = Boss();
  ASSERT_NE(boss, nullptr);
  EXPECT_EQ(dynamic_cast<MonsterVSController*>(boss)->MonsterId(), 23);
  // It entered with 60 % of its HP.
  EXPECT_FLOAT_EQ(boss->GetStatsModule()->HP(), 0.6f * boss->GetStatsModule()->BaseHP());
  FinishFight();
  const auto results = Claims("battle/claim_boss_castle_battle_result");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], nlohmann::json::parse(ClaimBody("atk", 0, "f7db5f10ead084a779f37c003bf57ee3", "boss_hp")));
  const auto rewards = Claims("battle/claim_boss_castle_battle_reward");
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_EQ(rewards[0], nlohmann::json::parse(R"({"boss_castle_history_id":88})"));
  EXPECT_EQ(ProgressReads(), 2u);  // the lobby's, then the fight's
  auto* result = PopupContent<Palvex::Battle::Hud::TDBattleResult>();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->starsUI->Star(), 1);
  CloseThePopupInto(14, 3);
}

TEST_F(BossCastleFightTest, CastleOneLostSendsTheBossesHpPercentLeft) {
  StartBossCastle(Strength::Weak, 60);
  ServeClaims(200);
  LoadBattle();
  VSController* boss = Boss();
  ASSERT_NE(boss, nullptr);
  // The heroes' blows, which the weak heroes cannot deal, stand in here.
  boss->GetStatsModule()->LostHP(0.306f * boss->GetStatsModule()->BaseHP());
  FinishFight();
  const auto results = Claims("battle/claim_boss_castle_battle_result");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], nlohmann::json::parse(ClaimBody("def", 30, "cc50f0faf4c1f02746838ae263470bd9", "boss_hp")));
  EXPECT_TRUE(Claims("battle/claim_boss_castle_battle_reward").empty());
  EXPECT_EQ(ProgressReads(), 2u);
  ASSERT_NE(PopupContent<ArenaBattleDefeat>(), nullptr);
  CloseThePopupInto(14, 2);
}

}  // namespace
}  // namespace battle_test
