/*
 * Runs the squad against monster groups that come out of map sources. Init builds the heroes, then
 * the sources with their groups, and calls AfterInit last. Win and Lose turn the fight's death
 * counters into the number claimed with the result.
 */
#include "battle/vs/mode_fight/challenge.h"

#include "gamedata/local_data_manager.h"
#include "gamedata/managers/vs_battle_manager.h"
#include "gamedata/tables/vs_battle_tables.h"

namespace Palvex::VSBattle::ModeFight {

std::vector<GameData::Data::MonsterInMapSourceSquadElement> Challenge::GetMonsterSquad(int32_t challengeId) {
  std::vector<GameData::Data::MonsterInMapSourceSquadElement> elements;
  const auto& row = GameData::LocalDataManager::Instance()->VSBattleManager.GetDF_ChallengeMonster(challengeId);
  for (size_t i = 0; i < row.Monsters.size(); ++i) {
    const auto& m = row.Monsters[i];
    // Source positions count from 1, so row entry 0 is released from source 1 and entry 1 from
    // source 2.
    elements.push_back({m.MonsterId, m.Level, static_cast<int32_t>(i) + 1, m.Count, m.ReleaseTimeGap});
  }
  return elements;
}

engine::Task<void> Challenge::Init() {
  auto keep = shared_from_this();
  auto& vs = GameData::LocalDataManager::Instance()->VSBattleManager;
  VSBattleManager::TeamPosition& layout = view->Mode3VS2Sources;
  layout.GetArrayPosition();
  co_await InitTeam1(layout.PositionTeam1, vs.BattleVSFightSquadPositions);
  co_await InitMapSource(GetMonsterSquad(vs.Challenge.CurrentChallengeId), layout.PositionTeam2);
  OnGiveUp([] { RefreshThenLoad<Claims>(Define::SceneEnum::Challenge); });
  SetAlliesForHero();
  AfterInit();
}

engine::Task<void> Challenge::Win() {
  auto keep = shared_from_this();
  // Heroes still alive: three in the team with one dead gives 2. An unsettled claim returns below
  // without a victory popup.
  const auto settled = co_await SettleClaims<Claims>(true, "atk", Team1Count() - countMyTeamDead);
  if (!settled) co_return;
  co_await ShowVictoryResult(settled->result.star, settled->reward->claimed_goods);
}

engine::Task<void> Challenge::Lose() {
  auto keep = shared_from_this();
  // Counts from the challenge's total rather than from the monsters on the field: 30 in total with
  // 12 killed gives 18.
  const auto settled = co_await SettleClaims<Claims>(false, "def", totalEnemyInMapSource - countEnemyDead);
  if (settled) ShowDefeat();
}

}  // namespace Palvex::VSBattle::ModeFight
