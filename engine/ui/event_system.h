// Pointer events of the canvas UI.
//
// Each frame, in the input phase, the current event system reads the pointer (engine::Input), casts
// it against the canvases and sends the events a finger or mouse makes:
//  - press: pointer-down to the hit object or its nearest ancestor with a pointer-down handler; that
//    object (or, without one, the nearest with a click handler) takes the press;
//  - release: pointer-up to the object that took the press; a click to it too when the pointer is
//    released over it (its nearest click handler is that object) and no drag took over;
//  - drag: the nearest drag handler above the pressed object gets begin-drag once the pointer moved
//    `pixelDragThreshold` pixels, then drag with each move (the press is then given up: the pressed
//    object gets pointer-up and no click); on release a drop goes to the nearest drop handler above
//    the object under the pointer, then end-drag to the dragged object;
//  - enter and exit as the pointer moves over objects.
// An event goes to every enabled component of the receiving object that handles it. Errors raised by
// handlers are logged and the event goes on.
#pragma once

#include <exception>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/math.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Canvas;
class EventSystem;
class ICanvasCamera;

enum class InputButton { Left = 0, Right = 1, Middle = 2 };

struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<Canvas> module;  // the canvas the hit was found on
  float distance = 0;
  float index = 0;
  int depth = 0;
  int sortingLayer = 0;
  int sortingOrder = 0;
  Vector3 worldPosition;
  Vector3 worldNormal;
  Vector2 screenPosition;
  int displayIndex = 0;

  bool isValid() const;
  void Clear() { *this = RaycastResult{}; }
  // The camera the hit was found through (null for an overlay canvas).
  ICanvasCamera* eventCamera() const;
};

class BaseEventData {
 public:
  explicit BaseEventData(EventSystem* eventSystem) : eventSystem_(eventSystem) {}
  virtual ~BaseEventData() = default;
  BaseEventData(const BaseEventData&) = default;
  BaseEventData& operator=(const BaseEventData&) = default;

  EventSystem* eventSystem() const { return eventSystem_; }
  bool used() const { return used_; }
  void Use() { used_ = true; }
  void Reset() { used_ = false; }
  GameObject* selectedObject() const;

 private:
  EventSystem* eventSystem_;
  bool used_ = false;
};

class PointerEventData : public BaseEventData {
 public:
  explicit PointerEventData(EventSystem* eventSystem) : BaseEventData(eventSystem) {}

  Ref<GameObject> pointerEnter;
  Ref<GameObject> lastPress;
  Ref<GameObject> rawPointerPress;
  Ref<GameObject> pointerPress;
  Ref<GameObject> pointerDrag;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  std::vector<Ref<GameObject>> hovered;
  bool eligibleForClick = false;
  int pointerId = -1;
  // Screen pixels, origin bottom left.
  Vector2 position;
  Vector2 delta;
  Vector2 pressPosition;
  float clickTime = 0;
  int clickCount = 0;
  Vector2 scrollDelta;
  bool useDragThreshold = true;
  bool dragging = false;
  InputButton button = InputButton::Left;

  ICanvasCamera* enterEventCamera() const { return pointerCurrentRaycast.eventCamera(); }
  ICanvasCamera* pressEventCamera() const { return pointerPressRaycast.eventCamera(); }
  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0; }
  bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0; }
};

// Handlers: components implement the ones they react to.
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IDropHandler {
 public:
  virtual ~IDropHandler() = default;
  virtual void OnDrop(PointerEventData& eventData) = 0;
};
class IScrollHandler {
 public:
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& eventData) = 0;
};

// Sends one kind of event to the handlers of an object, as the event system does; game code uses
// it for synthetic events: ExecuteEvents::Execute(go, eventData, ExecuteEvents::pointerClickHandler).
struct ExecuteEvents {
  template <class H>
  using EventFunction = void (*)(H* handler, BaseEventData& eventData);

  static PointerEventData& ValidateEventData(BaseEventData& data);

  static void SendPointerEnter(IPointerEnterHandler* h, BaseEventData& d) { h->OnPointerEnter(ValidateEventData(d)); }
  static void SendPointerExit(IPointerExitHandler* h, BaseEventData& d) { h->OnPointerExit(ValidateEventData(d)); }
  static void SendPointerDown(IPointerDownHandler* h, BaseEventData& d) { h->OnPointerDown(ValidateEventData(d)); }
  static void SendPointerUp(IPointerUpHandler* h, BaseEventData& d) { h->OnPointerUp(ValidateEventData(d)); }
  static void SendPointerClick(IPointerClickHandler* h, BaseEventData& d) { h->OnPointerClick(ValidateEventData(d)); }
  static void SendInitializePotentialDrag(IInitializePotentialDragHandler* h, BaseEventData& d) {
    h->OnInitializePotentialDrag(ValidateEventData(d));
  }
  static void SendBeginDrag(IBeginDragHandler* h, BaseEventData& d) { h->OnBeginDrag(ValidateEventData(d)); }
  static void SendDrag(IDragHandler* h, BaseEventData& d) { h->OnDrag(ValidateEventData(d)); }
  static void SendEndDrag(IEndDragHandler* h, BaseEventData& d) { h->OnEndDrag(ValidateEventData(d)); }
  static void SendDrop(IDropHandler* h, BaseEventData& d) { h->OnDrop(ValidateEventData(d)); }
  static void SendScroll(IScrollHandler* h, BaseEventData& d) { h->OnScroll(ValidateEventData(d)); }

  static constexpr EventFunction<IPointerEnterHandler> pointerEnterHandler = &SendPointerEnter;
  static constexpr EventFunction<IPointerExitHandler> pointerExitHandler = &SendPointerExit;
  static constexpr EventFunction<IPointerDownHandler> pointerDownHandler = &SendPointerDown;
  static constexpr EventFunction<IPointerUpHandler> pointerUpHandler = &SendPointerUp;
  static constexpr EventFunction<IPointerClickHandler> pointerClickHandler = &SendPointerClick;
  static constexpr EventFunction<IInitializePotentialDragHandler> initializePotentialDrag = &SendInitializePotentialDrag;
  static constexpr EventFunction<IBeginDragHandler> beginDragHandler = &SendBeginDrag;
  static constexpr EventFunction<IDragHandler> dragHandler = &SendDrag;
  static constexpr EventFunction<IEndDragHandler> endDragHandler = &SendEndDrag;
  static constexpr EventFunction<IDropHandler> dropHandler = &SendDrop;
  static constexpr EventFunction<IScrollHandler> scrollHandler = &SendScroll;

  // Whether `component` receives events (an enabled component of an active object).
  static bool ShouldSendToComponent(const Component* component);

  // Sends to every receiving handler on `target`; true when there was one.
  template <class H>
  static bool Execute(GameObject* target, BaseEventData& eventData, EventFunction<H> functor);
  // Sends to the nearest object from `root` up that handles the event; returns it (or null).
  template <class H>
  static GameObject* ExecuteHierarchy(GameObject* root, BaseEventData& eventData, EventFunction<H> functor);
  template <class H>
  static bool CanHandleEvent(const GameObject* object);
  // The nearest object from `root` up that handles the event, or null.
  template <class H>
  static GameObject* GetEventHandler(GameObject* root);

 private:
  static void LogHandlerError(std::exception_ptr error);
};

// The pointer's events for the whole UI; `current()` is the one enabled last.
class EventSystem : public UIBehaviour {
 public:
  EventSystem();
  ~EventSystem() override;

  static EventSystem* current();
  static void SetCurrent(EventSystem* eventSystem);

  // Every hit at the event's position, front to back.
  void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& raycastResults) const;
  // Every enabled canvas that sorts on its own (roots and nested ones that override sorting),
  // front first: the order RaycastAll puts their hits in, whether or not they take hits.
  static std::vector<Canvas*> CanvasesInRaycastOrder();
  // Whether the pointer is over a UI object (as of the last processed frame).
  bool IsPointerOverGameObject() const;

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* selected);
  int pixelDragThreshold() const { return pixelDragThreshold_; }
  void SetPixelDragThreshold(int pixels) { pixelDragThreshold_ = pixels; }

  // The pointer as last processed.
  const PointerEventData& pointerData() const { return *pointer_; }

  // One step of pointer processing from engine::Input (the frame's input phase runs it).
  void Process();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void ProcessPress(PointerEventData& e, GameObject* current);
  void ProcessRelease(PointerEventData& e, GameObject* current);
  void ProcessDrag(PointerEventData& e);
  void HandlePointerExitAndEnter(PointerEventData& e, GameObject* newEnter);

  std::unique_ptr<PointerEventData> pointer_;
  Ref<GameObject> selected_;
  int pixelDragThreshold_ = 10;
  bool started_ = false;
};

// ---------------------------------------------------------------------------------------------

template <class H>
bool ExecuteEvents::Execute(GameObject* target, BaseEventData& eventData, EventFunction<H> functor) {
  if (!target || !target->IsAlive()) return false;
  std::vector<std::pair<Ref<Component>, H*>> handlers;
  for (Component* c : target->components()) {
    if (!c->IsAlive() || !ShouldSendToComponent(c)) continue;
    if (H* h = dynamic_cast<H*>(c)) handlers.emplace_back(Ref<Component>(c), h);
  }
  for (auto& [ref, h] : handlers) {
    if (!ref) continue;
    try {
      functor(h, eventData);
    } catch (...) {
      LogHandlerError(std::current_exception());
    }
  }
  return !handlers.empty();
}

template <class H>
bool ExecuteEvents::CanHandleEvent(const GameObject* object) {
  if (!object || !object->IsAlive()) return false;
  for (Component* c : object->components()) {
    if (c->IsAlive() && ShouldSendToComponent(c) && dynamic_cast<H*>(c)) return true;
  }
  return false;
}

template <class H>
GameObject* ExecuteEvents::GetEventHandler(GameObject* root) {
  if (!root || !root->IsAlive()) return nullptr;
  for (Transform* t = root->transform(); t; t = t->parent()) {
    if (CanHandleEvent<H>(t->gameObject())) return t->gameObject();
  }
  return nullptr;
}

template <class H>
GameObject* ExecuteEvents::ExecuteHierarchy(GameObject* root, BaseEventData& eventData, EventFunction<H> functor) {
  if (!root || !root->IsAlive()) return nullptr;
  std::vector<Ref<GameObject>> chain;
  for (Transform* t = root->transform(); t; t = t->parent()) chain.emplace_back(t->gameObject());
  for (auto& g : chain) {
    if (g && Execute<H>(g.get(), eventData, functor)) return g.get();
  }
  return nullptr;
}

}  // namespace engine
