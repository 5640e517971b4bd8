// The screen kit: what each part builds (names, components, placement, hits), a tap through the real
// ray cast reaching a kit button, the tab bar switching, the scroll grid laying out its cells and a
// popup frame closing its popup.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/kit/kit.h"
#include "engine/core/application.h"
#include "engine/ui/layout.h"
#include "tests/foundation/ui_kit_fixture.h"

namespace uikit_test {
namespace {

using namespace content;
using engine::GameObject;
using engine::Vector2;
using Palvex::GUI::Common::AnimatedScaleButton;
using Palvex::GUI::Common::ButtonClickBackToHome;
using Palvex::GUI::Common::ButtonClosePopup;
using Palvex::GUI::Common::FilterMenu1;
using Palvex::GUI::Common::PalvexButton;

// The canvas is built in the constructor body, which runs after the base fixture's constructor, so
// what the base sets up is there first. Each test starts from a new canvas at sorting::kScreen.
class ScreenKitTest : public UiKitFixture {
 protected:
  ScreenKitTest() { screen = kit::ScreenCanvas("Screen", sorting::kScreen)->transform(); }

  static engine::RectTransform* Rect(GameObject* g) { return engine::RectOf(g); }
  // Looks a child up by name and gives null when there is none. Most callers chain straight into
  // the result, so a renamed part fails there as a null access rather than as a failed
  // expectation.
  static GameObject* Child(GameObject* g, const std::string& name) {
    engine::Transform* t = g->transform()->Find(name);
    return t ? t->gameObject() : nullptr;
  }

  // A plain pointer to the canvas's transform, used as the parent of nearly every part built
  // below. It doesn't keep the canvas alive, so a test that destroyed the canvas could not use it
  // afterwards.
  engine::Transform* screen;
};

// All rows build onto the same canvas and nothing is removed between them. No frame runs either,
// so the values compared are those the builders set, before any layout pass could change them.
TEST_F(ScreenKitTest, EachPartIsNamedPlacedAndTakesHitsAsItsKindSays) {
  struct Case {
    const char* part;
    // The builders return different things: a component, a button type or a struct of parts. Each
    // lambda reduces its result to the part's root object, so one loop can check them all.
    std::function<GameObject*(engine::Transform*)> build;
    const char* name;
    // Expected for both the minimum and the maximum anchor. With the two equal the part hangs from
    // a single point, so its sizeDelta is its real size and not a difference from the parent's
    // size.
    Vector2 anchor;
    Vector2 position;
    Vector2 size;
    bool takesHits;                     // the graphic on the part's own object
    std::vector<const char*> children;  // in order
  };
  const Case cases[] = {
      {"label",
       [](engine::Transform* s) {
         return kit::Label("Title", s, "Shop", style::kTitle, {anchor::kTop, {0, -70}, {800, 80}})->gameObject();
       },
       "Title",
       {0.5f, 1},
       {0, -70},
       {800, 80},
       false,
       {}},
      {"picture",
       [](engine::Transform* s) {
         return kit::Picture("Icon", s, {anchor::kLeft, {40, 0}, {64, 64}})->gameObject();
       },
       "Icon",
       {0, 0.5f},
       {40, 0},
       {64, 64},
       false,
       {}},
      {"panel",
       [](engine::Transform* s) {
         return kit::Panel("Body", s, {anchor::kCentre, {}, {1000, 600}}, style::kPanel)->gameObject();
       },
       "Body",
       {0.5f, 0.5f},
       {0, 0},
       {1000, 600},
       true,
       {}},
      {"caption button",
       [](engine::Transform* s) {
         // The placement gives only an anchor and an offset. The expected 320 x 130 therefore
         // comes from the style, just as style::kBattleButton gives 140 x 100 in the next row.
         return kit::CaptionButton("BtnBattle", s, "Battle", style::kButtonLarge, {anchor::kBottomRight, {-220, 360}})
             ->gameObject();
       },
       "BtnBattle",
       {1, 0},
       {-220, 360},
       {320, 130},
       true,
       {"Text"}},
      {"caption button without a caption",
       [](engine::Transform* s) {
         // An empty caption must produce no child at all, not a Text with nothing in it, hence the
         // empty list of children below.
         return kit::CaptionButton("BtnPause", s, "", style::kBattleButton, {anchor::kTopRight, {-80, -70}})
             ->gameObject();
       },
       "BtnPause",
       {1, 1},
       {-80, -70},
       {140, 100},
       true,
       {}},
      {"icon button",
       [](engine::Transform* s) {
         return kit::IconButton("BtnSetting", s, style::kIconButton, {anchor::kTopRight, {-80, -80}})->gameObject();
       },
       "BtnSetting",
       {1, 1},
       {-80, -80},
       {120, 120},
       true,
       {"Icon"}},
      {"close button",
       [](engine::Transform* s) { return kit::CloseButton(s)->gameObject(); },
       "BtnClose",
       {1, 1},
       {-60, -60},
       {100, 100},
       true,
       {"Icon"}},
      {"back button",
       [](engine::Transform* s) { return kit::BackButton(s)->gameObject(); },
       "BtnBack",
       {0, 1},
       {100, -70},
       {140, 100},
       true,
       {"Text"}},
      {"home button",
       [](engine::Transform* s) { return kit::HomeButton(s)->gameObject(); },
       "BtnHome",
       {0, 1},
       {260, -70},
       {120, 100},
       true,
       {"Text", "Icon"}},
      {"switch",
       [](engine::Transform* s) {
         // The background is 160 x 70 although the call names no size. The knob's resting place in
         // the switch test further down is worked out from this width of 160.
         return kit::Switch("Music", s, {anchor::kCentre, {160, 100}})->gameObject();
       },
       "Music",
       {0.5f, 0.5f},
       {160, 100},
       {160, 70},
       true,
       {"Indicator"}},
      {"enable-disable button",
       [](engine::Transform* s) {
         // The root itself takes no hits here, unlike the other buttons in the table. Its looks
         // are the children, one for the enabled state and one for the disabled state, with the
         // caption last.
         return kit::EnableDisableButton("BtnAds", s, "Watch", style::kWatchButton, {anchor::kRight, {-200, 0}})
             ->gameObject();
       },
       "BtnAds",
       {1, 0.5f},
       {-200, 0},
       {220, 110},
       false,
       {"ImageEnable", "ImageDisable", "Caption"}},
      {"text box",
       [](engine::Transform* s) {
         return kit::InputBox("InputName", s, {anchor::kCentre, {}, {800, 100}}, "Name")->gameObject();
       },
       "InputName",
       {0.5f, 0.5f},
       {0, 0},
       {800, 100},
       true,
       {"Text", "Placeholder"}},
      {"popup frame",
       [](engine::Transform* s) {
         // The frame builder returns several parts, of which the root is compared. BtnClose is
         // expected among the children because a close box at the top right is asked for.
         return kit::Frame("Mail", s, {1200, 800}, "Mail", kit::CloseBox::kTopRight).root;
       },
       "Mail",
       {0.5f, 0.5f},
       {0, 0},
       {1200, 800},
       true,
       {"Title", "BtnClose"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    GameObject* g = c.build(screen);
    EXPECT_EQ(g->name(), c.name);
    EXPECT_EQ(g->transform()->parent(), screen);
    engine::RectTransform* rt = Rect(g);
    EXPECT_EQ(rt->anchorMin(), c.anchor);
    EXPECT_EQ(rt->anchorMax(), c.anchor);
    EXPECT_EQ(rt->anchoredPosition(), c.position);
    EXPECT_EQ(rt->sizeDelta(), c.size);
    auto* graphic = g->GetComponent<engine::Graphic>();
    // A part with no graphic counts as not taking hits, so the null test comes first and a row
    // with takesHits false accepts both a missing graphic and one whose ray cast target is off.
    EXPECT_EQ(graphic != nullptr && graphic->raycastTarget(), c.takesHits);
    // Must stop the test on a mismatch, because the loop below indexes the real children by the
    // expected list and would run past the end if there were fewer.
    ASSERT_EQ(g->transform()->childCount(), static_cast<int>(c.children.size()));
    for (size_t i = 0; i < c.children.size(); ++i) {
      GameObject* child = g->transform()->GetChild(static_cast<int>(i))->gameObject();
      EXPECT_EQ(child->name(), c.children[i]);
      // What lies on a button or a panel lets the hits through to it, except a button of its own
      // and the looks of a button without a face.
      if (!child->GetComponent<engine::Button>() && graphic) {
        // Reached when the part has a graphic of its own and the child is not a button. Such a
        // child needs a Graphic, since the lookup is used unchecked: a new part with a bare
        // container as a child needs its own case.
        EXPECT_FALSE(child->GetComponent<engine::Graphic>()->raycastTarget());
      }
    }
  }
}

TEST_F(ScreenKitTest, ButtonsCarryTheBehaviourTheirKindPromises) {
  Palvex::GUI::Common::ButtonClosePopup* close = kit::CloseButton(screen);
  EXPECT_NE(close->GetComponent<AnimatedScaleButton>(), nullptr);
  engine::Button* home = kit::HomeButton(screen);
  // The builder returns the base button type, so the cast is what shows which class was really put
  // on the object.
  EXPECT_NE(dynamic_cast<PalvexButton*>(home), nullptr);
  EXPECT_NE(home->GetComponent<ButtonClickBackToHome>(), nullptr);
  // The back button's action is the screen's.
  engine::Button* back = kit::BackButton(screen);
  EXPECT_NE(dynamic_cast<PalvexButton*>(back), nullptr);
  // Going home is a separate component beside the button. The back button must lack it, or a tap
  // would leave for home as well as doing what the screen has attached.
  EXPECT_EQ(back->GetComponent<ButtonClickBackToHome>(), nullptr);
  auto* caption = Child(back->gameObject(), "Text")->GetComponent<engine::Text>();
  EXPECT_EQ(caption->text(), "Back");
  EXPECT_EQ(caption->fontSize(), style::kButtonBack.caption.fontSize);
  // A popup button's caption is inset from its face.
  auto* ok = kit::CaptionButton<AnimatedScaleButton>("ButtonOK", screen, "OK", style::kPopupButton, {});
  // The text child is named "Caption" on this button but "Text" on the plain caption buttons
  // above, so a lookup has to use the name that fits the kind.
  EXPECT_EQ(Rect(Child(ok->gameObject(), "Caption"))->sizeDelta(), Vector2(300, 100));
  EXPECT_EQ(ok->GetComponent<engine::Image>()->color(), style::kConfirm);
}

TEST_F(ScreenKitTest, TheScreenPartsHoldWhatTheirEntrancesAndWidgetsNeed) {
  // The title panel fades in through its canvas group.
  GameObject* title = kit::TitlePanel(screen, "Shop");
  EXPECT_NE(title->GetComponent<engine::CanvasGroup>(), nullptr);
  EXPECT_EQ(Child(title, "Title")->GetComponent<engine::Text>()->text(), "Shop");
  // A countdown hides its label, not itself (its routine lives on).
  Palvex::GUI::Common::CountdownTextUI* countdown =
      kit::Countdown("Countdown", screen, {anchor::kBottom, {0, 60}, {300, 50}});
  // Stopping must switch off only the label's object. An inactive owner would stop the coroutines
  // it runs, so the component has to sit on an object that stays active.
  countdown->StopCountdowning();
  EXPECT_TRUE(countdown->gameObject()->activeSelf());
  EXPECT_FALSE(countdown->txtCountdown->gameObject()->activeSelf());
  // A cost part under a button's caption, bound to the button's resource part.
  auto* button = kit::CaptionButton("BtnUpgrade", screen, "Upgrade", style::kButtonLarge, {});
  auto* withResource = button->gameObject()->AddComponent<Palvex::GUI::Common::ButtonWithResource>();
  // The resource component must exist before this call, as it is passed in to be bound. Setting
  // the amount through that component and reading it from the returned text shows that both refer
  // to the same label.
  engine::Text* amount = kit::CostPart(button, withResource);
  withResource->SetTextAmount(1500);
  EXPECT_EQ(amount->text(), "1500");
  EXPECT_EQ(amount->transform()->parent()->gameObject()->name(), "Cost");
}

TEST_F(ScreenKitTest, TheSwitchFlipsAndTheTextBoxTakesTypingThroughTaps) {
  Palvex::GUI::Common::ToggleSwitchUI* music = kit::Switch("Music", screen, {});
  std::vector<bool> flips;
  music->OnValueChangedEvent.Add([&flips](bool on) { flips.push_back(on); });
  engine::InputField* name = kit::InputBox("InputName", screen, {anchor::kTop, {0, -200}, {800, 100}}, "Name");
  // The tests here let a frame or a wait pass between building parts and tapping them, so that new
  // objects have been through an update before the ray cast looks for them.
  harness.Frame();
  input.Click(music);
  Wait(1);
  // One tap gives exactly one event with the value true, which also shows that a new switch starts
  // in the off state.
  EXPECT_EQ(flips, std::vector<bool>{true});
  // The knob stands at the right end: its centre 30 from the right of the 160 wide background.
  EXPECT_FLOAT_EQ(music->toggleIndicator->anchoredPosition().x, 130);
  // The x of 130 has meaning only with this anchor: it is measured from the left edge, 160 - 30 =
  // 130. Anchored at the centre, the same place would read 130 - 80 = 50.
  EXPECT_EQ(music->toggleIndicator->anchorMin(), anchor::kLeft);

  input.Click(name);
  // Typing makes sense only once the tap has given the box focus, so the test ends here if the tap
  // went elsewhere.
  ASSERT_TRUE(name->isFocused());
  name->AppendText("Ember");
  EXPECT_EQ(name->textComponent()->text(), "Ember");
}

TEST_F(ScreenKitTest, TheScreenCanvasScalesFromTheReferenceScreenAndSortsAsAsked) {
  struct Case {
    int width, height;
    float scale;  // match 0.5: the geometric mean of the width and height ratios
  };
  // At 1280 x 720 both ratios are 2/3, so their mean is 2/3 too. At 2400 x 1080 they are 1.25 and
  // 1, and the square root of 1.25 is 1.118034, so a wider screen enlarges the interface by less
  // than its width grew.
  const Case cases[] = {{1920, 1080, 1.0f}, {1280, 720, 2.0f / 3.0f}, {2400, 1080, 1.1180340f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    // The size is set before the canvas is made and a frame runs before the scale is read, so the
    // scale comes from this row's screen.
    engine::Screen::SetSize(c.width, c.height);
    engine::Canvas* canvas = kit::ScreenCanvas("Overlay", sorting::kSceneFade);
    harness.Frame();
    EXPECT_EQ(canvas->sortingOrder(), sorting::kSceneFade);
    EXPECT_EQ(canvas->renderMode(), engine::RenderMode::ScreenSpaceOverlay);
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5);
    EXPECT_NE(canvas->GetComponent<engine::GraphicRaycaster>(), nullptr);
    // Removes this row's canvas so that overlays of the same name and order don't pile up from row
    // to row.
    engine::Destroy(canvas->gameObject());
  }
  // The screen size is static state, not part of the fixture object, so the size is put back to
  // the reference for whatever runs next.
  engine::Screen::SetSize(1920, 1080);
}

TEST_F(ScreenKitTest, AScreenIsACanvasAtTheScreensOrderWithABackgroundThatLetsTapsThrough) {
  engine::Canvas* lobby = kit::Screen("Lobby");
  EXPECT_EQ(lobby->sortingOrder(), sorting::kScreen);
  GameObject* background = Child(lobby->gameObject(), "Background");
  ASSERT_NE(background, nullptr);
  // The far anchor at (1, 1) ties the background's upper right to the screen's own corner, so it
  // follows the screen size instead of having a fixed one.
  EXPECT_EQ(Rect(background)->anchorMax(), Vector2(1, 1));
  EXPECT_EQ(background->GetComponent<engine::Image>()->color(), style::kScreenBackground);
  auto* button = kit::CaptionButton("BtnGo", lobby->transform(), "Go", style::kButton, {});
  harness.Frame();
  // Click returns the object the ray cast hit. Getting the button shows that the full-screen
  // background, which lies on the same canvas, did not take the tap.
  EXPECT_EQ(input.Click(button)->name(), "BtnGo");
  // The point is near a corner, away from the button. The fixture's own canvas has nothing on it
  // in this test, so null means that the background let the tap pass.
  EXPECT_EQ(input.PointerClick({20, 20}), nullptr);  // nothing behind the background takes taps
}

TEST_F(ScreenKitTest, ATapReachesAKitButtonThroughItsCaptionButNotThroughAPanelInFront) {
  auto* button = kit::CaptionButton("BtnBuy", screen, "Buy", style::kButton, {});
  int clicks = 0;
  button->onClick.AddListener([&clicks] { ++clicks; });
  // The caption on the button and a picture over it let the tap through to its face.
  kit::Picture("Glow", screen, {anchor::kCentre, {}, {400, 150}});
  harness.Frame();
  EXPECT_EQ(input.Click(button)->name(), "BtnBuy");
  // The wait gives a delayed click time to arrive, and would also let an unwanted second one show.
  // The same wait after the blocked tap makes the unchanged count meaningful.
  Wait(0.2);
  EXPECT_EQ(clicks, 1);

  // One order above the fixture's canvas is enough to put the panel in front. Sibling order can't
  // decide here, because the two parts are on different canvases.
  engine::Canvas* front = kit::ScreenCanvas("Front", sorting::kScreen + 1);
  kit::Panel("Blocker", front->transform(), kit::kFill, style::kDim);
  harness.Frame();
  // The tap still aims at the button's place, but the hit is the panel over it. The panel has no
  // button, so the click is swallowed and the count stays at 1.
  EXPECT_EQ(input.Click(button)->name(), "Blocker");
  Wait(0.2);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScreenKitTest, TheTabBarSwitchesOnATapOfAnotherHeader) {
  FilterMenu1* menu =
      kit::TabBar("Tabs", screen, {anchor::kTop, {0, -200}, {1200, 100}}, {"Exchange", "Market", "Store"});
  // Stops the test if a header is missing, since the loop and the taps below index the list
  // directly.
  ASSERT_EQ(menu->tabHeaders.size(), 3u);
  EXPECT_NE(menu->GetComponent<engine::CanvasGroup>(), nullptr);
  // Three headers over 1200 with 16 between: 389.33 wide, centred at 194.67, 600 and 1005.33.
  const float width = (1200.0f - 32.0f) / 3.0f;
  for (int i = 0; i < 3; ++i) {
    engine::RectTransform* rt = Rect(menu->tabHeaders[static_cast<size_t>(i)].get());
    // Object names count from 1 while the list and the raised index count from 0, so the header at
    // index 1 is "Tab2".
    EXPECT_EQ(rt->gameObject()->name(), "Tab" + std::to_string(i + 1));
    EXPECT_NEAR(rt->anchoredPosition().x, width / 2 + static_cast<float>(i) * (width + 16), 1e-3);
    EXPECT_NEAR(rt->sizeDelta().x, width, 1e-3);
  }
  std::vector<int> raised;
  menu->OnActiveItemChangeEvent.Add([&raised](int index) { raised.push_back(index); });
  harness.Frame();

  auto header = [&](int i) { return menu->tabHeaders[static_cast<size_t>(i)].get(); };
  input.Click(header(1)->GetComponent<engine::Button>());
  Wait(0.2);
  input.Click(header(1)->GetComponent<engine::Button>());  // the active one: nothing
  Wait(0.2);
  // Two taps but one event: the first moves to index 1 and raises it, the second hits the header
  // that is already active and must stay silent.
  EXPECT_EQ(raised, std::vector<int>{1});
  EXPECT_EQ(menu->ActiveIndex(), 1);
  EXPECT_EQ(header(0)->GetComponent<engine::Image>()->color(), engine::Color(Palvex::Define::Color::Gray));
  EXPECT_EQ(header(1)->GetComponent<engine::Image>()->color(), engine::Color(Palvex::Define::Color::Yelow));
  // There is one focus marker and it is moved under the active header, so its parent has to agree
  // with ActiveIndex() and with the colours.
  EXPECT_EQ(menu->focus->transform()->parent(), header(1)->transform());
}

TEST_F(ScreenKitTest, TheScrollGridLaysItsCellsOutFiveToARowFromTheTop) {
  kit::ScrollParts grid = kit::ScrollGrid("Items", screen, {anchor::kCentre, {}, {900, 700}});
  EXPECT_EQ(grid.viewport->transform()->parent(), grid.root->transform());
  EXPECT_EQ(grid.content->transform()->parent(), grid.viewport->transform());
  // The scroll component must drive the same rectangle that holds the cells. It lies inside the
  // masked viewport, so rows outside the view are clipped.
  EXPECT_EQ(grid.scroll->content(), Rect(grid.content));
  EXPECT_NE(grid.viewport->GetComponent<engine::RectMask2D>(), nullptr);
  // The cells are bare objects with no size of their own, so the sizes and places checked below
  // come from the grid. Seven cells at five to a row fill one row and leave two in the next.
  for (int i = 0; i < 7; ++i) engine::CreateUIObject("Cell" + std::to_string(i), grid.content->transform());
  harness.Frame();
  // Two rows of 160 with 16 between them.
  EXPECT_FLOAT_EQ(Rect(grid.content)->rect().height, 336);
  // The sixth cell opens the second row at the left: x 80 from the content's left, y 160 + 16 +
  // 80 below its top.
  engine::RectTransform* sixth = Rect(grid.content->transform()->GetChild(5)->gameObject());
  EXPECT_FLOAT_EQ(sixth->anchoredPosition().x, 80);
  EXPECT_FLOAT_EQ(sixth->anchoredPosition().y, -256);
}

TEST_F(ScreenKitTest, APopupFrameClosesItsPopupFromItsCloseButton) {
  // Registers a prefab under a path, so the popup builder can load it by that path as it would
  // load real content.
  engine::AssetCatalog::OverridePrefab(
      "Test/Kit/Frame.prefab", engine::Prefab("Frame", [](engine::Transform* parent) {
        return kit::Frame("Frame", parent, {1000, 600}, "Title", kit::CloseBox::kTopRight).root;
      }));
  Kordan::Popup::PopupUICtrl* popup = Kordan::Popup::PopupUIBuilder("Test/Kit/Frame.prefab")
                                          .SetCanvasRenderMode(engine::RenderMode::ScreenSpaceOverlay)
                                          .Show();
  // Lets the popup finish appearing before the tap. The longer wait after the tap gives closing
  // time to run to its end, as the popup must be gone from the list and not merely on its way out.
  Wait(0.3);
  auto* close = popup->ContentGO()->GetComponentInChildren<ButtonClosePopup>();
  input.Click(close);
  Wait(1);
  EXPECT_TRUE(Popups()->Popups().empty());
}

TEST_F(ScreenKitTest, AWidgetWithoutTheAskedComponentIsRefused) {
  engine::AssetCatalog::OverridePrefab("Test/Kit/Plain.prefab", engine::Prefab("Plain", [](engine::Transform* parent) {
                                         return engine::CreateUIObject("Plain", parent);
                                       }));
  // A UI object has a RectTransform by its nature, so this request succeeds. The next one uses the
  // same prefab and fails only because there is no Image on it, which shows that the component
  // asked for decides.
  EXPECT_NE(kit::Widget<engine::RectTransform>("Test/Kit/Plain.prefab", screen, kit::kFill), nullptr);
  EXPECT_THROW(kit::Widget<engine::Image>("Test/Kit/Plain.prefab", screen, kit::kFill),
               engine::MissingReferenceException);
}

}  // namespace
}  // namespace uikit_test
