/*
 * Rotations here work through two forms, the quaternion and a row-by-column 3x3 matrix. Euler
 * angles and TRS read the matrix that ToMat3 builds, while LookRotation fills one with axis
 * vectors and FromMat3 turns it back into a quaternion. Turning a vector goes through
 * RotationMatrix, and RotateTowards measures with Angle before it blends with Slerp. The functions
 * keep no state between calls, so their order is free, but most of them expect unit quaternions
 * and do not check for them.
 */
#include "engine/math/math.h"

#include <cstdio>

namespace engine {

namespace {

// Indexed [row][column], with the columns holding where the x, y and z axes end up; Matrix4x4
// stores its cells column by column instead. The cells have no initial values, so whoever declares
// one must fill all nine.
struct Mat3 {
  float m[3][3];
};

// Expects a unit quaternion and does not normalise: eulerAngles does so before calling, TRS passes
// its argument as it is. For a quarter turn about z, (0, 0, 0.7071, 0.7071), m[0][0] is 0 and
// m[1][0] is 1, so x turns to y. A longer one distorts: (0, 0, 2, 0) puts -7 on the diagonal.
Mat3 ToMat3(const Quaternion& q) {
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  Mat3 r;
  r.m[0][0] = 1 - 2 * (y * y + z * z);
  r.m[0][1] = 2 * (x * y - w * z);
  r.m[0][2] = 2 * (x * z + w * y);
  r.m[1][0] = 2 * (x * y + w * z);
  r.m[1][1] = 1 - 2 * (x * x + z * z);
  r.m[1][2] = 2 * (y * z - w * x);
  r.m[2][0] = 2 * (x * z - w * y);
  r.m[2][1] = 2 * (y * z + w * x);
  r.m[2][2] = 1 - 2 * (x * x + y * y);
  return r;
}

// Each branch recovers one component from the diagonal and divides by it to get the other three
// from sums or differences of mirrored cells. The branches choose a component that is far from
// zero, which keeps the division accurate. A half turn about x has the diagonal (1, -1, -1) and
// trace -1, so the second branch runs with s = 4 and gives x = 1, w = 0.
Quaternion FromMat3(const Mat3& a) {
  const float trace = a.m[0][0] + a.m[1][1] + a.m[2][2];
  Quaternion q;
  if (trace > 0) {
    // For a rotation matrix the trace is 4w² - 1, so s is 4w, and a positive trace means w is
    // above 0.5.
    float s = std::sqrt(trace + 1.0f) * 2;
    q.w = 0.25f * s;
    q.x = (a.m[2][1] - a.m[1][2]) / s;
    q.y = (a.m[0][2] - a.m[2][0]) / s;
    q.z = (a.m[1][0] - a.m[0][1]) / s;
  } else if (a.m[0][0] > a.m[1][1] && a.m[0][0] > a.m[2][2]) {
    float s = std::sqrt(1.0f + a.m[0][0] - a.m[1][1] - a.m[2][2]) * 2;
    q.w = (a.m[2][1] - a.m[1][2]) / s;
    q.x = 0.25f * s;
    q.y = (a.m[0][1] + a.m[1][0]) / s;
    q.z = (a.m[0][2] + a.m[2][0]) / s;
  } else if (a.m[1][1] > a.m[2][2]) {
    float s = std::sqrt(1.0f + a.m[1][1] - a.m[0][0] - a.m[2][2]) * 2;
    q.w = (a.m[0][2] - a.m[2][0]) / s;
    q.x = (a.m[0][1] + a.m[1][0]) / s;
    q.y = 0.25f * s;
    q.z = (a.m[1][2] + a.m[2][1]) / s;
  } else {
    float s = std::sqrt(1.0f + a.m[2][2] - a.m[0][0] - a.m[1][1]) * 2;
    q.w = (a.m[1][0] - a.m[0][1]) / s;
    q.x = (a.m[0][2] + a.m[2][0]) / s;
    q.y = (a.m[1][2] + a.m[2][1]) / s;
    q.z = 0.25f * s;
  }
  return q.normalized();
}

// Brings an angle into [0, 360). fmod keeps the sign of its argument, so -90 stays -90 and needs
// the added turn to become 270.
float WrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0) d += 360.0f;
  // Adding 360 to a tiny negative such as -1e-6 rounds to exactly 360 in float, which is outside
  // the range.
  if (d >= 360.0f) d -= 360.0f;
  // Values a hair below zero after rounding read as 0.
  if (d > 359.9999f) d = 0.0f;
  return d;
}

}  // namespace

// The expansion holds for a unit q, which the caller must supply. It is the same matrix as ToMat3
// gives, but with the products grouped differently, so the last bits of the two may differ.
RotationMatrix::RotationMatrix(const Quaternion& q) {
  // v' = q v q^-1, expanded.
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  const float num = x * 2, num2 = y * 2, num3 = z * 2;
  const float xx = x * num, yy = y * num2, zz = z * num3;
  const float xy = x * num2, xz = x * num3, yz = y * num3;
  const float wx = w * num, wy = w * num2, wz = w * num3;
  m[0][0] = 1 - (yy + zz);
  m[0][1] = xy - wz;
  m[0][2] = xz + wy;
  m[1][0] = xy + wz;
  m[1][1] = 1 - (xx + zz);
  m[1][2] = yz - wx;
  m[2][0] = xz - wy;
  m[2][1] = yz + wx;
  m[2][2] = 1 - (xx + yy);
}

// Uses Apply itself, so the two agree bit for bit; a separate formula here could round
// differently.
Vector3 Quaternion::operator*(Vector3 v) const { return RotationMatrix(*this).Apply(v); }

// The conjugate divided by the squared length, which is right for quaternions that are not unit
// too: (0, 0, 0, 2) gives w = 0.5. Near zero length there is no inverse, and identity avoids
// infinities.
Quaternion Quaternion::Inverse(const Quaternion& q) {
  float n = Dot(q, q);
  if (n < 1e-20f) return identity();
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

// The axis may have any length above the cutoff in normalized(). The quaternion holds half the
// angle because q * v applies it twice: 90 degrees about up gives (0, 0.7071, 0, 0.7071).
Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 a = axis.normalized();
  float half = degrees * Mathf::Deg2Rad * 0.5f;
  float s = std::sin(half);
  return {a.x * s, a.y * s, a.z * s, std::cos(half)};
}

// In a product the rightmost factor turns first. eulerAngles solves for exactly this order, so
// changing one means changing the other.
Quaternion Quaternion::Euler(float ex, float ey, float ez) {
  return AngleAxis(ey, Vector3::up()) * AngleAxis(ex, Vector3::right()) * AngleAxis(ez, Vector3::forward());
}

// Reads the angles from the matrix of y * x * z, where cell [1][2] is -sin x, column 2 carries sin
// y and cos y times cos x, and row 1 carries sin z and cos z times cos x. Angles are wrapped, so
// an x of -90 returns as 270.
Vector3 Quaternion::eulerAngles() const {
  Mat3 r = ToMat3(normalized());
  float sx = Mathf::Clamp(-r.m[1][2], -1.0f, 1.0f);
  float ax, ay, az;
  // Near x = ±90 degrees cos x vanishes, and both atan2 calls would work on rounding noise.
  if (std::fabs(sx) < 0.99999f) {
    ax = std::asin(sx);
    ay = std::atan2(r.m[0][2], r.m[2][2]);
    az = std::atan2(r.m[1][0], r.m[1][1]);
  } else {
    // With x at ±90, y and z turn about the same line and just their difference (at +90) or sum
    // (at -90) is known. z is set to 0 and y takes it all: Euler(90, 30, 10) comes back as (90,
    // 20, 0), the same rotation.
    ax = sx > 0 ? Mathf::PI / 2 : -Mathf::PI / 2;
    az = 0;
    ay = sx > 0 ? std::atan2(r.m[0][1], r.m[0][0]) : std::atan2(-r.m[0][1], r.m[0][0]);
  }
  return {WrapDegrees(ax * Mathf::Rad2Deg), WrapDegrees(ay * Mathf::Rad2Deg), WrapDegrees(az * Mathf::Rad2Deg)};
}

// Builds three perpendicular unit axes and converts them. Forward is kept exactly in direction; up
// merely settles the roll and need not be perpendicular to it.
Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 zAxis = forward.normalized();
  // A forward too short to normalise has become zero and gives no direction.
  if (zAxis.sqrMagnitude() < 1e-10f) return identity();
  Vector3 xAxis = Vector3::Cross(up, zAxis);
  // A zero up vector lands here as well, since its cross product is zero too.
  if (xAxis.sqrMagnitude() < 1e-10f) {
    // Forward parallel to up: pick any perpendicular right vector.
    xAxis = Vector3::Cross(std::fabs(zAxis.y) < 0.9f ? Vector3::up() : Vector3::right(), zAxis);
  }
  xAxis = xAxis.normalized();
  Vector3 yAxis = Vector3::Cross(zAxis, xAxis);
  Mat3 m;
  m.m[0][0] = xAxis.x; m.m[1][0] = xAxis.y; m.m[2][0] = xAxis.z;
  m.m[0][1] = yAxis.x; m.m[1][1] = yAxis.y; m.m[2][1] = yAxis.z;
  m.m[0][2] = zAxis.x; m.m[1][2] = zAxis.y; m.m[2][2] = zAxis.z;
  return FromMat3(m);
}

// The cross product has length sin and 1 + d is 1 + cos, whose ratio is the tangent of half the
// angle, so normalising gives the rotation without trigonometry. Right to up has d = 0 and c = (0,
// 0, 1), hence (0, 0, 0.7071, 0.7071), 90 degrees about z. A zero vector on either side gives
// identity.
Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 f = from.normalized(), t = to.normalized();
  float d = Vector3::Dot(f, t);
  if (d >= 1.0f - 1e-6f) return identity();
  // For opposite directions both the cross product and 1 + d vanish, so the axis is lost. Any axis
  // perpendicular to f does for a half turn; the second choice serves an f along x.
  if (d <= -1.0f + 1e-6f) {
    Vector3 axis = Vector3::Cross(Vector3::right(), f);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), f);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(f, t);
  return Quaternion(c.x, c.y, c.z, 1.0f + d).normalized();
}

// Moves along the arc at constant angular speed, for unit inputs; the result of the sine branch is
// not normalised again.
Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& bIn, float t) {
  t = Mathf::Clamp01(t);
  Quaternion b = bIn;
  float cosTheta = Dot(a, b);
  // q and -q are the same rotation, so flipping b takes the shorter way round.
  if (cosTheta < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    cosTheta = -cosTheta;
  }
  // At small angles sinTheta nears zero and the weights would lose precision; here the straight
  // blend is practically the same.
  if (cosTheta > 0.9995f) {
    return Quaternion(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t)
        .normalized();
  }
  float theta = std::acos(cosTheta);
  float sinTheta = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / sinTheta, wb = std::sin(t * theta) / sinTheta;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

// Cheaper than Slerp and on the same short path, but the turning speed varies between the ends.
Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& bIn, float t) {
  t = Mathf::Clamp01(t);
  Quaternion b = bIn;
  if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return Quaternion(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t)
      .normalized();
}

// The dot product of unit quaternions is the cosine of half the angle, hence the doubling; the
// absolute value treats q and -q alike, so the result lies in 0 to 180. Without the cap, rounding
// above 1 would make acos return NaN.
float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  float d = std::min(std::fabs(Dot(a.normalized(), b.normalized())), 1.0f);
  // Angles below about 0.16 degrees read as exactly 0.
  return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

// Turns the step into a fraction of the arc: 30 of 90 degrees is t = 1/3. A negative step does not
// turn away, because Slerp clamps t to 0.
Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = Angle(from, to);
  // Avoids dividing by zero and lands on the target itself.
  if (angle == 0.0f) return to;
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

// The product applies o first, then this matrix.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, col);
      r.at(row, col) = s;
    }
  }
  return r;
}

// Divides by w, as a projection needs; a w of 0 has no finite point, so the undivided coordinates
// are returned.
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
  float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
  float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
  float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
  if (w != 0 && w != 1) return {x / w, y / w, z / w};
  return {x, y, z};
}

// For directions: rotation and scale apply, translation does not.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z, at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
          at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

// Computes the transposed cofactors and divides them by the determinant. A determinant of exactly
// 0, such as from a scale with a zero in it, yields identity, which a caller cannot tell from a
// real inverse.
Matrix4x4 Matrix4x4::inverse() const {
  const float* a = m;
  float inv[16];
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // a[0] to a[3] are the first column, matched with the first row of the adjugate.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Matrix4x4 r;
  if (det == 0) return r;
  float invDet = 1.0f / det;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * invDet;
  return r;
}

// Scales first, then rotates, then moves: with scale 2 and t = (5, 0, 0), the point (1, 0, 0) goes
// to (7, 0, 0). Scaling whole columns is what puts the scale before the rotation.
Matrix4x4 Matrix4x4::TRS(Vector3 t, const Quaternion& q, Vector3 s) {
  Mat3 r = ToMat3(q);
  Matrix4x4 m;
  for (int row = 0; row < 3; ++row) {
    m.at(row, 0) = r.m[row][0] * s.x;
    m.at(row, 1) = r.m[row][1] * s.y;
    m.at(row, 2) = r.m[row][2] * s.z;
  }
  m.at(0, 3) = t.x;
  m.at(1, 3) = t.y;
  m.at(2, 3) = t.z;
  return m;
}

// Maps the box to -1..1 on each axis, with the view looking down -z: z = -n gives -1 and z = -f
// gives 1. Opposite bounds must differ, or the divisions fail.
Matrix4x4 Matrix4x4::Ortho(float l, float r, float b, float t, float n, float f) {
  Matrix4x4 m;
  m.at(0, 0) = 2 / (r - l);
  m.at(1, 1) = 2 / (t - b);
  m.at(2, 2) = -2 / (f - n);
  m.at(0, 3) = -(r + l) / (r - l);
  m.at(1, 3) = -(t + b) / (t - b);
  m.at(2, 3) = -(f + n) / (f - n);
  return m;
}

// The angle is the vertical one; x is narrowed by aspect. At 90 degrees c is 1.
Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float n, float f) {
  Matrix4x4 m;
  float c = 1.0f / std::tan(fov * Mathf::Deg2Rad / 2);
  m.at(0, 0) = c / aspect;
  m.at(1, 1) = c;
  m.at(2, 2) = -(f + n) / (f - n);
  m.at(2, 3) = -2 * f * n / (f - n);
  // Makes w equal to -z, so the division in MultiplyPoint shrinks distant points.
  m.at(3, 2) = -1;
  // Clears the 1 left by the identity that a new matrix starts as.
  m.at(3, 3) = 0;
  return m;
}

// snprintf stops at the buffer's end, so very large values lose the tail of the text.
std::string ToString(Vector2 v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", v.x, v.y);
  return buf;
}

std::string ToString(Vector3 v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buf;
}

// Five decimals, since small differences in a component matter for a rotation.
std::string ToString(const Quaternion& q) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "(%.5f, %.5f, %.5f, %.5f)", q.x, q.y, q.z, q.w);
  return buf;
}

std::string ToString(const Color& c) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "RGBA(%.3f, %.3f, %.3f, %.3f)", c.r, c.g, c.b, c.a);
  return buf;
}

}  // namespace engine
