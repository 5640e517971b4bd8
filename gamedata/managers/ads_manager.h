// AdsManager: the advert chain ("Cache/AdsViewChainReward.json.bytes") and the two tables of the
// boss-castle tickets and keys an advert is worth by player level.
//
// The two amount rolls only answer a number: they credit nothing. Rewarded goods come only from
// the server's answers, which the advert client applies.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "gamedata/data/ads.h"
#include "gamedata/managers/data_manager.h"

// The rows of the manager's tables are declared here only: a unit that reads them includes
// gamedata/tables/ads_tables.h.
namespace Palvex::GameData::Data {
struct DF_AdsKeyLootFightReward;
struct DF_AdsTicketBossCastleReward;
}  // namespace Palvex::GameData::Data

namespace Palvex::GameData {

class AdsManager : public BaseDataManager {
 public:
  static constexpr std::string_view AdsViewChainRewardFile = "Cache/AdsViewChainReward.json.bytes";
  static const std::string_view AdsTicketBossCastleRewardJson;
  static const std::string_view AdsKeyLootFightRewardJson;

  explicit AdsManager(SaveLoadDisk::ISaveLoad& saveLoadManager);
  ~AdsManager() override;

  void RemoveDiskCache() override;
  // Reads the chain file and hands the result to LoadAdsViewChainFromCache.
  engine::Task<void> LoadCacheFromDisk() override;
  // Boss-castle tickets first, then keys.
  engine::Task<void> LoadDatabaseData() override;

  // (found, record) of the read: the record when found, else a new empty chain (cycle 0, no rows,
  // zero countdown). Nothing is saved.
  void LoadAdsViewChainFromCache(std::pair<bool, Data::AdsViewChainReward> data);
  void SaveAdsViewChainToDisk();

  // A random amount for the player's level (PlayerManager::PlayerInfo.Level) from the first row,
  // in file order, whose levels hold it: from AmountMinFormula (inclusive) to AmountMaxFormula
  // (exclusive), the minimum when both are equal, drawn from the shared generator.
  // IndexOutOfRangeException when no row holds the level.
  int32_t GetNumTicketBossCastleReward() const;
  int32_t GetNumKeyLootFightReward() const;

  Data::AdsViewChainReward AdsViewChainReward;

  // The tables, in file order.
  const std::vector<Data::DF_AdsTicketBossCastleReward>& DF_AdsTicketBossCastleRewards() const {
    return ticketBossCastleRewards_;
  }
  const std::vector<Data::DF_AdsKeyLootFightReward>& DF_AdsKeyLootFightRewards() const { return keyLootFightRewards_; }

 private:
  void Store(std::vector<Data::DF_AdsTicketBossCastleReward> t);
  void Store(std::vector<Data::DF_AdsKeyLootFightReward> t);

  std::vector<Data::DF_AdsTicketBossCastleReward> ticketBossCastleRewards_;
  std::vector<Data::DF_AdsKeyLootFightReward> keyLootFightRewards_;
};

}  // namespace Palvex::GameData
