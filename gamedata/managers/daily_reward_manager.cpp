/*
 * Moves the reward cycle and its reward list between memory and a single cache record.
 */
#include "gamedata/managers/daily_reward_manager.h"

#include <string>
#include <utility>

namespace Palvex::GameData {

void DailyRewardManager::RemoveDiskCache() { SaveLoadManager.RemoveFile(CacheFileName); }

engine::Task<void> DailyRewardManager::LoadCacheFromDisk() {
  auto [found, wrap] = co_await TryLoadCacheFromDisk<Data::DailyRewardWarp>(std::string(CacheFileName));
  if (found) {
    // Both members are taken from the same record, so the list in memory belongs to the cycle
    // beside it.
    CycleInfo = wrap.CycleInfo;
    DailyRewards = std::move(wrap.DailyRewards);
  } else {
    CycleInfo = Data::DailyRewardCycleInfo{0, 0};
  }
}

void DailyRewardManager::SaveToDisk() {
  SaveLoadManager.SaveAESToFile(Data::DailyRewardWarp{CycleInfo, DailyRewards}, CacheFileName);
}

}  // namespace Palvex::GameData
