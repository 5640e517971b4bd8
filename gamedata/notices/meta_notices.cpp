/*
 * Tells whether chests, mails, the daily reward, quests, achievements or the arena hold something
 * for the player to do. Each check reads the managers' current state through Root and stops at the
 * first thing it finds. GridChestNotice feeds its chests one by one to ChestOpenNotice, while
 * QuestNotice and ArenaNotice pass on the answers of the narrower checks they ask.
 */
#include "gamedata/notices/meta_notices.h"

#include <algorithm>

#include "engine/base/exceptions.h"
#include "foundation/define/locale_string_key.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/daily_reward_manager.h"
#include "gamedata/managers/mail_manager.h"
#include "gamedata/managers/quest_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/managers/vs_battle_manager.h"
#include "gamedata/tables/quest_tables.h"
#include "gamedata/tables/resource_tables.h"

namespace Palvex::GUI::Common::Notice {

namespace {

using Keys = Define::LocaleStringKey;

GameData::LocalDataManager& Root() { return *GameData::LocalDataManager::Instance(); }

}  // namespace

NoticeResult ChestOpenNotice::CheckHaveNotice() const {
  // Id 0 marks a notice whose chest was never set, so no real chest may use it.
  if (chestId == 0) throw engine::ArgumentException("The chest is not set.", "chestId");
  const auto& resources = Root().ResourceMng;
  const int32_t needed = resources.GetDF_Chest(chestId).KeysToUnlock;
  const int32_t keys = Define::Id(Define::Resource::Key);
  // Holding exactly the needed keys is enough: 3 of 3 passes, 2 of 3 fails.
  if (resources.GetOwnedResource(keys, 0).Amount < needed) return NotEnoughResource(keys);
  return NoticeResult(true);
}

NoticeResult GridChestNotice::CheckHaveNotice() const {
  const auto chests = Root().ResourceMng.OwnedChestData;
  // Must run before the loop, so that an expired chest cannot pass and the list does not change
  // while it is walked.
  chests->CheckNRemoveChestsExpired();
  ChestOpenNotice notice;
  for (const auto& chest : chests->ReadOnlyOwnedChests()) {
    notice.SetData(chest.ChestId, chest.OwnedChestId);
    if (NoticeResult result = notice.CheckHaveNotice(); result.Pass) return result;
  }
  return NoticeResult(false);
}

NoticeResult MailsNotice::CheckHaveNotice() const {
  const auto& mails = Root().MailMng.Mails;
  const bool pass = std::any_of(mails.begin(), mails.end(), [](const GameData::Data::Mail& m) {
    return (m.MailTypeId == Define::Id(Define::MailType::TextAndReward) && !m.IsClaim) ||
           (m.MailTypeId == Define::Id(Define::MailType::PlainText) && !m.IsRead);
  });
  return NoticeResult(pass);
}

NoticeResult DailyRewardNotice::CheckHaveNotice() const {
  const auto& daily = Root().DailyRewardMng;
  const auto& rewards = daily.DailyRewards;
  const auto today = std::find_if(rewards.begin(), rewards.end(), [&](const GameData::Data::DailyReward& r) {
    return r.DayInCycle == daily.CycleInfo.DayInCycle;
  });
  // This test guards the dereference below, as find_if gives end() when no entry matches the day.
  if (today == rewards.end()) return NoticeResult(false);
  if (today->IsClaimed) return NoticeResult(false, LocalisedText(Keys::NoMoreRewardsForYouToClaimNow));
  return NoticeResult(true);
}

NoticeResult DailyQuestNotice::CheckHaveNotice() const {
  const auto& quests = Root().QuestManager;
  const auto& cycle = quests.DailyQuestCycle;
  for (const auto& quest : cycle.Quests) {
    // Claimed quests are dropped before the table lookup; reaching or exceeding Actions counts as
    // done.
    if (!quest.IsClaimed && quest.ActionsCompleted >= quests.GetDF_Quest(quest.Id).Actions) return NoticeResult(true);
  }
  for (const auto& milestone : cycle.Milestones) {
    // Every milestone is measured against the same total: 50 points reach milestones at 20 and at
    // 50, so claiming one leaves the other passing.
    if (!milestone.IsClaimed && cycle.TotalPoints >= quests.GetDF_QuestMilestone(milestone.Id).Points) {
      return NoticeResult(true);
    }
  }
  return NoticeResult(false);
}

NoticeResult AchievementNotice::CheckHaveNotice() const {
  const auto& categories = Root().QuestManager.Achievement.AchievementCategories;
  // The categories are tested first because they may be null; an empty list gives no notice.
  const bool pass = categories && std::any_of(categories->begin(), categories->end(),
                                              [](const auto& category) { return category.CanClaim(); });
  return NoticeResult(pass);
}

NoticeResult QuestNotice::CheckHaveNotice() const {
  if (NoticeResult daily = DailyQuestNotice().CheckHaveNotice(); daily.Pass) return daily;
  if (NoticeResult achievements = AchievementNotice().CheckHaveNotice(); achievements.Pass) return achievements;
  return NoticeResult(false);
}

NoticeResult ArenaRewardNotice::CheckHaveNotice() const {
  const auto& status = Root().VSBattleManager.ArenaLeaderboard.RewardClaimStatus;
  // Rank 0 gives no notice, even while IsClaimed is false.
  return NoticeResult(status.RankInfo.Rank >= 1 && !status.IsClaimed);
}

NoticeResult ArenaNotice::CheckHaveNotice() const {
  if (NoticeResult reward = ArenaRewardNotice().CheckHaveNotice(); reward.Pass) return reward;
  return NoticeResult(false);
}

}  // namespace Palvex::GUI::Common::Notice
