// The gear and resource frames:
//  - GearFrame: a gear's icon, quality background, class stars and level; it can be drawn again
//    for another gear (the loads it replaces are released first);
//  - GearFrameForBag and GearFrameForCombine, beside a GearFrame on the bag's and the combination
//    screen's templates: the wearing hero's avatar (hidden until SetHeroWorn), and for the
//    combination screen a greyed-out look and the main and secondary marks (never both);
//  - GearSlot: one equipment slot of the hero detail screen, holding a gear frame when a gear is
//    set (GearId not 0) and otherwise a GearEmptySlot that shows the slot's gear type in grey;
//  - ResourceFrame: a resource's icon and amount (an amount below 0 is not shown);
//    ResourceFrameForCombine adds the ticked and greyed-out looks of the gem picker.
// Clicks are wired on the frame's first frame and report (owned-gear id, gear id), (resource id,
// resource subtype id) or, for a slot, (owned-gear id, gear id, slot) with the values held at the
// time of the click. Loads are released when released or destroyed.
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/content/assets.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/common/helper.h"
#include "gamedata/gui/common/hero_frames.h"
#include "gamedata/gui/common/release_asset.h"
#include "gamedata/gui/common/stars_ui.h"
#include "gamedata/notices/dot_notice_ui.h"

namespace Palvex::GUI::Common {

class GearFrame : public engine::Component, public Palvex::Common::IReleaseAsset {
 public:
  engine::Ref<engine::Text> textLevel;
  engine::Ref<engine::Image> imageGear;
  engine::Ref<engine::Image> imageBg;
  engine::Ref<engine::Button> buttonFrame;
  engine::Ref<engine::GameObject> Panel;
  engine::Ref<StarsUI2> starsUI2;

  // Raised on click with (owned-gear id, gear id).
  engine::Event<int32_t, int32_t> OnClickEvent;
  // Gear-quality id.
  int32_t Quality = 0;
  int32_t GearId = 0;
  // 0 for a gear shown as goods.
  int32_t OwnedGearId = 0;
  int32_t GearTypeId = 0;

  int32_t Level() const { return level; }
  void SetLevel(int32_t value);
  engine::Button* Button() const { return buttonFrame.get(); }

  void InitUI(int32_t gearId, int32_t level, int32_t quality, int32_t ownedGearId);
  void UpdateLevel(int32_t value) { SetLevel(value); }
  // Releases the background load, then the icon load.
  void ReleaseAsset() override;

  // Logs "textLevel is null", "imageGear is null", "imageBg is null", "buttonFrame is null",
  // "Panel is null" for each unbound part.
  void OnValidate() const;

  void Start() override;
  void OnDestroy() override { ReleaseAsset(); }

 private:
  Palvex::Common::Helper::SpriteHandle oloadBg;
  Palvex::Common::Helper::SpriteHandle oloadGearImage;
  int32_t level = 0;
};

// What the bag's and the combination screen's gear templates share: the wearer's avatar.
class GearFrameWithWearer : public engine::Component, public Palvex::Common::IReleaseAsset {
 public:
  engine::Ref<GUI::Common::HeroFrameCircleUI> heroFrameCircleUI;

  // Shows the avatar of the owned hero that wears the gear.
  void SetHeroWorn(int32_t unlockedHeroId);
  void ReleaseAsset() override;

  // Hides the avatar.
  void Awake() override;
  void OnDestroy() override { ReleaseAsset(); }
};

class GearFrameForBag : public GearFrameWithWearer {};

class GearFrameForCombine : public GearFrameWithWearer {
 public:
  engine::Ref<engine::Image> imageDisableOverlay;
  engine::Ref<engine::Image> imageSubMark;
  engine::Ref<engine::Image> imageMainMark;

  GUI::Common::HeroFrameCircleUI* HeroFrameCircleUI() const { return heroFrameCircleUI.get(); }
  bool IsDisable() const { return isDisable; }
  void SetIsDisable(bool value);
  bool IsSubMark() const { return isSubMark; }
  // True clears the main mark first.
  void SetIsSubMark(bool value);
  bool IsMainMark() const { return isMainMark; }
  // True clears the secondary mark first.
  void SetIsMainMark(bool value);

  // Hides the avatar, the overlay and both marks.
  void Awake() override;

 private:
  bool isDisable = false;
  bool isMainMark = false;
  bool isSubMark = false;
};

class GearEmptySlot : public engine::Component {
 public:
  engine::Ref<engine::Image> imageGearType;
  engine::Ref<engine::Button> Button;

  // Loads the picture of the slot's gear type, tinted Color.Gray once it has arrived.
  void LoadGearTypeImage(int32_t slot);

  // Makes the picture invisible unless its load has already arrived.
  void Start() override;
  void OnDestroy() override;

 private:
  Palvex::Common::Helper::SpriteHandle oloadImage;
};

class GearSlot : public engine::Component {
 public:
  // The slot number (its gear-type row is found by it).
  int32_t Slot = 0;
  engine::Ref<engine::GameObject> Panel;
  engine::Ref<engine::GameObject> frameWrp;
  engine::Ref<Notice::DotNoticeUI> noticeUI;
  engine::Prefab prfEmptySlotAdd;
  engine::Prefab prfGearFrame;

  // Raised on click with (owned-gear id, gear id, slot number).
  engine::Event<int32_t, int32_t, int32_t> OnClickEvent;
  // The worn gear, set before Instantiate; GearId 0 means the slot is empty.
  int32_t OwnedGearId = 0;
  int32_t GearId = 0;
  int32_t GearLevel = 0;
  int32_t GearQuality = 0;

  // The gear-type id of the slot (looked up while it reads 0).
  int32_t GearType();
  GUI::Common::GearEmptySlot* GearEmptySlot() const { return gearEmptySlot.get(); }
  GUI::Common::GearFrame* GearFrame() const { return gearFrame.get(); }

  // Replaces the slot's content: a gear frame when GearId is not 0, else the empty content.
  void Instantiate();

 private:
  engine::Ref<GUI::Common::GearEmptySlot> gearEmptySlot;
  engine::Ref<GUI::Common::GearFrame> gearFrame;
  int32_t gearType = 0;
};

class ResourceFrame : public engine::Component, public Palvex::Common::IReleaseAsset {
 public:
  engine::Ref<engine::GameObject> amountWrp;
  engine::Ref<engine::Text> textAmount;
  engine::Ref<engine::Image> imageResource;
  // The frame's body; its button is the frame's.
  engine::Ref<engine::GameObject> Panel;

  // Raised on click with (resource id, resource subtype id).
  engine::Event<int32_t, int32_t> OnClickEvent;
  int32_t ResourceId = 0;
  int32_t ResourceSubtypeId = 0;

  int32_t Amount() const { return amount; }
  // Writes the amount; the holder is shown for 0 or more and hidden below 0 (amount not given).
  void SetAmount(int32_t value);
  engine::Button* Button() const;

  // Releases the icon load, stores the resource and amount and loads the resource's picture.
  void InitUI(int32_t resourceId, int32_t resourceSubtypeId, int32_t amount);
  void ReleaseAsset() override;

  // Logs "textAmount is null", "imageResource is null" for each unbound part.
  void OnValidate() const;

  void Start() override;
  void OnDestroy() override { ReleaseAsset(); }

 private:
  Palvex::Common::Helper::SpriteHandle asyncOperationHandle;
  int32_t amount = 0;
};

class ResourceFrameForCombine : public engine::Component {
 public:
  engine::Ref<engine::Image> imageDisableOverlay;
  engine::Ref<engine::Image> imageMark;
  // Not drawn by the component.
  engine::Ref<engine::Image> imageDisable;

  bool IsCheck() const { return isCheck; }
  // True shows the overlay and the tick, false hides both.
  void SetIsCheck(bool value);
  bool IsDisable() const { return isDisable; }
  void SetIsDisable(bool value);

  void Awake() override { SetIsCheck(false); }

 private:
  bool isCheck = false;
  bool isDisable = false;
};

}  // namespace Palvex::GUI::Common
