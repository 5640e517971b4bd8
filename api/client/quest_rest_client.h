// QuestRestClient: the client of the daily quests and the achievements, which the server keeps
// under "reward/": the cycle read and its two claims (a quest's points, a milestone's goods), the
// achievement read and the claim of a category's milestone.
//
// Every operation sends one request on the base client's road, changes local state only on status
// 200, and completes with the Response as received. A 400 with code 208 (ExpiredDailyQuestCycle:
// the cycle has ended) shows no error toast, so the daily-quest screen can read the cycle again
// silently; it is still reported as a server bug and still raises the input blocker.
//
// What a 200 reply changes (QuestManager through LocalDataManager):
//  - the cycle read merges the server's cycle (QuestManager::MergeDataWithServer; nothing saved);
//  - a task claim marks the quest the reply names claimed and credits the reply's points, then
//    saves the cycle;
//  - a milestone claim adds the claimed resources and gears, marks the milestone the reply names
//    claimed and saves the cycle; goods that fail to convert fail the operation before anything
//    changes;
//  - a claim the server granted is never lost: when the cycle does not hold the quest or milestone
//    the reply names (it has moved on since it was read), the claim's goods stay added and the
//    cycle is read again on the same client (the read's merge, then a save); a read that is refused
//    or does not fit the held cycle leaves the cycle as it was, is logged, and the claim still
//    completes with its 200;
//  - the achievement read builds the categories once per account (MergeDataWithServer);
//  - an achievement claim adds the claimed resources and gears, then moves the category named in
//    the request on when `milestone` is its next milestone.
// Claimed chests are not credited by these claims. Stateless; the caller keeps the client alive
// until its calls complete (or holds it in a std::shared_ptr). Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/task.h"
#include "gamedata/messages/shop_mail_reward.h"
#include "net/client/palvex_base_rest_client.h"

namespace Palvex::RestClient {

class QuestRestClient : public PalvexBaseRestClient {
 public:
  template <class T>
  using Result = Kordan::RestClient::Response<T>;

  static constexpr const char* UrlGetDailyQuestCycle = "reward/get_daily_quest_cycle";
  static constexpr const char* UrlClaimDailyQuestTask = "reward/claim_daily_quest_task";
  static constexpr const char* UrlClaimDailyQuestReward = "reward/claim_daily_quest_reward";
  static constexpr const char* UrlGetAchievementClaim = "reward/get_achieve_claims";
  static constexpr const char* UrlClaimAchievementMilestone = "reward/claim_achieve_milestone";

  // 208 ExpiredDailyQuestCycle.
  static const std::vector<int32_t> IgnoreCodeToAlertOnUI;

  QuestRestClient() = default;

  const std::vector<int32_t>& GetErrorCodeIgnoreToAlertOnUI() const override { return IgnoreCodeToAlertOnUI; }

  engine::Task<Result<Response::DailyQuestCycleStatus>> GetDailyQuestCycleStatus();
  engine::Task<Result<Response::ClaimQuestTask>> ClaimQuestTask(int32_t cycleNumber, int32_t questTaskId);
  engine::Task<Result<Response::ClaimQuestReward>> ClaimQuestReward(int32_t cycleNumber, int32_t questMilestoneId);
  engine::Task<Result<Response::AchievementClaimInfo>> GetAchievementClaimInfo();
  engine::Task<Result<Response::ClaimAchievementMilestone>> ClaimAchievementMilestone(int32_t achievementCategoryId,
                                                                                      int32_t milestone);

 private:
  // The cycle read again after a granted claim it no longer fits; never raises.
  engine::Task<void> ReadCycleAfterClaim();
};

}  // namespace Palvex::RestClient
