// Pointer input for tests: drives the real input path (engine::Input, then the event system's
// ray casts and events in the frame's input phase), one frame per step, so blockers, popups in
// front and non-interactable widgets stop a test's taps as they would stop a finger.
#pragma once

#include <functional>

#include "engine/math/math.h"
#include "engine/test/harness.h"

namespace engine {
class Component;
class EventSystem;
class GameObject;
class RectTransform;
}  // namespace engine

namespace engine::test {

class UiInput {
 public:
  // Makes sure a current event system exists (creates one when there is none).
  explicit UiInput(Harness& harness);
  // The same with frames run by `frame` (one frame a call), for drivers other than the harness.
  explicit UiInput(std::function<void()> frame);

  static EventSystem* EnsureEventSystem();
  // The frontmost UI object under a screen point (canvases placed first), or null.
  static GameObject* TopmostAt(Vector2 screenPoint);
  // The screen point at the centre of a rectangle, through its canvas's camera.
  static Vector2 ScreenCenterOf(const RectTransform* rect);

  // Presses at a point (one frame); returns the frontmost object there.
  GameObject* Press(Vector2 screenPoint);
  // Moves the held or free pointer to a point in `steps` even steps, one frame each.
  void MoveTo(Vector2 screenPoint, int steps = 1);
  // Releases where the pointer is (one frame).
  void Release();
  // Press and release at a point (two frames); returns the frontmost object at the press.
  GameObject* PointerClick(Vector2 screenPoint);
  // A pointer click at the centre of the component's rectangle.
  GameObject* Click(const Component* target);
  // Press at `from`, move to `to` in `steps` frames, release there.
  void Drag(Vector2 from, Vector2 to, int steps = 5);

  Vector2 position() const { return position_; }

 private:
  std::function<void()> frame_;
  Vector2 position_;
};

}  // namespace engine::test
