// The item grids (item_widgets_fixture.h): frames made two per rendered frame, a build started
// again or released mid-way, lookups by the items' identifiers and clicks through the ray cast.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/common/exceptions.h"
#include "gamedata/gui/common/grid_items.h"
#include "gamedata/gui/common/widget_addresses.h"
#include "item_widgets_fixture.h"

namespace gamedata_test {
namespace {

using Palvex::GUI::Common::GearFrame;
using Palvex::GUI::Common::ResourceFrame;
using Palvex::GUI::Common::Exceptions::NotHaveGearException;
using Palvex::GUI::Common::Exceptions::NotHaveResourceException;
using Palvex::GUI::Common::ItemFrame::GridGears;
using Palvex::GUI::Common::ItemFrame::GridResources;
using Palvex::GUI::Common::ItemFrame::IGridItems;
namespace addr = Palvex::GUI::Common::Widgets;
using GearPtr = std::shared_ptr<Palvex::GameData::Data::OwnedGear>;
using Pair = std::pair<int32_t, int32_t>;

// A grid whose screen resets its marks before each build.
class MarkedGrid : public GridGears {
 public:
  // Stays equal to the number of builds started, because the hook below runs once for each start,
  // including a start that cuts off a running build.
  int resets = 0;

 protected:
  void BeforeInstantiateItemFramesRt() override { ++resets; }
};

class ItemGridTest : public ItemWidgetsTest {
 protected:
  // Owned gears 101, 102, ... of the six gear types in turn.
  std::vector<GearPtr> Gears(int count, int32_t firstId = 101) {
    std::vector<GearPtr> out;
    // The gear ids wrap after six and the last argument after five, so both stay within rows the
    // tables hold: with the default first id, i = 6 gives NewGear(107, 1, 7, 2).
    for (int i = 0; i < count; ++i) out.push_back(NewGear(firstId + i, 1 + i % 6, 1 + i, 1 + i % 5));
    return out;
  }
  // The frames the grid has made: after the call, then after each rendered frame.
  std::vector<size_t> MadePerFrame(const GridGears* grid, int frames) {
    // The result has frames + 1 entries, because the first count is taken before any frame is
    // rendered.
    return CountPerFrame([grid] { return grid->MadeFrames(); }, frames);
  }
};

TEST_F(ItemGridTest, AGridMakesTheFirstFrameAfterOneWaitThenTwoPerRenderedFrame) {
  struct Case {
    int items;
    std::vector<size_t> made;
  };
  // Five items read as 0 right after the call, then 2, 4 and 5: the last frame makes only the one
  // that is left. Three rendered frames are enough for the largest case, so a longer case needs
  // more frames in the call below.
  for (const Case& c : {Case{0, {0, 0, 0, 0}}, Case{1, {0, 1, 1, 1}}, Case{3, {0, 2, 3, 3}}, Case{4, {0, 2, 4, 4}},
                        Case{5, {0, 2, 4, 5}}}) {
    auto* grid = Make<GridGears>(addr::kGridGearsAddress);
    grid->OwnedDatas = Gears(c.items);
    grid->InstantiateItemFrames();
    EXPECT_EQ(MadePerFrame(grid, 3), c.made) << c.items << " items";
    EXPECT_FALSE(grid->IsBuilding());
    // A finished build of no items still holds a list, an empty one; only a grid that never built
    // or was released has none.
    ASSERT_TRUE(grid->ItemFrames().has_value());
    for (const auto& frame : *grid->ItemFrames()) EXPECT_TRUE(frame->gameObject()->activeInHierarchy());
    // The grid goes, and a frame passes, before the next case puts its own grid on the same
    // screen.
    engine::Destroy(grid->gameObject());
    harness_.Frame();
  }
}

TEST_F(ItemGridTest, ABuildStartedAgainStopsTheRunningOneAndStartsFromAnEmptyGrid) {
  engine::GameObject* g = engine::CreateUIObject("Grid", screen->transform());
  // The subclass is not the component on the grid's template, so the object is put together by
  // hand; the parent for the frames and the frame prefab must be set before the build starts.
  auto* grid = g->AddComponent<MarkedGrid>();
  grid->contentItemFrame = g;
  grid->prfGearFrame = engine::AssetCatalog::FindPrefab(addr::kGearFrameAddress);
  int starts = 0;
  static_cast<IGridItems*>(grid)->AddListenOnStartInstantiateItemFramesEvent([&] { ++starts; });
  grid->OwnedDatas = Gears(6);
  grid->InstantiateItemFrames();
  harness_.Frame();
  // Two of six frames are made, so the second start below surely meets a build in progress.
  ASSERT_EQ(grid->MadeFrames(), 2u);

  grid->OwnedDatas = Gears(3, 201);
  grid->InstantiateItemFrames();
  EXPECT_EQ(starts, 2);
  EXPECT_EQ(grid->resets, 2);
  // The count falls back to 0 at the second start, so the two old frames are dropped at once. A
  // first build still running would push the later counts past 2 and 3.
  EXPECT_EQ(MadePerFrame(grid, 3), (std::vector<size_t>{0, 2, 3, 3}));
  std::vector<int32_t> shown;
  for (GearFrame* frame : engine::FindObjectsOfType<GearFrame>()) shown.push_back(frame->OwnedGearId);
  // The search covers the whole scene and not just the grid's own list, so a frame left over from
  // gears 101 and 102 would show up here.
  EXPECT_EQ(shown, (std::vector<int32_t>{201, 202, 203}));
}

TEST_F(ItemGridTest, AReleaseDuringABuildStopsItAndLeavesNothing) {
  auto* grid = Make<GridGears>(addr::kGridGearsAddress);
  grid->OwnedDatas = Gears(6);
  grid->InstantiateItemFrames();
  harness_.Frame();
  ASSERT_EQ(grid->MadeFrames(), 2u);
  grid->ReleaseAsset();
  EXPECT_FALSE(grid->IsBuilding());
  // Four gears were still to be made at two a frame, so four frames give a build that was not
  // stopped ample time to show itself.
  harness_.RunFrames(4);
  EXPECT_FALSE(grid->ItemFrames().has_value());
  EXPECT_TRUE(engine::FindObjectsOfType<GearFrame>().empty());
  EXPECT_EQ(engine::AssetCatalog::OutstandingHandles(), 0);

  // A grid that never built has nothing to release.
  auto* idle = Make<GridResources>(addr::kGridResourcesAddress);
  // Releasing must be harmless before any build has started.
  idle->ReleaseAsset();
  EXPECT_FALSE(idle->ItemFrames().has_value());
}

TEST_F(ItemGridTest, FramesAreFoundAndClickedByTheirItemsIdentifiers) {
  auto* gears = Make<GridGears>(addr::kGridGearsAddress);
  // The grids stand side by side, 960 units apart, so that a ray cast at a frame of one does not
  // meet the other.
  engine::RectOf(gears)->SetAnchoredPosition({-480, 0});
  gears->OwnedDatas = {NewGear(17, 1, 3, 2), NewGear(18, 2, 1, 1)};
  // The gear is already in OwnedDatas, but the lookup goes by the frames made so far and there are
  // none.
  EXPECT_THROW(gears->GetItemFrame(17, 1), NotHaveGearException);  // not made yet
  auto* resources = Make<GridResources>(addr::kGridResourcesAddress);
  engine::RectOf(resources)->SetAnchoredPosition({480, 0});
  resources->OwnedDatas = {{2, 0, 100}, {9, 1, 5}};
  std::vector<Pair> clicks;
  for (IGridItems* grid : std::vector<IGridItems*>{gears, resources}) {
    // Both grids write to one list, so the order of clicks across them is checked too. A gear
    // click reports the owned gear's id and its gear id, a resource click the resource id and its
    // subtype.
    grid->AddListenOnItemClickEvent([&](int32_t a, int32_t b) { clicks.emplace_back(a, b); });
  }
  gears->InstantiateItemFrames();
  resources->InstantiateItemFrames();
  Settle();

  EXPECT_EQ(gears->GetItemFrame(17, 999), gears->GetFirstItem()->gameObject());  // the gear id is not compared
  EXPECT_THROW(gears->GetItemFrame(99, 1), NotHaveGearException);
  EXPECT_EQ(resources->GetItemFrameOf(9, 1)->Amount(), 5);
  // Resource 9 is on the grid, but with subtype 1: for resources both identifiers must match.
  EXPECT_THROW(resources->GetItemFrame(9, 12), NotHaveResourceException);

  // The 0 passed as gear id does not hinder the lookup, and the click still reports the gear's
  // real id, 2.
  Tap(gears->GetItemFrameOf(18, 0));
  Tap(resources->GetItemFrameOf(9, 1));
  Tap(gears->GetFirstItem());
  EXPECT_EQ(clicks, (std::vector<Pair>{{18, 2}, {9, 1}, {17, 1}}));
}

}  // namespace
}  // namespace gamedata_test
