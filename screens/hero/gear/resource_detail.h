// The resource detail: the block that shows one owned or offered resource with its name and
// description (ResourceDetail: the bag's resource pane and the body of the shop's resource popup),
// and the two components of the shop's popup "ResourceDetailPopup (For Shop)".
//
// The texts by kind, looked up in the locale tables with the table text as key:
//   Hero Shard   "Hero Shard of {0}" and "Hero Shard of {0} is needed to unlock and upgrade star of
//                {1}.", both placeholders the localised name of the shard row's hero
//   Book, Gem    the subtype's row of that table (Name, Desc)
//   the others   the kind's row of the resource table; the subtype is not read
// None and Gear have no detail (ArgumentException naming "resourceId"), nor has Chest
// (NotImplementedException): the frame's picture is released first and nothing is filled.
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "gamedata/gui/common/gear_resource_frames.h"
#include "gamedata/gui/common/release_asset.h"

namespace Palvex::GUI::Bag {

class ResourceDetail : public engine::Component, public Palvex::Common::IReleaseAsset {
 public:
  // Set in the content.
  engine::Ref<engine::Text> textName;
  engine::Ref<engine::Text> textDesc;
  engine::Ref<GUI::Common::ResourceFrame> resourceFrame;

  // The frame's values.
  int32_t ResourceId() const { return resourceFrame->ResourceId; }
  int32_t ResourceSubtypeId() const { return resourceFrame->ResourceSubtypeId; }
  int32_t Amount() const { return resourceFrame->Amount(); }

  void InitUI(int32_t resourceId, int32_t resourceSubtypeId, int32_t amount);
  void ReleaseAsset() override;

  void OnDestroy() override { ReleaseAsset(); }
};

class ResourceDetailPopup : public engine::Component {
 public:
  engine::Ref<ResourceDetail> resourceDetail;

  void InitUI(int32_t resourceId, int32_t resourceSubtypeId, int32_t amount) {
    resourceDetail->InitUI(resourceId, resourceSubtypeId, amount);
  }
};

class ResourceDetailPopupForShop : public engine::Component {
 public:
  engine::Ref<engine::Button> btnBuy;
  engine::Event<> OnBtnBuyClickEvent;

  void Start() override;
};

}  // namespace Palvex::GUI::Bag
