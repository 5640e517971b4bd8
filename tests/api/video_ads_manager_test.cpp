// The rewarded-video manager over the advert double: initialised once, the per-show server
// parameters in their order, the mixer muted while an advert plays and restored from the saved
// settings, the close delegate, the WatchAds quest and the pause.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/platform/settings.h"
#include "gamedata/managers/player_manager.h"
#include "tests/api/ads_fixture.h"

namespace api_test {
namespace {

using Kind = AdvertOutcome::Kind;

class VideoAdsManagerTest : public AdsFixture {};

TEST_F(VideoAdsManagerTest, InitialisesOnceAndSetsTheCurrentPlayerEachTime) {
  // The fixture's Initialize, with the build's advert key (32 characters in data/settings.json).
  const std::string key = std::to_string(engine::Settings::Current().ads_app_key.size());
  const std::vector<std::string> first = {"SetUserId 4242", "Initialize key(" + key + " characters) rewardedvideo"};
  EXPECT_EQ(Double().Calls(), first);
  EXPECT_TRUE(Double().Initialized());

  Data()->PlayerManager.PlayerInfo.Id = 99;  // back in the loading scene, another player
  Ads()->Initialize();
  Ads()->SetUserId();
  EXPECT_EQ(Double().Calls(), (std::vector<std::string>{first[0], first[1], "SetUserId 99"}));
  EXPECT_EQ(Double().UserId(), "99");
}

TEST_F(VideoAdsManagerTest, TheServerParametersCarryThePreviewFirstOnlyWhenThereIsOne) {
  using Palvex::RestClient::Response::ReviewedGood;
  struct Case {
    const char* name;
    std::optional<ReviewedGood> preview;
    engine::sdk::AdServerParameters parameters;
  };
  const std::vector<Case> cases = {
      {"no preview", std::nullopt, {{"ads_view_history_id", "77"}}},
      // The preview's JSON as written by hand: one resource, no gear list.
      {"one resource",
       ReviewedGood::CreateReviewGood(6, 0, 5),
       {{"resources", R"({"reviewed_resources":[{"resource_id":6,"resource_subtype_id":0,"amount":5}],"reviewed_gears":null})"},
        {"ads_view_history_id", "77"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Script({{Kind::Closed, 0}});
    Double().ClearCalls();
    ASSERT_TRUE(Ads()->ShowVideoAds("Battle", 77, c.preview));
    EXPECT_EQ(Double().ServerParameters(), c.parameters);
    EXPECT_EQ(Double().Calls()[0], "IsRewardedVideoAvailable yes");
    EXPECT_EQ(Double().Calls()[1], "ClearRewardedVideoServerParameters");
    EXPECT_EQ(Double().Calls().back(), "ShowRewardedVideo Battle");
    ASSERT_TRUE(harness.RunUntil([] { return !Ads()->AdsHistoryIdOnScreen(); }, 5));
  }
}

TEST_F(VideoAdsManagerTest, EachOutcomeRestoresTheSavedSwitchesAndTellsTheCloseDelegate) {
  struct Case {
    const char* name;
    AdvertOutcome outcome;
    bool shown;
    // What the close delegate's handlers are told, one entry per close.
    std::vector<std::optional<std::string>> closes;
    int failures;
    std::vector<std::string> toasts;
    bool mixerTouched;
    int32_t questActions;
  };
  const std::vector<Case> cases = {
      {"unavailable", {Kind::Unavailable, 0}, false, {}, 0, {"Advertisement is not ready"}, false, 0},
      {"failed", {Kind::Failed, 0.5}, true, {}, 1, {"An error occurred while playing the advertisment"}, true, 0},
      // The first close of the process: nothing remembered yet.
      {"closed without reward", {Kind::Closed, 1}, true, {std::nullopt}, 0, {}, true, 1},
      {"rewarded then closed", {Kind::Rewarded, 1}, true, {"LuckyWheel"}, 0, {}, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClosePopups();
    ResetQuest();
    VideoAdsManager::ResetInitializeForTesting();
    engine::DestroyImmediate(Ads()->gameObject());
    content::InstantiateApiServices();
    Ads()->Initialize();
    std::vector<std::optional<std::string>> first, second;
    int failures = 0;
    // Two surfaces alive at once: both are told.
    Ads()->OnRewardedVideoAdRewardedEvent.Add([&](const std::optional<std::string>& p) { first.push_back(p); });
    Ads()->OnRewardedVideoAdRewardedEvent.Add([&](const std::optional<std::string>& p) { second.push_back(p); });
    Ads()->OnRewardedVideoAdShowFailedEvent.Add([&] { ++failures; });
    Script({c.outcome});
    Audio()->SetMusic(true);
    Audio()->SetSoundFx(false);

    EXPECT_EQ(Ads()->ShowVideoAds("LuckyWheel", 12), c.shown);
    if (c.shown) {
      EXPECT_FALSE(Audio()->Music());
      EXPECT_FALSE(Audio()->SoundFx());
    }
    harness.Advance(1.5);  // past the advert's end, within the toast's 2 s

    EXPECT_EQ(first, c.closes);
    EXPECT_EQ(second, c.closes);
    EXPECT_EQ(failures, c.failures);
    EXPECT_EQ(Toasts(), c.toasts);
    // Saved: music off, sound on; untouched: as the test set the mixer.
    EXPECT_EQ(Audio()->Music(), !c.mixerTouched);
    EXPECT_EQ(Audio()->SoundFx(), c.mixerTouched);
    float musicVol = 1;
    ASSERT_TRUE(Audio()->masterMixer->GetFloat("musicVol", musicVol));
    EXPECT_EQ(musicVol, c.mixerTouched ? -80.0f : 0.0f);
    EXPECT_FALSE(Ads()->AdsHistoryIdOnScreen());
    EXPECT_EQ(WatchAdsActions(), c.questActions);
    // A close consumes what the reward event remembered.
    if (!c.closes.empty()) EXPECT_EQ(Ads()->RewardedVideoAdPlacement(), std::optional<std::string>(""));
  }
}

TEST_F(VideoAdsManagerTest, ACloseWithoutHandlersStillCountsTheQuestUpToItsActions) {
  Script({{Kind::Rewarded, 0}, {Kind::Closed, 0}, {Kind::Rewarded, 0}, {Kind::Closed, 0}});
  for (int32_t expected : {1, 2, 3, 3}) {
    ASSERT_TRUE(Ads()->ShowVideoAds("Battle", 1));
    ASSERT_TRUE(harness.RunUntil([] { return !Ads()->AdsHistoryIdOnScreen(); }, 5));
    EXPECT_EQ(WatchAdsActions(), expected);
  }
  // Without handlers nobody takes what the reward event remembered.
  EXPECT_EQ(Ads()->RewardedVideoAdPlacement(), std::optional<std::string>("Battle"));
}

TEST_F(VideoAdsManagerTest, APauseIsForwardedAndASecondManagerRemovesItself) {
  engine::Application::SetPaused(true);
  EXPECT_TRUE(Double().Paused());
  engine::Application::SetPaused(false);
  EXPECT_FALSE(Double().Paused());

  VideoAdsManager* kept = Ads();
  engine::GameObject::Create("VideoAdsManager")->AddComponent<VideoAdsManager>();
  EXPECT_EQ(Ads(), kept);
}

}  // namespace
}  // namespace api_test
