// The update panel and the rate prompt, tapped through the real ray cast, and the two scene
// overlays.
#include <string>

#include "api/startup/addresses.h"
#include "api/startup/prompts.h"
#include "api/startup/scene_overlays.h"
#include "engine/core/application.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "gamedata/managers/setting_manager.h"
#include "tests/api/startup_fixture.h"

namespace startup_test {
namespace {

using Palvex::GUI::OverlayAfterChangeScene;
using Palvex::GUI::OverlayAspectRatio;
using Palvex::GUI::UpdatePanel;

class PromptsTest : public StartupFixture {
 protected:
  void SetUp() override { StandWithoutStartUp(); }
  static Kordan::Popup::PopupUICtrl* Open(const char* address) {
    return Kordan::Popup::PopupUIBuilder().SetContentPrefab(address).Show();
  }
  // The settings as their cache file holds them.
  Palvex::GameData::Data::Setting SavedSetting() {
    // A second manager over the same SaveLoadManager starts without the live manager's values, so
    // what it returns must have been written to the file.
    Palvex::GameData::SettingManager fresh(*Data().SaveLoadManager);
    harness.Await(fresh.LoadCacheFromDisk());
    return fresh.Setting;
  }
};

TEST_F(PromptsTest, AnIncompatibleVersionOffersOnlyTheStorePage) {
  for (bool compatible : {true, false}) {
    Kordan::Popup::PopupUICtrl* popup = Open(content::kUpdatePanelAddress);
    auto* panel = popup->ContentGO()->GetComponent<UpdatePanel>();
    panel->SetIsCompatible(compatible);
    int later = 0;
    panel->OnMaybeLaterClickEvent.Add([&later] { ++later; });
    // Gives the popup time to open, since the taps go through the ray cast and need the buttons in
    // place.
    harness.Advance(0.5);
    EXPECT_EQ(scenario.Shows("Maybe later"), compatible);
    EXPECT_EQ(scenario.Shows("A new version of the game is ready in the store."), compatible);
    EXPECT_EQ(scenario.Shows("This version can no longer play. Please update the game to go on."), !compatible);
    if (compatible) {
      scenario.Tap("Maybe later");
      ASSERT_TRUE(harness.RunUntil([&] { return later == 1; }, 1));
    }
    scenario.Tap("Update");
    ASSERT_TRUE(harness.RunUntil([] { return !engine::Application::openedUrls().empty(); }, 1));
    EXPECT_EQ(engine::Application::openedUrls().back(), engine::Settings::Current().store_url);
    harness.Advance(0.5);
    EXPECT_FALSE(popup->IsDestroying()) << "the panel's buttons leave closing to the start-up";
    // The panel does not close itself, so the test removes it; otherwise the second pass could
    // find the texts of the first.
    engine::DestroyImmediate(popup->gameObject());
  }
}

TEST_F(PromptsTest, TheRatePromptRemembersTheAnswerAndCloses) {
  Kordan::Popup::PopupUICtrl* declined = Open(content::kPleaseRateAppAddress);
  harness.Advance(0.5);
  scenario.Tap("Not now");
  ASSERT_TRUE(harness.RunUntil([&] { return declined->IsDestroying(); }, 1));
  EXPECT_EQ(SavedSetting().CountClickCancelRateApp, 1);
  EXPECT_FALSE(SavedSetting().IsClickOKRateApp);
  EXPECT_TRUE(engine::Application::openedUrls().empty());
  // Lets the declined prompt go before the next one opens.
  harness.Advance(0.5);

  Kordan::Popup::PopupUICtrl* accepted = Open(content::kPleaseRateAppAddress);
  harness.Advance(0.5);
  scenario.Tap("Rate now");
  ASSERT_TRUE(harness.RunUntil([&] { return accepted->IsDestroying(); }, 1));
  EXPECT_TRUE(SavedSetting().IsClickOKRateApp);
  // Accepting leaves the count of refusals at 1, neither raised nor cleared.
  EXPECT_EQ(SavedSetting().CountClickCancelRateApp, 1);
  ASSERT_EQ(engine::Application::openedUrls().size(), 1u);
  EXPECT_EQ(engine::Application::openedUrls()[0], engine::Settings::Current().store_url);
}

// Side bars at scale factor 1: a 2400 x 1080 screen gives each bar
// (2400 - 1.7778 x 1080) x 0.5 + 1 = 240.988 units, placed at +-120.494.
TEST_F(PromptsTest, TheSideBarsFrameScreensWiderThanSixteenByNine) {
  // The field kept tells whether the overlay's object survives its first frames; barWidth is read
  // only when barsShown is true.
  struct Case {
    int width, height;
    bool kept;
    bool barsShown;
    float barWidth;
  };
  // 1920 / 1080 is 16:9 itself, so the overlay removes itself; 2400 / 1080 = 2.22 is wider and
  // gets bars; 1440 / 1080 = 1.33 is narrower, and the overlay stays with its bars off.
  for (const Case& c : {Case{1920, 1080, false, false, 0}, Case{2400, 1080, true, true, 240.988f},
                        Case{1440, 1080, true, false, 0}}) {
    engine::Screen::SetSize(c.width, c.height);
    engine::Canvas* canvas = engine::CreateCanvas("Bars");
    auto* overlay = canvas->gameObject()->AddComponent<OverlayAspectRatio>();
    overlay->canvasWrp = canvas;
    for (int side = 0; side < 2; ++side) {
      engine::GameObject* bar = engine::CreateUIObject(side == 0 ? "Left" : "Right", canvas->transform());
      engine::RectTransform* rect = engine::RectOf(bar);
      // Each bar is anchored to its own screen edge over the full height, so its position counts
      // from that edge: positive x moves the left bar inwards, negative x the right one.
      rect->SetAnchors({side == 0 ? 0.0f : 1.0f, 0}, {side == 0 ? 0.0f : 1.0f, 1});
      // Starting inactive makes an active bar proof that the overlay switched it on.
      bar->SetActive(false);
      (side == 0 ? overlay->Left : overlay->Right) = rect;
    }
    // The Ref turns false once the object is destroyed, so it can still be asked after the frames,
    // where a plain pointer could not.
    engine::Ref<engine::GameObject> kept = canvas->gameObject();
    harness.RunFrames(2);
    ASSERT_EQ(static_cast<bool>(kept), c.kept) << c.width;
    if (!kept) continue;
    EXPECT_EQ(overlay->Left->gameObject()->activeSelf(), c.barsShown);
    EXPECT_EQ(overlay->Right->gameObject()->activeSelf(), c.barsShown);
    if (c.barsShown) {
      // The tolerance tells 1.7778 from the exact 16 / 9, which would give (2400 - 1920) x 0.5 + 1
      // = 241, off by 0.012.
      EXPECT_NEAR(overlay->Left->rect().width, c.barWidth, 1e-3);
      EXPECT_NEAR(overlay->Right->rect().width, c.barWidth, 1e-3);
      EXPECT_NEAR(overlay->Left->anchoredPosition().x, c.barWidth / 2, 1e-3);
      EXPECT_NEAR(overlay->Right->anchoredPosition().x, -c.barWidth / 2, 1e-3);
    }
    engine::DestroyImmediate(kept.get());
  }
}

TEST_F(PromptsTest, TheSceneChangeOverlayIsGoneFourTenthsOfASecondAfterItsFirstFrame) {
  engine::Canvas* canvas = engine::CreateCanvas("Fade");
  engine::Image* image = engine::CreateUIObjectWith<engine::Image>("Image", canvas->transform());
  image->gameObject()->AddComponent<OverlayAfterChangeScene>();
  engine::Ref<engine::GameObject> overlay = image->gameObject();
  // The first frame is run on its own because the overlay's time counts from it.
  harness.Frame();
  harness.Advance(0.35);
  ASSERT_TRUE(overlay);
  // An even fade from 1 to 0 over 0.4 seconds would stand at 0.05 / 0.4 = 0.125 here.
  EXPECT_LT(image->color().a, 0.2f);
  // Brings the total to 0.45 seconds, past the 0.4 at which the object goes.
  harness.Advance(0.1);
  EXPECT_FALSE(overlay);
}

}  // namespace
}  // namespace startup_test
