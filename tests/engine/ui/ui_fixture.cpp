/*
 * Builds canvases and images for UI tests, compares geometry within a tolerance and lists what a
 * raycast hits at a point. The constructor sets the screen size before a test body can make a
 * canvas, so layouts and pointer positions share one 800 x 600 space.
 */
#include "tests/engine/ui/ui_fixture.h"

namespace engine::uitest {

void ExpectRect(const Rect& actual, const Rect& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.width, expected.width, tolerance);
  EXPECT_NEAR(actual.height, expected.height, tolerance);
}

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectNear(Vector2 actual, Vector2 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// The input helper is built on the harness, so the harness must stay declared ahead of it in the
// class.
UiFixture::UiFixture() : input(harness) { Screen::SetSize(kWidth, kHeight); }

Canvas* UiFixture::MakeCanvas(const std::string& name, int sortingOrder, RenderMode mode) {
  Canvas* c = CreateCanvas(name, mode);
  c->SetSortingOrder(sortingOrder);
  return c;
}

RectTransform* UiFixture::Place(GameObject* g, Vector2 position, Vector2 size) {
  RectTransform* rt = RectOf(g);
  rt->SetAnchoredPosition(position);
  rt->SetSizeDelta(size);
  return rt;
}

Image* UiFixture::MakeImage(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
  auto* img = CreateUIObjectWith<Image>(name, parent);
  Place(img->gameObject(), position, size);
  return img;
}

Image* UiFixture::MakeFullScreen(const std::string& name, Transform* parent) {
  auto* img = CreateUIObjectWith<Image>(name, parent);
  img->rectTransform()->StretchToParent();
  // Starts transparent, so it covers the parent without painting over it.
  img->SetColor(Color::clear());
  return img;
}

std::vector<GameObject*> UiFixture::HitsAt(Vector2 point) {
  // Brings layout up to date first, so objects placed since the last frame are hit where they now
  // stand.
  Canvas::ForceUpdateCanvases();
  EventSystem* es = test::UiInput::EnsureEventSystem();
  PointerEventData data(es);
  data.position = point;
  std::vector<RaycastResult> results;
  es->RaycastAll(data, results);
  std::vector<GameObject*> out;
  for (auto& r : results) out.push_back(r.gameObject.get());
  return out;
}

}  // namespace engine::uitest
