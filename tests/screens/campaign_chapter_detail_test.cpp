// The chapter popup: what it lists, the battle start and its refusals, the instant win and its
// checks, and an instant win whose reward claim fails, claimed again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "battle/core/hud/battle_start.h"
#include "battle/core/hud/td_battle_result.h"
#include "gamedata/gui/common/gear_resource_frames.h"
#include "tests/screens/campaign_fixture.h"

namespace campaign_test {
namespace {

using Palvex::GameData::Data::DF_ChapterReward;
using Palvex::GUI::TDCampaign::ChapterGoodsShown;

constexpr int kCombatEnergy = 6;
constexpr int kMemorySphere = 5;
constexpr int kGold = 2;

class ChapterDetailTest : public CampaignFixture {
 protected:
  void OpenChapter(int chapter) {
    EnterCampaign();
    scenario.Tap("Chapter" + std::to_string(chapter));
    scenario.Wait(1);
    ASSERT_NE(Popup(), nullptr);
  }
  // Sets an owned amount of sub-kind 0.
  static void Own(int resourceId, int amount) {
    Data().ResourceMng.ChangeOwnedResouce({resourceId, 0, amount - Owned(resourceId)});
  }
  static std::vector<std::pair<int, int>> ListedResources() {
    std::vector<std::pair<int, int>> out;
    for (auto* frame :
         Popup()->rewardHorizontalScrollView->GetComponentsInChildren<Palvex::GUI::Common::ResourceFrame>()) {
      out.emplace_back(frame->ResourceId, frame->ResourceSubtypeId);
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  static std::vector<std::pair<int, int>> ListedMonsters() {
    std::vector<std::pair<int, int>> out;
    for (auto* frame :
         Popup()->monsterHorizontalScrollView->GetComponentsInChildren<Palvex::GUI::Common::MonsterFrame>()) {
      out.emplace_back(frame->MonsterId(), frame->Level());
    }
    return out;
  }
};

// ---- what the popup lists ----

TEST(ChapterGoodsShownTest, BonusGoodsComeFirstForAChapterNeverWonAndRepeatsAreDropped) {
  DF_ChapterReward row;
  row.BonusGoods.Gears = {{9, 1, 1}, {1, 1, 1}};
  row.BonusGoods.Resources = {{3, 0}, {1, 0}};
  // A repeat of a bonus gear, the same gear at another level, a repeat of a bonus resource, the
  // same kind of another sub-kind, and one resource twice.
  row.BaseGoods.Gears = {{1, 1, 1}, {1, 2, 1}};
  row.BaseGoods.Resources = {{1, 0}, {1, 5}, {2, 0}, {2, 0}};
  struct Case {
    bool won;
    std::vector<std::tuple<int, int, int>> gears;
    std::vector<std::pair<int, int>> resources;
  } cases[] = {
      {false, {{9, 1, 1}, {1, 1, 1}, {1, 2, 1}}, {{3, 0}, {1, 0}, {1, 5}, {2, 0}}},
      {true, {{1, 1, 1}, {1, 2, 1}}, {{1, 0}, {1, 5}, {2, 0}}},
  };
  for (const Case& c : cases) {
    const DF_ChapterReward::Reward goods = ChapterGoodsShown(row, c.won);
    std::vector<std::tuple<int, int, int>> gears;
    for (const auto& g : goods.Gears) gears.emplace_back(g.GearId, g.Level, g.GearQualityId);
    std::vector<std::pair<int, int>> resources;
    for (const auto& r : goods.Resources) resources.emplace_back(r.ResourceId, r.ResourceSubtypeId);
    EXPECT_EQ(gears, c.gears) << "won " << c.won;
    EXPECT_EQ(resources, c.resources) << "won " << c.won;
  }
}

TEST_F(ChapterDetailTest, ItShowsTheChapterNumberItsMonstersItsRewardsAndThePrices) {
  // Chapter 1 is won, chapter 4 never (data/tables/ChapterReward.json and ChapterMonster.json).
  struct Case {
    int chapter;
    std::vector<std::pair<int, int>> monsters;   // id, level, in table order
    std::vector<std::pair<int, int>> resources;  // kind, sub-kind, sorted
  } cases[] = {
      {1, {{1, 1}}, {{2, 0}, {3, 0}, {4, 0}, {10, 0}}},
      {4, {{2, 4}, {3, 4}, {4, 4}}, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {9, 1}, {9, 2}, {9, 3}, {10, 0}}},
  };
  EnterCampaign();
  for (const Case& c : cases) {
    scenario.Tap("Chapter" + std::to_string(c.chapter));
    scenario.Wait(1);
    scenario.Expect("Chapter " + std::to_string(c.chapter));
    EXPECT_EQ(ListedMonsters(), c.monsters) << c.chapter;
    EXPECT_EQ(ListedResources(), c.resources) << c.chapter;
    EXPECT_EQ(Popup()->textCombatEnergy->text(), "6");
    EXPECT_EQ(Popup()->textMemorySphere->text(), "1");
    // A tap outside closes it.
    scenario.Tap("10,10");
    scenario.Wait(1);
    EXPECT_EQ(Popup(), nullptr);
  }
}

// ---- the battle ----

TEST_F(ChapterDetailTest, BattleStartsWithExactlyThePriceAndOffersCombatEnergyBelowIt) {
  Answers("POST", kStart, {Started()});
  struct Case {
    int combatEnergy;
    std::vector<std::string> shown;  // the popups after the tap
    size_t starts;
    int scene;
  } cases[] = {
      {5, {"ChapterDetail", "GUI_PopupBuyOrWatchAdsToGetResource"}, 0, kCampaignScene},
      {6, {}, 1, kBattleScene},
  };
  BootToHome();
  for (const Case& c : cases) {
    ForgetRequests();
    OpenCampaign();
    scenario.Tap("Chapter4");
    scenario.Wait(1);
    Own(kCombatEnergy, c.combatEnergy);
    scenario.Tap("BtnBattle");
    scenario.Wait(2);
    EXPECT_EQ(Shown(), c.shown) << c.combatEnergy;
    EXPECT_EQ(Bodies(kStart).size(), c.starts) << c.combatEnergy;
    EXPECT_EQ(ActiveScene(), c.scene) << c.combatEnergy;
  }
  EXPECT_EQ(Bodies(kStart).front(), (json{{"chapter_id", 4}}));
  EXPECT_EQ(Data().TDBattleManager.PlayChapterId, 4);
  EXPECT_EQ(Data().TDBattleManager.MagicMeta.MagicToken, "t-41");
}

TEST_F(ChapterDetailTest, ARefusedStartClosesTheLoadingScreenAndSaysWhyOnce) {
  const std::string ownToast = std::string("Toast:") + Palvex::Battle::Hud::kTextStartRefused;
  struct Case {
    const char* what;
    startup_test::Answer answer;
    std::string reaction;  // the one popup besides the chapter popup
  } cases[] = {
      {"400 with a message", Refusal(400, 242, "Not enough combat energy."), "Toast:Not enough combat energy."},
      {"400 with code 272", Refusal(400, 272, "Wait a little."), "Toast:Wait a little."},
      {"400 kept back", Refusal(400, 240, "invalid"), ownToast},
      {"a status passed over", Refusal(403, 0, "forbidden"), ownToast},
      {"no answer", startup_test::Answer::Dropped(), "PleaseCheckInternet"},
      {"401", Refusal(401, 0, "unauthorized"), "Unauthorized"},
      {"500", Refusal(500, 0, "oops"), "Alert:Oops!|Something went wrong. App will be reloaded."},
  };
  BootToHome();
  for (const Case& c : cases) {
    Answers("POST", kStart, {c.answer});
    OpenCampaign();
    scenario.Tap("Chapter4");
    scenario.Wait(1);
    scenario.Tap("BtnBattle");
    // Until the answer (after the retries of a missing one) has closed the loading screen; a
    // toast lasts 2 s.
    EXPECT_TRUE(harness.RunUntil([] { return Shown().size() == 2 && Shown().back() != "BattleLoading"; }, 10))
        << c.what;
    scenario.Wait(0.5);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"ChapterDetail", c.reaction})) << c.what;
    EXPECT_EQ(ActiveScene(), kCampaignScene) << c.what;
    EXPECT_EQ(Data().TDBattleManager.PlayChapterId, 0) << c.what;
    EXPECT_EQ(Blockers(), 0) << c.what;
    scenario.Scene(kHomeScene);
  }
}

TEST_F(ChapterDetailTest, AStartRefusedOnceStartsOnTheNextTap) {
  Answers("POST", kStart, {Refusal(400, 242, "Not enough combat energy."), Started()});
  OpenChapter(4);
  scenario.Tap("BtnBattle");
  scenario.Wait(3);
  EXPECT_EQ(ActiveScene(), kCampaignScene);
  scenario.Tap("BtnBattle");
  EXPECT_TRUE(RunUntilScene(kBattleScene));
  EXPECT_EQ(Bodies(kStart).size(), 2u);
}

// ---- the instant win ----

TEST_F(ChapterDetailTest, AnInstantWinIsCheckedInOrderBeforeTheServerIsAsked) {
  Answers("POST", kInstant, {InstantWon(3, 91)});
  Answers("POST", kReward, {Rewarded(91, 300)});
  const std::string mustBeWon = "Toast:Chapter must be won before you can use Memory Sphere for it";
  struct Case {
    const char* what;
    int chapter, combatEnergy, memorySphere;
    std::string shown;  // the popup it opens besides the chapter popup
    size_t wins;
  } cases[] = {
      {"never won", 4, 44, 4, mustBeWon, 0},
      {"never won, short of both", 4, 0, 0, mustBeWon, 0},
      {"one combat energy short", 1, 5, 4, "GUI_PopupBuyOrWatchAdsToGetResource", 0},
      {"no memory sphere", 1, 6, 0, "Toast:You don't have enough Memory Sphere", 0},
      {"exactly the prices", 1, 6, 1, "TDBattleResult", 1},
  };
  BootToHome();
  for (const Case& c : cases) {
    ForgetRequests();
    OpenCampaign();
    scenario.Tap("Chapter" + std::to_string(c.chapter));
    scenario.Wait(1);
    Own(kCombatEnergy, c.combatEnergy);
    Own(kMemorySphere, c.memorySphere);
    scenario.Tap("BtnInstant");
    scenario.Wait(1);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"ChapterDetail", c.shown})) << c.what;
    EXPECT_EQ(Bodies(kInstant).size(), c.wins) << c.what;
    scenario.Scene(kHomeScene);
  }
}

TEST_F(ChapterDetailTest, AnInstantWinSpendsClaimsAndShowsTheServersStars) {
  Answers("POST", kInstant, {InstantWon(2, 91)});
  Answers("POST", kReward, {Rewarded(91, 300)});
  OpenChapter(1);
  EXPECT_EQ(Bar(), (std::vector<std::string>{"5400", "44", "4"}));
  scenario.Tap("BtnInstant");
  scenario.Wait(3);
  EXPECT_EQ(Bodies(kInstant), (std::vector<json>{{{"chapter_id", 1}}}));
  EXPECT_EQ(Bodies(kReward), (std::vector<json>{{{"chapter_history_id", 91}}}));
  // The bar follows the spending and the claim without a reload.
  EXPECT_EQ(Bar(), (std::vector<std::string>{"5700", "38", "3"}));
  EXPECT_EQ(Owned(kGold), 5700);
  auto* result = engine::FindObjectOfType<Palvex::Battle::Hud::TDBattleResult>();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->txtWinLose->text(), "Victory");
  EXPECT_EQ(result->starsUI->Star(), 2);
  // Its close button closes it; the chapter popup stays.
  scenario.Tap("TDBattleResult(Clone)/BtnClose");
  scenario.Wait(1);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"ChapterDetail"}));
  EXPECT_EQ(Blockers(), 0);
}

TEST_F(ChapterDetailTest, AnInstantWinWhoseClaimFailsIsClaimedAgainWithoutWinningAgain) {
  Answers("POST", kInstant, {InstantWon(3, 91), InstantWon(3, 92)});
  Answers("POST", kReward, {Refusal(400, 241, "Try again."), Rewarded(91, 300), Rewarded(92, 300)});
  OpenChapter(1);
  scenario.Tap("BtnInstant");
  scenario.Wait(3);
  // Spent and told, but nothing claimed: no result.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"ChapterDetail"}));
  EXPECT_EQ(Bar(), (std::vector<std::string>{"5400", "38", "3"}));
  EXPECT_TRUE(ChapterDetail::HasUnclaimedInstantWin(1));

  // The claim again, on a popup opened anew: the same history, nothing spent.
  scenario.Tap("10,10");
  scenario.Wait(1);
  scenario.Tap("Chapter1");
  scenario.Wait(1);
  scenario.Tap("BtnInstant");
  scenario.Wait(3);
  EXPECT_EQ(Bodies(kInstant).size(), 1u);
  EXPECT_EQ(Bodies(kReward), (std::vector<json>{{{"chapter_history_id", 91}}, {{"chapter_history_id", 91}}}));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"ChapterDetail", "TDBattleResult"}));
  EXPECT_EQ(Bar(), (std::vector<std::string>{"5700", "38", "3"}));
  EXPECT_FALSE(ChapterDetail::HasUnclaimedInstantWin(1));

  // Claimed: the next tap wins anew.
  scenario.Wait(3);
  scenario.Tap("TDBattleResult(Clone)/BtnClose");
  scenario.Wait(1);
  scenario.Tap("BtnInstant");
  scenario.Wait(3);
  EXPECT_EQ(Bodies(kInstant).size(), 2u);
  EXPECT_EQ(Bodies(kReward).back(), (json{{"chapter_history_id", 92}}));
}

}  // namespace
}  // namespace campaign_test
