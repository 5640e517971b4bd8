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
  void SetUp() override {
    AdsFixture::SetUp();
    Data()->ShopManager.StoreQuotes = {{9, 20, {{{6, 0, 60}}, {}}}};
    server.Route("GET", "reward/get_ads_normal_or_wheel_quota?placement_name=Battle",
                 Answer::Json(200, R"({"remained_quota":5})"));
    server.Route("GET", "reward/list_ads_normal_reward?placement_name=Battle",
                 Answer::Json(200, R"({"reviewed_goods":{"reviewed_resources":[)"
                                   R"({"resource_id":6,"resource_subtype_id":0,"amount":5}],"reviewed_gears":[]}})"));
  }

  OpenSurface Open(SurfaceKind kind) {
    OpenSurface s;
    observers.emplace_back();
    recorders.emplace_back();
    observers.back().AddResourcesChangeObserver(&recorders.back());
    s.observer = &recorders.back();
    Palvex::GUI::Common::Observer::ObserverManager* list = &observers.back();
    switch (kind) {
      case SurfaceKind::Widget: {
        s.popup = Kordan::Popup::PopupUIBuilder().SetContentPrefab(kAdsWidgetPopup).Show();
        auto* widget = s.popup->ContentGO()->GetComponentInChildren<CommonAdsUI>();
        widget->Init("Battle", 2, 0, 30, 5, list);
        s.surface = widget;
        s.watch = widget->buttonClickAds.get();
        break;
      }
      case SurfaceKind::BuyOrWatch: {
        s.popup = Kordan::Popup::PopupUIBuilder()
                      .SetContentPrefab(Palvex::Ads::kPopupBuyOrWatchAdsToGetResourceAddress)
                      .SetCloseOnClickOutside()
                      .Show();
        auto* popup = s.popup->ContentGO()->GetComponent<PopupBuyOrWatchAdsToGetResource>();
        harness.Await(popup->Init(6, "Battle", list));
        s.surface = popup;
        s.watch = popup->btnWatchAds.get();
        break;
      }
      case SurfaceKind::Chain: {
        s.popup = Kordan::Popup::PopupUIBuilder()
                      .SetContentPrefab(Palvex::Ads::kPopupAdsViewChainAddress)
                      .SetCloseOnClickOutside()
                      .Show();
        auto* chain = s.popup->ContentGO()->GetComponent<PopupAdsViewChain>();
        chain->Init(list);
        s.surface = chain;
        s.watch = chain->AdsViewChainRows().back()->btnAds.get();
        break;
      }
    }
    harness.Advance(0.5);  // the popup's show fade
    return s;
  }

  // Taps and runs frames until the tap has reached the server.
  void TapWatch(const OpenSurface& s) { TapWatch(s.watch.get()); }
  void TapWatch(engine::Component* watch) {
    const size_t before = Sent("POST", kStartView).size();
    input.Click(watch);
    ASSERT_TRUE(harness.RunUntil([&] { return Sent("POST", kStartView).size() > before; }, 5));
  }

  // Presses the reward popup's OK, and waits for its fade and the click lock.
  void CloseRewardPopup() {
    auto rewards = OpenContents<Palvex::Common::YouGotReward>();
    ASSERT_EQ(rewards.size(), 1u);
    input.Click(rewards[0]->gameObject()->GetComponentInChildren<Palvex::GUI::Common::ButtonClosePopup>());
    harness.Advance(0.6);
    ASSERT_TRUE(OpenContents<Palvex::Common::YouGotReward>().empty());
  }

  // Gone, or on its way out.
  static bool Closing(const OpenSurface& s) { return !s.popup || s.popup->IsDestroying(); }
  static bool Underway(const OpenSurface& s) { return s.surface && s.surface->ViewUnderway(); }

  // Runs frames until the road has let go of the blocker and nothing is in flight.
  void SettleRoad() {
    ASSERT_TRUE(harness.RunUntil([] { return Blocker()->RequestShowCount() == 0; }, 30));
    Settle();
  }

  // Stable addresses for the surfaces to hold.
  std::deque<Palvex::GUI::Common::Observer::ObserverManager> observers;
  std::deque<RecordingObserver> recorders;
};

}  // namespace api_test
