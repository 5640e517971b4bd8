// Navigation: a walkable field built from a map's ground, agents that walk it as a crowd, and
// obstacles that carve holes in it. Recast builds the field, Detour's tile cache carves it and
// Detour's crowd moves the agents.
//
// Rules it keeps:
//  - One field at a time, built once by a NavMeshSurface from the box colliders of its object and
//    its children (their tops are the walkable ground); it goes when the surface goes.
//  - Agents and obstacles run in the frame's Animation phase, before the animators, on scaled time,
//    in creation order: first obstacle changes are carved (every tile they touch is rebuilt in the
//    same frame), then the crowd moves every enabled agent, which writes its transform's position
//    (on the field) and, with `updateRotation`, turns it towards its velocity at `angularSpeed`.
//  - An agent joins the crowd when it is enabled (placed on the nearest point of the field within a
//    few metres of its transform) and leaves it when disabled or deactivated. A transform moved by
//    other code is taken as a warp: the agent is placed there again and keeps its destination.
//  - Agent radius and height, and obstacle centre, radius, height and size, are in the object's local
//    units and scale with its world scale (radius by the larger of x and z, height by y).
//  - A carving obstacle cuts its shape, widened by the field's agent radius, out of the field while
//    it is enabled: a capsule as an upright cylinder, a box turned about y. It carves again once
//    it has moved more than `carvingMoveThreshold` from where it last carved; with
//    `carveOnlyStationary` it carves only after standing still for `carvingTimeToStationary`.
//    An obstacle that does not carve changes nothing.
//  - Runs are deterministic on the same build: the same calls in the same order give the same
//    positions.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {

// 0 to 4, as content gives the avoidance quality of an agent.
enum class ObstacleAvoidanceType {
  NoObstacleAvoidance = 0,
  LowQualityObstacleAvoidance = 1,
  MedQualityObstacleAvoidance = 2,
  GoodQualityObstacleAvoidance = 3,
  HighQualityObstacleAvoidance = 4,
};

enum class NavMeshObstacleShape { Capsule = 0, Box = 1 };

struct NavMeshBuildSettings {
  float agentRadius = 0.5f;  // the walkable field keeps this far from walls and carved holes
  float agentHeight = 2.0f;
  float agentClimb = 0.4f;
  float agentSlope = 45.0f;      // degrees
  float voxelSize = 0.5f / 3;    // cell size on the ground plane
  float voxelHeight = 0.1f;
  int tileSize = 32;             // cells along a tile's side
};

// Builds the walkable field from the ground's box colliders.
class NavMeshSurface : public Component {
 public:
  NavMeshBuildSettings& settings() { return settings_; }
  // Colliders on these layers count as ground.
  int layerMask() const { return layerMask_; }
  void SetLayerMask(int mask) { layerMask_ = mask; }

  // Builds the field now, replacing any other; false when there is no ground to build from.
  bool BuildNavMesh();
  // Takes this surface's field away.
  void RemoveData();
  bool HasData() const;

  void OnDestroy() override;

 private:
  NavMeshBuildSettings settings_;
  int layerMask_ = -1;
  bool owns_ = false;
};

class NavMesh {
 public:
  // Whether a field is built.
  static bool HasData();
  // The nearest point of the field within `maxDistance` of `source`.
  static bool SamplePosition(Vector3 source, Vector3& hit, float maxDistance);
};

class NavMeshAgent : public Component {
 public:
  NavMeshAgent();
  ~NavMeshAgent() override;

  float speed() const { return speed_; }
  void SetSpeed(float v) { speed_ = v, dirty_ = true; }
  float angularSpeed() const { return angularSpeed_; }
  void SetAngularSpeed(float v) { angularSpeed_ = v; }
  float acceleration() const { return acceleration_; }
  void SetAcceleration(float v) { acceleration_ = v, dirty_ = true; }
  float radius() const { return radius_; }
  void SetRadius(float v) { radius_ = v, dirty_ = true; }
  float height() const { return height_; }
  void SetHeight(float v) { height_ = v, dirty_ = true; }
  ObstacleAvoidanceType obstacleAvoidanceType() const { return avoidance_; }
  void SetObstacleAvoidanceType(ObstacleAvoidanceType t) { avoidance_ = t, dirty_ = true; }
  // Kept for content; the crowd always re-plans a broken path and slows down at its end, and the
  // field has no off-mesh links.
  bool autoRepath() const { return autoRepath_; }
  void SetAutoRepath(bool v) { autoRepath_ = v; }
  bool autoBraking() const { return autoBraking_; }
  void SetAutoBraking(bool v) { autoBraking_ = v; }
  bool autoTraverseOffMeshLink() const { return autoTraverseOffMeshLink_; }
  void SetAutoTraverseOffMeshLink(bool v) { autoTraverseOffMeshLink_ = v; }
  bool updateRotation() const { return updateRotation_; }
  void SetUpdateRotation(bool v) { updateRotation_ = v; }

  // Walks to the nearest point of the field to `target`; false when the agent is not on a field
  // or no point of it lies near the target.
  bool SetDestination(Vector3 target);
  Vector3 destination() const { return destination_; }
  bool hasPath() const { return hasDestination_; }
  // Forgets the destination and stops.
  void ResetPath();
  bool isStopped() const { return stopped_; }
  // A stopped agent holds still and keeps its destination for when it goes on.
  void SetIsStopped(bool stopped);
  bool isOnNavMesh() const { return index_ >= 0; }
  Vector3 velocity() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationWorld;
  float speed_ = 3.5f;
  float angularSpeed_ = 120;
  float acceleration_ = 8;
  float radius_ = 0.5f;
  float height_ = 2;
  ObstacleAvoidanceType avoidance_ = ObstacleAvoidanceType::HighQualityObstacleAvoidance;
  bool autoRepath_ = true;
  bool autoBraking_ = true;
  bool autoTraverseOffMeshLink_ = true;
  bool updateRotation_ = true;
  bool stopped_ = false;
  bool hasDestination_ = false;
  bool dirty_ = false;
  bool registered_ = false;
  Vector3 destination_{};
  Vector3 placed_{};  // where the agent last put its transform
  int index_ = -1;    // in the crowd
  uint32_t order_ = 0;
};

class NavMeshObstacle : public Component {
 public:
  NavMeshObstacle();
  ~NavMeshObstacle() override;

  NavMeshObstacleShape shape() const { return shape_; }
  void SetShape(NavMeshObstacleShape s) { shape_ = s, changed_ = true; }
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 c) { center_ = c, changed_ = true; }
  float radius() const { return radius_; }
  void SetRadius(float r) { radius_ = r, changed_ = true; }
  float height() const { return height_; }
  void SetHeight(float h) { height_ = h, changed_ = true; }
  Vector3 size() const { return size_; }
  void SetSize(Vector3 s) { size_ = s, changed_ = true; }
  bool carving() const { return carving_; }
  void SetCarving(bool v) { carving_ = v, changed_ = true; }
  bool carveOnlyStationary() const { return carveOnlyStationary_; }
  void SetCarveOnlyStationary(bool v) { carveOnlyStationary_ = v; }
  float carvingMoveThreshold() const { return moveThreshold_; }
  void SetCarvingMoveThreshold(float v) { moveThreshold_ = v; }
  float carvingTimeToStationary() const { return timeToStationary_; }
  void SetCarvingTimeToStationary(float v) { timeToStationary_ = v; }
  // Whether its hole is cut in the field now.
  bool isCarved() const { return carved_ != 0; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationWorld;
  NavMeshObstacleShape shape_ = NavMeshObstacleShape::Box;
  Vector3 center_{};
  float radius_ = 0.5f;
  float height_ = 2;
  Vector3 size_ = Vector3::one();
  bool carving_ = false;
  bool carveOnlyStationary_ = true;
  float moveThreshold_ = 0.1f;
  float timeToStationary_ = 0.5f;
  bool changed_ = true;
  bool registered_ = false;
  uint32_t carved_ = 0;  // the tile cache's obstacle reference, 0 when none
  Vector3 carvedAt_{};
  Vector3 lastSeen_{};
  float stillFor_ = 0;
  uint32_t order_ = 0;
};

}  // namespace engine
