/*
 * Restores and saves the advert chain through the shared disk store, and draws random reward
 * amounts from two tables ranged by player level. LoadDatabaseData must complete before an amount
 * is asked for, because both draws search the vectors that Store fills and an empty vector ends in
 * an exception. The chain and the tables are independent, so loading one leaves the other as it
 * was.
 */
#include "gamedata/managers/ads_manager.h"

#include <algorithm>
#include <string>

#include "engine/base/exceptions.h"
#include "engine/math/random.h"
#include "gamedata/core/data_root.h"
#include "gamedata/managers/player_manager.h"
#include "gamedata/tables/ads_tables.h"
#include "gamedata/tables/table_loader.h"

namespace Palvex::GameData {

const std::string_view AdsManager::AdsTicketBossCastleRewardJson =
    Tables::Table<Data::DF_AdsTicketBossCastleReward>::Address;
const std::string_view AdsManager::AdsKeyLootFightRewardJson = Tables::Table<Data::DF_AdsKeyLootFightReward>::Address;

// The constructor and destructor are defined here because the header only forward declares the row
// types, and a vector needs the complete type to destroy its elements.
AdsManager::AdsManager(SaveLoadDisk::ISaveLoad& saveLoadManager) : BaseDataManager(saveLoadManager) {}
AdsManager::~AdsManager() = default;

void AdsManager::Store(std::vector<Data::DF_AdsTicketBossCastleReward> t) { ticketBossCastleRewards_ = std::move(t); }
void AdsManager::Store(std::vector<Data::DF_AdsKeyLootFightReward> t) { keyLootFightRewards_ = std::move(t); }

namespace {

// Both ends of a row's range count: with rows for levels 1 to 10 and 11 to 20, level 10 draws from
// the first and level 11 from the second.
template <class Row>
int32_t RollAmountForPlayerLevel(const std::vector<Row>& rows) {
  const int32_t level = Root::PlayerMng().PlayerInfo.Level;
  auto it = std::find_if(rows.begin(), rows.end(),
                         [&](const Row& r) { return r.PlayerLevelFrom <= level && level <= r.PlayerLevelTo; });
  if (it == rows.end()) throw engine::IndexOutOfRangeException();
  return engine::Random::Range(it->AmountMinFormula, it->AmountMaxFormula);
}

}  // namespace

void AdsManager::RemoveDiskCache() { SaveLoadManager.RemoveFile(AdsViewChainRewardFile); }

engine::Task<void> AdsManager::LoadCacheFromDisk() {
  LoadAdsViewChainFromCache(
      co_await TryLoadCacheFromDisk<Data::AdsViewChainReward>(std::string(AdsViewChainRewardFile)));
}

engine::Task<void> AdsManager::LoadDatabaseData() {
  // The type of each loaded table selects the Store overload, so a table added to AdsTables needs
  // an overload of its own to compile.
  return Tables::LoadTables(Tables::AdsTables{}, [this](auto table) { Store(std::move(table)); });
}

void AdsManager::LoadAdsViewChainFromCache(std::pair<bool, Data::AdsViewChainReward> data) {
  AdsViewChainReward = data.first ? std::move(data.second) : Data::AdsViewChainReward{};
}

int32_t AdsManager::GetNumTicketBossCastleReward() const {
  return RollAmountForPlayerLevel(ticketBossCastleRewards_);
}

int32_t AdsManager::GetNumKeyLootFightReward() const { return RollAmountForPlayerLevel(keyLootFightRewards_); }

// SaveToDisk is not overridden in this class and saves nothing, so a change to the chain has to be
// written through this method.
void AdsManager::SaveAdsViewChainToDisk() {
  SaveLoadManager.SaveAESToFile(AdsViewChainReward, AdsViewChainRewardFile);
}

}  // namespace Palvex::GameData
