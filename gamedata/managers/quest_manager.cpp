/*
 * Keeps the daily quest cycle and the achievement categories in step with the tables, the cache
 * files and the server. The tables come first, because a new cycle and the achievement ladders are
 * built from them; then the caches are loaded, and the server's replies are merged into what is
 * held. Play then changes the state through the record methods at the end, which reach back to the
 * manager through Root. Only the daily cycle is written to disk, and merging does not write it.
 */
#include "gamedata/managers/quest_manager.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/exceptions.h"
#include "engine/core/log.h"
#include "gamedata/core/data_root.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/managers/player_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/managers/td_battle_manager.h"
#include "gamedata/managers/vs_battle_manager.h"
#include "gamedata/tables/quest_tables.h"
#include "gamedata/tables/table_loader.h"

namespace Palvex::GameData {

Data::DF_QuestTask QuestManager::GetDF_Quest(int32_t id) const { return questTasks_.at(id); }
Data::DF_QuestMilestone QuestManager::GetDF_QuestMilestone(int32_t id) const { return questMilestones_.at(id); }
Data::DF_AchievementCategory QuestManager::GetDF_AchievementCategory(int32_t achievementCategoryId) const {
  return achieveCategories_.at(achievementCategoryId);
}
Data::DF_AchievementRewardResource QuestManager::GetDF_AchievementRewardResource(int32_t milestoneRangeId) const {
  return achievementRewardResources_.at(milestoneRangeId);
}

const std::string_view QuestManager::QuestTaskJson = Tables::Table<Data::DF_QuestTask>::Address;
const std::string_view QuestManager::QuestMilestonesJson = Tables::Table<Data::DF_QuestMilestone>::Address;
const std::string_view QuestManager::AchievementCategoriesJson = Tables::Table<Data::DF_AchievementCategory>::Address;
const std::string_view QuestManager::AchievementMilestoneRanges =
    Tables::Table<Data::DF_AchieveMilestoneRange>::Address;
const std::string_view QuestManager::AchievementRewardResources =
    Tables::Table<Data::DF_AchievementRewardResource>::Address;

QuestManager::QuestManager(SaveLoadDisk::ISaveLoad& saveLoadManager) : BaseDataManager(saveLoadManager) {}
// Destroying the tables needs the complete row types, which the header only declares.
QuestManager::~QuestManager() = default;

// The Store overloads let the single generic callback in LoadDatabaseData deliver every table: the
// type of the loaded table selects the member it replaces.
void QuestManager::Store(ReadOnlyDictionary<int32_t, Data::DF_QuestTask> t) { questTasks_ = std::move(t); }
void QuestManager::Store(ReadOnlyDictionary<int32_t, Data::DF_QuestMilestone> t) { questMilestones_ = std::move(t); }
void QuestManager::Store(ReadOnlyDictionary<int32_t, Data::DF_AchievementCategory> t) {
  achieveCategories_ = std::move(t);
}
void QuestManager::Store(ReadOnlyDictionary<int32_t, Data::DF_AchieveMilestoneRange> t) {
  achieveMilestoneRanges_ = std::move(t);
}
void QuestManager::Store(ReadOnlyDictionary<int32_t, Data::DF_AchievementRewardResource> t) {
  achievementRewardResources_ = std::move(t);
}

namespace {

// Applied both to a cycle read from disk and to a new one, so the two hold the same kinds of
// quest. A quest that slipped through would need a claim in the server's reply, or the merge would
// raise.
bool NeverHeldQuest(int32_t questId) {
  return questId == QuestManager::kArenaBattleQuestId || questId == QuestManager::kArenaRankRewardQuestId;
}

}  // namespace

void QuestManager::RemoveDiskCache() { SaveLoadManager.RemoveFile(dailyQuestFileName); }

// Neither result is applied until both reads have finished, so a read that throws leaves the held
// quests and achievements untouched.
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
    // Categories absent from a file that was found also clear the held ones, which lets the next
    // merge build them from the server's claims. An empty list counts as held and blocks that.
    Achievement.AchievementCategories = std::move(achievement.AchievementCategories);
  }
}

// Selects rows by quest type in table order. Run before the tables are loaded, it would yield a
// cycle with no quests and no milestones.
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

// Checks first, writes second: the claims are collected in a list parallel to the held quests, and
// the milestone count is compared, before the first assignment. Quests and surplus milestone
// claims that only the reply has are ignored.
void QuestManager::MergeDataWithServer(const RestClient::Response::DailyQuestCycleStatus& dailyQuestCycleStatus) {
  // Every claim is found before anything changes.
  std::vector<bool> questClaims;
  questClaims.reserve(DailyQuestCycle.Quests.size());
  for (const auto& quest : DailyQuestCycle.Quests) {
    auto claim = std::find_if(dailyQuestCycleStatus.quest_claims.begin(), dailyQuestCycleStatus.quest_claims.end(),
                              [&quest](const RestClient::Response::QuestClaim& c) { return c.quest_task_id == quest.Id; });
    if (claim == dailyQuestCycleStatus.quest_claims.end()) {
      throw engine::InvalidOperationException("Sequence contains no matching element");
    }
    questClaims.push_back(claim->is_claimed);
  }
  if (dailyQuestCycleStatus.reward_claims.size() < DailyQuestCycle.Milestones.size()) {
    throw engine::IndexOutOfRangeException();
  }

  // Compared before the next line overwrites the held number; afterwards the change of cycle could
  // no longer be seen.
  const bool newCycle = DailyQuestCycle.CycleNumber != dailyQuestCycleStatus.cycle_number;
  DailyQuestCycle.CycleNumber = dailyQuestCycleStatus.cycle_number;
  DailyQuestCycle.TotalPoints = dailyQuestCycleStatus.cycle_points;
  for (std::size_t i = 0; i < DailyQuestCycle.Quests.size(); ++i) {
    auto& quest = DailyQuestCycle.Quests[i];
    quest.IsClaimed = questClaims[i];
    // Within the same cycle the local count is kept, since this merge takes only claims and points
    // from the reply.
    if (newCycle) quest.ActionsCompleted = 0;
  }
  for (std::size_t j = 0; j < DailyQuestCycle.Milestones.size(); ++j) {
    // Matched by position, so the held milestones must be in the same order as the server's.
    DailyQuestCycle.Milestones[j].IsClaimed = dailyQuestCycleStatus.reward_claims[j].is_claimed;
  }
}

// Only the first merge has an effect; later replies are ignored until the categories are dropped
// or a cache load clears them.
void QuestManager::MergeDataWithServer(const RestClient::Response::AchievementClaimInfo& achievementClaimInfo) {
  if (Achievement.AchievementCategories) return;
  // Built aside and stored whole, so a claim that fails leaves the categories to the next merge.
  std::vector<Data::Achievement::AchievementCategory> categories;
  categories.reserve(achievementClaimInfo.achieve_claims.size());
  for (const auto& claim : achievementClaimInfo.achieve_claims) {
    if (claim.achieve_category_id == kArenaAttacksCategoryId) continue;
    if (!achieveMilestoneRanges_.ContainsKey(claim.achieve_category_id)) {
      // A category of a newer server: left out, and said once.
      if (unknownCategoriesLogged_.insert(claim.achieve_category_id).second) {
        engine::Log::Warning("An achievement category the tables do not know is left out: " +
                             std::to_string(claim.achieve_category_id));
      }
      continue;
    }
    Data::Achievement::AchievementCategory category;
    category.AchievementCategoryId = claim.achieve_category_id;
    category.LastClaimedMilestone = claim.last_claimed_milestone;
    // A placeholder until the refresh below. A category outside 1 to 7 has no measure and keeps
    // -1.
    category.MilestoneCompleted = -1;
    const auto [rangeId, next] = GetNextMilestoneClaim(claim.achieve_category_id, claim.last_claimed_milestone);
    category.AchievementMilesontRangeId = rangeId;
    category.NextMilestoneClaim = next;
    categories.push_back(category);
  }
  Achievement.AchievementCategories = std::move(categories);
  // Has to wait until the list is stored, because RefreshMilestoneCompleted looks the category up
  // in the held achievement.
  for (const auto& category : *Achievement.AchievementCategories) {
    Achievement.RefreshMilestoneCompleted(category.AchievementCategoryId);
  }
}

// Takes the first range that holds the claimed value and steps within it, or moves on to the next
// range at its end. For a range from 5 to 20 with step 5, a last claim of 5 gives 10, and a last
// claim of 20 gives the first value of the following range.
std::pair<int32_t, int32_t> QuestManager::GetNextMilestoneClaim(int32_t achievementCategoryId,
                                                                int32_t lastClaimedMilestone) const {
  const auto& ranges = achieveMilestoneRanges_.at(achievementCategoryId).MilestoneRanges;
  if (lastClaimedMilestone == 0) {
    if (ranges.empty()) throw engine::IndexOutOfRangeException();
    return {ranges.front().Id, ranges.front().From};
  }
  auto range = std::find_if(ranges.begin(), ranges.end(), [lastClaimedMilestone](const auto& r) {
    return r.From <= lastClaimedMilestone && lastClaimedMilestone <= r.To;
  });
  // The step is tested before it is used as a divisor, and also when the claimed value is the
  // range's end and no division follows.
  if (range == ranges.end() || range->Step <= 0) throw engine::Exception("Cannot get next milestone");
  if (lastClaimedMilestone != range->To) {
    // The first value From + k x Step above the last claimed one, if the range holds it.
    const int64_t from = range->From;
    const int64_t step = range->Step;
    // Integer division finds the steps already passed. With From 10, Step 5 and To 22, a claim of
    // 12 gives 10 + (0 + 1) x 5 = 15, while 20 gives 25, which is beyond To and raises. The 64-bit
    // operands keep the sum from overflowing before that test.
    const int64_t next = from + ((lastClaimedMilestone - from) / step + 1) * step;
    if (next > range->To) throw engine::Exception("Cannot get next milestone");
    return {range->Id, static_cast<int32_t>(next)};
  }
  auto following = std::next(range);
  // Returning the claimed value itself marks a finished ladder: the next milestone then equals the
  // last claimed one.
  if (following == ranges.end()) return {range->Id, range->To};
  return {following->Id, following->From};
}

// Reads the live value from the manager that owns it, so the result is only as recent as that
// manager's data. A new case here also needs the upper bound in RefreshMilestoneCompleted raised,
// or it will not be refreshed.
int32_t QuestManager::MilestoneMeasure(int32_t achievementCategoryId) {
  switch (achievementCategoryId) {
    case 1:
      return Root::TDBattleMng().CountAllChapterCompleted(1);
    case 2:
      return Root::PlayerMng().PlayerInfo.Level;
    case 3:
      return Root::ResourceMng().GetMaxOwnedGearLevel();
    case 4:
      return Root::HeroMng().GetMaxUnlockedHeroLevel();
    case 5:
      return Root::HeroMng().GetMaxUnlockedHeroStar();
    case 6:
      return Root::VSBattleMng().ArenaLeaderboard.ArenaStats.AttackCount;
    case 7:
      return Root::HeroMng().CountUnlockedHeroes();
    default:
      return 0;
  }
}

}  // namespace Palvex::GameData

namespace Palvex::GameData::Data {

// Counts one action up to the number in the quest's row and saves only when the count moved. With
// 3 actions required, a fourth call changes nothing and writes nothing. A quest the cycle does not
// hold is ignored.
void DailyQuestCycle::IncreaseQuestActionsCompleted(int32_t questId) {
  auto quest = std::find_if(Quests.begin(), Quests.end(), [questId](const Quest& q) { return q.Id == questId; });
  if (quest == Quests.end()) return;
  QuestManager& quests = Root::QuestMng();
  if (quest->ActionsCompleted >= quests.GetDF_Quest(questId).Actions) return;
  ++quest->ActionsCompleted;
  quests.SaveDailyQuestToDisk();
}

void Achievement::RefreshMilestoneCompleted(int32_t achievementCategoryId) {
  // The range test keeps a category without a measure from being overwritten with the 0 that
  // MilestoneMeasure returns for it.
  if (!AchievementCategories || achievementCategoryId < 1 || achievementCategoryId > 7) return;
  for (auto& c : *AchievementCategories) {
    if (c.AchievementCategoryId != achievementCategoryId) continue;
    c.MilestoneCompleted = QuestManager::MilestoneMeasure(achievementCategoryId);
    return;
  }
}

// Advances the ladder in memory after a claim, without saving. If 10 is next on a ladder of 5, 10,
// 15, claiming 10 makes 15 next, and a second claim of 10 is ignored because it no longer matches.
void Achievement::ClaimMilestone(int32_t achievementCategoryId, int32_t milestone) {
  if (!AchievementCategories) return;
  for (auto& c : *AchievementCategories) {
    if (c.AchievementCategoryId != achievementCategoryId) continue;
    if (milestone != c.NextMilestoneClaim) return;
    // Computed before any field is written, so a ladder that raises leaves the category as it was.
    const auto [rangeId, next] = Root::QuestMng().GetNextMilestoneClaim(achievementCategoryId, milestone);
    c.LastClaimedMilestone = milestone;
    c.AchievementMilesontRangeId = rangeId;
    c.NextMilestoneClaim = next;
    return;
  }
}

}  // namespace Palvex::GameData::Data
