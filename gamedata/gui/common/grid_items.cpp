/*
 * Gives the two concrete grids what the shared build leaves open: how a datum becomes a frame and
 * how that frame is found again. The build calls InstantiateItemFrame for each datum, and the
 * frame's click then runs through ForwardClick to the grid's listeners. Lookups scan the same
 * itemFrames array that the build fills.
 */
#include "gamedata/gui/common/grid_items.h"

namespace Palvex::GUI::Common::ItemFrame {

using GUI::Common::Exceptions::NotHaveGearException;
using GUI::Common::Exceptions::NotHaveResourceException;

GUI::Common::GearFrame* GridGears::InstantiateItemFrame(const std::shared_ptr<GameData::Data::OwnedGear>& data,
                                                        int32_t index) {
  // The build must have sized itemFrames beyond index before this runs, as the frame is stored
  // there unchecked.
  auto* frame = engine::Instantiate<GUI::Common::GearFrame>(prfGearFrame, contentItemFrame->transform());
  frame->InitUI(data->GearId, data->Level, data->Quality, data->OwnedGearId);
  frame->OnClickEvent.Add([grid = engine::Ref<GridGears>(this)](int32_t ownedGearId, int32_t gearId) {
    if (grid) grid->ForwardClick(ownedGearId, gearId);
  });
  (*itemFrames)[static_cast<size_t>(index)] = frame;
  return frame;
}

GUI::Common::GearFrame* GridGears::GetItemFrameOf(int32_t ownedGearId, int32_t) const {
  if (itemFrames) {
    for (const auto& frame : *itemFrames) {
      // Slots not made yet are empty and skipped, so an item missing during a build can be found
      // later.
      if (frame && frame->OwnedGearId == ownedGearId) return frame.get();
    }
  }
  throw NotHaveGearException();
}

GUI::Common::GearFrame* GridGears::GetFirstItem() const {
  // Null without a build, for empty data, and until the build's first wait is over.
  return itemFrames && !itemFrames->empty() ? (*itemFrames)[0].get() : nullptr;
}

GUI::Common::ResourceFrame* GridResources::InstantiateItemFrame(const GameData::Data::Resource& data, int32_t index) {
  auto* frame = engine::Instantiate<GUI::Common::ResourceFrame>(prfResourceFrame, contentItemFrame->transform());
  frame->InitUI(data.ResourceId, data.ResourceSubtypeId, data.Amount);
  frame->OnClickEvent.Add([grid = engine::Ref<GridResources>(this)](int32_t resourceId, int32_t subtypeId) {
    if (grid) grid->ForwardClick(resourceId, subtypeId);
  });
  (*itemFrames)[static_cast<size_t>(index)] = frame;
  return frame;
}

GUI::Common::ResourceFrame* GridResources::GetItemFrameOf(int32_t resourceId, int32_t resourceSubtypeId) const {
  if (itemFrames) {
    for (const auto& frame : *itemFrames) {
      // Of two equal resources in the data, the earlier made frame is returned.
      if (frame && frame->ResourceId == resourceId && frame->ResourceSubtypeId == resourceSubtypeId) return frame.get();
    }
  }
  throw NotHaveResourceException();
}

void ItemFrameFocus::SetIsFocus(bool value) {
  isFocus = value;
  imageBgFocus->gameObject()->SetActive(value);
}

}  // namespace Palvex::GUI::Common::ItemFrame
