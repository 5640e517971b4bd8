// The quest counting and the achievement refreshes that the server clients run after a change the
// server confirmed, on the records of the one QuestManager: one action of a daily quest (up to
// the quest's count, saving the daily-quest cache when it counted), and the completed value of an
// achievement category recomputed from the state as it is now. Each runs after the change it
// measures.
#pragma once

#include <cstdint>

namespace Palvex::RestClient::QuestProgress {

// Daily quests (Palvex::Define::Quest).
inline constexpr int32_t kQuestUpgradeGearLevel = 3;
inline constexpr int32_t kQuestUpgradeHeroLevel = 4;

// Achievement categories (Palvex::Define::AchievementCategory).
inline constexpr int32_t kAchievementPlayerLevel = 2;
inline constexpr int32_t kAchievementGearLevel = 3;
inline constexpr int32_t kAchievementHeroLevel = 4;
inline constexpr int32_t kAchievementHeroStar = 5;
inline constexpr int32_t kAchievementHeroUnlock = 7;

// QuestManager.DailyQuestCycle.IncreaseQuestActionsCompleted(questId).
void IncreaseQuestActionsCompleted(int32_t questId);
// QuestManager.Achievement.RefreshMilestoneCompleted(achievementCategoryId).
void RefreshMilestoneCompleted(int32_t achievementCategoryId);

}  // namespace Palvex::RestClient::QuestProgress
