// The pickers of the gear combination screen: the grid of owned gears that feeds the three gear
// slots (GridGearsForCombine) and the grid of owned gems that feeds the gem slot
// (GridResourcesForCombine). The grids decide which frames can be picked, show which ones are in a
// slot, and report picks and removals as events; the screen (MechanicPanel) keeps the slots and
// the rules.
//
// Rules they keep:
//  - markOwnedGearIds names the gears in the slots, entry 0 the main slot, 1 and 2 the sub slots
//    (-1 empty); markResources the ticked gem. Both survive rebuilds: every frame's look is made
//    again from them, so marks, ticks and greyed-out frames stay across tab changes;
//  - a gear frame is greyed out when it is Legendary, when some gear is marked and the frame's gear
//    id or quality differs from the marked gears' (looked up in the owned gears, so a marked gear of
//    another tab still counts), and when the frame itself is marked (main mark for entry 0, sub mark
//    otherwise);
//  - a click on a frame that is not greyed out reports a pick; on a marked one a removal; on any
//    other greyed-out frame nothing. A gem frame reports a removal when ticked, a pick when it is
//    neither greyed out nor empty (amount above 0), nothing otherwise;
//  - the tutorial's queries read the grid's data in its current order; those that find nothing
//    raise an error with the tutorial's message ("Cannot get Gearid", "Not have gem").
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "gamedata/gui/common/gear_resource_frames.h"
#include "gamedata/gui/common/grid_items.h"

namespace Palvex::GUI::Mechanic {

class GridGearsForCombine : public Common::ItemFrame::GridGears {
 public:
  static constexpr int32_t kEmptyMark = -1;

  // One per datum, in the order of the frames (empty until made).
  std::vector<engine::Ref<Common::GearFrameForCombine>> gearFrameForCombines;
  // (owned-gear id, gear id).
  engine::Event<int32_t, int32_t> OnAddGearToCombineSlotEvent;
  engine::Event<int32_t, int32_t> OnRemoveGearCombineSlotEvent;
  std::array<int32_t, 3> markOwnedGearIds{kEmptyMark, kEmptyMark, kEmptyMark};

  // Writes the id into the first empty mark entry and marks its frame (greyed out, main mark for
  // entry 0, sub mark otherwise). The screen calls it only while an entry is free.
  void MarkGear(int32_t ownedGearId);
  // Greys out every built frame of another gear id or quality than the marked gears.
  void DisableGearsExcept();
  // Clears the greyed-out look and both marks of the gear's frame and empties its mark entry.
  void UnmarkGear(int32_t ownedGearId);
  // Clears the greyed-out look and both marks of every built frame but the Legendary ones; the mark
  // entries are left as they are.
  void EnableAndUnmarkAllGears();
  void ClearMarkOwnedGearIds();

  // The gear id of the first gear of the data followed, within its gear id and quality and before
  // a Legendary gear, by two unworn ones; "Cannot get Gearid" when there is none.
  int32_t GetGearIdCanCombineWithNotWorn() const;
  // The frame of the first gear with that gear id; null when none is built.
  Common::GearFrame* GetFirstGearByGearId(int32_t gearId) const;
  // The frame of the first unworn gear with that gear id outside `exceptOwnedGearId`; when there is
  // none, the grid's second frame (null when it has none).
  Common::GearFrame* GetGearNotWorn(int32_t gearId, const std::vector<int32_t>& exceptOwnedGearId) const;

 protected:
  void BeforeInstantiateItemFramesRt() override;
  Common::GearFrame* InstantiateItemFrame(const std::shared_ptr<GameData::Data::OwnedGear>& data,
                                          int32_t index) override;

 private:
  // The (gear id, quality) the marked gears share; none while no entry is set.
  std::optional<std::pair<int32_t, int32_t>> MarkedKind() const;
  // The built frames with their companions, in order.
  template <class F>
  void ForEachBuilt(F&& f) const;
  void OnFrameClick(size_t index, int32_t ownedGearId, int32_t gearId);
};

class GridResourcesForCombine : public Common::ItemFrame::GridResources {
 public:
  std::vector<engine::Ref<Common::ResourceFrameForCombine>> resourceFrameForCombines;
  // (resource id, resource subtype id).
  engine::Event<int32_t, int32_t> OnAddResourceToCombineSlotEvent;
  engine::Event<int32_t, int32_t> OnRemoveResourceCombineSlotEvent;
  // The ticked gems (amount 1).
  std::vector<GameData::Data::Resource> markResources;

  // Appends the gem and ticks the first built frame showing it.
  void CheckResource(int32_t resourceId, int32_t resourceSubtypeId);
  // Removes every entry of that gem and unticks the first built frame showing it.
  void UncheckResource(int32_t resourceId, int32_t resourceSubtypeId);
  void DisableAll();
  // Empties the ticks and clears the greyed-out look of every built frame.
  void EnableAll();
  void CleanMarkResources() { markResources.clear(); }
  // The button of the first frame showing a gem; "Not have gem" when there is none.
  engine::Button* GetButtonGem() const;

 protected:
  void BeforeInstantiateItemFramesRt() override;
  Common::ResourceFrame* InstantiateItemFrame(const GameData::Data::Resource& data, int32_t index) override;

 private:
  bool IsMarked(int32_t resourceId, int32_t resourceSubtypeId) const;
  // The index of the first built frame showing that resource, or none.
  std::optional<size_t> FirstFrameOf(int32_t resourceId, int32_t resourceSubtypeId) const;
  void OnFrameClick(size_t index, int32_t resourceId, int32_t resourceSubtypeId);
};

}  // namespace Palvex::GUI::Mechanic
