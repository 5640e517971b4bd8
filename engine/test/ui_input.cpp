/*
 * Plays pointer gestures by setting the mouse state and then running a frame, so that each frame
 * sees the state just set. The stored position links the steps: a press sets it, a move starts
 * from it and a release happens there, so a gesture has to begin with the press. Lookups place the
 * canvases before they ray cast or measure, so they work on the current layout.
 */
#include "engine/test/ui_input.h"

#include <vector>

#include "engine/base/exceptions.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input.h"

namespace engine::test {

// The lambda holds a reference, so the harness must outlive this object.
UiInput::UiInput(Harness& harness) : UiInput([&harness] { harness.Frame(); }) {}

UiInput::UiInput(std::function<void()> frame) : frame_(std::move(frame)) { EnsureEventSystem(); }

EventSystem* UiInput::EnsureEventSystem() {
  if (EventSystem* es = EventSystem::current()) return es;
  return CreateUIObject("EventSystem")->AddComponent<EventSystem>();
}

GameObject* UiInput::TopmostAt(Vector2 screenPoint) {
  EventSystem* es = EnsureEventSystem();
  Canvas::ForceUpdateCanvases();
  PointerEventData data(es);
  data.position = screenPoint;
  std::vector<RaycastResult> hits;
  es->RaycastAll(data, hits);
  return hits.empty() ? nullptr : hits.front().gameObject.get();
}

Vector2 UiInput::ScreenCenterOf(const RectTransform* rect) {
  if (!rect) throw ArgumentNullException("rect");
  Canvas::ForceUpdateCanvases();
  ICanvasCamera* camera = nullptr;
  for (const Transform* t = rect; t; t = t->parent()) {
    if (auto* canvas = t->gameObject()->GetComponent<Canvas>()) {
      if (canvas->isActiveAndEnabled()) {
        // A null camera stands for an overlay canvas. Disabled canvases are passed over in favour
        // of the next one up.
        camera = canvas->drawsAsOverlay() ? nullptr : canvas->eventCamera();
        break;
      }
    }
  }
  return RectTransformUtility::ScreenCenter(rect, camera);
}

GameObject* UiInput::Press(Vector2 screenPoint) {
  // Looked up before the frame runs, since the press may move or hide what was there.
  GameObject* top = TopmostAt(screenPoint);
  position_ = screenPoint;
  Input::SetMousePosition(screenPoint);
  Input::SetMouseButton(0, true);
  frame_();
  return top;
}

void UiInput::MoveTo(Vector2 screenPoint, int steps) {
  if (steps < 1) steps = 1;
  Vector2 from = position_;
  for (int i = 1; i <= steps; ++i) {
    // Each step is taken from the fixed start, so rounding does not build up: 0 to 100 in 5 steps
    // visits 20, 40, 60, 80 and 100.
    position_ = Vector2::LerpUnclamped(from, screenPoint, static_cast<float>(i) / static_cast<float>(steps));
    Input::SetMousePosition(position_);
    frame_();
  }
}

void UiInput::Release() {
  Input::SetMousePosition(position_);
  Input::SetMouseButton(0, false);
  frame_();
}

GameObject* UiInput::PointerClick(Vector2 screenPoint) {
  GameObject* top = Press(screenPoint);
  Release();
  return top;
}

GameObject* UiInput::Click(const Component* target) {
  if (!target || !target->IsAlive()) throw ArgumentNullException("target");
  RectTransform* rect = RectOf(target);
  if (!rect) throw ArgumentException("The target has no rectangle.", "target");
  return PointerClick(ScreenCenterOf(rect));
}

void UiInput::Drag(Vector2 from, Vector2 to, int steps) {
  Press(from);
  MoveTo(to, steps);
  Release();
}

}  // namespace engine::test
