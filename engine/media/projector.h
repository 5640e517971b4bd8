// Projectors: state of a component that draws a material onto the scene in front of it (the
// battles' ground markers). Nothing is drawn here; code sizes markers through this state.
//
// An orthographic projector covers a rectangle `orthographicSize` × 2 high (along its up axis) and
// that times `aspectRatio` wide, at every distance between its clip planes; a perspective one
// covers a rectangle that grows with the distance by its vertical field of view.
#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class Projector : public Component {
 public:
  bool orthographic() const { return orthographic_; }
  void SetOrthographic(bool v) { orthographic_ = v; }
  // Half the height of the covered rectangle, in world units (orthographic).
  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float v) { orthographicSize_ = v; }
  // Width over height.
  float aspectRatio() const { return aspectRatio_; }
  void SetAspectRatio(float v) { aspectRatio_ = v; }
  float fieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float v) { fieldOfView_ = v; }
  float nearClipPlane() const { return near_; }
  void SetNearClipPlane(float v) { near_ = v; }
  float farClipPlane() const { return far_; }
  void SetFarClipPlane(float v) { far_ = v; }
  int ignoreLayers() const { return ignoreLayers_; }
  void SetIgnoreLayers(int mask) { ignoreLayers_ = mask; }

  // Width and height in world units of what it covers at `distance` in front of it.
  Vector2 CoveredSize(float distance) const;

 private:
  bool orthographic_ = false;
  float orthographicSize_ = 2;
  float aspectRatio_ = 1;
  float fieldOfView_ = 30;
  float near_ = 0.1f;
  float far_ = 100;
  int ignoreLayers_ = 0;
};

}  // namespace engine
