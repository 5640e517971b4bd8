/*
 * Sends the quest and achievement calls and folds a 200 reply into the shared QuestManager, with
 * claimed goods going to the resource records. Reads are merged by QuestManager itself, while
 * claims post a small JSON record and then mark what was granted. The two daily claims share a
 * fallback: when the held cycle lacks what the reply names, they await a fresh cycle read before
 * completing. Other statuses go back to the caller with local state untouched.
 */
#include "api/client/quest_rest_client.h"

#include <exception>

#include "api/client/granted_goods.h"
#include "engine/core/log.h"
#include "engine/platform/json.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/quest_manager.h"
#include "gamedata/managers/resource_manager.h"

namespace Palvex::RestClient {

namespace {

GameData::QuestManager& Quests() { return GameData::LocalDataManager::Instance()->QuestManager; }

}  // namespace

const std::vector<int32_t> QuestRestClient::IgnoreCodeToAlertOnUI = {
    static_cast<int32_t>(Define::ErrorCode::ExpiredDailyQuestCycle)};

engine::Task<QuestRestClient::Result<Response::DailyQuestCycleStatus>> QuestRestClient::GetDailyQuestCycleStatus() {
  // Held in the coroutine frame, so a client owned by a std::shared_ptr outlives the suspension
  // even if its owner lets go meanwhile.
  auto keep = KeepAlive();
  Result<Response::DailyQuestCycleStatus> response =
      co_await HttpGet<Response::DailyQuestCycleStatus>(UrlGetDailyQuestCycle);
  if (response.HttpStatusCode == 200) Quests().MergeDataWithServer(response.Data);
  co_return response;
}

engine::Task<QuestRestClient::Result<Response::ClaimQuestTask>> QuestRestClient::ClaimQuestTask(int32_t cycleNumber,
                                                                                                int32_t questTaskId) {
  auto keep = KeepAlive();
  Request::ClaimDailyQuestPoint request;
  request.cycle_number = cycleNumber;
  request.quest_task_id = questTaskId;
  Result<Response::ClaimQuestTask> response =
      co_await HttpPost<Response::ClaimQuestTask>(UrlClaimDailyQuestTask, engine::json::ToJson(request));
  if (response.HttpStatusCode == 200) {
    GameData::QuestManager& quests = Quests();
    // The reply's id decides, not the argument, and it is checked after the await because the held
    // cycle may have been replaced while the request was under way. Points are credited only in
    // this branch; otherwise the cycle is left to the new read.
    if (quests.DailyQuestCycle.HoldsQuest(response.Data.quest_task_id)) {
      quests.DailyQuestCycle.ClaimQuestPoints(response.Data.quest_task_id, response.Data.quest_points);
      quests.SaveDailyQuestToDisk();
    } else {
      co_await ReadCycleAfterClaim();
    }
  }
  co_return response;
}

engine::Task<QuestRestClient::Result<Response::ClaimQuestReward>> QuestRestClient::ClaimQuestReward(
    int32_t cycleNumber, int32_t questMilestoneId) {
  auto keep = KeepAlive();
  Request::ClaimDailyQuestReward request;
  request.cycle_number = cycleNumber;
  request.quest_milestone_id = questMilestoneId;
  Result<Response::ClaimQuestReward> response =
      co_await HttpPost<Response::ClaimQuestReward>(UrlClaimDailyQuestReward, engine::json::ToJson(request));
  if (response.HttpStatusCode == 200) {
    GameData::QuestManager& quests = Quests();
    // Conversion can throw, so it comes before the first change; applying is a separate, later
    // step.
    const GrantedGoods goods = GrantedGoods::Claimed(response.Data.claimed_goods);
    const int32_t milestoneId = response.Data.quest_milestone_id;
    // Applied ahead of the milestone check, so the goods are kept whichever branch follows.
    goods.ApplyTo(GameData::LocalDataManager::Instance()->ResourceMng);
    if (quests.DailyQuestCycle.HoldsMilestone(milestoneId)) {
      quests.DailyQuestCycle.ClaimReward(milestoneId);
      quests.SaveDailyQuestToDisk();
    } else {
      co_await ReadCycleAfterClaim();
    }
  }
  co_return response;
}

engine::Task<void> QuestRestClient::ReadCycleAfterClaim() {
  auto keep = KeepAlive();
  engine::Log::Warning("Quests: a granted claim names what the daily cycle does not hold; reading the cycle again");
  // An exception escaping from here would make the caller's granted claim look failed, so it ends
  // in the log.
  try {
    Result<Response::DailyQuestCycleStatus> status = co_await GetDailyQuestCycleStatus();
    // GetDailyQuestCycleStatus has already merged the reply but does not save, so only the save is
    // added here. A refused read does not throw; it just skips this line.
    if (status.HttpStatusCode == 200) Quests().SaveDailyQuestToDisk();
  } catch (const std::exception& e) {
    // The claim stands; the cycle keeps what it held.
    engine::Log::Exception(e);
  }
}

engine::Task<QuestRestClient::Result<Response::AchievementClaimInfo>> QuestRestClient::GetAchievementClaimInfo() {
  auto keep = KeepAlive();
  Result<Response::AchievementClaimInfo> response =
      co_await HttpGet<Response::AchievementClaimInfo>(UrlGetAchievementClaim);
  if (response.HttpStatusCode == 200) Quests().MergeDataWithServer(response.Data);
  co_return response;
}

engine::Task<QuestRestClient::Result<Response::ClaimAchievementMilestone>> QuestRestClient::ClaimAchievementMilestone(
    int32_t achievementCategoryId, int32_t milestone) {
  auto keep = KeepAlive();
  Request::ClaimAchievementMilestone request;
  request.achieve_category_id = achievementCategoryId;
  request.milestone_value = milestone;
  Result<Response::ClaimAchievementMilestone> response =
      co_await HttpPost<Response::ClaimAchievementMilestone>(UrlClaimAchievementMilestone,
                                                             engine::json::ToJson(request));
  if (response.HttpStatusCode == 200) {
    // If the conversion throws, ClaimMilestone below is not reached, so the category does not move
    // on without its goods.
    GrantedGoods::Claimed(response.Data.claimed_goods).ApplyTo(GameData::LocalDataManager::Instance()->ResourceMng);
    // Uses the request's own category and milestone, unlike the daily claims, which follow the ids
    // in the reply.
    Quests().Achievement.ClaimMilestone(achievementCategoryId, milestone);
  }
  co_return response;
}

}  // namespace Palvex::RestClient
