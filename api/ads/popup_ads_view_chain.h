// PopupAdsViewChain: the advert chain, rows of goods earned one advert each, strictly in order,
// under the placement "AdsChain". Its content is "PopupAdsViewChainReward.prefab"; the home screen
// opens it, calls Init with its observers and listens to OnClaimedLastRow.
//
//  - Init makes one PopupAdsViewChainRow per stored chain row (AdsManager.AdsViewChainReward), in
//    stored order, under the scroll view's content: a claimed row shows its label; an unclaimed one
//    its goods, with its button enabled when it is the first row or the row before it is claimed;
//    every row but the last shows the arrow towards the next.
//  - A row's button runs the advert road (AdsSurface) with no goods preview, remembering the row.
//  - The advert closed, the row is claimed with the stored cycle, the row and the view's id (the
//    client marks the stored row claimed and saves the chain). On 200: the reward popup and the
//    observers; the row the reply names becomes claimed; the next row becomes claimable, or, after
//    the last row, OnClaimedLastRow is raised and the popup closes. Then, granted or not, the
//    blocker is lowered; after a refused claim the popup stays open with the row still claimable.
//
// PopupAdsViewChainRow: one row. A click on its button raises OnBtnAdsClick(row) while the row is
// not claimed. IsClaimed shows the claimed label, or the button and the goods; CanClaim enables or
// disables the button. Init makes one frame per gear of the reward, then one per resource, under
// the goods holder, each from its template (IGearFrame, IResourceFrame).
#pragma once

#include <cstdint>
#include <vector>

#include "api/ads/addresses.h"
#include "api/ads/ads_surface.h"
#include "engine/content/assets.h"
#include "engine/core/event.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "foundation/gui/buttons.h"
#include "gamedata/core/goods.h"

namespace Palvex::GUI::Common::Observer {
class ObserverManager;
}

namespace Palvex::Ads {

inline constexpr const char* kPopupAdsViewChainAddress = content::kPopupAdsViewChainAddress;
inline constexpr const char* kAdsChainPlacement = "AdsChain";

class PopupAdsViewChainRow : public engine::Component {
 public:
  engine::Ref<engine::Transform> resourceWrp;
  engine::Prefab prfResourceFrame;
  engine::Prefab prfGearFrame;
  engine::Ref<engine::GameObject> gojArrowDown;
  engine::Ref<engine::GameObject> txtClaimed;
  engine::Ref<Palvex::GUI::Common::ButtonEnableDisable> btnAds;

  engine::Event<int32_t> OnBtnAdsClick;

  void Init(int32_t row, bool isClaimed, GameData::Data::Reward reward, bool showArrowDown, bool canClaim);

  int32_t Row() const { return row; }
  const GameData::Data::Reward& Reward() const { return reward; }
  bool IsClaimed() const { return isClaimed; }
  void SetIsClaimed(bool value);
  bool CanClaim() const { return canClaim; }
  void SetCanClaim(bool value);

  void Start() override;

 private:
  int32_t row = 0;
  GameData::Data::Reward reward;
  bool isClaimed = false;
  bool canClaim = false;
};

class PopupAdsViewChain : public AdsSurface {
 public:
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Prefab prfAdsViewChainRow;

  engine::Event<> OnClaimedLastRow;

  void Init(Palvex::GUI::Common::Observer::ObserverManager* commonObserver);

  const std::vector<engine::Ref<PopupAdsViewChainRow>>& AdsViewChainRows() const { return adsViewChainRows; }
  int32_t RowClickGotReward() const { return rowClickGotReward; }

 protected:
  void OnViewRegistered() override { rowClickGotReward = clickedRow; }
  engine::Task<void> ClaimView() override;

 private:
  void OnWatch(int32_t row);
  PopupAdsViewChainRow* RowNumbered(int32_t number) const;

  std::vector<engine::Ref<PopupAdsViewChainRow>> adsViewChainRows;
  int32_t rowClickGotReward = 0;
  // The row whose button started the view being registered.
  int32_t clickedRow = 0;
  Palvex::GUI::Common::Observer::ObserverManager* commonObserver = nullptr;
};

}  // namespace Palvex::Ads
