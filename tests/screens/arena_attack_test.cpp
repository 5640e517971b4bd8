// An attack from the opponents tab through the squad popup into the squad battle and back to the
// lobby with the fight's result, on the fixture account (its squad of six heroes saved); a squad
// changed in the popup saved before the start; a forced start during the wait; a start the
// server keeps refusing for the wait (code 272) tried four times and given up quietly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arena_fixture.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/core/define.h"
#include "gamedata/data/vs_battle.h"
#include "gamedata/gui/common/hero_frames.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/vs_battle_manager.h"
#include "screens/meta/arena/arena_panel.h"
#include "screens/meta/arena/arena_player_list.h"
#include "screens/meta/arena/arena_squad_leaderboard.h"

namespace arena_screens {
namespace {

using Palvex::GameData::Data::SquadPosition;
using Palvex::GameData::Data::TimeCountdown;
using Palvex::GUI::Arena::ArenaSquadLeaderboard;

constexpr int kNotEnoughWaitTime = 272;

// The account's squad of six as the server keeps it.
void SaveSquadOfSix(LocalDataManager& data) {
  data.VSBattleManager.ArenaLeaderboard.SquadPositions = {{1001, 1}, {1002, 2}, {1003, 3},
                                                          {1005, 4}, {1006, 5}, {1007, 6}};
}

class ArenaAttackTest : public ArenaTest {
 protected:
  static ArenaSquadLeaderboard* SquadPopup() {
    ArenaSquadLeaderboard* found = nullptr;
    for (auto* popup : Kordan::Popup::PopupManager::Instance()->Popups()) {
      if (popup->IsDestroying() || !popup->ContentGO()) continue;
      if (auto* squad = popup->ContentGO()->GetComponent<ArenaSquadLeaderboard>()) found = squad;
    }
    return found;
  }
  // In the squad battle: lets the fight play itself out and its result be claimed, then closes the
  // result popup, back to the lobby.
  void FightAndBack() {
    ASSERT_TRUE(bed.harness.RunUntil([&] { return !bed.Requests("POST", "arena/claim_battle_result").empty(); }, 300));
    bed.harness.Advance(5);
    bed.scenario.Tap("BtnClose");
    bed.Settle();
  }
  // Attacks the first opponent (Aster Vale) and lets the squad popup open.
  ArenaSquadLeaderboard* AttackFirst() {
    Press(AttackButtons().at(0)->BtnBattle());
    return SquadPopup();
  }
};

TEST_F(ArenaAttackTest, AnAttackGoesThroughTheSquadPopupIntoTheFightAndBackWithItsResult) {
  EnterArena(SaveSquadOfSix);
  ArenaSquadLeaderboard* popup = AttackFirst();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->opponent.PlayerId, kAsterVale);
  EXPECT_EQ(popup->squadHeroFrames.size(), 6u);
  Press(popup->btnBattle.get());
  // The saved squad stands as it was: not sent again.
  EXPECT_TRUE(bed.Requests("POST", "arena/create_arena_squad").empty());
  const auto starts = bed.Requests("POST", "arena/start_new_battle");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].body["opponent_id"], kAsterVale);
  EXPECT_EQ(starts[0].body["is_forced"], false);
  EXPECT_EQ(ScreenTestBed::ActiveScene(), SceneEnum::VSBattle);
  EXPECT_EQ(ScreenTestBed::Data().VSBattleManager.ModeFight, Palvex::Define::ModeFight::ArenaLeaderboard);
  EXPECT_EQ(ArenaState().OpponentFullDetail.Opponent.PlayerId, kAsterVale);

  // The fight plays itself out; its result is claimed, then shown until the player closes it.
  ASSERT_TRUE(bed.harness.RunUntil([&] { return !bed.Requests("POST", "arena/claim_battle_result").empty(); }, 300));
  EXPECT_EQ(bed.Requests("POST", "arena/claim_battle_result").at(0).body["opponent_id"], kAsterVale);
  bed.harness.Advance(5);
  EXPECT_EQ(ScreenTestBed::Popups(), std::vector<std::string>{"ArenaBattleVictory"});
  bed.scenario.Tap("BtnClose");
  bed.Settle();
  EXPECT_EQ(ScreenTestBed::ActiveScene(), SceneEnum::Arena);
  ASSERT_NE(Lobby(), nullptr);
  EXPECT_EQ(RowNames().size(), 3u);
}

TEST_F(ArenaAttackTest, ASquadChangedInThePopupIsSavedBeforeTheStart) {
  EnterArena([](LocalDataManager& data) {
    SaveSquadOfSix(data);
    data.VSBattleManager.ArenaLeaderboard.SquadPositions.pop_back();
  });
  ArenaSquadLeaderboard* popup = AttackFirst();
  ASSERT_NE(popup, nullptr);
  // Five heroes: the alert, nothing sent.
  Press(popup->btnBattle.get());
  EXPECT_EQ(
      ScreenTestBed::Popups().back(),
      "Alert:Not enough heroes in squad|You will need to arrange a squad of 6 heroes before you can start a fight");
  EXPECT_TRUE(bed.Requests("POST", "arena/start_new_battle").empty());
  bed.scenario.Tap("OK");
  bed.Settle();
  // A sixth hero from the list: the squad is saved, then the fight starts.
  for (const auto& frame : popup->notSquadHeroFrames) {
    if (frame && frame->gameObject()->activeInHierarchy()) {
      Press(frame->GetComponentInChildren<engine::Button>());
      break;
    }
  }
  ASSERT_EQ(popup->squadHeroFrames.size(), 6u);
  Press(popup->btnBattle.get());
  const auto saves = bed.Requests("POST", "arena/create_arena_squad");
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].body["squad"].size(), 6u);
  EXPECT_EQ(bed.Requests("POST", "arena/start_new_battle").size(), 1u);
  EXPECT_EQ(ScreenTestBed::ActiveScene(), SceneEnum::VSBattle);
  FightAndBack();
}

TEST_F(ArenaAttackTest, AnAttackDuringTheWaitIsConfirmedThenStartedForced) {
  EnterArena([](LocalDataManager& data) {
    SaveSquadOfSix(data);
    data.VSBattleManager.ArenaLeaderboard.BattleWaitTime = TimeCountdown(600);
    hero_screens::Give(data, Resource::Diamond, 0, 100);
  });
  Press(AttackButtons().at(0)->BtnBattle());
  ASSERT_EQ(SquadPopup(), nullptr);
  bed.scenario.Tap("Continue");
  bed.Settle();
  ArenaSquadLeaderboard* popup = SquadPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(ScreenTestBed::Popups().size(), 1u);  // the alert went
  Press(popup->btnBattle.get());
  const auto starts = bed.Requests("POST", "arena/start_new_battle");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].body["is_forced"], true);
  FightAndBack();
}

TEST_F(ArenaAttackTest, AStartRefusedForTheWaitIsTriedFourTimesThenGivenUpQuietly) {
  bed.Answers("POST", "arena/start_new_battle", {ScreenTestBed::Refusal(400, kNotEnoughWaitTime)});
  EnterArena(SaveSquadOfSix);
  ArenaSquadLeaderboard* popup = AttackFirst();
  ASSERT_NE(popup, nullptr);
  Click(popup->btnBattle.get());
  bed.harness.Advance(6);
  bed.Settle();
  EXPECT_EQ(bed.Requests("POST", "arena/start_new_battle").size(), 4u);
  EXPECT_TRUE(bed.harness.HasLog(engine::LogType::Error, "Cannot call API for StartNewArenaBattle. Error code = 272"));
  EXPECT_EQ(ScreenTestBed::ActiveScene(), SceneEnum::Arena);
  // The squad popup stays, with nothing over it.
  EXPECT_EQ(ScreenTestBed::Popups(), std::vector<std::string>{"GUI_ArenaSquad"});
}

}  // namespace
}  // namespace arena_screens
