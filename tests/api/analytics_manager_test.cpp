// The analytics wrapper over the analytics double: collection switched on only after a dependency
// check that found the service available, the login, and each game event under its fixed name
// with its parameters in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/analytics/analytics_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/test/harness.h"

namespace api_test {
namespace {

using engine::sdk::AnalyticsEvent;
using engine::sdk::AnalyticsParameter;
using engine::sdk::LocalAnalytics;
using Palvex::Analytics::AnalyticsManager;

class AnalyticsManagerTest : public ::testing::Test {
 protected:
  // Adds the component to a new object and returns it through Instance(), so the tests work on the
  // instance that the singleton accessor hands out. The manager is not ready on return: its
  // dependency check answers on a later frame, so the caller has to run frames first.
  AnalyticsManager* Make() {
    engine::GameObject::Create("AnalyticsManager")->AddComponent<AnalyticsManager>();
    return AnalyticsManager::Instance();
  }
  engine::test::Harness harness;
};

TEST_F(AnalyticsManagerTest, CollectionIsSwitchedOnOnlyWhenTheDependenciesAreAvailable) {
  std::vector<std::string> errors;
  // The handler holds errors by reference, so it must be removed before this test's locals go
  // away; the Remove at the end does that with this token. Only entries of type Error are kept,
  // which lets other log output pass without failing the comparison.
  const engine::EventToken token = engine::Log::MessageReceived().Add([&](const engine::LogEntry& e) {
    if (e.type == engine::LogType::Error) errors.push_back(e.message);
  });
  for (bool available : {true, false}) {
    SCOPED_TRACE(available ? "available" : "unavailable");
    errors.clear();
    LocalAnalytics& service = LocalAnalytics::Get();
    // Both passes share one double. The first pass leaves collection on, so without this reset the
    // unavailable pass would find it enabled and fail. ClearCalls comes afterwards so that this
    // switch-off does not count among the manager's own calls.
    service.SetCollectionEnabled(false);
    service.ClearCalls();
    service.SetAvailable(available);
    AnalyticsManager* analytics = Make();
    EXPECT_FALSE(analytics->AnalyticsInitialized());  // the check answers on a later frame
    harness.RunFrames(5);

    EXPECT_EQ(analytics->AnalyticsInitialized(), available);
    EXPECT_EQ(service.CollectionEnabled(), available);
    EXPECT_EQ(analytics->App().has_value(), available);
    EXPECT_EQ(errors, available ? std::vector<std::string>{}
                                : std::vector<std::string>{"Could not resolve all analytics dependencies: Unavailable"});
    // One check, and collection switched on only after it succeeded.
    const std::vector<std::string> calls =
        available ? std::vector<std::string>{"CheckAndFixDependencies", "SetCollectionEnabled on"}
                  : std::vector<std::string>{"CheckAndFixDependencies"};
    EXPECT_EQ(service.Calls(), calls);
    // Destroyed at once so that the next pass builds its manager afresh, and the state of the
    // available pass cannot answer for the unavailable one.
    engine::DestroyImmediate(analytics->gameObject());
  }
  engine::Log::MessageReceived().Remove(token);
}

// Half an hour is 30 * 60 = 1800 seconds. The login event is expected without parameters: the id
// goes out as the user id, not inside the event.
TEST_F(AnalyticsManagerTest, TheLoginSetsTheUserAndAHalfHourSession) {
  AnalyticsManager* analytics = Make();
  harness.RunFrames(2);
  analytics->SetUserIdAndSendLogEvent("4242");
  EXPECT_EQ(LocalAnalytics::Get().UserId(), "4242");
  EXPECT_EQ(LocalAnalytics::Get().SessionTimeout().TotalSeconds(), 1800);
  EXPECT_EQ(LocalAnalytics::Get().Events(), (std::vector<AnalyticsEvent>{{"login", {}}}));
}

TEST_F(AnalyticsManagerTest, EachGameEventGoesOutUnderItsNameWithItsParametersInOrder) {
  AnalyticsManager* a = Make();
  harness.RunFrames(2);
  const std::vector<std::string> heroes = {"Ember", "Brine"};
  a->AnalyticsPlayChapter(5, 12, heroes);
  // After the heroes come the turn index 3 and the star count 2; two different numbers make a swap
  // of them show up.
  a->AnalyticsCompleteChapter(5, 12, heroes, 3, 2);
  a->AnalyticsAccountLevelUp(6);
  a->AnalyticsHeroLevelUp(6, "Ember", 10);
  a->AnalyticsUnlockHero(6, "Brine", 1);
  a->AnalyticsUnlockSkill(6, "Ember", 10, "Flame Cut");
  a->AnalyticsUnlockSkillOrb(6, "Ember", 10, "Orb of Ash");
  a->AnalyticsUnlockItem(6, "Ember", 10, "Sword");
  a->CompleteTutorial("FirstBattle", "PlaceHero");

  auto i = [](const char* name, int64_t value) { return AnalyticsParameter{name, value}; };
  auto t = [](const char* name, const char* value) { return AnalyticsParameter{name, std::string(value)}; };
  const std::vector<AnalyticsEvent> expected = {
      // The hero names are not sent.
      {"event_play_chapter", {i("account_level", 5), i("chapter_id", 12)}},
      {"event_complete_chapter", {i("account_level", 5), i("chapter_id", 12), i("turn_index", 3), i("chapter_star", 2)}},
      {"level_up", {i("level", 6)}},
      {"event_hero_level_up", {i("account_level", 6), t("hero", "Ember"), i("hero_level", 10)}},
      {"event_unlock_hero", {i("account_level", 6), t("hero", "Brine"), i("hero_level", 1)}},
      // A skill and an item share the name and differ by the fourth parameter.
      {"event_unlock_item", {i("account_level", 6), t("hero", "Ember"), i("hero_level", 10), t("skill", "Flame Cut")}},
      {"event_unlock_skill_orb",
       {i("account_level", 6), t("hero", "Ember"), i("hero_level", 10), t("skill_orb", "Orb of Ash")}},
      {"event_unlock_item", {i("account_level", 6), t("hero", "Ember"), i("hero_level", 10), t("item", "Sword")}},
      {"event_complete_tutorial", {t("tutorial_name", "FirstBattle"), t("step_name", "PlaceHero")}},
  };
  // Whole lists are compared, so a missing, repeated, extra or reordered event fails here, as does
  // a parameter out of place.
  EXPECT_EQ(LocalAnalytics::Get().Events(), expected);
}

}  // namespace
}  // namespace api_test
