/*
 * Turns an object's world map and a collider's own sizes into world-space spheres, capsules and
 * boxes, then answers overlap and ray questions about them. A shape is made in two steps: a
 * template takes what depends on the linear part of the map, and Place adds the translation to get
 * the points and the world box. Overlap sorts its pair by kind and picks a distance or
 * separating-axis test; OverlapSphere puts a cheap box check before it. AffineMemo holds one
 * parent's world map between calls.
 */
#include "engine/physics/shapes.h"

#include <algorithm>
#include <cmath>

namespace engine::physics {

namespace {

constexpr float kEps = kTiny;

Vector3 Linear(const Affine& m, Vector3 v) { return m.Linear(v); }

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// A unit vector along `v`, or `fallback` for a vector of no length.
Vector3 UnitOr(Vector3 v, float length, Vector3 fallback) { return length > kEps ? v / length : fallback; }

// Solves t² + 2bt + cc = 0, which holds only for a `dir` of unit length. With a unit sphere at
// zero, origin (-3,0,0) and dir (1,0,0): b = -3, cc = 8, disc = 1, so t = 2 and the normal is
// (-1,0,0). An origin exactly on the surface gives cc = 0 and is no hit. `distance` and `normal`
// are written on a hit alone.
bool SphereRay(Vector3 c, float r, Vector3 origin, Vector3 dir, float maxDistance, float& distance, Vector3& normal) {
  const Vector3 m = origin - c;
  const float b = Vector3::Dot(m, dir);
  const float cc = Vector3::Dot(m, m) - r * r;
  if (cc <= 0 || b > 0) return false;  // inside, or pointing away
  const float disc = b * b - cc;
  if (disc < 0) return false;
  const float t = -b - std::sqrt(disc);
  if (t > maxDistance) return false;
  distance = std::max(t, 0.0f);
  // A sphere of no radius has no surface direction to divide out, so its normal faces back along
  // the ray.
  normal = r > 0 ? (origin + dir * distance - c) / r : -dir;
  return true;
}

// Separating-axis test over 15 directions: three axes of `a`, three of `b` and their nine cross
// products. One direction with a gap proves the boxes apart; boxes that just touch overlap.
bool BoxBox(const Shape& a, const Shape& b) {
  float R[3][3], absR[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      R[i][j] = Vector3::Dot(a.axis[i], b.axis[j]);
      // When two edges are almost parallel their cross product nearly vanishes and both sides of
      // the test come close to zero. The small addition keeps rounding from reporting a gap there.
      absR[i][j] = std::fabs(R[i][j]) + 1e-6f;
    }
  }
  const Vector3 d = b.a - a.a;
  const float t[3] = {Vector3::Dot(d, a.axis[0]), Vector3::Dot(d, a.axis[1]), Vector3::Dot(d, a.axis[2])};
  const float ah[3] = {a.half.x, a.half.y, a.half.z};
  const float bh[3] = {b.half.x, b.half.y, b.half.z};
  for (int i = 0; i < 3; ++i) {
    const float rb = bh[0] * absR[i][0] + bh[1] * absR[i][1] + bh[2] * absR[i][2];
    if (std::fabs(t[i]) > ah[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = ah[0] * absR[0][j] + ah[1] * absR[1][j] + ah[2] * absR[2][j];
    if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + bh[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    // The direction a.axis[i] x b.axis[j] is perpendicular to both, so only the other two axes of
    // each box add to its reach.
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = ah[i1] * absR[i2][j] + ah[i2] * absR[i1][j];
      const float rb = bh[j1] * absR[i][j2] + bh[j2] * absR[i][j1];
      if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

}  // namespace

// Applies `local` first, then `p`. The columns are directions and take no translation; only the
// origin goes through the whole map.
Affine Compose(const Affine& p, const Affine& local) {
  Affine w;
  for (int i = 0; i < 3; ++i) w.col[i] = Linear(p, local.col[i]);
  w.t = p.Point(local.t);
  return w;
}

Affine WorldAffine(const Transform* transform) {
  const Transform* parent = transform->parent();
  if (!parent) return LocalAffine(transform);
  return Compose(WorldAffine(parent), LocalAffine(transform));
}

Affine AffineMemo::World(const Transform* transform) {
  if (!transform->parent()) return LocalAffine(transform);
  return Compose(ParentWorld(transform), LocalAffine(transform));
}

// Keyed by the parent's pointer alone, so the kept map stays right only while no ancestor moves.
// Siblings asked for in a row walk the parent chain once.
const Affine& AffineMemo::ParentWorld(const Transform* transform) {
  const Transform* parent = transform->parent();
  if (parent != parent_) {
    parent_ = parent;
    parentWorld_ = WorldAffine(parent);
  }
  return parentWorld_;
}

// Each placed point is (the linear part applied to a local point) + t, summed in the order
// Affine::Point sums, so a template placed gives the very values the whole map gives.
ShapeTemplate SphereTemplate(const Affine& m, Vector3 center, float radius) {
  ShapeTemplate s;
  s.shape.kind = Shape::Kind::Sphere;
  s.centre = Linear(m, center);
  // The largest axis sets the scale: column lengths 1, 2 and 3 turn a radius of 0.5 into 1.5.
  const float scale = std::sqrt(std::max({m.col[0].sqrMagnitude(), m.col[1].sqrMagnitude(), m.col[2].sqrMagnitude()}));
  s.shape.radius = std::fabs(radius) * scale;
  s.reach = {s.shape.radius, s.shape.radius, s.shape.radius};
  return s;
}

ShapeTemplate BoxTemplate(const Affine& m, Vector3 center, Vector3 size) {
  static const Vector3 kBasis[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
  ShapeTemplate s;
  s.shape.kind = Shape::Kind::Box;
  s.shape.radius = 0;
  s.centre = Linear(m, center);
  const Vector3 halfSize = Abs(size) * 0.5f;
  float half[3];
  for (int i = 0; i < 3; ++i) {
    const float len = m.col[i].magnitude();
    // An axis scaled to nothing has no direction, so it takes the matching world axis with a half
    // size of 0, which avoids a division by zero.
    s.shape.axis[i] = UnitOr(m.col[i], len, kBasis[i]);
    half[i] = halfSize[i] * len;
  }
  s.shape.half = {half[0], half[1], half[2]};
  // The world box's half size on each world axis sums the box's projected half sizes. Halves
  // (2,1,1) turned 45 degrees about z reach 0.707 * 2 + 0.707 * 1 = 2.12 along x.
  for (int j = 0; j < 3; ++j) {
    s.reach[j] = std::fabs(s.shape.axis[0][j]) * half[0] + std::fabs(s.shape.axis[1][j]) * half[1] +
                 std::fabs(s.shape.axis[2][j]) * half[2];
  }
  return s;
}

Shape Place(const ShapeTemplate& t, Vector3 translation) {
  Shape s;
  Place(t, translation, s);
  return s;
}

void Place(const ShapeTemplate& t, Vector3 translation, Shape& s) {
  // Overwrites all of `s` first, then replaces only what depends on the position.
  s = t.shape;
  const Placed p = PlacePoints(t, translation);
  s.a = p.a;
  s.b = p.b;
  s.min = p.min;
  s.max = p.max;
}

Shape MakeSphere(const Affine& m, Vector3 center, float radius) { return Place(SphereTemplate(m, center, radius), m.t); }

Shape MakeCapsule(const Affine& m, Vector3 center, float radius, float height, int direction) {
  return Place(CapsuleTemplate(m, center, radius, height, direction), m.t);
}

Shape MakeBox(const Affine& m, Vector3 center, Vector3 size) { return Place(BoxTemplate(m, center, size), m.t); }

// Finds the closest parameters s and t on the two lines, then clamps them to the segments. For
// (0,0,0)-(2,0,0) and (3,1,0)-(3,3,0), s = 1.5 clamps to 1, t = -0.5 clamps to 0, and the result
// is 2.
float SegmentSegmentDistSq(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2) {
  const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = Vector3::Dot(d1, d1), e = Vector3::Dot(d2, d2), f = Vector3::Dot(d2, r);
  float s = 0, t = 0;
  if (a <= kEps && e <= kEps) return r.sqrMagnitude();
  if (a <= kEps) {
    t = Mathf::Clamp01(f / e);
  } else {
    const float c = Vector3::Dot(d1, r);
    if (e <= kEps) {
      s = Mathf::Clamp01(-c / a);
    } else {
      const float b = Vector3::Dot(d1, d2);
      const float denom = a * e - b * b;
      // Parallel segments have no single closest pair, so s starts at 0 and the steps below settle
      // t.
      s = denom > kEps ? Mathf::Clamp01((b * f - c * e) / denom) : 0.0f;
      t = (b * s + f) / e;
      // Once t is clamped, the earlier s no longer matches it and is solved again for that end
      // point.
      if (t < 0) {
        t = 0;
        s = Mathf::Clamp01(-c / a);
      } else if (t > 1) {
        t = 1;
        s = Mathf::Clamp01((b - c) / a);
      }
    }
  }
  return (p1 + d1 * s - (p2 + d2 * t)).sqrMagnitude();
}

// Sums how far the point lies beyond the faces on each box axis, and gives 0 inside. Halves of 1
// and a local point (2,3,0) give 1 + 4 = 5.
float PointBoxDistSq(Vector3 p, const Shape& box) {
  const Vector3 d = p - box.a;
  float sum = 0;
  for (int i = 0; i < 3; ++i) {
    const float excess = std::fabs(Vector3::Dot(d, box.axis[i])) - box.half[i];
    if (excess > 0) sum += excess * excess;
  }
  return sum;
}

// The squared distance is a convex piecewise quadratic of the segment parameter, with pieces
// bounded where the segment crosses a face plane; each piece is minimised exactly.
float SegmentBoxDistSq(Vector3 a, Vector3 b, const Shape& box) {
  float o[3], d[3], h[3];
  for (int i = 0; i < 3; ++i) {
    o[i] = Vector3::Dot(a - box.a, box.axis[i]);
    d[i] = Vector3::Dot(b - a, box.axis[i]);
    h[i] = box.half[i];
  }
  // Two ends plus at most two face crossings on each of three axes.
  float cuts[8];
  int n = 0;
  cuts[n++] = 0;
  cuts[n++] = 1;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) <= kEps) continue;
    for (float face : {h[i], -h[i]}) {
      const float t = (face - o[i]) / d[i];
      if (t > 0 && t < 1) cuts[n++] = t;
    }
  }
  std::sort(cuts, cuts + n);
  float best = INFINITY;
  for (int k = 0; k + 1 < n; ++k) {
    const float t0 = cuts[k], t1 = cuts[k + 1];
    if (t1 <= t0 && n > 2) continue;
    // No face plane is crossed within a piece, so its midpoint tells which faces the whole piece
    // lies beyond. With o = -3, d = 6, h = 1 on one axis the cuts are 0, 1/3, 2/3 and 1; the first
    // piece has its midpoint at -2, beyond the lower face, and its distance falls to 0 at t = 1/3.
    const float tm = (t0 + t1) * 0.5f;
    float A = 0, B = 0, C = 0;
    for (int i = 0; i < 3; ++i) {
      const float v = o[i] + tm * d[i];
      float off;
      if (v > h[i]) {
        off = o[i] - h[i];
      } else if (v < -h[i]) {
        off = o[i] + h[i];
      } else {
        continue;
      }
      A += d[i] * d[i];
      B += 2 * d[i] * off;
      C += off * off;
    }
    auto f = [&](float t) { return (A * t + B) * t + C; };
    float value = std::min(f(t0), f(t1));
    // With A near zero the distance hardly changes along the piece, and its ends already give the
    // minimum.
    if (A > kEps) {
      const float t = std::clamp(-B / (2 * A), t0, t1);
      value = std::min(value, f(t));
    }
    best = std::min(best, value);
  }
  // Rounding can take the quadratic slightly below zero.
  return std::max(best, 0.0f);
}

bool Overlap(const Shape& s, const Shape& o) {
  using K = Shape::Kind;
  if (s.kind > o.kind) return Overlap(o, s);  // Sphere < Capsule < Box
  // After the swap `o` has the higher kind, so if it is no box, neither shape is.
  if (o.kind != K::Box) return OverlapRound(Round{s.a, s.b, s.radius, s.kind}, Round{o.a, o.b, o.radius, o.kind});
  switch (s.kind) {
    case K::Sphere:
      return PointBoxDistSq(s.a, o) <= s.radius * s.radius;
    case K::Capsule:
      return SegmentBoxDistSq(s.a, s.b, o) <= s.radius * s.radius;
    case K::Box: return BoxBox(s, o);
  }
  return false;
}

bool OverlapSphere(const Shape& s, Vector3 center, float radius) {
  radius = std::fabs(radius);
  // Spares the exact test for shapes whose world box the sphere does not reach.
  if (!SphereReaches(s.min, s.max, center, radius)) return false;
  Shape q;
  q.kind = Shape::Kind::Sphere;
  q.a = center;
  q.radius = std::fabs(radius);
  return Overlap(q, s);
}

bool RayCast(const Shape& s, Vector3 origin, Vector3 dir, float maxDistance, float& distance, Vector3& normal) {
  switch (s.kind) {
    case Shape::Kind::Sphere: return SphereRay(s.a, s.radius, origin, dir, maxDistance, distance, normal);
    case Shape::Kind::Capsule: {
      // An origin in the cylinder part can lie outside both end spheres and would otherwise hit
      // one from within.
      if (PointSegmentDistSq(origin, s.a, s.b) <= s.radius * s.radius) return false;
      bool hit = false;
      float bestT = maxDistance;
      Vector3 bestN{};
      float t;
      Vector3 n;
      // Each hit shortens `bestT`, so a later part counts only if the ray enters it no later.
      if (SphereRay(s.a, s.radius, origin, dir, bestT, t, n) && t <= bestT) hit = true, bestT = t, bestN = n;
      if (SphereRay(s.b, s.radius, origin, dir, bestT, t, n) && t <= bestT) hit = true, bestT = t, bestN = n;
      const Vector3 ab = s.b - s.a;
      const float len = ab.magnitude();
      if (len > kEps) {
        const Vector3 u = ab / len;
        const Vector3 m = origin - s.a;
        // Dropping the parts along the axis leaves a ray against a circle. A ray running along the
        // axis has A near zero and can only enter through an end sphere.
        const Vector3 dp = dir - u * Vector3::Dot(dir, u);
        const Vector3 mp = m - u * Vector3::Dot(m, u);
        const float A = Vector3::Dot(dp, dp), B = 2 * Vector3::Dot(mp, dp), C = Vector3::Dot(mp, mp) - s.radius * s.radius;
        const float disc = B * B - 4 * A * C;
        if (A > kEps && disc >= 0) {
          const float tc = (-B - std::sqrt(disc)) / (2 * A);
          const float along = Vector3::Dot(m + dir * tc, u);
          // The quadratic describes an endless cylinder; entries beyond the segment are left to
          // the end spheres.
          if (tc >= 0 && tc <= bestT && along >= 0 && along <= len) {
            hit = true;
            bestT = tc;
            bestN = (origin + dir * tc - (s.a + u * along)) / s.radius;
          }
        }
      }
      if (hit) distance = bestT, normal = bestN;
      return hit;
    }
    case Shape::Kind::Box: {
      // Narrows [tmin, tmax] to the stretch inside all three pairs of faces. Halves of 1, origin
      // (-3,0,0) and dir (1,0,0) give 2 to 4 on x, so the hit is at 2 with normal -x.
      float tmin = 0, tmax = maxDistance;
      Vector3 n{};
      bool inside = true;
      for (int i = 0; i < 3; ++i) {
        const float o = Vector3::Dot(origin - s.a, s.axis[i]);
        const float d = Vector3::Dot(dir, s.axis[i]);
        const float h = s.half[i];
        if (std::fabs(o) > h) inside = false;
        if (std::fabs(d) <= kEps) {
          if (std::fabs(o) > h) return false;
          continue;
        }
        float t1 = (-h - o) / d, t2 = (h - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) {
          // The last pair of faces entered decides the hit, and its normal faces against the ray.
          tmin = t1;
          n = d > 0 ? -s.axis[i] : s.axis[i];
        }
        // A box behind the origin has a negative exit, which falls below `tmin` and ends the test.
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
      }
      if (inside) return false;
      distance = tmin;
      normal = n;
      return true;
    }
  }
  return false;
}

}  // namespace engine::physics
