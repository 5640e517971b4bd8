/*
 * Holds the non-template part of starting a squad fight: the alert for a short squad, and the
 * branch that turns an answered start into a scene load or a refusal.
 */
#include "battle/vs/lobby/squad_lobby_start.h"

#include "engine/content/locale.h"
#include "engine/content/scene.h"
#include "foundation/popup/alerts.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/vs_battle_manager.h"

namespace Palvex::VSBattle::Lobby {

void ShowNotEnoughHeroes() { ShowNotEnoughHeroes(engine::Localization::Get(kTextArrangeSquad)); }

// Shows the text as passed, so the caller localises it first.
void ShowNotEnoughHeroes(const std::string& arrangeSquadInfo) {
  using engine::Localization;
  GUI::Common::Popup::AlertPopupBuilder()
      .SetTitle(Localization::Get(kTextNotEnoughHeroes))
      .SetInfo(arrangeSquadInfo)
      .HideBtnOK()
      .SetCancelText(Localization::Get(kTextOK))
      .Show();
}

void FinishStart(Define::ModeFight mode, const RestClient::PalvexBaseRestClient& client,
                 const engine::Ref<Kordan::Popup::PopupUICtrl>& loading, int32_t status, int32_t errorCode) {
  // Exactly 200 counts as started; even a 204 would take the refusal path.
  if (status == 200) {
    // Set before the load is requested, so the battle scene finds the mode when it wakes.
    GameData::LocalDataManager::Instance()->VSBattleManager.ModeFight = mode;
    (void)engine::SceneManager::LoadSceneAsync(Define::Id(Define::SceneEnum::VSBattle));
    return;
  }
  Battle::Hud::CloseRefusedStart(client, loading, status, errorCode);
}

}  // namespace Palvex::VSBattle::Lobby
