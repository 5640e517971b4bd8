#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/assets.h"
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

// A grid given a few children a frame (as a paced build adds them) places only the new ones; a
// change to an earlier child makes it lay out again from there. Seven children, three columns of
// 100 x 50 cells 10 apart, two added a frame; then one change to child 1, and after the next frame
// every child that takes part stands in the cell of its place in the order given (x 110 per
// column, y 60 per row), whatever the earlier frames placed.
TEST_F(Layout, AGridBuiltAFewChildrenAFramePlacesEachAsAWholeLayoutWould) {
  struct Case {
    const char* change;
    std::function<void(std::vector<RectTransform*>&)> apply;
    std::vector<int> order;  // the children in the grid after the change, by their index
  };
  const std::vector<Case> cases = {
      {"nothing", [](std::vector<RectTransform*>&) {}, {0, 1, 2, 3, 4, 5, 6}},
      {"deactivated", [](std::vector<RectTransform*>& c) { c[1]->gameObject()->SetActive(false); }, {0, 2, 3, 4, 5, 6}},
      {"ignoring layout",
       [](std::vector<RectTransform*>& c) { c[1]->gameObject()->AddComponent<LayoutElement>()->SetIgnoreLayout(true); },
       {0, 2, 3, 4, 5, 6}},
      {"moved last", [](std::vector<RectTransform*>& c) { c[1]->SetAsLastSibling(); }, {0, 2, 3, 4, 5, 6, 1}},
      {"moved first", [](std::vector<RectTransform*>& c) { c[3]->SetAsFirstSibling(); }, {3, 0, 1, 2, 4, 5, 6}},
      {"destroyed", [](std::vector<RectTransform*>& c) { DestroyImmediate(c[1]->gameObject()); }, {0, 2, 3, 4, 5, 6}},
      // Each removal leaves a gap among the children until they are next read: the earlier one holds.
      {"two destroyed, the later first",
       [](std::vector<RectTransform*>& c) {
         DestroyImmediate(c[4]->gameObject());
         DestroyImmediate(c[1]->gameObject());
       },
       {0, 2, 3, 5, 6}},
      {"moved by the transform",
       [](std::vector<RectTransform*>& c) {
         c[1]->SetLocalPosition(c[1]->localPosition() + Vector3{7, -9, 0});
       },
       {0, 1, 2, 3, 4, 5, 6}},
      {"its anchored position",
       [](std::vector<RectTransform*>& c) {
         c[1]->SetAnchoredPosition({3, 4});
       },
       {0, 1, 2, 3, 4, 5, 6}},
      {"its size",
       [](std::vector<RectTransform*>& c) {
         c[1]->SetSizeDelta({30, 30});
       },
       {0, 1, 2, 3, 4, 5, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    auto* grid = MakeGroup<GridLayoutGroup>({320, 400});
    grid->SetCellSize({100, 50});
    grid->SetSpacing({10, 10});
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(3);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 7; ++i) {
      cells.push_back(Child(grid, {1, 1}));
      if (i % 2 == 1) harness.Frame();
    }
    harness.Frame();
    c.apply(cells);
    harness.Frame();
    for (size_t at = 0; at < c.order.size(); ++at) {
      SCOPED_TRACE(at);
      RectTransform* cell = cells[static_cast<size_t>(c.order[at])];
      ExpectNear(TopLeft(cell), {110.0f * static_cast<float>(at % 3), 60.0f * static_cast<float>(at / 3)});
      ExpectNear(cell->rect().size(), {100, 50});
    }
    EXPECT_FLOAT_EQ(grid->PreferredSize(1), c.order.size() > 6 ? 50 + 10 + 50 + 10 + 50 : 50 + 10 + 50);
    DestroyImmediate(grid->gameObject());
  }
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

// Layout runs only where something changed; every change that can move the result reaches the
// layouts that read it by the next frame. The scene: a vertical group (spacing 10, controlling its
// children's heights) sized to its content by a fitter, over
//   a: an element preferring a height of 30;
//   b: a text of size 10 ("x": one line, 10 * 1.2 = 12 high);
//   c: an image without a sprite (its own height, 20);
//   d: a nested horizontal group over one 50 x 40 child g (its content: 40 high).
// So a 0+30, b 40+12, c 62+20, d 92+40, and the group 132 high. Each row below changes one thing
// once the layouts are idle and lists where the children stand after the next frame (top edge +
// height, from the group's top; a child that ignores layout stays where it was) and the group's
// height, all worked out by hand.
TEST_F(Layout, EveryChangeALayoutReadsLaysOutAgainOnTheNextFrame) {
  struct Scene {
    VerticalLayoutGroup* group;
    ContentSizeFitter* fitter;
    RectTransform *a, *b, *c, *d, *g;
    LayoutElement* element;
    Text* text;
    Image* image;
    HorizontalLayoutGroup* row;
  };
  struct Case {
    const char* change;
    std::function<void(Scene&)> prepare;  // before the layouts settle
    std::function<void(Scene&)> apply;
    const char* expected;
  };
  auto tall = std::make_shared<const Sprite>(Sprite{"tall", {100, 60}, {0.5f, 0.5f}, 100});
  const std::vector<Case> cases = {
      {"a child deactivated", nullptr, [](Scene& s) { s.b->gameObject()->SetActive(false); },
       "a 0+30 c 40+20 d 70+40 | 110"},
      {"a child activated", [](Scene& s) { s.b->gameObject()->SetActive(false); },
       [](Scene& s) { s.b->gameObject()->SetActive(true); }, "a 0+30 b 40+12 c 62+20 d 92+40 | 132"},
      {"a child moved first", nullptr, [](Scene& s) { s.d->SetAsFirstSibling(); },
       "d 0+40 a 50+30 b 90+12 c 112+20 | 132"},
      {"a child resized", nullptr,
       [](Scene& s) {
         s.c->SetSizeDelta({100, 45});
       },
       "a 0+30 b 40+12 c 62+45 d 117+40 | 157"},
      {"a text given a second line", nullptr, [](Scene& s) { s.text->SetText("x\ny"); },
       "a 0+30 b 40+24 c 74+20 d 104+40 | 144"},
      {"a text's font size", nullptr, [](Scene& s) { s.text->SetFontSize(20); },
       "a 0+30 b 40+24 c 74+20 d 104+40 | 144"},
      {"a text's line spacing", nullptr, [](Scene& s) { s.text->SetLineSpacing(2); },
       "a 0+30 b 40+24 c 74+20 d 104+40 | 144"},
      {"an image given a sprite", nullptr, [&](Scene& s) { s.image->SetSprite(tall); },
       "a 0+30 b 40+12 c 62+60 d 132+40 | 172"},
      {"an element's preferred height", nullptr, [](Scene& s) { s.element->SetPreferredHeight(50); },
       "a 0+50 b 60+12 c 82+20 d 112+40 | 152"},
      {"an element ignoring layout", nullptr, [](Scene& s) { s.element->SetIgnoreLayout(true); },
       "a 0+30 b 0+12 c 22+20 d 52+40 | 92"},
      {"a grandchild resized", nullptr,
       [](Scene& s) {
         s.g->SetSizeDelta({50, 70});
       },
       "a 0+30 b 40+12 c 62+20 d 92+70 | 162"},
      {"a grandchild deactivated", nullptr, [](Scene& s) { s.g->gameObject()->SetActive(false); },
       "a 0+30 b 40+12 c 62+20 d 92+0 | 92"},
      {"a child moved by the transform", nullptr,
       [](Scene& s) {
         s.b->SetLocalPosition(s.b->localPosition() + Vector3{7, -9, 0});
       },
       "a 0+30 b 40+12 c 62+20 d 92+40 | 132"},
      {"a child moved by the transform and read back", nullptr,
       [](Scene& s) {
         s.b->SetLocalPosition(s.b->localPosition() + Vector3{7, -9, 0});
         (void)s.b->anchoredPosition();
       },
       "a 0+30 b 40+12 c 62+20 d 92+40 | 132"},
      {"a child's anchored position", nullptr,
       [](Scene& s) {
         s.c->SetAnchoredPosition({3, 4});
       },
       "a 0+30 b 40+12 c 62+20 d 92+40 | 132"},
      {"a child added", nullptr,
       [](Scene& s) {
         RectOf(CreateUIObject("e", s.group->transform()))->SetSizeDelta({100, 25});
       },
       "a 0+30 b 40+12 c 62+20 d 92+40 e 142+25 | 167"},
      {"a child destroyed", nullptr, [](Scene& s) { DestroyImmediate(s.b->gameObject()); },
       "a 0+30 c 40+20 d 70+40 | 110"},
      {"a child moved to another parent", nullptr, [](Scene& s) { s.c->SetParent(s.group->transform()->parent()); },
       "a 0+30 b 40+12 d 62+40 | 102"},
      {"the group's spacing", nullptr, [](Scene& s) { s.group->SetSpacing(0); },
       "a 0+30 b 30+12 c 42+20 d 62+40 | 102"},
      {"the nested group's padding", nullptr,
       [](Scene& s) {
         s.row->SetPadding({0, 0, 5, 5});
       },
       "a 0+30 b 40+12 c 62+20 d 92+50 | 142"},
      {"a change while the group is off", [](Scene& s) { s.group->SetEnabled(false); },
       [](Scene& s) {
         s.element->SetPreferredHeight(50);
         s.group->SetEnabled(true);
       },
       "a 0+50 b 60+12 c 82+20 d 112+40 | 152"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.change);
    Scene s;
    s.group = MakeGroup<VerticalLayoutGroup>({300, 10});
    s.group->SetSpacing(10);
    s.group->SetChildControlHeight(true);
    s.fitter = s.group->gameObject()->AddComponent<ContentSizeFitter>();
    s.fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    s.a = Child(s.group, {100, 1});
    s.a->gameObject()->SetName("a");
    s.element = s.a->gameObject()->AddComponent<LayoutElement>();
    s.element->SetPreferredHeight(30);
    s.text = CreateUIObjectWith<Text>("b", s.group->transform());
    s.text->SetFontSize(10);
    s.text->SetText("x");
    s.b = s.text->rectTransform();
    s.image = CreateUIObjectWith<Image>("c", s.group->transform());
    s.c = s.image->rectTransform();
    s.c->SetSizeDelta({100, 20});
    s.row = CreateUIObjectWith<HorizontalLayoutGroup>("d", s.group->transform());
    s.d = s.row->rectTransform();
    s.g = Child(s.row, {50, 40});
    if (k.prepare) k.prepare(s);
    harness.RunFrames(4);
    EXPECT_TRUE(!s.group->NeedsLayout() || !s.group->isActiveAndEnabled());
    EXPECT_FALSE(s.fitter->NeedsLayout());

    k.apply(s);
    EXPECT_TRUE(s.group->NeedsLayout());
    harness.Frame();
    std::string placed;
    for (Transform* t : s.group->transform()->children()) {
      auto* child = AsRectTransform(t);
      if (!child->gameObject()->activeSelf()) continue;
      char line[64];
      std::snprintf(line, sizeof line, "%s %g+%g ", child->gameObject()->name().c_str(), TopLeft(child).y,
                    child->rect().height);
      placed += line;
    }
    char height[32];
    std::snprintf(height, sizeof height, "| %g", RectOf(s.group)->rect().height);
    EXPECT_EQ(placed + height, k.expected);
    for (Transform* t : s.group->transform()->children()) EXPECT_FLOAT_EQ(TopLeft(AsRectTransform(t)).x, 0);
    DestroyImmediate(s.group->gameObject());
  }
}

}  // namespace
}  // namespace engine::uitest
