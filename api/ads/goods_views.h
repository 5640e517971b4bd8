// Where the advert surfaces hand goods to the item widgets: the reward strip of the reward popup
// ("YouGotReward.prefab"), and the resource and gear frames of an advert chain row.
//
// The surfaces reach them only through these three interfaces, found on the objects with
// GetComponent: IRewardStrip among the children of the reward popup's content, IResourceFrame
// and IGearFrame on the root of a frame template. The content gives each widget a thin adapter
// beside it: RewardStripAdapter on the reward strip (RewardHorizontalScrollView), and
// ResourceFrameAdapter and GearFrameAdapter on the resource and gear frames.
//
// The reward popup (ShowRewardPopup) opens "YouGotReward.prefab", fills its strip with the goods
// and leaves closing to the player (the content carries its own close button).
#pragma once

#include <cstdint>

#include "api/ads/addresses.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "gamedata/core/goods.h"
#include "gamedata/gui/common/gear_resource_frames.h"
#include "gamedata/gui/common/reward_strip.h"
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

// One gear with its level and quality; `ownedGearId` is the player's gear shown, 0 for a gear
// shown as goods (what the surfaces show).
class IGearFrame {
 public:
  virtual ~IGearFrame() = default;
  virtual void InitUI(int32_t gearId, int32_t level, int32_t quality, int32_t ownedGearId) = 0;
};

// The reward strip behind IRewardStrip. The strip orders the resources of the bundle it is given
// in place, so it is given a copy: the caller's reward stays as it was.
class RewardStripAdapter : public engine::Component, public IRewardStrip {
 public:
  engine::Ref<Palvex::GUI::Common::RewardHorizontalScrollView> strip;
  void InstantiateReward(const GameData::Data::Reward& reward) override;
};

// The resource frame behind IResourceFrame.
class ResourceFrameAdapter : public engine::Component, public IResourceFrame {
 public:
  engine::Ref<Palvex::GUI::Common::ResourceFrame> frame;
  void InitUI(int32_t resourceId, int32_t resourceSubtypeId, int32_t amount) override;
};

// The gear frame behind IGearFrame.
class GearFrameAdapter : public engine::Component, public IGearFrame {
 public:
  engine::Ref<Palvex::GUI::Common::GearFrame> frame;
  void InitUI(int32_t gearId, int32_t level, int32_t quality, int32_t ownedGearId) override;
};

// Opens the reward popup with `reward` in its strip.
Kordan::Popup::PopupUICtrl* ShowRewardPopup(const GameData::Data::Reward& reward);

// A claim's goods shown and told: the reward popup with the resources, gears and chests (each
// chest as one chest resource), then, when there are observers, the claimed resources as they
// came (chests not among them).
void ShowClaimedGoods(const RestClient::Response::ClaimedGood& goods,
                      Palvex::GUI::Common::Observer::ObserverManager* observers);

}  // namespace Palvex::Ads
