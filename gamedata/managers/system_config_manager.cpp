#include "gamedata/managers/system_config_manager.h"

#include "gamedata/tables/table_loader.h"

namespace Palvex::GameData {

engine::Task<void> SystemConfigManager::LoadDatabaseData() {
  return Tables::LoadTables(Tables::SystemConfigTables{}, [this](auto table) { Store(std::move(table)); });
}

}  // namespace Palvex::GameData
