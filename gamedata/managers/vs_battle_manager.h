// VSBattleManager: the six arena, challenge and boss-castle tables and the squad-battle auto-mode
// preference ("Cache/VSBattle.json.bytes").
#pragma once

#include <cstdint>
#include <string_view>

#include "gamedata/core/dictionary.h"
#include "gamedata/data/vs_battle.h"
#include "gamedata/managers/data_manager.h"
#include "gamedata/tables/vs_battle_tables.h"

namespace Palvex::GameData {

class VSBattleManager : public BaseDataManager {
 public:
  static constexpr std::string_view ArenaRankTierJson = Tables::Table<Data::DF_ArenaRankTier>::Address;
  static constexpr std::string_view ArenaRewardResourceJson = Tables::Table<Data::DF_ArenaRankReward>::Address;
  static constexpr std::string_view ChallengeJson = Tables::Table<Data::DF_Challenge>::Address;
  static constexpr std::string_view ChallengeMonsterJson = Tables::Table<Data::DF_ChallengeMonster>::Address;
  static constexpr std::string_view BossCastlesJson = Tables::Table<Data::DF_BossCastle>::Address;
  static constexpr std::string_view BossCastleMonstersJson = Tables::Table<Data::DF_BossCastleMonster>::Address;
  static constexpr std::string_view VSBattleDataFile = "Cache/VSBattle.json.bytes";

  explicit VSBattleManager(SaveLoadDisk::ISaveLoad& saveLoadManager) : BaseDataManager(saveLoadManager) {}

  void RemoveDiskCache() override;
  // The file's record; without it, auto off, saved at once.
  engine::Task<void> LoadCacheFromDisk() override;
  engine::Task<void> LoadDatabaseData() override;
  void SaveVSBattleDataToDisk();

  // The tables, enumerating in file order.
  const ReadOnlyDictionary<int32_t, Data::DF_ArenaRankTier>& DF_ArenaRankTiers() const { return arenaRankTiers_; }
  // By ArenaRankTierId.
  const ReadOnlyDictionary<int32_t, Data::DF_ArenaRankReward>& DF_ArenaRankRewards() const {
    return arenaRankRewards_;
  }
  const ReadOnlyDictionary<int32_t, Data::DF_Challenge>& DF_Challenges() const { return challenges_; }
  // By ChallengeId.
  const ReadOnlyDictionary<int32_t, Data::DF_ChallengeMonster>& DF_ChallengeMonsters() const {
    return challengeMonsters_;
  }
  const ReadOnlyDictionary<int32_t, Data::DF_BossCastle>& DF_BossCastles() const { return bossCastles_; }
  // By BossCastleId.
  const ReadOnlyDictionary<int32_t, Data::DF_BossCastleMonster>& DF_BossCastleMonsters() const {
    return bossCastleMonsters_;
  }

  // Auto-mode preference, cached.
  Data::VSBattleData VSBattleData;

 private:
  void Store(ReadOnlyDictionary<int32_t, Data::DF_ArenaRankTier> t) { arenaRankTiers_ = std::move(t); }
  void Store(ReadOnlyDictionary<int32_t, Data::DF_ArenaRankReward> t) { arenaRankRewards_ = std::move(t); }
  void Store(ReadOnlyDictionary<int32_t, Data::DF_Challenge> t) { challenges_ = std::move(t); }
  void Store(ReadOnlyDictionary<int32_t, Data::DF_ChallengeMonster> t) { challengeMonsters_ = std::move(t); }
  void Store(ReadOnlyDictionary<int32_t, Data::DF_BossCastle> t) { bossCastles_ = std::move(t); }
  void Store(ReadOnlyDictionary<int32_t, Data::DF_BossCastleMonster> t) { bossCastleMonsters_ = std::move(t); }

  ReadOnlyDictionary<int32_t, Data::DF_ArenaRankTier> arenaRankTiers_;
  ReadOnlyDictionary<int32_t, Data::DF_ArenaRankReward> arenaRankRewards_;
  ReadOnlyDictionary<int32_t, Data::DF_Challenge> challenges_;
  ReadOnlyDictionary<int32_t, Data::DF_ChallengeMonster> challengeMonsters_;
  ReadOnlyDictionary<int32_t, Data::DF_BossCastle> bossCastles_;
  ReadOnlyDictionary<int32_t, Data::DF_BossCastleMonster> bossCastleMonsters_;
};

}  // namespace Palvex::GameData
