/*
 * Keeps the local daily-quest counts and achievement values in step with game state that has
 * already changed. One path finds a held quest by id, counts a single action and saves; the other
 * finds a category and overwrites its value with one measured from the player, gear or hero
 * records. Both return quietly when the id is not held.
 */
#include "api/client/quest_progress.h"

#include <algorithm>

#include "gamedata/local_data_manager.h"

namespace Palvex::RestClient::QuestProgress {

namespace {

using GameData::LocalDataManager;

// The current value of the categories these clients refresh; none for the others.
std::optional<int32_t> Measure(int32_t achievementCategoryId) {
  LocalDataManager* data = LocalDataManager::Instance();
  switch (achievementCategoryId) {
    case kAchievementPlayerLevel: return data->PlayerManager.PlayerInfo.Level;
    case kAchievementGearLevel: return data->ResourceMng.GetMaxOwnedGearLevel();
    case kAchievementHeroLevel: return data->HeroMng.GetMaxUnlockedHeroLevel();
    case kAchievementHeroStar: return data->HeroMng.GetMaxUnlockedHeroStar();
    case kAchievementHeroUnlock: return data->HeroMng.CountUnlockedHeroes();
    // No value rather than 0, so the refresh leaves such a category's completed value alone
    // instead of resetting it.
    default: return std::nullopt;
  }
}

}  // namespace

void IncreaseQuestActionsCompleted(int32_t questId) {
  GameData::QuestManager& quests = LocalDataManager::Instance()->QuestManager;
  auto& held = quests.DailyQuestCycle.Quests;
  auto quest = std::find_if(held.begin(), held.end(), [questId](const auto& q) { return q.Id == questId; });
  if (quest == held.end()) return;
  // With Actions at 3, counts 0 to 2 go up and are saved; at 3 it stops here without a disk write.
  if (quest->ActionsCompleted >= quests.DF_QuestTasks().at(questId).Actions) return;
  ++quest->ActionsCompleted;
  quests.SaveDailyQuestToDisk();
}

void RefreshMilestoneCompleted(int32_t achievementCategoryId) {
  auto& categories = LocalDataManager::Instance()->QuestManager.Achievement.AchievementCategories;
  if (!categories) return;
  for (auto& category : *categories) {
    if (category.AchievementCategoryId != achievementCategoryId) continue;
    // Overwritten rather than added to, so refreshing twice gives the same result.
    if (std::optional<int32_t> value = Measure(achievementCategoryId)) category.MilestoneCompleted = *value;
    return;
  }
}

}  // namespace Palvex::RestClient::QuestProgress
