#include "gamedata/data/quest.h"

namespace Palvex::GameData::Data {

DailyQuestCycle::DailyQuestCycle(const std::vector<DF_QuestTask>& quests,
                                 const std::vector<DF_QuestMilestone>& milestones) {
  Quests.reserve(quests.size());
  for (const auto& row : quests) Quests.push_back(Quest{row.Id, false, 0});
  Milestones.reserve(milestones.size());
  for (const auto& row : milestones) Milestones.push_back(Milestone{row.Id, false});
}

}  // namespace Palvex::GameData::Data
