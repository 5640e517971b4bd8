/*
 * Turns game events into analytics log calls and sets the service up when the object wakes. The
 * setup is a coroutine: it awaits the dependency check, and only an available result stores the
 * app, turns collection on and sets the ready flag. The event methods build an ordered parameter
 * list and pass it to one Send helper, which logs without consulting that flag. Hero events share
 * a three-parameter prefix, to which the skill, orb and item unlocks append a fourth.
 */
#include "api/analytics/analytics_manager.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace Palvex::Analytics {

namespace {

using engine::sdk::AnalyticsParameter;

// Integers go to the service as int64_t; the braces accept only a conversion that cannot lose
// digits.
AnalyticsParameter Int(const char* name, int32_t value) { return {name, int64_t{value}}; }
AnalyticsParameter Text(const char* name, const std::string& value) { return {name, value}; }

// The three parameters every hero event opens with.
std::vector<AnalyticsParameter> HeroParameters(int32_t accountLevel, const std::string& heroName, int32_t heroLevel) {
  // The caller owns the returned vector, so a parameter it appends lands after these three.
  return {Int("account_level", accountLevel), Text("hero", heroName), Int("hero_level", heroLevel)};
}

void Send(const char* name, std::vector<AnalyticsParameter> parameters) {
  engine::sdk::Analytics().LogEvent(name, parameters);
}

}  // namespace

void AnalyticsManager::Awake() {
  // The base call comes first because the check below depends on its outcome; otherwise a
  // duplicate could start a second dependency check.
  MonoSingleton::Awake();
  if (!IsAlive()) return;  // a later copy, gone already
  // Not awaited, so AnalyticsInitialized() stays false until the coroutine has got through.
  InitializeAnalytics();
}

// Members are written after the co_await, so the object has to outlive the check.
engine::Async AnalyticsManager::InitializeAnalytics() {
  const engine::sdk::AnalyticsDependencyStatus status = co_await engine::sdk::Analytics().CheckAndFixDependencies();
  if (status != engine::sdk::AnalyticsDependencyStatus::Available) {
    engine::Log::Error(std::string("Could not resolve all analytics dependencies: ") +
                       engine::sdk::AnalyticsDependencyStatusName(status));
    co_return;
  }
  app = engine::sdk::Analytics().DefaultInstance();
  engine::sdk::Analytics().SetCollectionEnabled(true);
  // Set last, so whoever sees the flag true also finds App() filled and collection switched on.
  analyticsInitialized = true;
}

void AnalyticsManager::SetUserIdAndSendLogEvent(const std::string& userId) {
  engine::sdk::IAnalytics& analytics = engine::sdk::Analytics();
  // The id and the time-out go in before the login event, so both are already set when it is
  // logged.
  analytics.SetUserId(userId);
  analytics.SetSessionTimeout(engine::TimeSpan::FromMinutes(kSessionTimeoutMinutes));
  analytics.LogEvent(engine::sdk::IAnalytics::kEventLogin);
}

void AnalyticsManager::AnalyticsPlayChapter(int32_t accountLevel, int32_t chapterId,
                                            const std::vector<std::string>& /*heroNames*/) {
  Send(kEventPlayChapter, {Int("account_level", accountLevel), Int("chapter_id", chapterId)});
}

void AnalyticsManager::AnalyticsCompleteChapter(int32_t accountLevel, int32_t chapterId,
                                                const std::vector<std::string>& /*heroNames*/, int32_t lastTurn,
                                                int32_t star) {
  // For account level 5, chapter 12, last turn 8 and 3 stars the values go out as 5, 12, 8, 3.
  Send(kEventCompleteChapter, {Int("account_level", accountLevel), Int("chapter_id", chapterId),
                               Int("turn_index", lastTurn), Int("chapter_star", star)});
}

void AnalyticsManager::AnalyticsAccountLevelUp(int32_t accountLevel) {
  Send(engine::sdk::IAnalytics::kEventLevelUp, {Int(engine::sdk::IAnalytics::kParameterLevel, accountLevel)});
}

void AnalyticsManager::AnalyticsHeroLevelUp(int32_t accountLevel, const std::string& heroName, int32_t heroLevel) {
  Send(kEventHeroLevelUp, HeroParameters(accountLevel, heroName, heroLevel));
}

void AnalyticsManager::AnalyticsUnlockHero(int32_t accountLevel, const std::string& heroName, int32_t heroLevel) {
  Send(kEventUnlockHero, HeroParameters(accountLevel, heroName, heroLevel));
}

void AnalyticsManager::AnalyticsUnlockSkill(int32_t accountLevel, const std::string& heroName, int32_t heroLevel,
                                            const std::string& skillName) {
  // Account level 20, hero "Mage" at level 7 and skill "Dash" give account_level 20, hero Mage,
  // hero_level 7, skill Dash.
  std::vector<AnalyticsParameter> parameters = HeroParameters(accountLevel, heroName, heroLevel);
  parameters.push_back(Text("skill", skillName));
  Send(kEventUnlockItem, std::move(parameters));
}

void AnalyticsManager::AnalyticsUnlockSkillOrb(int32_t accountLevel, const std::string& heroName, int32_t heroLevel,
                                               const std::string& skillOrbName) {
  std::vector<AnalyticsParameter> parameters = HeroParameters(accountLevel, heroName, heroLevel);
  parameters.push_back(Text("skill_orb", skillOrbName));
  // Orbs have an event name of their own, so they are recognised without looking at the fourth
  // parameter.
  Send(kEventUnlockSkillOrb, std::move(parameters));
}

void AnalyticsManager::AnalyticsUnlockItem(int32_t accountLevel, const std::string& heroName, int32_t heroLevel,
                                           const std::string& itemName) {
  std::vector<AnalyticsParameter> parameters = HeroParameters(accountLevel, heroName, heroLevel);
  parameters.push_back(Text("item", itemName));
  Send(kEventUnlockItem, std::move(parameters));
}

void AnalyticsManager::CompleteTutorial(const std::string& tutName, const std::string& stepName) {
  // No account level is attached, so the event cannot be grouped by level from its own parameters.
  Send(kEventCompleteTutorial, {Text("tutorial_name", tutName), Text("step_name", stepName)});
}

}  // namespace Palvex::Analytics
