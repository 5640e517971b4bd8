// CommonAdsUI: a widget inside a popup that offers one fixed resource per advert watched, with the
// views left today. No screen of the game fills it yet; its template is content::CommonAdsUIPrefab.
//
//  - Init stores the placement, the resource and amount of one view, the views left and the
//    screen's resource observers (may be none); loads the resource's icon (kept, released on
//    destruction); writes "+" and the amount; shows "Remained today: {0}" only when 10 views or
//    fewer are left; disables the watch button when none is left.
//  - The watch button (bound on creation) does nothing while no view is left; otherwise it runs
//    the advert road (AdsSurface) for the placement with a goods preview of the one resource.
//  - The advert closed: the view is claimed (ClaimAdsNormalOrWheelReward, asked again while the
//    server waits for the advert network). On 200 the reward popup shows the claimed goods and the
//    observers are told of the claimed resources. Then, granted or not, the blocker is lowered and
//    the enclosing popup closes.
#pragma once

#include <cstdint>
#include <string>

#include "api/ads/ads_surface.h"
#include "engine/content/assets.h"
#include "engine/ui/graphic.h"
#include "foundation/common/helper.h"
#include "foundation/gui/buttons.h"

namespace Palvex::GUI::Common::Observer {
class ObserverManager;
}

namespace Palvex::Ads {

class CommonAdsUI : public AdsSurface {
 public:
  static constexpr int32_t kMaxQuotaShown = 10;
  static constexpr const char* kTextRemainedToday = "Remained today: {0}";

  engine::Ref<engine::Text> textAmountReward;
  engine::Ref<engine::Image> imageReward;
  engine::Ref<Palvex::GUI::Common::ButtonEnableDisable> buttonClickAds;
  engine::Ref<engine::Text> textRemainedViewQuota;

  void Init(std::string placementName, int32_t resource, int32_t resourceSubtype, int32_t amount,
            int32_t remainedView, Palvex::GUI::Common::Observer::ObserverManager* commonObserver);

  int32_t RemainedViewQuota() const { return remainedViewQuota; }

 protected:
  void Awake() override;
  void OnDestroy() override;
  engine::Task<void> ClaimView() override;

 private:
  void OnWatch();

  int32_t resourceId = 0;
  int32_t resourceSubtypeId = 0;
  int32_t amount = 0;
  std::string placementName;
  Palvex::GUI::Common::Observer::ObserverManager* commonObserver = nullptr;
  int32_t remainedViewQuota = 0;
  Palvex::Common::Helper::SpriteHandle oloadImage;
};

}  // namespace Palvex::Ads
