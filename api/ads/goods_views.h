// Where the advert surfaces hand goods to the item widgets: the reward strip of the reward popup
// ("YouGotReward.prefab"), and the resource and gear frames of an advert chain row.
//
// The surfaces reach them only through these three interfaces, found on the objects with
// GetComponent: IRewardStrip among the children of the reward popup's content, IResourceFrame
// and IGearFrame on the root of a frame template. Until the game's item widgets stand,
// GoodsLabel fills all three roles with one label that lists the goods in text; the content
// places it where a strip or a frame belongs. Plugging the real widgets in means giving them (or
// a thin adapter on their object) these interfaces and using their templates in the content.
//
// The reward popup (ShowRewardPopup) opens "YouGotReward.prefab", fills its strip with the goods
// and leaves closing to the player (the content carries its own close button).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/addresses.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "gamedata/core/goods.h"
#include "gamedata/messages/shared.h"

namespace Palvex::GUI::Common::Observer {
class ObserverManager;
}

namespace Kordan::Popup {
class PopupUICtrl;
}

namespace Palvex::Ads {

inline constexpr const char* kYouGotRewardAddress = content::kYouGotRewardAddress;

// A strip that shows a reward, replacing what it showed before.
class IRewardStrip {
 public:
  virtual ~IRewardStrip() = default;
  virtual void InstantiateReward(const GameData::Data::Reward& reward) = 0;
};

// One resource with its amount.
class IResourceFrame {
 public:
  virtual ~IResourceFrame() = default;
  virtual void InitUI(int32_t resourceId, int32_t resourceSubtypeId, int32_t amount) = 0;
};

// One gear with its level and quality (and the hero wearing it, 0 for none).
class IGearFrame {
 public:
  virtual ~IGearFrame() = default;
  virtual void InitUI(int32_t gearId, int32_t level, int32_t quality, int32_t unlockedHeroId) = 0;
};

// The stand-in of all three: one label, "Resource 2.0 x30", "Gear 4 level 1 quality 2", a
// reward's gears then its resources joined by ", " (nothing for an empty reward).
class GoodsLabel : public engine::Component, public IRewardStrip, public IResourceFrame, public IGearFrame {
 public:
  engine::Ref<engine::Text> label;

  void InstantiateReward(const GameData::Data::Reward& reward) override;
  void InitUI(int32_t resourceId, int32_t resourceSubtypeId, int32_t amount) override;
  void InitUI(int32_t gearId, int32_t level, int32_t quality, int32_t unlockedHeroId) override;

  const std::string& Text() const { return text; }

  static std::string ResourceText(int32_t resourceId, int32_t resourceSubtypeId, int32_t amount);
  static std::string GearText(int32_t gearId, int32_t level, int32_t quality);

 private:
  void Write(std::string value);
  std::string text;
};

// Opens the reward popup with `reward` in its strip.
Kordan::Popup::PopupUICtrl* ShowRewardPopup(const GameData::Data::Reward& reward);

// A claim's goods shown and told: the reward popup with the resources, gears and chests (each
// chest as one chest resource), then, when there are observers, the claimed resources as they
// came (chests not among them).
void ShowClaimedGoods(const RestClient::Response::ClaimedGood& goods,
                      Palvex::GUI::Common::Observer::ObserverManager* observers);

}  // namespace Palvex::Ads
