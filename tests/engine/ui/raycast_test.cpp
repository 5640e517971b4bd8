/*
 * Raycasts at screen points are checked for which graphics they return and in what order, front to
 * back. Canvases and images are built around the screen centre, a point is queried, then a
 * property such as sorting order, group flags or rotation is changed and the point is queried
 * again. Changes carry over inside a test, so a step that must isolate one cause first restores
 * what the previous step altered.
 */
#include "tests/engine/ui/ui_fixture.h"

namespace engine::uitest {
namespace {

using Raycast = UiFixture;

// The middle of the 800 x 600 screen, where objects at canvas position {0, 0} appear.
const Vector2 kCentre{400, 300};

// Full-screen images put all five canvases under the same point, so the order of hits depends on
// canvas sorting alone.
TEST_F(Raycast, CanvasesOrderOverlayFirstThenSortingOrderThenEnableOrder) {
  auto* cam = GameObject::Create("Camera")->AddComponent<PlaceholderCamera>();
  Canvas* cameraLow = MakeCanvas("CameraLow", 1, RenderMode::ScreenSpaceCamera);
  cameraLow->SetWorldCamera(cam);
  Canvas* cameraHigh = MakeCanvas("CameraHigh", 2, RenderMode::ScreenSpaceCamera);
  cameraHigh->SetWorldCamera(cam);
  cameraHigh->SetPlaneDistance(200);  // farther away, yet in front by its sorting order
  Canvas* overlayLow = MakeCanvas("OverlayLow", -5);
  Canvas* overlayA = MakeCanvas("OverlayA", 3);
  Canvas* overlayB = MakeCanvas("OverlayB", 3);  // same order, enabled later: in front

  Image* a = MakeFullScreen("a", cameraLow->transform());
  Image* b = MakeFullScreen("b", cameraHigh->transform());
  Image* c = MakeFullScreen("c", overlayLow->transform());
  Image* d = MakeFullScreen("d", overlayA->transform());
  Image* e = MakeFullScreen("e", overlayB->transform());

  std::vector<GameObject*> expected{e->gameObject(), d->gameObject(), c->gameObject(), b->gameObject(),
                                    a->gameObject()};
  // The overlay with order -5 still comes before the camera canvas with order 2: the render mode
  // is compared before the sorting order.
  EXPECT_EQ(HitsAt(kCentre), expected);

  // A higher sorting layer puts a camera canvas in front of another one, not of an overlay.
  SortingLayer::Define("Popups", 10);
  // The layer outranks the order within it: "CameraLow" with order 1 now passes "CameraHigh" with
  // order 2, and both stay behind the overlays.
  cameraLow->SetSortingLayerName("Popups");
  expected = {e->gameObject(), d->gameObject(), c->gameObject(), a->gameObject(), b->gameObject()};
  EXPECT_EQ(HitsAt(kCentre), expected);
}

// Hits come in reverse drawing order. Parents draw before their children and earlier siblings
// before later ones, so Back, BackChild, Front is returned from the end.
TEST_F(Raycast, InsideACanvasLaterSiblingsAndChildrenAreInFront) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* back = MakeImage("Back", canvas->transform(), {}, {300, 300});
  Image* backChild = MakeImage("BackChild", back->transform(), {}, {100, 100});
  Image* front = MakeImage("Front", canvas->transform(), {}, {200, 200});
  Image* aside = MakeImage("Aside", canvas->transform(), {300, 0}, {50, 50});

  std::vector<GameObject*> expected{front->gameObject(), backChild->gameObject(), back->gameObject()};
  EXPECT_EQ(HitsAt(kCentre), expected);
  EXPECT_EQ(HitsAt({700, 300}), std::vector<GameObject*>{aside->gameObject()});
  EXPECT_TRUE(HitsAt({10, 10}).empty());

  // Front now draws before Back and its child, so it moves from first hit to last.
  front->transform()->SetAsFirstSibling();
  expected = {backChild->gameObject(), back->gameObject(), front->gameObject()};
  EXPECT_EQ(HitsAt(kCentre), expected);
}

TEST_F(Raycast, NestedCanvasSortsOnItsOwnOnlyWithOverrideSorting) {
  Canvas* canvas = MakeCanvas("Canvas", 0);
  Image* panel = MakeImage("Panel", canvas->transform(), {}, {300, 300});
  Image* top = MakeImage("Top", canvas->transform(), {}, {200, 200});
  Canvas* nested = panel->gameObject()->AddComponent<Canvas>();
  nested->SetSortingOrder(10);
  std::vector<GameObject*> expected{top->gameObject(), panel->gameObject()};
  // Without the override, the nested order of 10 has no effect and the panel keeps its place
  // before Top in the hierarchy.
  EXPECT_EQ(HitsAt(kCentre), expected);

  nested->SetOverrideSorting(true);
  panel->gameObject()->AddComponent<GraphicRaycaster>();
  expected = {panel->gameObject(), top->gameObject()};
  // Now 10 is compared with the parent's 0 and the panel comes first. It is listed once, though
  // both canvases have a raycaster.
  EXPECT_EQ(HitsAt(kCentre), expected);
}

TEST_F(Raycast, TargetsGroupsMasksAndStateDecideWhatIsHit) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* base = MakeFullScreen("Base", canvas->transform());
  GameObject* groupObject = CreateUIObject("Group", canvas->transform());
  RectOf(groupObject)->StretchToParent();
  auto* group = groupObject->AddComponent<CanvasGroup>();
  Image* inGroup = MakeImage("InGroup", groupObject->transform(), {-100, 0});
  Image* ownGroupChild = MakeImage("OwnGroup", groupObject->transform(), {100, 0});
  auto* own = ownGroupChild->gameObject()->AddComponent<CanvasGroup>();
  own->SetIgnoreParentGroups(true);

  // Looks for one image instead of comparing the whole list, since the full-screen base is also
  // hit at these points.
  auto hitsContain = [&](Vector2 p, Image* img) {
    auto hits = HitsAt(p);
    return std::find(hits.begin(), hits.end(), img->gameObject()) != hits.end();
  };
  // The screen positions of the two grouped images: 400 - 100 and 400 + 100.
  const Vector2 left{300, 300}, right{500, 300};
  EXPECT_TRUE(hitsContain(left, inGroup));

  // A group that lets hits through hides its subtree, except a child group that ignores it.
  group->SetBlocksRaycasts(false);
  EXPECT_FALSE(hitsContain(left, inGroup));
  EXPECT_TRUE(hitsContain(left, base));
  EXPECT_TRUE(hitsContain(right, ownGroupChild));
  // An invisible group still blocks; so does a disabled group not count at all.
  group->SetBlocksRaycasts(true);
  group->SetAlpha(0);
  EXPECT_TRUE(hitsContain(left, inGroup));
  group->SetBlocksRaycasts(false);
  // The flag is still false, so the image being hit again shows that a disabled group's settings
  // are not applied.
  group->SetEnabled(false);
  EXPECT_TRUE(hitsContain(left, inGroup));
  group->SetEnabled(true);
  // With the group blocking again, the next misses can come just from the image's own state.
  group->SetBlocksRaycasts(true);

  inGroup->SetRaycastTarget(false);
  EXPECT_FALSE(hitsContain(left, inGroup));
  inGroup->SetRaycastTarget(true);
  inGroup->SetEnabled(false);
  EXPECT_FALSE(hitsContain(left, inGroup));
  inGroup->SetEnabled(true);
  inGroup->gameObject()->SetActive(false);
  EXPECT_FALSE(hitsContain(left, inGroup));
  inGroup->gameObject()->SetActive(true);
  // With all three switches restored the image is hit again, so none of the misses above left a
  // lasting effect.
  EXPECT_TRUE(hitsContain(left, inGroup));

  // A mask clips its children to its rectangle.
  GameObject* viewport = CreateUIObject("Viewport", canvas->transform());
  // On the screen the mask covers x 350 to 450 and y 50 to 150.
  Place(viewport, {0, -200}, {100, 100});
  viewport->AddComponent<RectMask2D>();
  Image* clipped = MakeImage("Clipped", viewport->transform(), {}, {400, 100});
  EXPECT_TRUE(hitsContain({400, 100}, clipped));
  // The image itself reaches from x 200 to 600, so 580 lies on it but outside the mask.
  EXPECT_FALSE(hitsContain({580, 100}, clipped));

  // A canvas without an enabled raycaster takes no hits.
  canvas->GetComponent<GraphicRaycaster>()->SetEnabled(false);
  // The full-screen base would otherwise be hit here, so an empty list means the whole canvas was
  // skipped.
  EXPECT_TRUE(HitsAt(kCentre).empty());
}

TEST_F(Raycast, RotatedAndScaledRectanglesAreHitByTheirShape) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* bar = MakeImage("Bar", canvas->transform(), {}, {200, 20});
  bar->transform()->SetLocalEulerAngles({0, 0, 90});  // now 20 wide, 200 high
  EXPECT_EQ(HitsAt({400, 390}).size(), 1u);
  // Before the turn the bar reached from x 300 to 500 and would have covered this point; now it
  // spans 390 to 410.
  EXPECT_TRUE(HitsAt({480, 300}).empty());
  // Scale applies along the bar's own axes, so doubling its y widens it on the screen to x 380 to
  // 420. The point at 415 was outside before.
  bar->transform()->SetLocalScale({1, 2, 1});  // 40 wide
  EXPECT_EQ(HitsAt({415, 300}).size(), 1u);
  // Turned to face away from the viewer: not hit.
  bar->transform()->SetLocalEulerAngles({0, 180, 0});
  EXPECT_TRUE(HitsAt({400, 300}).empty());
}

TEST_F(Raycast, CurrentPointerRayCastFindsAnObject) {
  Canvas* canvas = MakeCanvas("Canvas");
  Image* target = MakeImage("Target", canvas->transform(), {-200, 0});
  // What a "is the pointer on this object" helper does: cast at the current pointer position.
  auto pointerIsOn = [&](GameObject* g) {
    EventSystem* es = EventSystem::current();
    PointerEventData data(es);
    // A fresh event has to be given the position before the cast; here it comes from the input
    // state of the latest frame.
    data.position = Vector2(Input::mousePosition());
    std::vector<RaycastResult> hits;
    es->RaycastAll(data, hits);
    // A hit at any depth counts, so an object covered by another one is still reported as under
    // the pointer.
    for (auto& h : hits) {
      if (h.gameObject == g) return true;
    }
    return false;
  };
  Input::SetMousePosition({200, 300});
  // The new mouse position takes effect with the next frame, so the helper must not be called
  // before it.
  harness.Frame();
  EXPECT_TRUE(pointerIsOn(target->gameObject()));
  Input::SetMousePosition({600, 300});
  harness.Frame();
  EXPECT_FALSE(pointerIsOn(target->gameObject()));
}

}  // namespace
}  // namespace engine::uitest
