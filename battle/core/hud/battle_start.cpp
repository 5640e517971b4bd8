/*
 * Opens the popups around a battle start and closes the loading one when the start is refused.
 * OpenBattleLoading returns the popup that the caller later passes to CloseRefusedStart.
 */
#include "battle/core/hud/battle_start.h"

#include <utility>

#include "api/ads/popup_buy_or_watch_ads.h"
#include "engine/content/locale.h"
#include "foundation/popup/alerts.h"

namespace Palvex::Battle::Hud {

Kordan::Popup::PopupUICtrl* OpenBattleLoading() {
  return Kordan::Popup::PopupUIBuilder().SetContentPrefab(kBattleLoadingAddress).Show();
}

void CloseRefusedStart(const RestClient::PalvexBaseRestClient& client,
                       const engine::Ref<Kordan::Popup::PopupUICtrl>& loading, int32_t status, int32_t errorCode) {
  // The popup may already be gone, hence the check; the message is still decided below.
  if (loading) loading->DestroyPopup();
  if (!client.ShowsReaction(status, errorCode)) {
    GUI::Common::Popup::MessageErrorPopupBuilder().SetMessage(engine::Localization::Get(kTextStartRefused)).Show();
  }
}

// The placement is taken by value so that the coroutine owns it while suspended; the observers are
// a bare pointer, which the caller must keep valid.
engine::Task<void> OpenBuyOrWatch(int32_t resourceId, std::string adsPlacement,
                                  GUI::Common::Observer::ObserverManager* observers) {
  Kordan::Popup::PopupUICtrl* popup = Kordan::Popup::PopupUIBuilder()
                                          .SetCloseOnClickOutside()
                                          .SetContentPrefab(Ads::kPopupBuyOrWatchAdsToGetResourceAddress)
                                          .Show();
  auto* offer = popup->ContentGO()->GetComponent<Ads::PopupBuyOrWatchAdsToGetResource>();
  co_await offer->Init(resourceId, std::move(adsPlacement), observers);
}

}  // namespace Palvex::Battle::Hud
