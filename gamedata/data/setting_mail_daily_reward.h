// Records of the three small caches: the local preferences, the mail list (with its order) and
// the daily-reward cycle.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/json.h"
#include "gamedata/core/goods.h"

namespace Palvex::GameData::Data {

// The root record of "Cache/Setting.json.bytes".
struct Setting {
  bool Music = false;
  bool SoundFx = false;
  // How many times the player declined the rate-the-app prompt.
  int32_t CountClickCancelRateApp = 0;
  // The player accepted the prompt; it is never offered again.
  bool IsClickOKRateApp = false;
  bool operator==(const Setting&) const = default;
  PALVEX_JSON_FIELDS(Setting, Music, SoundFx, CountClickCancelRateApp, IsClickOKRateApp)
};

// `MailTypeId` is a Palvex::Define::MailType value (None 0, PlainText 1, TextAndReward 2). The
// list is ordered newest first, by `Id` descending.
struct Mail {
  int32_t Id = 0;
  std::string Title;
  std::string Excerpt;
  int32_t MailTypeId = 0;
  // As the server sends it.
  std::string PublishTime;
  bool IsRead = false;
  bool IsClaim = false;
  // Empty until the mail is first opened.
  std::string Body;
  // The attached reward has been fetched for display.
  bool IsReview = false;
  // Absent until fetched.
  std::optional<Data::Reward> Reward;
  bool operator==(const Mail&) const = default;
  PALVEX_JSON_FIELDS(Mail, Id, Title, Excerpt, MailTypeId, PublishTime, IsRead, IsClaim, Body, IsReview, Reward)
};

// The order of the mail list, newest first: Compare(x, y) compares y's id with x's, so the
// highest id sorts first. Usable as the comparer of std::sort (equal ids keep no defined order).
struct SortMail {
  int Compare(const Mail& x, const Mail& y) const { return y.Id < x.Id ? -1 : (x.Id < y.Id ? 1 : 0); }
  bool operator()(const Mail& x, const Mail& y) const { return Compare(x, y) < 0; }
};

// The root record of "Cache/Mails.json.bytes".
struct MailListWrap {
  std::vector<Mail> Mails;
  PALVEX_JSON_FIELDS(MailListWrap, Mails)
};

struct DailyRewardCycleInfo {
  // The server's cycle number.
  int32_t CycleNumber = 0;
  // The current day of the cycle, counted from 1.
  int32_t DayInCycle = 0;
  bool operator==(const DailyRewardCycleInfo&) const = default;
  PALVEX_JSON_FIELDS(DailyRewardCycleInfo, CycleNumber, DayInCycle)
};

// One day of the cycle; the entry of day d is at position d - 1.
struct DailyReward {
  int32_t DayInCycle = 0;
  bool IsClaimed = false;
  Data::Reward Reward;
  bool operator==(const DailyReward&) const = default;
  PALVEX_JSON_FIELDS(DailyReward, DayInCycle, IsClaimed, Reward)
};

// The root record of "Cache/DailyReward.json.bytes".
struct DailyRewardWarp {
  DailyRewardCycleInfo CycleInfo;
  std::vector<DailyReward> DailyRewards;
  PALVEX_JSON_FIELDS(DailyRewardWarp, CycleInfo, DailyRewards)
};

}  // namespace Palvex::GameData::Data
