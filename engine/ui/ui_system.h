// Internal: the engine service behind the canvas UI. It keeps the enabled canvases, event systems,
// layout controllers and graphics waiting for a rebuild, the pointer state, and runs the UI's share
// of the frame: input and pointer events in the input phase; canvas placement, layout and mesh
// rebuilds in the render phase.
#pragma once

#include <vector>

#include "engine/core/engine.h"
#include "engine/math/math.h"

namespace engine {

class Canvas;
class EventSystem;
class Graphic;
class LayoutController;

namespace detail {

struct PointerButton {
  bool raw = false;  // as last reported
  int downs = 0;     // presses reported since the last frame
  int ups = 0;
  bool held = false;  // as of this frame
  bool down = false;
  bool up = false;
};

struct PointerState {
  Vector2 rawPosition;
  Vector2 position;
  Vector2 delta;
  PointerButton buttons[3];
  bool reported = false;  // anything reported since the last frame
  bool changed = false;   // this frame differs from the last one
};

class UiSystem : public EngineService {
 public:
  UiSystem();
  static UiSystem& Get() { return Engine::Get().Service<UiSystem>(); }

  std::vector<Canvas*> canvases;
  int nextRenderOrder = 0;
  std::vector<EventSystem*> eventSystems;
  std::vector<LayoutController*> layoutControllers;
  std::vector<Ref<Graphic>> dirtyGraphics;
  PointerState pointer;

  void PlaceCanvases();
  void RunLayout();
  void RebuildGraphics();
  // Placement, layout, then mesh rebuilds.
  void UpdateCanvases();

 private:
  void OnInputPhase();

  std::vector<Ref<Graphic>> spareGraphics_;  // RebuildGraphics's list between frames
  std::vector<Ref<Canvas>> placing_;         // PlaceCanvases's list between calls
};

template <class T>
void EraseValue(std::vector<T*>& v, const T* value) {
  std::erase(v, const_cast<T*>(value));
}

}  // namespace detail
}  // namespace engine
