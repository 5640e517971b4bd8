/*
 * Converts points and rays between world, viewport and screen space, and keeps the list of enabled
 * cameras. World to screen goes through a ScreenMapping, a snapshot of placement, lens and
 * viewport; the way back goes from screen to viewport to world and reads the camera directly. Both
 * ways must use the same lens and aspect formulas, or a round trip would drift. Cameras enter the
 * list in OnEnable and leave it in OnDisable or OnDestroy, and the main camera is searched there
 * at each call.
 */
#include "engine/media/camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"

namespace engine {

namespace {

struct CameraRegistry : EngineService {
  // The live one (there is one engine state at a time), read without the lookup by type.
  inline static CameraRegistry* live = nullptr;
  CameraRegistry() { live = this; }
  ~CameraRegistry() override {
    // Clears the shortcut only if it still points here, so a registry built later keeps its own.
    if (live == this) live = nullptr;
  }
  std::vector<Camera*> enabled;
};

CameraRegistry& Registry() {
  // Until a registry exists this goes through the service lookup; its constructor then sets the
  // shortcut for later calls.
  return CameraRegistry::live ? *CameraRegistry::live : Engine::Get().Service<CameraRegistry>();
}

// World-space canvases without a camera of their own are hit through the main camera.
struct MainCameraForCanvases {
  // Runs during static initialisation through the constant below. The lambda looks the main camera
  // up at each call, so no camera has to exist yet.
  MainCameraForCanvases() {
    Canvas::SetDefaultEventCameraProvider([]() -> ICanvasCamera* { return Camera::main(); });
  }
};
const MainCameraForCanvases kMainCameraForCanvases;

// The same bits (so a kept result is the one computing it again would give).
template <class V>
bool Same(const V& a, const V& b) {
  // Stricter than ==: 0 and -0 differ, while a NaN matches its own bits. It suits only types
  // without padding bytes.
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Keeps divisions by the depth finite for points on the camera plane.
float SafeDepth(float z) {
  // The sign is kept, so a point just behind the camera plane stays on its side; exactly 0 counts
  // as in front.
  constexpr float kMin = 1e-7f;
  if (std::fabs(z) >= kMin) return z;
  return z < 0 ? -kMin : kMin;
}

}  // namespace

Camera* Camera::main() {
  for (Camera* c : Registry().enabled) {
    if (c->IsAlive() && c->isActiveAndEnabled() && c->gameObject()->CompareTag("MainCamera")) return c;
  }
  return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() { return Registry().enabled; }

void Camera::OnEnable() {
  auto& list = Registry().enabled;
  // Keeps each camera in the list once, at the place where it was first enabled.
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Camera::OnDisable() { std::erase(Registry().enabled, this); }

void Camera::OnDestroy() { std::erase(Registry().enabled, this); }

// At 180 degrees the tangent of the half angle has no finite value, and at 0 the projection would
// divide by zero.
void Camera::SetFieldOfView(float v) { fieldOfView_ = std::clamp(v, 1e-5f, 179.0f); }

Rect Camera::pixelRect() const {
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  // The edges are clamped, not the size: x from -0.25 to 0.5 on an 800 pixel screen gives 0 to
  // 400, so the width shrinks to what is visible.
  const float x0 = std::clamp(rect_.xMin(), 0.0f, 1.0f);
  const float x1 = std::clamp(rect_.xMax(), 0.0f, 1.0f);
  const float y0 = std::clamp(rect_.yMin(), 0.0f, 1.0f);
  const float y1 = std::clamp(rect_.yMax(), 0.0f, 1.0f);
  return Rect(x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h);
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
  if (aspect_ > 0) return aspect_;
  return AspectOf(pixelRect());
}

float Camera::AspectOf(const Rect& pixels) const {
  if (aspect_ > 0) return aspect_;
  // An empty viewport gets aspect 1, so later divisions by the aspect stay finite.
  return pixels.height > 0 && pixels.width > 0 ? pixels.width / pixels.height : 1.0f;
}

// The pixel rectangle can stay empty because ViewportPoint does not read it.
Vector3 Camera::WorldToViewportPoint(Vector3 world) const { return MappingFor({}, aspect()).ViewportPoint(world); }

Camera::ScreenMapping Camera::MappingFor(const Rect& pixels, float a) const {
  ScreenMapping m;
  m.pixels_ = pixels;
  m.aspect_ = a;
  const Transform* t = transform();
  const Quaternion rotation = t->rotation();
  // The matrix is rebuilt only when the rotation's bits change, and the tangent below likewise for
  // the field of view. Key and result must be updated together, or a stale result would be taken
  // as current.
  if (!Same(rotation, inverseOf_)) {
    inverseOf_ = rotation;
    inverseRotation_ = RotationMatrix(Quaternion::Inverse(rotation));
  }
  m.inverseRotation_ = inverseRotation_;
  m.position_ = t->position();
  m.orthographic_ = orthographic_;
  if (orthographic_) {
    // ViewportPoint divides by the size, so 0 is replaced by a tiny value.
    m.lens_ = orthographicSize_ != 0 ? orthographicSize_ : 1e-7f;
    return m;
  }
  if (!Same(fieldOfView_, tanHalfOf_)) {
    tanHalfOf_ = fieldOfView_;
    tanHalf_ = std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
  }
  m.lens_ = tanHalf_;
  return m;
}

Vector3 Camera::ScreenMapping::ViewportPoint(Vector3 world) const {
  const Vector3 local = inverseRotation_.Apply(world - position_);
  const float a = aspect_;
  if (orthographic_) {
    const float size = lens_;
    return {0.5f + local.x / (2 * size * a), 0.5f + local.y / (2 * size), local.z};
  }
  const float tanHalf = lens_;
  // Only the divisor is guarded; the returned z is the true depth, negative behind the camera.
  // With a 90 degree field (tangent 1) and aspect 2, local (2, 1, 2) gives x = 0.5 + 2/8 = 0.75
  // and y = 0.5 + 1/4 = 0.75.
  const float z = SafeDepth(local.z);
  return {0.5f + local.x / (2 * z * tanHalf * a), 0.5f + local.y / (2 * z * tanHalf), local.z};
}

Vector3 Camera::ScreenMapping::ScreenPoint(Vector3 world) const {
  const Vector3 viewport = ViewportPoint(world);
  const Rect& r = pixels_;
  return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

// The viewport in pixels once, for the aspect and the screen point both.
Camera::ScreenMapping Camera::ScreenMappingNow() const {
  const Rect r = pixelRect();
  return MappingFor(r, AspectOf(r));
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  const Transform* t = transform();
  const float a = aspect();
  Vector3 local;
  if (orthographic_) {
    local = {(viewport.x - 0.5f) * 2 * orthographicSize_ * a, (viewport.y - 0.5f) * 2 * orthographicSize_, viewport.z};
  } else {
    // Reverses ViewportPoint: (0.75, 0.75) at depth 2 with tangent 1 and aspect 2 gives back local
    // (2, 1, 2). At depth 0 every viewport point falls on the camera's position.
    const float tanHalf = std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad);
    local = {(viewport.x - 0.5f) * 2 * viewport.z * tanHalf * a, (viewport.y - 0.5f) * 2 * viewport.z * tanHalf,
             viewport.z};
  }
  return t->position() + t->rotation() * local;
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  const Rect r = pixelRect();
  return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  const Rect r = pixelRect();
  // A viewport without width or height divides by 1, so the result stays finite.
  const float w = r.width != 0 ? r.width : 1.0f;
  const float h = r.height != 0 ? r.height : 1.0f;
  return {(screen.x - r.x) / w, (screen.y - r.y) / h, screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ScreenMappingNow().ScreenPoint(world); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
  const Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, near_});
  // Orthographic rays are parallel and differ only in their origin.
  if (orthographic_) return Ray(onNear, transform()->forward());
  // Perspective rays spread from the camera's position. The direction uses the point at depth 1,
  // so it does not depend on the near plane, which may be 0.
  return Ray(onNear, ViewportToWorldPoint({viewport.x, viewport.y, 1}) - transform()->position());
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

}  // namespace engine
