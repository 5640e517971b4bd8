/*
 * Loads the player-level table and works out the experience a level needs by evaluating the
 * formula of the row whose range holds it. The table must be loaded before the first query, and
 * the highest level allowed comes from the system configuration.
 */
#include "gamedata/managers/player_manager.h"

#include "engine/base/exceptions.h"
#include "foundation/common/helper.h"
#include "foundation/common/narrowing.h"
#include "gamedata/core/data_root.h"
#include "gamedata/managers/cost_rules.h"
#include "gamedata/managers/system_config_manager.h"
#include "gamedata/tables/player_tables.h"
#include "gamedata/tables/table_loader.h"

namespace Palvex::GameData {

const std::string_view PlayerManager::PlayerLevelUpExpJson = Tables::Table<Data::DF_PlayerLevelUpExp>::Address;

PlayerManager::PlayerManager(SaveLoadDisk::ISaveLoad& saveLoadManager) : BaseDataManager(saveLoadManager) {}
// Defined here because destroying the row vector needs the complete row type, which the header
// only declares.
PlayerManager::~PlayerManager() = default;

void PlayerManager::Store(std::vector<Data::DF_PlayerLevelUpExp> rows) { playerLevelUpExps_ = std::move(rows); }

engine::Task<void> PlayerManager::LoadDatabaseData() {
  return Tables::LoadTables(Tables::PlayerTables{}, [this](auto table) { Store(std::move(table)); });
}

int32_t PlayerManager::GetEXPNeedToLevelUp(int32_t levelReach) const {
  // The maximum itself is allowed: with a maximum of 60, level 60 passes and 61 raises.
  if (Root::SystemConfigMng().GetSystemConfigValueByKey<int32_t>("MaxPlayerLevel") < levelReach) {
    throw engine::ArgumentOutOfRangeException("", "Player level > maximum Player level");
  }
  using Row = Data::DF_PlayerLevelUpExp;
  const Row& row = Costs::RowInRange(playerLevelUpExps_, levelReach, &Row::MinLevel, &Row::MaxLevel);
  return Common::TruncateToInt32ThroughFloat(
      Common::Helper::EvaluationString(row.AmountByLevelFormula, {{"level", double(levelReach)}}));
}

}  // namespace Palvex::GameData
