/*
 * Drives the click blocker and the waiting overlay through runs of Show, Hide and timed Show, and
 * checks the holder count against whether the overlay object is active. The count lives in the
 * overlay object, so the looping tests destroy it and instantiate the services again before each
 * case; otherwise one case's holders would leak into the next. The timed tests advance simulated
 * time with Wait, which makes the order of script, wait and check part of what they prove.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/scene.h"
#include "foundation/popup/addresses.h"
#include "foundation/popup/overlays.h"
#include "tests/foundation/ui_kit_fixture.h"

namespace uikit_test {
namespace {

// Makes Wait public because the timed scripts are plain function pointers taking an OverlayTest&,
// not members of the fixture.
class OverlayTest : public UiKitFixture {
 public:
  using UiKitFixture::Wait;
};

TEST_F(OverlayTest, BothStartHiddenAndCountTheirHolders) {
  struct Case {
    std::string steps;  // S = Show, H = Hide
    int count;
    bool shown;
  };
  // A Hide at 0 is dropped, not owed: "HS" ends at 1, and "HHSH" runs 0, 0, 1, 0.
  const Case cases[] = {
      {"", 0, false},   {"S", 1, true},   {"SS", 2, true},  {"SSH", 1, true},
      {"SSHH", 0, false}, {"SSHHH", 0, false}, {"HS", 1, true}, {"HHSH", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    // The two overlays behave alike; a fresh pair for each case.
    engine::DestroyImmediate(Blocker()->gameObject());
    engine::DestroyImmediate(Waiting()->gameObject());
    content::InstantiateFoundationServices();
    for (char step : c.steps) {
      if (step == 'S') {
        Blocker()->Show();
        Waiting()->Show();
      } else {
        Blocker()->Hide();
        Waiting()->Hide();
      }
    }
    EXPECT_EQ(Blocker()->RequestShowCount(), c.count);
    EXPECT_EQ(Blocker()->gameObject()->activeSelf(), c.shown);
    EXPECT_EQ(Waiting()->RequestShowCount(), c.count);
    EXPECT_EQ(Waiting()->gameObject()->activeSelf(), c.shown);
    EXPECT_EQ(Waiting()->IsShow(), c.shown);
  }
}

TEST_F(OverlayTest, AClickBehindTheBlockerDoesNothing) {
  engine::Canvas* screen = ScreenCanvas();
  int clicks = 0;
  auto* button = MakeButton("Fight", screen->transform());
  button->onClick.AddListener([&clicks] { ++clicks; });

  Blocker()->Show();
  input.Click(button);
  EXPECT_EQ(clicks, 0);
  Blocker()->Hide();
  // The same click now lands, which shows that the blocker, and not a dead button, kept the first
  // one at 0.
  input.Click(button);
  EXPECT_EQ(clicks, 1);
}

TEST_F(OverlayTest, TheBlockerStaysOverAPopupOpenedAfterIt) {
  content::RegisterFoundationContent();
  Blocker()->Show();
  Kordan::Popup::PopupUICtrl* popup = Kordan::Popup::PopupUIBuilder(content::kPopupLoadingAddress)
                                          .SetCanvasRenderMode(engine::RenderMode::ScreenSpaceOverlay)
                                          .SetCloseOnClickOutside()
                                          .Show();
  Wait(0.3);
  input.PointerClick({30, 30});  // would close the popup through its background
  EXPECT_FALSE(popup->IsDestroying());
}

TEST_F(OverlayTest, TimedHides) {
  struct Case {
    const char* name;
    void (*script)(OverlayTest&);
    double at;  // seconds after the script
    bool shown;
    int count;
  };
  // Each time in the table counts from the end of the script, not from the Show that started the
  // timer. The first two cases bracket the 0.6 s default by 0.05 s on either side.
  const Case cases[] = {
      {"the default timer hides after 0.6 s", [](OverlayTest&) { Blocker()->ShowWithAutoHide(); }, 0.55, true, 1},
      {"... and not before", [](OverlayTest&) { Blocker()->ShowWithAutoHide(); }, 0.65, false, 0},
      {"a 5 s timer outlives another holder's Show and Hide",
       [](OverlayTest& t) {
         // The count goes 1, 2, then back to 1 after the script's own second. A check at 3.9 is
         // therefore 4.9 s into the 5 s timer, and the one at 4.1 is 5.1 s into it.
         Blocker()->ShowWithAutoHide(5);
         Blocker()->Show();
         t.Wait(1);
         Blocker()->Hide();
       },
       3.9, true, 1},
      {"... and then hides", [](OverlayTest& t) {
         Blocker()->ShowWithAutoHide(5);
         Blocker()->Show();
         t.Wait(1);
         Blocker()->Hide();
       },
       4.1, false, 0},
      {"a timer cancelled by the count reaching 0 never lowers a later Show",
       [](OverlayTest& t) {
         // Left running, this timer would fire 0.3 s after the second Show and take its count to
         // 0. The check comes 1.3 s after the timer began.
         Blocker()->ShowWithAutoHide();
         Blocker()->Hide();
         t.Wait(0.3);
         Blocker()->Show();
       },
       1.0, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the blocker is replaced, since no script here touches the waiting overlay.
    engine::DestroyImmediate(Blocker()->gameObject());
    content::InstantiateFoundationServices();
    c.script(*this);
    Wait(c.at);
    EXPECT_EQ(Blocker()->gameObject()->activeSelf(), c.shown);
    EXPECT_EQ(Blocker()->RequestShowCount(), c.count);
  }
}

TEST_F(OverlayTest, TheTimedHideWaitsForGameTime) {
  harness.SetTimeScale(0);
  Blocker()->ShowWithAutoHide();
  // Far longer than the 0.6 s timer, yet none of it counts at time scale 0, so the full 0.6 s
  // still has to pass afterwards.
  Wait(5);
  EXPECT_TRUE(Blocker()->gameObject()->activeSelf());
  harness.SetTimeScale(1);
  Wait(0.65);
  EXPECT_FALSE(Blocker()->gameObject()->activeSelf());
}

TEST_F(OverlayTest, TheOverlaysAndTheirCountsSurviveASceneChange) {
  // Both scenes are empty, so whatever overlay is found after the load was carried over from
  // before it.
  engine::SceneRegistry::Override(0, "A", [] {});
  engine::SceneRegistry::Override(1, "B", [] {});
  Blocker()->Show();
  Waiting()->Show();
  engine::SceneManager::LoadScene(1);
  EXPECT_EQ(Blocker()->RequestShowCount(), 1);
  EXPECT_TRUE(Blocker()->gameObject()->activeSelf());
  EXPECT_TRUE(Waiting()->IsShow());
  // A copy placed by the next scene removes itself; the first stays registered.
  auto* first = Blocker();
  content::InstantiateFoundationServices();
  EXPECT_EQ(Blocker(), first);
  EXPECT_EQ(engine::FindObjectsOfType<Palvex::Common::Popup::PopupPreventClickManager>(true).size(), 1u);
}

}  // namespace
}  // namespace uikit_test
