/*
 * Passes goods on to the item widgets: the adapters forward to the widget they hold, and
 * ShowClaimedGoods converts a claim for ShowRewardPopup before it tells the observers.
 */
#include "api/ads/goods_views.h"

#include "foundation/events/observers.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/convert/convert_data.h"

namespace Palvex::Ads {

void RewardStripAdapter::InstantiateReward(const GameData::Data::Reward& reward) {
  strip->InstantiateReward(GameData::Data::Reward(reward));
}

void ResourceFrameAdapter::InitUI(int32_t resourceId, int32_t resourceSubtypeId, int32_t amount) {
  frame->InitUI(resourceId, resourceSubtypeId, amount);
}

void GearFrameAdapter::InitUI(int32_t gearId, int32_t level, int32_t quality, int32_t ownedGearId) {
  frame->InitUI(gearId, level, quality, ownedGearId);
}

Kordan::Popup::PopupUICtrl* ShowRewardPopup(const GameData::Data::Reward& reward) {
  Kordan::Popup::PopupUICtrl* popup = Kordan::Popup::PopupUIBuilder().SetContentPrefab(kYouGotRewardAddress).Show();
  // The popup opens before its content is searched, because the strip is part of that content.
  // Content without a strip still gives an open popup, only unfilled.
  if (auto* strip = popup->ContentGO()->GetComponentInChildren<IRewardStrip>(true)) strip->InstantiateReward(reward);
  return popup;
}

void ShowClaimedGoods(const RestClient::Response::ClaimedGood& goods,
                      Palvex::GUI::Common::Observer::ObserverManager* observers) {
  namespace ConvertData = Palvex::Extension::ConvertData;
  ShowRewardPopup(ConvertData::ConvertToReward(goods));
  // Null observers skip just this step; the reward popup has opened by then.
  if (observers) observers->NotifyResourcesChangeObservers(ConvertData::ConvertToResource(goods.claimed_resources));
}

}  // namespace Palvex::Ads
