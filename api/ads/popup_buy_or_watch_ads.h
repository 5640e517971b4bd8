// PopupBuyOrWatchAdsToGetResource: the popup opened when the player lacks a resource (combat
// energy before a battle, "Battle"; keys in the chest list, "ChestList"; boss-castle tickets,
// "BossCastle"): buy it from the store with diamonds, or watch an advert for it. Its content is
// "GUI_PopupBuyOrWatchAdsToGetResource.prefab", opened with close on a click outside; the opener
// takes this component from the content and awaits Init.
//
//  - On creation the per-view amount and the views-left label are hidden; on its first frame the
//    buy and watch buttons are bound.
//  - Init(resource, placement, observers): the store quote that sells the resource (sub-kind 0);
//    "x" and the amount one purchase gives, the price on the buy button; the title "Buy {0}" with
//    the resource's localised name; the resource's icon in every icon image (each load kept and
//    released on destruction). Then the views left today: on 200 "Remained today: {0}" is shown,
//    and when at least one is left the goods of one view are asked: on 200 (with a resource in
//    them) "x" and the first resource's amount are shown. A failed quota query, or none left,
//    disables the watch button; a failed goods query leaves the per-view amount hidden and 0 and
//    the watch button enabled.
//  - No stored quote sells the resource: the buy button and the per-purchase amount are hidden,
//    and there is nothing to buy.
//  - Buy: the store purchase; on 200 the observers are told of one change of the resource (its
//    kind, sub-kind 0, the first purchased resource's amount), the reward popup shows that one
//    resource, and the popup closes; a reply without a purchased resource only closes it. Another
//    status leaves the popup open (the response policy has reacted).
//  - Watch: the advert road (AdsSurface) for the placement, previewing one view's amount of the
//    resource; the advert closed, the view is claimed: on 200 the reward popup and the observers;
//    then, granted or not, the blocker is lowered and the popup closes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "api/ads/addresses.h"
#include "api/ads/ads_surface.h"
#include "engine/core/task.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/common/helper.h"
#include "foundation/gui/buttons.h"
#include "gamedata/data/shop.h"

namespace Palvex::GUI::Common::Observer {
class ObserverManager;
}

namespace Palvex::Ads {

inline constexpr const char* kPopupBuyOrWatchAdsToGetResourceAddress = content::kPopupBuyOrWatchAdsToGetResourceAddress;

class PopupBuyOrWatchAdsToGetResource : public AdsSurface {
 public:
  static constexpr const char* kTextBuy = "Buy {0}";
  static constexpr const char* kTextRemainedToday = "Remained today: {0}";

  engine::Ref<engine::Button> btnBuy;
  engine::Ref<engine::Button> btnWatchAds;
  engine::Ref<engine::Text> textAmountPerAdsView;
  engine::Ref<engine::Text> textAmountPerBuy;
  engine::Ref<engine::Text> textRemainedView;
  engine::Ref<engine::Text> textTitle;
  std::vector<engine::Ref<engine::Image>> imgResources;

  engine::Task<void> Init(int32_t resourceId, std::string adsPlacement,
                          Palvex::GUI::Common::Observer::ObserverManager* commonObserver);

  const GameData::Data::StoreQuote& Quote() const { return storeQuote; }
  int32_t AmountPerViewAds() const { return amountPerViewAds; }

  void Start() override;

 protected:
  void Awake() override;
  void OnDestroy() override;
  engine::Task<void> ClaimView() override;

 private:
  engine::Async OnBuy();
  void OnWatch();

  Palvex::GUI::Common::Observer::ObserverManager* commonObserver = nullptr;
  GameData::Data::StoreQuote storeQuote;
  int32_t amountPerViewAds = 0;
  std::string adsPlacement;
  int32_t resourceId = 0;
  std::vector<Palvex::Common::Helper::SpriteHandle> imageLoads;
};

}  // namespace Palvex::Ads
