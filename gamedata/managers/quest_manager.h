// QuestManager: the daily-quest cycle ("Cache/DailyQuest.json.bytes"), the achievement categories
// ("Cache/Achievement.json.bytes", read but never written) and the five quest and achievement
// tables.
#pragma once

#include <cstdint>
#include <string_view>

#include "gamedata/core/dictionary.h"
#include "gamedata/data/quest.h"
#include "gamedata/managers/data_manager.h"
#include "gamedata/tables/quest_tables.h"

namespace Palvex::GameData {

class QuestManager : public BaseDataManager {
 public:
  static constexpr std::string_view dailyQuestFileName = "Cache/DailyQuest.json.bytes";
  static constexpr std::string_view achievementFileName = "Cache/Achievement.json.bytes";
  static constexpr std::string_view QuestTaskJson = Tables::Table<Data::DF_QuestTask>::Address;
  static constexpr std::string_view QuestMilestonesJson = Tables::Table<Data::DF_QuestMilestone>::Address;
  static constexpr std::string_view AchievementCategoriesJson = Tables::Table<Data::DF_AchievementCategory>::Address;
  static constexpr std::string_view AchievementMilestoneRanges = Tables::Table<Data::DF_AchieveMilestoneRange>::Address;
  static constexpr std::string_view AchievementRewardResources =
      Tables::Table<Data::DF_AchievementRewardResource>::Address;

  // Quests the cycles never hold, and the achievement category never held.
  static constexpr int32_t kArenaBattleQuestId = 9;
  static constexpr int32_t kArenaRankRewardQuestId = 11;
  static constexpr int32_t kArenaAttacksCategoryId = 6;
  static constexpr int32_t kDailyQuestTypeId = 1;

  explicit QuestManager(SaveLoadDisk::ISaveLoad& saveLoadManager) : BaseDataManager(saveLoadManager) {}

  // Deletes the daily-quest file only.
  void RemoveDiskCache() override;
  // Both files at once. Daily quests: the file's cycle without quests 9 and 11, or a new cycle of
  // the daily quest rows (but 9 and 11) and the daily milestone rows. Achievements: the file's
  // categories without category 6; without a file they stay as they are. Nothing is saved.
  // Needs the tables loaded first.
  engine::Task<void> LoadCacheFromDisk() override;
  engine::Task<void> LoadDatabaseData() override;
  // SaveDailyQuestToDisk(); the achievement file is never written.
  void SaveToDisk() override;
  void SaveDailyQuestToDisk();

  // The tables, enumerating in file order.
  const ReadOnlyDictionary<int32_t, Data::DF_QuestTask>& DF_QuestTasks() const { return questTasks_; }
  const ReadOnlyDictionary<int32_t, Data::DF_QuestMilestone>& DF_QuestMilestones() const { return questMilestones_; }
  const ReadOnlyDictionary<int32_t, Data::DF_AchievementCategory>& DF_AchieveCategories() const {
    return achieveCategories_;
  }
  // By AchieveCategoryId.
  const ReadOnlyDictionary<int32_t, Data::DF_AchieveMilestoneRange>& DF_AchieveMilestoneRanges() const {
    return achieveMilestoneRanges_;
  }
  // By AchieveMilestoneRangeId.
  const ReadOnlyDictionary<int32_t, Data::DF_AchievementRewardResource>& DF_AchievementRewardResources() const {
    return achievementRewardResources_;
  }

  Data::DailyQuestCycle DailyQuestCycle;
  Data::Achievement Achievement;

 private:
  void Store(ReadOnlyDictionary<int32_t, Data::DF_QuestTask> t) { questTasks_ = std::move(t); }
  void Store(ReadOnlyDictionary<int32_t, Data::DF_QuestMilestone> t) { questMilestones_ = std::move(t); }
  void Store(ReadOnlyDictionary<int32_t, Data::DF_AchievementCategory> t) { achieveCategories_ = std::move(t); }
  void Store(ReadOnlyDictionary<int32_t, Data::DF_AchieveMilestoneRange> t) { achieveMilestoneRanges_ = std::move(t); }
  void Store(ReadOnlyDictionary<int32_t, Data::DF_AchievementRewardResource> t) {
    achievementRewardResources_ = std::move(t);
  }
  // A new cycle of the daily quest rows (but 9 and 11) and the daily milestone rows, in table order.
  Data::DailyQuestCycle NewDailyQuestCycle() const;

  ReadOnlyDictionary<int32_t, Data::DF_QuestTask> questTasks_;
  ReadOnlyDictionary<int32_t, Data::DF_QuestMilestone> questMilestones_;
  ReadOnlyDictionary<int32_t, Data::DF_AchievementCategory> achieveCategories_;
  ReadOnlyDictionary<int32_t, Data::DF_AchieveMilestoneRange> achieveMilestoneRanges_;
  ReadOnlyDictionary<int32_t, Data::DF_AchievementRewardResource> achievementRewardResources_;
};

}  // namespace Palvex::GameData
