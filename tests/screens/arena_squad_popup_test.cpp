// The arena squad popup opened by an attack in the lobby, on the fixture account: the arena
// tutorial's steps 69 to 71 (the first hero shown, both buttons only asking for a full squad until
// it is, then the battle button starting the fight).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arena_fixture.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/core/define.h"
#include "gamedata/core/tutorial_define.h"
#include "gamedata/gui/common/hero_frames.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/tutorial_manager.h"
#include "screens/meta/arena/arena_player_list.h"
#include "screens/meta/arena/arena_squad_leaderboard.h"

namespace arena_screens {
namespace {

using Palvex::Define::TutorialStep;
using Palvex::GUI::Arena::ArenaSquadLeaderboard;

constexpr int32_t Step(TutorialStep step) { return static_cast<int32_t>(step); }

class ArenaSquadPopupTest : public ArenaTest {
 protected:
  static ArenaSquadLeaderboard* SquadPopup() {
    ArenaSquadLeaderboard* found = nullptr;
    for (auto* popup : Kordan::Popup::PopupManager::Instance()->Popups()) {
      if (popup->IsDestroying() || !popup->ContentGO()) continue;
      if (auto* squad = popup->ContentGO()->GetComponent<ArenaSquadLeaderboard>()) found = squad;
    }
    return found;
  }
  ArenaSquadLeaderboard* AttackFirst() {
    Press(AttackButtons().at(0)->BtnBattle());
    return SquadPopup();
  }
  // Picks the first hero of the pick list still shown.
  void PickHero(ArenaSquadLeaderboard* popup) {
    for (const auto& frame : popup->notSquadHeroFrames) {
      if (frame && frame->gameObject()->activeInHierarchy()) {
        Press(frame->Button());
        return;
      }
    }
    FAIL() << "no hero left to pick";
  }
  // The tutorial step on screen, or 0.
  static int32_t StepShown() {
    const auto& tutorials = ScreenTestBed::Data().TutorialManager;
    return tutorials.TutorialInProgress && tutorials.TutorialInProgress->CurrentStep()
               ? tutorials.TutorialInProgress->CurrentStepId()
               : 0;
  }
  size_t StartsAndSaves() const {
    return bed.Requests("POST", "arena/start_new_battle").size() +
           bed.Requests("POST", "arena/create_arena_squad").size();
  }
};

TEST_F(ArenaSquadPopupTest, TheTutorialArrangesAFullSquadThenStartsTheFight) {
  bed.KeepTutorials();
  // Tutorial 11 up to its step over the first opponent, done; the arena squad still empty.
  EnterArena([](LocalDataManager& data) {
    const int32_t tutorial = Palvex::Define::Id(Palvex::Define::Tutorial::FightArenaBatle);
    auto& tutorials = data.TutorialManager;
    tutorials.TutorialInProgress = std::make_unique<Palvex::GameData::Tutorial::TutorialInProgress>(tutorial);
    for (TutorialStep done :
         {TutorialStep::FightArenaBatle_ClickArena, TutorialStep::FightArenaBatle_ClickBattleWithAnotherPlayer}) {
      tutorials.TutorialInProgress->SetCurrentStep({tutorial, Step(done), nullptr, {}, {}});
      tutorials.TutorialInProgress->SetCurrentStepCompleted(Step(done));
    }
  });
  ArenaSquadLeaderboard* popup = AttackFirst();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(StepShown(), Step(TutorialStep::FightArenaBatle_ClickHeroToArrangeSquad));

  // The focus passes the tap to the first hero.
  Press(popup->notSquadHeroFrames.at(0)->Button());
  EXPECT_EQ(popup->CountSquadHeroes(), 1);
  EXPECT_EQ(StepShown(), 0);

  // Short of six, both buttons only ask for a full squad.
  for (engine::Button* button : {popup->btnBattle.get(), popup->btnBack.get()}) {
    Press(button);
    EXPECT_EQ(StepShown(), Step(TutorialStep::FightArenaBatle_FillFullSquad));
    EXPECT_EQ(SquadPopup(), popup);
    EXPECT_EQ(StartsAndSaves(), 0u);
    bed.scenario.Tap("BtnClose");
    bed.Settle();
  }
  for (int picked = 1; picked < ArenaSquadLeaderboard::kSquadSize; ++picked) PickHero(popup);
  EXPECT_EQ(popup->CountSquadHeroes(), 6);
  EXPECT_EQ(StepShown(), Step(TutorialStep::FightArenaBatle_ClickToStartBattle));

  // Through the focus, the battle button starts the fight: the squad saved, then the start.
  Press(popup->btnBattle.get());
  ASSERT_EQ(bed.Requests("POST", "arena/create_arena_squad").size(), 1u);
  ASSERT_EQ(bed.Requests("POST", "arena/start_new_battle").size(), 1u);
  EXPECT_EQ(bed.Requests("POST", "arena/start_new_battle")[0].body["opponent_id"], kAsterVale);
  EXPECT_EQ(ScreenTestBed::ActiveScene(), SceneEnum::VSBattle);

  // The fight plays itself out and its result is closed: back in the lobby.
  ASSERT_TRUE(bed.harness.RunUntil([&] { return !bed.Requests("POST", "arena/claim_battle_result").empty(); }, 300));
  bed.harness.Advance(5);
  bed.scenario.Tap("BtnClose");
  bed.Settle();
  EXPECT_EQ(ScreenTestBed::ActiveScene(), SceneEnum::Arena);
}

}  // namespace
}  // namespace arena_screens
