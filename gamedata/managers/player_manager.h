// PlayerManager: the player's own record and the player-level table.
#pragma once

#include <string_view>
#include <vector>

#include "gamedata/data/player.h"
#include "gamedata/managers/data_manager.h"
#include "gamedata/tables/player_tables.h"

namespace Palvex::GameData {

class PlayerManager : public BaseDataManager {
 public:
  explicit PlayerManager(SaveLoadDisk::ISaveLoad& saveLoadManager) : BaseDataManager(saveLoadManager) {}

  // Zeroed at creation; filled from the server at every login, never saved.
  Data::Player PlayerInfo;

  static constexpr std::string_view PlayerLevelUpExpJson = Tables::Table<Data::DF_PlayerLevelUpExp>::Address;

  engine::Task<void> LoadDatabaseData() override;

  // File order.
  const std::vector<Data::DF_PlayerLevelUpExp>& DF_PlayerLevelUpExps() const { return playerLevelUpExps_; }

 private:
  void Store(std::vector<Data::DF_PlayerLevelUpExp> rows) { playerLevelUpExps_ = std::move(rows); }

  std::vector<Data::DF_PlayerLevelUpExp> playerLevelUpExps_;
};

}  // namespace Palvex::GameData
