// PlayerManager: the player's own record and the player-level table, and the experience a level
// needs.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "gamedata/data/player.h"
#include "gamedata/managers/data_manager.h"

// The rows of the manager's tables are declared here only: a unit that reads them includes
// gamedata/tables/player_tables.h.
namespace Palvex::GameData::Data {
struct DF_PlayerLevelUpExp;
}  // namespace Palvex::GameData::Data

namespace Palvex::GameData {

class PlayerManager : public BaseDataManager {
 public:
  explicit PlayerManager(SaveLoadDisk::ISaveLoad& saveLoadManager);
  ~PlayerManager() override;

  // Zeroed at creation; filled from the server at every login, never saved.
  Data::Player PlayerInfo;

  static const std::string_view PlayerLevelUpExpJson;

  engine::Task<void> LoadDatabaseData() override;

  // File order.
  const std::vector<Data::DF_PlayerLevelUpExp>& DF_PlayerLevelUpExps() const { return playerLevelUpExps_; }

  // The EXP needed to reach `levelReach`: the first row holding it, its formula over "level",
  // narrowed to float and cut toward zero. Beyond the configuration's "MaxPlayerLevel":
  // ArgumentOutOfRangeException "Player level > maximum Player level", before the table is
  // searched; no row holding it: IndexOutOfRangeException.
  int32_t GetEXPNeedToLevelUp(int32_t levelReach) const;

 private:
  void Store(std::vector<Data::DF_PlayerLevelUpExp> rows);

  std::vector<Data::DF_PlayerLevelUpExp> playerLevelUpExps_;
};

}  // namespace Palvex::GameData
