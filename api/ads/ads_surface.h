// AdsSurface: what the advert surfaces (CommonAdsUI, PopupBuyOrWatchAdsToGetResource,
// PopupAdsViewChain) share of the road of one rewarded advert: the watch action up to the show,
// the close handler on VideoAdsManager's close delegate, and the input blocker.
//
//  - From creation to destruction the surface's close handler is on the close delegate and its
//    failure handler on the failed-show event.
//  - WatchAdvert raises the input blocker once, registers a view (StartViewAds) and, on 200,
//    keeps the view's id in adsHistoryId and shows the advert with it. One view at a time: a
//    watch action while a view is underway does nothing.
//  - The close handler claims only when this surface's view is the advert that closed
//    (VideoAdsManager::AdsHistoryIdOnScreen equals its id); a surface with no view on screen does
//    nothing. It claims whatever placement it is told, unless the surface claims only rewarded
//    closes (ClaimsCloseWithoutReward false): then a close without a reward (no placement, or an
//    empty one) ends the road. The claim itself (ClaimView: the claim call, what the surface shows
//    and changes on its reply) belongs to the surface.
//  - ClaimViewAgain claims the last view once more (after a refused claim, the advert already
//    watched), under the blocker, without a new advert; nothing while a view is underway.
//  - The blocker the surface raised is lowered once, on whichever way the road ends: the view
//    registration without 200 (or raising), no advert ready, a failed show, the end of the claim
//    (raising or not), or the surface's destruction.
//  - A surface destroyed while its road runs shows nothing more: destroyed before its advert
//    closes, it claims nothing (the view stays unclaimed on the server); destroyed during its
//    claim, the claim completes (the client applies the server's goods) but no popup opens and no
//    observer is told.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/task.h"
#include "gamedata/messages/shared.h"

namespace Palvex::Common::Popup {
class PopupPreventClickManager;
}

namespace Palvex::GUI::Common::Observer {
class ObserverManager;
}

namespace Palvex::Ads {

class VideoAdsManager;

class AdsSurface : public engine::Component {
 public:
  // The id of the view this surface registered last.
  int32_t adsHistoryId = 0;

  // The close handler.
  void RewardedVideoAdRewardedEvent(const std::optional<std::string>& placementName);

  // Whether a view of this surface is underway, from the watch action to the end of its claim.
  bool ViewUnderway() const { return stage != Stage::Idle; }

 protected:
  void Awake() override;
  void OnDestroy() override;

  // The watch action: blocker, view registration, show.
  engine::Async WatchAdvert(std::string placementName, std::optional<RestClient::Response::ReviewedGood> preview);
  // Called with the new view's id kept, just before the show.
  virtual void OnViewRegistered() {}
  // Whether a close of the advert without a reward is claimed too.
  virtual bool ClaimsCloseWithoutReward() const { return true; }
  // The claim road again for the last view: blocker, ClaimView, blocker lowered.
  void ClaimViewAgain();
  // Claims the view that closed (adsHistoryId) and shows what it got.
  virtual engine::Task<void> ClaimView() = 0;
  // The claim of a view of the per-view goods: ClaimAdsNormalOrWheelReward; on 200 the reward
  // popup with the claimed goods and the observers told; then, granted or not, the enclosing popup
  // closes.
  engine::Task<void> ClaimNormalView(Palvex::GUI::Common::Observer::ObserverManager* observers);
  // Closes the popup this surface stands in (none: nothing).
  void CloseEnclosingPopup();

 private:
  enum class Stage { Idle, Registering, OnScreen, Claiming };

  // Whether the advert that closed or failed is this surface's view.
  bool IsOwnAdvertOnScreen() const;
  engine::Async ClaimClosedView();
  void OnShowFailed();
  void RaiseBlocker();
  // The road's end: the blocker lowered (once), no view underway.
  void FinishView();

  Stage stage = Stage::Idle;
  engine::Ref<Palvex::Common::Popup::PopupPreventClickManager> heldBlocker;
  engine::Ref<VideoAdsManager> videoAds;
};

}  // namespace Palvex::Ads
