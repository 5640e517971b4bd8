// The loot fight from its start call to the claimed reward at the fixture server: the claims'
// bodies and proof digests, the opponent fetched again, the victory popup's chest, keys and
// tickets, the loot-fight tutorials on a loss, and both popups closed through the real ray cast
// (a claim that does not succeed: vs_failed_claim_test.cpp).
//
// Proof digests, computed with md5sum over the proof texts token ":" salts ":" winner ":" count:
//   printf '%s' 'tok-loot:crystal,harbor,kingdom:atk:3' | md5sum -> e32f4d69d7692e7687e7517c6ae1d7bc
//   printf '%s' 'tok-loot:crystal,harbor,kingdom:def:3' | md5sum -> 125b90cd367ac4ff11c2c81e24d122da
#include <gtest/gtest.h>

#include "gamedata/managers/resource_manager.h"
#include "gamedata/managers/tutorial_manager.h"
#include "gamedata/managers/vs_battle_manager.h"
#include "gamedata/tutorial/tutorial_progress.h"
#include "vs_view_fixture.h"

namespace battle_test {
namespace {

using Palvex::VSBattle::ArenaBattleDefeat;
using Palvex::VSBattle::LootFightBattleVictory;

constexpr const char* kWonHash = "e32f4d69d7692e7687e7517c6ae1d7bc";
constexpr const char* kLostHash = "125b90cd367ac4ff11c2c81e24d122da";

class LootFightTest : public VSViewFixture {
 protected:
  void ServeClaims(int resultStatus, int rewardStatus = 200) {
    VSViewFixture::ServeClaims("loot_fight", R"({"star":2,"loot_fight_history_id":55})", resultStatus, rewardStatus);
  }
  static void LootTutorialInProgress(int32_t tutorialId) {
    Data()->TutorialManager.TutorialInProgress =
        std::make_unique<Palvex::GameData::Tutorial::TutorialInProgress>(tutorialId);
  }
  static bool Completed(int32_t tutorialId) { return Data()->TutorialManager.CheckTutorialIsCompleted(tutorialId); }
  size_t OpponentFetches() const { return Gets("battle/get_loot_fight_opponent"); }
};

TEST_F(LootFightTest, AWonFightClaimsTheResultAndTheRewardAndShowsTheChestAndTheFirstKeys) {
  unlockedSkills = {{1, {2}}};
  Data()->VSBattleManager.VSBattleData.IsAuto = true;
  StartLootFight(Strength::Strong);
  ServeClaims(200);
  LoadBattle();
  EXPECT_EQ(OpponentFetches(), 1u);  // the lobby's
  FinishFight();
  const auto results = Claims("battle/claim_loot_fight_battle_result");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], nlohmann::json::parse(ClaimBody("atk", 3, kWonHash)));
  const auto rewards = Claims("battle/claim_loot_fight_battle_reward");
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_EQ(rewards[0], nlohmann::json::parse(R"({"loot_fight_history_id":55})"));
  EXPECT_EQ(OpponentFetches(), 2u);
  // The goods went in: Key 2 and 5, Gold 500, the Silver Chest.
  EXPECT_EQ(Data()->ResourceMng.GetOwnedResource(7, 0).Amount, 7);
  EXPECT_EQ(Data()->ResourceMng.GetOwnedResource(2, 0).Amount, 500);

  LootFightBattleVictory* victory = PopupContent<LootFightBattleVictory>();
  ASSERT_NE(victory, nullptr);
  EXPECT_EQ(victory->chestItem->OwnedChest().OwnedChestId, 901);
  EXPECT_EQ(victory->chestItem->OwnedChest().ChestId, 2);
  EXPECT_TRUE(victory->keyReward->activeSelf());
  EXPECT_EQ(victory->textKeyReward->text(), "+2");  // the first key entry
  EXPECT_FALSE(victory->bossCastleTicketReward->activeSelf());
  // The view's end: time scale 1, the battle screen hidden, the UI camera on, Auto kept.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(View()->gameUIControlCanvas->gameObject()->activeSelf());
  EXPECT_FALSE(View()->gameUIInfoCanvas->gameObject()->activeSelf());
  EXPECT_TRUE(View()->cameraUI->gameObject()->activeSelf());
  Palvex::GameData::VSBattleManager reloaded(*Data()->SaveLoadManager);
  harness.Await(reloaded.LoadCacheFromDisk());
  EXPECT_TRUE(reloaded.VSBattleData.IsAuto);

  auto person = Person();
  person.Tap("BtnClose");  // before the entrance has played: nothing
  person.Wait(2.5);
  EXPECT_EQ(lobbyLoads[12], 0);
  person.Tap("BtnClose");
  ASSERT_TRUE(harness.RunUntil([&] { return lobbyLoads[12] == 1; }, 5));
}

TEST_F(LootFightTest, ALostFightClaimsDefAndEndsTheLootFightTutorialsOnlyWhileTheirsRuns) {
  struct Case {
    int32_t inProgress;  // 0: none
    bool completes;
  };
  for (const Case& c : {Case{15, true}, Case{17, false}, Case{0, false}}) {
    SCOPED_TRACE(c.inProgress);
    server.ClearRequests();
    lobbyLoads.clear();
    Data()->TutorialManager.Reset();
    for (int32_t t : {15, 16}) Data()->TutorialManager.TutorialData.at(t).IsCompleted = false;
    StartLootFight(Strength::Weak);
    ServeClaims(200);
    LoadBattle();
    if (c.inProgress) LootTutorialInProgress(c.inProgress);
    FinishFight();
    const auto results = Claims("battle/claim_loot_fight_battle_result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], nlohmann::json::parse(ClaimBody("def", 3, kLostHash)));
    EXPECT_TRUE(Claims("battle/claim_loot_fight_battle_reward").empty());
    EXPECT_EQ(OpponentFetches(), 2u);
    EXPECT_EQ(Completed(15), c.completes);
    EXPECT_EQ(Completed(16), c.completes);
    ASSERT_NE(PopupContent<ArenaBattleDefeat>(), nullptr);
    CloseThePopupInto(12, 2);
  }
}

}  // namespace
}  // namespace battle_test
