// SystemConfigManager: the game's tunable values by name and the player level at which each
// gated feature opens (tables "SystemConfig" and "FeatureUnlock").
#pragma once

#include <string_view>
#include <vector>

#include "gamedata/managers/data_manager.h"
#include "gamedata/tables/system_config_tables.h"

namespace Palvex::GameData {

class SystemConfigManager : public BaseDataManager {
 public:
  static constexpr std::string_view SystemConfigJson = Tables::Table<Data::DF_SystemConfig>::Address;
  static constexpr std::string_view FeatureUnlockJson = Tables::Table<Data::DF_FeatureUnlock>::Address;

  explicit SystemConfigManager(SaveLoadDisk::ISaveLoad& saveLoadManager) : BaseDataManager(saveLoadManager) {}

  // "SystemConfig", then "FeatureUnlock".
  engine::Task<void> LoadDatabaseData() override;

  // File order.
  const std::vector<Data::DF_SystemConfig>& DF_SystemConfigs() const { return systemConfigs_; }
  const std::vector<Data::DF_FeatureUnlock>& DF_FeatureUnlocks() const { return featureUnlocks_; }

 private:
  void Store(std::vector<Data::DF_SystemConfig> rows) { systemConfigs_ = std::move(rows); }
  void Store(std::vector<Data::DF_FeatureUnlock> rows) { featureUnlocks_ = std::move(rows); }

  std::vector<Data::DF_SystemConfig> systemConfigs_;
  std::vector<Data::DF_FeatureUnlock> featureUnlocks_;
};

}  // namespace Palvex::GameData
