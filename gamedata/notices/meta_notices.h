// The notices of the home hub's and the meta screens' red dots and of two guards (opening a
// chest, claiming the daily reward):
//   ChestOpenNotice     the player holds the chest row's KeysToUnlock keys (Key, sub-kind 0),
//                       else "You don't have enough {0}" naming the key; the owned-chest id only
//                       travels with it for the caller
//   GridChestNotice     first drops every owned chest whose countdown has run out (a change of
//                       the player's chests made by the check itself), then passes when one of
//                       the remaining chests, in list order, can be opened
//   MailsNotice         an unread plain-text mail or an unclaimed mail with a reward (read or
//                       not); mails of other types never count
//   DailyRewardNotice   today's entry (the first whose DayInCycle is the cycle's day) unclaimed;
//                       claimed: "No more rewards for you to claim now"; no entry for today
//                       (none held at all, for one): a failure without a message
//   DailyQuestNotice    an unclaimed quest of the cycle whose actions reach its row's Actions,
//                       else an unclaimed milestone whose row's Points the cycle's points reach
//   AchievementNotice   an achievement category that can claim its next milestone (none while
//                       the categories are not built)
//   QuestNotice         the daily quests, else the achievements
//   ArenaRewardNotice   an arena rank reward (rank 1 or better) not yet claimed
//   ArenaNotice         the arena reward
// All but the two guards fail without a message.
#pragma once

#include <cstdint>

#include "gamedata/notices/notice.h"

namespace Palvex::GUI::Common::Notice {

class ChestOpenNotice : public INotice {
 public:
  // The chest is set later (SetData); checking before raises ArgumentException.
  ChestOpenNotice() = default;
  ChestOpenNotice(int32_t chestId, int32_t ownedChestId) : chestId(chestId), ownedChestId(ownedChestId) {}
  void SetData(int32_t chestIdValue, int32_t ownedChestIdValue) {
    chestId = chestIdValue;
    ownedChestId = ownedChestIdValue;
  }
  // The chest table id and the owned chest this notice is about.
  int32_t ChestId() const { return chestId; }
  int32_t OwnedChestId() const { return ownedChestId; }
  NoticeResult CheckHaveNotice() const override;

 private:
  int32_t chestId = 0;
  int32_t ownedChestId = 0;
};

class GridChestNotice : public INotice {
 public:
  NoticeResult CheckHaveNotice() const override;
};

class MailsNotice : public INotice {
 public:
  NoticeResult CheckHaveNotice() const override;
};

class DailyRewardNotice : public INotice {
 public:
  NoticeResult CheckHaveNotice() const override;
};

class DailyQuestNotice : public INotice {
 public:
  NoticeResult CheckHaveNotice() const override;
};

class AchievementNotice : public INotice {
 public:
  NoticeResult CheckHaveNotice() const override;
};

class QuestNotice : public INotice {
 public:
  NoticeResult CheckHaveNotice() const override;
};

class ArenaRewardNotice : public INotice {
 public:
  NoticeResult CheckHaveNotice() const override;
};

class ArenaNotice : public INotice {
 public:
  NoticeResult CheckHaveNotice() const override;
};

}  // namespace Palvex::GUI::Common::Notice
