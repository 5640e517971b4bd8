/*
 * Carries one advert from the watch action to the end of its claim, with stage deciding which
 * calls and events count. WatchAdvert suspends on the registration reply and ends at the show; the
 * manager's events then bring control back, and ClaimClosedView awaits the derived surface's
 * ClaimView. FinishView is the common exit, which frees the surface for another view.
 */
#include "api/ads/ads_surface.h"

#include <memory>
#include <utility>

#include "api/ads/goods_views.h"
#include "api/ads/video_ads_manager.h"
#include "api/client/reward_rest_client.h"
#include "foundation/popup/overlays.h"
#include "foundation/popup/popup_ui.h"

namespace Palvex::Ads {

void AdsSurface::Awake() {
  videoAds = VideoAdsManager::Instance();
  videoAds->OnRewardedVideoAdRewardedEvent.Add(
      [this](const std::optional<std::string>& placementName) { RewardedVideoAdRewardedEvent(placementName); }, this);
  videoAds->OnRewardedVideoAdShowFailedEvent.Add([this] { OnShowFailed(); }, this);
}

void AdsSurface::OnDestroy() {
  // The handlers capture this, so they must leave the manager's events before the surface goes; a
  // manager that is already gone needs no removal.
  if (VideoAdsManager* manager = videoAds.get()) {
    manager->OnRewardedVideoAdRewardedEvent.RemoveAllByOwner(this);
    manager->OnRewardedVideoAdShowFailedEvent.RemoveAllByOwner(this);
  }
  FinishView();
}

engine::Async AdsSurface::WatchAdvert(std::string placementName,
                                      std::optional<RestClient::Response::ReviewedGood> preview) {
  if (stage != Stage::Idle) co_return;
  // Set before the first suspension, so a second click during the registration returns at the test
  // above.
  stage = Stage::Registering;
  RaiseBlocker();
  bool shown = false;
  try {
    auto client = std::make_shared<RestClient::RewardRestClient>();
    auto response = co_await client->StartViewAds();
    client->Dispose();
    // Destroyed meanwhile: the blocker went with the surface.
    if (!IsAlive() || stage != Stage::Registering) co_return;
    if (response.HttpStatusCode == 200) {
      adsHistoryId = response.Data.ads_view_history_id;
      OnViewRegistered();
      // Set before the call, so a close or failure raised from inside it already counts as this
      // surface's own.
      stage = Stage::OnScreen;
      shown = videoAds->ShowVideoAds(placementName, adsHistoryId, std::move(preview));
    }
  } catch (...) {
    FinishView();
    throw;
  }
  // No 200, or no advert ready: no close will come.
  if (!shown) FinishView();
}

bool AdsSurface::IsOwnAdvertOnScreen() const {
  const VideoAdsManager* manager = videoAds.get();
  // Surfaces share one manager and hear each other's adverts: one holding view 41 ignores the
  // close of view 42.
  return stage == Stage::OnScreen && manager && manager->AdsHistoryIdOnScreen() == adsHistoryId;
}

void AdsSurface::RewardedVideoAdRewardedEvent(const std::optional<std::string>& placementName) {
  if (!IsOwnAdvertOnScreen()) return;
  if (!ClaimsCloseWithoutReward() && (!placementName || placementName->empty())) {
    FinishView();
    return;
  }
  stage = Stage::Claiming;
  ClaimClosedView();
}

void AdsSurface::ClaimViewAgain() {
  if (stage != Stage::Idle) return;
  stage = Stage::Claiming;
  // FinishView lowered the blocker when the earlier road ended, so this claim raises its own.
  RaiseBlocker();
  ClaimClosedView();
}

engine::Async AdsSurface::ClaimClosedView() {
  try {
    co_await ClaimView();
  } catch (...) {
    FinishView();
    throw;
  }
  FinishView();
}

engine::Task<void> AdsSurface::ClaimNormalView(Palvex::GUI::Common::Observer::ObserverManager* observers) {
  auto client = std::make_shared<RestClient::RewardRestClient>();
  auto response = co_await client->ClaimAdsNormalOrWheelReward(adsHistoryId);
  client->Dispose();
  if (!IsAlive()) co_return;
  if (response.HttpStatusCode == 200) ShowClaimedGoods(response.Data.claimed_goods, observers);
  // The blocker is still up here; ClaimClosedView lowers it afterwards, unless OnDestroy did so
  // first.
  CloseEnclosingPopup();
}

void AdsSurface::CloseEnclosingPopup() {
  if (auto* popup = GetComponentInParent<Kordan::Popup::PopupUICtrl>()) popup->DestroyPopup();
}

void AdsSurface::OnShowFailed() {
  if (IsOwnAdvertOnScreen()) FinishView();
}

void AdsSurface::RaiseBlocker() {
  Palvex::Common::Popup::PopupPreventClickManager* blocker = Palvex::Common::Popup::PopupPreventClickManager::Instance();
  blocker->Show();
  heldBlocker = blocker;
}

void AdsSurface::FinishView() {
  stage = Stage::Idle;
  if (!heldBlocker) return;
  Palvex::Common::Popup::PopupPreventClickManager* blocker = heldBlocker.get();
  // Cleared before Hide, so a second call returns early and one Show never gets two Hides.
  heldBlocker = nullptr;
  blocker->Hide();
}

}  // namespace Palvex::Ads
