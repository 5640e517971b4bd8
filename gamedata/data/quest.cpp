/*
 * Builds a blank daily cycle from the table rows, resets it and marks claims in it, and looks up
 * achievement categories; everything works on in-memory records by linear search on id.
 */
#include "gamedata/data/quest.h"

#include <algorithm>

#include "engine/base/exceptions.h"
#include "gamedata/tables/quest_tables.h"

namespace Palvex::GameData::Data {

DailyQuestCycle::DailyQuestCycle(const std::vector<DF_QuestTask>& quests,
                                 const std::vector<DF_QuestMilestone>& milestones) {
  Quests.reserve(quests.size());
  for (const auto& row : quests) Quests.push_back(Quest{row.Id, false, 0});
  Milestones.reserve(milestones.size());
  for (const auto& row : milestones) Milestones.push_back(Milestone{row.Id, false});
}

void DailyQuestCycle::ResetCycle(int32_t cycleId) {
  CycleNumber = cycleId;
  TotalPoints = 0;
  // Only progress is cleared: ids and order stay, so the cycle holds the same quests and
  // milestones as before the reset.
  for (auto& q : Quests) q = Quest{q.Id, false, 0};
  for (auto& m : Milestones) m.IsClaimed = false;
}

bool DailyQuestCycle::HoldsQuest(int32_t questId) const {
  return std::any_of(Quests.begin(), Quests.end(), [questId](const Quest& q) { return q.Id == questId; });
}

bool DailyQuestCycle::HoldsMilestone(int32_t milestoneId) const {
  return std::any_of(Milestones.begin(), Milestones.end(),
                     [milestoneId](const Milestone& m) { return m.Id == milestoneId; });
}

void DailyQuestCycle::ClaimQuestPoints(int32_t questId, int32_t questPoints) {
  auto quest = std::find_if(Quests.begin(), Quests.end(), [questId](const Quest& q) { return q.Id == questId; });
  // The check comes before both writes, so a failed claim leaves the points untouched; a 10-point
  // quest claimed at TotalPoints 20 gives 30.
  if (quest == Quests.end()) throw engine::IndexOutOfRangeException();
  quest->IsClaimed = true;
  TotalPoints += questPoints;
}

void DailyQuestCycle::ClaimReward(int32_t milestoneId) {
  auto milestone = std::find_if(Milestones.begin(), Milestones.end(),
                                [milestoneId](const Milestone& m) { return m.Id == milestoneId; });
  if (milestone == Milestones.end()) throw engine::IndexOutOfRangeException();
  milestone->IsClaimed = true;
}

Achievement::AchievementCategory Achievement::GetAchievementCategory(int32_t achievementCategoryId) const {
  if (!AchievementCategories) return AchievementCategory{};
  for (const auto& c : *AchievementCategories) {
    if (c.AchievementCategoryId == achievementCategoryId) return c;
  }
  // The default has MilestoneCompleted -1 and both claim values 0, so its CanClaim() is false (-1
  // >= 0 fails) while its IsClaimedMaximum() is true (0 == 0).
  return AchievementCategory{};
}

}  // namespace Palvex::GameData::Data
