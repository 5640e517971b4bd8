// Physics queries and triggers: box, sphere and capsule colliders, trigger enter and exit, sphere
// overlap queries and ray casts by layer mask. There are no rigid bodies and no dynamics.
//
// Rules it keeps:
//  - Placement: a collider's centre is in its object's local space; sizes scale with the object's
//    world scale (a sphere's radius by the largest axis, a capsule's radius by the larger of its two
//    cross axes and its height by its own axis, a box by each axis) and follow its rotation.
//  - Order: colliders are ordered by creation. Query results, ray-cast ties and trigger events come
//    in that order, never in memory or hash order, so a battle runs the same way twice.
//  - Queries see every enabled collider on an active object where its transform stands at the
//    moment of the query. A query includes trigger colliders when its option says Collide, or says
//    UseGlobal while `Physics::queriesHitTriggers()` holds (the default).
//  - Triggers: in the frame's Physics phase every trigger collider is compared with every other
//    enabled collider (triggers too) that is not on its own object, an ancestor or a descendant.
//    A pair that began to overlap since the last Physics phase enters, one that stopped exits:
//    first every exit, then every enter, each ordered by the trigger's creation and then the other
//    collider's. They go to the components of the trigger's object that implement
//    ITriggerEnterHandler / ITriggerExitHandler (enabled or not), in component order. A pair stays
//    silent while it keeps overlapping. Disabling or destroying either collider, deactivating its
//    object or clearing the trigger flag drops its pairs without an exit; overlapping again later
//    is a new enter. A delivery whose collider went inactive earlier in the same phase is dropped.
//  - The broad phase keeps for each trigger the colliders near it (their boxes within a margin
//    of its own), made anew only when a collider comes, goes or changes its trigger flag, an
//    object moves to another root, or a box has moved by just under half the margin since: then
//    it sorts the colliders along x (insertion sort on the previous order, cheap when things move
//    a little) and tests each trigger against the colliders whose boxes start within its widened
//    reach; colliders far wider than the others (a ground box) and triggers are tested against
//    every trigger. Every Physics phase tests each trigger against its near colliders alone. The
//    pairs found are kept as bits over the bodies, so while no collider comes, goes or changes its
//    trigger flag the exits and enters are the bits that went and came.
//  - A collider keeps what its shape takes from its own sizes and from the linear part of its world
//    map (the object's rotation and scale, and its parent's world rotation and scale) while those
//    hold, bit for bit, and only adds where the object stands: the same shape, to the last bit, as
//    one made whole.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

class Collider;

enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

// Handlers: components on a trigger's object implement the ones they react to.
class ITriggerEnterHandler {
 public:
  virtual ~ITriggerEnterHandler() = default;
  virtual void OnTriggerEnter(Collider& other) = 0;
};
class ITriggerExitHandler {
 public:
  virtual ~ITriggerExitHandler() = default;
  virtual void OnTriggerExit(Collider& other) = 0;
};

// The axis-aligned world box around a collider.
struct Bounds {
  Vector3 min;
  Vector3 max;
  Vector3 center() const { return (min + max) * 0.5f; }
  Vector3 size() const { return max - min; }
  Vector3 extents() const { return (max - min) * 0.5f; }
};

class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger() const { return trigger_; }
  void SetIsTrigger(bool value);
  // In the object's local space.
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 c) {
    center_ = c;
    Resized();
  }
  // The world box around the collider where its transform stands now.
  Bounds bounds() const;

  void OnEnable() final;
  void OnDisable() final;

 protected:
  enum class Kind : uint8_t { Box, Sphere, Capsule };
  explicit Collider(Kind kind);
  // After any change of the collider's own sizes (the world makes its shape anew).
  void Resized();

 private:
  friend class PhysicsWorld;
  Kind kind_;
  bool trigger_ = false;
  bool registered_ = false;
  Vector3 center_{};
  uint32_t order_ = 0;  // creation order
};

class BoxCollider final : public Collider {
 public:
  BoxCollider() : Collider(Kind::Box) {}
  Vector3 size() const { return size_; }
  void SetSize(Vector3 s) {
    size_ = s;
    Resized();
  }

 private:
  friend class PhysicsWorld;
  Vector3 size_ = Vector3::one();
};

class SphereCollider final : public Collider {
 public:
  SphereCollider() : Collider(Kind::Sphere) {}
  float radius() const { return radius_; }
  void SetRadius(float r) {
    radius_ = r;
    Resized();
  }

 private:
  friend class PhysicsWorld;
  float radius_ = 0.5f;
};

// A cylinder with hemispherical ends along a local axis; `height` includes both ends.
class CapsuleCollider final : public Collider {
 public:
  CapsuleCollider() : Collider(Kind::Capsule) {}
  float radius() const { return radius_; }
  void SetRadius(float r) {
    radius_ = r;
    Resized();
  }
  float height() const { return height_; }
  void SetHeight(float h) {
    height_ = h;
    Resized();
  }
  // 0 along x, 1 along y, 2 along z.
  int direction() const { return direction_; }
  void SetDirection(int axis) {
    direction_ = axis < 0 || axis > 2 ? 1 : axis;
    Resized();
  }

 private:
  friend class PhysicsWorld;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Transform* transform() const;
};

class Physics {
 public:
  static constexpr int AllLayers = -1;
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;

  // Whether queries with the UseGlobal option include trigger colliders (true at start).
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool value);

  // The colliders touching the sphere, in creation order, written into `results` (as many as fit);
  // returns how many were written. Entries past the count are left as they were.
  static int OverlapSphereNonAlloc(Vector3 position, float radius, std::span<Collider*> results,
                                   int layerMask = AllLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static std::vector<Collider*> OverlapSphere(Vector3 position, float radius, int layerMask = AllLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  // The nearest collider the ray enters within `maxDistance` (the earlier created one on a tie); a
  // collider that holds the ray's origin is not hit.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                      int layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace engine
