// Cameras and their conversions between world, viewport and screen space.
//
// Screen space is in pixels of engine::Screen with the origin at the bottom left; viewport
// space is 0..1 over the camera's rectangle. The z of a screen or viewport point is the distance
// in world units in front of the camera along its forward axis. The camera looks along the
// forward (+z) axis of its transform; its scale plays no part.
#pragma once

#include <cmath>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/canvas_camera.h"
#include "engine/math/math.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Component, public ICanvasCamera {
 public:
  Camera() = default;

  // The first enabled camera whose object is tagged "MainCamera"; null when there is none.
  static Camera* main();
  // The enabled cameras, in the order they were enabled.
  static const std::vector<Camera*>& allCameras();
  static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

  bool orthographic() const { return orthographic_; }
  void SetOrthographic(bool v) { orthographic_ = v; }
  // Half the vertical size of the view in world units (orthographic).
  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float v) { orthographicSize_ = v; }
  // Vertical field of view in degrees (perspective).
  float fieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float v);
  float nearClipPlane() const { return near_; }
  void SetNearClipPlane(float v) { near_ = v; }
  float farClipPlane() const { return far_; }
  void SetFarClipPlane(float v) { far_ = v; }
  // Normalised viewport rectangle on the screen.
  Rect rect() const { return rect_; }
  void SetRect(const Rect& r) { rect_ = r; }
  // The viewport in pixels (clipped to the screen).
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  // Width over height: the viewport's unless set.
  float aspect() const;
  void SetAspect(float aspect) { aspect_ = aspect; }
  void ResetAspect() { aspect_ = 0; }
  float depth() const override { return depth_; }
  void SetDepth(float v) { depth_ = v; }
  int cullingMask() const { return cullingMask_; }
  void SetCullingMask(int mask) { cullingMask_ = mask; }
  CameraClearFlags clearFlags() const { return clearFlags_; }
  void SetClearFlags(CameraClearFlags f) { clearFlags_ = f; }
  Color backgroundColor() const { return background_; }
  void SetBackgroundColor(const Color& c) { background_ = c; }

  // What WorldToScreenPoint does with the camera as it stands now, its placement, viewport and
  // lens read once: for many points in a row while nothing moves the camera or changes its lens (a
  // point comes out with the same bits as WorldToScreenPoint's).
  class ScreenMapping {
   public:
    Vector3 ViewportPoint(Vector3 world) const;
    Vector3 ScreenPoint(Vector3 world) const;

   private:
    friend class Camera;
    Rect pixels_;
    float aspect_ = 1;
    Vector3 position_;
    RotationMatrix inverseRotation_;
    bool orthographic_ = false;
    float lens_ = 1;  // the orthographic size (never 0), or the tangent of half the field of view
  };
  ScreenMapping ScreenMappingNow() const;

  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToScreenPoint(Vector3 world) const override;
  Vector3 ScreenToWorldPoint(Vector3 screen) const override;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // A ray from the near plane through the point (for an orthographic camera, along forward).
  Ray ViewportPointToRay(Vector3 viewport) const;
  Ray ScreenPointToRay(Vector3 screen) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // The aspect for the viewport `pixels` (the set one, if any); the viewport point for the aspect `a`.
  float AspectOf(const Rect& pixels) const;
  // The mapping for the viewport `pixels` and the aspect `a`.
  ScreenMapping MappingFor(const Rect& pixels, float a) const;

  bool orthographic_ = false;
  float orthographicSize_ = 5;
  float fieldOfView_ = 60;
  float near_ = 0.3f;
  float far_ = 1000;
  Rect rect_{0, 0, 1, 1};
  float aspect_ = 0;  // 0: the viewport's
  float depth_ = 0;
  int cullingMask_ = -1;
  CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
  Color background_{0.19215687f, 0.3019608f, 0.4745098f, 0};
  // WorldToViewportPoint's inverse rotation (as its matrix) and tangent, kept for the values they
  // were made from.
  mutable Quaternion inverseOf_{0, 0, 0, 0};
  mutable RotationMatrix inverseRotation_{Quaternion::Inverse(Quaternion{0, 0, 0, 0})};
  mutable float tanHalfOf_ = 0;
  mutable float tanHalf_ = std::tan(0.0f);
};

}  // namespace engine
