/*
 * Runs the six-a-side arena fight from team setup to the result popup, on top of the spawning,
 * death counting and end steps of VSBasicFight. Init spawns both sides one after the other and
 * then links them, because the linking, HP bars and effect icons work from the finished lists.
 * When a side has fallen, the base frame calls Win or Lose; both pass through EndGame, which
 * settles the result with the server before a popup is built.
 */
#include "battle/vs/mode_fight/leaderboard.h"

#include <memory>
#include <utility>

#include "api/client/arena_rest_client.h"
#include "battle/vs/hud/result_popups.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/quest_manager.h"
#include "gamedata/managers/vs_battle_manager.h"

namespace Palvex::VSBattle::ModeFight {

namespace {

// Returns a reference into the local data, so a call after the fight reads the record as it stands
// then, not as it was at Init.
GameData::VS::ArenaLeaderboard& Arena() {
  return GameData::LocalDataManager::Instance()->VSBattleManager.ArenaLeaderboard;
}

}  // namespace

engine::Task<void> Leaderboard::Init() {
  auto keep = shared_from_this();
  VSBattleManager::TeamPosition& layout = view->Mode6VS6;
  layout.GetArrayPosition();
  co_await InitTeam1(layout.PositionTeam1, Arena().SquadPositions);
  co_await InitTeam2(layout.PositionTeam2, Arena().OpponentFullDetail.Squad);
  // This call fills allCharacter, so the HP bars and effect icons below have to come after it.
  SetEnemiesNAlliesForHero();
  hPBarManager->AddGameObjectUseHPBar(Battle::Hud::IHPBarManager::Size::Large, Objects(allCharacter));
  for (engine::GameObject* object : Objects(allCharacter)) effectUIManager->AddGoj(object);
  OnGiveUp(LobbyLoader());
  co_await RefreshArena();
}

engine::Task<void> Leaderboard::RefreshArena() {
  auto client = std::make_shared<RestClient::ArenaRestClient>();
  (void)co_await client->RefreshOpponent();
  (void)co_await client->GetBattleWaitTime();
  client->Dispose();
}

engine::Task<RestClient::Response::ClaimArenaBattleResult> Leaderboard::EndGame(std::string winner,
                                                                                int32_t aliveFighters) {
  GameData::LocalDataManager::Instance()->QuestManager.DailyQuestCycle.IncreaseQuestActionsCompleted(
      kDailyQuestArenaBattle);
  auto client = std::make_shared<RestClient::ArenaRestClient>();
  auto response = co_await client->ClaimArenaBattleResult(Arena().OpponentFullDetail.Opponent.PlayerId,
                                                          std::move(winner), aliveFighters);
  client->Dispose();
  // Whatever the status: an answer that did not succeed carries the empty record (no star).
  co_return response.HttpStatusCode == 200 ? response.Data : RestClient::Response::ClaimArenaBattleResult{};
}

engine::Task<void> Leaderboard::Win() {
  auto keep = shared_from_this();
  // The dead count stops changing once the fight is decided. With six heroes and two fallen, the
  // claim carries 6 - 2 = 4.
  const auto result = co_await EndGame("atk", Team1Count() - countMyTeamDead);
  if (!Alive()) co_return;
  Kordan::Popup::PopupUICtrl* popup =
      Kordan::Popup::PopupUIBuilder().SetCamera(cameraUI.get()).SetContentPrefab(ArenaBattleVictory::kAddress).Show();
  popup->ContentGO()->GetComponent<ArenaBattleVictory>()->Init(result.star);
}

engine::Task<void> Leaderboard::Lose() {
  auto keep = shared_from_this();
  (void)co_await EndGame("def", Team2Count() - countEnemyDead);
  if (!Alive()) co_return;
  ShowDefeat();
}

}  // namespace Palvex::VSBattle::ModeFight
