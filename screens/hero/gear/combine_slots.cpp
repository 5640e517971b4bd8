/*
 * Ties a slot's ids to a picture and a click: LoadImage finds the image address for the ids, shows
 * the image object and replaces its load, and UnloadImage releases the load and hides the object.
 * Neither one changes the ids, so the caller writes them before LoadImage and resets them itself
 * when it empties the slot.
 */
#include "screens/hero/gear/combine_slots.h"

#include "gamedata/gui/common/release_asset.h"
#include "gamedata/local_data_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/tables/resource_tables.h"

namespace Palvex::GUI::Mechanic {

namespace {

GameData::ResourceManager& Resources() { return GameData::LocalDataManager::Instance()->ResourceMng; }

void ShowImage(engine::Image* image, Palvex::Common::Helper::SpriteHandle& handle, const std::string& address) {
  // Start and HideImage leave the object inactive, so it has to be switched on again for each
  // fill.
  image->gameObject()->SetActive(true);
  Palvex::Common::ReplaceImage(handle, image, address);
}

void HideImage(engine::Image* image, Palvex::Common::Helper::SpriteHandle& handle) {
  Palvex::Common::ReleaseLoad(handle);
  if (image) image->gameObject()->SetActive(false);
}

}  // namespace

// --- MechanicCombineGearSlot ---

void MechanicCombineGearSlot::Start() {
  image->gameObject()->SetActive(false);
  // An id written before the first frame is lost here.
  OwnedGearId = 0;
  button->onClick.AddListener(
      [slot = engine::Ref<MechanicCombineGearSlot>(this)] {
        if (slot && slot->OwnedGearId != 0) slot->OnSlotClickEvent.Invoke(slot->OwnedGearId);
      },
      this);
}

void MechanicCombineGearSlot::LoadImage() {
  const auto gear = Resources().GetOwnedGearById(OwnedGearId);
  ShowImage(image.get(), oloadImage, Resources().GetDF_Gear(gear->GearId).Image);
}

void MechanicCombineGearSlot::UnloadImage() { HideImage(image.get(), oloadImage); }

void MechanicCombineGearSlot::OnDestroy() { Palvex::Common::ReleaseLoad(oloadImage); }

// --- MechanicCombineResourceSlot ---

void MechanicCombineResourceSlot::Start() {
  image->gameObject()->SetActive(false);
  button->onClick.AddListener(
      [slot = engine::Ref<MechanicCombineResourceSlot>(this)] {
        // The ids are read at click time, so this one listener serves every later fill.
        if (slot && slot->ResourceId != 0) slot->OnSlotClickEvent.Invoke(slot->ResourceId, slot->ResourceSubtypeId);
      },
      this);
}

void MechanicCombineResourceSlot::LoadImage() {
  ShowImage(image.get(), oloadImage, Resources().GetImage(ResourceId, ResourceSubtypeId));
}

void MechanicCombineResourceSlot::UnloadImage() { HideImage(image.get(), oloadImage); }

void MechanicCombineResourceSlot::OnDestroy() { Palvex::Common::ReleaseLoad(oloadImage); }

}  // namespace Palvex::GUI::Mechanic
