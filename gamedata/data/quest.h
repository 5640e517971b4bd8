// Records of the quest caches: the daily-quest cycle and the achievement categories.
//
// The daily cycle: the client counts each quest's actions itself and saves the cycle after every
// counted action; claims are marked by the quest client, which saves after them. Quests 9 and 11
// and achievement category 6 (the arena's) are never held, so counting or refreshing them changes
// nothing. The members that reach QuestManager or the measures of the other managers are defined
// in managers/quest_manager.cpp.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/platform/json.h"

namespace Palvex::GameData::Data {

// Rows of the quest tables (gamedata/tables/quest_tables.h).
struct DF_QuestMilestone;
struct DF_QuestTask;

// The root record of "Cache/DailyQuest.json.bytes".
struct DailyQuestCycle {
  struct Quest {
    // A DF_QuestTask id.
    int32_t Id = 0;
    bool IsClaimed = false;
    // Actions counted so far, never above the row's Actions.
    int32_t ActionsCompleted = 0;
    bool operator==(const Quest&) const = default;
    PALVEX_JSON_FIELDS(Quest, Id, IsClaimed, ActionsCompleted)
  };
  struct Milestone {
    // A DF_QuestMilestone id.
    int32_t Id = 0;
    bool IsClaimed = false;
    bool operator==(const Milestone&) const = default;
    PALVEX_JSON_FIELDS(Milestone, Id, IsClaimed)
  };

  // The server's cycle number; 0 for a cycle built locally and not yet merged.
  int32_t CycleNumber = 0;
  // Points claimed in this cycle.
  int32_t TotalPoints = 0;
  std::vector<Quest> Quests;
  // In the order of the server's milestone claims.
  std::vector<Milestone> Milestones;

  DailyQuestCycle() = default;
  // Cycle 0 with no points: one unclaimed quest without actions per quest row and one unclaimed
  // milestone per milestone row, in the given order.
  DailyQuestCycle(const std::vector<DF_QuestTask>& quests, const std::vector<DF_QuestMilestone>& milestones);

  // Cycle `cycleId` with no points, no quest claimed nor counted, no milestone claimed.
  void ResetCycle(int32_t cycleId);
  // One action of the quest: while its count is below the Actions of its row
  // (QuestManager::GetDF_Quest), one more, and the manager's cycle is saved
  // (QuestManager::SaveDailyQuestToDisk). At the count, or for a quest the cycle does not hold,
  // nothing changes and nothing is saved.
  void IncreaseQuestActionsCompleted(int32_t questId);
  // Whether the cycle holds the quest, or the milestone.
  bool HoldsQuest(int32_t questId) const;
  bool HoldsMilestone(int32_t milestoneId) const;
  // The quest claimed, and its points added. IndexOutOfRangeException, nothing changed, for a
  // quest the cycle does not hold. Does not save.
  void ClaimQuestPoints(int32_t questId, int32_t questPoints);
  // The milestone claimed. IndexOutOfRangeException for a milestone the cycle does not hold.
  // Does not save.
  void ClaimReward(int32_t milestoneId);

  bool operator==(const DailyQuestCycle&) const = default;
  PALVEX_JSON_FIELDS(DailyQuestCycle, CycleNumber, TotalPoints, Quests, Milestones)
};

// The root record of "Cache/Achievement.json.bytes" (the game-state record, not the quest
// screen's tab). The file is read at every cache load and never written.
struct Achievement {
  struct AchievementCategory {
    int32_t AchievementCategoryId = 0;
    // The last milestone value claimed; 0 when none.
    int32_t LastClaimedMilestone = 0;
    // The player's current value of the category's measure; -1 until first computed.
    int32_t MilestoneCompleted = -1;
    // The next milestone value to claim; LastClaimedMilestone once the ladder is finished.
    int32_t NextMilestoneClaim = 0;
    // The milestone range of NextMilestoneClaim, whose goods it grants.
    int32_t AchievementMilesontRangeId = 0;
    // The next milestone is reached and not yet claimed.
    bool CanClaim() const { return MilestoneCompleted >= NextMilestoneClaim && LastClaimedMilestone < NextMilestoneClaim; }
    // The ladder is finished.
    bool IsClaimedMaximum() const { return LastClaimedMilestone == NextMilestoneClaim; }

    bool operator==(const AchievementCategory&) const = default;
    PALVEX_JSON_FIELDS(AchievementCategory, AchievementCategoryId, LastClaimedMilestone, MilestoneCompleted,
                       NextMilestoneClaim, AchievementMilesontRangeId)
  };

  // Absent until built (by the first merge of the server's claims for the account).
  std::optional<std::vector<AchievementCategory>> AchievementCategories;

  // The player's current value of the category's measure, into the held category: 1 chapters
  // completed in campaign 1, 2 player level, 3 highest owned gear level, 4 highest hero level,
  // 5 highest hero star, 6 arena attacks made, 7 heroes unlocked. Any other id, a category not
  // held, or no categories: nothing changes.
  void RefreshMilestoneCompleted(int32_t achievementCategoryId);
  // A claim of the category's next milestone: it becomes the last claimed, and the next one and
  // its range follow from the ladder (QuestManager::GetNextMilestoneClaim, computed before
  // anything changes). Another milestone, or a category not held: nothing changes. Does not save.
  void ClaimMilestone(int32_t achievementCategoryId, int32_t milestone);
  // A copy of the held category; the default category (id 0, never computed) when none is held.
  AchievementCategory GetAchievementCategory(int32_t achievementCategoryId) const;

  bool operator==(const Achievement&) const = default;
  PALVEX_JSON_FIELDS(Achievement, AchievementCategories)
};

}  // namespace Palvex::GameData::Data
