// The lucky wheel on the screen test bed: each way an advert can end, with the input blocker back
// at zero; the spins left; a refused claim kept for the next start.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/random.h"
#include "engine/sdk/adverts.h"
#include "foundation/popup/overlays.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "screens/home_fixture.h"
#include "screens/meta/home/lucky_spin.h"
#include "testbed/screen_test.h"

namespace {

using engine::sdk::AdvertOutcome;
using home_test::CompleteEveryTutorial;
using Palvex::GameData::LocalDataManager;
using Palvex::GUI::LuckySpin::PopupLuckySpin;
using testbed::SceneEnum;
using testbed::ScreenTestBed;
using Kind = AdvertOutcome::Kind;

// The start answer hands out this id and each granted claim is checked against it, so a claim sent
// for another view fails the test.
constexpr int kViewId = 77;
constexpr int kGold = 2;

// Show requests still held on the input blocker. A road that takes one and forgets to give it back
// leaves this above zero.
int Blocker() { return Palvex::Common::Popup::PopupPreventClickManager::Instance()->RequestShowCount(); }
PopupLuckySpin* Wheel() { return engine::FindObjectOfType<PopupLuckySpin>(); }

// Eight slots of gold, 100 to 800.
testserver::Answer WheelRewards() {
  nlohmann::json rewards = nlohmann::json::array();
  for (int j = 1; j <= 8; ++j) {
    rewards.push_back(
        {{"reviewed_resources", {{{"resource_id", kGold}, {"resource_subtype_id", 0}, {"amount", 100 * j}}}},
         {"reviewed_gears", nlohmann::json::array()}});
  }
  // Slot j pays 100 * j, so the third slot is 300. The claim answers below name their own amounts,
  // whatever slot the wheel draws.
  return ScreenTestBed::Json({{"reviewed_rewards", rewards}});
}

testserver::Answer Claimed(int gold) {
  return ScreenTestBed::Json(
      {{"claimed_time", "2026-01-01T00:00:00Z"},
       {"claimed_goods",
        {{"claimed_resources", {{{"resource_id", kGold}, {"resource_subtype_id", 0}, {"amount", gold}}}},
         {"claimed_gears", nlohmann::json::array()},
         {"claimed_chests", nlohmann::json::array()}}}});
}

class HomeLuckyWheelTest : public testbed::ScreenTest {
 protected:
  // Opens the popup with the given spins left. The three answers are registered before the Home
  // scene is entered, and the advert script is in place before the wheel can be started.
  void OpenWheel(int quota, std::vector<AdvertOutcome> outcomes) {
    bed.Answers("GET", "reward/get_ads_normal_or_wheel_quota", {ScreenTestBed::Json({{"remained_quota", quota}})});
    bed.Answers("GET", "reward/list_ads_wheel_rewards", {WheelRewards()});
    bed.Answers("POST", "reward/start_ads_view", {ScreenTestBed::Json({{"ads_view_history_id", kViewId}})});
    bed.Enter(SceneEnum::Home, CompleteEveryTutorial);
    engine::sdk::LocalAdverts::Get().SetOutcomes(std::move(outcomes));
    bed.scenario.Tap("BtnLuckySpin");
    bed.Settle();
    ASSERT_NE(Wheel(), nullptr);
    // Gold owned before any spin, so a test can check the gain rather than an absolute amount that
    // depends on the fixture.
    gold = ScreenTestBed::Data().ResourceMng.GetOwnedResource(kGold, 0).Amount;
  }

  int gold = 0;
};

// --- How the advert ends

struct AdvertCase {
  const char* name;
  std::vector<AdvertOutcome> outcomes;
  // The server refuses reward/start_ads_view, although an advert outcome is still scripted.
  bool startRefused;
  bool closeDuringAdvert;
  // True expects exactly one claim request; false expects none.
  bool claims;
  const char* toast;  // a toast the road leaves, or null
};

// GoogleTest finds this overload by argument lookup and prints the case by name when it fails.
void PrintTo(const AdvertCase& c, std::ostream* out) { *out << c.name; }

class HomeLuckyWheelAdvertTest : public HomeLuckyWheelTest, public ::testing::WithParamInterface<AdvertCase> {};

TEST_P(HomeLuckyWheelAdvertTest, OnlyARewardedCloseSpinsAndClaimsAndTheBlockerAlwaysComesDown) {
  const AdvertCase& c = GetParam();
  bed.Answers("POST", "reward/claim_ads_normal_or_wheel_reward", {Claimed(300)});
  OpenWheel(2, c.outcomes);
  // Registered after OpenWheel, because that helper has just set an accepting answer for the same
  // endpoint and this one has to take its place.
  if (c.startRefused) bed.Answers("POST", "reward/start_ads_view", {ScreenTestBed::Refusal(400, 199)});
  // A fixed seed makes the drawn slot the same on each run.
  engine::Random::InitState(3);
  bed.scenario.Tap("BtnStartSpin");  // its press animation, then the click
  bed.harness.Advance(0.5);
  // Half a second in, a running advert holds one blocker request. With a refused start or an
  // unavailable advert nothing is left to wait for, so the count is already 0.
  EXPECT_EQ(Blocker(), c.startRefused || c.outcomes[0].kind == Kind::Unavailable ? 0 : 1);
  // Destroys the whole popup while its advert plays. The checks on the wheel further down leave
  // this case out, since there is no wheel left to ask.
  if (c.closeDuringAdvert) Wheel()->GetComponentInParent<Kordan::Popup::PopupUICtrl>()->DestroyPopup();
  // 0.5 + 1.1 = 1.6 s passes the ending of a 1 s advert, while the 3 s advert of popup_closed is
  // still playing.
  bed.harness.Advance(1.1);  // the advert's ending (1 s), its toast still up
  if (c.toast) {
    const std::vector<std::string> popups = ScreenTestBed::Popups();
    EXPECT_NE(std::find(popups.begin(), popups.end(), std::string("Toast:") + c.toast), popups.end());
  }
  // Long enough for a full turn and the claim after it, and for the 3 s advert to end with its
  // popup gone.
  bed.harness.Advance(Palvex::GUI::LuckySpin::SpinWheel::kSpinSeconds + 1);
  bed.Settle();
  EXPECT_EQ(Blocker(), 0);
  EXPECT_EQ(bed.Requests("POST", "reward/claim_ads_normal_or_wheel_reward").size(), c.claims ? 1u : 0u);
  const std::vector<std::string> popups = ScreenTestBed::Popups();
  if (c.claims) {
    EXPECT_EQ(popups.back(), "YouGotReward");
    EXPECT_EQ(Wheel()->remainingSpins, 1);
    // The gain is the 300 of the claim answer, not the amount of the slot where the wheel stopped.
    EXPECT_EQ(ScreenTestBed::Data().ResourceMng.GetOwnedResource(kGold, 0).Amount, gold + 300);
    const auto sent = bed.Requests("POST", "reward/claim_ads_normal_or_wheel_reward");
    EXPECT_EQ(sent[0].body["ads_view_history_id"], kViewId);
  } else if (!c.closeDuringAdvert) {
    // An advert that earns nothing costs nothing: both spins remain and the wheel is at rest.
    EXPECT_EQ(Wheel()->remainingSpins, 2);
    EXPECT_FALSE(Wheel()->spinWheel->spinning);
  }
}

// The last argument turns each case name into part of the test's name, so names keep to letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, HomeLuckyWheelAdvertTest,
    ::testing::Values(
        AdvertCase{"rewarded", {{Kind::Rewarded, 1}}, false, false, true, nullptr},
        AdvertCase{"closed_early", {{Kind::Closed, 1}}, false, false, false, nullptr},
        AdvertCase{
            "failed", {{Kind::Failed, 1}}, false, false, false, "An error occurred while playing the advertisment"},
        AdvertCase{"not_ready", {{Kind::Unavailable, 0}}, false, false, false, "Advertisement is not ready"},
        AdvertCase{"start_refused", {{Kind::Rewarded, 1}}, true, false, false, nullptr},
        AdvertCase{"popup_closed", {{Kind::Rewarded, 3}}, false, true, false, nullptr}),
    [](const ::testing::TestParamInfo<AdvertCase>& info) { return std::string(info.param.name); });

// --- Spins left

TEST_F(HomeLuckyWheelTest, NoSpinLeftDisablesTheStartAndTheLastSpinDisablesItAfterItsClaim) {
  bed.Answers("POST", "reward/claim_ads_normal_or_wheel_reward", {Claimed(100)});
  OpenWheel(1, {{Kind::Rewarded, 1}});
  EXPECT_TRUE(bed.scenario.Shows("Remained today: 1"));
  EXPECT_TRUE(Wheel()->btnStartSpin->BtnEnable());
  bed.scenario.Tap("BtnStartSpin");
  // Covers the 1 s advert, the whole turn and a margin; the claim follows the turn, and the count
  // drops to 0 with it.
  bed.harness.Advance(Palvex::GUI::LuckySpin::SpinWheel::kSpinSeconds + 2);
  bed.Settle();
  EXPECT_TRUE(bed.scenario.Shows("Remained today: 0"));
  EXPECT_FALSE(Wheel()->btnStartSpin->BtnEnable());
}

TEST_F(HomeLuckyWheelTest, AQuotaOfZeroShowsZeroAndADeadButton) {
  // No outcome is scripted, because a dead button must not get as far as an advert.
  OpenWheel(0, {});
  EXPECT_TRUE(bed.scenario.Shows("Remained today: 0"));
  EXPECT_FALSE(Wheel()->btnStartSpin->BtnEnable());
  bed.scenario.Tap("BtnStartSpin");
  bed.Settle();
  EXPECT_TRUE(bed.Requests("POST", "reward/start_ads_view").empty());
}

TEST_F(HomeLuckyWheelTest, ARefusedClaimKeepsTheSpinAndTheNextStartClaimsTheSameView) {
  // The first claim is refused; the second grants.
  bed.Answers("POST", "reward/claim_ads_normal_or_wheel_reward", {ScreenTestBed::Refusal(400, 199), Claimed(500)});
  OpenWheel(2, {{Kind::Rewarded, 1}});
  bed.scenario.Tap("BtnStartSpin");
  bed.harness.Advance(Palvex::GUI::LuckySpin::SpinWheel::kSpinSeconds + 2);
  bed.Settle();
  // The spin is counted when the claim is granted, not when the wheel stops, so a refusal leaves
  // 2.
  EXPECT_EQ(Wheel()->remainingSpins, 2);
  EXPECT_TRUE(Wheel()->ClaimPending());
  EXPECT_TRUE(bed.scenario.Shows("Remained today: 2"));

  // This press goes straight to the kept claim, with no second advert or turn to wait for, so
  // settling is enough.
  bed.scenario.Tap("BtnStartSpin");
  bed.Settle();
  // Still the one start request from the first press; requests add up over the whole test.
  EXPECT_EQ(bed.Requests("POST", "reward/start_ads_view").size(), 1u);
  const auto claims = bed.Requests("POST", "reward/claim_ads_normal_or_wheel_reward");
  ASSERT_EQ(claims.size(), 2u);
  EXPECT_EQ(claims[1].body["ads_view_history_id"], kViewId);
  // The granted claim now takes the spin: 2 - 1 = 1.
  EXPECT_EQ(Wheel()->remainingSpins, 1);
  EXPECT_FALSE(Wheel()->ClaimPending());
  EXPECT_EQ(ScreenTestBed::Popups().back(), "YouGotReward");
}

}  // namespace
