// The battle's tutorial steps with the tutorial engine and the authored tutorials: the hero-drag
// steps of the first fight, the rewind of a lost fight and the completion of a won fight whose
// result claim the server refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/gui/tutorial/tutorial_ui_drag.h"
#include "gamedata/managers/tutorial_manager.h"
#include "td_fixture.h"

namespace battle_test {
namespace {

using Palvex::GameData::Tutorial::TutorialInProgress;

class BattleTutorialTest : public TDFixture {
 protected:
  // Tutorial 1 (the first fight) in progress with `steps` done.
  static void InProgress(std::vector<int32_t> steps) {
    auto& tutorials = Data()->TutorialManager;
    tutorials.TutorialInProgress = std::make_unique<TutorialInProgress>(1);
    for (int32_t step : steps) {
      tutorials.TutorialInProgress->SetCurrentStep({1, step, nullptr, {}, {}});
      tutorials.TutorialInProgress->SetCurrentStepCompleted(step);
    }
  }
  static std::vector<int32_t> Done() { return Data()->TutorialManager.TutorialInProgress->StepsCompleted(); }
  void ServeClaims(int resultStatus) {
    server.Route("POST", "battle/claim_chapter_battle_result",
                 api_test::Answer::Json(resultStatus, resultStatus == 200 ? ResultBody(0, 5) : api_test::ErrorBody(150)));
    server.Route("POST", "battle/claim_chapter_battle_reward", api_test::Answer::Json(200, RewardBody(5)));
  }
  void Fight(BattleScene& s) {
    Deploy(s, 1);
    input.Click(s.manager->btnStartBattle.get());
    ASSERT_TRUE(harness.RunUntil([&] { return s.manager->IsEnded() && s.manager->EndTask().IsCompleted(); }, 200));
    Settle();
  }
};

TEST_F(BattleTutorialTest, TheFirstFightShowsTheHeroDragSteps) {
  InProgress({1, 2, 3});
  BattleScene s = LoadBattle(1);
  // Step 4 is on screen as the drag guide over the first hero of the list; 5 and 6 wait.
  auto* step = Data()->TutorialManager.TutorialInProgress.get();
  ASSERT_TRUE(step->CurrentStep().has_value());
  EXPECT_EQ(step->CurrentStepId(), 4);
  EXPECT_EQ(Data()->TutorialManager.StepInQueues.size(), 2u);
  EXPECT_EQ(s.pedestals->calls, (std::vector<std::string>{"Init 1", "TutDrag 0"}));
}

TEST_F(BattleTutorialTest, ALostFirstFightRewindsItsTutorial) {
  ServeClaims(200);
  InProgress({1, 2, 3, 4, 5, 6, 7});
  BattleScene s = LoadBattle(3);  // fifteen monsters: the tenth at the goal loses the fight
  Fight(s);
  EXPECT_EQ(Done(), (std::vector<int32_t>{1}));
  EXPECT_FALSE(Data()->TutorialManager.CheckTutorialIsCompleted(1));
}

TEST_F(BattleTutorialTest, AWonFightWhoseResultIsRefusedStillCompletesItsTutorial) {
  ServeClaims(400);
  InProgress({1, 2, 3, 4, 5, 6, 7});
  BattleScene s = LoadBattle(1);
  Fight(s);
  EXPECT_TRUE(Data()->TutorialManager.CheckTutorialIsCompleted(1));
}

}  // namespace
}  // namespace battle_test
