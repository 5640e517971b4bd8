/*
 * Fills an offer of one resource from the values given to Init, then leaves the advert itself to
 * AdsSurface. A click hands the stored placement and goods to WatchAdvert, and the claim comes
 * back through ClaimView with the stored observers. Until Init has run the quota is 0, so a click
 * does nothing.
 */
#include "api/ads/common_ads_ui.h"

#include <utility>

#include "engine/content/locale.h"
#include "gamedata/core/text_format.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/resource_manager.h"

namespace Palvex::Ads {

void CommonAdsUI::Awake() {
  AdsSurface::Awake();
  buttonClickAds->GetComponent<engine::Button>()->onClick.AddListener([this] { OnWatch(); }, this);
}

void CommonAdsUI::OnDestroy() {
  AdsSurface::OnDestroy();
  if (oloadImage.IsValid()) oloadImage.Release();
}

void CommonAdsUI::Init(std::string placement, int32_t resource, int32_t resourceSubtype, int32_t amountPerView,
                       int32_t remainedView, Palvex::GUI::Common::Observer::ObserverManager* observers) {
  placementName = std::move(placement);
  resourceId = resource;
  resourceSubtypeId = resourceSubtype;
  amount = amountPerView;
  commonObserver = observers;
  // A repeated Init would overwrite the handle of the earlier icon, so that one is released first.
  if (oloadImage.IsValid()) oloadImage.Release();
  oloadImage = Palvex::Common::Helper::LoadImage(
      imageReward.get(), GameData::LocalDataManager::Instance()->ResourceMng.GetImage(resource, resourceSubtype));
  textAmountReward->SetText("+" + std::to_string(amount));
  remainedViewQuota = remainedView;
  // With 10 views left the label reads "Remained today: 10"; with 11 it is hidden. Both branches
  // set the visibility, so a repeated Init can switch it either way.
  if (remainedView <= kMaxQuotaShown) {
    textRemainedViewQuota->SetText(
        GameData::FormatText(engine::Localization::Get(kTextRemainedToday), {std::to_string(remainedView)}));
    textRemainedViewQuota->gameObject()->SetActive(true);
  } else {
    textRemainedViewQuota->gameObject()->SetActive(false);
  }
  if (remainedViewQuota <= 0) buttonClickAds->SetBtnEnable(false);
}

void CommonAdsUI::OnWatch() {
  if (remainedViewQuota <= 0) return;
  WatchAdvert(placementName, RestClient::Response::ReviewedGood::CreateReviewGood(resourceId, resourceSubtypeId, amount));
}

engine::Task<void> CommonAdsUI::ClaimView() { return ClaimNormalView(commonObserver); }

}  // namespace Palvex::Ads
