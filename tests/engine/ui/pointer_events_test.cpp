/*
 * Simulated pointer input is driven through canvases, and the checks cover which objects receive
 * press, click, drag, drop and hover events, and in what order. Recording components append
 * "name:event" strings to one shared log, so the log shows how calls to several objects
 * interleave, while a click counter shows whether the button's listeners ran. A typical test adds
 * objects under the fixture's canvas, presses, moves and releases at screen positions, then
 * compares the log, the counter or the selection state. Local positions start at the canvas centre
 * and screen positions at the bottom-left corner of an 800 x 600 screen, so local {-200, 0} is
 * screen {200, 300}. Counters keep running within a test, so later expectations include earlier
 * clicks.
 */
#include <string>
#include <vector>

#include "tests/engine/ui/ui_fixture.h"

namespace engine::uitest {
namespace {

// Records the press events it receives, tagged with its object's name.
class Recorder : public UIBehaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  // The vector is borrowed and must outlive the events sent here; recorders given the same one
  // write their entries in call order.
  explicit Recorder(std::vector<std::string>* log) : log_(log) {}
  void OnPointerDown(PointerEventData&) override { Add("down"); }
  void OnPointerUp(PointerEventData&) override { Add("up"); }
  void OnPointerClick(PointerEventData&) override { Add("click"); }

 protected:
  // The name is read when the event arrives, so an object called "Button" logs "Button:down".
  void Add(const std::string& what) { log_->push_back(name() + ":" + what); }

 private:
  std::vector<std::string>* log_;
};

// Records drags and drops as well.
class DragRecorder : public Recorder,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler {
 public:
  using Recorder::Recorder;
  void OnBeginDrag(PointerEventData& e) override {
    Add("begin");
    // Kept as a bare pointer for comparing identities after the drag; it is not dereferenced.
    pressAtBegin = e.pointerPress.get();
  }
  void OnDrag(PointerEventData& e) override {
    Add("drag");
    // Summed over all drag events, so the total shows whether any part of the movement was lost,
    // including the step that started the drag.
    dragDelta += e.delta;
  }
  void OnEndDrag(PointerEventData&) override { Add("end"); }
  void OnDrop(PointerEventData& e) override {
    Add("drop");
    droppedFrom = e.pointerDrag.get();
    // This is the object the pointer hit, which can be a child of the one handling the drop.
    dropOver = e.pointerCurrentRaycast.gameObject.get();
  }
  Vector2 dragDelta;
  GameObject* pressAtBegin = nullptr;
  GameObject* droppedFrom = nullptr;
  GameObject* dropOver = nullptr;
};

// Handles drags only (a list the pointer may scroll).
class DragOnly : public UIBehaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  // Without press or click handlers here, a press on a child button belongs to that button until a
  // drag begins.
  explicit DragOnly(std::vector<std::string>* log) : log_(log) {}
  void OnBeginDrag(PointerEventData&) override { log_->push_back(name() + ":begin"); }
  void OnDrag(PointerEventData&) override { log_->push_back(name() + ":drag"); }
  void OnEndDrag(PointerEventData&) override { log_->push_back(name() + ":end"); }

 private:
  std::vector<std::string>* log_;
};

// One canvas with one button left of the centre. The button's listener counts into the fixture, so
// a test that destroys the button must add a listener to its replacement to keep counting.
class PointerEvents : public UiFixture {
 protected:
  PointerEvents() {
    canvas = MakeCanvas("Canvas");
    button = MakeButton("Button", canvas->transform(), {-200, 0});
    button->onClick.AddListener([this] { ++clicks; });
  }
  // Holds only while the button stands at local {-200, 0}: 400 - 200 = 200 across and 300 up.
  Vector2 ButtonCentre() const { return {200, 300}; }

  Canvas* canvas;
  Button* button;
  int clicks = 0;
  std::vector<std::string> log;
};

// The click helpers return the object that was hit, not the one that handled the click, which is
// why the label is returned below while the button's counter rises.
TEST_F(PointerEvents, ClickReachesTheButtonUnderTheFinger) {
  EXPECT_EQ(input.Click(button), button->gameObject());
  EXPECT_EQ(clicks, 1);
  // The right half of the canvas is empty, so the counter must stay as it was.
  input.PointerClick({600, 300});
  EXPECT_EQ(clicks, 1);
  // A label over the button takes the hit; the click goes up to the button.
  auto* label = CreateUIObjectWith<Text>("Label", button->transform());
  // Stretched over the whole button, the label is sure to lie under the button's centre.
  label->rectTransform()->StretchToParent();
  EXPECT_EQ(input.PointerClick(ButtonCentre()), label->gameObject());
  EXPECT_EQ(clicks, 2);
}

TEST_F(PointerEvents, FullScreenBlockerInFrontStopsTheClick) {
  Canvas* blockerCanvas = MakeCanvas("BlockerCanvas", 100);
  Image* blocker = MakeFullScreen("Blocker", blockerCanvas->transform());
  // The blocker has no click handler, yet being hit first is enough to keep the click from the
  // button behind it.
  EXPECT_EQ(input.Click(button), blocker->gameObject());
  EXPECT_EQ(clicks, 0);

  blocker->gameObject()->SetActive(false);
  input.Click(button);
  EXPECT_EQ(clicks, 1);

  // A blocker behind the button (lower sorting order) does not stop it.
  blocker->gameObject()->SetActive(true);
  blockerCanvas->SetSortingOrder(-1);
  input.Click(button);
  EXPECT_EQ(clicks, 2);

  // A popup in front whose background lets hits through (no raycast target) does not block either.
  blockerCanvas->SetSortingOrder(100);
  // The order goes back to 100 first; at -1 the click would get through whatever the raycast flag
  // said.
  blocker->SetRaycastTarget(false);
  input.Click(button);
  EXPECT_EQ(clicks, 3);
}

// Covers several separate ways to stop a click: the button's own flag, a canvas group above it and
// a disabled component. The first two swallow the click, the last passes it upwards.
TEST_F(PointerEvents, ButtonThatCannotBeUsedRunsNoListener) {
  button->SetInteractable(false);
  input.Click(button);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Disabled);
  EXPECT_EQ(button->targetGraphic()->rendererColor(), button->colors().disabledColor);
  button->SetInteractable(true);  // the pointer still rests on it
  // No pointer movement happens in between, so setting the flag must itself work out the new state
  // and colour.
  EXPECT_EQ(button->targetGraphic()->rendererColor(), button->colors().highlightedColor);
  input.Press(ButtonCentre());
  EXPECT_EQ(button->targetGraphic()->rendererColor(), button->colors().pressedColor);
  // Leaving before the release avoids a click, so the counter is still 0 for the group checks.
  input.MoveTo({600, 300});
  input.Release();
  EXPECT_EQ(clicks, 0);

  auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
  // The button's own flag is still true here; the group on the canvas is enough to turn it off.
  group->SetInteractable(false);
  input.Click(button);
  EXPECT_EQ(clicks, 0);
  // A group that ignores its parents lets its own flag decide.
  auto* own = button->gameObject()->AddComponent<CanvasGroup>();
  own->SetIgnoreParentGroups(true);
  input.Click(button);
  EXPECT_EQ(clicks, 1);
  // Both groups return to letting the click through, so the next part depends on the component's
  // enabled state alone.
  own->SetIgnoreParentGroups(false);
  group->SetInteractable(true);

  // A disabled button component receives nothing; the click goes to the nearest handler above.
  auto* parentButton = button->transform()->parent()->gameObject()->AddComponent<Button>();
  int parentClicks = 0;
  parentButton->onClick.AddListener([&] { ++parentClicks; });
  button->SetEnabled(false);
  input.Click(button);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(parentClicks, 1);
  button->SetEnabled(true);
  // Once enabled again, the nearer button takes the click and the parent's count stays at 1.
  input.Click(button);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(parentClicks, 1);
}

// The release goes to the object that was pressed, wherever the pointer is by then; a click also
// needs the pointer to be back over that object.
TEST_F(PointerEvents, ReleaseAwayFromThePressedObjectGivesPointerUpButNoClick) {
  button->gameObject()->AddComponent<Recorder>(&log);
  Image* other = MakeImage("Other", canvas->transform(), {200, 0});
  other->gameObject()->AddComponent<Recorder>(&log);

  input.Press(ButtonCentre());
  input.MoveTo({600, 300});  // no drag handler: no drag
  input.Release();
  EXPECT_EQ(clicks, 0);
  // "Other" has a recorder under the release point but logs nothing, because it was not the object
  // pressed.
  EXPECT_EQ(log, (std::vector<std::string>{"Button:down", "Button:up"}));

  // Back over the button before the release: a click.
  log.clear();
  input.Press(ButtonCentre());
  input.MoveTo({600, 300});
  input.MoveTo(ButtonCentre());
  input.Release();
  // Leaving and returning does not cancel the press, and the up event comes before the click.
  EXPECT_EQ(log, (std::vector<std::string>{"Button:down", "Button:up", "Button:click"}));
  EXPECT_EQ(clicks, 1);
}

// Presses and drops land on images, while the handlers sit on their parents, so each event has to
// climb one level.
TEST_F(PointerEvents, DragAndDropGoToTheNearestHandlersAbove) {
  // A drag source (its handler on the frame's parent) and a drop zone (its handler above the pad).
  GameObject* source = CreateUIObject("Source", canvas->transform());
  Place(source, {-200, -150}, {200, 100});
  auto* sourceRec = source->AddComponent<DragRecorder>(&log);
  // The source object has no graphic of its own; this image gives the pointer something to hit at
  // screen {200, 150}.
  Image* frame = MakeImage("Frame", source->transform(), {}, {80, 80});
  GameObject* zone = CreateUIObject("Zone", canvas->transform());
  Place(zone, {200, -150}, {200, 100});
  auto* zoneRec = zone->AddComponent<DragRecorder>(&log);
  Image* pad = MakeImage("Pad", zone->transform(), {}, {80, 80});

  input.Press({200, 150});
  // Two moves of four steps cover 400 units in eight steps of 50.
  input.MoveTo({400, 150}, 4);
  input.MoveTo({600, 150}, 4);
  input.Release();

  std::vector<std::string> expected{"Source:down", "Source:begin"};
  // The step that begins the drag also sends a drag event, so eight steps give eight entries and 8
  // * 50 = 400 of summed delta.
  for (int i = 0; i < 8; ++i) expected.push_back("Source:drag");
  // At the release the source gets its up event first, then the zone gets the drop, and the end of
  // the drag comes last.
  expected.insert(expected.end(), {"Source:up", "Zone:drop", "Source:end"});
  EXPECT_EQ(log, expected);
  ExpectNear(sourceRec->dragDelta, {400, 0});
  EXPECT_EQ(sourceRec->pressAtBegin, source);
  EXPECT_EQ(zoneRec->droppedFrom, source);
  EXPECT_EQ(zoneRec->dropOver, pad->gameObject());
  (void)frame;

  // A drop over nothing still ends the drag.
  log.clear();
  input.Press({200, 150});
  // Nothing lies at {400, 450}: the button is around {200, 300} and the zone around {600, 150}.
  input.MoveTo({400, 450}, 3);
  input.Release();
  EXPECT_EQ(log.back(), "Source:end");
  EXPECT_EQ(std::count(log.begin(), log.end(), "Zone:drop"), 0);
}

TEST_F(PointerEvents, DraggingPastTheThresholdTakesThePressFromAButton) {
  // The button sits in a list that scrolls by dragging.
  GameObject* list = CreateUIObject("List", canvas->transform());
  RectOf(list)->StretchToParent();
  list->AddComponent<DragOnly>(&log);
  // Keeping the world position leaves the button at the same screen point, so ButtonCentre() stays
  // right under the new parent.
  button->transform()->SetParent(list->transform(), true);
  button->gameObject()->AddComponent<Recorder>(&log);

  // A small wobble stays a click.
  input.Press(ButtonCentre());
  // Six units stay below the drag threshold, so the list hears nothing and the button gets its
  // click.
  input.MoveTo(ButtonCentre() + Vector2{6, 0});
  input.Release();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"Button:down", "Button:up", "Button:click"}));

  log.clear();
  input.Press(ButtonCentre());
  // Two steps of 20 pass the threshold. The list begins its drag, the button then gets an early up
  // event before the first drag entry, and the release brings no click.
  input.MoveTo(ButtonCentre() + Vector2{0, 40}, 2);
  input.Release();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"Button:down", "List:begin", "Button:up", "List:drag", "List:drag",
                                           "List:end"}));
  // The button is no longer pressed, but losing the press to the list does not take the selection
  // from it.
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Selected);
}

// A game button that decides itself whether the standard click handling runs.
class GatedButton : public Button {
 public:
  // Counts before checking the gate, so `seen` tells that the event arrived even when the base
  // class, which runs the listeners, is not called.
  void OnPointerClick(PointerEventData& e) override {
    ++seen;
    if (open) Button::OnPointerClick(e);
  }
  int seen = 0;
  bool open = false;
};

TEST_F(PointerEvents, GameButtonsOverrideTheClickHandler) {
  auto* gated = MakeButton<GatedButton>("Gated", canvas->transform(), {200, 0});
  int gatedClicks = 0;
  gated->onClick.AddListener([&] { ++gatedClicks; });
  input.Click(gated);
  EXPECT_EQ(gated->seen, 1);
  // With the gate closed the handler ran once, but the listeners did not.
  EXPECT_EQ(gatedClicks, 0);
  gated->open = true;
  input.Click(gated);
  EXPECT_EQ(gatedClicks, 1);
  // The handler runs for a non-interactable button too; the standard handling then does nothing.
  gated->SetInteractable(false);
  input.Click(gated);
  // Three deliveries in all: gate closed, gate open, and not interactable. Just the second reached
  // the listener.
  EXPECT_EQ(gated->seen, 3);
  EXPECT_EQ(gatedClicks, 1);
}

// Calls handlers directly without a raycast, so the position in the event data plays no part.
// Execute tries the given object alone and reports whether anything handled the event;
// ExecuteHierarchy climbs and returns the object that did.
TEST_F(PointerEvents, SyntheticClickSentToAnObject) {
  PointerEventData data(EventSystem::current());
  EXPECT_TRUE(ExecuteEvents::Execute(button->gameObject(), data, ExecuteEvents::pointerClickHandler));
  EXPECT_EQ(clicks, 1);
  // Sent to a child, nothing handles it; sent up the hierarchy, the button does.
  Image* icon = MakeImage("Icon", button->transform());
  EXPECT_FALSE(ExecuteEvents::Execute(icon->gameObject(), data, ExecuteEvents::pointerClickHandler));
  EXPECT_EQ(ExecuteEvents::ExecuteHierarchy(icon->gameObject(), data, ExecuteEvents::pointerClickHandler),
            button->gameObject());
  EXPECT_EQ(clicks, 2);
  button->SetEnabled(false);
  // A disabled component does not count as a handler, so the call reports false.
  EXPECT_FALSE(ExecuteEvents::Execute(button->gameObject(), data, ExecuteEvents::pointerClickHandler));
  EXPECT_EQ(clicks, 2);
}

class Throwing : public UIBehaviour, public IPointerClickHandler {
 public:
  void OnPointerClick(PointerEventData&) override { throw InvalidOperationException("click failed"); }
};

// An exception from one handler must be logged without keeping the next handler on the same object
// from running.
TEST_F(PointerEvents, FailingHandlerIsLoggedAndTheOthersStillRun) {
  // Taken before the button component is destroyed, since `button` must not be used afterwards.
  GameObject* g = button->gameObject();
  // The failing handler sits before the button on the same object.
  DestroyImmediate(button);
  g->AddComponent<Throwing>();
  auto* second = g->AddComponent<Button>();
  // The fixture's listener went with the old button, so the new one needs its own.
  second->onClick.AddListener([this] { ++clicks; });
  input.PointerClick(ButtonCentre());
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(harness.HasLog(LogType::Exception, "click failed"));
}

// The event system still has a press in progress when its object disappears; the move and the
// release must then skip the missing object.
TEST_F(PointerEvents, DestroyingThePressedObjectDuringThePressIsSafe) {
  button->onClick.RemoveAllListeners();
  button->gameObject()->AddComponent<Recorder>(&log);
  input.Press(ButtonCentre());
  DestroyImmediate(button->gameObject());
  input.MoveTo({250, 300});
  input.Release();
  // The log holds copied text, so it can be read after the object is gone; no up event follows the
  // down.
  EXPECT_EQ(log, (std::vector<std::string>{"Button:down"}));
  EXPECT_EQ(harness.CountLogs(LogType::Exception), 0);
}

class Hover : public UIBehaviour, public IPointerEnterHandler, public IPointerExitHandler {
 public:
  explicit Hover(std::vector<std::string>* log) : log_(log) {}
  void OnPointerEnter(PointerEventData&) override { log_->push_back(name() + ":enter"); }
  void OnPointerExit(PointerEventData&) override { log_->push_back(name() + ":exit"); }

 private:
  std::vector<std::string>* log_;
};

// The panel covers x 450 to 750 and y 150 to 450 on the screen, and the inner image x 575 to 625
// and y 275 to 325.
TEST_F(PointerEvents, EnterAndExitFollowThePointerAcrossTheHierarchy) {
  Image* panel = MakeImage("Panel", canvas->transform(), {200, 0}, {300, 300});
  panel->gameObject()->AddComponent<Hover>(&log);
  Image* inner = MakeImage("Inner", panel->transform(), {}, {50, 50});
  inner->gameObject()->AddComponent<Hover>(&log);
  input.MoveTo({520, 380});
  // Moving onto the child enters it without leaving the panel, because a parent counts as hovered
  // while the pointer is over its child.
  input.MoveTo({600, 300});
  input.MoveTo({530, 380});
  // Outside the panel altogether, so this time the panel gets its exit.
  input.MoveTo({100, 100});
  EXPECT_EQ(log, (std::vector<std::string>{"Panel:enter", "Inner:enter", "Inner:exit", "Panel:exit"}));
  EXPECT_TRUE(EventSystem::current()->pointerData().hovered.empty());
  // The button highlights while the pointer is over it.
  input.MoveTo(ButtonCentre());
  EXPECT_EQ(button->currentSelectionState(), Selectable::SelectionState::Highlighted);
  EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject());
}

// The camera is moved and turned to show that the canvas follows it: local {150, -100} still
// appears at screen {550, 200}, within a small rounding tolerance.
TEST_F(PointerEvents, ButtonOnACameraCanvasIsClickedThroughItsCamera) {
  auto* cam = GameObject::Create("Camera")->AddComponent<PlaceholderCamera>();
  cam->transform()->SetPosition({5, 2, -30});
  cam->transform()->SetEulerAngles({0, 20, 0});
  Canvas* popup = MakeCanvas("Popup", 1, RenderMode::ScreenSpaceCamera);
  popup->SetWorldCamera(cam);
  int popupClicks = 0;
  Button* ok = MakeButton("OK", popup->transform(), {150, -100});
  ok->onClick.AddListener([&] { ++popupClicks; });
  ExpectNear(test::UiInput::ScreenCenterOf(ok->rectTransform()), {550, 200}, 0.05f);
  EXPECT_EQ(input.Click(ok), ok->gameObject());
  EXPECT_EQ(popupClicks, 1);
  // The overlay canvas draws over the camera canvas.
  Image* cover = MakeFullScreen("Cover", canvas->transform());
  // The cover takes this click although the popup was given a sorting order of its own, so the
  // count stays at 1.
  input.Click(ok);
  EXPECT_EQ(popupClicks, 1);
  (void)cover;
}

// Mouse changes are held until the next frame. Down and up are each reported for a single frame,
// and the mouse also shows up as one touch.
TEST_F(PointerEvents, InputReportsPressAndReleaseForOneFrame) {
  Input::SetMousePosition({10, 20});
  Input::SetMouseButton(0, true);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));  // takes effect at the next frame
  harness.Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  ExpectNear(Vector2(Input::mousePosition()), {10, 20});
  // In the second frame the button is still held, but the press is no longer new.
  harness.Frame();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  Input::SetMouseButton(0, false);
  harness.Frame();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  // The touch is still listed in the frame of its release, with the phase Ended, and is gone one
  // frame later.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  harness.Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_THROW(Input::GetTouch(0), IndexOutOfRangeException);

  // A tap reported between two frames is seen whole in the next one: the button is clicked.
  Input::SetMousePosition(ButtonCentre());
  Input::SetMouseButton(0, true);
  // No frame runs between press and release, so both must be kept and reported together instead of
  // the later one replacing the earlier.
  Input::SetMouseButton(0, false);
  harness.Frame();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine::uitest
