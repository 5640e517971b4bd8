// VSBattleManager: the six arena, challenge and boss-castle tables, the state of each squad-battle
// mode as the server last reported it (arena, loot fight, challenge, boss castle, each with the
// proof material of its running battle), the squad of the loot fights, challenges and boss
// castles, the mode of the next fight, and the auto-mode preference ("Cache/VSBattle.json.bytes",
// the only state written to disk).
//
// Table lookups by key raise KeyNotFoundException for a missing key.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "gamedata/core/define.h"
#include "gamedata/core/dictionary.h"
#include "gamedata/data/vs_battle.h"
#include "gamedata/managers/data_manager.h"

// The rows of the manager's tables are declared here only: a unit that reads them includes
// gamedata/tables/vs_battle_tables.h.
namespace Palvex::GameData::Data {
struct DF_ArenaRankReward;
struct DF_ArenaRankTier;
struct DF_BossCastle;
struct DF_BossCastleMonster;
struct DF_Challenge;
struct DF_ChallengeMonster;
}  // namespace Palvex::GameData::Data

namespace Palvex::GameData {

class VSBattleManager : public BaseDataManager {
 public:
  static const std::string_view ArenaRankTierJson;
  static const std::string_view ArenaRewardResourceJson;
  static const std::string_view ChallengeJson;
  static const std::string_view ChallengeMonsterJson;
  static const std::string_view BossCastlesJson;
  static const std::string_view BossCastleMonstersJson;
  static constexpr std::string_view VSBattleDataFile = "Cache/VSBattle.json.bytes";

  explicit VSBattleManager(SaveLoadDisk::ISaveLoad& saveLoadManager);
  ~VSBattleManager() override;

  void RemoveDiskCache() override;
  // The file's record; without it, auto off, saved at once.
  engine::Task<void> LoadCacheFromDisk() override;
  engine::Task<void> LoadDatabaseData() override;
  void SaveVSBattleDataToDisk();

  // Orders the squad by the decimal text of each position and stores it.
  void SetBattleVSFightSquadPosition(std::vector<Data::SquadPosition> squadPositions);

  // --- Table access ---
  const Data::DF_ArenaRankTier& GetDF_ArenaRankTier(int32_t id) const;
  // The first tier in file order covering the rank, or the all-zero tier.
  Data::DF_ArenaRankTier GetDF_ArenaRankTierByRank(int32_t rank) const;
  std::vector<Data::DF_ArenaRankTier> GetDF_ArenaRankTiers() const;
  const Data::DF_ArenaRankReward& GetDF_ArenaRankReward(int32_t arenaRankTierId) const;
  const Data::DF_Challenge& GetDF_Challenge(int32_t challengeId) const;
  std::vector<Data::DF_Challenge> GetDF_Challenges() const;
  // The last challenge in file order, or the all-zero row.
  Data::DF_Challenge GetLastDF_Challenge() const;
  const Data::DF_ChallengeMonster& GetDF_ChallengeMonster(int32_t challengeId) const;
  const Data::DF_BossCastle& GetDF_BossCastle(int32_t bossCastleId) const;
  std::vector<Data::DF_BossCastle> GetDF_BossCastles() const;
  const Data::DF_BossCastleMonster& GetDF_BossCastleMonster(int32_t bossCastleId) const;

  // The squad of the loot fights, challenges and boss castles; empty until loaded or saved.
  std::vector<Data::SquadPosition> BattleVSFightSquadPositions;
  VS::ArenaLeaderboard ArenaLeaderboard;
  VS::LootFight LootFight;
  // The next squad fight, set by the lobbies before the battle loads.
  Define::ModeFight ModeFight = Define::ModeFight::None;
  VS::Challenge Challenge;
  VS::BossCastle BossCastle;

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
  void Store(ReadOnlyDictionary<int32_t, Data::DF_ArenaRankTier> t);
  void Store(ReadOnlyDictionary<int32_t, Data::DF_ArenaRankReward> t);
  void Store(ReadOnlyDictionary<int32_t, Data::DF_Challenge> t);
  void Store(ReadOnlyDictionary<int32_t, Data::DF_ChallengeMonster> t);
  void Store(ReadOnlyDictionary<int32_t, Data::DF_BossCastle> t);
  void Store(ReadOnlyDictionary<int32_t, Data::DF_BossCastleMonster> t);

  ReadOnlyDictionary<int32_t, Data::DF_ArenaRankTier> arenaRankTiers_;
  ReadOnlyDictionary<int32_t, Data::DF_ArenaRankReward> arenaRankRewards_;
  ReadOnlyDictionary<int32_t, Data::DF_Challenge> challenges_;
  ReadOnlyDictionary<int32_t, Data::DF_ChallengeMonster> challengeMonsters_;
  ReadOnlyDictionary<int32_t, Data::DF_BossCastle> bossCastles_;
  ReadOnlyDictionary<int32_t, Data::DF_BossCastleMonster> bossCastleMonsters_;
};

}  // namespace Palvex::GameData
