/*
 * Keeps the arena, challenge and boss castle tables together with one saved battle record, and
 * turns a loot fight response into the opponent the game holds. LoadDatabaseData fills the tables
 * through the Store overloads, while LoadCacheFromDisk fills VSBattleData on its own and writes a
 * new record when none was found. Lookups by id return references into the tables; the list and
 * search getters return copies. The conversions at the end reach other managers through Root, so
 * those must be ready before a gear reward is converted or an opponent is set.
 */
#include "gamedata/managers/vs_battle_manager.h"

#include <string>
#include <utility>

#include "gamedata/core/convert_each.h"
#include "gamedata/core/data_root.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/tables/resource_tables.h"
#include "gamedata/tables/table_loader.h"
#include "gamedata/tables/vs_battle_tables.h"

namespace Palvex::GameData {

// This and the getters after it throw for an id the table does not hold, and their references must
// not be kept across a table load.
const Data::DF_ArenaRankTier& VSBattleManager::GetDF_ArenaRankTier(int32_t id) const { return arenaRankTiers_.at(id); }
// Takes a tier id, not a player's rank; a rank is first turned into its tier with
// GetDF_ArenaRankTierByRank.
const Data::DF_ArenaRankReward& VSBattleManager::GetDF_ArenaRankReward(int32_t arenaRankTierId) const {
  return arenaRankRewards_.at(arenaRankTierId);
}
const Data::DF_Challenge& VSBattleManager::GetDF_Challenge(int32_t challengeId) const {
  return challenges_.at(challengeId);
}
const Data::DF_ChallengeMonster& VSBattleManager::GetDF_ChallengeMonster(int32_t challengeId) const {
  return challengeMonsters_.at(challengeId);
}
const Data::DF_BossCastle& VSBattleManager::GetDF_BossCastle(int32_t bossCastleId) const {
  return bossCastles_.at(bossCastleId);
}
const Data::DF_BossCastleMonster& VSBattleManager::GetDF_BossCastleMonster(int32_t bossCastleId) const {
  return bossCastleMonsters_.at(bossCastleId);
}

const std::string_view VSBattleManager::ArenaRankTierJson = Tables::Table<Data::DF_ArenaRankTier>::Address;
const std::string_view VSBattleManager::ArenaRewardResourceJson = Tables::Table<Data::DF_ArenaRankReward>::Address;
const std::string_view VSBattleManager::ChallengeJson = Tables::Table<Data::DF_Challenge>::Address;
const std::string_view VSBattleManager::ChallengeMonsterJson = Tables::Table<Data::DF_ChallengeMonster>::Address;
const std::string_view VSBattleManager::BossCastlesJson = Tables::Table<Data::DF_BossCastle>::Address;
const std::string_view VSBattleManager::BossCastleMonstersJson = Tables::Table<Data::DF_BossCastleMonster>::Address;

VSBattleManager::VSBattleManager(SaveLoadDisk::ISaveLoad& saveLoadManager) : BaseDataManager(saveLoadManager) {}
VSBattleManager::~VSBattleManager() = default;

// One overload per row type, so the generic lambda in LoadDatabaseData reaches the right member by
// the type of the loaded table.
void VSBattleManager::Store(ReadOnlyDictionary<int32_t, Data::DF_ArenaRankTier> t) { arenaRankTiers_ = std::move(t); }
void VSBattleManager::Store(ReadOnlyDictionary<int32_t, Data::DF_ArenaRankReward> t) {
  arenaRankRewards_ = std::move(t);
}
void VSBattleManager::Store(ReadOnlyDictionary<int32_t, Data::DF_Challenge> t) { challenges_ = std::move(t); }
void VSBattleManager::Store(ReadOnlyDictionary<int32_t, Data::DF_ChallengeMonster> t) {
  challengeMonsters_ = std::move(t);
}
void VSBattleManager::Store(ReadOnlyDictionary<int32_t, Data::DF_BossCastle> t) { bossCastles_ = std::move(t); }
void VSBattleManager::Store(ReadOnlyDictionary<int32_t, Data::DF_BossCastleMonster> t) {
  bossCastleMonsters_ = std::move(t);
}

void VSBattleManager::RemoveDiskCache() { SaveLoadManager.RemoveFile(VSBattleDataFile); }

engine::Task<void> VSBattleManager::LoadCacheFromDisk() {
  auto [found, data] = co_await TryLoadCacheFromDisk<Data::VSBattleData>(std::string(VSBattleDataFile));
  if (found) {
    VSBattleData = data;
    co_return;
  }
  VSBattleData = Data::VSBattleData(false);
  // The new record is written at once, so the file exists before the first change.
  SaveVSBattleDataToDisk();
}

engine::Task<void> VSBattleManager::LoadDatabaseData() {
  // The captured this means the manager has to outlive the task.
  return Tables::LoadTables(Tables::VSBattleTables{}, [this](auto table) { Store(std::move(table)); });
}

void VSBattleManager::SaveVSBattleDataToDisk() { SaveLoadManager.SaveAESToFile(VSBattleData, VSBattleDataFile); }

void VSBattleManager::SetBattleVSFightSquadPosition(std::vector<Data::SquadPosition> squadPositions) {
  // Sorted before it is stored, so readers of BattleVSFightSquadPositions get the squad in
  // position order. The parameter is a copy, so the caller's list keeps its own order.
  Data::SortSquadByPosition(squadPositions);
  BattleVSFightSquadPositions = std::move(squadPositions);
}

namespace {

// Copies the rows in table order, so the result stays usable after a later load replaces the
// table.
template <class Row>
std::vector<Row> Rows(const ReadOnlyDictionary<int32_t, Row>& table) {
  std::vector<Row> rows;
  rows.reserve(static_cast<std::size_t>(table.Count()));
  for (const auto& [key, row] : table) rows.push_back(row);
  return rows;
}

}  // namespace

Data::DF_ArenaRankTier VSBattleManager::GetDF_ArenaRankTierByRank(int32_t rank) const {
  for (const auto& [id, tier] : arenaRankTiers_) {
    // Both ends belong to the tier: with From 11 and To 20, ranks 11 and 20 match and 21 moves on
    // to the next row. If ranges overlap, the first row in table order wins.
    if (tier.From <= rank && rank <= tier.To) return tier;
  }
  // A rank outside every tier gives a default row and no exception. This is also why the method
  // returns by value: there is no table row to refer to.
  return Data::DF_ArenaRankTier{};
}

std::vector<Data::DF_ArenaRankTier> VSBattleManager::GetDF_ArenaRankTiers() const { return Rows(arenaRankTiers_); }
std::vector<Data::DF_Challenge> VSBattleManager::GetDF_Challenges() const { return Rows(challenges_); }
std::vector<Data::DF_BossCastle> VSBattleManager::GetDF_BossCastles() const { return Rows(bossCastles_); }

Data::DF_Challenge VSBattleManager::GetLastDF_Challenge() const {
  Data::DF_Challenge last;
  // Last means last in table order, not the highest id: rows 1, 3, 2 give row 2. An empty table
  // gives a default row.
  for (const auto& [id, row] : challenges_) last = row;
  return last;
}

}  // namespace Palvex::GameData

namespace Palvex::GameData::Data {

DF_ArenaRankReward::Gear::operator Data::Gear() const {
  // The reward row has no gear type, so it is looked up from the gear id. The values are matched
  // to the fields of Data::Gear by position, so their order must follow that struct.
  return {GearId, Level, GearQualityId, Root::ResourceMng().GetDF_GearTypeByGear(GearId).Id};
}

DF_ArenaRankReward::Reward::operator Data::Reward() const {
  return Data::Reward(ConvertEach<Data::Resource>(Resources), ConvertEach<Data::Gear>(Gears));
}

}  // namespace Palvex::GameData::Data

namespace Palvex::GameData::VS {

void LootFight::SetOpponent(RestClient::Response::LootFightOpponent& lootFightOpponent) {
  // Sorts the caller's response in place, which is why the parameter is not const. The conversion
  // below then keeps this order in the held squad.
  Data::SortSquadByPosition(lootFightOpponent.opponent_squad);
  Data::LootFightOpponent opponent;
  opponent.Squad = ConvertEach<Data::OpponentSquadFullDetail>(lootFightOpponent.opponent_squad);
  opponent.TimeUntilRefresh = Data::TimeCountdown(lootFightOpponent.seconds_until_next_refresh);
  // Computed before the held opponent is replaced: a failure leaves it as it was.
  const HeroManager& heroes = Root::HeroMng();
  uint32_t power = 0;  // a sum past the int32 range wraps instead of overflowing
  for (const auto& member : opponent.Squad) {
    // Each power is cast before adding because unsigned addition wraps by definition, while signed
    // overflow is undefined.
    power += static_cast<uint32_t>(heroes.CalculatePowerOfHero(member.Hero.Id, member.Hero.Level, member.Hero.Star,
                                         ConvertEachShared<Data::OwnedGear>(member.Gears),
                                         ConvertEachShared<Data::UnlockedSkill>(member.Skills)));
  }
  // The cast back keeps the same 32 bits: powers of 2000000000 and 500000000 add up to 2500000000,
  // which is stored as -1794967296.
  opponent.Power = static_cast<int32_t>(power);
  Opponent = std::move(opponent);
}

}  // namespace Palvex::GameData::VS
