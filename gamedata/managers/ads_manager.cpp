#include "gamedata/managers/ads_manager.h"

#include <string>

#include "gamedata/tables/table_loader.h"

namespace Palvex::GameData {

void AdsManager::RemoveDiskCache() { SaveLoadManager.RemoveFile(AdsViewChainRewardFile); }

engine::Task<void> AdsManager::LoadCacheFromDisk() {
  LoadAdsViewChainFromCache(
      co_await TryLoadCacheFromDisk<Data::AdsViewChainReward>(std::string(AdsViewChainRewardFile)));
}

engine::Task<void> AdsManager::LoadDatabaseData() {
  return Tables::LoadTables(Tables::AdsTables{}, [this](auto table) { Store(std::move(table)); });
}

void AdsManager::LoadAdsViewChainFromCache(std::pair<bool, Data::AdsViewChainReward> data) {
  AdsViewChainReward = data.first ? std::move(data.second) : Data::AdsViewChainReward{};
}

void AdsManager::SaveAdsViewChainToDisk() {
  SaveLoadManager.SaveAESToFile(AdsViewChainReward, AdsViewChainRewardFile);
}

}  // namespace Palvex::GameData
