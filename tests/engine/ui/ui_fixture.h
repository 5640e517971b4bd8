// Shared set-up of the UI tests: an 800 x 600 screen, canvases and widgets made in a line each.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/application.h"
#include "engine/test/harness.h"
#include "engine/test/ui_input.h"
#include "engine/ui/ui.h"

namespace engine::uitest {

void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = 1e-3f);

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f);

void ExpectRect(const Rect& actual, const Rect& expected, float tolerance = 1e-3f);

class UiFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;

  UiFixture();

  Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0, RenderMode mode = RenderMode::ScreenSpaceOverlay);

  // A rectangle anchored at the parent's centre, at `position` with `size`.
  static RectTransform* Place(GameObject* g, Vector2 position, Vector2 size);

  static Image* MakeImage(const std::string& name, Transform* parent, Vector2 position = {}, Vector2 size = {100, 100});

  // A full-screen image (a blocker or background) stretched over its parent.
  static Image* MakeFullScreen(const std::string& name, Transform* parent);

  template <class TButton = Button>
  static TButton* MakeButton(const std::string& name, Transform* parent, Vector2 position = {},
                             Vector2 size = {160, 60}) {
    GameObject* g = CreateUIObject(name, parent);
    g->AddComponent<Image>();
    Place(g, position, size);
    return g->AddComponent<TButton>();
  }

  // The objects hit at a point, front to back.
  std::vector<GameObject*> HitsAt(Vector2 point);

  test::Harness harness;
  test::UiInput input;
};

}  // namespace engine::uitest
