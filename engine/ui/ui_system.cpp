/*
 * Runs the UI's two hooks in the frame and holds the pointer state behind Input. Reports from
 * SetMousePosition and SetMouseButton pile up as raw state until OnInputPhase turns them into the
 * state of one frame, places the canvases and lets the current event system process them.
 * UpdateCanvases later places again, runs layout and rebuilds dirty graphics. Component code
 * called on the way may destroy or disable other components, so the loops work on lists of Ref and
 * test each entry just before using it.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <exception>

#include "engine/base/exceptions.h"
#include "engine/core/application.h"
#include "engine/core/internal/guarded.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input.h"
#include "engine/ui/layout.h"

namespace engine {
namespace detail {

namespace {

// Counts the transform itself, so a root has depth 1 and null has 0.
int HierarchyDepth(const Transform* t) {
  int d = 0;
  for (; t; t = t->parent()) ++d;
  return d;
}

}  // namespace

UiSystem::UiSystem() {
  Engine& engine = Engine::Get();
  engine.AddPhaseHandler(PhaseSlots::UiPointerEvents, [this] { OnInputPhase(); });
  engine.AddPhaseHandler(PhaseSlots::UiLayout, [this] { UpdateCanvases(); });
}

// BeginFrame comes first so that the event system sees this frame's pointer, and placement comes
// before Process so that hits are tested against current canvases.
void UiSystem::OnInputPhase() {
  Input::BeginFrame();
  PlaceCanvases();
  if (EventSystem* es = EventSystem::current()) es->Process();
}

void UiSystem::PlaceCanvases() {
  // A list kept between calls (a call from within one makes its own).
  std::vector<Ref<Canvas>> list = std::move(placing_);
  // The copy keeps the loop valid when a placement adds or removes canvases.
  list.assign(canvases.begin(), canvases.end());
  for (auto& c : list) {
    if (c && c->isActiveAndEnabled()) Guarded([&] { c->UpdateRootPlacement(); });
  }
  list.clear();
  placing_ = std::move(list);
}

void UiSystem::RunLayout() {
  struct Item {
    Ref<LayoutController> controller;
    int depth;
    int order;
  };
  // Nothing runs when no controller needs to (and a pass that runs nothing changes nothing).
  if (std::none_of(layoutControllers.begin(), layoutControllers.end(), [](const LayoutController* c) {
        return c->IsAlive() && c->isActiveAndEnabled() && c->NeedsLayout();
      })) {
    return;
  }
  // Every active controller is listed, not just those that need layout now: an outer one may
  // change the rectangle of an inner one, which is asked again right before its turn.
  std::vector<Item> items;
  items.reserve(layoutControllers.size());
  for (LayoutController* c : layoutControllers) {
    if (c->IsAlive() && c->isActiveAndEnabled()) items.push_back({c, HierarchyDepth(c->transform()), c->layoutOrder()});
  }
  // Outer controllers run first and layoutOrder only breaks ties: depth 2 with order 5 runs before
  // depth 3 with order 0. Full ties keep their order in layoutControllers.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
  });
  for (auto& item : items) {
    LayoutController* c = item.controller.get();
    if (!c || !c->isActiveAndEnabled() || !c->NeedsLayout()) continue;
    // The version is taken before the run: the changes the run makes count for the next frame.
    c->laidOut_ = false;
    if (const RectTransform* rt = c->rectTransform()) c->laidOutVersion_ = rt->layoutVersion();
    Guarded([&] {
      c->ApplyLayout();
      // ApplyLayout may destroy its own controller, hence the test. If it throws, this line is not
      // reached and laidOut_ stays false.
      if (c->IsAlive()) c->laidOut_ = true;
    });
  }
}

void UiSystem::RebuildGraphics() {
  // The two lists trade places, so that neither has to grow again once it has room.
  std::vector<Ref<Graphic>> list = std::move(spareGraphics_);
  // Graphics that become dirty during the loop land in the emptied dirtyGraphics and wait for the
  // next rebuild.
  list.swap(dirtyGraphics);
  for (auto& g : list) {
    if (g && g->isActiveAndEnabled() && g->verticesDirty()) Guarded([&] { g->Rebuild(); });
  }
  list.clear();
  spareGraphics_ = std::move(list);
}

// Layout goes before the rebuild so that graphics it makes dirty get their meshes in the same
// pass.
void UiSystem::UpdateCanvases() {
  PlaceCanvases();
  RunLayout();
  RebuildGraphics();
}

}  // namespace detail

// ---------------------------------------------------------------------------------------------
// Input

namespace {
detail::PointerState& Pointer() { return detail::UiSystem::Get().pointer; }
bool ValidButton(int b) { return b >= 0 && b < 3; }
}  // namespace

Vector3 Input::mousePosition() {
  Vector2 p = Pointer().position;
  return {p.x, p.y, 0};
}

Vector2 Input::mouseDelta() { return Pointer().delta; }

// A press and release between two frames leaves held false but down true; it still counts as
// pressed for that one frame.
bool Input::GetMouseButton(int button) {
  if (!ValidButton(button)) return false;
  const auto& b = Pointer().buttons[button];
  return b.held || b.down;
}

bool Input::GetMouseButtonDown(int button) { return ValidButton(button) && Pointer().buttons[button].down; }

bool Input::GetMouseButtonUp(int button) { return ValidButton(button) && Pointer().buttons[button].up; }

// The left button stands in for a single touch, which still exists in the frame of its release so
// that its end can be read.
int Input::touchCount() {
  const auto& b = Pointer().buttons[0];
  return b.held || b.down || b.up ? 1 : 0;
}

Touch Input::GetTouch(int index) {
  if (index < 0 || index >= touchCount()) throw IndexOutOfRangeException("Index out of bounds.");
  const auto& p = Pointer();
  const auto& b = p.buttons[0];
  Touch t;
  t.position = p.position;
  t.deltaPosition = p.delta;
  if (b.down) {
    t.phase = TouchPhase::Began;
  } else if (b.up) {
    t.phase = TouchPhase::Ended;
  } else {
    t.phase = p.delta.sqrMagnitude() > 0 ? TouchPhase::Moved : TouchPhase::Stationary;
  }
  return t;
}

void Input::SetMousePosition(Vector2 position) {
  auto& p = Pointer();
  p.rawPosition = position;
  p.reported = true;
}

// Only changes are counted, so repeating the same state adds no press, though it still marks the
// pointer as reported.
void Input::SetMouseButton(int button, bool pressed) {
  if (!ValidButton(button)) return;
  auto& p = Pointer();
  auto& b = p.buttons[button];
  p.reported = true;
  if (b.raw == pressed) return;
  b.raw = pressed;
  if (pressed) {
    ++b.downs;
  } else {
    ++b.ups;
  }
}

// Many reports fold into one frame. Press, release, press gives downs 2 and ups 1, so down, up and
// held are all true. Moves from x = 0 to 10 and then 30 give one delta of 30.
void Input::BeginFrame() {
  auto& p = Pointer();
  Vector2 previous = p.position;
  p.position = p.rawPosition;
  p.delta = p.position - previous;
  p.changed = p.reported || p.delta.sqrMagnitude() > 0;
  p.reported = false;
  for (auto& b : p.buttons) {
    b.down = b.downs > 0;
    b.up = b.ups > 0;
    b.held = b.raw;
    b.downs = b.ups = 0;
    if (b.down || b.up) p.changed = true;
  }
}

}  // namespace engine
