// A screen stops its running tweens with engine::tween::KillUnder over its own tree: the popups'
// fades and the audio service's fades go on, so a closing popup is destroyed and the music comes
// back, while the screen's own tweens stand where they were.
#include <gtest/gtest.h>

#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_tweens.h"
#include "foundation/popup/popup_ui.h"
#include "tests/foundation/ui_kit_fixture.h"

namespace uikit_test {
namespace {

constexpr const char* kContent = "Test/ScreenTweens/Content.prefab";

class ScreenTweensStopTest : public UiKitFixture {
 protected:
  ScreenTweensStopTest() : UiKitFixture(0.05) {
    engine::AssetCatalog::OverridePrefab(
        kContent, engine::Prefab("Content", [](engine::Transform* parent) {
          return engine::CreateUIObjectWith<engine::Image>("Box", parent)->gameObject();
        }));
  }
};

TEST_F(ScreenTweensStopTest, APopupMidFadeAndAMusicFadeSurviveTheScreensStop) {
  engine::Canvas* screen = ScreenCanvas();
  engine::GameObject* panel = engine::CreateUIObject("Panel", screen->transform());
  auto* group = panel->AddComponent<engine::CanvasGroup>();
  group->SetAlpha(0);
  engine::tween::Fade(group, 1, 1).SetEase(engine::Ease::Linear);
  engine::tween::Scale(panel->transform(), 2, 1).SetEase(engine::Ease::Linear);

  Kordan::Popup::PopupUICtrl* closing = Kordan::Popup::PopupUIBuilder(kContent).Show();
  engine::Ref<Kordan::Popup::PopupUICtrl> closingRef(closing);
  Wait(0.4);  // shown
  closing->DestroyPopup();
  Kordan::Popup::PopupUICtrl* opening = Kordan::Popup::PopupUIBuilder(kContent).Show();
  Audio()->PlayMainMusic();
  Audio()->PlayBattle();  // the battle loop fades in over 1 s
  Wait(0.1);
  ASSERT_TRUE(closingRef);
  ASSERT_LT(opening->canvasGroup->alpha(), 1);
  ASSERT_LT(Audio()->battle->volume(), 1);

  EXPECT_EQ(engine::tween::KillUnder(screen->transform()), 2);
  const float alpha = group->alpha();
  const float scale = panel->transform()->localScale().x;
  Wait(1.5);
  EXPECT_FALSE(closingRef) << "the closing popup finished its fade and went";
  EXPECT_FLOAT_EQ(opening->canvasGroup->alpha(), 1);
  EXPECT_FLOAT_EQ(Audio()->battle->volume(), 1);
  EXPECT_GT(alpha, 0);
  EXPECT_FLOAT_EQ(group->alpha(), alpha);
  EXPECT_LT(scale, 2);
  EXPECT_FLOAT_EQ(panel->transform()->localScale().x, scale);
}

}  // namespace
}  // namespace uikit_test
