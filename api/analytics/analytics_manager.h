// AnalyticsManager: the game's one entry to the analytics service (engine::sdk::Analytics()), a
// scene object that survives scene loads (MonoSingleton).
//
//  - When the kept object wakes it starts the service's dependency check and returns; the check
//    completes on the main thread. Any status but available logs one error naming it, and
//    collection stays off. Available: the default instance is kept, collection is switched on and
//    AnalyticsInitialized becomes true. The check is not retried within the process.
//  - SetUserIdAndSendLogEvent: the user id, a session time-out of 30 minutes, the service's own
//    login event.
//  - One operation per game event, each sending one event with fixed names, parameters in order;
//    every parameter is an integer but "hero", "skill", "skill_orb", "item", "tutorial_name" and
//    "step_name", which are texts. The hero names given to the two chapter events are not sent.
//    A skill unlock and an item unlock are both "event_unlock_item", told apart by their fourth
//    parameter ("skill" or "item"). The account level-up is the service's own level-up event with
//    its own level parameter.
//  - The event operations do not look at AnalyticsInitialized: what happens to an event sent
//    before (or without) a successful check is the service's business.
//
// No code of the game calls the event operations yet; they are there for the screens and battles.
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "engine/sdk/analytics.h"
#include "foundation/core/mono_singleton.h"

namespace Palvex::Analytics {

class AnalyticsManager : public Kordan::Common::MonoSingleton<AnalyticsManager> {
 public:
  static constexpr const char* kEventPlayChapter = "event_play_chapter";
  static constexpr const char* kEventCompleteChapter = "event_complete_chapter";
  static constexpr const char* kEventHeroLevelUp = "event_hero_level_up";
  static constexpr const char* kEventUnlockHero = "event_unlock_hero";
  // Skill unlocks and item unlocks alike.
  static constexpr const char* kEventUnlockItem = "event_unlock_item";
  static constexpr const char* kEventUnlockSkillOrb = "event_unlock_skill_orb";
  static constexpr const char* kEventCompleteTutorial = "event_complete_tutorial";
  static constexpr int32_t kSessionTimeoutMinutes = 30;

  bool AnalyticsInitialized() const { return analyticsInitialized; }
  const std::optional<engine::sdk::AnalyticsApp>& App() const { return app; }

  void SetUserIdAndSendLogEvent(const std::string& userId);

  void AnalyticsPlayChapter(int32_t accountLevel, int32_t chapterId, const std::vector<std::string>& heroNames);
  void AnalyticsCompleteChapter(int32_t accountLevel, int32_t chapterId, const std::vector<std::string>& heroNames,
                                int32_t lastTurn, int32_t star);
  void AnalyticsAccountLevelUp(int32_t accountLevel);
  void AnalyticsHeroLevelUp(int32_t accountLevel, const std::string& heroName, int32_t heroLevel);
  void AnalyticsUnlockHero(int32_t accountLevel, const std::string& heroName, int32_t heroLevel);
  void AnalyticsUnlockSkill(int32_t accountLevel, const std::string& heroName, int32_t heroLevel,
                            const std::string& skillName);
  void AnalyticsUnlockSkillOrb(int32_t accountLevel, const std::string& heroName, int32_t heroLevel,
                               const std::string& skillOrbName);
  void AnalyticsUnlockItem(int32_t accountLevel, const std::string& heroName, int32_t heroLevel,
                           const std::string& itemName);
  void CompleteTutorial(const std::string& tutName, const std::string& stepName);

 protected:
  void Awake() override;

 private:
  engine::Async InitializeAnalytics();

  std::optional<engine::sdk::AnalyticsApp> app;
  bool analyticsInitialized = false;
};

}  // namespace Palvex::Analytics
