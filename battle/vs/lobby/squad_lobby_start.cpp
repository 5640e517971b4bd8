#include "battle/vs/lobby/squad_lobby_start.h"

#include "api/ads/popup_buy_or_watch_ads.h"
#include "engine/content/locale.h"
#include "engine/content/scene.h"
#include "foundation/popup/alerts.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/vs_battle_manager.h"

namespace Palvex::VSBattle::Lobby {

void ShowNotEnoughHeroes() {
  using engine::Localization;
  GUI::Common::Popup::AlertPopupBuilder()
      .SetTitle(Localization::Get(kTextNotEnoughHeroes))
      .SetInfo(Localization::Get(kTextArrangeSquad))
      .HideBtnOK()
      .SetCancelText(Localization::Get(kTextOK))
      .Show();
}

engine::Task<void> OpenBuyOrWatch(int32_t resourceId, std::string adsPlacement,
                                  GUI::Common::Observer::ObserverManager* observers) {
  Kordan::Popup::PopupUICtrl* popup = Kordan::Popup::PopupUIBuilder()
                                          .SetCloseOnClickOutside()
                                          .SetContentPrefab(Ads::kPopupBuyOrWatchAdsToGetResourceAddress)
                                          .Show();
  auto* offer = popup->ContentGO()->GetComponent<Ads::PopupBuyOrWatchAdsToGetResource>();
  co_await offer->Init(resourceId, std::move(adsPlacement), observers);
}

Kordan::Popup::PopupUICtrl* OpenBattleLoading() {
  return Kordan::Popup::PopupUIBuilder().SetContentPrefab(kBattleLoadingAddress).Show();
}

void FinishStart(Define::ModeFight mode, const RestClient::BattleRestClient& client,
                 const engine::Ref<Kordan::Popup::PopupUICtrl>& loading, int32_t status, int32_t errorCode) {
  if (status == 200) {
    GameData::LocalDataManager::Instance()->VSBattleManager.ModeFight = mode;
    (void)engine::SceneManager::LoadSceneAsync(Define::Id(Define::SceneEnum::VSBattle));
    return;
  }
  if (loading) loading->DestroyPopup();
  if (!client.ShowsReaction(status, errorCode)) {
    GUI::Common::Popup::MessageErrorPopupBuilder().SetMessage(engine::Localization::Get(kTextStartRefused)).Show();
  }
}

}  // namespace Palvex::VSBattle::Lobby
