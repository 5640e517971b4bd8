/*
 * Runs the three-a-side loot fight and turns the settled server answers into a popup. Win and Lose
 * hand the Claims call set to the shared SettleClaims with their own winner and count, and go on
 * only if a value comes back. Without one they just return, because the shared code has then
 * either shown its alert or found the view gone.
 */
#include "battle/vs/mode_fight/loot_fight.h"

#include <optional>

#include "battle/vs/hud/result_popups.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/convert/convert_data.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/tutorial_manager.h"
#include "gamedata/managers/vs_battle_manager.h"

namespace Palvex::VSBattle::ModeFight {

namespace {

using GameData::LocalDataManager;

// The amount of the first claimed resource of that kind, or 0.
int32_t FirstAmount(const RestClient::Response::ClaimedGood& goods, Define::Resource kind) {
  // Amounts are not added up: two entries of the same kind with 2 and 3 give 2.
  for (const auto& r : goods.claimed_resources) {
    if (r.resource_id == Define::Id(kind)) return r.amount;
  }
  return 0;
}

}  // namespace

engine::Task<void> LootFight::Init() {
  auto keep = shared_from_this();
  auto& vs = LocalDataManager::Instance()->VSBattleManager;
  VSBattleManager::TeamPosition& layout = view->Mode3VS3;
  layout.GetArrayPosition();
  co_await InitTeam1(layout.PositionTeam1, vs.BattleVSFightSquadPositions);
  co_await InitTeam2(layout.PositionTeam2, vs.LootFight.Opponent.Squad);
  SetEnemiesNAlliesForHero();
  hPBarManager->AddGameObjectUseHPBar(Battle::Hud::IHPBarManager::Size::Large, Objects(allCharacter));
  for (engine::GameObject* object : Objects(allCharacter)) effectUIManager->AddGoj(object);
  // The reaction captures nothing from this mode and passes the scene by value, so the refresh and
  // the scene load do not depend on the mode's lifetime.
  OnGiveUp([] { RefreshThenLoad<Claims>(Define::SceneEnum::LootFight); });
}

engine::Task<void> LootFight::Win() {
  auto keep = shared_from_this();
  const auto settled = co_await SettleClaims<Claims>(true, "atk", Team1Count() - countMyTeamDead);
  if (!settled) co_return;
  // The reward can be dereferenced without a check: SettleClaims was called with won = true, and
  // it then returns a value only after the reward claim succeeded and was stored.
  const RestClient::Response::ClaimedGood& goods = settled->reward->claimed_goods;
  std::optional<GameData::Data::OwnedChest> chest;
  // The chest list is optional, so a missing list and an empty one both leave `chest` without a
  // value, and the popup is given that.
  if (goods.claimed_chests && !goods.claimed_chests->empty()) {
    chest = Extension::ConvertData::ConvertToOwnedChest(goods.claimed_chests->front());
  }
  Kordan::Popup::PopupUICtrl* popup = Kordan::Popup::PopupUIBuilder()
                                          .SetCamera(cameraUI.get())
                                          .SetContentPrefab(LootFightBattleVictory::kAddress)
                                          .Show();
  auto* victory = popup->ContentGO()->GetComponent<LootFightBattleVictory>();
  victory->Init(chest, FirstAmount(goods, Define::Resource::Key),
                FirstAmount(goods, Define::Resource::BossCastleTicket));
  victory->OnButtonCloseClickEvent.Add(AsyncLobbyLoader());
}

engine::Task<void> LootFight::Lose() {
  auto keep = shared_from_this();
  const auto settled = co_await SettleClaims<Claims>(false, "def", Team2Count() - countEnemyDead);
  if (!settled) co_return;
  auto& tutorials = LocalDataManager::Instance()->TutorialManager;
  if (tutorials.CheckTutIsInProgress(kLootFightTutorial)) {
    tutorials.ForceSetTutorialCompleted(kLootFightTutorial);
    tutorials.ForceSetTutorialCompleted(kOpenChestTutorial);
  }
  ShowDefeat();
}

}  // namespace Palvex::VSBattle::ModeFight
