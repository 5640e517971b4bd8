#include "gamedata/managers/resource_manager.h"

#include "gamedata/tables/table_loader.h"

namespace Palvex::GameData {

engine::Task<void> ResourceManager::LoadDatabaseData() {
  return Tables::LoadTables(Tables::ResourceTables{}, [this](auto table) { Store(std::move(table)); });
}

}  // namespace Palvex::GameData
