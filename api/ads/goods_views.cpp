#include "api/ads/goods_views.h"

#include <utility>

#include "foundation/events/observers.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/convert/convert_data.h"

namespace Palvex::Ads {

std::string GoodsLabel::ResourceText(int32_t resourceId, int32_t resourceSubtypeId, int32_t amount) {
  return "Resource " + std::to_string(resourceId) + "." + std::to_string(resourceSubtypeId) + " x" +
         std::to_string(amount);
}

std::string GoodsLabel::GearText(int32_t gearId, int32_t level, int32_t quality) {
  return "Gear " + std::to_string(gearId) + " level " + std::to_string(level) + " quality " + std::to_string(quality);
}

void GoodsLabel::InstantiateReward(const GameData::Data::Reward& reward) {
  std::string value;
  auto add = [&value](const std::string& item) { value += (value.empty() ? "" : ", ") + item; };
  for (const auto& g : reward.Gears) add(GearText(g.GearId, g.Level, g.Quality));
  for (const auto& r : reward.Resources) add(ResourceText(r.ResourceId, r.ResourceSubtypeId, r.Amount));
  Write(std::move(value));
}

void GoodsLabel::InitUI(int32_t resourceId, int32_t resourceSubtypeId, int32_t amount) {
  Write(ResourceText(resourceId, resourceSubtypeId, amount));
}

void GoodsLabel::InitUI(int32_t gearId, int32_t level, int32_t quality, int32_t /*unlockedHeroId*/) {
  Write(GearText(gearId, level, quality));
}

void GoodsLabel::Write(std::string value) {
  text = std::move(value);
  if (label) label->SetText(text);
}

Kordan::Popup::PopupUICtrl* ShowRewardPopup(const GameData::Data::Reward& reward) {
  Kordan::Popup::PopupUICtrl* popup = Kordan::Popup::PopupUIBuilder().SetContentPrefab(kYouGotRewardAddress).Show();
  if (auto* strip = popup->ContentGO()->GetComponentInChildren<IRewardStrip>(true)) strip->InstantiateReward(reward);
  return popup;
}

void ShowClaimedGoods(const RestClient::Response::ClaimedGood& goods,
                      Palvex::GUI::Common::Observer::ObserverManager* observers) {
  namespace ConvertData = Palvex::Extension::ConvertData;
  ShowRewardPopup(ConvertData::ConvertToReward(goods));
  if (observers) observers->NotifyResourcesChangeObservers(ConvertData::ConvertToResource(goods.claimed_resources));
}

}  // namespace Palvex::Ads
