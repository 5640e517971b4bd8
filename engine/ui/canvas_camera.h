// What the canvas UI needs of a camera: conversions between world and screen points.
//
// A screen-space camera canvas is placed on a plane in front of its camera and its hits are found
// through the camera; a world-space canvas is hit through its event camera. The camera module's
// camera implements this interface; `PlaceholderCamera` stands in where no such camera is at hand.
// A camera that is also an engine object is tracked by the canvases that use it: once destroyed,
// it reads as no camera.
#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class ICanvasCamera {
 public:
  virtual ~ICanvasCamera() = default;
  // Screen pixels (origin bottom left) and, in z, the distance in front of the camera.
  virtual Vector3 WorldToScreenPoint(Vector3 worldPoint) const = 0;
  // The world point at screen (x, y) and distance z in front of the camera.
  virtual Vector3 ScreenToWorldPoint(Vector3 screenPoint) const = 0;
  // Cameras drawn later (higher depth) take pointer hits first.
  virtual float depth() const { return 0; }
};

// A camera made of its object's transform (position and rotation) and a projection, looking along
// its forward axis over the whole screen (engine::Screen).
class PlaceholderCamera : public Component, public ICanvasCamera {
 public:
  bool orthographic() const { return orthographic_; }
  void SetOrthographic(bool value) { orthographic_ = value; }
  // Vertical field of view in degrees (perspective).
  float fieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
  // Half the view's height in world units (orthographic).
  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size) { orthographicSize_ = size; }
  void SetDepth(float value) { depth_ = value; }

  Vector3 WorldToScreenPoint(Vector3 worldPoint) const override;
  Vector3 ScreenToWorldPoint(Vector3 screenPoint) const override;
  float depth() const override { return depth_; }

 private:
  bool orthographic_ = false;
  float fieldOfView_ = 60;
  float orthographicSize_ = 5;
  float depth_ = 0;
};

}  // namespace engine
