// Canvases: the roots of the UI, how they are placed on screen, in which order they draw and take
// pointer hits, and the groups and masks that change how their elements are hit.
//
// A root canvas in screen space drives its own rectangle: it covers the screen (engine::Screen) at
// the canvas scale factor. In overlay mode its world units are screen pixels (origin bottom left);
// in camera mode it stands on a plane `planeDistance` in front of its camera (without a camera it
// behaves as an overlay). A world-space canvas is placed like any object.
//
// Order of hits (front to back): overlay canvases before camera and world canvases (higher sorting
// order first, then the one enabled later); then by sorting layer, sorting order, and the drawing
// order inside the canvas (later siblings and children draw over earlier ones). A nested canvas
// with `overrideSorting` sorts on its own; one without it is part of its parent canvas.
#pragma once

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/canvas_camera.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class PointerEventData;
struct RaycastResult;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// Sorting layers by name: "Default" has value 0; other layers are defined by the application.
class SortingLayer {
 public:
  static void Define(const std::string& name, int value);
  // The value of a layer; 0 (the default layer's) for a name never defined.
  static int GetLayerValueFromName(const std::string& name);
};

class Canvas : public UIBehaviour {
 public:
  // A nested canvas reads the render mode of its root.
  RenderMode renderMode() const;
  void SetRenderMode(RenderMode mode);
  ICanvasCamera* worldCamera() const;
  void SetWorldCamera(ICanvasCamera* camera);
  const std::string& sortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
  int sortingLayerValue() const { return SortingLayer::GetLayerValueFromName(sortingLayerName_); }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool value) { overrideSorting_ = value; }
  float planeDistance() const { return planeDistance_; }
  void SetPlaneDistance(float distance);
  // A root canvas's own factor (its canvas scaler sets it when there is one); a nested canvas
  // reads its root's.
  float scaleFactor() const;
  void SetScaleFactor(float factor);

  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  // The canvas whose order this one draws in: itself when root or overriding, else its parent's.
  Canvas* sortingCanvas() const;
  bool isSortingCanvas() const { return isRootCanvas() || overrideSorting_; }
  // Among root canvases, the order they were enabled in (later ones draw on top).
  int renderOrder() const { return renderOrder_; }
  // The camera that pointer hits of this canvas go through; null for an overlay canvas.
  ICanvasCamera* eventCamera() const;
  // True for overlay canvases and camera canvases without a camera.
  bool drawsAsOverlay() const;

  // Places a root screen-space canvas over the screen now (the frame does it before input and
  // before drawing).
  void UpdateRootPlacement();
  // Places every canvas, lays out every layout group and rebuilds every changed graphic now.
  static void ForceUpdateCanvases();
  // The camera of world-space canvases that have none: the camera module installs the application's
  // main camera (engine/media/camera.cpp); none before.
  static void SetDefaultEventCameraProvider(std::function<ICanvasCamera*()> provider);
  // Every enabled canvas, in the order they were enabled.
  static std::vector<Canvas*> AllCanvases();

  void OnEnable() override;
  void OnDisable() override;

 private:
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  ICanvasCamera* camera_ = nullptr;
  Ref<Object> cameraObject_;
  bool cameraIsObject_ = false;
  std::string sortingLayerName_ = "Default";
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  float planeDistance_ = 100;
  float scaleFactor_ = 1;
  int renderOrder_ = 0;
};

// Sets the scale factor of the canvas on its object from the screen size (when enabled, when a
// setting changes, and every frame).
class CanvasScaler : public UIBehaviour {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
  enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

  ScaleMode uiScaleMode() const { return mode_; }
  void SetUiScaleMode(ScaleMode mode) { mode_ = mode; Apply(); }
  // The factor of the constant-pixel-size mode.
  float scaleFactor() const { return constantScale_; }
  void SetScaleFactor(float factor) { constantScale_ = factor; Apply(); }
  Vector2 referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vector2 r) { referenceResolution_ = r; Apply(); }
  ScreenMatchMode screenMatchMode() const { return matchMode_; }
  void SetScreenMatchMode(ScreenMatchMode m) { matchMode_ = m; Apply(); }
  // 0 matches the width, 1 the height, values between blend them (logarithmically).
  float matchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float m) { match_ = Mathf::Clamp01(m); Apply(); }
  float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
  void SetReferencePixelsPerUnit(float v) { referencePixelsPerUnit_ = v; }
  // The factor for a screen of this size.
  float ComputeScaleFactor(float screenWidth, float screenHeight) const;

  void OnEnable() override { Apply(); }

 private:
  void Apply();

  ScaleMode mode_ = ScaleMode::ConstantPixelSize;
  float constantScale_ = 1;
  Vector2 referenceResolution_{800, 600};
  ScreenMatchMode matchMode_ = ScreenMatchMode::MatchWidthOrHeight;
  float match_ = 0;
  float referencePixelsPerUnit_ = 100;
};

// Decides whether a pointer hit on an element below it stands.
class ICanvasRaycastFilter {
 public:
  virtual ~ICanvasRaycastFilter() = default;
  virtual bool IsRaycastLocationValid(Vector2 screenPoint, const ICanvasCamera* eventCamera) const = 0;
};

// Fades, disables and lets pointer hits through for a whole subtree.
class CanvasGroup : public UIBehaviour, public ICanvasRaycastFilter {
 public:
  float alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = Mathf::Clamp01(a); }
  bool interactable() const { return interactable_; }
  void SetInteractable(bool v) { interactable_ = v; }
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
  // Groups above this one have no say over this subtree.
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

  bool IsRaycastLocationValid(Vector2, const ICanvasCamera*) const override { return blocksRaycasts_; }

  // Whether the groups above (and on) `object` let its selectables be used.
  static bool GroupsAllowInteraction(const GameObject* object);
  // The product of the alphas of the groups above (and on) `object`.
  static float EffectiveAlpha(const GameObject* object);

 private:
  float alpha_ = 1;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

// Clips its children to its rectangle: pointer hits outside it do not reach them. `Mask` also
// draws its own graphic unless told not to; neither draws anything here (no pixels).
class RectMask2D : public UIBehaviour, public ICanvasRaycastFilter {
 public:
  bool IsRaycastLocationValid(Vector2 screenPoint, const ICanvasCamera* eventCamera) const override;
};

class Mask : public RectMask2D {
 public:
  bool showMaskGraphic() const { return showMaskGraphic_; }
  void SetShowMaskGraphic(bool v) { showMaskGraphic_ = v; }

 private:
  bool showMaskGraphic_ = true;
};

// Finds the graphics of its canvas under a screen point. A canvas without an enabled raycaster
// takes no pointer hits (nested canvases without their own sorting belong to their parent's).
class GraphicRaycaster : public UIBehaviour {
 public:
  bool ignoreReversedGraphics() const { return ignoreReversedGraphics_; }
  void SetIgnoreReversedGraphics(bool v) { ignoreReversedGraphics_ = v; }
  // Appends the hits of this canvas at the event's position.
  void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) const;

 private:
  bool ignoreReversedGraphics_ = true;
};

// A new object with a canvas, a canvas scaler and a raycaster, for building screens and tests.
Canvas* CreateCanvas(std::string name, RenderMode mode = RenderMode::ScreenSpaceOverlay, Transform* parent = nullptr);

}  // namespace engine
