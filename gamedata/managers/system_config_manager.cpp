/*
 * Keeps two tables in memory, one of named text values and one of unlock levels, and answers
 * lookups by scanning them from the front. LoadDatabaseData must have finished before the lookups
 * can succeed, since they raise an error on an empty table. Numeric values go from ValueText
 * through ParseInt32 at each request, so a malformed value shows up when it is asked for and not
 * when the table loads.
 */
#include "gamedata/managers/system_config_manager.h"

#include <limits>

#include "engine/base/exceptions.h"
#include "gamedata/core/data_root.h"
#include "gamedata/managers/player_manager.h"
#include "gamedata/tables/system_config_tables.h"
#include "gamedata/tables/table_loader.h"

namespace Palvex::GameData {

const std::string_view SystemConfigManager::SystemConfigJson = Tables::Table<Data::DF_SystemConfig>::Address;
const std::string_view SystemConfigManager::FeatureUnlockJson = Tables::Table<Data::DF_FeatureUnlock>::Address;

SystemConfigManager::SystemConfigManager(SaveLoadDisk::ISaveLoad& saveLoadManager) : BaseDataManager(saveLoadManager) {}
// Defined here because the header only forward-declares the row types, and destroying the vectors
// needs them complete.
SystemConfigManager::~SystemConfigManager() = default;

void SystemConfigManager::Store(std::vector<Data::DF_SystemConfig> rows) { systemConfigs_ = std::move(rows); }
void SystemConfigManager::Store(std::vector<Data::DF_FeatureUnlock> rows) { featureUnlocks_ = std::move(rows); }

engine::Task<void> SystemConfigManager::LoadDatabaseData() {
  // The overload of Store is chosen by the row type of each table. The callback holds this, so the
  // manager must outlive the task.
  return Tables::LoadTables(Tables::SystemConfigTables{}, [this](auto table) { Store(std::move(table)); });
}

// The reference points into the table and stays valid only until the rows are replaced.
const std::string& SystemConfigManager::ValueText(std::string_view key) const {
  for (const auto& row : systemConfigs_) {
    if (row.Name == key) return row.Value;
  }
  throw engine::KeyNotFoundException("SystemConfig not have key " + std::string(key));
}

int32_t SystemConfigManager::ParseInt32(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Catches empty text, text of blanks only and a sign with nothing after it.
  if (text.empty()) throw engine::FormatException("Input string was not in a correct format.");
  int64_t value = 0;
  bool overflow = false;
  for (char c : text) {
    if (c < '0' || c > '9') throw engine::FormatException("Input string was not in a correct format.");
    // After an overflow the digits are no longer added up, but the scan goes on, so 99999999999x
    // is reported as a format error and not as an overflow.
    if (!overflow) {
      value = value * 10 + (c - '0');
      // The limit is one above the int32 maximum because the sign is applied later: -2147483648
      // must pass, while 2147483648 without a sign is refused by the range check below.
      overflow = value > int64_t{std::numeric_limits<int32_t>::max()} + 1;
    }
  }
  if (negative) value = -value;
  if (overflow || value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min()) {
    throw engine::OverflowException("Value was either too large or too small for an Int32.");
  }
  return static_cast<int32_t>(value);
}

Data::DF_FeatureUnlock SystemConfigManager::GetDF_FeatureUnlock(int32_t id) const {
  for (const auto& row : featureUnlocks_) {
    if (row.Id == id) return row;
  }
  throw engine::IndexOutOfRangeException();
}

bool SystemConfigManager::IsUnlockFeature(Define::FeatureUnlock feature) const {
  return Root::PlayerMng().PlayerInfo.Level >= GetDF_FeatureUnlock(Define::Id(feature)).LevelToUnlock;
}

bool SystemConfigManager::IsLevelUpCrossFeature(int32_t prevLevel, int32_t currentLevel,
                                                Define::FeatureUnlock feature) const {
  const int32_t level = GetDF_FeatureUnlock(Define::Id(feature)).LevelToUnlock;
  // With an unlock level of 10, going from 9 to 10 or from 8 to 12 gives true, and going from 10
  // to 11 gives false.
  return prevLevel < level && level <= currentLevel;
}

}  // namespace Palvex::GameData
