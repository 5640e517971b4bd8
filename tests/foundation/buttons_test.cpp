/*
 * Tests the button classes by clicking them through simulated input and recording which actions
 * ran. A click that is accepted plays the click sound and takes a lock shared by the whole app, so
 * other clicks are dropped until it is released: about 0.1 s for a plain button, a quarter second
 * for the scale button. Animated buttons run their action after the press animation. The later
 * tests cover small components placed beside a button, for closing a popup, going home and
 * switching looks. Because the lock and the sound counters are shared, tests wait or reset between
 * clicks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/content/scene.h"
#include "foundation/gui/buttons.h"
#include "support/scenes.h"
#include "tests/foundation/ui_kit_fixture.h"

namespace uikit_test {
namespace {

using namespace Palvex::GUI::Common;

// Counts the click sounds it plays.
template <class Base>
struct Counting : Base {
  // One counter per button type, shared by its instances, since each instantiation of the template
  // has its own static.
  static inline int sounds = 0;
  // Calls on to the base so that the real sound, or an error it raises, still happens.
  void PlaySound() override {
    ++sounds;
    Base::PlaySound();
  }
};
using CountingButton = Counting<PalvexButton>;
using CountingScaleButton = Counting<AnimatedScaleButton>;
using CountingDipButton = Counting<AnimatedButton>;

class ButtonTest : public UiKitFixture {
 protected:
  ButtonTest() {
    screen = ScreenCanvas();
    // The counters are static and outlive a test, so they are zeroed before each one.
    CountingButton::sounds = CountingScaleButton::sounds = CountingDipButton::sounds = 0;
  }

  // The listener keeps the raw `log` pointer, so the vector must outlive the button's last click.
  // The name is copied into the lambda.
  template <class TButton>
  TButton* Make(const std::string& name, engine::Vector2 position, std::vector<std::string>* log) {
    TButton* b = MakeButton<TButton>(name, screen->transform(), position);
    b->onClick.AddListener([log, name] { log->push_back(name); });
    return b;
  }

  // Clicks `b` so that the click lands `seconds` after the previous one (a click takes two
  // frames: the press and the release).
  void ClickAfter(double seconds, const engine::Component* b) {
    // The two frames of the click are taken off the wait, so that the release, not the press,
    // falls at the wanted time. `seconds` should be at least two frames long.
    Wait(seconds - 2 * harness.frameSeconds());
    input.Click(b);
  }

  engine::Canvas* screen;
};

TEST_F(ButtonTest, OneClickAtATimeAcrossTheApp) {
  struct Case {
    double gap;
    std::vector<std::string> ran;
    int sounds;
  };
  // The lock lasts 0.1 s: at gaps of 0.05 and 0.09 s B's click is dropped, sound included, and at
  // 0.15 s both run.
  const Case cases[] = {
      {0.05, {"A"}, 1},
      {0.09, {"A"}, 1},
      {0.15, {"A", "B"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gap);
    Wait(0.5);  // let any earlier lock go
    CountingButton::sounds = 0;
    std::vector<std::string> ran;
    auto* a = Make<CountingButton>("A", {-300, 0}, &ran);
    auto* b = Make<CountingButton>("B", {300, 0}, &ran);
    input.Click(a);
    EXPECT_TRUE(PalvexButton::IsHandlingClick());
    ClickAfter(c.gap, b);
    EXPECT_EQ(ran, c.ran);
    EXPECT_EQ(CountingButton::sounds, c.sounds);
    // Removed at once, because the next round puts new buttons at the same places.
    engine::DestroyImmediate(a->gameObject());
    engine::DestroyImmediate(b->gameObject());
  }
}

TEST_F(ButtonTest, TheClickPlaysTheClickSound) {
  std::vector<std::string> ran;
  auto* a = Make<PalvexButton>("A", {}, &ran);
  // Checked first, so that the playing state below can only come from the click.
  EXPECT_FALSE(Audio()->asButtonClick->isPlaying());
  input.Click(a);
  EXPECT_TRUE(Audio()->asButtonClick->isPlaying());
}

TEST_F(ButtonTest, TheScaleButtonHoldsTheLockForAQuarterSecond) {
  std::vector<std::string> ran;
  auto* scale = Make<CountingScaleButton>("Scale", {-300, 0}, &ran);
  auto* other = Make<CountingButton>("Other", {300, 0}, &ran);
  input.Click(scale);
  harness.Frame();
  EXPECT_TRUE(ran.empty());  // the bounce comes first
  EXPECT_GT(scale->transform()->localScale().x, 1.0f);
  ClickAfter(0.19, scale);  // 200 ms after the first: dropped
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(CountingScaleButton::sounds, 1);
  ClickAfter(0.06, other);  // 260 ms after the first: accepted (in the frame the bounce ends in)
  harness.Frame();
  // Both actions may run in the same frame, so their order is not part of the check.
  std::sort(ran.begin(), ran.end());
  EXPECT_EQ(ran, (std::vector<std::string>{"Other", "Scale"}));
  EXPECT_FLOAT_EQ(scale->transform()->localScale().x, 1.0f);
}

TEST_F(ButtonTest, ButtonsAnimateAndUnlockWhileTheGameIsPaused) {
  // With scaled time standing still, the press animations and the release of the lock have to run
  // on unscaled time.
  harness.SetTimeScale(0);
  std::vector<std::string> ran;
  auto* dip = Make<CountingDipButton>("Dip", {-300, 0}, &ran);
  auto* scale = Make<CountingScaleButton>("Scale", {300, 0}, &ran);
  // Taken before the click, as the dip moves the button down and then back up to this height.
  const float restY = dip->transform()->position().y;
  input.Click(dip);
  Wait(0.05);
  EXPECT_LT(dip->transform()->position().y, restY);
  // Makes 0.11 s in all: the dip is over and its action has run.
  Wait(0.06);
  EXPECT_EQ(ran, std::vector<std::string>{"Dip"});
  EXPECT_NEAR(dip->transform()->position().y, restY, 1e-4f);  // up again by the dip
  input.Click(scale);  // 0.13 s after the first click
  // Outlasts the scale button's quarter-second bounce, at whose end the action runs.
  Wait(0.3);
  EXPECT_EQ(ran, (std::vector<std::string>{"Dip", "Scale"}));
}

TEST_F(ButtonTest, AButtonDestroyedDuringItsDipNeverRunsItsAction) {
  std::vector<std::string> ran;
  auto* dip = Make<AnimatedButton>("Dip", {-300, 0}, &ran);
  auto* other = Make<PalvexButton>("Other", {300, 0}, &ran);
  input.Click(dip);
  // The dip is still under way, so the action due at its end must be lost, and the animation must
  // not raise an exception over the missing button.
  engine::Destroy(dip->gameObject());
  Wait(0.5);
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(harness.CountLogs(engine::LogType::Exception), 0);
  input.Click(other);
  EXPECT_EQ(ran, std::vector<std::string>{"Other"});

  // The lock is released 0.1 s after the click, not after the (never finished) action.
  ran.clear();
  // Lets the lock from the last click go, or the click on the new button would be dropped.
  Wait(0.2);
  auto* dip2 = Make<AnimatedButton>("Dip2", {-300, 0}, &ran);
  input.Click(dip2);
  engine::Destroy(dip2->gameObject());
  ClickAfter(0.12, other);
  EXPECT_EQ(ran, std::vector<std::string>{"Other"});
}

TEST_F(ButtonTest, ANonInteractableButtonSoundsAndLocksButRunsNothing) {
  std::vector<std::string> ran;
  auto* off = Make<CountingButton>("Off", {-300, 0}, &ran);
  auto* other = Make<CountingButton>("Other", {300, 0}, &ran);
  off->SetInteractable(false);
  input.Click(off);
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(CountingButton::sounds, 1);
  ClickAfter(0.05, other);
  EXPECT_TRUE(ran.empty());  // held by the click that did nothing
  // Lands 0.05 + 0.1 = 0.15 s after the first click, past the 0.1 s the lock is held.
  ClickAfter(0.1, other);
  EXPECT_EQ(ran, std::vector<std::string>{"Other"});
}

TEST_F(ButtonTest, AFailingActionIsLoggedAndDoesNotKeepTheLock) {
  std::vector<std::string> ran;
  // Made with MakeButton directly, since its listener throws where the one added by Make would
  // log.
  auto* failing = MakeButton<PalvexButton>("Failing", screen->transform(), {-300, 0});
  failing->onClick.AddListener([] { throw engine::InvalidOperationException("the action failed"); });
  auto* other = Make<PalvexButton>("Other", {300, 0}, &ran);
  input.Click(failing);
  EXPECT_TRUE(harness.HasLog(engine::LogType::Exception, "the action failed"));
  ClickAfter(0.05, other);
  EXPECT_TRUE(ran.empty());  // the usual delay still applies...
  ClickAfter(0.1, other);
  EXPECT_EQ(ran, std::vector<std::string>{"Other"});  // ...and then the app takes clicks again

  // The same when the failing action runs at the end of a press animation.
  ran.clear();
  Wait(0.2);
  auto* failingScale = MakeButton<AnimatedScaleButton>("FailingScale", screen->transform(), {0, 300});
  failingScale->onClick.AddListener([] { throw engine::InvalidOperationException("the late action failed"); });
  input.Click(failingScale);
  // The bounce takes about a quarter second, so by now the late action has thrown, and the lock
  // must be free in spite of it.
  Wait(0.3);
  EXPECT_TRUE(harness.HasLog(engine::LogType::Exception, "the late action failed"));
  input.Click(other);
  EXPECT_EQ(ran, std::vector<std::string>{"Other"});
}

TEST_F(ButtonTest, WithoutTheAudioServiceAClickIsDroppedAndReported) {
  std::vector<std::string> ran;
  auto* a = Make<PalvexButton>("A", {}, &ran);
  // The click sound needs the audio manager, so the click fails there, before the action. The lock
  // must not stay held on that path either, or the app would take no further clicks.
  engine::DestroyImmediate(Audio()->gameObject());
  input.Click(a);
  EXPECT_TRUE(ran.empty());
  EXPECT_FALSE(PalvexButton::IsHandlingClick());
  EXPECT_TRUE(harness.HasLog(engine::LogType::Exception, "Get Instance Of AudioManager is null."));
}

TEST_F(ButtonTest, ClosePopupButtonClosesItsPopupOnce) {
  // Has to be registered before the popup is built, because the builder finds its content by this
  // path.
  engine::AssetCatalog::OverridePrefab("Test/Buttons/Closable.prefab", engine::Prefab("Closable", [](engine::Transform* parent) {
    engine::GameObject* root = engine::CreateUIObject("Closable", parent);
    auto* close = MakeButton<PalvexButton>("Close", root->transform(), {0, 0});
    close->gameObject()->AddComponent<ButtonClosePopup>();
    return root;
  }));
  Kordan::Popup::PopupUICtrl* popup = Kordan::Popup::PopupUIBuilder("Test/Buttons/Closable.prefab")
                                          .SetCanvasRenderMode(engine::RenderMode::ScreenSpaceOverlay)
                                          .Show();
  int hides = 0;
  // Raised by the popup's destruction; the count shows that two clicks end it only once.
  popup->OnDestroyEvent.Add([&hides](Kordan::Popup::PopupUICtrl*) { ++hides; });
  auto* closer = popup->ContentGO()->GetComponentInChildren<ButtonClosePopup>();
  int raised = 0;
  closer->OnClickEvent.Add([&raised] { ++raised; });
  auto* button = closer->GetComponent<engine::Button>();
  Wait(0.3);
  input.Click(button);
  EXPECT_TRUE(popup->IsDestroying());
  // The popup lives on for a while as it closes, so its button is disabled to keep a second click
  // out.
  EXPECT_FALSE(button->enabled());
  // 0.15 s is past the 0.1 s click lock, so it is not the lock that keeps this click from raising
  // the event again.
  ClickAfter(0.15, button);
  Wait(0.4);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(hides, 1);
}

TEST_F(ButtonTest, BackToHomeLoadsTheHomeScene) {
  // Gives the scene a single object as its content; finding that object below shows that this
  // scene was loaded.
  test_support::OverrideScene(test_support::SceneEnum::Home, [] { engine::GameObject::Create("HomeRoot"); });
  std::vector<std::string> ran;
  auto* home = Make<PalvexButton>("Home", {}, &ran);
  home->gameObject()->AddComponent<ButtonClickBackToHome>();
  harness.Frame();
  input.Click(home);
  // The load may take several frames, so the active scene is polled up to a limit instead of being
  // checked once.
  ASSERT_TRUE(harness.RunUntil([] { return test_support::IsActiveScene(test_support::SceneEnum::Home); }, 1));
  EXPECT_NE(engine::GameObject::Find("HomeRoot"), nullptr);
}

TEST_F(ButtonTest, EnabledAndDisabledLooks) {
  std::vector<std::string> ran;
  engine::GameObject* g = nullptr;
  ButtonEnableDisable* looks = nullptr;
  {
    // As a screen's content builds it: the looks are bound before the creation hook runs, and start
    // the wrong way round.
    engine::BuildScope scope;
    g = engine::CreateUIObject("Upgrade", screen->transform());
    g->AddComponent<engine::Image>();
    engine::RectOf(g)->SetSizeDelta({200, 80});
    g->AddComponent<PalvexButton>()->onClick.AddListener([&ran] { ran.push_back("Upgrade"); });
    // The button is off, the On image hidden and the Off image showing, so creation has to change
    // all three to reach the enabled look.
    g->GetComponent<engine::Button>()->SetEnabled(false);
    looks = g->AddComponent<ButtonEnableDisable>();
    looks->imageEnable = engine::CreateUIObjectWith<engine::Image>("On", g->transform());
    looks->imageDisable = engine::CreateUIObjectWith<engine::Image>("Off", g->transform());
    looks->imageEnable->gameObject()->SetActive(false);
  }
  // Creation takes the button on the object and enables it.
  EXPECT_EQ(harness.CountLogs(engine::LogType::Exception), 0);
  // Filled in by the creation hook once the build scope has closed, as nothing above assigns it.
  EXPECT_EQ(looks->button.get(), g->GetComponent<engine::Button>());
  EXPECT_TRUE(looks->BtnEnable());
  EXPECT_TRUE(looks->button->enabled());
  EXPECT_TRUE(looks->imageEnable->gameObject()->activeSelf());
  EXPECT_FALSE(looks->imageDisable->gameObject()->activeSelf());
  // Covers both directions and ends on false, so the click below meets a disabled button.
  for (bool enable : {false, true, false}) {
    looks->SetBtnEnable(enable);
    EXPECT_EQ(looks->BtnEnable(), enable);
    EXPECT_EQ(looks->button->enabled(), enable);
    EXPECT_EQ(looks->imageEnable->gameObject()->activeSelf(), enable);
    EXPECT_EQ(looks->imageDisable->gameObject()->activeSelf(), !enable);
  }
  input.Click(looks->button.get());
  EXPECT_TRUE(ran.empty());  // a disabled button receives no clicks
  // Unlike a non-interactable button, a disabled one takes no lock and so does not hold up the
  // others.
  EXPECT_FALSE(PalvexButton::IsHandlingClick());
  EXPECT_EQ(harness.CountLogs(engine::LogType::Exception), 0);
}

TEST_F(ButtonTest, ImageAndResourceParts) {
  engine::GameObject* g = engine::CreateUIObject("Buy", screen->transform());
  auto* withImage = g->AddComponent<ButtonWithImage>();
  withImage->gojImage = engine::CreateUIObject("Icon", g->transform());
  auto* withCost = g->AddComponent<ButtonWithResource>();
  withCost->gojResource = engine::CreateUIObject("Cost", g->transform());
  withCost->textResourceAmount = engine::CreateUIObjectWith<engine::Text>("Amount", withCost->gojResource->transform());
  // Off comes first because new objects start active; a first pass with on would change nothing.
  for (bool on : {false, true}) {
    withImage->SetIsEnableImage(on);
    withCost->SetIsEnableResource(on);
    EXPECT_EQ(withImage->IsEnableImage(), on);
    EXPECT_EQ(withImage->gojImage->activeSelf(), on);
    EXPECT_EQ(withCost->gojResource->activeSelf(), on);
  }
  struct Case {
    int amount;
    const char* text;
  };
  // The amount is written as plain digits without separators, and a minus sign is kept.
  for (const Case& c : {Case{1500, "1500"}, Case{0, "0"}, Case{1234567, "1234567"}, Case{-20, "-20"}}) {
    withCost->SetTextAmount(c.amount);
    EXPECT_EQ(withCost->textResourceAmount->text(), c.text);
  }
}

}  // namespace
}  // namespace uikit_test
