// The campaign road through the battle: a chapter started from its popup, fought in the
// tower-defence scene with the battle's own buttons, its result shown there, and the campaign
// again with the chapter's new stars; then home. Every step is a tap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/core/hud/battle_loading.h"
#include "engine/core/game_object.h"
#include "gamedata/local_data_manager.h"
#include "tests/screens/campaign_fixture.h"

namespace campaign_test {
namespace {

class CampaignRoadTest : public CampaignTest {
 protected:
  CampaignRoadTest() {
    bed.Answers("POST", kStart, {Started()});
    bed.Answers("POST", kResult, {ResultClaimed(3, 501)});
    bed.Answers("POST", kReward, {Rewarded(501, 300)});
  }
  // From the chapter popup to the campaign again: the battle button, the automatic deployment,
  // the start, the victory and the result popup's close button.
  void FightFromThePopup() {
    bed.scenario.Tap("BtnBattle");
    ASSERT_TRUE(RunUntilScene(SceneEnum::TowerDefense));
    // Until the battle's loading screen has gone.
    ASSERT_TRUE(
        bed.harness.RunUntil([] { return !engine::FindObjectOfType<Palvex::Battle::Hud::BattleLoading>(); }, 10));
    bed.scenario.Tap("BtnInstantDeploy");
    bed.scenario.Wait(1);
    bed.scenario.Tap("BtnStartBattle");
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
  ASSERT_TRUE(Page()->ActChapters()[4]->IsLock());
  bed.scenario.Tap("Chapter4");
  bed.scenario.Wait(1);
  FightFromThePopup();
  EXPECT_EQ(ScreenTestBed::ActiveScene(), SceneEnum::Campaign);
  EXPECT_EQ(Bodies(kStart), (std::vector<json>{{{"chapter_id", 4}}}));
  ASSERT_EQ(Bodies(kResult).size(), 1u);
  EXPECT_EQ(Bodies(kReward), (std::vector<json>{{{"chapter_history_id", 501}}}));
  // The server's three stars on chapter 4, and chapter 5 open; the campaign still campaign 1.
  ActChapter* fourth = Page()->ActChapters()[3].get();
  EXPECT_EQ(Lit(fourth), 3);
  EXPECT_FALSE(Page()->ActChapters()[4]->IsLock());
  EXPECT_EQ(ScreenTestBed::Data().TDBattleManager.OpenCampaignId, 1);
  // 6 combat energy for the start; 300 gold claimed.
  EXPECT_EQ(Bar(), (std::vector<std::string>{"5700", "38", "4"}));
}

TEST_F(CampaignRoadTest, ChapterOneFromTheCampaignToTheVictoryAndHomeByTapsAlone) {
  EnterCampaign();
  bed.scenario.Tap("Chapter1");
  bed.scenario.Wait(1);
  FightFromThePopup();
  bed.scenario.Tap("BtnHome");
  EXPECT_TRUE(RunUntilScene(SceneEnum::Home));
  EXPECT_EQ(Bodies(kStart), (std::vector<json>{{{"chapter_id", 1}}}));
  EXPECT_EQ(Bodies(kReward).size(), 1u);
}

}  // namespace
}  // namespace campaign_test
