// The advert surfaces opened as the game opens them, over the advert fixture: the watch-an-advert
// widget in a popup of its own (gold, 30 a view, placement "Battle"), the buy-or-watch popup for
// combat energy ("Battle"; the store sells 60 for 20 diamonds) and the advert chain popup (the
// fixture's chain: row 1 claimed, row 2 claimable). Each is given an observer of its own.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "api/ads/ads_surface.h"
#include "api/ads/common_ads_ui.h"
#include "api/ads/popup_ads_view_chain.h"
#include "api/ads/popup_buy_or_watch_ads.h"
#include "foundation/gui/buttons.h"
#include "foundation/gui/scene_components.h"
#include "gamedata/managers/shop_manager.h"
#include "tests/api/ads_fixture.h"

namespace api_test {

using Palvex::Ads::CommonAdsUI;
using Palvex::Ads::PopupAdsViewChain;
using Palvex::Ads::PopupBuyOrWatchAdsToGetResource;

// A claim reply of 30 gold; the chain's names row 2 of cycle 4.
inline const std::string kGoldGoods =
    R"({"claimed_resources":[{"resource_id":2,"resource_subtype_id":0,"amount":30}],"claimed_gears":[]})";
inline const std::string kNormalClaimReply = R"({"claimed_time":"","claimed_goods":)" + kGoldGoods + "}";
inline const std::string kChainClaimReply =
    R"({"claimed_time":"","claimed_goods":)" + kGoldGoods + R"(,"cycle_number":4,"row_in_cycle":2})";

enum class SurfaceKind { Widget, BuyOrWatch, Chain };

struct OpenSurface {
  engine::Ref<Kordan::Popup::PopupUICtrl> popup;
  engine::Ref<Palvex::Ads::AdsSurface> surface;
  // What a finger taps to watch.
  engine::Ref<engine::Component> watch;
  RecordingObserver* observer = nullptr;
};

class AdSurfacesFixture : public AdsFixture {
 protected:
  void SetUp() override;

  OpenSurface Open(SurfaceKind kind);

  // Taps and runs frames until the tap has reached the server.
  void TapWatch(const OpenSurface& s);
  void TapWatch(engine::Component* watch);

  // Presses the reward popup's OK, and waits for its fade and the click lock.
  void CloseRewardPopup();

  // Gone, or on its way out.
  static bool Closing(const OpenSurface& s);
  static bool Underway(const OpenSurface& s);

  // Runs frames until the road has let go of the blocker and nothing is in flight.
  void SettleRoad();

  // Stable addresses for the surfaces to hold.
  std::deque<Palvex::GUI::Common::Observer::ObserverManager> observers;
  std::deque<RecordingObserver> recorders;
};

}  // namespace api_test
