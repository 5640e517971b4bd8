/*
 * Runs the squad against the current castle's boss, whose HP carries over from the stored
 * progress. Init builds both teams, links them as enemies and allies, and then adds the HP bars
 * and effects. Win and Lose settle the result through Claims and show a popup only if that
 * succeeded.
 */
#include "battle/vs/mode_fight/boss_castle.h"

#include "battle/core/modules/stats_module.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/vs_battle_manager.h"
#include "gamedata/tables/vs_battle_tables.h"

namespace Palvex::VSBattle::ModeFight {

std::vector<GameData::Data::MonsterWithHPSquadElement> BossCastle::GetMonsterSquad(int32_t bossCastleId) {
  auto& vs = GameData::LocalDataManager::Instance()->VSBattleManager;
  std::vector<GameData::Data::MonsterWithHPSquadElement> elements;
  for (const auto& m : vs.GetDF_BossCastleMonster(bossCastleId).Monsters) {
    elements.push_back({m.MonsterId, m.Level, 1, vs.BossCastle.Progress.CurrentPercentHP});
  }
  return elements;
}

engine::Task<void> BossCastle::Init() {
  // Holds a shared reference in the coroutine, so the fight outlives the awaits below even if its
  // other owners let go.
  auto keep = shared_from_this();
  auto& vs = GameData::LocalDataManager::Instance()->VSBattleManager;
  VSBattleManager::TeamPosition& layout = view->Mode3VS1;
  layout.GetArrayPosition();
  co_await InitTeam1(layout.PositionTeam1, vs.BattleVSFightSquadPositions);
  co_await InitTeam2(layout.PositionTeam2, GetMonsterSquad(vs.BossCastle.Progress.CurrentBossCastleId));
  // Comes after both teams are built, as do the HP bars, which are made from the two team lists.
  SetEnemiesNAlliesForHero();
  hPBarManager->AddGameObjectUseHPBar(Battle::Hud::IHPBarManager::Size::Large, Objects(characterTeam1));
  hPBarManager->AddGameObjectUseHPBar(Battle::Hud::IHPBarManager::Size::Boss, Objects(characterTeam2));
  for (engine::GameObject* object : Objects(allCharacter)) effectUIManager->AddGoj(object);
  OnGiveUp([] { RefreshThenLoad<Claims>(Define::SceneEnum::BossCastle); });
}

engine::Task<void> BossCastle::Win() {
  auto keep = shared_from_this();
  const auto settled = co_await SettleClaims<Claims>(true, "atk", 0);
  if (!settled) co_return;
  co_await ShowVictoryResult(settled->result.star, settled->reward->claimed_goods);
}

engine::Task<void> BossCastle::Lose() {
  auto keep = shared_from_this();
  // Read from the first monster of team 2 before the claim is awaited; an empty team or a null
  // first entry reports 0.
  const int32_t bossHp = !characterTeam2.empty() && characterTeam2.front()
                             ? characterTeam2.front()->GetStatsModule()->CurrentPercentHP()
                             : 0;
  const auto settled = co_await SettleClaims<Claims>(false, "def", bossHp);
  if (settled) ShowDefeat();
}

}  // namespace Palvex::VSBattle::ModeFight
