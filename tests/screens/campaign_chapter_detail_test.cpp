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
#include "engine/core/game_object.h"
#include "gamedata/gui/common/gear_resource_frames.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "tests/screens/campaign_fixture.h"

namespace campaign_test {
namespace {

using Palvex::GameData::Data::DF_ChapterReward;
using Palvex::GUI::TDCampaign::ChapterGoodsShown;

// Checks ChapterGoodsShown directly on a hand-made reward row, and the popup itself through taps
// in the campaign scene with server answers set beforehand. The scene tests share one path: open a
// chapter, set the owned amounts where the case depends on them, tap BtnBattle or BtnInstant, then
// compare the popups, the requests sent and the amounts left. Loops over cases run on one test
// bed, so they close the popup, forget the requests or leave the campaign to keep one case out of
// the next.
constexpr int kCombatEnergy = 6;
constexpr int kMemorySphere = 5;
constexpr int kGold = 2;

class ChapterDetailTest : public CampaignTest {
 protected:
  // The battle's opening music (4 s) ends and gives its clip back.
  void BattleOpenMusicPlayed() { bed.scenario.Wait(5); }
  // Enters the campaign and opens a chapter of the act shown on entry. A failed ASSERT in a helper
  // ends only the helper, so the calling test still runs on after it.
  void OpenChapter(int chapter) {
    EnterCampaign();
    TapChapter(chapter);
    ASSERT_NE(Popup(), nullptr);
  }
  // Sorted by kind, then sub-kind, so the comparison does not depend on the order of the frames.
  // Repeats are kept, so a resource listed twice fails the test.
  static std::vector<std::pair<int, int>> ListedResources() {
    std::vector<std::pair<int, int>> out;
    for (auto* frame :
         Popup()->rewardHorizontalScrollView->GetComponentsInChildren<Palvex::GUI::Common::ResourceFrame>()) {
      out.emplace_back(frame->ResourceId, frame->ResourceSubtypeId);
    }
    std::sort(out.begin(), out.end());
    return out;
  }
  // Ids only, in the order the frames are found; level and quality are not compared here.
  static std::vector<int> ListedGears() {
    std::vector<int> out;
    for (auto* frame : Popup()->rewardHorizontalScrollView->GetComponentsInChildren<Palvex::GUI::Common::GearFrame>()) {
      out.push_back(frame->GearId);
    }
    return out;
  }
  // Left unsorted, because the expected monsters are given in table order.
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
  // The bonus goods are out of numeric order (gear 9 before 1, resource 3 before 1), so a result
  // that had been sorted would not pass.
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
  // Never won: bonus gears 9 and 1 come first, the base's gear 1 at level 1 is dropped as a repeat
  // and the one at level 2 stays, which makes three. Resources go the same way: 3/0 and 1/0, then
  // 1/5 and a single 2/0. Once won, the bonus goods are left out, so the base's gear 1 at level 1
  // and resource 1/0 are no longer repeats and are listed.
  for (const Case& c : cases) {
    const DF_ChapterReward::Reward goods = ChapterGoodsShown(row, c.won);
    // Copied into tuples and pairs, which compare by value and which gtest can print when a case
    // fails.
    std::vector<std::tuple<int, int, int>> gears;
    for (const auto& g : goods.Gears) gears.emplace_back(g.GearId, g.Level, g.GearQualityId);
    std::vector<std::pair<int, int>> resources;
    for (const auto& r : goods.Resources) resources.emplace_back(r.ResourceId, r.ResourceSubtypeId);
    EXPECT_EQ(gears, c.gears) << "won " << c.won;
    EXPECT_EQ(resources, c.resources) << "won " << c.won;
  }
}

TEST_F(ChapterDetailTest, ItShowsTheChapterNumberItsMonstersItsRewardsAndThePrices) {
  // Chapter 1 is won, chapter 13 (act 2, third) never (data/tables/ChapterReward.json and
  // ChapterMonster.json): its bonus goods, then the base ones.
  struct Case {
    // The position counts within the act's page, the chapter number runs on across the acts: the
    // third of act 2 is chapter 13.
    int act, position, chapter;
    std::vector<std::pair<int, int>> monsters;   // id, level, in table order
    std::vector<std::pair<int, int>> resources;  // kind, sub-kind, sorted
    std::vector<int> gears;
  } cases[] = {
      {1, 1, 1, {{1, 1}}, {{2, 0}, {3, 0}, {4, 0}, {10, 0}}, {}},
      {2,
       3,
       13,
       {{11, 13}, {12, 13}, {13, 13}, {14, 13}},
       {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {9, 8}, {10, 0}, {11, 1}},
       {7}},
  };
  EnterCampaign();
  for (const Case& c : cases) {
    // The act is tapped only when another one is showing; the first case may already find its act
    // open.
    if (Page()->ActId() != c.act) {
      bed.scenario.Tap("Act " + std::to_string(c.act));
      bed.scenario.Wait(1);
    }
    TapChapter(c.position);
    bed.scenario.Expect("Chapter " + std::to_string(c.chapter));
    EXPECT_EQ(ListedMonsters(), c.monsters) << c.chapter;
    EXPECT_EQ(ListedResources(), c.resources) << c.chapter;
    EXPECT_EQ(ListedGears(), c.gears) << c.chapter;
    EXPECT_EQ(Popup()->textCombatEnergy->text(), "6");
    EXPECT_EQ(Popup()->textMemorySphere->text(), "1");
    // A tap outside closes it.
    bed.scenario.Tap("10,10");
    bed.scenario.Wait(1);
    // The popup has to be gone before the next case, whose taps are meant for the page beneath it.
    EXPECT_EQ(Popup(), nullptr);
  }
}

// ---- the battle ----

TEST_F(ChapterDetailTest, BattleStartsWithExactlyThePriceAndOffersCombatEnergyBelowIt) {
  bed.Answers("POST", kStart, {Started()});
  struct Case {
    int combatEnergy;
    std::vector<std::string> shown;  // the popups after the tap
    size_t starts;
    SceneEnum scene;
  } cases[] = {
      {5, {"ChapterDetail", "GUI_PopupBuyOrWatchAdsToGetResource"}, 0, SceneEnum::Campaign},
      {6, {}, 1, SceneEnum::TowerDefense},
  };
  // The order of the cases matters. The start that succeeds comes last, because it leaves the
  // campaign for the battle and because the checks after the loop read its request, which another
  // round would have forgotten.
  EnterCampaign();
  for (const Case& c : cases) {
    bed.ForgetRequests();
    OpenCampaign();
    bed.scenario.Tap("Chapter4");
    bed.scenario.Wait(1);
    // Set with the popup already open, so the price is checked against what is owned at the tap: 5
    // is one short of 6, and 6 is just enough.
    Own(kCombatEnergy, c.combatEnergy);
    bed.scenario.Tap("BtnBattle");
    bed.scenario.Wait(2);
    EXPECT_EQ(Popups(), c.shown) << c.combatEnergy;
    EXPECT_EQ(Bodies(kStart).size(), c.starts) << c.combatEnergy;
    EXPECT_EQ(ScreenTestBed::ActiveScene(), c.scene) << c.combatEnergy;
  }
  EXPECT_EQ(Bodies(kStart).front(), (json{{"chapter_id", 4}}));
  EXPECT_EQ(ScreenTestBed::Data().TDBattleManager.PlayChapterId, 4);
  EXPECT_EQ(ScreenTestBed::Data().TDBattleManager.MagicMeta.MagicToken, "t-41");
  BattleOpenMusicPlayed();
}

TEST_F(ChapterDetailTest, ARefusedStartClosesTheLoadingScreenAndSaysWhyOnce) {
  // Expected where the server's own text is not shown: the 400 with code 240 and the 403. Popups()
  // reports a toast as "Toast:" followed by its text.
  const std::string ownToast = std::string("Toast:") + Palvex::Battle::Hud::kTextStartRefused;
  struct Case {
    const char* what;
    Answer answer;
    std::string reaction;  // the one popup besides the chapter popup
  } cases[] = {
      {"400 with a message", Refusal(400, 242, "Not enough combat energy."), "Toast:Not enough combat energy."},
      {"400 with code 272", Refusal(400, 272, "Wait a little."), "Toast:Wait a little."},
      {"400 kept back", Refusal(400, 240, "invalid"), ownToast},
      {"a status passed over", Refusal(403, 0, "forbidden"), ownToast},
      {"no answer", Answer::Dropped(), "PleaseCheckInternet"},
      {"401", Refusal(401, 0, "unauthorized"), "Unauthorized"},
      {"500", Refusal(500, 0, "oops"), "Alert:Oops!|Something went wrong. App will be reloaded."},
  };
  EnterCampaign();
  for (const Case& c : cases) {
    bed.Answers("POST", kStart, {c.answer});
    OpenCampaign();
    bed.scenario.Tap("Chapter4");
    bed.scenario.Wait(1);
    bed.scenario.Tap("BtnBattle");
    // Until the answer (after the retries of a missing one) has closed the loading screen; a
    // toast lasts 2 s.
    EXPECT_TRUE(bed.harness.RunUntil([] { return Popups().size() == 2 && Popups().back() != "BattleLoading"; }, 10))
        << c.what;
    // Long enough for a second reaction to turn up, short enough that the 2 s toast is still there
    // to be counted.
    bed.scenario.Wait(0.5);
    EXPECT_EQ(Popups(), (std::vector<std::string>{"ChapterDetail", c.reaction})) << c.what;
    EXPECT_EQ(ScreenTestBed::ActiveScene(), SceneEnum::Campaign) << c.what;
    // A refused start must not leave the chapter marked as the one being played.
    EXPECT_EQ(ScreenTestBed::Data().TDBattleManager.PlayChapterId, 0) << c.what;
    // Lets the toast run out before leaving, so that the next case counts only its own popups.
    bed.Settle();
    LeaveCampaign();
  }
}

TEST_F(ChapterDetailTest, AStartRefusedOnceStartsOnTheNextTap) {
  // The answers are used in turn: the first tap gets the refusal, the second the start.
  bed.Answers("POST", kStart, {Refusal(400, 242, "Not enough combat energy."), Started()});
  OpenChapter(4);
  bed.scenario.Tap("BtnBattle");
  bed.scenario.Wait(3);
  EXPECT_EQ(ScreenTestBed::ActiveScene(), SceneEnum::Campaign);
  bed.scenario.Tap("BtnBattle");
  EXPECT_TRUE(RunUntilScene(SceneEnum::TowerDefense));
  // Two requests show that the refusal left the button working and that nothing was sent again by
  // itself.
  EXPECT_EQ(Bodies(kStart).size(), 2u);
  BattleOpenMusicPlayed();
}

// ---- the instant win ----

TEST_F(ChapterDetailTest, AnInstantWinIsCheckedInOrderBeforeTheServerIsAsked) {
  // Only the last case gets as far as these answers; the others must stop before any request.
  bed.Answers("POST", kInstant, {InstantWon(3, 91)});
  bed.Answers("POST", kReward, {Rewarded(91, 300)});
  const std::string mustBeWon = "Toast:Chapter must be won before you can use Memory Sphere for it";
  // Chapter 4 played without a star.
  Histories({{1, 3}, {2, 3}, {3, 2}, {4, 0}});
  // Apart from the second, each refused case fails a single check: the win, the 6 combat energy or
  // the 1 memory sphere. The second fails all three and still shows the toast about winning, which
  // proves that this check comes first.
  struct Case {
    const char* what;
    int chapter, combatEnergy, memorySphere;
    std::string shown;  // the popup it opens besides the chapter popup
    size_t wins;
  } cases[] = {
      {"never won", 4, 44, 4, mustBeWon, 0},
      {"never won, short of both", 4, 0, 0, mustBeWon, 0},  // the first check decides
      {"one combat energy short", 1, 5, 4, "GUI_PopupBuyOrWatchAdsToGetResource", 0},
      {"no memory sphere", 1, 6, 0, "Toast:You don't have enough Memory Sphere", 0},
      {"exactly the prices", 1, 6, 1, "TDBattleResult", 1},
  };
  EnterCampaign();
  for (const Case& c : cases) {
    bed.ForgetRequests();
    OpenCampaign();
    bed.scenario.Tap("Chapter" + std::to_string(c.chapter));
    bed.scenario.Wait(1);
    // Both amounts are set for each case, so nothing spent or set by an earlier case decides this
    // one.
    Own(kCombatEnergy, c.combatEnergy);
    Own(kMemorySphere, c.memorySphere);
    bed.scenario.Tap("BtnInstant");
    bed.scenario.Wait(1);
    EXPECT_EQ(Popups(), (std::vector<std::string>{"ChapterDetail", c.shown})) << c.what;
    EXPECT_EQ(Bodies(kInstant).size(), c.wins) << c.what;
    LeaveCampaign();
  }
}

TEST_F(ChapterDetailTest, AnInstantWinSpendsClaimsAndShowsTheServersStars) {
  bed.Answers("POST", kInstant, {InstantWon(2, 91)});
  bed.Answers("POST", kReward, {Rewarded(91, 300)});
  OpenChapter(1);
  // The bar reads gold, combat energy, memory sphere. The win costs 6 energy and 1 sphere and the
  // claim brings 300 gold, so 5400, 44, 4 becomes 5700, 38, 3.
  EXPECT_EQ(Bar(), (std::vector<std::string>{"5400", "44", "4"}));
  bed.scenario.Tap("BtnInstant");
  bed.scenario.Wait(3);
  EXPECT_EQ(Bodies(kInstant), (std::vector<json>{{{"chapter_id", 1}}}));
  EXPECT_EQ(Bodies(kReward), (std::vector<json>{{{"chapter_history_id", 91}}}));
  // The bar follows the spending and the claim without a reload.
  EXPECT_EQ(Bar(), (std::vector<std::string>{"5700", "38", "3"}));
  // The gold is checked in the account's data as well, since the bar could show a number of its
  // own.
  EXPECT_EQ(Owned(kGold), 5700);
  auto* result = engine::FindObjectOfType<Palvex::Battle::Hud::TDBattleResult>();
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->txtWinLose->text(), "Victory");
  // The stars are the 2 of the instant win's answer.
  EXPECT_EQ(result->starsUI->Star(), 2);
  // Its close button closes it; the chapter popup stays.
  bed.scenario.Tap("TDBattleResult(Clone)/BtnClose");
  bed.scenario.Wait(1);
  EXPECT_EQ(Popups(), (std::vector<std::string>{"ChapterDetail"}));
}

TEST_F(ChapterDetailTest, AnInstantWinWhoseClaimFailsIsClaimedAgainWithoutWinningAgain) {
  // The second win (92) is there for the last tap only. Had the repeated claim won anew, it would
  // have used up that answer and claimed 92 instead of 91.
  bed.Answers("POST", kInstant, {InstantWon(3, 91), InstantWon(3, 92)});
  bed.Answers("POST", kReward, {Refusal(400, 241, "Try again."), Rewarded(91, 300), Rewarded(92, 300)});
  OpenChapter(1);
  bed.scenario.Tap("BtnInstant");
  bed.scenario.Wait(3);
  // Spent and told, but nothing claimed: no result.
  EXPECT_EQ(Popups(), (std::vector<std::string>{"ChapterDetail"}));
  // Energy and sphere went with the win (44 - 6 and 4 - 1), while the gold stays at 5400 because
  // it comes with the claim.
  EXPECT_EQ(Bar(), (std::vector<std::string>{"5400", "38", "3"}));
  // Asked by chapter and without a popup object, so the unclaimed win outlasts the popup that made
  // it.
  EXPECT_TRUE(ChapterDetail::HasUnclaimedInstantWin(1));

  // The claim again, on a popup opened anew: the same history, nothing spent.
  bed.scenario.Tap("10,10");
  bed.scenario.Wait(1);
  bed.scenario.Tap("Chapter1");
  bed.scenario.Wait(1);
  bed.scenario.Tap("BtnInstant");
  bed.scenario.Wait(3);
  // The requests are not forgotten in this test, so the counts are totals: still the one win from
  // before, and now two claims.
  EXPECT_EQ(Bodies(kInstant).size(), 1u);
  EXPECT_EQ(Bodies(kReward), (std::vector<json>{{{"chapter_history_id", 91}}, {{"chapter_history_id", 91}}}));
  EXPECT_EQ(Popups(), (std::vector<std::string>{"ChapterDetail", "TDBattleResult"}));
  // Only the gold moves, by the 300 of the claim; a second charge would have left 32 energy and 2
  // spheres.
  EXPECT_EQ(Bar(), (std::vector<std::string>{"5700", "38", "3"}));
  EXPECT_FALSE(ChapterDetail::HasUnclaimedInstantWin(1));

  // Claimed: the next tap wins anew.
  bed.scenario.Wait(3);
  bed.scenario.Tap("TDBattleResult(Clone)/BtnClose");
  bed.scenario.Wait(1);
  bed.scenario.Tap("BtnInstant");
  bed.scenario.Wait(3);
  // The first win and this one. A record left behind after the claim would have sent history 91
  // again instead of winning.
  EXPECT_EQ(Bodies(kInstant).size(), 2u);
  EXPECT_EQ(Bodies(kReward).back(), (json{{"chapter_history_id", 92}}));
}

}  // namespace
}  // namespace campaign_test
