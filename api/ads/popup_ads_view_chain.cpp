/*
 * Builds the chain from the stored rows and moves it forward one claim at a time. A row's click
 * passes its number to OnWatch, OnViewRegistered fixes that number for the view, and ClaimView
 * sends it with the view's id. The reply then updates the widgets in place, without rebuilding the
 * list.
 */
#include "api/ads/popup_ads_view_chain.h"

#include <memory>
#include <utility>

#include "api/ads/goods_views.h"
#include "api/client/reward_rest_client.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/ads_manager.h"

namespace Palvex::Ads {

// ---- PopupAdsViewChainRow ----

void PopupAdsViewChainRow::Start() {
  btnAds->GetComponent<engine::Button>()->onClick.AddListener(
      [this] {
        // The row number is read at the click, so it does not matter whether Start or Init ran
        // first.
        if (!isClaimed) OnBtnAdsClick.Invoke(row);
      },
      this);
}

void PopupAdsViewChainRow::SetIsClaimed(bool value) {
  isClaimed = value;
  txtClaimed->SetActive(value);
  btnAds->gameObject()->SetActive(!value);
  resourceWrp->gameObject()->SetActive(!value);
}

void PopupAdsViewChainRow::SetCanClaim(bool value) {
  canClaim = value;
  btnAds->SetBtnEnable(value);
}

void PopupAdsViewChainRow::Init(int32_t rowNumber, bool claimed, GameData::Data::Reward goods, bool showArrowDown,
                                bool claimable) {
  row = rowNumber;
  reward = std::move(goods);
  SetIsClaimed(claimed);
  SetCanClaim(claimable);
  // A claimed row gets no frames at all, so a later SetIsClaimed(false) would show an empty goods
  // holder. Frames are added and never removed here, so Init is meant to run once per row.
  if (!claimed) {
    for (const auto& gear : reward.Gears) {
      engine::Instantiate(prfGearFrame, resourceWrp.get())
          ->GetComponent<IGearFrame>()
          ->InitUI(gear.GearId, gear.Level, gear.Quality, 0);
    }
    for (const auto& resource : reward.Resources) {
      engine::Instantiate(prfResourceFrame, resourceWrp.get())
          ->GetComponent<IResourceFrame>()
          ->InitUI(resource.ResourceId, resource.ResourceSubtypeId, resource.Amount);
    }
  }
  gojArrowDown->SetActive(showArrowDown);
}

// ---- PopupAdsViewChain ----

void PopupAdsViewChain::Init(Palvex::GUI::Common::Observer::ObserverManager* observers) {
  commonObserver = observers;
  const auto& rows = GameData::LocalDataManager::Instance()->AdsManager.AdsViewChainReward.Rows;
  engine::Transform* content = scrollRect->content();
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& stored = rows[i];
    // At most one row is open in a chain claimed in order: with claimed, claimed, unclaimed,
    // unclaimed, only the third qualifies. The test for i == 0 comes first because rows[i - 1]
    // does not exist there.
    const bool canClaim = !stored.IsClaimed && (i == 0 || rows[i - 1].IsClaimed);
    auto* widget = engine::Instantiate<PopupAdsViewChainRow>(prfAdsViewChainRow, content);
    widget->Init(stored.Row, stored.IsClaimed, stored.Reward, i + 1 < rows.size(), canClaim);
    widget->OnBtnAdsClick.Add([this](int32_t r) { OnWatch(r); }, this);
    adsViewChainRows.emplace_back(widget);
  }
}

void PopupAdsViewChain::OnWatch(int32_t row) {
  // WatchAdvert makes the same test, but too late for clickedRow: a click on row 3 while row 2's
  // view is registering would make OnViewRegistered keep 3, and the claim would name the wrong
  // row.
  if (ViewUnderway()) return;
  clickedRow = row;
  WatchAdvert(kAdsChainPlacement, std::nullopt);
}

PopupAdsViewChainRow* PopupAdsViewChain::RowNumbered(int32_t number) const {
  for (const auto& widget : adsViewChainRows) {
    if (widget && widget->Row() == number) return widget.get();
  }
  return nullptr;
}

engine::Task<void> PopupAdsViewChain::ClaimView() {
  const int32_t cycle = GameData::LocalDataManager::Instance()->AdsManager.AdsViewChainReward.CycleNumber;
  auto client = std::make_shared<RestClient::RewardRestClient>();
  auto response = co_await client->ClaimAdsViewChainReward(cycle, rowClickGotReward, adsHistoryId);
  client->Dispose();
  // A refusal changes no widget, and both the row and the view's id are kept.
  if (!IsAlive() || response.HttpStatusCode != 200) co_return;
  ShowClaimedGoods(response.Data.claimed_goods, commonObserver);
  // The widgets follow the row named in the reply, not the row that was clicked.
  const int32_t claimed = response.Data.row_in_cycle;
  if (PopupAdsViewChainRow* widget = RowNumbered(claimed)) {
    widget->SetIsClaimed(true);
    widget->SetCanClaim(false);
  }
  const PopupAdsViewChainRow* last = adsViewChainRows.empty() ? nullptr : adsViewChainRows.back().get();
  // If the last row is number 5, a claim of row 3 opens row 4, and a claim of row 5 ends the
  // chain. Without any row widget, last is null and the chain also counts as ended. The step to
  // claimed + 1 relies on consecutive row numbers; a gap would open nothing.
  if (last && claimed < last->Row()) {
    if (PopupAdsViewChainRow* next = RowNumbered(claimed + 1)) next->SetCanClaim(true);
  } else {
    // Raised before the popup closes, so listeners run while it still stands.
    if (!OnClaimedLastRow.Empty()) OnClaimedLastRow.Invoke();
    CloseEnclosingPopup();
  }
}

}  // namespace Palvex::Ads
