// The campaign road through the battle: a chapter started from its popup, fought in the
// tower-defence scene with the battle's own buttons, its result shown there, and the campaign
// again with the chapter's new stars; then home. Every step is a tap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/core/hud/battle_loading.h"
#include "tests/screens/campaign_fixture.h"

namespace campaign_test {
namespace {

class CampaignRoadTest : public CampaignFixture {
 protected:
  CampaignRoadTest() {
    Answers("POST", kStart, {Started()});
    Answers("POST", kResult, {ResultClaimed(3, 501)});
    Answers("POST", kReward, {Rewarded(501, 300)});
  }
  // From the chapter popup to the campaign again: the battle button, the automatic deployment,
  // the start, the victory and the result popup's close button.
  void FightFromThePopup() {
    scenario.Tap("BtnBattle");
    ASSERT_TRUE(RunUntilScene(kBattleScene));
    // Until the battle's loading screen has gone.
    ASSERT_TRUE(harness.RunUntil([] { return !engine::FindObjectOfType<Palvex::Battle::Hud::BattleLoading>(); }, 10));
    scenario.Tap("BtnInstantDeploy");
    scenario.Wait(1);
    scenario.Tap("BtnStartBattle");
    scenario.WaitUntil("Victory", 300);
    // The result popup's close button shows at the end of its entrance.
    scenario.Wait(3);
    scenario.Tap("TDBattleResult(Clone)/BtnClose");
    ASSERT_TRUE(RunUntilScene(kCampaignScene));
    scenario.WaitUntil("Chapter1");
    scenario.Wait(1);
  }
};

TEST_F(CampaignRoadTest, AChapterWonInBattleShowsItsNewStarsAndOpensTheNextChapter) {
  EnterCampaign();
  ASSERT_TRUE(Page()->ActChapters()[4]->IsLock());
  scenario.Tap("Chapter4");
  scenario.Wait(1);
  FightFromThePopup();
  EXPECT_EQ(ActiveScene(), kCampaignScene);
  EXPECT_EQ(Bodies(kStart), (std::vector<json>{{{"chapter_id", 4}}}));
  ASSERT_EQ(Bodies(kResult).size(), 1u);
  EXPECT_EQ(Bodies(kReward), (std::vector<json>{{{"chapter_history_id", 501}}}));
  // The server's three stars on chapter 4, and chapter 5 open; the campaign still campaign 1.
  ActChapter* fourth = Page()->ActChapters()[3].get();
  int lit = 0;
  for (const auto& star : fourth->starsUI->gojStars) lit += star->IsActive() ? 1 : 0;
  EXPECT_EQ(lit, 3);
  EXPECT_FALSE(Page()->ActChapters()[4]->IsLock());
  EXPECT_EQ(Data().TDBattleManager.OpenCampaignId, 1);
  // 6 combat energy for the start; 300 gold claimed.
  EXPECT_EQ(Bar(), (std::vector<std::string>{"5700", "38", "4"}));
}

TEST_F(CampaignRoadTest, ChapterOneFromTheCampaignToTheVictoryAndHomeByTapsAlone) {
  EnterCampaign();
  scenario.Tap("Chapter1");
  scenario.Wait(1);
  FightFromThePopup();
  scenario.Tap("BtnHome");
  EXPECT_TRUE(RunUntilScene(kHomeScene));
  EXPECT_EQ(Bodies(kStart), (std::vector<json>{{{"chapter_id", 1}}}));
  EXPECT_EQ(Bodies(kReward).size(), 1u);
  EXPECT_EQ(Blockers(), 0);
}

}  // namespace
}  // namespace campaign_test
