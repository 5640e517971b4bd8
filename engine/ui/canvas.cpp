/*
 * Places canvases on the screen, resolves which canvas governs scale, camera and sorting, and
 * collects the graphics under a pointer. Parent links are walked afresh on each query, so no
 * cached root can fall out of step with the hierarchy. Placement setters and the scaler both end
 * in UpdateRootPlacement, which asks the scaler for a factor before writing the rect transform. A
 * ray cast takes its camera from the same canvas state and walks the subtree in drawing order,
 * appending hits unsorted. Enabled canvases register in the shared UiSystem list.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

// Built on first call, so layers can be defined even from another file's static initialiser.
std::map<std::string, int>& SortingLayers() {
  static std::map<std::string, int> layers{{"Default", 0}};
  return layers;
}

// Starts empty; eventCamera tests it before the call, since calling an empty std::function throws.
std::function<ICanvasCamera*()>& DefaultEventCamera() {
  static std::function<ICanvasCamera*()> provider;
  return provider;
}

// Accepts null, so callers can pass the result of a lookup straight in.
bool LiveEnabled(const Component* c) { return c && c->IsAlive() && c->isActiveAndEnabled(); }

// The nearest enabled canvas strictly above `t`.
Canvas* CanvasAbove(const Transform* t) {
  // Starts at the parent, so a canvas on the object itself is not found. Disabled canvases are
  // passed over, which lets a nested canvas become a root when those above it are disabled.
  for (const Transform* p = t->parent(); p; p = p->parent()) {
    for (Component* c : p->gameObject()->components()) {
      if (auto* canvas = dynamic_cast<Canvas*>(c); canvas && LiveEnabled(canvas)) return canvas;
    }
  }
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Sorting layers

void SortingLayer::Define(const std::string& name, int value) { SortingLayers()[name] = value; }

int SortingLayer::GetLayerValueFromName(const std::string& name) {
  auto& layers = SortingLayers();
  auto it = layers.find(name);
  return it == layers.end() ? 0 : it->second;
}

// ---------------------------------------------------------------------------------------------
// Placeholder camera

namespace {
// At least 1, because both projections below divide by these sizes.
float ScreenW() { return static_cast<float>(std::max(1, Screen::width())); }
float ScreenH() { return static_cast<float>(std::max(1, Screen::height())); }
}  // namespace

// Goes to camera space, then scales by the half extents of the view at that depth. With
// orthographic size 5 on an 800x600 screen, local y = 5 gives (5/5 + 1) * 0.5 * 600 = 600, the top
// edge. The returned z is the depth along the camera's forward axis, negative behind it.
Vector3 PlaceholderCamera::WorldToScreenPoint(Vector3 worldPoint) const {
  const Transform* t = transform();
  Vector3 local = Quaternion::Inverse(t->rotation()) * (worldPoint - t->position());
  float w = ScreenW(), h = ScreenH();
  float halfH = orthographic_ ? orthographicSize_ : local.z * std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
  // In perspective the view shrinks to a point at depth 0, so dividing by it would give infinities
  // or NaN; the screen centre is returned instead.
  if (std::fabs(halfH) < 1e-9f) return {w * 0.5f, h * 0.5f, local.z};
  float halfW = halfH * (w / h);
  return {(local.x / halfW + 1) * 0.5f * w, (local.y / halfH + 1) * 0.5f * h, local.z};
}

// Inverse of WorldToScreenPoint, with screenPoint.z as the depth. In perspective, z = 0 maps every
// pixel to the camera's own position.
Vector3 PlaceholderCamera::ScreenToWorldPoint(Vector3 screenPoint) const {
  const Transform* t = transform();
  float w = ScreenW(), h = ScreenH();
  float nx = screenPoint.x / w * 2 - 1;
  float ny = screenPoint.y / h * 2 - 1;
  float z = screenPoint.z;
  float halfH = orthographic_ ? orthographicSize_ : z * std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
  Vector3 local{nx * halfH * (w / h), ny * halfH, z};
  return t->position() + t->rotation() * local;
}

// ---------------------------------------------------------------------------------------------
// Canvas

RenderMode Canvas::renderMode() const {
  const Canvas* root = rootCanvas();
  return root ? root->renderMode_ : renderMode_;
}

void Canvas::SetRenderMode(RenderMode mode) {
  renderMode_ = mode;
  if (isActiveAndEnabled()) UpdateRootPlacement();
}

// A camera that is also an Object is checked through its Ref before the raw pointer is handed out.
// For any other camera there is no such check, so whoever set it must keep it alive or clear it
// first.
ICanvasCamera* Canvas::worldCamera() const {
  if (cameraIsObject_ && !cameraObject_) return nullptr;
  return camera_;
}

void Canvas::SetWorldCamera(ICanvasCamera* camera) {
  camera_ = camera;
  Object* object = camera ? dynamic_cast<Object*>(camera) : nullptr;
  cameraIsObject_ = object != nullptr;
  cameraObject_ = object;
  if (isActiveAndEnabled()) UpdateRootPlacement();
}

void Canvas::SetPlaneDistance(float distance) {
  planeDistance_ = distance;
  if (isActiveAndEnabled()) UpdateRootPlacement();
}

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  return root && root != this ? root->scaleFactor_ : scaleFactor_;
}

void Canvas::SetScaleFactor(float factor) {
  scaleFactor_ = factor;
  if (isActiveAndEnabled()) UpdateRootPlacement();
}

bool Canvas::isRootCanvas() const { return !IsAlive() || CanvasAbove(transform()) == nullptr; }

// Hops from canvas to canvas until none is left above; the last one found is the root. A canvas
// that is not alive answers itself without touching its transform.
Canvas* Canvas::rootCanvas() const {
  if (!IsAlive()) return const_cast<Canvas*>(this);
  const Canvas* root = this;
  for (Canvas* c = CanvasAbove(transform()); c; c = CanvasAbove(c->transform())) root = c;
  return const_cast<Canvas*>(root);
}

// Climbs one canvas at a time and stops at the first that overrides sorting, or at the root.
Canvas* Canvas::sortingCanvas() const {
  if (overrideSorting_ || !IsAlive()) return const_cast<Canvas*>(this);
  Canvas* above = CanvasAbove(transform());
  return above ? above->sortingCanvas() : const_cast<Canvas*>(this);
}

bool Canvas::drawsAsOverlay() const {
  RenderMode mode = renderMode();
  return mode == RenderMode::ScreenSpaceOverlay || (mode == RenderMode::ScreenSpaceCamera && !rootCanvas()->worldCamera());
}

ICanvasCamera* Canvas::eventCamera() const {
  RenderMode mode = renderMode();
  if (mode == RenderMode::ScreenSpaceOverlay) return nullptr;
  if (mode == RenderMode::ScreenSpaceCamera) return rootCanvas()->worldCamera();
  // In world space a nested canvas uses its own camera, not its root's, before falling back to the
  // provider.
  if (ICanvasCamera* cam = worldCamera()) return cam;
  auto& provider = DefaultEventCamera();
  return provider ? provider() : nullptr;
}

// Safe to call on any canvas: nested, world-space and dead ones return untouched, as does a screen
// without a size. Since only a root gets past the first check, reading renderMode_ directly is
// enough.
void Canvas::UpdateRootPlacement() {
  if (!IsAlive() || !isRootCanvas()) return;
  RectTransform* rt = rectTransform();
  if (!rt || renderMode_ == RenderMode::WorldSpace) return;
  int w = Screen::width(), h = Screen::height();
  if (w <= 0 || h <= 0) return;
  if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled()) {
    // Overwrites any factor given to SetScaleFactor while an enabled scaler is present.
    scaleFactor_ = scaler->ComputeScaleFactor(static_cast<float>(w), static_cast<float>(h));
  }
  float s = scaleFactor_ > 0 ? scaleFactor_ : 1.0f;
  float fw = static_cast<float>(w), fh = static_cast<float>(h);
  rt->SetAnchors(Vector2::zero(), Vector2::zero());
  rt->SetPivot({0.5f, 0.5f});
  // Size times scale must equal the screen: 1920x1080 at factor 2 gives a 960x540 rectangle scaled
  // by 2. The centred pivot lets the position below be the screen centre.
  rt->SetSizeDelta({fw / s, fh / s});

  Vector3 position{fw * 0.5f, fh * 0.5f, 0};
  Quaternion rotation = Quaternion::identity();
  float worldScale = s;
  if (renderMode_ == RenderMode::ScreenSpaceCamera) {
    if (ICanvasCamera* cam = worldCamera()) {
      float d = planeDistance_;
      // Samples the plane at the screen centre, right edge and top edge, so placement needs
      // nothing from the camera but ScreenToWorldPoint.
      Vector3 c = cam->ScreenToWorldPoint({fw * 0.5f, fh * 0.5f, d});
      Vector3 right = cam->ScreenToWorldPoint({fw, fh * 0.5f, d}) - c;
      Vector3 up = cam->ScreenToWorldPoint({fw * 0.5f, fh, d}) - c;
      // When the samples coincide, as in perspective at plane distance 0, there is no direction to
      // derive and the overlay placement stays.
      if (right.sqrMagnitude() > 1e-12f && up.sqrMagnitude() > 1e-12f) {
        position = c;
        rotation = Quaternion::LookRotation(Vector3::Cross(right, up), up.normalized());
        // World units per pixel on the plane, times the canvas factor. If half of a 1000-pixel
        // width spans 10 units, this is 10 / 500 * s = 0.02 * s.
        worldScale = right.magnitude() / (fw * 0.5f) * s;
      }
    }
  }
  rt->SetPosition(position);
  rt->SetRotation(rotation);
  // Only the local scale can be set, so the parent's scale is divided out: a target of 1 under a
  // parent scaled by 2 becomes 0.5. A zero parent scale leaves the target as it is.
  Vector3 parentScale = rt->parent() ? rt->parent()->lossyScale() : Vector3::one();
  auto div = [](float a, float b) { return b != 0 ? a / b : a; };
  rt->SetLocalScale({div(worldScale, parentScale.x), div(worldScale, parentScale.y), div(worldScale, parentScale.z)});
}

void Canvas::ForceUpdateCanvases() { detail::UiSystem::Get().UpdateCanvases(); }

void Canvas::SetDefaultEventCameraProvider(std::function<ICanvasCamera*()> provider) {
  DefaultEventCamera() = std::move(provider);
}

std::vector<Canvas*> Canvas::AllCanvases() { return detail::UiSystem::Get().canvases; }

void Canvas::OnEnable() {
  auto& ui = detail::UiSystem::Get();
  ui.canvases.push_back(this);
  // Enabling again takes a new, higher number, so the canvas moves on top of those enabled before
  // it.
  renderOrder_ = ++ui.nextRenderOrder;
  UpdateRootPlacement();
}

void Canvas::OnDisable() { detail::EraseValue(detail::UiSystem::Get().canvases, this); }

// ---------------------------------------------------------------------------------------------
// Scaler

void CanvasScaler::Apply() {
  // Computes nothing itself: UpdateRootPlacement calls back into ComputeScaleFactor, so a nested
  // or world-space canvas keeps its factor.
  if (!IsAlive() || !isActiveAndEnabled()) return;
  if (auto* canvas = GetComponent<Canvas>(); canvas && canvas->isActiveAndEnabled()) canvas->UpdateRootPlacement();
}

float CanvasScaler::ComputeScaleFactor(float screenWidth, float screenHeight) const {
  switch (mode_) {
    case ScaleMode::ConstantPixelSize:
      return constantScale_;
    case ScaleMode::ScaleWithScreenSize: {
      if (referenceResolution_.x <= 0 || referenceResolution_.y <= 0) return 1;
      float rw = screenWidth / referenceResolution_.x;
      float rh = screenHeight / referenceResolution_.y;
      // For a reference of 800x600 and a screen of 1600x600 the ratios are 2 and 1. Matching at
      // 0.5 averages their logarithms, 1 and 0, giving 2^0.5, about 1.41. Expand takes 1, so the
      // canvas is no smaller than the reference on either axis; Shrink takes 2, so it is no
      // larger.
      switch (matchMode_) {
        case ScreenMatchMode::MatchWidthOrHeight: {
          float logW = std::log2(rw);
          float logH = std::log2(rh);
          return std::pow(2.0f, Mathf::LerpUnclamped(logW, logH, match_));
        }
        case ScreenMatchMode::Expand:
          return std::min(rw, rh);
        case ScreenMatchMode::Shrink:
          return std::max(rw, rh);
      }
      return 1;
    }
    case ScaleMode::ConstantPhysicalSize: {
      float dpi = Screen::dpi();
      return dpi > 0 ? dpi / 96.0f : 1.0f;
    }
  }
  return 1;
}

// ---------------------------------------------------------------------------------------------
// Groups and masks

bool CanvasGroup::GroupsAllowInteraction(const GameObject* object) {
  if (!object || !object->IsAlive()) return false;
  for (const Transform* t = object->transform(); t; t = t->parent()) {
    // Acted on after the whole component loop, so several groups on one object all count, whatever
    // their order.
    bool stop = false;
    for (Component* c : t->gameObject()->components()) {
      auto* g = dynamic_cast<CanvasGroup*>(c);
      if (!g || !g->IsAlive() || !g->enabled()) continue;
      if (!g->interactable()) return false;
      if (g->ignoreParentGroups()) stop = true;
    }
    if (stop) break;
  }
  return true;
}

// Multiplies on the way up: 0.5 inside 0.5 gives 0.25. A null or dead object counts as fully
// transparent.
float CanvasGroup::EffectiveAlpha(const GameObject* object) {
  if (!object || !object->IsAlive()) return 0;
  float alpha = 1;
  for (const Transform* t = object->transform(); t; t = t->parent()) {
    bool stop = false;
    for (Component* c : t->gameObject()->components()) {
      auto* g = dynamic_cast<CanvasGroup*>(c);
      if (!g || !g->IsAlive() || !g->enabled()) continue;
      alpha *= g->alpha();
      if (g->ignoreParentGroups()) stop = true;
    }
    if (stop) break;
  }
  return alpha;
}

// A disabled mask, or one without a rectangle, rejects nothing.
bool RectMask2D::IsRaycastLocationValid(Vector2 screenPoint, const ICanvasCamera* eventCamera) const {
  if (!isActiveAndEnabled()) return true;
  RectTransform* rt = rectTransform();
  return !rt || RectTransformUtility::RectangleContainsScreenPoint(rt, screenPoint, eventCamera);
}

// ---------------------------------------------------------------------------------------------
// Ray casts

namespace {

struct CanvasCast {
  const PointerEventData& event;
  const ICanvasCamera* camera;
  Canvas* canvas;
  bool ignoreReversed;
  Vector3 cameraForward;
  int depth = 0;
  std::vector<RaycastResult>& out;

  // Visits a parent before its children and siblings in order, which is the drawing order, so a
  // larger depth means drawn later.
  void Visit(Transform* t, bool isRoot) {
    GameObject* g = t->gameObject();
    if (!g->activeInHierarchy()) return;
    if (!isRoot) {
      for (Component* c : g->components()) {
        // This subtree sorts separately and is left to its own raycaster. The starting canvas is
        // exempt, as it may itself override sorting.
        if (auto* nested = dynamic_cast<Canvas*>(c); nested && LiveEnabled(nested) && nested->overrideSorting()) return;
      }
    }
    for (Component* c : g->components()) {
      auto* graphic = dynamic_cast<Graphic*>(c);
      if (!graphic || !LiveEnabled(graphic)) continue;
      // Counted before the hit filters, so graphics that take no hits still hold their place and
      // depths do not depend on the pointer.
      int d = depth++;
      if (!graphic->raycastTarget() || graphic->cull()) continue;
      RectTransform* rt = graphic->rectTransform();
      if (!rt) continue;
      // Drops graphics facing away, and those seen exactly edge-on, where the product is 0.
      if (ignoreReversed && Vector3::Dot(cameraForward, rt->forward()) <= 0) continue;
      Vector3 world;
      if (!RectTransformUtility::ScreenPointToWorldPointInRectangle(rt, event.position, camera, world)) continue;
      Vector3 local = rt->InverseTransformPoint(world);
      if (!rt->rect().Contains({local.x, local.y})) continue;
      if (!graphic->Raycast(event.position, camera)) continue;
      RaycastResult r;
      r.gameObject = g;
      r.module = canvas;
      r.distance = camera ? camera->WorldToScreenPoint(world).z : 0.0f;
      r.depth = d;
      r.sortingLayer = canvas->sortingLayerValue();
      r.sortingOrder = canvas->sortingOrder();
      r.worldPosition = world;
      r.worldNormal = rt->rotation() * Vector3::back();
      r.screenPosition = event.position;
      out.push_back(r);
    }
    // A copy keeps the loop valid if a visit changes the child list.
    std::vector<Transform*> kids = t->children();
    for (Transform* k : kids) {
      if (k->IsAlive()) Visit(k, false);
    }
  }
};

}  // namespace

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) const {
  Canvas* canvas = GetComponent<Canvas>();
  if (!LiveEnabled(canvas) || !canvas->isSortingCanvas()) return;
  const ICanvasCamera* camera = canvas->drawsAsOverlay() ? nullptr : canvas->eventCamera();
  if (!camera && !canvas->drawsAsOverlay()) return;  // a world-space canvas without a camera
  Vector3 forward = Vector3::forward();
  if (camera) {
    Vector2 p = eventData.position;
    // Direction of the ray through the pointer, so in perspective facing is judged along that ray
    // and not along the camera's axis.
    forward = (camera->ScreenToWorldPoint({p.x, p.y, 1}) - camera->ScreenToWorldPoint({p.x, p.y, 0})).normalized();
  }
  CanvasCast cast{eventData, camera, canvas, ignoreReversedGraphics_, forward, 0, resultAppendList};
  cast.Visit(canvas->transform(), true);
}

bool RaycastResult::isValid() const { return static_cast<bool>(gameObject) && static_cast<bool>(module); }

ICanvasCamera* RaycastResult::eventCamera() const {
  Canvas* c = module.get();
  if (!c || c->drawsAsOverlay()) return nullptr;
  return c->eventCamera();
}

Canvas* CreateCanvas(std::string name, RenderMode mode, Transform* parent) {
  GameObject* g = CreateUIObject(std::move(name), parent);
  // Added before the scaler, whose Apply looks for a canvas on the same object.
  auto* canvas = g->AddComponent<Canvas>();
  canvas->SetRenderMode(mode);
  g->AddComponent<CanvasScaler>();
  g->AddComponent<GraphicRaycaster>();
  return canvas;
}

}  // namespace engine
