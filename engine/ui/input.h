// The pointer as game code reads it: position in screen pixels (origin bottom left), buttons held,
// pressed this frame and released this frame, and the primary touch that mirrors it.
//
// The platform (a window backend) or a test reports the pointer through the Set calls; a report
// takes effect at the next frame's input phase, so every reader of a frame sees the same state. A
// press and a release reported between two frames are both seen in the next frame.
#pragma once

#include "engine/math/math.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

class Input {
 public:
  static Vector3 mousePosition();
  // Button 0 is the primary (left) button or the finger, 1 the right, 2 the middle.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // 1 while the primary button is held or was released this frame, else 0.
  static int touchCount();
  // Raises IndexOutOfRangeException for an index at or above touchCount().
  static Touch GetTouch(int index);
  // Where the pointer moved since the last frame.
  static Vector2 mouseDelta();

  static void SetMousePosition(Vector2 position);
  static void SetMouseButton(int button, bool pressed);

  // Internal: takes over the reports for the frame that starts (the input phase calls it).
  static void BeginFrame();
};

}  // namespace engine
