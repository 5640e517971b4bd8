// Tables of the system configuration manager: tunable values by name and the feature gates.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/json.h"
#include "gamedata/tables/table.h"

namespace Palvex::GameData::Data {

// One tunable value: `Value` is an integer in decimal or a formula text.
struct DF_SystemConfig {
  std::string Name;
  std::string Desc;
  std::string Value;
  PALVEX_JSON_FIELDS(DF_SystemConfig, Name, Desc, Value)
};
struct DF_SystemConfigWrap {
  std::vector<DF_SystemConfig> SystemConfigs;
  PALVEX_JSON_FIELDS(DF_SystemConfigWrap, SystemConfigs)
};

// The player level at which a feature (a Palvex::Define::FeatureUnlock value) opens.
struct DF_FeatureUnlock {
  int32_t Id = 0;
  std::string Feature;
  int32_t LevelToUnlock = 0;
  PALVEX_JSON_FIELDS(DF_FeatureUnlock, Id, Feature, LevelToUnlock)
};
struct DF_FeatureUnlockWrap {
  std::vector<DF_FeatureUnlock> FeatureUnlocks;
  PALVEX_JSON_FIELDS(DF_FeatureUnlockWrap, FeatureUnlocks)
};

}  // namespace Palvex::GameData::Data

namespace Palvex::GameData::Tables {

PALVEX_TABLE_ARRAY(SystemConfig, "SystemConfig", DF_SystemConfig, DF_SystemConfigWrap, SystemConfigs, "Name")
PALVEX_TABLE_ARRAY(SystemConfig, "FeatureUnlock", DF_FeatureUnlock, DF_FeatureUnlockWrap, FeatureUnlocks, "Id")

using SystemConfigTables = TableList<Data::DF_SystemConfig, Data::DF_FeatureUnlock>;

}  // namespace Palvex::GameData::Tables
