// The background services: the combat-energy harvest (its cap, its steps and where a restart
// takes them, the growing pause after failures and the popups it does not stack) and the restart
// after a long background stay. The authored configuration: cap ("InitCombatEnergy") 60, cycle
// ("CombatEnergyHarvestCycleLength") 300 s.
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "gamedata/managers/resource_manager.h"
#include "support/scenes.h"
#include "tests/api/startup_fixture.h"

namespace startup_test {
namespace {

using Palvex::Common::BackgroundAFKResource;
using Palvex::Common::BackgroundTimeCheck;
using Step = BackgroundAFKResource::Step;

Answer Harvested(int seconds, int amount) {
  return Answer::Json(200, nlohmann::json{{"seconds_until_next_harvest", seconds}, {"harvest_amount", amount}}.dump());
}

class HarvestTest : public StartupFixture {
 protected:
  void SetUp() override {
    StandWithoutStartUp();
    harvest = engine::GameObject::Create("Harvest")->AddComponent<BackgroundAFKResource>();
    BackgroundAFKResource::OnCombatEnergyChangeEvent().Add([this](int32_t amount) { raised.push_back(amount); });
  }
  static void Own(int32_t combatEnergy) { Data().ResourceMng.SetOwnedResources({{6, 0, combatEnergy}}); }
  size_t Harvests() const { return server->Requests("POST", "asset/harvest_combat_energy").size(); }
  // Starts the routine through Init; its harvest answers `first`, the timed ones `then`.
  void StartWith(Answer first, std::vector<Answer> then) {
    then.insert(then.begin(), std::move(first));
    Answers("POST", "asset/harvest_combat_energy", std::move(then));
    harness.Await(harvest->Init());
    ASSERT_TRUE(harvest->HasRoutine());
  }
  void RunUntilHarvests(size_t n, double limit = 30) {
    ASSERT_TRUE(harness.RunUntil([&] { return Harvests() >= n; }, limit)) << Harvests();
  }

  BackgroundAFKResource* harvest = nullptr;
  std::vector<int32_t> raised;
};

TEST_F(HarvestTest, AtTheCapTheCountdownRestartsWithoutAHarvest) {
  Own(60);
  StartWith(Harvested(0, 0), {});
  harness.RunFrames(3);
  EXPECT_EQ(Harvests(), 1u);
  EXPECT_EQ(harvest->CurrentStep(), Step::CountdownWait);
  // 300 s stamped two frames ago: the countdown truncates, so a moment later it reads 299.
  EXPECT_EQ(Data().ResourceMng.HarvestCombatEnergy.TimeCountdown.SecondsUntilZero(), 299);
}

TEST_F(HarvestTest, BelowTheCapItHarvestsFiveSecondsAfterTheCountdown) {
  Own(59);
  StartWith(Harvested(20, 0), {Harvested(300, 3)});
  harness.Advance(24.5);
  EXPECT_EQ(Harvests(), 1u);
  RunUntilHarvests(2, 1);
  harness.RunUntil([&] { return !raised.empty(); }, 5);
  EXPECT_EQ(raised, (std::vector<int32_t>{3}));
  EXPECT_EQ(Data().ResourceMng.GetOwnedResource(6, 0).Amount, 62);
  EXPECT_EQ(harvest->CurrentStep(), Step::CountdownWait);
}

TEST_F(HarvestTest, AFailedInitStartsNoRoutine) {
  Own(10);
  Answers("POST", "asset/harvest_combat_energy", {Refusal(500)});
  harness.Await(harvest->Init());
  EXPECT_FALSE(harvest->HasRoutine());
  harness.Advance(400);
  EXPECT_EQ(Harvests(), 1u);
}

// A return from the background cuts the wait in progress short: after the countdown the cap
// check runs at once, during the pause the harvest is sent, while a harvest is in flight a new
// countdown wait begins and no second harvest starts before the first has ended.
TEST_F(HarvestTest, AReturnFromTheBackgroundGoesOnFromTheStepAfterTheWait) {
  Own(10);
  StartWith(Harvested(100, 0), {Harvested(0, 1).After(1.5), Harvested(100, 1)});
  harness.Advance(1);
  EXPECT_EQ(harvest->CurrentStep(), Step::CountdownWait);

  engine::Application::SetPaused(true);
  engine::Application::SetPaused(false);  // the countdown's 99 s left are cut: the cap check, then the pause
  harness.Frame();
  EXPECT_EQ(harvest->CurrentStep(), Step::PauseBeforeHarvest);

  engine::Application::SetPaused(true);
  engine::Application::SetPaused(false);  // the 5 s pause cut: the harvest goes out
  RunUntilHarvests(2, 1);
  EXPECT_EQ(harvest->CurrentStep(), Step::HarvestInFlight);

  // That harvest takes 1.5 s of real time. Cut short again and again, the routine comes back to
  // the harvest step while it is still in flight, and waits there.
  for (Step next : {Step::CountdownWait, Step::PauseBeforeHarvest, Step::Harvest}) {
    engine::Application::SetPaused(true);
    engine::Application::SetPaused(false);
    harness.Frame();
    if (next == Step::CountdownWait) {
      EXPECT_EQ(harvest->CurrentStep(), next);
    } else {
      ASSERT_TRUE(harness.RunUntil([&] { return harvest->CurrentStep() == next; }, 1));
    }
  }
  EXPECT_EQ(Harvests(), 2u) << "no second harvest while one is in flight";
  RunUntilHarvests(3, 60);
}

TEST_F(HarvestTest, FailedHarvestsWaitLongerEachTimeUpToFiveMinutes) {
  const std::vector<float> pauses = {5, 10, 20, 40, 80, 160, 300, 300};
  Own(10);
  StartWith(Harvested(0, 0), {Refusal(400, 0, "not now")});
  for (size_t failed = 0; failed < pauses.size(); ++failed) {
    EXPECT_EQ(harvest->FailedHarvestsInARow(), static_cast<int32_t>(failed));
    EXPECT_FLOAT_EQ(harvest->PauseBeforeHarvestSeconds(), pauses[failed]) << failed;
    // The next harvest comes after that pause (and the one-frame countdown), not before.
    const size_t before = Harvests();
    harness.Advance(pauses[failed] - 0.5);
    EXPECT_EQ(Harvests(), before) << failed;
    RunUntilHarvests(before + 1, 2);
    ASSERT_TRUE(harness.RunUntil([&] { return harvest->CurrentStep() != Step::HarvestInFlight; }, 5));
  }
  EXPECT_TRUE(raised.empty());
}

// A failure whose reaction is a popup that waits for the player (500: the reload alert) is not
// repeated while that popup is open: one alert and one report however long it stays.
TEST_F(HarvestTest, AFailureDoesNotStackPopupsOrReports) {
  Own(10);
  StartWith(Harvested(0, 0), {Refusal(500), Harvested(100, 2)});
  RunUntilHarvests(2);
  harness.Advance(900);
  EXPECT_EQ(Harvests(), 2u);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Alert:Oops!|Something went wrong. App will be reloaded."}));
  Settle();
  EXPECT_EQ(Reports("server").size(), 1u);

  // Closed (here by hand), the next harvest follows: its 10 s pause ran out long ago.
  Kordan::Popup::PopupManager::Instance()->ForceDestroyAll();
  RunUntilHarvests(3, 1);
  ASSERT_TRUE(harness.RunUntil([&] { return !raised.empty(); }, 5));
  EXPECT_EQ(harvest->FailedHarvestsInARow(), 0);
  EXPECT_FLOAT_EQ(harvest->PauseBeforeHarvestSeconds(), 5);
}

class TimeCheckTest : public StartupFixture {
 protected:
  void SetUp() override {
    test_support::OverrideScene(test_support::SceneEnum::AppLoading, [this] {
      ++loadingScenes;
      engine::GameObject::Create("AppLoadingRoot");
    });
    test_support::LoadScene(test_support::SceneEnum::Home);
    engine::GameObject* g = engine::GameObject::Create("TimeCheck");
    overlay = engine::GameObject::Create("CanvasOverlay", g->transform());
    overlay->SetActive(false);
    check = g->AddComponent<BackgroundTimeCheck>();
    check->CanvasOverlay = overlay;
  }
  void StayAway(double seconds) {
    engine::Application::SetPaused(true);
    engine::Clock::SetUtcNow(engine::DateTime::UtcNow() + engine::TimeSpan::FromSeconds(seconds));
    engine::Application::SetPaused(false);
  }
  BackgroundTimeCheck* check = nullptr;
  engine::GameObject* overlay = nullptr;
  int loadingScenes = 0;
};

TEST_F(TimeCheckTest, MoreThanHalfAnHourAwayRestartsFromTheLoadingScene) {
  struct Case {
    double away;
    bool restarts;
  };
  for (const Case& c : {Case{1800, false}, Case{1800.5, true}, Case{1801, true}}) {
    loadingScenes = 0;
    check->IsLoadAppLoading = false;
    harness.SetTimeScale(0);
    StayAway(c.away);
    harness.Frame();
    EXPECT_EQ(overlay->activeSelf(), c.restarts) << c.away;
    EXPECT_EQ(check->IsLoadAppLoading, c.restarts) << c.away;
    harness.Advance(1.9);
    EXPECT_EQ(loadingScenes, 0) << "the overlay stays 2 s first";
    harness.Advance(0.2);
    EXPECT_EQ(loadingScenes, c.restarts ? 1 : 0) << c.away;
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), c.restarts ? 1.0f : 0.0f) << c.away;
    test_support::LoadScene(test_support::SceneEnum::Home);
  }
}

TEST_F(TimeCheckTest, AReturnWithoutAnEarlierStayDoesNothing) {
  check->OnApplicationPause(false);
  harness.Advance(3);
  EXPECT_FALSE(check->TimeStartToBackground());
  EXPECT_FALSE(check->IsLoadAppLoading);
  EXPECT_EQ(loadingScenes, 0);
}

}  // namespace
}  // namespace startup_test
