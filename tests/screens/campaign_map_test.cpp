// The campaign map: chapter buttons and act tabs by progress, choosing an act and remembering it,
// quick switches between acts, and the tutorial steps the map and the chapter popup queue.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/screens/meta/campaign/campaign_content.h"
#include "engine/content/assets.h"
#include "engine/core/game_object.h"
#include "foundation/define/color.h"
#include "gamedata/gui/tutorial/tutorial_step_showing.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "gamedata/managers/tutorial_manager.h"
#include "gamedata/tutorial/tutorial_progress.h"
#include "tests/screens/campaign_fixture.h"

namespace campaign_test {
namespace {

using Palvex::GameData::Tutorial::TutorialInProgress;
using Palvex::GameData::Tutorial::TutorialStepInQueue;
using Palvex::GUI::Common::Tutorials::TutorialStepFocusRectByButtonShowing;

class CampaignMapTest : public CampaignTest {
 protected:
  static std::vector<ActSelection*> Tabs() {
    std::vector<ActSelection*> out;
    for (const auto& tab : Screen()->actSelections) out.push_back(tab.get());
    return out;
  }
  // A tutorial in progress with these steps done, as the screens before the campaign leave it.
  static void InProgress(int tutorialId, const std::vector<int>& done) {
    auto& tutorials = ScreenTestBed::Data().TutorialManager;
    tutorials.TutorialInProgress = std::make_unique<TutorialInProgress>(tutorialId);
    for (int step : done) {
      tutorials.TutorialInProgress->SetCurrentStep(TutorialStepInQueue{tutorialId, step});
      tutorials.TutorialInProgress->SetCurrentStepCompleted(step);
    }
  }
  // The step on screen and the name of the button it focuses; {0, ""} for none.
  static std::pair<int, std::string> StepShown() {
    const auto& progress = ScreenTestBed::Data().TutorialManager.TutorialInProgress;
    if (!progress || !progress->CurrentStep()) return {0, ""};
    auto* focus =
        dynamic_cast<TutorialStepFocusRectByButtonShowing*>(progress->CurrentStep()->TutorialStepShowing.get());
    return {progress->CurrentStepId(), focus && focus->button ? focus->button->gameObject()->name() : "?"};
  }
};

TEST_F(CampaignMapTest, ChapterButtonsShowTheirStarsAndOnlyUnlockedOnesOpenTheirChapter) {
  EnterCampaign();
  ASSERT_NE(Page(), nullptr);
  EXPECT_EQ(Page()->ActId(), 1);
  bed.scenario.Tap("Act 2");
  bed.scenario.Wait(1);
  ASSERT_EQ(Page()->ActId(), 2);
  // Chapters 11 and 12 won with 2 and 1 stars, 13 open without one, then locked to the act's end.
  struct Case {
    int position;
    bool unlocked;
    int lit;
  } cases[] = {{1, true, 2},  {2, true, 1},  {3, true, 0},  {4, false, 0}, {5, false, 0},
               {6, false, 0}, {7, false, 0}, {8, false, 0}, {9, false, 0}, {10, false, 0}};
  const auto& buttons = Page()->ActChapters();
  ASSERT_EQ(buttons.size(), 10u);
  for (const Case& c : cases) {
    ActChapter* chapter = buttons[c.position - 1].get();
    EXPECT_EQ(chapter->ChapterId(), 10 + c.position);
    EXPECT_EQ(chapter->IsLock(), !c.unlocked) << c.position;
    EXPECT_EQ(chapter->Button()->interactable(), c.unlocked) << c.position;
    EXPECT_EQ(chapter->imageLock->gameObject()->activeSelf(), !c.unlocked) << c.position;
    if (c.unlocked) EXPECT_EQ(Lit(chapter), c.lit) << c.position;
  }
  bed.scenario.Tap("Chapter4");
  bed.scenario.Wait(1);
  EXPECT_EQ(Popup(), nullptr);
  bed.scenario.Tap("Chapter3");
  bed.scenario.Wait(1);
  ASSERT_NE(Popup(), nullptr);
  EXPECT_EQ(Popup()->chapterId, 13);
}

TEST_F(CampaignMapTest, ALockedActCannotBeChosenAndAFirstVisitSavesNothing) {
  // Progress up to chapter 4 only: act 2 stays locked.
  Histories({{1, 3}, {2, 3}, {3, 2}, {4, 0}});
  EnterCampaign();
  const std::vector<ActSelection*> tabs = Tabs();
  ASSERT_EQ(tabs.size(), 2u);
  EXPECT_TRUE(tabs[0]->IsSelect());
  EXPECT_EQ(tabs[0]->textActTitle->color(), engine::Color(Palvex::Define::Color::White));
  EXPECT_FALSE(tabs[1]->IsUnLock());
  EXPECT_EQ(tabs[1]->textActTitle->color(), ActSelection::kColorNotSelect);
  bed.scenario.Tap("Act 2");
  bed.scenario.Tap("Act 1");
  bed.scenario.Wait(1);
  EXPECT_EQ(Page()->ActId(), 1);
  EXPECT_TRUE(ScreenTestBed::Data().TDBattleManager.Campaign.empty());
}

TEST_F(CampaignMapTest, TheTenthChapterWonOpensTheSecondActWhichIsRememberedWhenChosen) {
  // Up to chapter 10 won: chapter 11, the second act's first, is open.
  std::vector<std::pair<int, int>> won;
  for (int id = 1; id <= 10; ++id) won.emplace_back(id, 3);
  Histories(won);
  EnterCampaign();
  ASSERT_TRUE(Tabs()[1]->IsUnLock());
  bed.scenario.Tap("Act 2");
  bed.scenario.Wait(1);
  ASSERT_EQ(Page()->ActId(), 2);
  EXPECT_EQ(Page()->ActChapters()[0]->ChapterId(), 11);
  EXPECT_FALSE(Page()->ActChapters()[0]->IsLock());
  EXPECT_TRUE(Page()->ActChapters()[1]->IsLock());
  EXPECT_TRUE(Tabs()[1]->IsSelect());
  EXPECT_FALSE(Tabs()[0]->IsSelect());

  // Saved with the choice: read back from the cache, and the next visit opens on it.
  auto& td = ScreenTestBed::Data().TDBattleManager;
  td.Campaign.clear();
  bed.harness.Await(td.LoadCacheFromDisk());
  ASSERT_EQ(td.Campaign.size(), 1u);
  EXPECT_EQ(td.Campaign[0].Id, 1);
  EXPECT_EQ(td.Campaign[0].LastActSelectionId, 2);
  LeaveCampaign();
  OpenCampaign();
  EXPECT_EQ(Page()->ActId(), 2);
  EXPECT_TRUE(Tabs()[1]->IsSelect());
}

TEST_F(CampaignMapTest, QuickSwitchesEndOnTheLastPageWithEveryOtherPageReleased) {
  EnterCampaign();
  // A chapter popup on the first page closes when the next page arrives.
  bed.scenario.Tap("Chapter2");
  bed.scenario.Wait(1);
  bed.scenario.Tap("10,10");
  bed.scenario.Wait(1);
  bed.scenario.Tap("Chapter2");
  bed.scenario.Wait(0.2);
  ASSERT_NE(Popup(), nullptr);
  Screen()->OnActClick(2);
  bed.scenario.Wait(0.15);
  EXPECT_TRUE(Popups().empty());
  Screen()->OnActClick(1);
  bed.scenario.Wait(0.05);
  // Both pages fade in over the held one.
  EXPECT_EQ(Screen()->FadingActs().size(), 2u);
  bed.scenario.Wait(1);
  EXPECT_TRUE(Screen()->FadingActs().empty());
  EXPECT_EQ(Page()->ActId(), 1);
  EXPECT_EQ(Screen()->actUIWrapper->transform()->childCount(), 1);
  EXPECT_EQ(engine::AssetCatalog::OutstandingHandles(content::ActPageAddress(1)), 1);
  EXPECT_EQ(engine::AssetCatalog::OutstandingHandles(content::ActPageAddress(2)), 0);
  // Leaving gives the page back.
  LeaveCampaign();
  EXPECT_EQ(engine::AssetCatalog::OutstandingHandles(content::ActPageAddress(1)), 0);
}

TEST_F(CampaignMapTest, TheMapQueuesTheFirstStepWhoseConditionHolds) {
  struct Case {
    int tutorial;
    std::vector<int> done;
    std::pair<int, std::string> shown;
  } cases[] = {
      {1, {1}, {2, "Chapter1"}},   {1, {1, 2, 3, 4, 5, 6, 7}, {10, "BtnHome"}},
      {3, {17}, {18, "Chapter2"}}, {3, {17, 18, 19, 20, 21}, {23, "BtnHome"}},
      {12, {}, {72, "Chapter8"}},  {19, {106}, {107, "BtnHome"}},
      {19, {106, 107}, {0, ""}},   {20, {111}, {112, "BtnHome"}},
      {17, {}, {0, ""}},
  };
  bool entered = false;
  for (const Case& c : cases) {
    if (!entered) {
      EnterCampaign([&c](Palvex::GameData::LocalDataManager&) { InProgress(c.tutorial, c.done); });
      entered = true;
    } else {
      LeaveCampaign();
      ScreenTestBed::Data().TutorialManager.Reset();
      InProgress(c.tutorial, c.done);
      OpenCampaign();
    }
    EXPECT_EQ(StepShown(), c.shown) << "tutorial " << c.tutorial << " after " << c.done.size() << " steps";
  }
}

TEST_F(CampaignMapTest, TheFirstChaptersStepsLeadFromTheMapIntoTheChapterPopup) {
  EnterCampaign([](Palvex::GameData::LocalDataManager&) { InProgress(1, {1}); });
  ASSERT_EQ(StepShown(), (std::pair<int, std::string>{2, "Chapter1"}));
  // The mask takes the tap and hands it to the chapter button.
  bed.scenario.Tap("Chapter1");
  bed.scenario.Wait(1);
  ASSERT_NE(Popup(), nullptr);
  EXPECT_EQ(Popup()->chapterId, 1);
  EXPECT_EQ(StepShown(), (std::pair<int, std::string>{3, "BtnBattle"}));
}

TEST_F(CampaignMapTest, TheChapterPopupQueuesTheInstantWinsStep) {
  EnterCampaign([](Palvex::GameData::LocalDataManager&) { InProgress(12, {72}); });
  bed.scenario.Tap("Chapter1");
  bed.scenario.Wait(1);
  EXPECT_EQ(StepShown(), (std::pair<int, std::string>{73, "BtnInstant"}));
}

TEST_F(CampaignMapTest, TheStepHomeAfterALostChapterIsShownUntilItIsDone) {
  EnterCampaign([](Palvex::GameData::LocalDataManager&) { InProgress(19, {106}); });
  ASSERT_EQ(StepShown(), (std::pair<int, std::string>{107, "BtnHome"}));
  // Done by the tap on the mask, which takes the player home (where the hub shows step 108).
  bed.scenario.Tap("BtnHome");
  ASSERT_TRUE(RunUntilScene(SceneEnum::Home));
  EXPECT_TRUE(ScreenTestBed::Data().TutorialManager.CheckTutorialProgress_StepsIsCompleted(107));
  // Back on the map before step 108 is done: step 107 is neither shown nor queued again.
  OpenCampaign();
  EXPECT_NE(StepShown().first, 107);
  for (const auto& queued : ScreenTestBed::Data().TutorialManager.StepInQueues) EXPECT_NE(queued.StepId, 107);
}

}  // namespace
}  // namespace campaign_test
