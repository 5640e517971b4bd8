#include "gamedata/managers/quest_manager.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "gamedata/tables/table_loader.h"

namespace Palvex::GameData {

namespace {

bool NeverHeldQuest(int32_t questId) {
  return questId == QuestManager::kArenaBattleQuestId || questId == QuestManager::kArenaRankRewardQuestId;
}

}  // namespace

void QuestManager::RemoveDiskCache() { SaveLoadManager.RemoveFile(dailyQuestFileName); }

engine::Task<void> QuestManager::LoadCacheFromDisk() {
  auto questRead = TryLoadCacheFromDisk<Data::DailyQuestCycle>(std::string(dailyQuestFileName));
  auto achievementRead = TryLoadCacheFromDisk<Data::Achievement>(std::string(achievementFileName));
  auto [questFound, cycle] = co_await questRead;
  auto [achievementFound, achievement] = co_await achievementRead;

  if (questFound) {
    std::erase_if(cycle.Quests, [](const Data::DailyQuestCycle::Quest& q) { return NeverHeldQuest(q.Id); });
    DailyQuestCycle = std::move(cycle);
  } else {
    DailyQuestCycle = NewDailyQuestCycle();
  }

  if (achievementFound) {
    if (achievement.AchievementCategories) {
      std::erase_if(*achievement.AchievementCategories, [](const Data::Achievement::AchievementCategory& c) {
        return c.AchievementCategoryId == kArenaAttacksCategoryId;
      });
    }
    Achievement.AchievementCategories = std::move(achievement.AchievementCategories);
  }
}

Data::DailyQuestCycle QuestManager::NewDailyQuestCycle() const {
  std::vector<Data::DF_QuestTask> quests;
  for (const auto& [id, row] : questTasks_) {
    if (row.QuestTypeId == kDailyQuestTypeId && !NeverHeldQuest(row.Id)) quests.push_back(row);
  }
  std::vector<Data::DF_QuestMilestone> milestones;
  for (const auto& [id, row] : questMilestones_) {
    if (row.QuestTypeId == kDailyQuestTypeId) milestones.push_back(row);
  }
  return Data::DailyQuestCycle(quests, milestones);
}

engine::Task<void> QuestManager::LoadDatabaseData() {
  return Tables::LoadTables(Tables::QuestTables{}, [this](auto table) { Store(std::move(table)); });
}

void QuestManager::SaveToDisk() { SaveDailyQuestToDisk(); }

void QuestManager::SaveDailyQuestToDisk() { SaveLoadManager.SaveAESToFile(DailyQuestCycle, dailyQuestFileName); }

}  // namespace Palvex::GameData
