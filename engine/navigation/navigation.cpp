/*
 * Turns the box colliders under a surface into a tiled walkable field and moves agents over it as
 * a crowd, while obstacles cut holes in it. One NavigationWorld holds the single field, which a
 * new build replaces; agents and obstacles register when enabled and stay registered across
 * builds, losing just their crowd index or carve reference. Step carves obstacles first, then
 * passes transform and parameter changes to the crowd, advances it, and writes its positions back
 * to the transforms. A negative index marks an agent outside the crowd; a zero carve reference
 * marks an obstacle without a hole.
 */
#include "engine/navigation/navigation.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"

namespace engine {

namespace {

constexpr int kMaxAgents = 128;
constexpr float kMaxAgentRadius = 2.0f;
constexpr int kMaxObstacles = 256;
constexpr int kLayersPerTile = 4;
// How far from a point the field is searched for its nearest point (placing agents, destinations).
constexpr float kSearchExtents[3] = {4.0f, 4.0f, 4.0f};
// Transforms moved by other code by more than this are warps.
constexpr float kWarpDistanceSq = 1e-6f;
// Bounds one Flush call. A tile cache update rebuilds at most one tile, so work beyond the bound
// waits for the next Flush.
constexpr int kMaxCacheUpdatesPerFrame = 256;

// The tile cache keeps its layers as they are.
struct StoreAsIs : dtTileCacheCompressor {
  int maxCompressedSize(const int bufferSize) override { return bufferSize; }
  dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                    const int maxCompressedSize, int* compressedSize) override {
    if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
    *compressedSize = bufferSize;
    return DT_SUCCESS;
  }
  dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                      const int maxBufferSize, int* bufferSize) override {
    if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
    *bufferSize = compressedSize;
    return DT_SUCCESS;
  }
};

// Every walkable polygon may be walked.
struct WalkableFlags : dtTileCacheMeshProcess {
  // The default query filter passes over polygons whose flags are all zero, so 0 hides a polygon
  // from searches and paths while 1 opens it.
  void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
    for (int i = 0; i < params->polyCount; ++i) polyFlags[i] = polyAreas[i] == DT_TILECACHE_WALKABLE_AREA ? 1 : 0;
  }
};

void ToArray(Vector3 v, float out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
Vector3 FromArray(const float* a) { return {a[0], a[1], a[2]}; }

// The larger horizontal scale, so that a round footprint is not underestimated under uneven
// scaling: (2, 1, -3) gives 3.
float CrossScale(Vector3 s) { return std::max(std::fabs(s.x), std::fabs(s.z)); }

unsigned int NextPow2(unsigned int v) {
  unsigned int p = 1;
  while (p < v) p <<= 1;
  return p;
}
int Log2(unsigned int v) {
  int r = 0;
  while ((1u << (r + 1)) <= v) ++r;
  return r;
}

// Triangles in world space with their bounds. The bounds start inverted so that the first point
// sets both ends; vertices are not shared between faces.
struct Geometry {
  std::vector<float> verts;
  std::vector<int> tris;
  Vector3 min{INFINITY, INFINITY, INFINITY}, max{-INFINITY, -INFINITY, -INFINITY};

  int Add(Vector3 p) {
    verts.insert(verts.end(), {p.x, p.y, p.z});
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    return static_cast<int>(verts.size() / 3 - 1);
  }
  // A face whose triangles face `outward` (the walkable test of the field reads the winding).
  void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 outward) {
    const Vector3 n = Vector3::Cross(b - a, c - a);
    // Swapping b and d walks the same corners the other way round, which flips the winding, so
    // callers may list the corners in either direction.
    if (Vector3::Dot(n, outward) < 0) std::swap(b, d);
    const int ia = Add(a), ib = Add(b), ic = Add(c), id = Add(d);
    tris.insert(tris.end(), {ia, ib, ic, ia, ic, id});
  }
  void Box(const BoxCollider& box) {
    const Transform* t = box.transform();
    const Vector3 h = box.size() * 0.5f, c = box.center();
    // Picks a corner by signs. With a size of (2, 4, 6), P(1, 1, 1) is the centre plus (1, 2, 3),
    // taken to world space.
    auto P = [&](float sx, float sy, float sz) { return t->TransformPoint(c + Vector3(h.x * sx, h.y * sy, h.z * sz)); };
    const Vector3 right = t->TransformDirection(Vector3::right()), up = t->TransformDirection(Vector3::up()),
                  fwd = t->TransformDirection(Vector3::forward());
    Quad(P(-1, 1, -1), P(-1, 1, 1), P(1, 1, 1), P(1, 1, -1), up);
    Quad(P(-1, -1, -1), P(1, -1, -1), P(1, -1, 1), P(-1, -1, 1), -up);
    Quad(P(1, -1, -1), P(1, 1, -1), P(1, 1, 1), P(1, -1, 1), right);
    Quad(P(-1, -1, -1), P(-1, -1, 1), P(-1, 1, 1), P(-1, 1, -1), -right);
    Quad(P(-1, -1, 1), P(1, -1, 1), P(1, 1, 1), P(-1, 1, 1), fwd);
    Quad(P(-1, -1, -1), P(-1, 1, -1), P(1, 1, -1), P(1, -1, -1), -fwd);
  }
};

}  // namespace

// The field, its tile cache, its query and the crowd; the enabled agents and obstacles.
class NavigationWorld : public EngineService {
 public:
  NavigationWorld() {
    Engine::Get().AddPhaseHandler(PhaseSlots::NavigationAgents, [this] { Step(); });
  }
  ~NavigationWorld() override { Clear(); }

  static NavigationWorld& Get() { return Engine::Get().Service<NavigationWorld>(); }
  static NavigationWorld* Find() { return Engine::Get().FindService<NavigationWorld>(); }

  // One counter serves agents and obstacles. Unique, rising numbers are what let Insert and Erase
  // find an item by binary search.
  uint32_t NextOrder() { return ++lastOrder_; }
  bool HasData() const { return navMesh_ != nullptr; }
  const NavMeshSurface* owner() const { return owner_; }

  bool Build(const NavMeshSurface* surface, const NavMeshBuildSettings& settings, const Geometry& geometry);
  void Clear();

  template <class T>
  static void Insert(std::vector<T*>& list, T* item) {
    auto at = std::lower_bound(list.begin(), list.end(), item->order_,
                               [](const T* x, uint32_t order) { return x->order_ < order; });
    list.insert(at, item);
  }
  template <class T>
  static void Erase(std::vector<T*>& list, T* item) {
    auto at = std::lower_bound(list.begin(), list.end(), item->order_,
                               [](const T* x, uint32_t order) { return x->order_ < order; });
    if (at != list.end() && *at == item) list.erase(at);
  }

  // Placing may fail here, for instance with no field built yet; the agent stays listed and Step
  // tries again.
  void AddAgent(NavMeshAgent* a) {
    Insert(agents_, a);
    Place(a);
  }
  void RemoveAgent(NavMeshAgent* a) {
    Erase(agents_, a);
    Unplace(a);
  }
  void AddObstacle(NavMeshObstacle* o) {
    Insert(obstacles_, o);
    o->changed_ = true;
  }
  void RemoveObstacle(NavMeshObstacle* o) {
    Erase(obstacles_, o);
    Uncarve(o);
  }

  // The search can succeed and still find nothing, leaving ref at zero, so both are checked. On
  // failure `out` is left as it was.
  bool Nearest(Vector3 p, dtPolyRef& ref, Vector3& out, const float* extents = kSearchExtents) const {
    if (!query_) return false;
    float pos[3], nearest[3];
    ToArray(p, pos);
    ref = 0;
    if (dtStatusFailed(query_->findNearestPoly(pos, extents, &filter_, &ref, nearest)) || !ref) return false;
    out = FromArray(nearest);
    return true;
  }

  // Puts an enabled agent into the crowd at the nearest point of the field to its transform.
  bool Place(NavMeshAgent* a) {
    if (a->index_ >= 0) return true;
    if (!crowd_) return false;
    dtPolyRef ref;
    Vector3 at;
    if (!Nearest(a->transform()->position(), ref, at)) return false;
    dtCrowdAgentParams params = ParamsOf(a);
    float pos[3];
    ToArray(at, pos);
    const int index = crowd_->addAgent(pos, &params);
    if (index < 0) {
      Log::Warning("The navigation crowd is full; '" + a->gameObject()->name() + "' cannot join it.");
      return false;
    }
    a->index_ = index;
    a->dirty_ = false;
    // The transform snaps onto the field, and placed_ remembers the same point so that Step does
    // not take the snap for a move by other code.
    a->transform()->SetPosition(at);
    a->placed_ = at;
    // A destination outlives warps and rebuilds, so it is asked for again on rejoining.
    if (a->hasDestination_) Request(a);
    return true;
  }

  void Unplace(NavMeshAgent* a) {
    if (a->index_ < 0) return;
    if (crowd_) crowd_->removeAgent(a->index_);
    a->index_ = -1;
  }

  // Sends an agent towards its destination (or holds it while stopped).
  bool Request(NavMeshAgent* a) {
    // Needs an agent already in the crowd. Holding asks for zero velocity and leaves destination_
    // alone, so that the same destination can be requested again on resuming.
    if (a->stopped_) {
      const float zero[3] = {0, 0, 0};
      return crowd_->requestMoveVelocity(a->index_, zero);
    }
    dtPolyRef ref;
    Vector3 at;
    if (!Nearest(a->destination_, ref, at)) return false;
    float pos[3];
    ToArray(at, pos);
    return crowd_->requestMoveTarget(a->index_, ref, pos);
  }

  void ResetTarget(NavMeshAgent* a) {
    if (crowd_ && a->index_ >= 0) crowd_->resetMoveTarget(a->index_);
  }

  Vector3 Velocity(const NavMeshAgent* a) const {
    if (!crowd_ || a->index_ < 0) return {};
    return FromArray(crowd_->getAgent(a->index_)->vel);
  }

  void Uncarve(NavMeshObstacle* o) {
    if (!o->carved_) return;
    if (tileCache_) Queue([&] { return tileCache_->removeObstacle(o->carved_); });
    o->carved_ = 0;
  }

 private:
  dtCrowdAgentParams ParamsOf(const NavMeshAgent* a) const {
    const Vector3 s = a->transform()->lossyScale();
    dtCrowdAgentParams p{};
    // Sizes follow the object's scale: a radius of 0.5 at a horizontal scale of 2 gives 1, and so
    // ranges of 12 for neighbours and 30 for path shortcuts.
    p.radius = std::fabs(a->radius_) * CrossScale(s);
    p.height = std::max(std::fabs(a->height_ * s.y), 0.01f);
    p.maxAcceleration = std::max(a->acceleration_, 0.0f);
    p.maxSpeed = std::max(a->speed_, 0.0f);
    p.collisionQueryRange = p.radius * 12;
    p.pathOptimizationRange = p.radius * 30;
    p.separationWeight = 2;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    if (a->avoidance_ != ObstacleAvoidanceType::NoObstacleAvoidance) {
      p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
      // A quality of value 1 uses preset 0, and so on up to preset 3; Build fills these four.
      p.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(a->avoidance_) - 1);
    }
    return p;
  }

  // Runs a tile cache request, making room in its queue first when it is full.
  template <class F>
  dtStatus Queue(F&& request) {
    dtStatus s = request();
    // Only a full request queue is worth a retry, since Flush drains it; other failures, such as
    // no free obstacle slot, go back to the caller. `request` can therefore run twice.
    if (dtStatusDetail(s, DT_BUFFER_TOO_SMALL)) {
      Flush();
      s = request();
    }
    return s;
  }

  // Rebuilds every tile that pending obstacle requests touch.
  void Flush() {
    bool upToDate = false;
    for (int i = 0; i < kMaxCacheUpdatesPerFrame && !upToDate; ++i) {
      if (dtStatusFailed(tileCache_->update(0, navMesh_, &upToDate))) break;
    }
  }

  void Carve(NavMeshObstacle* o, Vector3 at) {
    const Transform* t = o->transform();
    const Vector3 s = t->lossyScale();
    dtObstacleRef ref = 0;
    dtStatus status;
    if (o->shape_ == NavMeshObstacleShape::Capsule) {
      // The field is already shrunk by the agent radius, so the hole grows by it too: an obstacle
      // of radius 0.5 with agents of 0.5 cuts a circle of radius 1, keeping the agents' bodies
      // clear.
      const float radius = std::fabs(o->radius_) * CrossScale(s) + settings_.agentRadius;
      const float height = std::fabs(o->height_ * s.y);
      // An upright cylinder from a climb's height under the capsule's foot to its top.
      float pos[3] = {at.x, at.y - height * 0.5f - settings_.agentClimb, at.z};
      status = Queue([&] { return tileCache_->addObstacle(pos, radius, height + settings_.agentClimb, &ref); });
    } else {
      const Vector3 size = Vector3::Scale(o->size_, s);
      float center[3], half[3] = {std::fabs(size.x) * 0.5f + settings_.agentRadius,
                                  std::fabs(size.y) * 0.5f + settings_.agentClimb,
                                  std::fabs(size.z) * 0.5f + settings_.agentRadius};
      ToArray(at, center);
      const Vector3 f = t->forward();
      // Only the heading turns the box; tilt is ignored. A forward of (0, 0, 1) gives 0 and (1, 0,
      // 0) gives a quarter turn.
      const float yaw = std::atan2(f.x, f.z);
      status = Queue([&] { return tileCache_->addBoxObstacle(center, half, yaw, &ref); });
    }
    if (dtStatusFailed(status)) {
      Log::Warning("The obstacle of '" + o->gameObject()->name() + "' cannot be carved now.");
      return;
    }
    o->carved_ = ref;
    o->carvedAt_ = at;
  }

  void UpdateObstacles(float dt) {
    for (NavMeshObstacle* o : obstacles_) {
      const Vector3 at = o->transform()->TransformPoint(o->center_);
      // Stillness is judged against the previous step, but the threshold below against the carved
      // spot, so that slow drift adds up until the hole has to follow.
      const bool moved = (at - o->lastSeen_).sqrMagnitude() > kWarpDistanceSq;
      o->lastSeen_ = at;
      o->stillFor_ = moved ? 0 : o->stillFor_ + dt;
      const bool farFromCarve =
          (at - o->carvedAt_).sqrMagnitude() > o->moveThreshold_ * o->moveThreshold_;
      if (!o->carving_) {
        Uncarve(o);
      } else if (o->carveOnlyStationary_) {
        // The hole lifts as soon as the obstacle leaves its spot or changes, and returns after it
        // has rested long enough. An obstacle that changed without moving keeps its rest time, so
        // it can be carved again in this same step.
        if (o->carved_ && (o->changed_ || farFromCarve)) Uncarve(o);
        if (!o->carved_ && o->stillFor_ >= o->timeToStationary_) Carve(o, at);
      } else if (!o->carved_ || o->changed_ || farFromCarve) {
        Uncarve(o);
        Carve(o, at);
      }
      o->changed_ = false;
    }
    // Holes from this step are in the mesh before the crowd moves, up to the bound of Flush.
    Flush();
  }

  void Step() {
    if (!navMesh_) return;
    const float dt = Time::deltaTime();
    UpdateObstacles(dt);
    for (NavMeshAgent* a : agents_) {
      if (a->index_ < 0) {
        Place(a);
        continue;
      }
      // Compares with where the crowd last put the agent. When Place fails after this, the index
      // stays negative and later steps retry.
      if ((a->transform()->position() - a->placed_).sqrMagnitude() > kWarpDistanceSq) {
        Unplace(a);  // moved by other code: start again from there
        Place(a);
      } else if (a->dirty_) {
        dtCrowdAgentParams params = ParamsOf(a);
        crowd_->updateAgentParameters(a->index_, &params);
        a->dirty_ = false;
      }
    }
    // A paused clock must not advance the crowd, while warps and parameter changes above still
    // take effect.
    if (dt > 0) crowd_->update(dt, nullptr);
    for (NavMeshAgent* a : agents_) {
      if (a->index_ < 0) continue;
      const dtCrowdAgent* ag = crowd_->getAgent(a->index_);
      const Vector3 at = FromArray(ag->npos);
      Transform* t = a->transform();
      t->SetPosition(at);
      a->placed_ = at;
      const Vector3 flat{ag->vel[0], 0, ag->vel[2]};
      // Turning uses the horizontal velocity alone, so slopes do not tilt the agent, and near-zero
      // velocity is skipped as it has no heading. An angularSpeed_ of 120 at a dt of 0.02 turns by
      // at most 2.4.
      if (a->updateRotation_ && flat.sqrMagnitude() > 1e-6f && dt > 0) {
        t->SetRotation(Quaternion::RotateTowards(t->rotation(), Quaternion::LookRotation(flat), a->angularSpeed_ * dt));
      }
    }
  }

  bool BuildTile(int tx, int ty, const Geometry& g, const rcConfig& base);

  uint32_t lastOrder_ = 0;
  std::vector<NavMeshAgent*> agents_;        // enabled, creation order
  std::vector<NavMeshObstacle*> obstacles_;  // enabled, creation order
  const NavMeshSurface* owner_ = nullptr;
  NavMeshBuildSettings settings_;
  dtNavMesh* navMesh_ = nullptr;
  dtTileCache* tileCache_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  dtCrowd* crowd_ = nullptr;
  dtQueryFilter filter_;
  // The tile cache keeps pointers to these three helpers, so they must outlive it; the destructor
  // calls Clear before members go.
  dtTileCacheAlloc alloc_;
  StoreAsIs compressor_;
  WalkableFlags process_;
  Vector3 origin_{};
};

// Agents and obstacles stay listed, but their indexes and references belong to the field being
// freed and must be reset. Crowd and query point into the mesh, so they go first. Also works on a
// half-built field, since Detour's free calls accept null.
void NavigationWorld::Clear() {
  for (NavMeshAgent* a : agents_) a->index_ = -1;
  for (NavMeshObstacle* o : obstacles_) {
    o->carved_ = 0;
    o->changed_ = true;
  }
  dtFreeCrowd(crowd_);
  dtFreeNavMeshQuery(query_);
  dtFreeTileCache(tileCache_);
  dtFreeNavMesh(navMesh_);
  crowd_ = nullptr;
  query_ = nullptr;
  tileCache_ = nullptr;
  navMesh_ = nullptr;
  owner_ = nullptr;
}

bool NavigationWorld::BuildTile(int tx, int ty, const Geometry& g, const rcConfig& base) {
  rcContext ctx(false);
  rcConfig cfg = base;
  const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
  // The tile is scanned with a border so that erosion and ledge tests at its edges see the
  // neighbouring ground. With cells of 0.25, 32 cells and a border of 5, tile 1 covers 8 to 16
  // from the origin and scans 6.75 to 17.25.
  const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
  cfg.bmin[0] = origin_.x + static_cast<float>(tx) * tileWorld - border;
  cfg.bmin[2] = origin_.z + static_cast<float>(ty) * tileWorld - border;
  cfg.bmax[0] = origin_.x + static_cast<float>(tx + 1) * tileWorld + border;
  cfg.bmax[2] = origin_.z + static_cast<float>(ty + 1) * tileWorld + border;

  rcHeightfield* solid = rcAllocHeightfield();
  rcCompactHeightfield* chf = rcAllocCompactHeightfield();
  rcHeightfieldLayerSet* layers = rcAllocHeightfieldLayerSet();
  bool ok = solid && chf && layers &&
            rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
  const int nverts = static_cast<int>(g.verts.size() / 3), ntris = static_cast<int>(g.tris.size() / 3);
  std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
  if (ok) {
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.verts.data(), nverts, g.tris.data(), ntris, areas.data());
    ok = rcRasterizeTriangles(&ctx, g.verts.data(), nverts, g.tris.data(), areas.data(), ntris, *solid, cfg.walkableClimb);
  }
  if (ok) {
    // Order matters: the first filter makes low steps walkable, and the next two then take away
    // ledges and spots without headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    // Erosion by the agent radius comes before layers are cut, so the stored layers already keep
    // an agent's centre away from walls and drops.
    ok = rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) &&
         rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) &&
         rcBuildHeightfieldLayers(&ctx, *chf, cfg.borderSize, cfg.walkableHeight, *layers);
  }
  for (int i = 0; ok && i < std::min(layers->nlayers, kLayersPerTile); ++i) {
    const rcHeightfieldLayer& layer = layers->layers[i];
    dtTileCacheLayerHeader header{};
    header.magic = DT_TILECACHE_MAGIC;
    header.version = DT_TILECACHE_VERSION;
    header.tx = tx;
    header.ty = ty;
    header.tlayer = i;
    dtVcopy(header.bmin, layer.bmin);
    dtVcopy(header.bmax, layer.bmax);
    header.width = static_cast<unsigned char>(layer.width);
    header.height = static_cast<unsigned char>(layer.height);
    header.minx = static_cast<unsigned char>(layer.minx);
    header.maxx = static_cast<unsigned char>(layer.maxx);
    header.miny = static_cast<unsigned char>(layer.miny);
    header.maxy = static_cast<unsigned char>(layer.maxy);
    header.hmin = static_cast<unsigned short>(layer.hmin);
    header.hmax = static_cast<unsigned short>(layer.hmax);
    unsigned char* data = nullptr;
    int size = 0;
    ok = dtStatusSucceed(dtBuildTileCacheLayer(&compressor_, &header, layer.heights, layer.areas, layer.cons, &data, &size)) &&
         dtStatusSucceed(tileCache_->addTile(data, size, DT_COMPRESSEDTILE_FREE_DATA, nullptr));
    // On success the cache owns the data and frees it with the tile; on failure it is still ours,
    // or null when building the layer failed.
    if (!ok) dtFree(data);
  }
  rcFreeHeightField(solid);
  rcFreeCompactHeightfield(chf);
  rcFreeHeightfieldLayerSet(layers);
  return ok;
}

bool NavigationWorld::Build(const NavMeshSurface* surface, const NavMeshBuildSettings& settings, const Geometry& g) {
  // The old field is gone even when this build fails.
  Clear();
  settings_ = settings;
  origin_ = g.min;
  const float cs = settings.voxelSize, ch = settings.voxelHeight;
  const int ts = std::max(settings.tileSize, 8);
  const int gw = static_cast<int>(std::ceil((g.max.x - g.min.x) / cs));
  const int gh = static_cast<int>(std::ceil((g.max.z - g.min.z) / cs));
  const int tw = std::max((gw + ts - 1) / ts, 1), th = std::max((gh + ts - 1) / ts, 1);

  rcConfig cfg{};
  cfg.cs = cs;
  cfg.ch = ch;
  cfg.walkableSlopeAngle = settings.agentSlope;
  // Rounding leans to caution: height and radius go up, climb goes down. With cells of 0.25, a
  // height of 1.9 takes 8, a climb of 0.4 takes 1 and a radius of 0.6 takes 3.
  cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / ch));
  cfg.walkableClimb = static_cast<int>(std::floor(settings.agentClimb / ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cs));
  cfg.maxEdgeLen = static_cast<int>(12 / cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.tileSize = ts;
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = ts + cfg.borderSize * 2;
  cfg.height = ts + cfg.borderSize * 2;
  cfg.bmin[1] = g.min.y;
  cfg.bmax[1] = g.max.y + settings.agentHeight;

  dtTileCacheParams tcp{};
  ToArray(g.min, tcp.orig);
  tcp.cs = cs;
  tcp.ch = ch;
  tcp.width = ts;
  tcp.height = ts;
  tcp.walkableHeight = settings.agentHeight;
  tcp.walkableRadius = settings.agentRadius;
  tcp.walkableClimb = settings.agentClimb;
  tcp.maxSimplificationError = cfg.maxSimplificationError;
  tcp.maxTiles = tw * th * kLayersPerTile;
  tcp.maxObstacles = kMaxObstacles;

  // Tile and polygon numbers share 22 bits of a polygon reference. Twelve tile positions need 48
  // slots, rounded to 64: 6 bits for tiles and 16 for 65536 polygons in a tile. The cap of 14
  // leaves at least 8 bits, or 256 polygons.
  const unsigned int maxTiles = NextPow2(static_cast<unsigned int>(tw * th * kLayersPerTile));
  const int tileBits = std::min(Log2(maxTiles), 14);
  dtNavMeshParams nmp{};
  ToArray(g.min, nmp.orig);
  nmp.tileWidth = static_cast<float>(ts) * cs;
  nmp.tileHeight = static_cast<float>(ts) * cs;
  nmp.maxTiles = 1 << tileBits;
  nmp.maxPolys = 1 << (22 - tileBits);

  tileCache_ = dtAllocTileCache();
  navMesh_ = dtAllocNavMesh();
  query_ = dtAllocNavMeshQuery();
  crowd_ = dtAllocCrowd();
  bool ok = tileCache_ && navMesh_ && query_ && crowd_ &&
            dtStatusSucceed(tileCache_->init(&tcp, &alloc_, &compressor_, &process_)) &&
            dtStatusSucceed(navMesh_->init(&nmp)) && dtStatusSucceed(query_->init(navMesh_, 2048));
  // All layers go in before any mesh tile is made. Carving later rebuilds tiles from these same
  // layers, without the colliders.
  for (int y = 0; ok && y < th; ++y) {
    for (int x = 0; ok && x < tw; ++x) ok = BuildTile(x, y, g, cfg);
  }
  for (int y = 0; ok && y < th; ++y) {
    for (int x = 0; ok && x < tw; ++x) ok = dtStatusSucceed(tileCache_->buildNavMeshTilesAt(x, y, navMesh_));
  }
  ok = ok && crowd_->init(kMaxAgents, kMaxAgentRadius, navMesh_);
  if (!ok) {
    Clear();
    Log::Error("The walkable field of '" + surface->gameObject()->name() + "' could not be built.");
    return false;
  }
  // The four avoidance qualities above none, from coarse to fine velocity sampling.
  dtObstacleAvoidanceParams avoid = *crowd_->getObstacleAvoidanceParams(0);
  const unsigned char samples[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
  for (int i = 0; i < 4; ++i) {
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = samples[i][0];
    avoid.adaptiveRings = samples[i][1];
    avoid.adaptiveDepth = samples[i][2];
    crowd_->setObstacleAvoidanceParams(i, &avoid);
  }
  owner_ = surface;
  // Enabled agents rejoin at once; obstacles are carved by the next Step, because Clear marked
  // them uncarved.
  for (NavMeshAgent* a : agents_) Place(a);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Surface

bool NavMeshSurface::BuildNavMesh() {
  Geometry g;
  for (BoxCollider* box : gameObject()->GetComponentsInChildren<BoxCollider>()) {
    if (!box->enabled() || !(layerMask_ & (1 << (box->gameObject()->layer() & 31)))) continue;
    g.Box(*box);
  }
  // With nothing to walk on, the current field is left standing.
  if (g.tris.empty()) return false;
  owns_ = NavigationWorld::Get().Build(this, settings_, g);
  return owns_;
}

void NavMeshSurface::RemoveData() {
  if (!owns_) return;
  owns_ = false;
  NavigationWorld* w = NavigationWorld::Find();
  // Another surface may have built since, replacing this one's field without resetting owns_; that
  // newer field must not be cleared.
  if (w && w->owner() == this) w->Clear();
}

bool NavMeshSurface::HasData() const {
  NavigationWorld* w = NavigationWorld::Find();
  return owns_ && w && w->owner() == this;
}

void NavMeshSurface::OnDestroy() { RemoveData(); }

bool NavMesh::HasData() {
  NavigationWorld* w = NavigationWorld::Find();
  return w && w->HasData();
}

bool NavMesh::SamplePosition(Vector3 source, Vector3& hit, float maxDistance) {
  NavigationWorld* w = NavigationWorld::Find();
  if (!w || maxDistance <= 0) return false;
  const float extents[3] = {maxDistance, maxDistance, maxDistance};
  dtPolyRef ref;
  Vector3 at;
  // The search covers a cube, whose corners lie beyond maxDistance: for 1, a point off by (1, 0,
  // 1) is 1.41 away and is refused. `hit` is left as it was on failure.
  if (!w->Nearest(source, ref, at, extents) || (at - source).magnitude() > maxDistance) return false;
  hit = at;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Agents

NavMeshAgent::NavMeshAgent() : order_(NavigationWorld::Get().NextOrder()) {}
NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::OnEnable() {
  if (registered_) return;
  registered_ = true;
  NavigationWorld::Get().AddAgent(this);
}

void NavMeshAgent::OnDisable() {
  if (!registered_) return;
  registered_ = false;
  NavigationWorld::Get().RemoveAgent(this);
}

bool NavMeshAgent::SetDestination(Vector3 target) {
  NavigationWorld& w = NavigationWorld::Get();
  if (index_ < 0 && (!registered_ || !w.Place(this))) {
    Log::Warning("\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.");
    return false;
  }
  dtPolyRef ref;
  Vector3 at;
  // A target farther from the field than the search extents is refused, and the earlier
  // destination stays in force.
  if (!w.Nearest(target, ref, at)) return false;
  destination_ = at;
  hasDestination_ = true;
  return w.Request(this);
}

void NavMeshAgent::ResetPath() {
  hasDestination_ = false;
  NavigationWorld::Get().ResetTarget(this);
}

void NavMeshAgent::SetIsStopped(bool stopped) {
  if (stopped_ == stopped) return;
  stopped_ = stopped;
  if (index_ < 0) return;
  NavigationWorld& w = NavigationWorld::Get();
  // Request reads stopped_, so one call serves to hold and to resume. With no destination to
  // resume, dropping the target ends the zero-velocity hold.
  if (stopped_ || hasDestination_) {
    w.Request(this);
  } else {
    w.ResetTarget(this);
  }
}

Vector3 NavMeshAgent::velocity() const {
  NavigationWorld* w = NavigationWorld::Find();
  return w ? w->Velocity(this) : Vector3{};
}

// ---------------------------------------------------------------------------------------------
// Obstacles

NavMeshObstacle::NavMeshObstacle() : order_(NavigationWorld::Get().NextOrder()) {}
NavMeshObstacle::~NavMeshObstacle() = default;

void NavMeshObstacle::OnEnable() {
  if (registered_) return;
  registered_ = true;
  // Seeding these makes the rest time count from enabling, not from an old position.
  lastSeen_ = transform()->TransformPoint(center_);
  stillFor_ = 0;
  NavigationWorld::Get().AddObstacle(this);
}

void NavMeshObstacle::OnDisable() {
  if (!registered_) return;
  registered_ = false;
  NavigationWorld::Get().RemoveObstacle(this);
}

}  // namespace engine
