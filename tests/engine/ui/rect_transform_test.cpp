#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/engine/ui/ui_fixture.h"

namespace engine::uitest {
namespace {

// A case's name as a test name: its letters and digits, every other character an underscore.
const auto CaseName = [](const auto& info) {
  std::string n = info.param.name;
  for (char& ch : n) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return n;
};

// Every case sits in a 400 x 200 parent whose pivot is its centre (its rect is -200..200, -100..100).
struct RectCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
  Rect expectedRect;      // local, pivot at the origin
  Vector2 expectedLocal;  // position in the parent
};

const RectCase kRectCases[] = {
    {"centred point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {-50, -25, 100, 50}, {10, 20}},
    {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {100, 50}, {0, 0, 100, 50}, {-195, -95}},
    {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {50, 50}, {-50, 0, 50, 50}, {190, -90}},
    {"stretch over parent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-200, -100, 400, 200}, {0, 0}},
    {"stretch with inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {-190, -95, 380, 190}, {0, 0}},
    {"top band", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 40}, {-200, -40, 400, 40}, {0, 90}},
    {"middle half, left pivot", {0.25f, 0.5f}, {0.75f, 0.5f}, {0, 0.5f}, {0, 0}, {0, 30}, {0, -15, 200, 30}, {-100, 0}},
};

class RectGeometry : public UiFixture, public ::testing::WithParamInterface<RectCase> {};

TEST_P(RectGeometry, RectAndPlacementFollowAnchorsPivotAndSize) {
  const RectCase& c = GetParam();
  RectTransform* parent = RectOf(CreateUIObject("Parent"));
  parent->SetSizeDelta({400, 200});
  RectTransform* child = RectOf(CreateUIObject("Child", parent));
  child->SetAnchors(c.anchorMin, c.anchorMax);
  child->SetPivot(c.pivot);
  child->SetSizeDelta(c.sizeDelta);
  child->SetAnchoredPosition(c.anchored);

  ExpectRect(child->rect(), c.expectedRect);
  ExpectNear(Vector2(child->localPosition()), c.expectedLocal);
  ExpectNear(child->anchoredPosition(), c.anchored);

  // World corners go through the parent's placement: moved by (1000, 500) and scaled by 2.
  parent->SetPosition({1000, 500, 0});
  parent->SetLocalScale({2, 2, 1});
  Vector3 corners[4];
  child->GetWorldCorners(corners);
  Vector2 min = c.expectedLocal + c.expectedRect.min();
  Vector2 max = c.expectedLocal + c.expectedRect.max();
  ExpectNear(corners[0], {1000 + 2 * min.x, 500 + 2 * min.y, 0});
  ExpectNear(corners[1], {1000 + 2 * min.x, 500 + 2 * max.y, 0});
  ExpectNear(corners[2], {1000 + 2 * max.x, 500 + 2 * max.y, 0});
  ExpectNear(corners[3], {1000 + 2 * max.x, 500 + 2 * min.y, 0});
}

INSTANTIATE_TEST_SUITE_P(Cases, RectGeometry, ::testing::ValuesIn(kRectCases), CaseName);

using RectTransformTest = UiFixture;

TEST_F(RectTransformTest, ParentResizeMovesAndResizesChildrenKeepingTheirValues) {
  RectTransform* parent = RectOf(CreateUIObject("Parent"));
  parent->SetSizeDelta({400, 200});
  RectTransform* fill = RectOf(CreateUIObject("Fill", parent));
  fill->SetAnchors({0, 0}, {1, 1});
  fill->SetSizeDelta({-20, -20});
  RectTransform* corner = RectOf(CreateUIObject("Corner", fill));
  corner->SetAnchors({1, 1}, {1, 1});
  corner->SetPivot({1, 1});
  corner->SetSizeDelta({30, 30});
  corner->SetAnchoredPosition({-5, -5});

  parent->SetSizeDelta({600, 300});

  ExpectRect(fill->rect(), {-290, -140, 580, 280});
  ExpectNear(Vector2(corner->localPosition()), {290 - 5, 140 - 5});
  ExpectNear(corner->anchoredPosition(), {-5, -5});
  ExpectNear(corner->sizeDelta(), {30, 30});

  // A pivot change moves the rectangle itself (the anchored position stays: the pivot now sits on
  // the anchors' lower-left corner) and so its children.
  fill->SetPivot({0, 0});
  ExpectNear(Vector2(fill->localPosition()), {-300, -150});
  ExpectNear(Vector2(corner->localPosition()), {580 - 5, 280 - 5});
}

TEST_F(RectTransformTest, PlainTransformMovesShowInTheAnchoredPosition) {
  RectTransform* parent = RectOf(CreateUIObject("Parent"));
  parent->SetSizeDelta({400, 200});
  RectTransform* child = RectOf(CreateUIObject("Child", parent));
  child->SetAnchors({0, 0}, {0, 0});

  child->SetLocalPosition({-150, -60, 3});
  ExpectNear(child->anchoredPosition(), {50, 40});
  EXPECT_FLOAT_EQ(child->anchoredPosition3D().z, 3);

  parent->SetPosition({100, 100, 0});
  child->SetPosition({0, 0, 0});  // the parent's bottom-left corner is at world (-100, 0)
  ExpectNear(child->anchoredPosition(), {100, 0});

  // A later resize of the parent keeps the adopted anchored position.
  parent->SetSizeDelta({200, 100});
  ExpectNear(child->anchoredPosition(), {100, 0});
  ExpectNear(Vector2(child->localPosition()), {0, -50});
}

TEST_F(RectTransformTest, ReparentingKeepsWorldPlacementOrAnchoredValuesAsAsked) {
  RectTransform* a = RectOf(CreateUIObject("A"));
  a->SetSizeDelta({400, 200});
  RectTransform* b = RectOf(CreateUIObject("B"));
  b->SetSizeDelta({100, 100});
  b->SetPivot({0, 0});
  b->SetPosition({50, 0, 0});
  RectTransform* child = RectOf(CreateUIObject("Child", a));
  child->SetAnchors({0, 0}, {0, 0});
  child->SetAnchoredPosition({20, 30});
  Vector3 worldBefore = child->worldCenter();

  child->SetParent(b, true);
  ExpectNear(child->worldCenter(), worldBefore);
  // B's bottom-left corner is at world (50, 0); the child's pivot is at world (-180, -70).
  ExpectNear(child->anchoredPosition(), {-230, -70});

  child->SetParent(a, false);
  ExpectNear(child->anchoredPosition(), {-230, -70});
  ExpectNear(Vector2(child->localPosition()), {-200 - 230, -100 - 70});
}

TEST_F(RectTransformTest, ObjectCreatedUnderParentSitsAtItsAnchors) {
  RectTransform* parent = RectOf(CreateUIObject("Parent"));
  parent->SetSizeDelta({400, 200});
  parent->SetPivot({0, 0});
  RectTransform* child = RectOf(CreateUIObject("Child", parent));
  ExpectNear(child->anchoredPosition(), {0, 0});
  ExpectNear(Vector2(child->localPosition()), {200, 100});
  ExpectNear(child->worldCenter(), {200, 100, 0});
}

TEST_F(RectTransformTest, SizeAndEdgeHelpers) {
  RectTransform* parent = RectOf(CreateUIObject("Parent"));
  parent->SetSizeDelta({400, 200});
  RectTransform* child = RectOf(CreateUIObject("Child", parent));
  child->SetAnchors({0, 0}, {1, 0});
  child->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
  EXPECT_FLOAT_EQ(child->rect().width, 300);
  EXPECT_FLOAT_EQ(child->sizeDelta().x, -100);

  child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 40);
  Vector3 c[4];
  child->GetWorldCorners(c);
  EXPECT_FLOAT_EQ(c[1].y, 90);  // top 10 below the parent's top (100)
  EXPECT_FLOAT_EQ(c[0].y, 50);

  child->SetOffsetMin({10, 10});
  child->SetOffsetMax({-10, -10});
  child->SetAnchors({0, 0}, {1, 1});
  ExpectRect(child->rect(), {-190, -90, 380, 180});
  ExpectNear(child->offsetMin(), {10, 10});
  ExpectNear(child->offsetMax(), {-10, -10});

  child->StretchToParent();
  ExpectRect(child->rect(), {-200, -100, 400, 200});
}

// A content with many cells anchored to its top-left corner, growing downwards from its top edge
// (pivot at its top centre, 900 wide): the cells stay where they are, and a change of one child
// between two growths, or a growth sideways, still reaches the children it moves. The probe is an
// extra child; the expectations are its local position after the second growth, worked out from
// its anchoring in the content as it then is.
struct ManyChildrenCase {
  const char* name;
  Vector2 grownTo;  // the content's size at the second growth (it is 900 x 500, then 900 x 600)
  std::function<void(RectTransform* content, RectTransform* probe)> between;
  Vector2 expectedProbe;
  Vector2 expectedCell;  // the local position of cell 0 (anchored at (10, -10))
};

void Centre(RectTransform*, RectTransform* probe) { probe->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f}); }

const ManyChildrenCase kManyChildrenCases[] = {
    // The probe at the top-left as the cells: nothing moves.
    {"growth away from the cells moves none",
     {900, 800},
     [](RectTransform*, RectTransform*) {},
     {-450 + 5, -5},
     {-440, -10}},
    // Re-anchored at the centre after the first growth: it follows the centre (at -400).
    {"a child re-anchored between growths", {900, 800}, Centre, {5, -400 - 5}, {-440, -10}},
    {"a centred child brought to the front",
     {900, 800},
     [](RectTransform* content, RectTransform* probe) {
       Centre(content, probe);
       probe->SetAsFirstSibling();
     },
     {5, -400 - 5},
     {-440, -10}},
    // Moved by the plain transform calls: the move becomes its anchored position, which stays.
    {"a child moved by the plain transform calls",
     {900, 800},
     [](RectTransform*, RectTransform* probe) {
       probe->SetLocalPosition({-300, -70, 0});
     },
     {-300, -70},
     {-440, -10}},
    // Growing sideways moves the top-left corner, and every cell with it.
    {"growth sideways moves every cell",
     {1000, 600},
     [](RectTransform*, RectTransform*) {},
     {-500 + 5, -5},
     {-490, -10}},
};

class ManyChildren : public UiFixture, public ::testing::WithParamInterface<ManyChildrenCase> {};

TEST_P(ManyChildren, AParentChangeReachesTheChildrenItMovesAndOnlyThose) {
  const ManyChildrenCase& c = GetParam();
  RectTransform* content = RectOf(CreateUIObject("Content"));
  content->SetPivot({0.5f, 1});
  content->SetSizeDelta({900, 500});
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 40; ++i) {
    RectTransform* cell = RectOf(CreateUIObject("Cell" + std::to_string(i), content));
    cell->SetAnchors({0, 1}, {0, 1});
    cell->SetPivot({0, 1});
    cell->SetSizeDelta({40, 40});
    cell->SetAnchoredPosition({10 + 20.0f * static_cast<float>(i % 10), -10 - 50.0f * static_cast<float>(i / 10)});
    cells.push_back(cell);
  }
  RectTransform* probe = RectOf(CreateUIObject("Probe", content));
  probe->SetAnchors({0, 1}, {0, 1});
  probe->SetAnchoredPosition({5, -5});

  content->SetSizeDelta({900, 600});
  const uint32_t cellChanges = cells[7]->layoutVersion();
  c.between(content, probe);
  content->SetSizeDelta(c.grownTo);

  ExpectNear(Vector2(probe->localPosition()), c.expectedProbe);
  ExpectNear(Vector2(cells[0]->localPosition()), c.expectedCell);
  ExpectNear(Vector2(cells[39]->localPosition()), c.expectedCell + Vector2{180, -150});
  ExpectRect(cells[39]->rect(), {0, -40, 40, 40});
  if (c.grownTo.x == 900) EXPECT_EQ(cells[7]->layoutVersion(), cellChanges) << "a cell that stayed counted a change";
}

INSTANTIATE_TEST_SUITE_P(Cases, ManyChildren, ::testing::ValuesIn(kManyChildrenCases), CaseName);

TEST_F(RectTransformTest, OverlayCanvasCoversTheScreenInPixels) {
  Canvas* canvas = MakeCanvas("Canvas");
  Vector3 c[4];
  canvas->rectTransform()->GetWorldCorners(c);
  ExpectNear(c[0], {0, 0, 0});
  ExpectNear(c[2], {kWidth, kHeight, 0});

  auto* scaler = canvas->GetComponent<CanvasScaler>();
  scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({1600, 1200});
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  ExpectRect(canvas->rectTransform()->rect(), {-800, -600, 1600, 1200});
  canvas->rectTransform()->GetWorldCorners(c);
  ExpectNear(c[2], {kWidth, kHeight, 0});

  // A 100-unit child at the canvas centre covers 50 screen pixels; nested canvases share the factor.
  Image* img = MakeImage("Image", canvas->transform(), {200, 0}, {100, 100});
  ExpectNear(img->rectTransform()->worldCenter(), {500, 300, 0});
  Canvas* nested = img->gameObject()->AddComponent<Canvas>();
  EXPECT_FLOAT_EQ(nested->scaleFactor(), 0.5f);
  EXPECT_EQ(nested->rootCanvas(), canvas);

  // Height matching on a wider screen: 1600 x 600 against 800 x 600 keeps the factor 1.
  scaler->SetReferenceResolution({800, 600});
  scaler->SetMatchWidthOrHeight(1);
  Screen::SetSize(1600, 600);
  Canvas::ForceUpdateCanvases();
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
  scaler->SetMatchWidthOrHeight(0);
  Canvas::ForceUpdateCanvases();
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
}

TEST_F(RectTransformTest, CameraCanvasStandsOnItsPlaneAndMapsToTheScreen) {
  auto* cam = GameObject::Create("Camera")->AddComponent<PlaceholderCamera>();
  cam->transform()->SetPosition({0, 0, -10});
  Canvas* canvas = MakeCanvas("Canvas", 0, RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(cam);
  canvas->SetPlaneDistance(50);

  RectTransform* root = canvas->rectTransform();
  EXPECT_NEAR(root->position().z, 40, 1e-3f);
  Vector3 c[4];
  root->GetWorldCorners(c);
  ExpectNear(Vector2(cam->WorldToScreenPoint(c[0])), {0, 0}, 0.05f);
  ExpectNear(Vector2(cam->WorldToScreenPoint(c[2])), {kWidth, kHeight}, 0.05f);

  Image* img = MakeImage("Image", canvas->transform(), {100, 50}, {20, 20});
  ExpectNear(RectTransformUtility::ScreenCenter(img->rectTransform(), cam), {500, 350}, 0.05f);
  Vector2 local;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(img->rectTransform(), {505, 345}, cam, local));
  ExpectNear(local, {5, -5}, 0.01f);

  // Without its camera the canvas behaves as an overlay; a destroyed camera reads as none.
  DestroyImmediate(cam->gameObject());
  EXPECT_EQ(canvas->worldCamera(), nullptr);
  EXPECT_TRUE(canvas->drawsAsOverlay());
  Canvas::ForceUpdateCanvases();
  ExpectNear(img->rectTransform()->worldCenter(), {500, 350, 0});
}

}  // namespace
}  // namespace engine::uitest
