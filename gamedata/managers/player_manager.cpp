#include "gamedata/managers/player_manager.h"

#include "gamedata/tables/table_loader.h"

namespace Palvex::GameData {

engine::Task<void> PlayerManager::LoadDatabaseData() {
  return Tables::LoadTables(Tables::PlayerTables{}, [this](auto table) { Store(std::move(table)); });
}

}  // namespace Palvex::GameData
