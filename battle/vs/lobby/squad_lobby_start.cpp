#include "battle/vs/lobby/squad_lobby_start.h"

#include "engine/content/scene.h"
#include "engine/platform/locale.h"
#include "foundation/popup/alerts.h"
#include "gamedata/local_data_manager.h"

namespace Palvex::VSBattle::Lobby {

Kordan::Popup::PopupUICtrl* OpenBattleLoading() {
  return Kordan::Popup::PopupUIBuilder().SetContentPrefab(kBattleLoadingAddress).Show();
}

void FinishStart(Define::ModeFight mode, const RestClient::BattleRestClient& client,
                 const engine::Ref<Kordan::Popup::PopupUICtrl>& loading, int32_t status, int32_t errorCode) {
  if (status == 200) {
    GameData::LocalDataManager::Instance()->VSBattleManager.ModeFight = mode;
    (void)engine::SceneManager::LoadSceneAsync(kSquadBattleScene);
    return;
  }
  if (loading) loading->DestroyPopup();
  if (!client.ShowsReaction(status, errorCode)) {
    GUI::Common::Popup::MessageErrorPopupBuilder().SetMessage(engine::Localization::Get(kTextStartRefused)).Show();
  }
}

}  // namespace Palvex::VSBattle::Lobby
