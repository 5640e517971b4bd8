// SystemConfigManager: the game's tunable values by name and the player level at which each
// gated feature opens (tables "SystemConfig" and "FeatureUnlock"), with the feature checks
// against the player's level.
//
// A value is the first row of its name in file order (exact, case-sensitive), converted as the
// caller asks: an int32 parsed from decimal text (surrounding blanks and a sign allowed; other
// text raises FormatException, a number beyond int32 OverflowException), or the text itself. A
// missing name raises KeyNotFoundException "SystemConfig not have key " + key; a feature without
// a row raises IndexOutOfRangeException.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "gamedata/core/define.h"
#include "gamedata/managers/data_manager.h"

// The rows of the manager's tables are declared here only: a unit that reads them includes
// gamedata/tables/system_config_tables.h.
namespace Palvex::GameData::Data {
struct DF_FeatureUnlock;
struct DF_SystemConfig;
}  // namespace Palvex::GameData::Data

namespace Palvex::GameData {

class SystemConfigManager : public BaseDataManager {
 public:
  static const std::string_view SystemConfigJson;
  static const std::string_view FeatureUnlockJson;

  explicit SystemConfigManager(SaveLoadDisk::ISaveLoad& saveLoadManager);
  ~SystemConfigManager() override;

  // "SystemConfig", then "FeatureUnlock".
  engine::Task<void> LoadDatabaseData() override;

  // File order.
  const std::vector<Data::DF_SystemConfig>& DF_SystemConfigs() const { return systemConfigs_; }
  const std::vector<Data::DF_FeatureUnlock>& DF_FeatureUnlocks() const { return featureUnlocks_; }

  // T is int32_t or std::string.
  template <class T>
  T GetSystemConfigValueByKey(std::string_view key) const {
    static_assert(std::is_same_v<T, int32_t> || std::is_same_v<T, std::string>, "configuration values are int32 or text");
    if constexpr (std::is_same_v<T, int32_t>) {
      return ParseInt32(ValueText(key));
    } else {
      return ValueText(key);
    }
  }

  // A copy of the first row of the feature.
  Data::DF_FeatureUnlock GetDF_FeatureUnlock(int32_t id) const;
  // Whether the player's level reaches the feature's LevelToUnlock.
  bool IsUnlockFeature(Define::FeatureUnlock feature) const;
  // Whether a level change from `prevLevel` to `currentLevel` opened the feature:
  // prevLevel < LevelToUnlock <= currentLevel.
  bool IsLevelUpCrossFeature(int32_t prevLevel, int32_t currentLevel, Define::FeatureUnlock feature) const;

  // The standard int32 reading of a decimal text.
  static int32_t ParseInt32(std::string_view text);

 private:
  const std::string& ValueText(std::string_view key) const;

  void Store(std::vector<Data::DF_SystemConfig> rows);
  void Store(std::vector<Data::DF_FeatureUnlock> rows);

  std::vector<Data::DF_SystemConfig> systemConfigs_;
  std::vector<Data::DF_FeatureUnlock> featureUnlocks_;
};

}  // namespace Palvex::GameData
