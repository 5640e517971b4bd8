/*
 * Shows an advert surface in a popup, hands it an observer list with one recorder, and taps it as
 * a player would. A test calls Open, scripts the advert's outcome, then calls TapWatch and
 * SettleRoad before it reads results. CloseRewardPopup comes last, when the screen behind the
 * reward is needed again. The store quotes and server routes set up here can be replaced by a
 * test, but only before Open, because the surfaces are initialised there.
 */
#include "tests/api/ad_surfaces_fixture.h"

namespace api_test {

void AdSurfacesFixture::SetUp() {
  AdsFixture::SetUp();
  Data()->ShopManager.StoreQuotes = {{9, 20, {{{6, 0, 60}}, {}}}};
  server.Route("GET", "reward/get_ads_normal_or_wheel_quota?placement_name=Battle",
               Answer::Json(200, R"({"remained_quota":5})"));
  server.Route("GET", "reward/list_ads_normal_reward?placement_name=Battle",
               Answer::Json(200, R"({"reviewed_goods":{"reviewed_resources":[)"
                                 R"({"resource_id":6,"resource_subtype_id":0,"amount":5}],"reviewed_gears":[]}})"));
}

OpenSurface AdSurfacesFixture::Open(SurfaceKind kind) {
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
      // The tap target is the last row, which is claimable only while every earlier row is
      // claimed. A test that stores a chain with more open rows has to tap the rows itself.
      s.watch = chain->AdsViewChainRows().back()->btnAds.get();
      break;
    }
  }
  harness.Advance(0.5);  // the popup's show fade
  return s;
}

void AdSurfacesFixture::TapWatch(const OpenSurface& s) { TapWatch(s.watch.get()); }

void AdSurfacesFixture::TapWatch(engine::Component* watch) {
  // Counting first makes a second tap wait for its own request: with one view already sent, the
  // wait ends at two.
  const size_t before = Sent("POST", kStartView).size();
  input.Click(watch);
  ASSERT_TRUE(harness.RunUntil([&] { return Sent("POST", kStartView).size() > before; }, 5));
}

void AdSurfacesFixture::CloseRewardPopup() {
  auto rewards = OpenContents<Palvex::Common::YouGotReward>();
  ASSERT_EQ(rewards.size(), 1u);
  input.Click(rewards[0]->gameObject()->GetComponentInChildren<Palvex::GUI::Common::ButtonClosePopup>());
  harness.Advance(0.6);
  ASSERT_TRUE(OpenContents<Palvex::Common::YouGotReward>().empty());
}

bool AdSurfacesFixture::Closing(const OpenSurface& s) { return !s.popup || s.popup->IsDestroying(); }

// The surface goes away with its popup, so the reference is tested before the call; a closed
// surface counts as not underway.
bool AdSurfacesFixture::Underway(const OpenSurface& s) { return s.surface && s.surface->ViewUnderway(); }

void AdSurfacesFixture::SettleRoad() {
  ASSERT_TRUE(harness.RunUntil([] { return Blocker()->RequestShowCount() == 0; }, 30));
  Settle();
}

}  // namespace api_test
