// Tables of the quest manager: daily quest tasks and point milestones, achievement categories
// with their milestone ladders and the goods of each milestone range.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/json.h"
#include "gamedata/core/goods.h"
#include "gamedata/tables/table.h"

namespace Palvex::GameData::Data {

// A daily quest: `Actions` repetitions complete it, claiming adds `Points` to the cycle.
struct DF_QuestTask {
  int32_t Id = 0;
  std::string Name;
  std::string Desc;
  int32_t Points = 0;
  int32_t Actions = 0;
  int32_t QuestTypeId = 0;
  PALVEX_JSON_FIELDS(DF_QuestTask, Id, Name, Desc, Points, Actions, QuestTypeId)
};
// The quest-task file is read into a wrapper not named after it.
struct DF_QuestWrap {
  std::vector<DF_QuestTask> QuestTasks;
  PALVEX_JSON_FIELDS(DF_QuestWrap, QuestTasks)
};

// Cycle points at which a milestone's goods can be claimed.
struct DF_QuestMilestone {
  int32_t Id = 0;
  int32_t Points = 0;
  int32_t QuestTypeId = 0;
  PALVEX_JSON_FIELDS(DF_QuestMilestone, Id, Points, QuestTypeId)
};
struct DF_QuestMilestoneWrap {
  std::vector<DF_QuestMilestone> QuestMilestones;
  PALVEX_JSON_FIELDS(DF_QuestMilestoneWrap, QuestMilestones)
};

// `TitleFormat` is the localisation key of the title, with "{0}" for the milestone value.
struct DF_AchievementCategory {
  int32_t Id = 0;
  std::string Name;
  std::string TitleFormat;
  PALVEX_JSON_FIELDS(DF_AchievementCategory, Id, Name, TitleFormat)
};
struct DF_AchievementCategoryWrap {
  std::vector<DF_AchievementCategory> AchieveCategories;
  PALVEX_JSON_FIELDS(DF_AchievementCategoryWrap, AchieveCategories)
};

// The milestone ladder of a category: each range holds the values From, From + Step, ... up to To.
struct DF_AchieveMilestoneRange {
  struct MilestoneRange {
    int32_t Id = 0;
    int32_t From = 0;
    int32_t To = 0;
    int32_t Step = 0;
    PALVEX_JSON_FIELDS(MilestoneRange, Id, From, To, Step)
  };
  int32_t AchieveCategoryId = 0;
  std::vector<MilestoneRange> MilestoneRanges;
  PALVEX_JSON_FIELDS(DF_AchieveMilestoneRange, AchieveCategoryId, MilestoneRanges)
};
struct DF_AchieveMilestoneRangeWrap {
  std::vector<DF_AchieveMilestoneRange> AchieveMilestoneRanges;
  PALVEX_JSON_FIELDS(DF_AchieveMilestoneRangeWrap, AchieveMilestoneRanges)
};

// The goods granted for each milestone of a range.
struct DF_AchievementRewardResource {
  int32_t AchieveMilestoneRangeId = 0;
  Reward Goods;
  PALVEX_JSON_FIELDS(DF_AchievementRewardResource, AchieveMilestoneRangeId, Goods)
};
struct DF_AchievementRewardResourceWrap {
  std::vector<DF_AchievementRewardResource> AchieveRankRewards;
  PALVEX_JSON_FIELDS(DF_AchievementRewardResourceWrap, AchieveRankRewards)
};

}  // namespace Palvex::GameData::Data

namespace Palvex::GameData::Tables {

PALVEX_TABLE_DICTIONARY(Quest, "QuestTask", DF_QuestTask, DF_QuestWrap, QuestTasks, Id)
PALVEX_TABLE_DICTIONARY(Quest, "QuestMilestone", DF_QuestMilestone, DF_QuestMilestoneWrap, QuestMilestones, Id)
PALVEX_TABLE_DICTIONARY(Quest, "AchieveCategory", DF_AchievementCategory, DF_AchievementCategoryWrap,
                        AchieveCategories, Id)
PALVEX_TABLE_DICTIONARY(Quest, "AchieveMilestoneRange", DF_AchieveMilestoneRange, DF_AchieveMilestoneRangeWrap,
                        AchieveMilestoneRanges, AchieveCategoryId)
PALVEX_TABLE_DICTIONARY(Quest, "AchieveRewardResource", DF_AchievementRewardResource,
                        DF_AchievementRewardResourceWrap, AchieveRankRewards, AchieveMilestoneRangeId)

using QuestTables = TableList<Data::DF_QuestTask, Data::DF_QuestMilestone, Data::DF_AchievementCategory,
                              Data::DF_AchieveMilestoneRange, Data::DF_AchievementRewardResource>;

}  // namespace Palvex::GameData::Tables
