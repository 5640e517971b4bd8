// The screen test bed itself: both ways in, answers changed and requests read, delays on the
// harness's clock, and the checks it makes after every scenario.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "api/client/mail_rest_client.h"
#include "engine/base/exceptions.h"
#include "engine/content/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/popup/alerts.h"
#include "foundation/popup/overlays.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/managers/mail_manager.h"
#include "gamedata/managers/player_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "support/scenes.h"
#include "testbed/screen_test.h"

namespace {

using testbed::Answer;
using testbed::SceneEnum;
using testbed::ScreenTestBed;

class TestBedTest : public testbed::ScreenTest {};

TEST_F(TestBedTest, TheStartUpRoadReachesHomeWithTheFixturePlayer) {
  bed.BootToHome();
  EXPECT_EQ(ScreenTestBed::ActiveScene(), SceneEnum::Home);
  bed.scenario.Expect("Fixture Player");
  EXPECT_EQ(ScreenTestBed::Data().PlayerManager.PlayerInfo.Level, 12);
  // The hub offers the new device's first pending tutorial step, and nothing else.
  EXPECT_EQ(ScreenTestBed::Popups(), std::vector<std::string>{"TutorialUIMask"});
  // The road's own calls are forgotten: the test sees only what its screens send.
  EXPECT_TRUE(bed.Requests().empty());
}

TEST_F(TestBedTest, ASeededEntryHoldsTheFixtureStateAndTheSeedComesBeforeTheScene) {
  bed.Enter(SceneEnum::Home, [](Palvex::GameData::LocalDataManager& data) {
    // What the loaders brought is there when the seed runs.
    EXPECT_EQ(data.PlayerManager.PlayerInfo.Name, "Fixture Player");
    data.PlayerManager.PlayerInfo.Name = "Seeded Commander";
  });
  EXPECT_EQ(ScreenTestBed::ActiveScene(), SceneEnum::Home);
  bed.scenario.Expect("Seeded Commander");
  EXPECT_FALSE(ScreenTestBed::Data().MailMng.Mails.empty());
  EXPECT_GT(ScreenTestBed::Data().HeroMng.CountUnlockedHeroes(), 0);
}

TEST_F(TestBedTest, AnyScenePutsUpWithoutTheRoad) {
  bed.Enter(SceneEnum::Chest);
  EXPECT_EQ(ScreenTestBed::ActiveScene(), SceneEnum::Chest);
  EXPECT_FALSE(ScreenTestBed::Data().ResourceMng.OwnedResources().empty());
}

TEST_F(TestBedTest, ChangedAnswersComeInTurnAndTheRequestsReadAsSent) {
  bed.Enter(SceneEnum::Home);
  bed.Answers("POST", "mail/claim_mail_reward",
              {ScreenTestBed::Refusal(400, 501, "Already claimed"),
               ScreenTestBed::Json({{"resources", nlohmann::json::array()}})});
  Palvex::RestClient::MailRestClient mail;
  EXPECT_EQ(bed.harness.Await(mail.ClaimMailRewards(12)).HttpStatusCode, 400);
  EXPECT_EQ(bed.harness.Await(mail.ClaimMailRewards(12)).HttpStatusCode, 200);
  EXPECT_EQ(bed.harness.Await(mail.CheckMailRewardClaimed({12, 11})).HttpStatusCode, 200);
  bed.Settle();

  const auto claims = bed.Requests("POST", "mail/claim_mail_reward");
  ASSERT_EQ(claims.size(), 2u);
  EXPECT_EQ(claims[0].body, (nlohmann::json{{"mail_id", 12}}));
  EXPECT_EQ(claims[0].status, 400);
  EXPECT_EQ(claims[1].status, 200);
  const auto checks = bed.Requests("GET", "mail/check_mail_reward_claims");
  ASSERT_EQ(checks.size(), 1u);
  EXPECT_EQ(checks[0].query, "mail_ids=12,11");
  EXPECT_TRUE(checks[0].body.is_null());
}

TEST_F(TestBedTest, AScriptedDelayPassesOnTheHarnessClock) {
  bed.Enter(SceneEnum::Home);
  bed.Answers("GET", "mail/get_mail_body", {ScreenTestBed::Json({{"body", "Hello"}}).After(0.3)});
  Palvex::RestClient::MailRestClient mail;
  const double start = engine::Clock::WallSeconds();
  auto body = mail.GetMailBody(12);
  bed.harness.Advance(0.25);
  EXPECT_FALSE(body.IsCompleted());
  EXPECT_EQ(bed.harness.Await(body).HttpStatusCode, 200);
  // The answer comes in the frame that reaches 0.3 s.
  EXPECT_NEAR(engine::Clock::WallSeconds() - start, 0.3, ScreenTestBed::kFrameSeconds + 1e-9);
}

// A home with one button to the chest scene, whose screen asks the server on its first frame and
// has a button home.
class AsksOnStart : public engine::Component {
 public:
  void Start() override { Ask(); }
  engine::Async Ask() {
    Palvex::RestClient::MailRestClient mail;
    co_await mail.GetMailBody(12);
  }
};

void ScreenWithButton(const char* name, const char* button, SceneEnum to) {
  engine::CreateUIObject("EventSystem")->AddComponent<engine::EventSystem>();
  engine::Canvas* canvas = engine::CreateCanvas(name);
  engine::GameObject* g = engine::CreateUIObject(button, canvas->transform());
  g->AddComponent<engine::Image>();
  engine::RectOf(g)->SetSizeDelta({300, 120});
  g->AddComponent<engine::Button>()->onClick.AddListener([to] { test_support::LoadScene(to); });
}

TEST_F(TestBedTest, ARoadIsTimedFromTheTapToTheScreensFirstWholeFrameAndBack) {
  test_support::OverrideScene(SceneEnum::Home, [] { ScreenWithButton("HomeScreen", "BtnChests", SceneEnum::Chest); });
  test_support::OverrideScene(SceneEnum::Chest, [] {
    ScreenWithButton("ChestScreen", "BtnHome", SceneEnum::Home);
    engine::GameObject::Create("Asker")->AddComponent<AsksOnStart>();
  });
  bed.Enter(SceneEnum::Home);
  bed.Answers("GET", "mail/get_mail_body", {ScreenTestBed::Json({{"body", ""}}).After(0.5)});
  const testbed::RoadTimes times = bed.OpenAndBack({"Chests", "BtnChests", "ChestScreen", "BtnHome"});
  EXPECT_EQ(ScreenTestBed::ActiveScene(), SceneEnum::Home);
  // The tap, the load and the half second the screen's call takes.
  EXPECT_GE(times.openFrames, 2 + 30);
  EXPECT_LE(times.openFrames, 2 + 30 + 3);
  EXPECT_GE(times.backFrames, 3);
  EXPECT_GT(times.openSeconds, 0);
  EXPECT_GT(times.backSeconds, 0);
  EXPECT_EQ(bed.Requests("GET", "mail/get_mail_body").size(), 1u);
}

// What the checks after a scenario find: each case leaves one thing behind.
TEST(TestBedLeftovers, WhatAScenarioLeavesBehindIsReported) {
  using Palvex::Common::Popup::PopupPreventClickManager;
  using Palvex::Common::Popup::PopupWaitingConnManager;
  struct Case {
    const char* name;
    std::function<void(ScreenTestBed&)> leave;
    std::vector<std::string> reported;
  };
  const Case cases[] = {
      {"nothing", [](ScreenTestBed&) {}, {}},
      {"the input blocker",
       [](ScreenTestBed&) { PopupPreventClickManager::Instance()->Show(); },
       {"the input blocker is still up (count 1)"}},
      {"the waiting overlay",
       [](ScreenTestBed&) { PopupWaitingConnManager::Instance()->Show(); },
       {"the waiting overlay is still up (count 1)"}},
      {"a handle never released",
       [](ScreenTestBed&) {
         engine::AssetCatalog::OverridePrefab("Leftover.prefab",
                                              engine::Prefab("Leftover", [](engine::Transform* parent) {
                                                return engine::GameObject::Create("Leftover", parent);
                                              }));
         (void)engine::Assets::LoadPrefab("Leftover.prefab").WaitForCompletion();
       },
       {"asset handles of \"Leftover.prefab\" outstanding: 1 (0 at the entry)"}},
      {"an exception",
       [](ScreenTestBed&) { engine::Log::Exception(engine::InvalidOperationException("lost track")); },
       {"an exception was logged: InvalidOperationException: lost track"}},
      {"an exception the test expects",
       [](ScreenTestBed& bed) {
         bed.TolerateException("lost track");
         engine::Log::Exception(engine::InvalidOperationException("lost track"));
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenTestBed bed;
    bed.Enter(SceneEnum::Home);
    c.leave(bed);
    EXPECT_EQ(bed.Leftovers(), c.reported);
  }
}

// A scenario may end with popups still open (a failed start's alert, say): the bed lets them go
// before the services they tell as they go.
TEST(TestBedLeftovers, ABedLetGoWithAPopupStillOpenEndsCleanly) {
  {
    ScreenTestBed bed;
    bed.Enter(SceneEnum::Home);
    Palvex::GUI::Common::Popup::AlertPopupBuilder().SetTitle("left").SetInfo("open").Show();
    bed.harness.RunFrames(2);
    ASSERT_FALSE(Kordan::Popup::PopupManager::Instance()->Popups().empty());
  }
  SUCCEED();  // AddressSanitizer builds see a use after free if the order is wrong
}

}  // namespace
