// World-space shapes of the physics module and their tests (private to engine/physics).
//
// A shape is a sphere (centre, radius), a capsule (segment a–b, radius) or an oriented box (centre,
// three unit axes, half extents). Overlap tests count touching as overlapping. Ray tests report the
// entry distance along a unit direction and miss a shape that holds the ray's origin.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/transform.h"
#include "engine/math/math.h"

namespace engine::physics {

// An affine map: x' = col[0]*x + col[1]*y + col[2]*z + t.
struct Affine {
  Vector3 col[3]{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vector3 t{};
  Vector3 Point(Vector3 p) const { return col[0] * p.x + col[1] * p.y + col[2] * p.z + t; }
  Vector3 Linear(Vector3 v) const { return col[0] * v.x + col[1] * v.y + col[2] * v.z; }
};

// Lengths below this are none (a unit vector along them is not made).
inline constexpr float kTiny = 1e-12f;

// The map of a transform's own placement (the world map of one without a parent).
inline Affine LocalAffine(const Transform* t) {
  const Quaternion q = t->localRotation();
  const Vector3 s = t->localScale();
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  Affine a;
  a.col[0] = Vector3(1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)) * s.x;
  a.col[1] = Vector3(2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)) * s.y;
  a.col[2] = Vector3(2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)) * s.z;
  a.t = t->localPosition();
  return a;
}
// The local-to-world map of a transform, composed up its parent chain.
Affine WorldAffine(const Transform* transform);
// A parent's map applied after a child's local one.
Affine Compose(const Affine& parent, const Affine& local);

// The same within one pass over many transforms that do not move meanwhile: siblings share their
// parent's map, computed once.
class AffineMemo {
 public:
  Affine World(const Transform* transform);
  // The world map of the transform's parent (it must have one).
  const Affine& ParentWorld(const Transform* transform);

 private:
  const Transform* parent_ = nullptr;
  Affine parentWorld_;
};

struct Shape {
  enum class Kind : uint8_t { Sphere, Capsule, Box } kind = Kind::Sphere;
  Vector3 a{};  // sphere and box centre; capsule end a
  Vector3 b{};  // capsule end b
  float radius = 0;
  Vector3 axis[3];  // box axes (unit); set for boxes only
  Vector3 half;     // box half extents; set for boxes only
  Vector3 min, max;  // world bounds
};

Shape MakeSphere(const Affine& m, Vector3 center, float radius);
Shape MakeCapsule(const Affine& m, Vector3 center, float radius, float height, int direction);
Shape MakeBox(const Affine& m, Vector3 center, Vector3 size);

// A shape before the map's translation: all that the linear part of the map and the collider's
// sizes give, to be placed at any translation. Make* place their own template, so a template kept
// while the linear part and the sizes hold places exactly the shape Make* would make.
struct ShapeTemplate {
  Vector3 centre;  // the collider's centre through the linear part
  Vector3 reach;   // sphere: the radius on each axis; capsule: from its centre to end b; box: half its bounds
  Shape shape;     // kind, radius, box axes and half extents
};
ShapeTemplate SphereTemplate(const Affine& m, Vector3 center, float radius);  // m.t is not read

// A capsule along axis D of the map (the axis fixed, so the columns are read without an index).
template <int D>
ShapeTemplate CapsuleAlong(const Affine& m, Vector3 center, float radius, float height) {
  ShapeTemplate s;
  s.shape.kind = Shape::Kind::Capsule;
  s.centre = m.Linear(center);
  const Vector3 along = m.col[D];
  const float alongLen = along.magnitude();
  const float cross = std::sqrt(std::max(m.col[(D + 1) % 3].sqrMagnitude(), m.col[(D + 2) % 3].sqrMagnitude()));
  s.shape.radius = std::fabs(radius) * cross;
  const float halfSegment = std::max(std::fabs(height) * alongLen * 0.5f - s.shape.radius, 0.0f);
  const Vector3 u = alongLen > kTiny ? along * (1.0f / alongLen) : Vector3::up();
  s.reach = u * halfSegment;
  return s;
}
[[gnu::always_inline]] inline ShapeTemplate CapsuleTemplate(const Affine& m, Vector3 center, float radius, float height,
                                                            int direction) {
  switch (direction) {
    case 0:
      return CapsuleAlong<0>(m, center, radius, height);
    case 2:
      return CapsuleAlong<2>(m, center, radius, height);
    default:
      return CapsuleAlong<1>(m, center, radius, height);  // along y, and for an axis out of range
  }
}
ShapeTemplate BoxTemplate(const Affine& m, Vector3 center, Vector3 size);
Shape Place(const ShapeTemplate& shape, Vector3 translation);
void Place(const ShapeTemplate& shape, Vector3 translation, Shape& out);  // the same, into `out`

// Where a template (its kind, radius, centre and reach) placed at a translation puts a shape's
// points and its world bounds (what Place writes; b is zero but for a capsule).
struct Placed {
  Vector3 a, b, min, max;
};
inline Placed PlacePoints(Shape::Kind kind, float radius, Vector3 centre, Vector3 reach, Vector3 translation) {
  Placed p;
  const Vector3 c = centre + translation;
  if (kind == Shape::Kind::Capsule) {
    p.a = c - reach;
    p.b = c + reach;
    const float r = radius;
    p.min = Vector3(std::min(p.a.x, p.b.x), std::min(p.a.y, p.b.y), std::min(p.a.z, p.b.z)) - Vector3(r, r, r);
    p.max = Vector3(std::max(p.a.x, p.b.x), std::max(p.a.y, p.b.y), std::max(p.a.z, p.b.z)) + Vector3(r, r, r);
  } else {
    p.a = c;
    p.b = {};
    p.min = c - reach;
    p.max = c + reach;
  }
  return p;
}
inline Placed PlacePoints(const ShapeTemplate& t, Vector3 translation) {
  return PlacePoints(t.shape.kind, t.shape.radius, t.centre, t.reach, translation);
}

// What the overlap test of spheres and capsules reads of a shape.
struct Round {
  Vector3 a, b;
  float radius;
  Shape::Kind kind;
};

inline bool BoundsOverlap(const Shape& s, const Shape& o) {
  return s.min.x <= o.max.x && o.min.x <= s.max.x && s.min.y <= o.max.y && o.min.y <= s.max.y &&
         s.min.z <= o.max.z && o.min.z <= s.max.z;
}

// Squared distances used by the tests below.
inline float PointSegmentDistSq(Vector3 p, Vector3 a, Vector3 b) {
  const Vector3 ab = b - a;
  const float len = Vector3::Dot(ab, ab);
  float t = len > 1e-12f ? Vector3::Dot(p - a, ab) / len : 0.0f;
  t = Mathf::Clamp01(t);
  return (a + ab * t - p).sqrMagnitude();
}
float SegmentSegmentDistSq(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2);
float PointBoxDistSq(Vector3 p, const Shape& box);
float SegmentBoxDistSq(Vector3 a, Vector3 b, const Shape& box);

// The overlap of two spheres or capsules (either order); Overlap below tests them so.
inline bool OverlapRound(const Round& s, const Round& o) {
  using K = Shape::Kind;
  if (s.kind > o.kind) return OverlapRound(o, s);  // Sphere < Capsule
  const float rr = (s.radius + o.radius) * (s.radius + o.radius);
  if (s.kind == K::Capsule) return SegmentSegmentDistSq(s.a, s.b, o.a, o.b) <= rr;
  if (o.kind == K::Sphere) return (s.a - o.a).sqrMagnitude() <= rr;
  return PointSegmentDistSq(s.a, o.a, o.b) <= rr;
}

// Four floats (or four masks) at once; the operations run lane by lane.
using Floats4 = float __attribute__((vector_size(16)));
using Masks4 = int32_t __attribute__((vector_size(16)));
inline Floats4 Select4(Masks4 mask, Floats4 yes, Floats4 no) {  // lane by lane: `yes` where the mask is set
  Masks4 y, n;
  std::memcpy(&y, &yes, sizeof y);
  std::memcpy(&n, &no, sizeof n);
  const Masks4 r = (mask & y) | (~mask & n);
  Floats4 out;
  std::memcpy(&out, &r, sizeof out);
  return out;
}
inline unsigned Bits4(Masks4 m) {  // bit i set where lane i is (a mask's lanes are all ones or none)
#if defined(__SSE__)
  Floats4 f;  // the lanes' sign bits, in one instruction
  std::memcpy(&f, &m, sizeof f);
  return static_cast<unsigned>(__builtin_ia32_movmskps(f));
#else
  return static_cast<unsigned>((m[0] & 1) | (m[1] & 2) | (m[2] & 4) | (m[3] & 8));
#endif
}

// Rows to columns: out[j] holds the j-th float of each row.
inline void Columns4(Floats4 r0, Floats4 r1, Floats4 r2, Floats4 r3, Floats4 out[4]) {
  const Floats4 t0 = __builtin_shufflevector(r0, r1, 0, 4, 1, 5), t1 = __builtin_shufflevector(r2, r3, 0, 4, 1, 5);
  const Floats4 t2 = __builtin_shufflevector(r0, r1, 2, 6, 3, 7), t3 = __builtin_shufflevector(r2, r3, 2, 6, 3, 7);
  out[0] = __builtin_shufflevector(t0, t1, 0, 1, 4, 5);
  out[1] = __builtin_shufflevector(t0, t1, 2, 3, 6, 7);
  out[2] = __builtin_shufflevector(t2, t3, 0, 1, 4, 5);
  out[3] = __builtin_shufflevector(t2, t3, 2, 3, 6, 7);
}

// OverlapRound of a sphere (centre p, radius) with a capsule (ends a and b, radius) in four lanes:
// PointSegmentDistSq and the comparison with the same operations in the same order, so bit for bit
// the same, the choices made by masks.
struct SphereCapsuleLanes {
  Floats4 px, py, pz, sphereRadius;
  Floats4 ax, ay, az, bx, by, bz, capsuleRadius;
};
inline Masks4 Within4(const SphereCapsuleLanes& l) {
  const Floats4 zero = {0, 0, 0, 0}, one = {1, 1, 1, 1}, eps = {1e-12f, 1e-12f, 1e-12f, 1e-12f};
  const Floats4 abx = l.bx - l.ax, aby = l.by - l.ay, abz = l.bz - l.az;
  const Floats4 len = abx * abx + aby * aby + abz * abz;
  const Floats4 pax = l.px - l.ax, pay = l.py - l.ay, paz = l.pz - l.az;
  Floats4 t = Select4(len > eps, (pax * abx + pay * aby + paz * abz) / len, zero);
  t = Select4(t < zero, zero, Select4(t > one, one, t));
  const Floats4 qx = l.ax + abx * t - l.px, qy = l.ay + aby * t - l.py, qz = l.az + abz * t - l.pz;
  const Floats4 reach = l.sphereRadius + l.capsuleRadius;
  return qx * qx + qy * qy + qz * qz <= reach * reach;
}

// Four capsules given one by one as columns: a holds their a.x, a.y, a.z and b.x, b their b.y, b.z
// and radius. Each is read as two runs of four floats and turned to columns by shuffles (writing
// the lanes one by one would make the loads wait on the writes).
inline void CapsuleColumns4(const Round* const capsules[4], Floats4 a[4], Floats4 b[4]) {
  // A round's first four and last four floats (the last of them holds its kind, unused).
  auto head = [](const Round* r) {
    Floats4 v;
    std::memcpy(&v, &r->a, sizeof v);
    return v;
  };
  auto tail = [](const Round* r) {
    Floats4 v;
    std::memcpy(&v, &r->b.y, sizeof v);
    return v;
  };
  Columns4(head(capsules[0]), head(capsules[1]), head(capsules[2]), head(capsules[3]), a);
  Columns4(tail(capsules[0]), tail(capsules[1]), tail(capsules[2]), tail(capsules[3]), b);
}

inline Floats4 All4(float x) { return Floats4{x, x, x, x}; }

// The same for one sphere and four capsules given one by one: bit i of the result is set when the
// sphere touches capsule i (the sphere's lanes are its values four times over).
inline unsigned OverlapSphereCapsules4(const Round& sphere, const Round* const capsules[4]) {
  Floats4 a[4], b[4];
  CapsuleColumns4(capsules, a, b);
  return Bits4(Within4(SphereCapsuleLanes{All4(sphere.a.x), All4(sphere.a.y), All4(sphere.a.z), All4(sphere.radius),
                                          a[0], a[1], a[2], a[3], b[0], b[1], b[2]}));
}

// std::min and std::max lane by lane (the first where the two are equal or either is not a number).
inline Floats4 Min4(Floats4 x, Floats4 y) { return Select4(y < x, y, x); }
inline Floats4 Max4(Floats4 x, Floats4 y) { return Select4(x < y, y, x); }

// The same with the bounds first: bit i is set when the sphere's bounds (`min`, `max`) touch
// capsule i's, as PlacePoints makes them from its ends and radius (so the same bits), and the
// sphere touches the capsule.
inline unsigned TouchSphereCapsules4(const Round& sphere, Vector3 min, Vector3 max, const Round* const capsules[4]) {
  Floats4 a[4], b[4];
  CapsuleColumns4(capsules, a, b);
  const Floats4 r = b[2];
  const Masks4 bounds = (All4(min.x) <= Max4(a[0], a[3]) + r) & (Min4(a[0], a[3]) - r <= All4(max.x)) &
                        (All4(min.y) <= Max4(a[1], b[0]) + r) & (Min4(a[1], b[0]) - r <= All4(max.y)) &
                        (All4(min.z) <= Max4(a[2], b[1]) + r) & (Min4(a[2], b[1]) - r <= All4(max.z));
  return Bits4(bounds & Within4(SphereCapsuleLanes{All4(sphere.a.x), All4(sphere.a.y), All4(sphere.a.z),
                                                   All4(sphere.radius), a[0], a[1], a[2], a[3], b[0], b[1], b[2]}));
}

bool Overlap(const Shape& s, const Shape& o);
// Whether a sphere's bounds reach a box (the first test of OverlapSphere, radius not negative).
inline bool SphereReaches(Vector3 min, Vector3 max, Vector3 center, float radius) {
  return !(center.x + radius < min.x || center.x - radius > max.x || center.y + radius < min.y ||
           center.y - radius > max.y || center.z + radius < min.z || center.z - radius > max.z);
}
bool OverlapSphere(const Shape& s, Vector3 center, float radius);
// The entry distance and surface normal of a ray (unit direction) within `maxDistance`.
bool RayCast(const Shape& s, Vector3 origin, Vector3 dir, float maxDistance, float& distance, Vector3& normal);

}  // namespace engine::physics
