/*
 * Checks the tween shortcuts for UI components by starting tweens, running a set number of frames
 * and reading the component back. Frames last 0.1 s, so a tween's length translates directly into
 * a frame count. The tests cover values on the way and at the end, tweens cut short by destruction
 * or Kill, and a null target. The count of active tweens shows whether any were left behind.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/tween/tween.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::uitest {
namespace {

class UiTweens : public UiFixture {
 protected:
  UiTweens() {
    harness.SetFrameSeconds(0.1);
    canvas = MakeCanvas("Canvas");
  }
  Canvas* canvas;
};

// Linear tweens, sampled half way (after 5 frames of 0.1 s) and at the end (after 10).
TEST_F(UiTweens, ShortcutsDriveTheirComponentFromTheStartValue) {
  Image* image = MakeImage("Image", canvas->transform());
  image->SetColor(Color(1, 0, 0, 0));
  RectTransform* rect = image->rectTransform();
  rect->SetAnchoredPosition({10, 20});
  auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
  group->SetAlpha(1);

  GameObject* sliderObject = CreateUIObject("Slider", canvas->transform());
  auto* slider = sliderObject->AddComponent<Slider>();
  slider->SetMaxValue(10);
  float heard = -1;
  slider->onValueChanged.AddListener([&heard](float v) { heard = v; });

  tween::Fade(image, 1, 1).SetEase(Ease::Linear);
  tween::Fade(group, 0, 1).SetEase(Ease::Linear);
  tween::AnchorPosX(rect, 110, 1).SetEase(Ease::Linear);
  // The size starts at MakeImage's default of 100 x 100, so half way to 200 x 300 is 150 x 200.
  tween::SizeDelta(rect, {200, 300}, 1).SetEase(Ease::Linear);
  tween::Value(slider, 8, 1).SetEase(Ease::Linear);

  harness.RunFrames(5);
  EXPECT_NEAR(image->color().a, 0.5f, 1e-4f);
  EXPECT_EQ(image->color().r, 1);  // the fade leaves the other channels alone
  EXPECT_NEAR(group->alpha(), 0.5f, 1e-4f);
  ExpectNear(rect->anchoredPosition(), {60, 20});
  ExpectNear(rect->sizeDelta(), {150, 200});
  EXPECT_NEAR(slider->value(), 4, 1e-4f);
  EXPECT_NEAR(heard, 4, 1e-4f);  // through SetValue: listeners hear each step

  harness.RunFrames(5);
  EXPECT_FLOAT_EQ(image->color().a, 1);
  EXPECT_FLOAT_EQ(group->alpha(), 0);
  ExpectNear(rect->anchoredPosition(), {110, 20});
  EXPECT_FLOAT_EQ(slider->value(), 8);
  EXPECT_EQ(tween::TotalActiveTweens(), 0);
}

TEST_F(UiTweens, TintAndScrollPositionsReachTheirEnds) {
  Image* image = MakeImage("Image", canvas->transform());
  image->SetColor(Color::white());
  tween::Tint(image, Color(0, 0, 1, 0.5f), 0.5f);

  GameObject* view = CreateUIObject("View", canvas->transform());
  Place(view, {}, {200, 200});
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->SetMovementType(ScrollRect::MovementType::Clamped);
  GameObject* content = CreateUIObject("Content", view->transform());
  // Content of 800 in a view of 200 leaves 600 to scroll on both axes; without that room a
  // normalized position would have nothing to move.
  Place(content, {}, {800, 800});
  scroll->SetContent(RectOf(content));
  scroll->SetNormalizedPosition({0, 0});
  tween::NormalizedPos(scroll, {1, 0.5f}, 0.5f);
  // Six frames make 0.6 s, one frame more than the 0.5 s tween needs.
  harness.RunFrames(6);
  EXPECT_EQ(image->color(), Color(0, 0, 1, 0.5f));
  ExpectNear(scroll->normalizedPosition(), {1, 0.5f});
  // Moves the vertical axis alone: x must keep the 1 that the previous tween left.
  tween::VerticalNormalizedPos(scroll, 1, 0.5f);
  harness.RunFrames(6);
  ExpectNear(scroll->normalizedPosition(), {1, 1});
}

TEST_F(UiTweens, AFadeDiesWithItsObjectAndIsFoundByItsTarget) {
  Image* image = MakeImage("Image", canvas->transform());
  image->SetAlpha(0);
  bool completed = false;
  tween::Fade(image, 1, 1).OnComplete([&completed] { completed = true; });
  EXPECT_TRUE(tween::IsTweening(image));
  harness.RunFrames(3);
  Destroy(image->gameObject());
  // With the 3 frames before, this passes the fade's full second, so a surviving tween would have
  // called OnComplete by now.
  harness.RunFrames(10);  // nothing of the image is touched after its death
  EXPECT_FALSE(completed);
  EXPECT_EQ(tween::TotalActiveTweens(), 0);

  // Killing by target stops a running fade where it stands.
  Image* other = MakeImage("Other", canvas->transform());
  other->SetAlpha(0);
  tween::Fade(other, 1, 1).SetEase(Ease::Linear);
  harness.RunFrames(2);
  EXPECT_EQ(tween::Kill(other), 1);
  const float stood = other->alpha();
  harness.RunFrames(3);
  EXPECT_FLOAT_EQ(other->alpha(), stood);
  // Rules out a fade that never began, for which the comparison above would hold trivially at 0.
  EXPECT_GT(stood, 0);
}

TEST_F(UiTweens, ANullComponentGivesAnEmptyHandle) {
  // The cast picks the Graphic overload, as a bare nullptr has no component type to choose by.
  Tween t = tween::Fade(static_cast<Graphic*>(nullptr), 1, 1);
  EXPECT_FALSE(t.IsValid());
  t.SetDelay(1).OnComplete([] {});  // harmless
  EXPECT_TRUE(harness.HasLog(LogType::Warning, "Fade"));
}

}  // namespace
}  // namespace engine::uitest
