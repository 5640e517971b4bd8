// Tables of the advert manager: by player level, the range of boss-castle tickets and of keys an
// advert is worth.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/platform/json.h"
#include "gamedata/tables/table.h"

namespace Palvex::GameData::Data {

// Player levels `PlayerLevelFrom` to `PlayerLevelTo` (inclusive) draw an amount from
// `AmountMinFormula` (inclusive) to `AmountMaxFormula` (exclusive); both are plain integers.
struct DF_AdsTicketBossCastleReward {
  int32_t PlayerLevelFrom = 0;
  int32_t PlayerLevelTo = 0;
  int32_t AmountMinFormula = 0;
  int32_t AmountMaxFormula = 0;
  PALVEX_JSON_FIELDS(DF_AdsTicketBossCastleReward, PlayerLevelFrom, PlayerLevelTo, AmountMinFormula, AmountMaxFormula)
};
struct DF_AdsTicketBossCastleRewardWrap {
  std::vector<DF_AdsTicketBossCastleReward> AdsTicketBossCastleRewards;
  PALVEX_JSON_FIELDS(DF_AdsTicketBossCastleRewardWrap, AdsTicketBossCastleRewards)
};

struct DF_AdsKeyLootFightReward {
  int32_t PlayerLevelFrom = 0;
  int32_t PlayerLevelTo = 0;
  int32_t AmountMinFormula = 0;
  int32_t AmountMaxFormula = 0;
  PALVEX_JSON_FIELDS(DF_AdsKeyLootFightReward, PlayerLevelFrom, PlayerLevelTo, AmountMinFormula, AmountMaxFormula)
};
struct DF_AdsKeyLootFightRewardWrap {
  std::vector<DF_AdsKeyLootFightReward> AdsKeyLootFightRewards;
  PALVEX_JSON_FIELDS(DF_AdsKeyLootFightRewardWrap, AdsKeyLootFightRewards)
};

}  // namespace Palvex::GameData::Data

namespace Palvex::GameData::Tables {

PALVEX_TABLE_ARRAY(Ads, "AdsTicketBossCastleReward", DF_AdsTicketBossCastleReward, DF_AdsTicketBossCastleRewardWrap,
                   AdsTicketBossCastleRewards, "")
PALVEX_TABLE_ARRAY(Ads, "AdsKeyLootFightReward", DF_AdsKeyLootFightReward, DF_AdsKeyLootFightRewardWrap,
                   AdsKeyLootFightRewards, "")

using AdsTables = TableList<Data::DF_AdsTicketBossCastleReward, Data::DF_AdsKeyLootFightReward>;

}  // namespace Palvex::GameData::Tables
