// QuestManager: the daily-quest cycle ("Cache/DailyQuest.json.bytes"), the achievement categories
// ("Cache/Achievement.json.bytes", read but never written) and the five quest and achievement
// tables.
//
// Both merges of the server's state check the whole reply before they change anything, so a
// reply that does not fit the held state fails and leaves it as it was. The achievement
// categories belong to the account: they are built once by the first merge after the caches of
// the account were loaded, and dropped with the user caches (ForgetAchievementCategories).
//
// The ladder of a category is its milestone ranges in order, each holding the values From,
// From + Step, ... up to To.
#pragma once

#include <cstdint>
#include <set>
#include <string_view>
#include <utility>

#include "gamedata/core/dictionary.h"
#include "gamedata/data/quest.h"
#include "gamedata/managers/data_manager.h"
#include "gamedata/messages/shop_mail_reward.h"

// The rows of the manager's tables are declared here only: a unit that reads them includes
// gamedata/tables/quest_tables.h.
namespace Palvex::GameData::Data {
struct DF_AchieveMilestoneRange;
struct DF_AchievementCategory;
struct DF_AchievementRewardResource;
struct DF_QuestMilestone;
struct DF_QuestTask;
}  // namespace Palvex::GameData::Data

namespace Palvex::GameData {

class QuestManager : public BaseDataManager {
 public:
  static constexpr std::string_view dailyQuestFileName = "Cache/DailyQuest.json.bytes";
  static constexpr std::string_view achievementFileName = "Cache/Achievement.json.bytes";
  static const std::string_view QuestTaskJson;
  static const std::string_view QuestMilestonesJson;
  static const std::string_view AchievementCategoriesJson;
  static const std::string_view AchievementMilestoneRanges;
  static const std::string_view AchievementRewardResources;

  // Quests the cycles never hold, and the achievement category never held.
  static constexpr int32_t kArenaBattleQuestId = 9;
  static constexpr int32_t kArenaRankRewardQuestId = 11;
  static constexpr int32_t kArenaAttacksCategoryId = 6;
  static constexpr int32_t kDailyQuestTypeId = 1;

  explicit QuestManager(SaveLoadDisk::ISaveLoad& saveLoadManager);
  ~QuestManager() override;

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
  // Drops the achievement categories, so that the next account's first merge builds its own (the
  // user caches are being dropped: another account signed in, or a logout).
  void ForgetAchievementCategories() { Achievement.AchievementCategories.reset(); }

  // The server's cycle into the held one: its number and points, each held quest's claim (found
  // by id) and each held milestone's claim (by position). A held quest the reply does not report
  // raises InvalidOperationException, fewer milestone claims than held milestones
  // IndexOutOfRangeException, both before anything changes. A new cycle number zeroes every
  // quest's actions. Does not save.
  void MergeDataWithServer(const RestClient::Response::DailyQuestCycleStatus& dailyQuestCycleStatus);
  // Builds the categories from the server's claims, once per account: nothing happens when they
  // are held (even empty). One category per claim, in the server's order, category 6 left out,
  // each with its next milestone and its measure; a category the tables do not know (a newer
  // server's) is left out, logged once. A claim whose ladder fails raises and nothing is built.
  void MergeDataWithServer(const RestClient::Response::AchievementClaimInfo& achievementClaimInfo);
  // (range id, milestone value) of the category's next milestone after `lastClaimedMilestone`:
  // 0 gives the first range's first value; otherwise the range holding the value gives its next
  // value, or, at its end, the next range's first value, or, at the ladder's end, the value
  // itself (finished). Raises "Cannot get next milestone" when the value lies in no range or
  // between the last values of its range, or when that range's Step is 0 or less; the category's
  // range row missing raises KeyNotFoundException.
  std::pair<int32_t, int32_t> GetNextMilestoneClaim(int32_t achievementCategoryId, int32_t lastClaimedMilestone) const;
  // The player's current value of the category's measure (see Achievement); 0 for other ids.
  static int32_t MilestoneMeasure(int32_t achievementCategoryId);

  // Copies of the rows; KeyNotFoundException when missing.
  Data::DF_QuestTask GetDF_Quest(int32_t id) const;
  Data::DF_QuestMilestone GetDF_QuestMilestone(int32_t id) const;
  Data::DF_AchievementCategory GetDF_AchievementCategory(int32_t achievementCategoryId) const;
  Data::DF_AchievementRewardResource GetDF_AchievementRewardResource(int32_t milestoneRangeId) const;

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
  void Store(ReadOnlyDictionary<int32_t, Data::DF_QuestTask> t);
  void Store(ReadOnlyDictionary<int32_t, Data::DF_QuestMilestone> t);
  void Store(ReadOnlyDictionary<int32_t, Data::DF_AchievementCategory> t);
  void Store(ReadOnlyDictionary<int32_t, Data::DF_AchieveMilestoneRange> t);
  void Store(ReadOnlyDictionary<int32_t, Data::DF_AchievementRewardResource> t);
  // A new cycle of the daily quest rows (but 9 and 11) and the daily milestone rows, in table order.
  Data::DailyQuestCycle NewDailyQuestCycle() const;

  ReadOnlyDictionary<int32_t, Data::DF_QuestTask> questTasks_;
  ReadOnlyDictionary<int32_t, Data::DF_QuestMilestone> questMilestones_;
  ReadOnlyDictionary<int32_t, Data::DF_AchievementCategory> achieveCategories_;
  ReadOnlyDictionary<int32_t, Data::DF_AchieveMilestoneRange> achieveMilestoneRanges_;
  ReadOnlyDictionary<int32_t, Data::DF_AchievementRewardResource> achievementRewardResources_;
  // The categories of a reply that the tables do not know, each logged once.
  std::set<int32_t> unknownCategoriesLogged_;
};

}  // namespace Palvex::GameData
