/*
 * Opens alerts, toasts and the loading popup through their builders, then checks their contents,
 * stacking, closing and effect on taps behind them. A builder's Show returns the popup controller,
 * whose content object carries the component with the labels and buttons. Closing takes two
 * stages: the popup is first marked as destroying and goes away a little later, so tests wait
 * between the two checks. Waits advance the harness's time, and their lengths are chosen around
 * the popups' timers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/popup/alerts.h"
#include "tests/foundation/ui_kit_fixture.h"

namespace uikit_test {
namespace {

using namespace Palvex::GUI::Common::Popup;

class AlertTest : public UiKitFixture {
 protected:
  // The component sits on the popup's content object, not on the popup itself.
  static AlertUI* AlertOf(PopupUICtrl* popup) { return popup->ContentGO()->GetComponent<AlertUI>(); }
};

TEST_F(AlertTest, TheBuilderFillsTheAlert) {
  // The flags state what should be active once shown: title label, OK, Cancel and the row that
  // holds the buttons. Captions default to "OK" and "Cancel", so only a case that changes them
  // spells them out.
  struct Case {
    const char* name;
    std::function<void(AlertPopupBuilder&)> build;
    bool title, ok, cancel, wrap;
    std::string okCaption = "OK", cancelCaption = "Cancel";
  };
  const std::vector<Case> cases = {
      {"title, info and both buttons", [](AlertPopupBuilder& b) { b.SetTitle("Warning").SetInfo("Sure?"); }, true,
       true, true, true},
      {"an empty title hides its label", [](AlertPopupBuilder& b) { b.SetInfo("Sure?"); }, false, true, true, true},
      {"HideTitle with a title still shows it", [](AlertPopupBuilder& b) { b.HideTitle().SetTitle("Warning"); }, true,
       true, true, true},
      {"no buttons, no button row", [](AlertPopupBuilder& b) { b.SetTitle("Maintenance").HideBtnOK().HideBtnCancel(); },
       true, false, false, false},
      {"only OK", [](AlertPopupBuilder& b) { b.SetTitle("Oops!").HideBtnCancel(); }, true, true, false, true},
      {"empty captions keep the content's", [](AlertPopupBuilder& b) { b.SetOkText("").SetCancelText(""); }, false,
       true, true, true},
      {"captions", [](AlertPopupBuilder& b) { b.SetOkText("Buy").SetCancelText("Later"); }, false, true, true, true,
       "Buy", "Later"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AlertPopupBuilder builder;
    c.build(builder);
    PopupUICtrl* popup = builder.Show();
    AlertUI* alert = AlertOf(popup);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(popup->PopupCanvas()->renderMode(), engine::RenderMode::ScreenSpaceOverlay);
    EXPECT_TRUE(popup->GojBgOverlay()->activeSelf());
    EXPECT_FALSE(popup->IsCloseOnClickOutside());
    EXPECT_EQ(alert->textTitle->gameObject()->activeSelf(), c.title);
    // Compared in every case, even where the label is hidden. The builder is kept in a variable so
    // its fields can still be read after Show.
    EXPECT_EQ(alert->textTitle->text(), builder.title);
    EXPECT_EQ(alert->textInfo->text(), builder.info);
    EXPECT_EQ(alert->buttonOK->gameObject()->activeSelf(), c.ok);
    EXPECT_EQ(alert->buttonCancel->gameObject()->activeSelf(), c.cancel);
    // The row stays while one button is left, as in "only OK", and goes when both are hidden.
    EXPECT_EQ(alert->btnWrap->activeSelf(), c.wrap);
    EXPECT_EQ(alert->textOK->text(), c.okCaption);
    EXPECT_EQ(alert->textCancel->text(), c.cancelCaption);
    // Removes the popup at once, with no closing time, so that the next case starts without it.
    engine::DestroyImmediate(popup->gameObject());
  }
}

TEST_F(AlertTest, OkOnlyRaisesItsEventAndCancelCloses) {
  PopupUICtrl* popup = AlertPopupBuilder().SetTitle("Warning").SetInfo("Refresh Market").Show();
  AlertUI* alert = AlertOf(popup);
  int oks = 0;
  alert->OnButtonOKClickEvent.Add([&oks] { ++oks; });
  Wait(0.3);
  input.Click(alert->ButtonOK());
  Wait(0.3);  // the press animation, then the click
  EXPECT_EQ(oks, 1);
  EXPECT_FALSE(popup->IsDestroying());  // the caller closes it

  input.Click(alert->buttonCancel.get());
  Wait(0.3);
  // Still 1 from the earlier click: Cancel closes the popup without raising the OK event.
  EXPECT_EQ(oks, 1);
  EXPECT_TRUE(popup->IsDestroying());
  // Gives the closing time to finish; until then the popup is only marked as destroying.
  Wait(0.35);
  EXPECT_TRUE(Popups()->Popups().empty());
}

TEST_F(AlertTest, AnAlertWithoutButtonsCannotBeClosedByThePlayer) {
  PopupUICtrl* popup = AlertPopupBuilder().SetTitle("The server is under maintenance, please visit later!")
                           .HideBtnOK()
                           .HideBtnCancel()
                           .Show();
  Wait(0.3);
  // One point lies near a corner and two near the middle, so neither a tap far out nor one at the
  // centre may close the alert.
  for (engine::Vector2 p : {engine::Vector2{30, 30}, engine::Vector2{960, 540}, engine::Vector2{960, 440}}) {
    input.PointerClick(p);
  }
  Wait(1);
  EXPECT_FALSE(popup->IsDestroying());
}

TEST_F(AlertTest, AnAlertCanOpenInCameraMode) {
  PopupUICtrl* popup = AlertPopupBuilder().SetCanvasRenderMode(engine::RenderMode::ScreenSpaceCamera).Show();
  // Without this setting the builder opens in overlay mode, as the first test checks.
  EXPECT_EQ(popup->PopupCanvas()->renderMode(), engine::RenderMode::ScreenSpaceCamera);
}

TEST_F(AlertTest, ToastsStackCloseOnTheirOwnAndLetTapsThrough) {
  engine::Canvas* screen = ScreenCanvas();
  int taps = 0;
  // Right under where the toasts show.
  auto* behind = MakeButton("Behind", screen->transform(), {0, 380}, {1200, 150});
  behind->onClick.AddListener([&taps] { ++taps; });

  PopupUICtrl* first = MessageErrorPopupBuilder().SetMessage("Not have enemies!").Show();
  Wait(0.5);
  PopupUICtrl* second = MessageSuccessPopupBuilder().SetMessage("You have updated your name").Show();
  // The references turn false once their popups are gone, which the raw pointers cannot show; the
  // checks after the waits depend on this.
  engine::Ref<PopupUICtrl> a(first), b(second);
  EXPECT_EQ(first->PopupCanvas()->sortingOrder(), 1);
  EXPECT_EQ(second->PopupCanvas()->sortingOrder(), 2);
  EXPECT_EQ(second->ContentGO()->GetComponent<MessageUI>()->textMessage->text(), "You have updated your name");
  EXPECT_FALSE(first->GojBgOverlay()->activeSelf());

  // Both toasts are open over the button at this point. Having no active overlay, they let the tap
  // through.
  input.Click(behind);
  EXPECT_EQ(taps, 1);

  Wait(1.45);  // 1.95 s after the first opened
  EXPECT_FALSE(a->IsDestroying());
  // Now 2.05 s after the first toast opened, so its display time ends between 1.95 and 2.05 s. The
  // second opened 0.5 s later and is only 1.55 s old.
  Wait(0.1);
  EXPECT_TRUE(a->IsDestroying());
  EXPECT_FALSE(b->IsDestroying());
  // The second toast is now 2.05 s old and closing in its turn, while the first has had 0.5 s to
  // disappear.
  Wait(0.5);
  EXPECT_FALSE(a);
  EXPECT_TRUE(b->IsDestroying());
  Wait(0.35);
  EXPECT_FALSE(b);
}

TEST_F(AlertTest, TheToastSlidesInWithAnOvershoot) {
  PopupUICtrl* popup = MessageWarningPopupBuilder().SetMessage("Warning").Show();
  engine::Transform* box = popup->ContentGO()->GetComponent<MessageUI>()->contentGO->transform();
  // Read before any frame runs, because the slide's start moves the box 150 below this position.
  const float rest = box->localPosition().y;
  harness.Frame();  // the content's first frame starts the slide
  EXPECT_NEAR(box->localPosition().y, rest - 150, 1e-3f);
  // Lower than any position the box takes, so the first sample replaces it.
  float highest = -1e9f;
  for (int i = 0; i < 60; ++i) {
    harness.Frame();
    // The peak falls between the start and the end, so every frame is sampled; the final position
    // alone would not reveal the overshoot.
    highest = std::max(highest, box->localPosition().y);
  }
  EXPECT_GT(highest, rest + 1);  // back-out: past the end, then settles
  EXPECT_NEAR(box->localPosition().y, rest, 1e-3f);
}

TEST_F(AlertTest, TheToastSlideWaitsForGameTime) {
  harness.SetTimeScale(0);
  PopupUICtrl* popup = MessageErrorPopupBuilder().SetMessage("x").Show();
  engine::Transform* box = popup->ContentGO()->GetComponent<MessageUI>()->contentGO->transform();
  const float start = box->localPosition().y;
  // Longer than the 2 s or so after which a toast starts to close in the stacking test. With game
  // time stopped, neither that timer nor the slide advances, so the box stays 150 below its
  // resting place.
  Wait(3);
  EXPECT_FALSE(popup->IsDestroying());
  harness.Frame();
  EXPECT_FLOAT_EQ(box->localPosition().y, start - 150);
}

TEST_F(AlertTest, TheLoadingPopupShowsItsMessageAndBlocksUntilClosed) {
  engine::Canvas* screen = ScreenCanvas();
  int taps = 0;
  // Placed far from the centre, so a blocked tap shows that the popup covers more than the middle
  // of the screen.
  auto* behind = MakeButton("Behind", screen->transform(), {-700, -400});
  behind->onClick.AddListener([&taps] { ++taps; });
  PopupUICtrl* popup = PopupLoadingBuilder().SetMessage("Loading user data").Show();
  auto* ui = popup->ContentGO()->GetComponent<PopupLoadingUI>();
  EXPECT_EQ(ui->Message(), "Loading user data");
  EXPECT_EQ(ui->textMessage->text(), "Loading user data");
  // Well past a toast's lifetime: this popup has to stay until DestroyPopup is called.
  Wait(5);
  input.Click(behind);
  EXPECT_EQ(taps, 0);
  EXPECT_FALSE(popup->IsDestroying());
  popup->DestroyPopup();
  Wait(0.35);
  // The same tap that was blocked above reaches the button once the popup has closed.
  input.Click(behind);
  EXPECT_EQ(taps, 1);
}

TEST_F(AlertTest, AnUnboundToastLabelIsReported) {
  // Added to a bare object, so nothing has bound the label that validation looks for.
  MessageUI* ui = engine::GameObject::Create("Toast")->AddComponent<MessageUI>();
  ui->OnValidate();
  EXPECT_TRUE(harness.HasLog(engine::LogType::Error, "textMessage not bind"));
}

}  // namespace
}  // namespace uikit_test
