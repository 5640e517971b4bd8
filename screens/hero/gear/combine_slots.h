// The slots of the gear combination screen: three gear slots (MechanicCombineGearSlot; the screen's
// slot 0 is the main one) and the gem slot (MechanicCombineResourceSlot). The screen fills and
// empties a slot by writing its ids and calling LoadImage or UnloadImage; a click on a filled slot
// reports its ids, a click on an empty one nothing.
//
// Rules they keep:
//  - on its first frame a slot hides its picture and wires its button; the gear slot also empties
//    itself (OwnedGearId 0), the gem slot keeps its ids;
//  - a slot holds one picture load at a time: LoadImage releases the one before, UnloadImage and
//    destruction release the one held.
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "foundation/common/helper.h"

namespace Palvex::GUI::Mechanic {

class MechanicCombineGearSlot : public engine::Component {
 public:
  // Set in the content.
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Button> button;

  // 0 when empty.
  int32_t OwnedGearId = 0;
  engine::Event<int32_t> OnSlotClickEvent;

  // Shows the picture of the owned gear OwnedGearId (its gear row's Image).
  void LoadImage();
  void UnloadImage();

  void Start() override;
  void OnDestroy() override;

 private:
  Palvex::Common::Helper::SpriteHandle oloadImage;
};

class MechanicCombineResourceSlot : public engine::Component {
 public:
  // Set in the content.
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Button> button;

  // 0 when empty.
  int32_t ResourceId = 0;
  int32_t ResourceSubtypeId = 0;
  engine::Event<int32_t, int32_t> OnSlotClickEvent;

  // Shows the picture of the resource (ResourceManager::GetImage).
  void LoadImage();
  void UnloadImage();

  void Start() override;
  void OnDestroy() override;

 private:
  Palvex::Common::Helper::SpriteHandle oloadImage;
};

}  // namespace Palvex::GUI::Mechanic
