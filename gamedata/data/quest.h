// Records of the quest caches: the daily-quest cycle and the achievement categories.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/platform/json.h"
#include "gamedata/tables/quest_tables.h"

namespace Palvex::GameData::Data {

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
    bool operator==(const AchievementCategory&) const = default;
    PALVEX_JSON_FIELDS(AchievementCategory, AchievementCategoryId, LastClaimedMilestone, MilestoneCompleted,
                       NextMilestoneClaim, AchievementMilesontRangeId)
  };

  // Absent until built.
  std::optional<std::vector<AchievementCategory>> AchievementCategories;

  bool operator==(const Achievement&) const = default;
  PALVEX_JSON_FIELDS(Achievement, AchievementCategories)
};

}  // namespace Palvex::GameData::Data
