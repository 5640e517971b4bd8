// DailyRewardManager: the current daily-reward cycle and its rewards in
// "Cache/DailyReward.json.bytes".
#pragma once

#include <string_view>
#include <vector>

#include "gamedata/data/setting_mail_daily_reward.h"
#include "gamedata/managers/data_manager.h"

namespace Palvex::GameData {

class DailyRewardManager : public BaseDataManager {
 public:
  static constexpr std::string_view CacheFileName = "Cache/DailyReward.json.bytes";

  explicit DailyRewardManager(SaveLoadDisk::ISaveLoad& saveLoadManager) : BaseDataManager(saveLoadManager) {}

  void RemoveDiskCache() override;
  // The file's cycle and rewards; without a file the cycle becomes 0, day 0, and the reward list
  // stays as it is (the next daily-reward loader sees a new cycle and replaces it). Nothing is saved.
  engine::Task<void> LoadCacheFromDisk() override;
  // Writes CycleInfo and DailyRewards as DailyRewardWarp.
  void SaveToDisk() override;

  Data::DailyRewardCycleInfo CycleInfo;
  // Day 1 first.
  std::vector<Data::DailyReward> DailyRewards;
};

}  // namespace Palvex::GameData
