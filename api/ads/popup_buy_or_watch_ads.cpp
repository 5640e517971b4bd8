/*
 * Offers two ways to get one resource, each with its own server calls. Init fills the store side
 * from local data at once, then waits for the quota and the goods of one view to fill the advert
 * side. OnBuy handles its purchase and reply here, while OnWatch enters the shared advert road and
 * returns through ClaimView. Both ways use the resource, placement, quote and observers that Init
 * stored, so Init comes first.
 */
#include "api/ads/popup_buy_or_watch_ads.h"

#include <memory>
#include <utility>

#include "api/ads/goods_views.h"
#include "api/client/reward_rest_client.h"
#include "api/client/shop_rest_client.h"
#include "engine/content/locale.h"
#include "foundation/events/observers.h"
#include "gamedata/core/text_format.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/managers/shop_manager.h"
#include "gamedata/tables/resource_tables.h"

namespace Palvex::Ads {

namespace {

GameData::LocalDataManager& Data() { return *GameData::LocalDataManager::Instance(); }

Palvex::GUI::Common::ButtonEnableDisable* EnableDisable(const engine::Ref<engine::Button>& button) {
  return button->GetComponent<Palvex::GUI::Common::ButtonEnableDisable>();
}

}  // namespace

void PopupBuyOrWatchAdsToGetResource::Awake() {
  AdsSurface::Awake();
  // Both labels depend on server replies, so they stay hidden until Init has a value for them.
  textAmountPerAdsView->gameObject()->SetActive(false);
  textRemainedView->gameObject()->SetActive(false);
}

void PopupBuyOrWatchAdsToGetResource::Start() {
  btnBuy->onClick.AddListener([this] { OnBuy(); }, this);
  btnWatchAds->onClick.AddListener([this] { OnWatch(); }, this);
}

void PopupBuyOrWatchAdsToGetResource::OnDestroy() {
  AdsSurface::OnDestroy();
  for (const auto& load : imageLoads) {
    if (load.IsValid()) load.Release();
  }
  imageLoads.clear();
}

engine::Task<void> PopupBuyOrWatchAdsToGetResource::Init(int32_t resource, std::string placement,
                                                        Palvex::GUI::Common::Observer::ObserverManager* observers) {
  resourceId = resource;
  adsPlacement = std::move(placement);
  commonObserver = observers;
  GameData::ResourceManager& resources = Data().ResourceMng;
  const std::string name = resources.GetDF_Resource(resourceId).Name;
  // The quote is kept as a member so that OnBuy purchases the same one whose price is on the
  // button.
  storeQuote = Data().ShopManager.FindStoreQuoteBuyResource(resourceId, 0);
  // An empty resource list is the sign that no quote was found, and the test also guards the [0]
  // below.
  if (storeQuote.QuotedGoods.QuotedResources.empty()) {
    // Nothing sells it: nothing to buy.
    btnBuy->gameObject()->SetActive(false);
    textAmountPerBuy->gameObject()->SetActive(false);
  } else {
    textAmountPerBuy->SetText("x" + std::to_string(storeQuote.QuotedGoods.QuotedResources[0].Amount));
    btnBuy->GetComponent<Palvex::GUI::Common::ButtonWithResource>()->SetTextAmount(storeQuote.Price);
  }
  // The name is localised by itself before it goes into the localised pattern; untranslated, the
  // name "Keys" gives "Buy Keys".
  textTitle->SetText(GameData::FormatText(engine::Localization::Get(kTextBuy), {engine::Localization::Get(name)}));
  const std::string icon = resources.GetImage(resourceId, 0);
  for (const auto& image : imgResources) imageLoads.push_back(Palvex::Common::Helper::LoadImage(image.get(), icon));

  auto client = std::make_shared<RestClient::RewardRestClient>();
  auto quota = co_await client->GetAdsQuota(adsPlacement);
  // The popup can be closed during either request, so each await is followed by this test before
  // any widget is touched.
  if (!IsAlive()) co_return;
  bool canWatch = false;
  if (quota.HttpStatusCode == 200) {
    const int32_t left = quota.Data.remained_quota;
    textRemainedView->SetText(GameData::FormatText(engine::Localization::Get(kTextRemainedToday), {std::to_string(left)}));
    textRemainedView->gameObject()->SetActive(true);
    if (left >= 1) {
      canWatch = true;
      auto goods = co_await client->GetAdsNormalReward(adsPlacement);
      if (!IsAlive()) co_return;
      const auto& perView = goods.Data.reviewed_goods.reviewed_resources;
      // The status and the list are both checked before perView[0] is read; if either fails,
      // amountPerViewAds keeps its value.
      if (goods.HttpStatusCode == 200 && !perView.empty()) {
        amountPerViewAds = perView[0].amount;
        textAmountPerAdsView->SetText("x" + std::to_string(amountPerViewAds));
        textAmountPerAdsView->gameObject()->SetActive(true);
      }
    } else {
      textAmountPerAdsView->gameObject()->SetActive(false);
    }
  }
  client->Dispose();
  // A 200 with 0 left shows "Remained today: 0" and disables the button; a failed query disables
  // it too, but leaves the label hidden.
  if (!canWatch) EnableDisable(btnWatchAds)->SetBtnEnable(false);
}

engine::Async PopupBuyOrWatchAdsToGetResource::OnBuy() {
  // Without a quote there is no id to send.
  if (storeQuote.QuotedGoods.QuotedResources.empty()) co_return;
  auto client = std::make_shared<RestClient::ShopRestClient>();
  auto response = co_await client->PurchaseAStoreQuote(storeQuote.ShopQuotedId);
  client->Dispose();
  if (response.HttpStatusCode != 200 || !IsAlive()) co_return;
  const auto& bought = response.Data.purchased_goods.purchased_resources;
  if (!bought.empty()) {
    // The amount comes from the reply, not from the quote: if 10 were quoted and the reply said
    // 12, observers and popup would both get 12. The resource id is the one given to Init.
    const GameData::Data::Resource change{resourceId, 0, bought[0].amount};
    if (commonObserver) commonObserver->NotifyResourcesChangeObservers({change});
    ShowRewardPopup(GameData::Data::Reward(std::vector<GameData::Data::Resource>{change}));
  }
  // Reached after any 200 while the popup lives, even when the reply lists no resource.
  CloseEnclosingPopup();
}

void PopupBuyOrWatchAdsToGetResource::OnWatch() {
  // The amount is for the preview alone and is 0 if the goods query failed; the goods shown after
  // the claim come from the claim's reply.
  WatchAdvert(adsPlacement, RestClient::Response::ReviewedGood::CreateReviewGood(resourceId, 0, amountPerViewAds));
}

engine::Task<void> PopupBuyOrWatchAdsToGetResource::ClaimView() { return ClaimNormalView(commonObserver); }

}  // namespace Palvex::Ads
