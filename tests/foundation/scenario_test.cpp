/*
 * Drives popups the way a player would, by tapping named controls and reading the screen as text.
 * The first test feeds a script to RunScript: it loads the start scene, waits for the alert and
 * taps OK, whose handler loads the home scene. The second calls Tap, Wait and Dump directly and
 * checks that a tap reports what it really hit when something covers its target.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/content/scene.h"
#include "engine/test/scenario.h"
#include "engine/test/script.h"
#include "engine/ui/ui_dump.h"
#include "foundation/gui/buttons.h"
#include "foundation/popup/alerts.h"
#include "support/scenes.h"
#include "tests/foundation/ui_kit_fixture.h"

namespace uikit_test {
namespace {

using namespace Palvex::GUI::Common::Popup;

// The start scene of a small client: an alert whose OK goes to the home scene.
class UpdateAlertOnStart : public engine::Component {
 public:
  // The content already exists when Show returns, so the OK handler can be attached right away.
  // The scene changes only when that handler runs.
  void Start() override {
    PopupUICtrl* popup =
        AlertPopupBuilder().SetTitle("Update").SetInfo("A new version is ready").HideBtnCancel().Show();
    popup->ContentGO()->GetComponent<AlertUI>()->OnButtonOKClickEvent.Add(
        [] { test_support::LoadScene(test_support::SceneEnum::Home); });
  }
};

class DriverTest : public UiKitFixture {
 protected:
  // Only registers how the two scenes are built; the lambdas run when a scene is loaded. The
  // script's "scene 0" loads the first of them.
  DriverTest() {
    test_support::OverrideScene(test_support::SceneEnum::AppLoading, [] {
      engine::CreateUIObject("EventSystem")->AddComponent<engine::EventSystem>();
      engine::CreateUIObjectWith<UpdateAlertOnStart>("Start", nullptr);
    });
    test_support::OverrideScene(test_support::SceneEnum::Home, [] {
      engine::CreateUIObject("EventSystem")->AddComponent<engine::EventSystem>();
      engine::Canvas* canvas = engine::CreateCanvas("HomeScreen");
      engine::CreateUIObjectWith<engine::Text>("Greeting", canvas->transform())->SetText("Welcome home");
    });
  }

  // Bound to the fixture's harness, so scenario waits and fixture waits move the same clock.
  engine::test::Scenario scenario{harness};
};

TEST_F(DriverTest, AScriptTapsThroughTheAlertAndReachesTheHomeScene) {
  std::istringstream script(
      "scene 0\n"
      "wait-until \"A new version is ready\"\n"
      "expect Update\n"
      "tap OK\n"
      "wait-until Home\n"
      "expect Welcome home\n");
  std::ostringstream out, err;
  // A result of 0 means that every step passed. Both output streams are printed on failure, since
  // they tell which step stopped the script.
  EXPECT_EQ(engine::test::RunScript(scenario, script, out, err, {"start", false}), 0) << out.str() << err.str();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Home");
  EXPECT_NE(out.str().find("start:4: tap OK: hit "), std::string::npos) << out.str();
  EXPECT_TRUE(Popups()->Popups().empty());
}

TEST_F(DriverTest, ATapOnAButtonBehindAPopupHitsThePopup) {
  engine::Canvas* screen = ScreenCanvas();
  int buys = 0;
  auto* buy = MakeButton<Palvex::GUI::Common::PalvexButton>("Buy", screen->transform(), {-800, 400});
  buy->onClick.AddListener([&buys] { ++buys; });
  PopupUICtrl* popup = AlertPopupBuilder().SetTitle("Warning").SetInfo("Refresh Market").HideBtnCancel().Show();
  int oks = 0;
  popup->ContentGO()->GetComponent<AlertUI>()->OnButtonOKClickEvent.Add([&oks] { ++oks; });
  scenario.Wait(0.3);

  // Read from the live popup, so the expected paths below follow whatever name and place the shell
  // was given.
  const std::string shell = engine::UiPathOf(popup->gameObject());
  engine::test::TapOutcome tap = scenario.Tap("Buy");
  EXPECT_TRUE(tap.covered);
  EXPECT_EQ(tap.hit, shell + "/BgOverlay");
  // Time passes before the count is read, so a click that is handled late would still be noticed.
  scenario.Wait(0.5);
  EXPECT_EQ(buys, 0);

  std::string screenText = scenario.Dump();
  for (const std::string& fragment : {shell + "  Canvas  (0,0 1920x1080)  [popup]", std::string("[alert]"),
                                      "Buy  Button  interactable, covered by " + shell + "/BgOverlay"}) {
    EXPECT_NE(screenText.find(fragment), std::string::npos) << fragment << "\n" << screenText;
  }

  // The input blocker stands in front of the popup while it is held, and says so.
  Blocker()->Show();
  Waiting()->Show();
  // Held twice on purpose: the dump has to say "2 holders" here and "1 holder" for the blocker.
  Waiting()->Show();
  screenText = scenario.Dump();
  EXPECT_NE(screenText.find("[overlay: input blocker, 1 holder]"), std::string::npos) << screenText;
  EXPECT_NE(screenText.find("[overlay: waiting for connection, 2 holders]"), std::string::npos) << screenText;
  // The dump lists what is in front first, so the blocker's smaller position means that it lies
  // over the popup.
  EXPECT_LT(screenText.find("input blocker"), screenText.find("[popup]"));
  tap = scenario.Tap("OK");
  EXPECT_TRUE(tap.covered);
  EXPECT_EQ(tap.hit, engine::UiPathOf(Blocker()->gameObject()) + "/Blocker");
  Blocker()->Hide();
  Waiting()->Hide();
  Waiting()->Hide();
  scenario.Wait(0.5);
  EXPECT_EQ(oks, 0);

  tap = scenario.Tap("OK");
  EXPECT_FALSE(tap.covered);
  scenario.Wait(0.5);
  EXPECT_EQ(oks, 1);
  popup->DestroyPopup();
  // Shorter than the hide fade, so the popup is still on screen and must be marked as closing.
  scenario.Wait(0.1);
  EXPECT_NE(scenario.Dump().find("[popup, closing]"), std::string::npos);
}

}  // namespace
}  // namespace uikit_test
