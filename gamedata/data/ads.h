// Records of the advert chain: a server-run cycle of rows, each granting a reward for watching a
// rewarded video, one row after the other.
//
// A row is made from the server's row by its explicit conversion, which builds the reward with
// the goods conversions (gear types from the gear table); it is defined with them, in
// convert/convert_data.cpp.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/platform/json.h"
#include "foundation/common/time_countdown.h"
#include "gamedata/core/goods.h"
#include "gamedata/messages/shop_mail_reward.h"

namespace Palvex::GameData::Data {

struct AdsViewChainRewardRow {
  AdsViewChainRewardRow() = default;
  AdsViewChainRewardRow(int32_t row, bool isClaimed, Data::Reward reward)
      : Row(row), IsClaimed(isClaimed), Reward(std::move(reward)) {}
  // `Row` = `row_in_cycle`, `IsClaimed` = `is_claimed`, `Reward` from `reviewed_goods`.
  explicit AdsViewChainRewardRow(const RestClient::Response::AdsViewChainRowInCycle::Item& item);

  // The row's number within the cycle.
  int32_t Row = 0;
  bool IsClaimed = false;
  Data::Reward Reward;
  bool operator==(const AdsViewChainRewardRow&) const = default;
  PALVEX_JSON_FIELDS(AdsViewChainRewardRow, Row, IsClaimed, Reward)
};

// The root record of "Cache/AdsViewChainReward.json.bytes".
struct AdsViewChainReward {
  int32_t CycleNumber = 0;
  // In the server's order.
  std::vector<AdsViewChainRewardRow> Rows;
  // Time until the cycle refreshes; held in memory only (zero after a load from the file).
  Data::TimeCountdown timeCountdown;
  PALVEX_JSON_FIELDS(AdsViewChainReward, CycleNumber, Rows, timeCountdown)
};

}  // namespace Palvex::GameData::Data
