#include "gamedata/managers/vs_battle_manager.h"

#include <string>
#include <utility>

#include "gamedata/tables/table_loader.h"

namespace Palvex::GameData {

void VSBattleManager::RemoveDiskCache() { SaveLoadManager.RemoveFile(VSBattleDataFile); }

engine::Task<void> VSBattleManager::LoadCacheFromDisk() {
  auto [found, data] = co_await TryLoadCacheFromDisk<Data::VSBattleData>(std::string(VSBattleDataFile));
  if (found) {
    VSBattleData = data;
    co_return;
  }
  VSBattleData = Data::VSBattleData(false);
  SaveVSBattleDataToDisk();
}

engine::Task<void> VSBattleManager::LoadDatabaseData() {
  return Tables::LoadTables(Tables::VSBattleTables{}, [this](auto table) { Store(std::move(table)); });
}

void VSBattleManager::SaveVSBattleDataToDisk() { SaveLoadManager.SaveAESToFile(VSBattleData, VSBattleDataFile); }

}  // namespace Palvex::GameData
