// The tutorial overlays on a real screen: the presenters open them through the popup kit, and
// every tap and drag goes through the real input path and ray cast. After every case the screen is
// free again: no popup open, the input blocker and the waiting overlay without holders, every
// content load released.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/foundation/foundation_content.h"
#include "content/gamedata/gamedata_content.h"
#include "engine/content/assets.h"
#include "engine/core/game_object.h"
#include "engine/media/camera.h"
#include "engine/test/scenario.h"
#include "engine/test/ui_input.h"
#include "engine/ui/ui.h"
#include "foundation/core/application_quit_flag.h"
#include "foundation/gui/buttons.h"
#include "foundation/popup/addresses.h"
#include "foundation/popup/overlays.h"
#include "foundation/popup/popup_ui.h"
#include "gamedata/gui/tutorial/tutorial_masks.h"
#include "gamedata/gui/tutorial/tutorial_step_showing.h"
#include "gamedata/gui/tutorial/tutorial_ui_drag.h"
#include "gamedata/managers/tutorial_manager.h"
#include "tutorial_fixture.h"

namespace gamedata_test {
namespace {

using engine::Vector2;
using engine::Vector3;
using Kordan::Popup::PopupUICtrl;
using Palvex::GUI::Common::Tutorials::TutorialCustomMaskShowing;
using Palvex::GUI::Common::Tutorials::TutorialStepFocusRectByButtonShowing;
using Palvex::GUI::TutorialMask::BaseTutorialUIMask;
using Palvex::GUI::TutorialMask::TutorialUIDrag;
using Palvex::GUI::TutorialMask::TutorialUIMask;
using Palvex::GUI::TutorialMask::TutorialUIMask2;
using Palvex::GUI::TutorialMask::TutorialUIMask3;
namespace tut = Palvex::GUI::Common::Tutorials;

constexpr float kZoomAlpha = 230.0f / 255.0f;

Vector2 XY(Vector3 v) { return {v.x, v.y}; }

class TutorialOverlayTest : public TutorialTest {
 public:
  void SetUp() override {
    TutorialTest::SetUp();
    Palvex::Common::ApplicationQuitFlag::ResetForTesting();
    content::RegisterFoundationContent();
    content::RegisterGamedataContent();
    Kordan::Popup::PopupManager::ResetInstanceForTesting();
    Kordan::Popup::PopupManager::Instance()->Initialize(engine::AssetCatalog::FindPrefab(content::kPopupShellAddress));
    content::InstantiateFoundationServices();
    screen = engine::CreateCanvas("Screen", engine::RenderMode::ScreenSpaceOverlay);
    screen->SetSortingOrder(-10);
  }
  void TearDown() override {
    harness_.Advance(1.0);
    EXPECT_TRUE(Kordan::Popup::PopupManager::Instance()->Popups().empty());
    EXPECT_EQ(Palvex::Common::Popup::PopupPreventClickManager::Instance()->RequestShowCount(), 0);
    EXPECT_EQ(Palvex::Common::Popup::PopupWaitingConnManager::Instance()->RequestShowCount(), 0);
    EXPECT_EQ(engine::AssetCatalog::OutstandingHandles(), 0);
    EXPECT_EQ(harness_.CountLogs(engine::LogType::Exception), 0);
    Palvex::Common::ApplicationQuitFlag::ResetForTesting();
    TutorialTest::TearDown();
  }

  // A button of the screen, placed by its centre in screen pixels, that counts its clicks.
  template <class TButton = Palvex::GUI::Common::PalvexButton>
  TButton* MakeButton(const std::string& name, Vector2 centre, Vector2 size, int* clicks,
                      engine::Transform* parent = nullptr) {
    engine::GameObject* g = engine::CreateUIObject(name, parent ? parent : screen->transform());
    g->AddComponent<engine::Image>();
    engine::RectTransform* rt = engine::RectOf(g);
    rt->SetSizeDelta(size);
    // The screen canvas is placed over the 1920 x 1080 screen at scale 1, its centre at its origin.
    rt->SetAnchoredPosition(centre - Vector2{960, 540});
    auto* button = g->AddComponent<TButton>();
    button->onClick.AddListener([clicks] { ++*clicks; });
    return button;
  }
  void Focus(int stepId, engine::Button* button, int* destroyed = nullptr) {
    Tutorials().AddStepToQueue(
        stepId,
        [button](int32_t t, int32_t s) { return std::make_shared<TutorialStepFocusRectByButtonShowing>(t, s, button); },
        {},
        [destroyed](int32_t, int32_t, PopupUICtrl*) {
          if (destroyed) ++*destroyed;
        });
  }
  void Custom(int stepId, const char* address, Palvex::GameData::Tutorial::StepPopupAction showed = {}) {
    Tutorials().AddStepToQueue(
        stepId, [address](int32_t t, int32_t s) { return std::make_shared<TutorialCustomMaskShowing>(t, s, address); },
        std::move(showed));
  }
  template <class TMask>
  static TMask* Open() {
    return engine::FindObjectOfType<TMask>();
  }
  // The popup has faded in and the overlay has had its first frame.
  void Settle() { harness_.Advance(0.5); }
  bool Done(int stepId) const { return Tutorials().CheckTutorialProgress_StepsIsCompleted(stepId); }

  engine::Canvas* screen = nullptr;
  engine::test::UiInput input{harness_};
  engine::test::Scenario scenario{harness_};
};

// --- The focus mask ---

TEST_F(TutorialOverlayTest, ATapOnTheFrameForwardsExactlyOneClickThenTheScreenIsFree) {
  int clicks = 0;
  int destroyed = 0;
  auto* target = MakeButton("Target", {300, 780}, {200, 80}, &clicks);
  Focus(1, target, &destroyed);
  Settle();
  auto* mask = Open<TutorialUIMask>();
  ASSERT_NE(mask, nullptr);
  // The frame and the close button lie on the target; the hand 80 units to its right.
  EXPECT_EQ(XY(mask->gojHold->transform()->position()), (Vector2{300, 780}));
  EXPECT_EQ(mask->holdRectTrans->rect().size(), (Vector2{200, 80}));
  EXPECT_EQ(XY(mask->btnClose->transform()->position()), (Vector2{300, 780}));
  EXPECT_EQ(engine::RectOf(mask->btnClose.get())->rect().size(), (Vector2{200, 80}));
  EXPECT_EQ(XY(mask->gojHand->transform()->position()), (Vector2{380, 780}));
  EXPECT_NE(scenario.Dump().find("[tutorial step 1]"), std::string::npos);

  // The target itself is covered: the tap lands on the close button over it.
  const engine::test::TapOutcome tap = scenario.Tap("Target");
  EXPECT_TRUE(tap.covered);
  EXPECT_NE(tap.hit.find("BtnClose"), std::string::npos);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(destroyed, 1);
  EXPECT_TRUE(Done(1));
  scenario.Tap("300,780");  // while the mask fades out
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(destroyed, 1);

  harness_.Advance(0.5);
  EXPECT_EQ(Open<TutorialUIMask>(), nullptr);
  scenario.Tap("Target");  // the screen takes taps again
  EXPECT_EQ(clicks, 2);
}

TEST_F(TutorialOverlayTest, ATapOutsideTheFramePlaysTheZoomOnceAndCompletesNothing) {
  struct Case {
    const char* name;
    Vector2 size;
    float startScale;
  };
  // Target centre (300, 780) at scale factor 1. Wide: d = 300 is left of the middle, so
  // d = 1920 - 300 = 1620, scale 3 x 1620 / 200 = 24.3. Tall: d = 780 (above the middle), scale
  // 3 x 780 / 200 = 11.7. Empty: nothing to divide by, the frame keeps its size.
  const Case cases[] = {{"wide", {200, 80}, 24.3f}, {"tall", {80, 200}, 11.7f}, {"empty", {0, 0}, 1.0f}};
  harness_.SetTimeScale(0);  // a paused battle: the overlays run on unscaled time
  int step = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int clicks = 0;
    auto* target = MakeButton(std::string("Target-") + c.name, {300, 780}, c.size, &clicks);
    Focus(step, target);
    Settle();
    auto* mask = Open<TutorialUIMask>();
    ASSERT_NE(mask, nullptr);

    input.PointerClick({1800, 100});
    EXPECT_NEAR(mask->gojHold->transform()->localScale().x, c.startScale, 1e-3);
    EXPECT_NEAR(mask->imageDimed->color().a, kZoomAlpha, 1e-6);
    EXPECT_FALSE(mask->buttonBg->enabled());
    harness_.Advance(0.2);
    const float midway = mask->gojHold->transform()->localScale().x;
    input.PointerClick({1800, 100});  // ignored while zooming: the zoom does not start again
    EXPECT_LE(mask->gojHold->transform()->localScale().x, midway);

    // Back at its size after 0.5 s: the background takes taps again, and only then the dimming
    // fades, over 0.3 s.
    ASSERT_TRUE(harness_.RunUntil([&] { return mask->buttonBg->enabled(); }, 0.35));
    EXPECT_FLOAT_EQ(mask->gojHold->transform()->localScale().x, 1);
    EXPECT_NEAR(mask->imageDimed->color().a, kZoomAlpha, 1e-6);
    harness_.Advance(0.32);
    EXPECT_FLOAT_EQ(mask->imageDimed->color().a, 0);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(Done(step));

    Tutorials().ForceCompleteTutorialUIMask(step);
    EXPECT_EQ(clicks, 1);  // closing from outside counts as the player's tap
    harness_.Advance(0.5);
    ++step;
  }
}

TEST_F(TutorialOverlayTest, TheFrameFollowsAMovingTarget) {
  int clicks = 0;
  auto* target = MakeButton("Target", {300, 780}, {200, 80}, &clicks);
  Focus(1, target);
  Settle();
  auto* mask = Open<TutorialUIMask>();
  target->rectTransform()->SetAnchoredPosition(Vector2{1400, 300} - Vector2{960, 540});
  harness_.Frame();
  EXPECT_EQ(XY(mask->gojHold->transform()->position()), (Vector2{1400, 300}));
  EXPECT_EQ(XY(mask->btnClose->transform()->position()), (Vector2{1400, 300}));
  EXPECT_EQ(XY(mask->gojHand->transform()->position()), (Vector2{1480, 300}));
  input.PointerClick({300, 780});  // where it was: the background, no completion
  EXPECT_FALSE(Done(1));
  harness_.Advance(1.0);
  scenario.Tap("Target");
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(Done(1));
}

TEST_F(TutorialOverlayTest, AMaskWhoseTargetIsGoneClosesAndTheTutorialMovesOn) {
  struct Case {
    const char* name;
    bool destroy;
  };
  for (const Case& c : {Case{"destroyed", true}, Case{"deactivated", false}}) {
    SCOPED_TRACE(c.name);
    Tutorials().Reset();
    int clicks = 0;
    int nextClicks = 0;
    auto* target = MakeButton("Gone", {300, 780}, {200, 80}, &clicks);
    auto* next = MakeButton("Next", {1400, 300}, {200, 80}, &nextClicks);
    Focus(1, target);
    Focus(2, next);
    Settle();
    engine::Ref<engine::Button> ref(target);
    if (c.destroy) {
      engine::Destroy(target->gameObject());
    } else {
      target->gameObject()->SetActive(false);
    }
    harness_.RunFrames(2);
    // A destroyed target closes the step at once; a deactivated one only once it stays away.
    EXPECT_EQ(Done(1), c.destroy);
    if (!c.destroy) {
      harness_.Advance(TutorialUIMask::kTargetAwaySeconds + 0.1);
      EXPECT_TRUE(Done(1));
    }
    EXPECT_TRUE(Tutorials().CheckTutorialProgress_StepIsCurrent(2));
    Settle();
    // The next step's mask takes the screen; its frame completes it as usual.
    scenario.Tap("Next");
    EXPECT_EQ(nextClicks, 1);
    EXPECT_TRUE(Done(2));
    if (!c.destroy) {
      ref->gameObject()->SetActive(true);
      EXPECT_EQ(clicks, 0);  // no click reached the hidden button
      engine::Destroy(ref->gameObject());
    }
    engine::Destroy(next->gameObject());
    harness_.Advance(0.5);
  }
}

// A list being rebuilt or a panel toggled hides the target for a frame or two: the mask waits at
// its last place, and the player's tap there still completes the step (a key step used to be
// completed for good with the player having done nothing).
TEST_F(TutorialOverlayTest, ATargetHiddenForAMomentKeepsItsStep) {
  int clicks = 0;
  auto* target = MakeButton("Blink", {300, 780}, {200, 80}, &clicks);
  Focus(1, target);
  Settle();
  auto* mask = engine::FindObjectOfType<TutorialUIMask>();
  ASSERT_NE(mask, nullptr);
  const Vector2 placed = XY(mask->gojHand->transform()->position());
  target->gameObject()->SetActive(false);
  harness_.RunFrames(3);
  harness_.Advance(TutorialUIMask::kTargetAwaySeconds / 2);
  EXPECT_FALSE(Done(1));
  EXPECT_EQ(XY(mask->gojHand->transform()->position()), placed);
  target->gameObject()->SetActive(true);
  // Away again, as long as before: the wait starts over.
  harness_.RunFrames(2);
  target->gameObject()->SetActive(false);
  harness_.Advance(TutorialUIMask::kTargetAwaySeconds / 2);
  target->gameObject()->SetActive(true);
  harness_.RunFrames(2);
  EXPECT_FALSE(Done(1));
  harness_.Advance(1.0);
  scenario.Tap("Blink");
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(Done(1));
}

TEST_F(TutorialOverlayTest, TheCloseEventFiresOnceWhenTheButtonAndTheScreenBothClose) {
  int clicks = 0;
  int destroyed = 0;
  auto* target = MakeButton("Target", {300, 780}, {200, 80}, &clicks);
  Focus(1, target, &destroyed);
  Settle();
  Tutorials().ForceCompleteTutorialUIMask(1);
  scenario.Tap("300,780");
  Tutorials().ForceCompleteTutorialUIMask(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(Tutorials().TutorialInProgress->StepsCompleted(), (std::vector<int32_t>{1}));
}

TEST_F(TutorialOverlayTest, ATargetOnACameraCanvasGetsTheFrameWhereItShowsOnScreen) {
  engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->transform()->SetPosition({3, -2, 0});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  engine::Canvas* world = engine::CreateCanvas("CameraScreen", engine::RenderMode::ScreenSpaceCamera);
  world->SetWorldCamera(camera);
  world->SetPlaneDistance(50);
  int clicks = 0;
  auto* target = MakeButton<engine::Button>("Target", {960, 540}, {200, 80}, &clicks, world->transform());
  target->rectTransform()->SetAnchoredPosition({-500, 200});
  engine::Canvas::ForceUpdateCanvases();
  const Vector2 shown = engine::test::UiInput::ScreenCenterOf(target->rectTransform());

  Focus(1, target);
  Settle();
  auto* mask = Open<TutorialUIMask>();
  const Vector2 frame = XY(mask->gojHold->transform()->position());
  EXPECT_NEAR(frame.x, shown.x, 0.01);
  EXPECT_NEAR(frame.y, shown.y, 0.01);
  input.PointerClick(shown);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(Done(1));
}

TEST_F(TutorialOverlayTest, TheInstructionShowsTheStepMessageOrNothing) {
  int clicks = 0;
  auto* target = MakeButton("Target", {300, 780}, {200, 80}, &clicks);
  Focus(1, target);
  Settle();
  auto* mask = Open<TutorialUIMask>();
  EXPECT_TRUE(mask->gojInstruction->activeSelf());
  EXPECT_EQ(mask->textMessage->text(), "Do step 1.");

  // Flush in a bottom corner whatever its width.
  struct Case {
    float width;
    BaseTutorialUIMask::InstructionPlace place;
    Vector2 corner;   // the screen corner the panel's matching corner sits on
    int cornerIndex;  // bottom left 0, bottom right 3
  };
  for (const Case& c : {Case{1020, BaseTutorialUIMask::InstructionPlace::LeftBot, {0, 0}, 0},
                        Case{1320, BaseTutorialUIMask::InstructionPlace::RightBot, {1920, 0}, 3},
                        Case{700, BaseTutorialUIMask::InstructionPlace::LeftBot, {0, 0}, 0}}) {
    mask->SetInstructionSizeNPlace(c.width, c.place);
    const auto corners = engine::RectOf(mask->gojInstruction.get())->worldCorners();
    EXPECT_NEAR(corners[static_cast<size_t>(c.cornerIndex)].x, c.corner.x, 1e-3) << c.width;
    EXPECT_NEAR(corners[static_cast<size_t>(c.cornerIndex)].y, c.corner.y, 1e-3) << c.width;
    EXPECT_FLOAT_EQ(corners[3].x - corners[0].x, c.width);
  }
  scenario.Tap("Target");

  // Step 2 has no message: no instruction panel.
  Focus(2, target);
  Settle();
  EXPECT_FALSE(Open<TutorialUIMask>()->gojInstruction->activeSelf());
  scenario.Tap("Target");
  EXPECT_EQ(clicks, 2);
}

// --- The text panels ---

TEST_F(TutorialOverlayTest, ATextPanelShowsTheMessageAndItsButtonCompletesTheStep) {
  int behind = 0;
  MakeButton("Behind", {300, 780}, {200, 80}, &behind);
  for (int step : {2, 3}) {
    Custom(step, tut::kTutorialUIMask2Address);
    Settle();
    auto* panel = Open<TutorialUIMask2>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->textMessage->text(), step == 2 ? "" : "Do step 3.");
    scenario.Tap("Behind");  // the panel's dimming takes it
    EXPECT_FALSE(Done(step));
    scenario.Tap("BtnClose");
    EXPECT_TRUE(Done(step));
    harness_.Advance(0.5);
  }
  EXPECT_EQ(behind, 0);
}

TEST_F(TutorialOverlayTest, TheAvatarPanelSlidesInAndGivesBackItsPicture) {
  engine::AssetCatalog::OverrideSprite("Test/Instructor.png", engine::Sprite{"Instructor"});
  Custom(3, tut::kTutorialUIMask3Address);
  harness_.RunFrames(2);
  auto* panel = Open<TutorialUIMask3>();
  ASSERT_NE(panel, nullptr);
  panel->LoadAvatar("Test/Instructor.png");
  panel->LoadAvatar("Test/Instructor.png");  // a second load gives back the first
  EXPECT_EQ(engine::AssetCatalog::OutstandingHandles("Test/Instructor.png"), 1);
  // Authored on the left at x = 760: it starts 70 units to the right, invisible, and slides back.
  EXPECT_GT(panel->gojPanel->transform()->position().x, 760.0f);
  harness_.Advance(0.6);
  EXPECT_FLOAT_EQ(panel->gojPanel->transform()->position().x, 760.0f);
  EXPECT_FLOAT_EQ(panel->canvasGroup->alpha(), 1.0f);
  EXPECT_EQ(panel->imageAvatar->spriteName(), "Instructor");
  EXPECT_EQ(panel->textMessage->text(), "Do step 3.");
  scenario.Tap("BtnClose");
  EXPECT_TRUE(Done(3));
}

// --- The drag guide ---

using Assets::Scripts::GUI::TutorialMask::ITutDropHandler;
using Assets::Scripts::GUI::TutorialMask::ITutPointerUpHandler;
using Assets::Scripts::GUI::TutorialMask::TutorialUILineRenderer;

// A host that hears every gesture the guide forwards; a drop near the destination completes the
// step, as the pedestals of the battle do.
class DragHost : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler,
                 public ITutPointerUpHandler,
                 public ITutDropHandler {
 public:
  void OnPointerDown(engine::PointerEventData&) override { heard.push_back("down"); }
  void OnBeginDrag(engine::PointerEventData&) override { heard.push_back("begin"); }
  void OnDrag(engine::PointerEventData&) override {
    if (heard.empty() || heard.back() != "drag") heard.push_back("drag");
  }
  void OnEndDrag(engine::PointerEventData&) override { heard.push_back("end"); }
  void OnPointerUp(engine::PointerEventData&, bool near) override { heard.push_back(near ? "up near" : "up far"); }
  void OnDrop(engine::PointerEventData&, bool near) override {
    heard.push_back(near ? "drop near" : "drop far");
    if (near) Palvex::GameData::LocalDataManager::Instance()->TutorialManager.ForceCompleteTutorialUIMask(5);
  }
  std::vector<std::string> heard;
};

class PlainDropHost : public engine::Component, public engine::IDropHandler {
 public:
  void OnDrop(engine::PointerEventData&) override { ++drops; }
  int drops = 0;
};

class SilentHost : public engine::Component {};

using Heard = std::vector<std::string>;

class DragGuideTest : public TutorialOverlayTest {
 public:
  static constexpr Vector2 kSource{400, 300};
  static constexpr Vector2 kDestination{1400, 600};

  void SetUp() override {
    TutorialOverlayTest::SetUp();
    int unused = 0;
    heroFrame = MakeButton<engine::Button>("HeroFrame", kSource, {150, 150}, &unused)->gameObject();
    engine::GameObject* hosts = engine::GameObject::Create("Hosts");
    host = hosts->AddComponent<DragHost>();
    plain = hosts->AddComponent<PlainDropHost>();
    silent = hosts->AddComponent<SilentHost>();
  }
  // Step 5 with the guide from the hero frame to the destination, set up when it shows.
  TutorialUIDrag* OpenGuide(std::vector<engine::Component*> hosts) {
    Custom(5, tut::kTutorialUIDragAddress, [this, hosts](int32_t, int32_t, PopupUICtrl* popup) {
      popup->ContentGO()->GetComponent<TutorialUIDrag>()->Init(hosts, heroFrame, kSource, kDestination, {150, 150},
                                                               {200, 200}, {0, 0});
    });
    Settle();
    return Open<TutorialUIDrag>();
  }

  engine::GameObject* heroFrame = nullptr;
  DragHost* host = nullptr;
  PlainDropHost* plain = nullptr;
  SilentHost* silent = nullptr;
};

TEST_F(DragGuideTest, TheGuideMarksSourceAndDestinationAndIsTheOnlyDimming) {
  TutorialUIDrag* guide = OpenGuide({host});
  ASSERT_NE(guide, nullptr);
  EXPECT_FALSE(Kordan::Popup::PopupManager::Instance()->Popups().front()->GojBgOverlay()->activeSelf());
  EXPECT_TRUE(guide->gojHand->activeSelf());
  EXPECT_EQ(XY(guide->gojHold->transform()->position()), kSource);
  EXPECT_EQ(engine::RectOf(guide->gojHold.get())->rect().size(), (Vector2{150, 150}));
  EXPECT_EQ(XY(guide->imgDestination->transform()->position()), kDestination);
  EXPECT_EQ(guide->imgDestination->rectTransform()->rect().size(), (Vector2{200, 200}));
  EXPECT_TRUE(guide->tutorialUILineRenderer->Initialized);
  EXPECT_EQ(guide->tutorialUILineRenderer->sizeOfSource, 150);
  Tutorials().ForceCompleteTutorialUIMask(5);
}

TEST_F(DragGuideTest, ADropNearTheDestinationIsAcceptedByTheHostAndOneFarIsNot) {
  TutorialUIDrag* guide = OpenGuide({host});
  struct Case {
    float distance;  // pixels right of the destination, scale factor 1: near within sqrt(8000) = 89.44
    bool near;
  };
  for (const Case& c : {Case{90, false}, Case{80, true}}) {
    SCOPED_TRACE(c.distance);
    host->heard.clear();
    scenario.Drag("HeroFrame", std::to_string(static_cast<int>(kDestination.x + c.distance)) + "," +
                                   std::to_string(static_cast<int>(kDestination.y)));
    const std::string where = c.near ? "near" : "far";
    EXPECT_EQ(host->heard, (Heard{"down", "begin", "drag", "up " + where, "drop " + where, "end"}));
    EXPECT_EQ(Done(5), c.near);
    if (!c.near) {
      EXPECT_FALSE(guide->IsDrag);
      EXPECT_FALSE(guide->IsCloseRaised());     // the guide waits for another try
      EXPECT_TRUE(guide->buttonBg->enabled());  // a drag is no tap on the background
    }
  }
}

TEST_F(DragGuideTest, APressOutsideTheSourceForwardsNothingAndABackgroundTapZooms) {
  TutorialUIDrag* guide = OpenGuide({host});
  input.Drag({800, 900}, kDestination, 10);
  EXPECT_TRUE(host->heard.empty());
  EXPECT_TRUE(guide->buttonBg->enabled());

  input.PointerClick({1800, 1000});
  EXPECT_FALSE(guide->buttonBg->enabled());
  EXPECT_NEAR(guide->imageDimed->color().a, kZoomAlpha, 1e-6);
  // Frame 150 x 150 at (400, 300): d = 300 is below the middle, so d = 1080 - 300 = 780, and the
  // frame starts at 3 x 780 / 150 = 15.6.
  EXPECT_NEAR(guide->gojHold->transform()->localScale().x, 15.6f, 1e-3);
  EXPECT_TRUE(host->heard.empty());
  harness_.Advance(1.0);
  EXPECT_TRUE(guide->buttonBg->enabled());
  Tutorials().ForceCompleteTutorialUIMask(5);
}

TEST_F(DragGuideTest, TheFirstHostWithAFormOfTheEventGetsIt) {
  struct Case {
    const char* name;
    std::vector<engine::Component*> hosts;
    int plainDrops;
    Heard heard;
  };
  const Case cases[] = {
      {"a plain drop handler first", {plain, host}, 1, {"down", "begin", "drag", "up near", "end"}},
      {"a host without one first", {silent, host}, 0, {"down", "begin", "drag", "up near", "drop near", "end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host->heard.clear();
    plain->drops = 0;
    Tutorials().Reset();
    OpenGuide(c.hosts);
    input.Drag(kSource, kDestination, 10);
    EXPECT_EQ(plain->drops, c.plainDrops);
    EXPECT_EQ(host->heard, c.heard);
    Tutorials().ForceCompleteTutorialUIMask(5);
    harness_.Advance(0.5);
  }
}

// The arrow's mesh, computed by hand. Source (100, 100) with a mark of 60, destination (500, 100)
// with a mark of 90, canvas scale 1, the graphic at (960, 540): the arrow starts 60 / 1.5 = 40
// right of the source, at (140, 100), and ends 90 / 1.5 = 60 left of the destination, at (440,
// 100); it points along +x, so its normal is (0, -1); the shaft is 30 / x scale wide, the head 20
// wider on each side and 40 long. Vertices are relative to the graphic: minus (960, 540).
TEST(TutorialArrowTest, TheMeshIsTheShaftAndTheHeadBetweenTheMarks) {
  engine::test::Harness harness;
  struct Case {
    const char* name;
    float scaleX;
    Vector2 source;
    Vector2 destination;
    std::vector<Vector2> vertices;  // empty: nothing drawn
  };
  const Case cases[] = {
      {"scale 1",
       1,
       {100, 100},
       {500, 100},
       {{-820, -455}, {-820, -425}, {-520, -425}, {-520, -455}, {-520, -405}, {-520, -475}, {-480, -440}}},
      {"x scale 2: a shaft half as wide in its own units",
       2,
       {100, 100},
       {500, 100},
       {{-820, -447.5f},
        {-820, -432.5f},
        {-520, -432.5f},
        {-520, -447.5f},
        {-520, -412.5f},
        {-520, -467.5f},
        {-480, -440}}},
      {"x scale 0: nothing to draw", 0, {100, 100}, {500, 100}, {}},
      // The ends meet: every direction is zero, the arrow collapses onto (300, 300) with a vertical
      // normal (atan2(0, 0) = 0), and nothing divides by zero.
      {"the ends meet",
       1,
       {300, 300},
       {300, 300},
       {{-660, -225}, {-660, -255}, {-660, -255}, {-660, -225}, {-660, -275}, {-660, -205}, {-660, -240}}},
  };
  engine::Canvas* canvas = engine::CreateCanvas("Screen");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* arrow = engine::CreateUIObjectWith<TutorialUILineRenderer>("Arrow", canvas->transform());
    arrow->SetColor(engine::Color::FromBytes(255, 214, 64, 200));
    engine::Canvas::ForceUpdateCanvases();
    arrow->Rebuild();
    EXPECT_TRUE(arrow->mesh().vertices.empty());  // not set up yet
    arrow->transform()->SetLocalScale({c.scaleX, 1, 1});
    arrow->Init(c.source, c.destination, 60, 90);
    arrow->Rebuild();
    const auto& mesh = arrow->mesh();
    ASSERT_EQ(mesh.vertices.size(), c.vertices.size());
    for (size_t i = 0; i < c.vertices.size(); ++i) {
      EXPECT_NEAR(mesh.vertices[i].position.x, c.vertices[i].x, 1e-3) << i;
      EXPECT_NEAR(mesh.vertices[i].position.y, c.vertices[i].y, 1e-3) << i;
      EXPECT_EQ(mesh.vertices[i].position.z, 0);
      EXPECT_EQ(mesh.vertices[i].color, arrow->color());
      EXPECT_EQ(mesh.vertices[i].uv0, (Vector2{0, 0}));
    }
    if (!c.vertices.empty()) EXPECT_EQ(mesh.indices, (std::vector<int>{0, 1, 2, 0, 2, 3, 4, 5, 6}));
    engine::DestroyImmediate(arrow->gameObject());
  }
}

}  // namespace
}  // namespace gamedata_test
