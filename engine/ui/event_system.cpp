/*
 * Turns the pointer state kept in UiSystem into events on canvas objects. Process raycasts through
 * the enabled sorting canvases, sorts the hits front first and hands the frontmost object to the
 * press, hover, drag and release steps. Those steps share one PointerEventData that lives as long
 * as the event system, so it carries the pressed, dragged and hovered objects from one frame to
 * the next. Handlers may destroy objects at any step, so objects are held in Refs and lists are
 * copied before events go out.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/input.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {
// Measured from press to press, since ProcessPress stamps clickTime: presses on one object at 1.0,
// 1.2 and 1.6 s give click counts 1, 2 and 1.
constexpr float kDoubleClickSeconds = 0.3f;
}

GameObject* BaseEventData::selectedObject() const {
  return eventSystem_ && eventSystem_->IsAlive() ? eventSystem_->currentSelectedGameObject() : nullptr;
}

// ---------------------------------------------------------------------------------------------
// ExecuteEvents

PointerEventData& ExecuteEvents::ValidateEventData(BaseEventData& data) {
  // When this throws inside ExecuteEvents::Execute, the error is caught and logged for each
  // handler, and Execute still returns true because handlers were found.
  auto* pointer = dynamic_cast<PointerEventData*>(&data);
  if (!pointer) throw ArgumentException("Invalid type: BaseEventData passed to event expecting PointerEventData");
  return *pointer;
}

bool ExecuteEvents::ShouldSendToComponent(const Component* component) {
  // A component that is not a behaviour has no enabled state to test, so it receives events
  // whatever the state of its object.
  return component->IsBehaviour() ? component->isActiveAndEnabled() : true;
}

void ExecuteEvents::LogHandlerError(std::exception_ptr error) { Log::Exception(error); }

// ---------------------------------------------------------------------------------------------
// Event system

EventSystem::EventSystem() : pointer_(std::make_unique<PointerEventData>(this)) {}

EventSystem::~EventSystem() = default;

EventSystem* EventSystem::current() {
  auto& list = detail::UiSystem::Get().eventSystems;
  return list.empty() ? nullptr : list.back();
}

// Only reorders enabled systems; null or a system missing from the list changes nothing. With [A,
// B, C], making A current gives [B, C, A], and disabling A later falls back to C.
void EventSystem::SetCurrent(EventSystem* eventSystem) {
  auto& list = detail::UiSystem::Get().eventSystems;
  if (!eventSystem) return;
  auto it = std::find(list.begin(), list.end(), eventSystem);
  if (it == list.end()) return;
  list.erase(it);
  list.push_back(eventSystem);
}

void EventSystem::OnEnable() { detail::UiSystem::Get().eventSystems.push_back(this); }

void EventSystem::OnDisable() { detail::EraseValue(detail::UiSystem::Get().eventSystems, this); }

void EventSystem::SetSelectedGameObject(GameObject* selected) { selected_ = selected; }

namespace {

// INT_MIN ranks a canvas that is not an overlay behind overlays: an overlay of order 0 beats a
// camera canvas of order 50. Two camera canvases tie here and go on to the later tests.
int OverlayPriority(const Canvas* c) { return c->drawsAsOverlay() ? c->sortingOrder() : INT_MIN; }
int OverlayRenderOrder(const Canvas* c) { return c->drawsAsOverlay() ? c->rootCanvas()->renderOrder() : INT_MIN; }

// Front first.
bool HitInFront(const RaycastResult& a, const RaycastResult& b) {
  const Canvas* ca = a.module.get();
  const Canvas* cb = b.module.get();
  if (ca != cb) {
    ICanvasCamera* camA = a.eventCamera();
    ICanvasCamera* camB = b.eventCamera();
    // Depth decides only when both hits have a camera; an overlay has none, so a pair with an
    // overlay falls through to the overlay priorities.
    if (camA && camB && camA->depth() != camB->depth()) return camA->depth() > camB->depth();
    int pa = OverlayPriority(ca), pb = OverlayPriority(cb);
    if (pa != pb) return pa > pb;
    int ra = OverlayRenderOrder(ca), rb = OverlayRenderOrder(cb);
    if (ra != rb) return ra > rb;
  }
  if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
  // Depth counts only between hits under the same root canvas; across roots it is skipped and
  // distance decides.
  if (a.depth != b.depth && ca && cb && ca->rootCanvas() == cb->rootCanvas()) return a.depth > b.depth;
  if (a.distance != b.distance) return a.distance < b.distance;
  return a.index < b.index;
}

}  // namespace

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& raycastResults) const {
  raycastResults.clear();
  // Raycasts can run component filters, so the loop walks a copy; a canvas destroyed meanwhile
  // reads as null and is skipped.
  std::vector<Ref<Canvas>> canvases;
  for (Canvas* c : detail::UiSystem::Get().canvases) canvases.emplace_back(c);
  for (auto& c : canvases) {
    if (!c || !c->isActiveAndEnabled() || !c->isSortingCanvas()) continue;
    for (Component* comp : c->gameObject()->components()) {
      auto* raycaster = dynamic_cast<GraphicRaycaster*>(comp);
      if (raycaster && raycaster->IsAlive() && raycaster->isActiveAndEnabled()) {
        raycaster->Raycast(eventData, raycastResults);
        // One enabled raycaster per canvas is enough; a second would add the same hits again.
        break;
      }
    }
  }
  // Numbered before sorting, so the index keeps the order of discovery, which is the last
  // tie-breaker in HitInFront.
  for (size_t i = 0; i < raycastResults.size(); ++i) raycastResults[i].index = static_cast<float>(i);
  std::stable_sort(raycastResults.begin(), raycastResults.end(), HitInFront);
}

std::vector<Canvas*> EventSystem::CanvasesInRaycastOrder() {
  // One stand-in hit per canvas, ordered by the rules of real hits.
  std::vector<RaycastResult> stand;
  for (Canvas* c : detail::UiSystem::Get().canvases) {
    if (!c->IsAlive() || !c->isActiveAndEnabled() || !c->isSortingCanvas()) continue;
    RaycastResult r;
    r.module = c;
    r.sortingLayer = c->sortingLayerValue();
    r.sortingOrder = c->sortingOrder();
    // Overlays keep distance 0; for the others, z is how far the canvas position lies in front of
    // its camera.
    if (ICanvasCamera* cam = c->drawsAsOverlay() ? nullptr : c->eventCamera()) {
      r.distance = cam->WorldToScreenPoint(c->transform()->position()).z;
    }
    r.index = static_cast<float>(stand.size());
    stand.push_back(r);
  }
  std::stable_sort(stand.begin(), stand.end(), HitInFront);
  std::vector<Canvas*> out;
  for (const RaycastResult& r : stand) out.push_back(r.module.get());
  return out;
}

bool EventSystem::IsPointerOverGameObject() const { return static_cast<bool>(pointer_->pointerEnter); }

void EventSystem::Process() {
  detail::PointerState& ps = detail::UiSystem::Get().pointer;
  // The first call runs even without a change, so that an object already under a resting pointer
  // gets its enter event.
  if (started_ && !ps.changed) return;
  started_ = true;
  const detail::PointerButton& b = ps.buttons[0];
  PointerEventData& e = *pointer_;
  // Reset clears just the used flag; the press, drag and hover fields must survive to link this
  // frame with the last.
  e.Reset();
  e.position = ps.position;
  e.delta = ps.delta;
  e.button = InputButton::Left;
  e.scrollDelta = Vector2::zero();

  std::vector<RaycastResult> hits;
  RaycastAll(e, hits);
  e.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
  Ref<GameObject> current = e.pointerCurrentRaycast.gameObject;

  // A release and a new press between two frames: the release comes first.
  bool releaseFirst = b.up && b.down && b.held;
  // Up and down with the button still held means it was released and pressed again. Up and down
  // with the button not held is a quick tap, so there the press runs first and the release last.
  if (releaseFirst) ProcessRelease(e, current.get());
  if (b.down) ProcessPress(e, current.get());
  HandlePointerExitAndEnter(e, current.get());
  if (b.held || b.down) ProcessDrag(e);
  if (b.up && !releaseFirst) ProcessRelease(e, current.get());
}

void EventSystem::ProcessPress(PointerEventData& e, GameObject* current) {
  e.eligibleForClick = true;
  // ProcessDrag runs later in the same frame; a zero delta keeps the movement that led to the
  // press from starting a drag.
  e.delta = Vector2::zero();
  e.dragging = false;
  e.useDragThreshold = true;
  e.pressPosition = e.position;
  e.pointerPressRaycast = e.pointerCurrentRaycast;

  // Pressing elsewhere than on the selected object drops the selection.
  if (selected_) {
    // Pressing a child of the selected object keeps the selection, while pressing empty space
    // clears it. This comes before pointer-down, so a handler can still make a new selection.
    GameObject* pressedSelectable = nullptr;
    if (current) {
      if (auto* s = current->GetComponentInParent<Selectable>()) pressedSelectable = s->gameObject();
    }
    if (pressedSelectable != selected_.get()) selected_.Reset();
  }

  GameObject* pressed = ExecuteEvents::ExecuteHierarchy(current, e, ExecuteEvents::pointerDownHandler);
  // The click handler is only remembered here, for the match in ProcessRelease. If a child took
  // pointer-down and its parent handles clicks, the two differ at release and no click is sent.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);

  float now = Time::unscaledTime();
  if (pressed && pressed == e.lastPress.get()) {
    e.clickCount = now - e.clickTime < kDoubleClickSeconds ? e.clickCount + 1 : 1;
  } else {
    e.clickCount = 1;
  }
  e.clickTime = now;
  e.pointerPress = pressed;
  e.rawPointerPress = current;
  e.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(current);
  // Sent before any movement is tested, so a handler can clear useDragThreshold and have the drag
  // begin with the first move.
  if (e.pointerDrag) ExecuteEvents::Execute(e.pointerDrag.get(), e, ExecuteEvents::initializePotentialDrag);
}

void EventSystem::ProcessRelease(PointerEventData& e, GameObject* current) {
  ExecuteEvents::Execute(e.pointerPress.get(), e, ExecuteEvents::pointerUpHandler);
  GameObject* upHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
  if (e.pointerPress && e.pointerPress.get() == upHandler && e.eligibleForClick) {
    ExecuteEvents::Execute(e.pointerPress.get(), e, ExecuteEvents::pointerClickHandler);
  } else if (e.pointerDrag && e.dragging) {
    ExecuteEvents::ExecuteHierarchy(current, e, ExecuteEvents::dropHandler);
  }
  e.eligibleForClick = false;
  // Saved for the click count of the next press. After a drag that gave up the press this is null,
  // so counting restarts at 1.
  e.lastPress = e.pointerPress;
  e.pointerPress = nullptr;
  e.rawPointerPress = nullptr;
  // End-drag follows the drop, so drop handlers still see pointerDrag and dragging set.
  if (e.pointerDrag && e.dragging) ExecuteEvents::Execute(e.pointerDrag.get(), e, ExecuteEvents::endDragHandler);
  e.dragging = false;
  e.pointerDrag = nullptr;
  // A release handled before this frame's hover step can find an outdated pointerEnter. Passing
  // null first sends exit to everything hovered, then the whole new chain is entered afresh.
  if (current != e.pointerEnter.get()) {
    HandlePointerExitAndEnter(e, nullptr);
    HandlePointerExitAndEnter(e, current);
  }
}

void EventSystem::ProcessDrag(PointerEventData& e) {
  if (!e.IsPointerMoving() || !e.pointerDrag) return;
  if (!e.dragging) {
    float threshold = static_cast<float>(pixelDragThreshold_);
    // Squares are compared to avoid a root. With a threshold of 10, a move from (100, 100) to
    // (106, 108) gives 36 + 64 = 100 and starts the drag.
    bool start = !e.useDragThreshold || (e.pressPosition - e.position).sqrMagnitude() >= threshold * threshold;
    if (start) {
      ExecuteEvents::Execute(e.pointerDrag.get(), e, ExecuteEvents::beginDragHandler);
      e.dragging = true;
    }
  }
  if (!e.dragging) return;
  // An object that holds both press and drag keeps its press, so releasing over it can still
  // click.
  if (!(e.pointerPress == e.pointerDrag)) {
    ExecuteEvents::Execute(e.pointerPress.get(), e, ExecuteEvents::pointerUpHandler);
    e.eligibleForClick = false;
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
  }
  ExecuteEvents::Execute(e.pointerDrag.get(), e, ExecuteEvents::dragHandler);
}

namespace {

// The walk goes upward from root: true when candidate is root itself or one of its ancestors.
bool InChain(const GameObject* root, const GameObject* candidate) {
  if (!root || !candidate) return false;
  for (const Transform* t = root->transform(); t; t = t->parent()) {
    if (t->gameObject() == candidate) return true;
  }
  return false;
}

// Either object can be the result: between a button and its label it is the button, which
// therefore gets no exit or second enter. Separate trees give null.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
  if (!a || !b || !a->IsAlive() || !b->IsAlive()) return nullptr;
  for (Transform* t = a->transform(); t; t = t->parent()) {
    if (InChain(b, t->gameObject())) return t->gameObject();
  }
  return nullptr;
}

}  // namespace

void EventSystem::HandlePointerExitAndEnter(PointerEventData& e, GameObject* newEnter) {
  if (!newEnter || !e.pointerEnter) {
    std::vector<Ref<GameObject>> hovered;
    // Swapped out first, so handlers that touch e.hovered cannot disturb the loop.
    hovered.swap(e.hovered);
    for (auto& h : hovered) ExecuteEvents::Execute(h.get(), e, ExecuteEvents::pointerExitHandler);
    if (!newEnter) {
      e.pointerEnter = nullptr;
      return;
    }
  }
  if (e.pointerEnter.get() == newEnter) return;

  GameObject* common = CommonRoot(e.pointerEnter.get(), newEnter);
  if (GameObject* old = e.pointerEnter.get()) {
    std::vector<Ref<GameObject>> leaving;
    for (Transform* t = old->transform(); t && t->gameObject() != common; t = t->parent()) leaving.emplace_back(t->gameObject());
    for (auto& g : leaving) {
      ExecuteEvents::Execute(g.get(), e, ExecuteEvents::pointerExitHandler);
      // Entries of objects destroyed by the handlers are dropped along the way.
      std::erase_if(e.hovered, [&](const Ref<GameObject>& h) { return h == g || !h; });
    }
  }
  e.pointerEnter = newEnter;
  std::vector<Ref<GameObject>> entering;
  for (Transform* t = newEnter->transform(); t && t->gameObject() != common; t = t->parent()) entering.emplace_back(t->gameObject());
  for (auto& g : entering) {
    if (!g) continue;
    ExecuteEvents::Execute(g.get(), e, ExecuteEvents::pointerEnterHandler);
    e.hovered.push_back(g);
  }
}

}  // namespace engine
