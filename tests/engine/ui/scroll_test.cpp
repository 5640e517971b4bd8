/*
 * Drives a scroll view and a recycling list with simulated pointer input and hand-stepped frames,
 * then checks where the content sits and which cells exist. The fixture constructors build the
 * widgets and add listeners that append what is reported to vectors, which the tests compare in
 * order. The list asks its data source for a count, a size and a cell per row, and the source in
 * turn gets that cell from the list, so reuse shows in the number of cells made. A new source is
 * read at the next frame or at an explicit reload.
 */
#include <string>
#include <vector>

#include "engine/content/assets.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::uitest {
namespace {

// A 200 x 200 scroll view at the screen centre (x 300..500, y 200..400) over a 200 x 1000 content.
class ScrollView : public UiFixture {
 protected:
  // The content takes the view's width and hangs from its top edge, so its anchored y is the
  // distance scrolled: 0 at the top, 1000 - 200 = 800 at the bottom.
  ScrollView() {
    Canvas* canvas = MakeCanvas("Canvas");
    view = MakeImage("View", canvas->transform(), {}, {200, 200})->gameObject();
    view->AddComponent<RectMask2D>();
    content = RectOf(CreateUIObject("Content", view->transform()));
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 1000});
    scroll = view->AddComponent<ScrollRect>();
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    scroll->onValueChanged.AddListener([this](Vector2 p) { reported.push_back(p.y); });
  }

  GameObject* view;
  RectTransform* content;
  ScrollRect* scroll;
  // The vertical part of each reported position, in order of arrival.
  std::vector<float> reported;
};

// The vertical position counts from the bottom: 1 is the top of the content and 0 its end, so y =
// (1 - position) * 800 and 0.25 gives 600.
TEST_F(ScrollView, NormalisedPositionMovesTheContent) {
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 800);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
  scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 600);
  // One entry for each set; the reads in between report nothing.
  EXPECT_EQ(reported, (std::vector<float>{0, 0.25f}));
  // A content that fits in the view has nowhere to go.
  content->SetSizeDelta({0, 150});
  // The content still stands at 600 from the steps above, so it goes back to 0 before the check
  // that a set leaves it there.
  content->SetAnchoredPosition({0, 0});
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
}

TEST_F(ScrollView, DraggingScrollsClampedOrElastic) {
  scroll->SetMovementType(ScrollRect::MovementType::Clamped);
  input.Press({400, 250});
  input.MoveTo({400, 260});  // the drag starts here
  input.MoveTo({400, 360}, 4);
  input.Release();
  // The first 10 pixels only start the drag; scrolling is measured from there, 360 - 260 = 100.
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 100);
  EXPECT_FALSE(scroll->isDragging());

  // Pulling past the start stops at the start.
  input.Drag({400, 350}, {400, 150}, 4);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);

  // Elastic: the content follows past the start with resistance, then springs back.
  scroll->SetMovementType(ScrollRect::MovementType::Elastic);
  input.Press({400, 350});
  input.MoveTo({400, 360});
  input.MoveTo({400, 160}, 4);
  // Read before the release, because the spring back begins after it. Without resistance the pull
  // from 360 to 160 would give -200, so the value must lie strictly between that and 0.
  float pulled = content->anchoredPosition().y;
  EXPECT_LT(pulled, 0);
  EXPECT_GT(pulled, -200);
  input.Release();
  harness.Advance(1.0);
  EXPECT_NEAR(content->anchoredPosition().y, 0, 0.5f);

  // Unrestricted lets the content go anywhere and stay there.
  scroll->SetMovementType(ScrollRect::MovementType::Unrestricted);
  input.Press({400, 350});
  input.MoveTo({400, 360});
  input.MoveTo({400, 160}, 4);
  input.Release();
  harness.Advance(1.0);
  // The same gesture now moves the full 160 - 360 = -200 and no spring undoes it. The tolerance
  // also covers the small remainder the elastic step may have left.
  EXPECT_NEAR(content->anchoredPosition().y, -200, 0.5f);
}

TEST_F(ScrollView, ItemsScrolledOutOfTheViewportCannotBeClicked) {
  Button* item = MakeButton("Item", content->transform(), {}, {100, 50});
  item->rectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});
  item->rectTransform()->SetAnchoredPosition({0, -25});  // at the top of the content
  int clicks = 0;
  item->onClick.AddListener([&] { ++clicks; });
  // The item's centre is 25 below the top of the content, which is at screen y 400.
  input.PointerClick({400, 375});
  EXPECT_EQ(clicks, 1);
  scroll->SetVerticalNormalizedPosition(0.9f);  // the item moves 80 up, out of the view
  // 0.1 of the 800 hidden units is 80, so the centre goes from 375 to 455 and the item spans
  // 430..480, wholly above the view's top edge at 400.
  ExpectNear(RectTransformUtility::ScreenCenter(item->rectTransform(), nullptr), {400, 455});
  input.PointerClick({400, 455});
  EXPECT_EQ(clicks, 1);
}

// The centring a screen does: move the normalised position by the distance between the item's and
// the viewport's centres over the hidden length (content width minus view width).
TEST_F(UiFixture, CentringAnItemThroughTheNormalisedPosition) {
  Canvas* canvas = MakeCanvas("Canvas");
  GameObject* view = MakeImage("View", canvas->transform(), {}, {200, 100})->gameObject();  // x 300..500
  RectTransform* content = RectOf(CreateUIObject("Content", view->transform()));
  content->SetAnchors({0, 0}, {0, 1});
  content->SetPivot({0, 0.5f});
  content->SetSizeDelta({1000, 0});
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->SetContent(content);
  scroll->SetVertical(false);
  std::vector<RectTransform*> items;
  for (int i = 0; i < 10; ++i) {
    RectTransform* item = MakeImage("Item", content, {}, {100, 80})->rectTransform();
    item->SetAnchors({0, 0.5f}, {0, 0.5f});
    item->SetAnchoredPosition({50.0f + 100.0f * static_cast<float>(i), 0});
    items.push_back(item);
  }
  RectTransform* own = scroll->rectTransform();
  // Half minus the pivot, times the size, leads from the pivot to the middle: a pivot x of 0 on a
  // width of 1000 adds 500. The result is in the parent's space, hence the parent's transform;
  // without a parent it is already a world point.
  auto centreOf = [](RectTransform* r) {
    Rect rr = r->rect();
    Vector2 pivot = r->pivot();
    Vector3 local = r->localPosition() + Vector3((0.5f - pivot.x) * rr.width, (0.5f - pivot.y) * rr.height, 0);
    return r->parent() ? r->parent()->TransformPoint(local) : local;
  };
  // Both centres are taken into the scroll view's own space, so their distance is in the same
  // units as the widths it is divided by. For item 5 at the start, t.x is 450 and v.x is 0, so dx
  // is -450 and the position rises by 450 / 800.
  auto centreOn = [&](RectTransform* target) {
    Vector3 t = own->InverseTransformPoint(centreOf(target));
    Vector3 v = own->InverseTransformPoint(centreOf(scroll->viewport()));
    float dx = v.x - t.x;
    float x = scroll->horizontalNormalizedPosition() - dx / (content->rect().width - own->rect().width);
    scroll->SetHorizontalNormalizedPosition(Mathf::Clamp01(x));
  };

  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
  centreOn(items[5]);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 450.0f / 800.0f, 1e-5f);
  EXPECT_NEAR(items[5]->worldCenter().x, 400, 1e-3f);
  // Item 0 is now 500 left of the centre, which asks for 0.5625 - 0.625 = -0.0625. The clamp makes
  // that 0, so the item rests at x 350 instead of the centre.
  centreOn(items[0]);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
  EXPECT_NEAR(items[0]->worldCenter().x, 350, 1e-3f);
}

// ---------------------------------------------------------------------------------------------
// Recycling list

class RowCell : public RecyclingCellView {
 public:
  void RefreshCellView() override { ++refreshes; }
  std::string label;
  int refreshes = 0;
};

// A changed count reaches the list only when it reads the source again, so tests reload after
// setting it.
class Rows : public UIBehaviour, public IRecyclingListDataSource {
 public:
  int GetNumberOfCells(RecyclingList*) override { return count; }
  float GetCellViewSize(RecyclingList*, int) override { return 212; }
  // The cell may be new or may have shown another row, so its name and label are both written on
  // every call. The cast is unchecked and relies on the template carrying a RowCell.
  RecyclingCellView* GetCellView(RecyclingList* list, int dataIndex, int) override {
    auto* cell = static_cast<RowCell*>(list->GetCellView(cellTemplate));
    cell->gameObject()->SetName("Cell " + std::to_string(dataIndex));
    cell->label = "row " + std::to_string(dataIndex);
    return cell;
  }
  int count = 100;
  Prefab cellTemplate;
};

class RecyclingListTest : public UiFixture {
 protected:
  RecyclingListTest() {
    cellTemplate = Prefab("Row", [this](Transform* parent) {
      // Runs once per instance built, so a reused cell leaves the count unchanged.
      ++made;
      GameObject* g = CreateUIObject("Row", parent);
      g->AddComponent<Image>();
      g->AddComponent<RowCell>();
      return g;
    });
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* g = MakeImage("List", canvas->transform(), {}, {300, 500})->gameObject();  // y 50..550
    g->AddComponent<RectMask2D>();
    auto* scroll = g->AddComponent<ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    scroll->SetContent(RectOf(CreateUIObject("Content", g->transform())));
    list = g->AddComponent<RecyclingList>();
    rows = g->AddComponent<Rows>();
    rows->cellTemplate = cellTemplate;
    // A cell being hidden still has its old index when this runs, so row 0 leaving is recorded as
    // "0-".
    list->cellViewVisibilityChanged.Add([this](RecyclingCellView* c) {
      visibility.push_back(std::to_string(c->dataIndex()) + (c->active() ? "+" : "-"));
    });
  }

  // Keeps the list's own order, so the expectations check that order as well.
  std::vector<int> ShownRows() const {
    std::vector<int> out;
    for (RecyclingCellView* c : list->ActiveCellViews()) out.push_back(c->dataIndex());
    return out;
  }

  Prefab cellTemplate;
  int made = 0;
  RecyclingList* list;
  Rows* rows;
  std::vector<std::string> visibility;
};

TEST_F(RecyclingListTest, KeepsCellsForTheVisibleRowsOnlyAndReusesThem) {
  list->SetDataSource(rows);
  EXPECT_TRUE(list->ActiveCellViews().empty());  // the source is read at the next frame
  harness.Frame();
  EXPECT_EQ(ShownRows(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(made, 3);
  EXPECT_EQ(visibility, (std::vector<std::string>{"0+", "1+", "2+"}));
  RecyclingCellView* first = list->GetCellViewAtDataIndex(0);
  EXPECT_EQ(first->name(), "Cell 0");
  // Row 1 starts 212 below the top of the viewport (screen y 550).
  ExpectNear(RectOf(list->GetCellViewAtDataIndex(1))->worldCenter(), {400, 550 - 212 - 106, 0});

  visibility.clear();
  // The window is now 300..800. Row 0 ends at 212 and row 3 starts at 636, so row 0's cell is
  // hidden first and then serves row 3 without a new one being made.
  list->SetScrollPosition(300);
  EXPECT_EQ(ShownRows(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(visibility, (std::vector<std::string>{"0-", "3+"}));
  EXPECT_EQ(made, 3);
  EXPECT_EQ(list->GetCellViewAtDataIndex(3), first);
  EXPECT_EQ(first->name(), "Cell 3");
  EXPECT_EQ(static_cast<RowCell*>(first)->label, "row 3");
  EXPECT_FALSE(list->GetCellViewAtDataIndex(0));

  // A position past the end is clamped to the content's length less the viewport, 21200 - 500 =
  // 20700. Row 97 covers 20564..20776 and so still shows.
  list->SetScrollPosition(1e6f);
  EXPECT_FLOAT_EQ(list->ScrollPosition(), 100 * 212 - 500);
  EXPECT_EQ(ShownRows(), (std::vector<int>{97, 98, 99}));
  EXPECT_EQ(made, 3);
  EXPECT_EQ(list->RecycledCellCount(), 0);

  // Each hidden cell sits inactive until it is reused.
  list->JumpToDataIndex(50);
  EXPECT_EQ(ShownRows(), (std::vector<int>{50, 51, 52}));
  list->SetScrollPosition(50 * 212 + 100);
  EXPECT_EQ(ShownRows(), (std::vector<int>{50, 51, 52}));
  // Row 50 ends exactly where the window starts; touching the edge does not count as visible.
  list->SetScrollPosition(50 * 212 + 212);
  EXPECT_EQ(ShownRows(), (std::vector<int>{51, 52, 53}));
  EXPECT_EQ(made, 3);
  // Four rows show when the viewport cuts the first and the last: one more cell is made.
  list->SetScrollPosition(50 * 212 + 200);
  // The window 10800..11300 holds the last 12 units of row 50 and the first 64 of row 53.
  EXPECT_EQ(ShownRows(), (std::vector<int>{50, 51, 52, 53}));
  EXPECT_EQ(made, 4);
}

TEST_F(RecyclingListTest, DraggingTheListShowsTheRowsThatComeIn) {
  list->SetDataSource(rows);
  harness.Frame();
  input.Press({400, 300});
  input.MoveTo({400, 310});
  input.MoveTo({400, 310 + 212}, 4);
  input.Release();
  // 522 - 310 = 212, exactly one row, so row 1 fills screen y 338..550 and the click at 540 lands
  // on it.
  EXPECT_FLOAT_EQ(list->ScrollPosition(), 212);
  EXPECT_EQ(ShownRows(), (std::vector<int>{1, 2, 3}));
  // Clicking a shown row reaches its cell.
  GameObject* hit = input.PointerClick({400, 540});
  EXPECT_EQ(hit, list->GetCellViewAtDataIndex(1)->gameObject());
}

TEST_F(RecyclingListTest, ReloadRereadsTheSourceAtAPosition) {
  list->SetDataSource(rows);
  harness.Frame();
  rows->count = 10;
  visibility.clear();
  // The argument is a fraction of the scroll range, 1 being the end: 2120 - 500 = 1620, which lies
  // inside row 7 (1484..1696).
  list->ReloadData(1);
  EXPECT_FLOAT_EQ(list->ScrollPosition(), 10 * 212 - 500);
  EXPECT_EQ(ShownRows(), (std::vector<int>{7, 8, 9}));
  // A reload hides all the old cells before it shows the new ones.
  EXPECT_EQ(visibility, (std::vector<std::string>{"0-", "1-", "2-", "7+", "8+", "9+"}));
  list->RefreshActiveCellViews();
  EXPECT_EQ(static_cast<RowCell*>(list->GetCellViewAtDataIndex(8))->refreshes, 1);

  rows->count = 0;
  list->ReloadData();
  EXPECT_TRUE(list->ActiveCellViews().empty());
  EXPECT_EQ(list->StartDataIndex(), -1);
  EXPECT_FLOAT_EQ(list->ScrollSize(), 0);

  // A destroyed source counts as none.
  rows->count = 5;
  // The count is 5 by now, so the empty list after the reload comes from the lost source and not
  // from a count of zero.
  DestroyImmediate(rows);
  EXPECT_EQ(list->dataSource(), nullptr);
  list->ReloadData();
  EXPECT_TRUE(list->ActiveCellViews().empty());
}

TEST_F(RecyclingListTest, SpacingPaddingAndHorizontalRows) {
  list->SetSpacing(10);
  list->SetPadding({0, 0, 20, 0});
  list->SetDataSource(rows);
  list->ReloadData();
  // Each row before the asked one takes its size plus the spacing, 212 + 10, after the top padding
  // of 20.
  EXPECT_FLOAT_EQ(list->GetScrollPositionForDataIndex(2), 20 + 2 * 222);
  EXPECT_FLOAT_EQ(list->ScrollSize(), 20 + 100 * 212 + 99 * 10 - 500);
  // Row 2 starts at 464, inside the 500 high viewport, so it has a cell although its centre is
  // below the screen.
  ExpectNear(RectOf(list->GetCellViewAtDataIndex(2))->worldCenter(), {400, 550 - 20 - 444 - 106, 0});

  list->SetScrollDirection(RecyclingList::ScrollDirection::Horizontal);
  list->scrollRect()->SetHorizontal(true);
  list->SetPadding({});
  list->SetSpacing(0);
  // Direction, padding and spacing are all set before this one reload lays the rows out again.
  list->ReloadData();
  // 300 wide: rows 0 and 1 (0..424 overlaps 0..300).
  EXPECT_EQ(ShownRows(), (std::vector<int>{0, 1}));
  ExpectNear(RectOf(list->GetCellViewAtDataIndex(1))->worldCenter(), {250 + 212 + 106, 300, 0});
  // Row 0 ends at 212 and drops out; row 2 starts at 424, inside the window 212..512.
  list->SetScrollPosition(212);
  EXPECT_EQ(ShownRows(), (std::vector<int>{1, 2}));
}

TEST_F(RecyclingListTest, TemplateWithoutACellViewIsRefused) {
  rows->cellTemplate = Prefab("Bare", [](Transform* parent) { return CreateUIObject("Bare", parent); });
  list->SetDataSource(rows);
  // The source is read in this frame, so the refusal is logged here and not in SetDataSource.
  harness.Frame();
  EXPECT_TRUE(harness.HasLog(LogType::Exception, "has no RecyclingCellView"));
  EXPECT_TRUE(list->ActiveCellViews().empty());
}

}  // namespace
}  // namespace engine::uitest
