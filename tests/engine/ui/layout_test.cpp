#include <vector>

#include "tests/engine/ui/ui_fixture.h"

namespace engine::uitest {
namespace {

// Groups under a 1000 x 1000 root whose centre is the origin; positions are checked as the
// children's top-left corners relative to the group's top-left corner (x right, y down).
class Layout : public UiFixture {
 protected:
  Layout() {
    root = RectOf(CreateUIObject("Root"));
    root->SetSizeDelta({1000, 1000});
  }

  template <class TGroup>
  TGroup* MakeGroup(Vector2 size) {
    GameObject* g = CreateUIObject("Group", root);
    RectOf(g)->SetSizeDelta(size);
    return g->AddComponent<TGroup>();
  }

  static RectTransform* Child(Component* group, Vector2 size) {
    RectTransform* rt = RectOf(CreateUIObject("Child", group->transform()));
    rt->SetSizeDelta(size);
    return rt;
  }

  // A child's top-left corner from its group's top-left corner, y growing downwards.
  static Vector2 TopLeft(const RectTransform* child) {
    const RectTransform* group = child->parentRectTransform();
    Vector3 c[4], g[4];
    child->GetWorldCorners(c);
    group->GetWorldCorners(g);
    return {c[1].x - g[1].x, g[1].y - c[1].y};
  }

  RectTransform* root;
};

TEST_F(Layout, VerticalGroupStacksChildrenWithPaddingAndSpacing) {
  auto* group = MakeGroup<VerticalLayoutGroup>({300, 400});
  group->SetPadding({5, 0, 10, 0});
  group->SetSpacing(4);
  RectTransform* a = Child(group, {100, 30});
  RectTransform* hidden = Child(group, {100, 500});
  RectTransform* b = Child(group, {120, 50});
  RectTransform* ignored = Child(group, {10, 10});
  ignored->gameObject()->AddComponent<LayoutElement>()->SetIgnoreLayout(true);
  hidden->gameObject()->SetActive(false);
  harness.Frame();

  ExpectNear(TopLeft(a), {5, 10});
  ExpectNear(TopLeft(b), {5, 10 + 30 + 4});
  ExpectNear(b->rect().size(), {120, 50});
  EXPECT_FLOAT_EQ(group->PreferredSize(1), 10 + 30 + 4 + 50);
  EXPECT_FLOAT_EQ(group->PreferredSize(0), 5 + 120);

  // Children follow a change of order at the next frame.
  b->SetAsFirstSibling();
  harness.Frame();
  ExpectNear(TopLeft(b), {5, 10});
  ExpectNear(TopLeft(a), {5, 10 + 50 + 4});
}

TEST_F(Layout, HorizontalGroupAlignsAndExpands) {
  auto* group = MakeGroup<HorizontalLayoutGroup>({300, 100});
  group->SetSpacing(10);
  group->SetChildAlignment(TextAnchor::MiddleCenter);
  RectTransform* a = Child(group, {50, 20});
  RectTransform* b = Child(group, {70, 40});
  LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(group));
  // 130 of content in 300: 85 free on each side; each child centred across.
  ExpectNear(TopLeft(a), {85, 40});
  ExpectNear(TopLeft(b), {85 + 50 + 10, 30});

  group->SetReverseArrangement(true);
  LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(group));
  ExpectNear(TopLeft(b), {85, 30});

  // Controlling and expanding the width shares the free space; the height fills the group.
  group->SetReverseArrangement(false);
  group->SetChildAlignment(TextAnchor::UpperLeft);
  group->SetSpacing(0);
  group->SetChildControlWidth(true);
  group->SetChildForceExpandWidth(true);
  group->SetChildControlHeight(true);
  group->SetChildForceExpandHeight(true);
  a->gameObject()->AddComponent<LayoutElement>()->SetPreferredWidth(50);
  b->gameObject()->AddComponent<LayoutElement>()->SetPreferredWidth(100);
  LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(group));
  ExpectNear(a->rect().size(), {125, 100});
  ExpectNear(b->rect().size(), {175, 100});
  ExpectNear(TopLeft(b), {125, 0});

  // Expanding without controlling spreads the children over equal slots and keeps their sizes.
  group->SetChildControlWidth(false);
  group->SetChildControlHeight(false);
  a->SetSizeDelta({50, 20});
  b->SetSizeDelta({70, 40});
  LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(group));
  ExpectNear(a->rect().size(), {50, 20});
  ExpectNear(TopLeft(a), {0, 0});
  ExpectNear(TopLeft(b), {50 + 90, 0});
}

TEST_F(Layout, GridFillsRowsFromTheChosenCorner) {
  auto* grid = MakeGroup<GridLayoutGroup>({320, 400});
  grid->SetCellSize({100, 50});
  grid->SetSpacing({10, 10});
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(Child(grid, {1, 1}));
  harness.Frame();
  int columns = 0, rows = 0;
  grid->CellCounts(columns, rows);
  EXPECT_EQ(columns, 3);
  EXPECT_EQ(rows, 2);
  ExpectNear(TopLeft(cells[0]), {0, 0});
  ExpectNear(TopLeft(cells[2]), {220, 0});
  ExpectNear(TopLeft(cells[3]), {0, 60});
  ExpectNear(cells[4]->rect().size(), {100, 50});
  EXPECT_FLOAT_EQ(grid->PreferredSize(1), 50 + 10 + 50);

  grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
  grid->SetConstraintCount(2);
  grid->SetStartCorner(GridLayoutGroup::Corner::UpperRight);
  harness.Frame();
  ExpectNear(TopLeft(cells[0]), {110, 0});
  ExpectNear(TopLeft(cells[1]), {0, 0});
  ExpectNear(TopLeft(cells[4]), {110, 120});

  grid->SetStartCorner(GridLayoutGroup::Corner::UpperLeft);
  grid->SetStartAxis(GridLayoutGroup::Axis::Vertical);
  grid->SetConstraint(GridLayoutGroup::Constraint::FixedRowCount);
  grid->SetConstraintCount(2);
  harness.Frame();
  ExpectNear(TopLeft(cells[1]), {0, 60});
  ExpectNear(TopLeft(cells[2]), {110, 0});
}

TEST_F(Layout, FitterSizesAScrollContentToItsRows) {
  auto* group = MakeGroup<VerticalLayoutGroup>({300, 10});
  RectTransform* content = RectOf(group);
  content->SetPivot({0.5f, 1});
  group->SetPadding({0, 0, 10, 10});
  group->SetSpacing(5);
  auto* fitter = group->gameObject()->AddComponent<ContentSizeFitter>();
  fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
  for (int i = 0; i < 3; ++i) Child(group, {300, 40});
  harness.Frame();
  EXPECT_FLOAT_EQ(content->rect().height, 10 + 3 * 40 + 2 * 5 + 10);
  EXPECT_FLOAT_EQ(content->rect().width, 300);

  // A nested group reports its own content as its preferred size.
  auto* row = Child(group, {300, 1})->gameObject()->AddComponent<HorizontalLayoutGroup>();
  group->SetChildControlHeight(true);
  Child(row, {50, 70});
  harness.Frame();
  EXPECT_FLOAT_EQ(RectOf(row)->rect().height, 70);
  EXPECT_FLOAT_EQ(content->rect().height, 10 + 3 * 40 + 70 + 3 * 5 + 10);
}

}  // namespace
}  // namespace engine::uitest
