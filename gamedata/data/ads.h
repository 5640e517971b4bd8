// Records of the advert chain: a server-run cycle of rows, each granting a reward for watching a
// rewarded video, one row after the other.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/platform/json.h"
#include "foundation/common/time_countdown.h"
#include "gamedata/core/goods.h"

namespace Palvex::GameData::Data {

struct AdsViewChainRewardRow {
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
