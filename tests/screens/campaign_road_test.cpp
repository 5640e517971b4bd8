// The campaign road through the battle, against the fixture account's answers: a chapter started
// from its popup, fought in the tower-defence scene with the battle's own buttons, its result
// shown there, and the campaign again with the chapter's new stars; the first chapter from the
// home hub's campaign button to the victory and home again. Every step is a tap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/core/hud/battle_loading.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "tests/screens/campaign_fixture.h"
#include "tests/screens/home_fixture.h"

namespace campaign_test {
namespace {

class CampaignRoadTest : public CampaignTest {
 protected:
  // From the chapter popup to the campaign again: the battle button, the automatic deployment,
  // the start, double speed, the victory and the result popup's close button. The battle takes the
  // speed its player last chose once the "FIGHT" banner has gone (under 2 s), so the speed button
  // is tapped after it; at double speed the battle to its real end runs half the frames.
  void FightFromThePopup() {
    bed.scenario.Tap("BtnBattle");
    ASSERT_TRUE(RunUntilScene(SceneEnum::TowerDefense));
    // Until the battle's loading screen has gone.
    ASSERT_TRUE(
        bed.harness.RunUntil([] { return !engine::FindObjectOfType<Palvex::Battle::Hud::BattleLoading>(); }, 10));
    bed.scenario.Tap("BtnInstantDeploy");
    bed.scenario.Wait(1);
    bed.scenario.Tap("BtnStartBattle");
    bed.scenario.Wait(2.5);
    bed.scenario.Tap("BtnSpeed");
    ASSERT_FLOAT_EQ(engine::Time::timeScale(), 2) << "the speed button is open once chapter 4 is won";
    bed.scenario.WaitUntil("Victory", 300);
    // The result popup's close button shows at the end of its entrance.
    bed.scenario.Wait(3);
    bed.scenario.Tap("TDBattleResult(Clone)/BtnClose");
    ASSERT_TRUE(RunUntilScene(SceneEnum::Campaign));
    bed.scenario.WaitUntil("Chapter1");
    bed.scenario.Wait(1);
  }
};

TEST_F(CampaignRoadTest, AChapterWonInBattleShowsItsNewStarsAndOpensTheNextChapter) {
  EnterCampaign();
  // Chapter 13, the account's open chapter: the third of act 2.
  bed.scenario.Tap("Act 2");
  bed.scenario.Wait(1);
  ASSERT_TRUE(Page()->ActChapters()[3]->IsLock());
  TapChapter(3);
  FightFromThePopup();
  EXPECT_EQ(ScreenTestBed::ActiveScene(), SceneEnum::Campaign);
  EXPECT_EQ(Bodies(kStart), (std::vector<json>{{{"chapter_id", 13}}}));
  ASSERT_EQ(Bodies(kResult).size(), 1u);
  EXPECT_EQ(Bodies(kReward), (std::vector<json>{{{"chapter_history_id", 9013}}}));
  // Back on act 2 (the act chosen is remembered): the server's three stars on chapter 13, and
  // chapter 14 open; the campaign still campaign 1.
  ASSERT_EQ(Page()->ActId(), 2);
  EXPECT_EQ(Lit(Page()->ActChapters()[2].get()), 3);
  EXPECT_FALSE(Page()->ActChapters()[3]->IsLock());
  EXPECT_EQ(ScreenTestBed::Data().TDBattleManager.OpenCampaignId, 1);
  // 6 combat energy for the start; 1800 gold claimed.
  EXPECT_EQ(Bar(), (std::vector<std::string>{"7200", "38", "4"}));
}

TEST_F(CampaignRoadTest, ChapterOneFromTheHomeButtonToTheVictoryAndHomeAgainByTapsAlone) {
  // The hub with the fixture account, no tutorial step over it (a new device is offered one at
  // home, whose mask would take the taps).
  bed.Enter(SceneEnum::Home, home_test::CompleteEveryTutorial);
  bed.scenario.Tap("BtnLightCampaign");
  ASSERT_TRUE(RunUntilScene(SceneEnum::Campaign));
  bed.scenario.WaitUntil("Chapter1");
  bed.scenario.Wait(1);
  TapChapter(1);
  FightFromThePopup();
  bed.scenario.Tap("BtnHome");
  EXPECT_TRUE(RunUntilScene(SceneEnum::Home));
  EXPECT_EQ(Bodies(kStart), (std::vector<json>{{{"chapter_id", 1}}}));
  EXPECT_EQ(Bodies(kResult).size(), 1u);
  EXPECT_EQ(Bodies(kReward).size(), 1u);
}

}  // namespace
}  // namespace campaign_test
