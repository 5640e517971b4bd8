// The daily quests (Palvex::Define::Quest) and achievement categories
// (Palvex::Define::AchievementCategory) that the server clients advance after a change the
// server confirmed.
#pragma once

#include <cstdint>

namespace Palvex::RestClient::QuestIds {

inline constexpr int32_t kQuestLogin = 1;
inline constexpr int32_t kQuestUpgradeGearLevel = 3;
inline constexpr int32_t kQuestUpgradeHeroLevel = 4;
inline constexpr int32_t kQuestWatchAds = 5;

inline constexpr int32_t kAchievementLightCampaign = 1;
inline constexpr int32_t kAchievementPlayerLevel = 2;
inline constexpr int32_t kAchievementGearLevel = 3;
inline constexpr int32_t kAchievementHeroLevel = 4;
inline constexpr int32_t kAchievementHeroStar = 5;
inline constexpr int32_t kAchievementArena = 6;
inline constexpr int32_t kAchievementHeroUnlock = 7;

}  // namespace Palvex::RestClient::QuestIds
