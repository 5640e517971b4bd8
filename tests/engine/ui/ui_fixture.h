// Shared set-up of the UI tests: an 800 x 600 screen, canvases and widgets made in a line each.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/application.h"
#include "engine/test/harness.h"
#include "engine/test/ui_input.h"
#include "engine/ui/ui.h"

namespace engine::uitest {

inline void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

inline void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void ExpectRect(const Rect& actual, const Rect& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.width, expected.width, tolerance);
  EXPECT_NEAR(actual.height, expected.height, tolerance);
}

class UiFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;

  UiFixture() : input(harness) { Screen::SetSize(kWidth, kHeight); }

  Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0, RenderMode mode = RenderMode::ScreenSpaceOverlay) {
    Canvas* c = CreateCanvas(name, mode);
    c->SetSortingOrder(sortingOrder);
    return c;
  }

  // A rectangle anchored at the parent's centre, at `position` with `size`.
  static RectTransform* Place(GameObject* g, Vector2 position, Vector2 size) {
    RectTransform* rt = RectOf(g);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return rt;
  }

  static Image* MakeImage(const std::string& name, Transform* parent, Vector2 position = {}, Vector2 size = {100, 100}) {
    auto* img = CreateUIObjectWith<Image>(name, parent);
    Place(img->gameObject(), position, size);
    return img;
  }

  // A full-screen image (a blocker or background) stretched over its parent.
  static Image* MakeFullScreen(const std::string& name, Transform* parent) {
    auto* img = CreateUIObjectWith<Image>(name, parent);
    img->rectTransform()->StretchToParent();
    img->SetColor(Color::clear());
    return img;
  }

  template <class TButton = Button>
  static TButton* MakeButton(const std::string& name, Transform* parent, Vector2 position = {},
                             Vector2 size = {160, 60}) {
    GameObject* g = CreateUIObject(name, parent);
    g->AddComponent<Image>();
    Place(g, position, size);
    return g->AddComponent<TButton>();
  }

  // The objects hit at a point, front to back.
  std::vector<GameObject*> HitsAt(Vector2 point) {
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

  test::Harness harness;
  test::UiInput input;
};

}  // namespace engine::uitest
