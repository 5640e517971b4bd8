/*
 * Keeps the look of two grids' frames in step with their lists of marks, and turns frame clicks
 * into add or remove events. Each grid holds a list of companion components parallel to its data:
 * it is filled with empty refs before the frames are made, InstantiateItemFrame fills one entry
 * per frame, and later calls skip entries still empty. A marking call changes the list and any
 * frame already built, while a frame built later reads the list itself, so both paths must apply
 * the same look. A click changes no mark here; it only raises an event, and the marks move when
 * the mark methods are called.
 */
#include "screens/hero/gear/combine_grids.h"

#include <algorithm>

#include "engine/base/exceptions.h"
#include "gamedata/core/define.h"
#include "gamedata/local_data_manager.h"

namespace Palvex::GUI::Mechanic {

namespace {

constexpr int32_t kLegendary = Define::Id(Define::GearQuality::Legendary);
constexpr int32_t kGem = Define::Id(Define::Resource::Gem);

}  // namespace

// --- GridGearsForCombine ---

template <class F>
void GridGearsForCombine::ForEachBuilt(F&& f) const {
  // Stops at the shorter of the two lists and skips empty entries, so it can run while the grid is
  // still being built: with 12 companion entries and 5 frames so far, the callback sees at most 5
  // pairs.
  if (!itemFrames) return;
  for (size_t i = 0; i < itemFrames->size() && i < gearFrameForCombines.size(); ++i) {
    Common::GearFrame* frame = (*itemFrames)[i].get();
    Common::GearFrameForCombine* combine = gearFrameForCombines[i].get();
    if (frame && combine) f(*frame, *combine);
  }
}

void GridGearsForCombine::BeforeInstantiateItemFramesRt() {
  // One empty entry per datum must exist before the first frame is made, because
  // InstantiateItemFrame writes by index and does not grow the list. This also drops the refs of
  // the previous build.
  gearFrameForCombines.assign(OwnedDatas.size(), engine::Ref<Common::GearFrameForCombine>());
}

std::optional<std::pair<int32_t, int32_t>> GridGearsForCombine::MarkedKind() const {
  // Takes the first filled entry rather than entry 0, since the main slot can be empty while a sub
  // slot is still filled: {-1, 7, -1} gives the kind of gear 7.
  for (int32_t id : markOwnedGearIds) {
    if (id == kEmptyMark) continue;
    const auto gear = GameData::LocalDataManager::Instance()->ResourceMng.GetOwnedGearById(id);
    return std::make_pair(gear->GearId, gear->Quality);
  }
  return std::nullopt;
}

Common::GearFrame* GridGearsForCombine::InstantiateItemFrame(const std::shared_ptr<GameData::Data::OwnedGear>& data,
                                                             int32_t index) {
  Common::GearFrame* frame = GridGears::InstantiateItemFrame(data, index);
  auto* combine = frame->GetComponent<Common::GearFrameForCombine>();
  gearFrameForCombines[static_cast<size_t>(index)] = combine;
  if (data->WornUnlockedHeroId > 0) combine->SetHeroWorn(data->WornUnlockedHeroId);
  if (data->Quality == kLegendary) combine->SetIsDisable(true);
  // With gear 7 marked as {-1, 7, -1}, of gear id 12 and quality 2, a 12/2 frame stays pickable, a
  // 12/3 frame is greyed out, and the frame of gear 7 gets the sub mark and is greyed out too.
  if (const auto kind = MarkedKind()) {
    if (data->GearId != kind->first || data->Quality != kind->second) combine->SetIsDisable(true);
    const auto mark = std::find(markOwnedGearIds.begin(), markOwnedGearIds.end(), data->OwnedGearId);
    if (mark != markOwnedGearIds.end()) {
      if (mark == markOwnedGearIds.begin()) {
        combine->SetIsMainMark(true);
      } else {
        combine->SetIsSubMark(true);
      }
      combine->SetIsDisable(true);
    }
  }
  // The handler keeps the index, not the companion, and looks the companion up at click time. The
  // ref to the grid is tested first because the grid may be gone by then.
  frame->OnClickEvent.Add([grid = engine::Ref<GridGearsForCombine>(this),
                           at = static_cast<size_t>(index)](int32_t ownedGearId, int32_t gearId) {
    if (grid) grid->OnFrameClick(at, ownedGearId, gearId);
  });
  return frame;
}

void GridGearsForCombine::OnFrameClick(size_t index, int32_t ownedGearId, int32_t gearId) {
  // The list is reassigned by each build, so an index handed out earlier may be past its end or
  // point to an entry not filled yet.
  if (index >= gearFrameForCombines.size() || !gearFrameForCombines[index]) return;
  const Common::GearFrameForCombine& combine = *gearFrameForCombines[index];
  // A marked frame is greyed out as well, so the marks are looked at only after the greyed-out
  // test; this is what separates a removal from a dead click.
  if (!combine.IsDisable()) {
    OnAddGearToCombineSlotEvent.Invoke(ownedGearId, gearId);
  } else if (combine.IsMainMark() || combine.IsSubMark()) {
    OnRemoveGearCombineSlotEvent.Invoke(ownedGearId, gearId);
  }
}

void GridGearsForCombine::MarkGear(int32_t ownedGearId) {
  // Fills the first gap, not the end: marking 8 in {5, -1, 9} gives {5, 8, 9} and a sub mark. With
  // no gap, nothing changes.
  const auto free = std::find(markOwnedGearIds.begin(), markOwnedGearIds.end(), kEmptyMark);
  if (free == markOwnedGearIds.end()) return;
  *free = ownedGearId;
  const bool main = free == markOwnedGearIds.begin();
  bool found = false;
  ForEachBuilt([&](Common::GearFrame& frame, Common::GearFrameForCombine& combine) {
    // ForEachBuilt cannot be stopped early, so this flag turns the remaining calls into no-ops. If
    // the frame is not built yet, the id already stored lets InstantiateItemFrame draw the mark
    // later.
    if (found || frame.OwnedGearId != ownedGearId) return;
    found = true;
    combine.SetIsDisable(true);
    if (main) {
      combine.SetIsMainMark(true);
    } else {
      combine.SetIsSubMark(true);
    }
  });
}

void GridGearsForCombine::DisableGearsExcept() {
  // Only adds the greyed-out look and never lifts it, so after the last mark is removed the frames
  // need EnableAndUnmarkAllGears to become pickable again.
  const auto kind = MarkedKind();
  if (!kind) return;
  ForEachBuilt([&](Common::GearFrame& frame, Common::GearFrameForCombine& combine) {
    if (frame.GearId != kind->first || frame.Quality != kind->second) combine.SetIsDisable(true);
  });
}

// Touches this gear's frame alone; frames greyed out for being of another kind stay so. Removing 8
// from {5, 8, 9} leaves {5, -1, 9}, and the next MarkGear fills that middle gap.
void GridGearsForCombine::UnmarkGear(int32_t ownedGearId) {
  bool found = false;
  ForEachBuilt([&](Common::GearFrame& frame, Common::GearFrameForCombine& combine) {
    if (found || frame.OwnedGearId != ownedGearId) return;
    found = true;
    combine.SetIsDisable(false);
    combine.SetIsSubMark(false);
    combine.SetIsMainMark(false);
  });
  for (int32_t& mark : markOwnedGearIds) {
    if (mark == ownedGearId) mark = kEmptyMark;
  }
}

void GridGearsForCombine::EnableAndUnmarkAllGears() {
  ForEachBuilt([](Common::GearFrame& frame, Common::GearFrameForCombine& combine) {
    // Legendary frames are greyed out whatever the marks are, so they must not be enabled here.
    // The ids stay stored: without ClearMarkOwnedGearIds, the next build draws the same marks
    // again.
    if (frame.Quality == kLegendary) return;
    combine.SetIsDisable(false);
    combine.SetIsSubMark(false);
    combine.SetIsMainMark(false);
  });
}

void GridGearsForCombine::ClearMarkOwnedGearIds() { markOwnedGearIds.fill(kEmptyMark); }

int32_t GridGearsForCombine::GetGearIdCanCombineWithNotWorn() const {
  for (size_t i = 0; i < OwnedDatas.size(); ++i) {
    const auto& first = *OwnedDatas[i];
    // The count starts at 1 for the first gear, which may itself be worn; only the gears after it
    // must be unworn. Worn, worn, free, free of one kind reaches 3 at the fourth gear.
    int32_t count = 1;
    for (size_t k = i + 1; k < OwnedDatas.size() && count < 3; ++k) {
      const auto& other = *OwnedDatas[k];
      // Stops at the first gear of another kind, so the data must keep gears of the same id and
      // quality next to each other: in the order A, B, A, A no run reaches 3.
      if (other.Quality == kLegendary || other.GearId != first.GearId || other.Quality != first.Quality) break;
      if (other.WornUnlockedHeroId == 0) ++count;
    }
    if (count >= 3 && first.Quality != kLegendary) return first.GearId;
  }
  throw engine::Exception("Cannot get Gearid");
}

Common::GearFrame* GridGearsForCombine::GetFirstGearByGearId(int32_t gearId) const {
  Common::GearFrame* found = nullptr;
  ForEachBuilt([&](Common::GearFrame& frame, Common::GearFrameForCombine&) {
    if (!found && frame.GearId == gearId) found = &frame;
  });
  return found;
}

Common::GearFrame* GridGearsForCombine::GetGearNotWorn(int32_t gearId,
                                                       const std::vector<int32_t>& exceptOwnedGearId) const {
  Common::GearFrame* found = nullptr;
  ForEachBuilt([&](Common::GearFrame& frame, Common::GearFrameForCombine& combine) {
    if (found || frame.GearId != gearId) return;
    // Worn is judged by whether the wearer's avatar is showing on the frame, not by the owned
    // gear's data; a frame without an avatar object counts as unworn.
    const auto* wearer = combine.HeroFrameCircleUI();
    if (wearer && wearer->gameObject()->activeSelf()) return;
    if (std::find(exceptOwnedGearId.begin(), exceptOwnedGearId.end(), frame.OwnedGearId) != exceptOwnedGearId.end())
      return;
    found = &frame;
  });
  if (found) return found;
  // This fallback ignores the conditions above, so the caller may get a frame of another gear id,
  // a worn gear or an excluded one.
  return itemFrames && itemFrames->size() > 1 ? (*itemFrames)[1].get() : nullptr;
}

// --- GridResourcesForCombine ---

void GridResourcesForCombine::BeforeInstantiateItemFramesRt() {
  resourceFrameForCombines.assign(OwnedDatas.size(), engine::Ref<Common::ResourceFrameForCombine>());
}

bool GridResourcesForCombine::IsMarked(int32_t resourceId, int32_t resourceSubtypeId) const {
  return std::any_of(markResources.begin(), markResources.end(), [&](const GameData::Data::Resource& r) {
    return r.ResourceId == resourceId && r.ResourceSubtypeId == resourceSubtypeId;
  });
}

Common::ResourceFrame* GridResourcesForCombine::InstantiateItemFrame(const GameData::Data::Resource& data,
                                                                     int32_t index) {
  Common::ResourceFrame* frame = GridResources::InstantiateItemFrame(data, index);
  auto* combine = frame->GetComponent<Common::ResourceFrameForCombine>();
  resourceFrameForCombines[static_cast<size_t>(index)] = combine;
  // A single tick greys out every other frame as it is built; with no ticks, all frames are built
  // free.
  if (!markResources.empty()) {
    if (IsMarked(data.ResourceId, data.ResourceSubtypeId)) {
      combine->SetIsCheck(true);
    } else {
      combine->SetIsDisable(true);
    }
  }
  frame->OnClickEvent.Add([grid = engine::Ref<GridResourcesForCombine>(this),
                           at = static_cast<size_t>(index)](int32_t resourceId, int32_t subtypeId) {
    if (grid) grid->OnFrameClick(at, resourceId, subtypeId);
  });
  return frame;
}

void GridResourcesForCombine::OnFrameClick(size_t index, int32_t resourceId, int32_t resourceSubtypeId) {
  // Both lists are checked because the amount is read from the frame and the tick from its
  // companion.
  if (index >= resourceFrameForCombines.size() || !resourceFrameForCombines[index] || !itemFrames ||
      index >= itemFrames->size() || !(*itemFrames)[index])
    return;
  const Common::ResourceFrameForCombine& combine = *resourceFrameForCombines[index];
  // The tick is tested before the greyed-out look because DisableAll greys out the ticked frame as
  // well, and it must still report its removal.
  if (combine.IsCheck()) {
    OnRemoveResourceCombineSlotEvent.Invoke(resourceId, resourceSubtypeId);
  } else if (!combine.IsDisable() && (*itemFrames)[index]->Amount() > 0) {
    OnAddResourceToCombineSlotEvent.Invoke(resourceId, resourceSubtypeId);
  }
}

// Gives an index rather than a frame, since callers need the companion at the same position.
std::optional<size_t> GridResourcesForCombine::FirstFrameOf(int32_t resourceId, int32_t resourceSubtypeId) const {
  if (!itemFrames) return std::nullopt;
  for (size_t i = 0; i < itemFrames->size() && i < resourceFrameForCombines.size(); ++i) {
    const Common::ResourceFrame* frame = (*itemFrames)[i].get();
    if (frame && resourceFrameForCombines[i] && frame->ResourceId == resourceId &&
        frame->ResourceSubtypeId == resourceSubtypeId)
      return i;
  }
  return std::nullopt;
}

void GridResourcesForCombine::CheckResource(int32_t resourceId, int32_t resourceSubtypeId) {
  // The entry is stored even when no frame shows the gem yet. The amount plays no part in
  // matching, and the other frames are not greyed out until DisableAll or the next build.
  markResources.push_back(GameData::Data::Resource{resourceId, resourceSubtypeId, 1});
  if (const auto at = FirstFrameOf(resourceId, resourceSubtypeId)) resourceFrameForCombines[*at]->SetIsCheck(true);
}

void GridResourcesForCombine::UncheckResource(int32_t resourceId, int32_t resourceSubtypeId) {
  std::erase_if(markResources, [&](const GameData::Data::Resource& r) {
    return r.ResourceId == resourceId && r.ResourceSubtypeId == resourceSubtypeId;
  });
  if (const auto at = FirstFrameOf(resourceId, resourceSubtypeId)) resourceFrameForCombines[*at]->SetIsCheck(false);
}

// Changes only the frames built so far and adds no tick, so a rebuild with no ticks makes the
// frames pickable again.
void GridResourcesForCombine::DisableAll() {
  for (const auto& combine : resourceFrameForCombines) {
    if (combine) combine->SetIsDisable(true);
  }
}

void GridResourcesForCombine::EnableAll() {
  // The list is emptied along with the look because any entry left in it would grey out the other
  // frames at the next build.
  markResources.clear();
  for (const auto& combine : resourceFrameForCombines) {
    if (combine) combine->SetIsDisable(false);
  }
}

engine::Button* GridResourcesForCombine::GetButtonGem() const {
  if (itemFrames) {
    for (const auto& frame : *itemFrames) {
      // Matches on the resource id alone, so a gem of any subtype will do.
      if (frame && frame->ResourceId == kGem) return frame->Button();
    }
  }
  throw engine::Exception("Not have gem");
}

}  // namespace Palvex::GUI::Mechanic
