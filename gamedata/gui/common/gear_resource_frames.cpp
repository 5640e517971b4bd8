/*
 * Draws gears, resources and equipment slots by turning ids into table rows and the rows into
 * pictures and text. A draw call stores the ids it is given, and a later click reports them. Each
 * picture load sits in a handle of its component, where the next draw replaces it and destruction
 * releases it. GearSlot creates either a GearFrame or a GearEmptySlot and passes its clicks on
 * with the slot number added.
 */
#include "gamedata/gui/common/gear_resource_frames.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "foundation/define/color.h"
#include "gamedata/core/define.h"
#include "gamedata/gui/common/widget_text.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/tables/resource_tables.h"

namespace Palvex::GUI::Common {

namespace {

using Palvex::Common::ReleaseLoad;
using Palvex::Common::ReplaceImage;

GameData::LocalDataManager& Root() { return *GameData::LocalDataManager::Instance(); }

void Show(const engine::Ref<engine::Image>& image, bool shown) { image->gameObject()->SetActive(shown); }

}  // namespace

// --- GearFrame ---

void GearFrame::SetLevel(int32_t value) {
  level = value;
  textLevel->SetText(WholeText(value));
}

void GearFrame::InitUI(int32_t gearId, int32_t lvl, int32_t quality, int32_t ownedGearId) {
  GearId = gearId;
  SetLevel(lvl);
  Quality = quality;
  OwnedGearId = ownedGearId;
  const auto& resources = Root().ResourceMng;
  // Stars follow the gear's own row and the background its quality, so two copies of one gear can
  // differ in background but not in stars.
  starsUI2->SetStar(resources.GetDF_Gear(GearId).Class);
  GearTypeId = resources.GetDF_GearTypeByGear(GearId).Id;
  ReplaceImage(oloadGearImage, imageGear.get(), resources.GetImage(Define::Id(Define::Resource::Gear), GearId));
  ReplaceImage(oloadBg, imageBg.get(), resources.GetDF_GearQuality(Quality).Image);
}

void GearFrame::Start() {
  if (!buttonFrame) return;
  // Wired here and not in InitUI, so drawing the frame again adds no second listener.
  buttonFrame->onClick.AddListener([frame = engine::Ref<GearFrame>(this)] {
    if (frame) frame->OnClickEvent.Invoke(frame->OwnedGearId, frame->GearId);
  });
}

void GearFrame::ReleaseAsset() {
  ReleaseLoad(oloadBg);
  ReleaseLoad(oloadGearImage);
}

void GearFrame::OnValidate() const {
  if (!textLevel) engine::Log::Error("textLevel is null");
  if (!imageGear) engine::Log::Error("imageGear is null");
  if (!imageBg) engine::Log::Error("imageBg is null");
  if (!buttonFrame) engine::Log::Error("buttonFrame is null");
  if (!Panel) engine::Log::Error("Panel is null");
}

// --- The wearer's avatar ---

void GearFrameWithWearer::Awake() {
  if (heroFrameCircleUI) heroFrameCircleUI->gameObject()->SetActive(false);
}

void GearFrameWithWearer::SetHeroWorn(int32_t unlockedHeroId) {
  heroFrameCircleUI->gameObject()->SetActive(true);
  // The id must belong to an unlocked hero, as the result of the lookup is used unchecked.
  const auto hero = Root().HeroMng.GetUnlockedHero(unlockedHeroId);
  heroFrameCircleUI->Init(hero->HeroId(), hero->Level(), hero->Star(), hero->UnlockedHeroId());
}

void GearFrameWithWearer::ReleaseAsset() {
  if (heroFrameCircleUI) heroFrameCircleUI->ReleaseAsset();
}

void GearFrameForCombine::Awake() {
  // This override replaces the base Awake, so without the call the avatar would not be hidden.
  GearFrameWithWearer::Awake();
  SetIsDisable(false);
  SetIsSubMark(false);
  SetIsMainMark(false);
}

void GearFrameForCombine::SetIsDisable(bool value) {
  isDisable = value;
  Show(imageDisableOverlay, value);
}

void GearFrameForCombine::SetIsSubMark(bool value) {
  isSubMark = value;
  // Only true clears the other mark, which keeps the two setters from calling each other
  // endlessly: SetIsSubMark(true) calls SetIsMainMark(false), which hides the main mark and
  // returns.
  if (value) SetIsMainMark(false);
  Show(imageSubMark, value);
}

void GearFrameForCombine::SetIsMainMark(bool value) {
  isMainMark = value;
  if (value) SetIsSubMark(false);
  Show(imageMainMark, value);
}

// --- The slot ---

void GearEmptySlot::LoadGearTypeImage(int32_t slot) {
  ReplaceImage(oloadImage, imageGearType.get(), Root().ResourceMng.GetDF_GearTypeBySlot(slot).Image);
  // The callback holds a reference to the image and not to the slot, and checks it, as the load
  // may finish after the slot is gone. A failed load leaves the colour as it was.
  oloadImage.OnCompleted([image = imageGearType](const Palvex::Common::Helper::SpriteHandle& h) {
    if (image && h.IsValid() && h.Status() == engine::AsyncOperationStatus::Succeeded) {
      image->SetColor(Palvex::Define::Color::Gray);
    }
  });
}

void GearEmptySlot::Start() {
  // The load can arrive before the first frame; its grey tint then stays.
  if (!oloadImage.IsDone()) imageGearType->SetColor(Palvex::Define::Color::WhiteTransparent);
}

void GearEmptySlot::OnDestroy() { ReleaseLoad(oloadImage); }

int32_t GearSlot::GearType() {
  // The id found is kept, so Slot must be set before the first call; a later change of Slot is not
  // followed.
  if (gearType == 0) gearType = Root().ResourceMng.GetDF_GearTypeBySlot(Slot).Id;
  return gearType;
}

// Both kinds of content are cleared first, so that afterwards exactly one of gearFrame and
// gearEmptySlot is set. The gear fields are read during this call: after changing them, call it
// again to show the change.
void GearSlot::Instantiate() {
  if (gearFrame) {
    engine::Destroy(gearFrame->gameObject());
    gearFrame.Reset();
  }
  if (gearEmptySlot) {
    engine::Destroy(gearEmptySlot->gameObject());
    gearEmptySlot.Reset();
  }
  if (GearId != 0) {
    gearFrame = engine::Instantiate<GUI::Common::GearFrame>(prfGearFrame, frameWrp->transform());
    gearFrame->InitUI(GearId, GearLevel, GearQuality, OwnedGearId);
    gearFrame->OnClickEvent.Add([slot = engine::Ref<GearSlot>(this)](int32_t ownedGearId, int32_t gearId) {
      if (slot) slot->OnClickEvent.Invoke(ownedGearId, gearId, slot->Slot);
    });
  } else {
    gearEmptySlot = engine::Instantiate<GUI::Common::GearEmptySlot>(prfEmptySlotAdd, frameWrp->transform());
    gearEmptySlot->LoadGearTypeImage(Slot);
    gearEmptySlot->Button->onClick.AddListener([slot = engine::Ref<GearSlot>(this)] {
      // An empty slot has no ids to report: a click on empty slot 3 raises (0, 0, 3).
      if (slot) slot->OnClickEvent.Invoke(0, 0, slot->Slot);
    });
  }
}

// --- ResourceFrame ---

void ResourceFrame::SetAmount(int32_t value) {
  amount = value;
  textAmount->SetText(WholeText(value));
  amountWrp->SetActive(value >= 0);
}

engine::Button* ResourceFrame::Button() const { return Panel ? Panel->GetComponent<engine::Button>() : nullptr; }

void ResourceFrame::InitUI(int32_t resourceId, int32_t resourceSubtypeId, int32_t value) {
  ReleaseAsset();
  ResourceId = resourceId;
  ResourceSubtypeId = resourceSubtypeId;
  SetAmount(value);
  ReplaceImage(asyncOperationHandle, imageResource.get(), Root().ResourceMng.GetImage(resourceId, resourceSubtypeId));
}

void ResourceFrame::Start() {
  if (engine::Button* button = Button()) {
    // One listener serves every later InitUI, because the ids are read at the click.
    button->onClick.AddListener([frame = engine::Ref<ResourceFrame>(this)] {
      if (frame) frame->OnClickEvent.Invoke(frame->ResourceId, frame->ResourceSubtypeId);
    });
  }
}

void ResourceFrame::ReleaseAsset() { ReleaseLoad(asyncOperationHandle); }

void ResourceFrame::OnValidate() const {
  if (!textAmount) engine::Log::Error("textAmount is null");
  if (!imageResource) engine::Log::Error("imageResource is null");
}

void ResourceFrameForCombine::SetIsCheck(bool value) {
  isCheck = value;
  // The overlay is shared with SetIsDisable, so the later of the two calls decides whether it is
  // seen.
  Show(imageDisableOverlay, value);
  Show(imageMark, value);
}

void ResourceFrameForCombine::SetIsDisable(bool value) {
  isDisable = value;
  Show(imageDisableOverlay, value);
}

}  // namespace Palvex::GUI::Common
