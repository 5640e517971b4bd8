/*
 * Exercises popups from builder to destruction: how they stack, what closes them, and what is
 * cleaned up when a Show fails. The fixture supplies one content prefab and one counting
 * animation, so the hide count tells how many animated closes began, and the outstanding handles
 * tell whether content was released. Opening and closing fades take simulated time, so tests wait
 * for them before clicking or before expecting a popup to be gone. A popup that may die during a
 * test is watched through an engine::Ref, which turns false on destruction; the raw pointer must
 * not be used after that.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/scene.h"
#include "engine/media/camera.h"
#include "foundation/popup/popup_ui.h"
#include "tests/foundation/ui_kit_fixture.h"

namespace uikit_test {
namespace {

using engine::RenderMode;
using Kordan::Popup::DefaultPopupUIAnimationCtrl;
using Kordan::Popup::PopupUIBuilder;
using Kordan::Popup::PopupUICtrl;

constexpr const char* kContent = "Test/Popup/Content.prefab";

// The default fades, counted.
struct CountingAnimation : DefaultPopupUIAnimationCtrl {
  int shows = 0;
  int hides = 0;
  void PlayAnimationShow(engine::CanvasGroup* g, std::function<void()> done) override {
    // Counted before the base fade runs, so the number means fades started, not fades finished.
    ++shows;
    DefaultPopupUIAnimationCtrl::PlayAnimationShow(g, std::move(done));
  }
  void PlayAnimationHide(engine::CanvasGroup* g, std::function<void()> done) override {
    ++hides;
    DefaultPopupUIAnimationCtrl::PlayAnimationHide(g, std::move(done));
  }
};

class PopupTest : public UiKitFixture {
 protected:
  // The override has to be in place before the first Show, which is when the content address is
  // loaded.
  PopupTest() {
    // A 300 x 200 box in the middle of the screen.
    engine::AssetCatalog::OverridePrefab(kContent, engine::Prefab("Content", [](engine::Transform* parent) {
                                           auto* box = engine::CreateUIObjectWith<engine::Image>("Box", parent);
                                           // On a 1920 x 1080 screen the centred box covers x 810
                                           // to 1110 and y 440 to 640, which leaves the corner
                                           // point well outside it.
                                           box->rectTransform()->SetSizeDelta({300, 200});
                                           return box->gameObject();
                                         }));
    animation = std::make_shared<CountingAnimation>();
  }

  // Hands out a fresh builder each time, but with the one shared animation, so the counts add up
  // over all popups built through it in a test.
  PopupUIBuilder Builder(RenderMode mode = RenderMode::ScreenSpaceOverlay) {
    PopupUIBuilder b(kContent);
    b.SetCanvasRenderMode(mode).SetAnimationCtrl(animation);
    return b;
  }

  // Counts the OnDestroyEvent of a popup.
  static int* CountDestroys(PopupUICtrl* popup) {
    // The caller takes ownership. The handler writes through this raw pointer, so the counter must
    // stay alive until the popup has been destroyed.
    auto* count = new int(0);
    popup->OnDestroyEvent.Add([count](PopupUICtrl*) { ++*count; });
    return count;
  }

  std::shared_ptr<CountingAnimation> animation;
  const engine::Vector2 corner{40, 40};  // on the background, off the content
};

TEST_F(PopupTest, ShowStacksAboveTheOpenPopupsOfTheSameRenderMode) {
  struct Step {
    RenderMode mode;
    int expectedOrder;
    float expectedDistance;
    // While these are empty the builder's setters are not called at all, so the step tests the
    // automatic values.
    std::optional<int> sortingOrder = {};  // explicit when set
    std::optional<float> planeDistance = {};
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const RenderMode cam = RenderMode::ScreenSpaceCamera;
  const RenderMode overlay = RenderMode::ScreenSpaceOverlay;
  // The automatic order is one above the open popups of the same render mode, and 1 when there are
  // none. After an explicit 7 at distance 40, the next camera popup gets 8 and takes over the 40.
  // Overlay and camera popups are numbered apart, so an overlay over two camera popups still gets
  // 1.
  const Case cases[] = {
      {"first of its mode", {{cam, 1, 100}}},
      {"second of the same mode", {{cam, 1, 100}, {cam, 2, 100}}},
      {"an overlay toast over camera popups", {{cam, 1, 100}, {cam, 2, 100}, {overlay, 1, 100}}},
      {"a camera popup over an overlay toast", {{overlay, 1, 100}, {cam, 1, 100}}},
      {"explicit order and distance are kept, and followed", {{cam, 7, 40, 7, 40.0f}, {cam, 8, 40}}},
      {"an explicit order ignores the open popups", {{cam, 1, 100}, {cam, 2, 100}, {cam, -3, 100, -3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const Step& s : c.steps) {
      PopupUIBuilder b = Builder(s.mode);
      if (s.sortingOrder) b.SetCanvasSortingOrder(*s.sortingOrder);
      if (s.planeDistance) b.SetCanvasPlaneDistance(*s.planeDistance);
      PopupUICtrl* popup = b.Show();
      EXPECT_EQ(popup->PopupCanvas()->sortingOrder(), s.expectedOrder);
      EXPECT_FLOAT_EQ(popup->PopupCanvas()->planeDistance(), s.expectedDistance);
      EXPECT_EQ(popup->PopupCanvas()->renderMode(), s.mode);
      EXPECT_EQ(popup->PopupCanvas()->sortingLayerName(), "Default");
      ASSERT_NE(popup->ContentGO(), nullptr);  // the content exists when Show returns
      EXPECT_EQ(popup->ContentGO()->transform()->parent(), popup->gojContentWrap->transform());
    }
    // Popups left open would raise the orders expected by the next case, so they are destroyed
    // without a fade, and the assert ends the test if any is still listed.
    for (PopupUICtrl* p : Popups()->Popups()) engine::DestroyImmediate(p->gameObject());
    ASSERT_TRUE(Popups()->Popups().empty());
  }
}

TEST_F(PopupTest, ABackgroundClickClosesThePopupOnce) {
  PopupUICtrl* popup = Builder().SetCloseOnClickOutside().Show();
  std::unique_ptr<int> destroyed(CountDestroys(popup));
  // Needed for the check after the fade, when the raw pointer no longer refers to a live popup.
  engine::Ref<PopupUICtrl> ref(popup);
  Wait(0.3);  // shown

  input.PointerClick(corner);
  input.PointerClick(corner);  // during the hide fade: the background button is off
  EXPECT_TRUE(ref->IsDestroying());
  EXPECT_EQ(animation->hides, 1);
  Wait(0.4);
  EXPECT_FALSE(ref);
  EXPECT_EQ(*destroyed, 1);
  EXPECT_TRUE(Popups()->Popups().empty());
  // The popup held a handle on its content, and a count of 0 shows that closing gave it back.
  EXPECT_EQ(engine::AssetCatalog::OutstandingHandles(kContent), 0);
}

TEST_F(PopupTest, AClickOnTheContentOrOnAPopupWithoutCloseOnClickDoesNotClose) {
  PopupUICtrl* keep = Builder().Show();
  Wait(0.3);
  input.PointerClick(corner);  // the background swallows it, and does not close
  input.PointerClick(engine::test::UiInput::ScreenCenterOf(engine::RectOf(keep->ContentGO())));
  Wait(0.5);
  EXPECT_FALSE(keep->IsDestroying());
  EXPECT_EQ(animation->hides, 0);
}

TEST_F(PopupTest, WithoutTheBackgroundClicksReachWhatLiesBehind) {
  engine::Canvas* screen = ScreenCanvas();
  int behind = 0;
  // Placed far from the centre, so the content box cannot be what stops the click; only the
  // background can.
  auto* button = MakeButton("Behind", screen->transform(), {-700, -400});
  button->onClick.AddListener([&behind] { ++behind; });

  PopupUICtrl* blocking = Builder().Show();
  Wait(0.3);
  input.Click(button);
  EXPECT_EQ(behind, 0);  // the background blocks clicks outside the content
  // Removes the first popup at once, so that the second click depends on the new popup alone.
  engine::DestroyImmediate(blocking->gameObject());

  PopupUICtrl* open = Builder().SetCloseOnClickOutside().SetPreventClickOutside(false).Show();
  EXPECT_FALSE(open->GojBgOverlay()->activeSelf());
  Wait(0.3);
  input.Click(button);
  EXPECT_EQ(behind, 1);
  EXPECT_FALSE(open->IsDestroying());  // no background: nothing to close it
}

TEST_F(PopupTest, FadesRunOnUnscaledTimeAndAutoCloseOnScaledTime) {
  // Stopping game time from the start separates the two clocks: whatever still moves runs on
  // unscaled time.
  harness.SetTimeScale(0);  // a paused battle
  PopupUICtrl* popup = Builder().SetAutoClose().Show();
  engine::Ref<PopupUICtrl> ref(popup);
  int showed = 0;
  popup->OnShowedEvent.Add([&showed](PopupUICtrl*) { ++showed; });
  // The popup is fully transparent when Show returns, and the fade raises it from there.
  EXPECT_FLOAT_EQ(popup->canvasGroup->alpha(), 0);
  Wait(0.15);
  // Half of the 0.3 s fade on a quadratic ease-out gives 1 - (1 - 0.5)^2 = 0.75, where a linear
  // fade would give 0.5.
  EXPECT_NEAR(popup->canvasGroup->alpha(), 0.75f, 0.05f);  // half way, eased out
  Wait(0.2);
  EXPECT_FLOAT_EQ(popup->canvasGroup->alpha(), 1);
  EXPECT_EQ(showed, 1);

  Wait(10);  // no game time passes: the auto-close waits
  EXPECT_FALSE(ref->IsDestroying());

  harness.SetTimeScale(1);
  // Only now does the 2 s auto-close delay run. The check at 1.9 s is just before it ends, and the
  // next one at 2.05 s just after.
  Wait(1.9);
  EXPECT_FALSE(ref->IsDestroying());
  Wait(0.15);
  EXPECT_TRUE(ref->IsDestroying());
  // The hide fade runs on unscaled time, even if the game pauses again.
  harness.SetTimeScale(0);
  // Slightly longer than the hide fade, so the popup must be gone even though game time stands
  // still.
  Wait(0.35);
  EXPECT_FALSE(ref);
}

TEST_F(PopupTest, ABackgroundClickDuringTheAutoCloseWaitClosesOnce) {
  PopupUICtrl* popup = Builder().SetAutoClose().SetCloseOnClickOutside().Show();
  std::unique_ptr<int> destroyed(CountDestroys(popup));
  Wait(1.0);
  // The click comes 1 s into the 2 s auto-close delay. The waits below run on to 2.7 s, so a timer
  // that survived the click would have had time to close the popup a second time.
  input.PointerClick(corner);
  Wait(0.2);  // still fading out when the 2 s are up...
  Wait(1.5);  // ...and long after
  EXPECT_EQ(animation->hides, 1);
  EXPECT_EQ(*destroyed, 1);
}

TEST_F(PopupTest, DestroyPopupWhileTheApplicationQuitsSkipsTheAnimation) {
  PopupUICtrl* popup = Builder().Show();
  std::unique_ptr<int> destroyed(CountDestroys(popup));
  engine::Ref<PopupUICtrl> ref(popup);
  bool goneAtOnce = false;
  engine::Application::quitting().Add([ref, &goneAtOnce] {
    // The handler can run when the popup is already gone. Returning here avoids a call through a
    // dead reference and leaves goneAtOnce as it was.
    if (!ref) return;
    ref->DestroyPopup();
    goneAtOnce = !ref;  // not at the end of a frame: the shell is gone when the call returns
  });
  engine::Application::RunQuit();
  EXPECT_TRUE(goneAtOnce);
  // Quitting takes the direct path: no hide fade starts, yet the destroy event is still raised
  // once.
  EXPECT_EQ(animation->hides, 0);
  EXPECT_EQ(*destroyed, 1);
}

TEST_F(PopupTest, ACameraDestroyedBeforeShowGivesWayToTheMainCamera) {
  auto* main = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
  main->gameObject()->SetTag("MainCamera");
  auto* own = engine::GameObject::Create("Popup Camera")->AddComponent<engine::Camera>();
  // Both builders receive the camera while it is alive, and only the second is shown after its
  // destruction. This pins the choice of camera to the moment of Show, not of SetCamera.
  PopupUIBuilder kept = Builder(RenderMode::ScreenSpaceCamera);
  kept.SetCamera(own);
  PopupUIBuilder lost = Builder(RenderMode::ScreenSpaceCamera);
  lost.SetCamera(own);
  EXPECT_EQ(kept.Show()->PopupCanvas()->worldCamera(), own);
  engine::DestroyImmediate(own->gameObject());
  EXPECT_EQ(lost.Show()->PopupCanvas()->worldCamera(), main);
  // A builder that was never given a camera ends up with the main camera as well.
  EXPECT_EQ(Builder(RenderMode::ScreenSpaceCamera).Show()->PopupCanvas()->worldCamera(), main);
}

TEST_F(PopupTest, ForceDestroyAllFadesOutEveryPopup) {
  for (int i = 0; i < 3; ++i) Builder(RenderMode::ScreenSpaceCamera).Show();
  Popups()->ForceDestroyAll();
  // Checked without a wait: all three closes begin inside the ForceDestroyAll call.
  EXPECT_EQ(animation->hides, 3);
  EXPECT_EQ(Popups()->Popups().size(), 3u);  // closing popups stay listed until destroyed
  PopupUICtrl* opened = Builder(RenderMode::ScreenSpaceCamera).Show();
  EXPECT_EQ(opened->PopupCanvas()->sortingOrder(), 4);  // above the three closing ones
  // Long enough for the three hide fades to end. The popup opened after the call was not part of
  // it and stays as the only entry.
  Wait(0.35);
  EXPECT_EQ(Popups()->Popups(), std::vector<PopupUICtrl*>{opened});
}

TEST_F(PopupTest, ASceneLoadDestroysThePopupsAndReleasesTheirContents) {
  engine::SceneRegistry::Override(0, "A", [] {});
  engine::SceneRegistry::Override(1, "B", [] {});
  // Entering scene A first gives the popups a scene to belong to, so that loading B is a real
  // change of scene.
  engine::SceneManager::LoadScene(0);
  Builder().Show();
  Builder(RenderMode::ScreenSpaceCamera).Show();
  // Each popup takes its own handle, even though both use the same address.
  EXPECT_EQ(engine::AssetCatalog::OutstandingHandles(kContent), 2);
  engine::SceneManager::LoadScene(1);
  EXPECT_TRUE(Popups()->Popups().empty());
  EXPECT_EQ(engine::AssetCatalog::OutstandingHandles(kContent), 0);
  // The scene load destroys popups directly, without the hide animation.
  EXPECT_EQ(animation->hides, 0);
  // The services stand on.
  EXPECT_NO_THROW(Audio());
  EXPECT_NO_THROW(Blocker());
}

TEST_F(PopupTest, ShowRefusesAMissingAddressBeforeMakingAnything) {
  // The casts give the braced list a single element type; a string literal and nullptr alone would
  // not deduce one.
  for (const char* address : {static_cast<const char*>(""), static_cast<const char*>(nullptr)}) {
    PopupUIBuilder b;
    // The null entry skips the setter, which covers a builder whose address was never set.
    if (address) b.SetContentPrefab(address);
    EXPECT_THROW(b.Show(), engine::ArgumentNullException);
  }
  EXPECT_TRUE(Popups()->Popups().empty());
  // This is the name a shell gets when cloned from the standard template, so finding none shows
  // that the refusal came before the clone.
  EXPECT_EQ(engine::GameObject::Find("Popup(Clone)"), nullptr);
}

TEST_F(PopupTest, ContentThatCannotLoadTakesItsShellAwayAndRaisesTheLoadersError) {
  engine::Canvas* screen = ScreenCanvas();
  int behind = 0;
  auto* button = MakeButton("Behind", screen->transform());
  button->onClick.AddListener([&behind] { ++behind; });
  // Makes every load of this address raise the given message, which must come out of Show
  // unchanged.
  engine::AssetCatalog::Fail("Test/Popup/Broken.prefab", "the content is broken");

  try {
    PopupUIBuilder("Test/Popup/Broken.prefab").Show();
    // Reached only if Show returns, which would otherwise let the test pass without an error
    // having been raised.
    ADD_FAILURE() << "Show succeeded";
  } catch (const engine::AssetLoadException& e) {
    EXPECT_STREQ(e.what(), "the content is broken");
  }
  EXPECT_TRUE(Popups()->Popups().empty());
  EXPECT_EQ(engine::GameObject::Find("Popup(Clone)"), nullptr);
  // Without an address the count covers all assets, so a handle kept for the broken content would
  // show here.
  EXPECT_EQ(engine::AssetCatalog::OutstandingHandles(), 0);
  input.Click(button);  // nothing is left on screen to swallow it
  EXPECT_EQ(behind, 1);
  // The next popup stacks as if the broken one had never opened.
  EXPECT_EQ(PopupUIBuilder(kContent).Show()->PopupCanvas()->sortingOrder(), 1);
}

TEST_F(PopupTest, AShellMissingItsPartsIsTakenAwayToo) {
  // A manager keeps the first template it was given, so the bare shell is accepted only by a new
  // manager.
  Kordan::Popup::PopupManager::ResetInstanceForTesting();
  // A background without its button: a close-on-click popup cannot be set up.
  Popups()->Initialize(engine::Prefab("Bare", [](engine::Transform* parent) {
    engine::Canvas* canvas = engine::CreateCanvas("Bare", RenderMode::ScreenSpaceOverlay, parent);
    auto* ctrl = canvas->gameObject()->AddComponent<PopupUICtrl>();
    ctrl->popupCanvas = canvas;
    ctrl->canvasGroup = canvas->gameObject()->AddComponent<engine::CanvasGroup>();
    ctrl->gojBgOverlay = engine::CreateUIObjectWith<engine::Image>("Bg", canvas->transform())->gameObject();
    ctrl->gojContentWrap = engine::CreateUIObject("Wrap", canvas->transform());
    return canvas->gameObject();
  }));
  // The failure comes while the shell is being set up, after it was cloned. The checks below make
  // sure that the half-built shell is neither listed nor left in the scene.
  EXPECT_THROW(Builder().SetCloseOnClickOutside().Show(), engine::MissingReferenceException);
  EXPECT_TRUE(Popups()->Popups().empty());
  EXPECT_EQ(engine::GameObject::Find("Bare(Clone)"), nullptr);
  EXPECT_NE(Builder().Show(), nullptr);  // the same shell serves a popup that needs no button
}

TEST_F(PopupTest, InitializeKeepsTheFirstTemplate) {
  EXPECT_TRUE(Popups()->IsInitialize());
  // The second call is ignored without an error. The clone's name below tells which template was
  // used.
  Popups()->Initialize(engine::Prefab("Other", [](engine::Transform* parent) {
    return engine::CreateUIObject("Other", parent);
  }));
  PopupUICtrl* popup = Builder().Show();
  EXPECT_EQ(popup->gameObject()->name(), "Popup(Clone)");
}

TEST_F(PopupTest, AnEmptyCompletionIsRefused) {
  PopupUICtrl* popup = Builder().Show();
  DefaultPopupUIAnimationCtrl plain;
  // The nullptr becomes an empty std::function. It is refused by the call itself, not at the end
  // of the fade when the completion would be invoked.
  EXPECT_THROW(plain.PlayAnimationHide(popup->canvasGroup.get(), nullptr), engine::ArgumentNullException);
}

}  // namespace
}  // namespace uikit_test
