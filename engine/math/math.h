// Vectors, quaternions, colours, rectangles and matrices of the engine layer.
// Left-handed, y up, z forward; angles in degrees at the API surface.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace engine {

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive float, not the rounding step at 1. A test such as "s < Epsilon" is
// therefore true just for zero and negative values.
inline constexpr float Epsilon = 1.401298e-45f;
inline constexpr float Infinity = INFINITY;
// Expects lo <= hi. NaN fails both comparisons and passes through unchanged.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
// t outside [0, 1] stops at an end; LerpUnclamped continues past it.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// The ends may be reversed: InverseLerp(10, 0, 2.5) is -7.5 / -10 = 0.75. Equal ends give 0
// instead of a division by zero.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
// floor makes negative values wrap upwards: Repeat(-30, 360) is -30 + 360 = 330, where fmod would
// give -30. The clamp catches rounding at the edges, so the result can equal length itself.
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
// The shortest signed turn, in (-180, 180]. From 350 to 10 the difference -340 repeats to 20; from
// 10 to 350 it is 340, which becomes -20.
inline float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}
// The result is not wrapped: halfway from 350 to 10 is 360, not 0.
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
// Stops at the target rather than overshoot. A negative maxDelta moves away from it: 5 towards 10
// by -1 gives 4.
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
// The tolerance is a millionth of the larger magnitude, so 1000 and 1000.0005 match while 0 and
// 1e-6 do not. The floor of Epsilon * 8 matters because the comparison is strict: without it, 0
// would not match 0.
inline bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8);
}
// Zero counts as positive, so the result is not 0 for any input.
inline float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The
// value must fit in an int, since the cast is undefined beyond that; the same holds for the two
// functions below.
inline int RoundToInt(float f) { return static_cast<int>(std::nearbyint(f)); }
// Rounds towards minus infinity: -1.5 gives -2, where a plain cast gives -1.
inline int FloorToInt(float f) { return static_cast<int>(std::floor(f)); }
inline int CeilToInt(float f) { return static_cast<int>(std::ceil(f)); }
}  // namespace Mathf

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  static constexpr Vector2 zero() { return {0, 0}; }
  static constexpr Vector2 one() { return {1, 1}; }
  static constexpr Vector2 up() { return {0, 1}; }
  static constexpr Vector2 right() { return {1, 0}; }
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  // Exact comparison of the components, with no tolerance; computed values rarely match to the
  // last bit.
  constexpr bool operator==(const Vector2& o) const { return x == o.x && y == o.y; }
  float magnitude() const { return std::sqrt(x * x + y * y); }
  // Saves the square root where lengths are just compared; compare it with a squared limit.
  float sqrMagnitude() const { return x * x + y * y; }
  // Vectors no longer than 1e-5 become zero instead of being blown up from rounding noise. Callers
  // can test the result for zero to detect a missing direction.
  Vector2 normalized() const { float m = magnitude(); return m > 1e-5f ? *this / m : zero(); }
  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
  static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
  static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
};
// Lets the scalar stand on the left as well.
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit as in the engine
  // Explicit, unlike the conversion from Vector2, because it drops z.
  constexpr explicit operator Vector2() const { return {x, y}; }
  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  // Exact like the Vector2 comparison, so use a distance for computed positions.
  constexpr bool operator==(const Vector3& o) const { return x == o.x && y == o.y && z == o.z; }
  // Any index other than 0 and 1 reads z; there is no range check.
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  float sqrMagnitude() const { return x * x + y * y + z * z; }
  // Same cutoff as Vector2. LookRotation and FromToRotation rely on a short input turning into
  // zero.
  Vector3 normalized() const { float m = magnitude(); return m > 1e-5f ? *this / m : zero(); }
  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Order matters, as swapping the arguments flips the sign. With these axes right x up is forward
  // and up x forward is right, which is how LookRotation gets its right vector.
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
  static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  // A straight step of maxDelta, ending on the target exactly: from the origin towards (3, 4, 0)
  // by 1, m is 5 and the result is (0.6, 0.8, 0).
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float m = d.magnitude();
    // The test for zero matters when maxDelta is negative, where the first test fails and d / m
    // would be 0 / 0.
    if (m <= maxDelta || m == 0.0f) return target;
    return current + d / m * maxDelta;
  }
  // Unsigned angle in degrees, 0 to 180, for vectors of any length.
  static float Angle(Vector3 from, Vector3 to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    // A vector without length has no angle, and the division would give NaN.
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine just outside [-1, 1], where acos returns NaN.
    return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  }
  // Removes the part of v along n. Dividing by the squared length lets n have any length: v = (1,
  // 2, 3) with n = (0, 2, 0) gives s = 4, a factor of 1 and the result (1, 0, 3). A zero n leaves
  // v as it is.
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 n) {
    float s = n.sqrMagnitude();
    if (s < Mathf::Epsilon) return v;
    return v - n * (Dot(v, n) / s);
  }
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

// A half-line from a point along a direction (ray casts, a camera's ray through a screen point).
struct Ray {
  Vector3 origin;
  // Already of unit length, so a default Ray works with GetPoint. The member is public, and a
  // later assignment to it is not normalised.
  Vector3 direction{0, 0, 1};

  Ray() = default;
  // The direction is normalised.
  Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.normalized()) {}
  // distance is a true length as long as direction has unit length.
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const Vector4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
};

// The vector part comes first and w last; the default is the rotation that turns nothing.
// Rotations are expected to have unit length, which the constructor does not enforce.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  // a * b turns by b first and then by a, so the order matters. Long chains of products drift from
  // unit length through rounding; normalized() brings them back.
  Quaternion operator*(const Quaternion& q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
            w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  Vector3 operator*(Vector3 v) const;
  // Compares components, so q and -q differ here although they are the same rotation; Angle treats
  // them as equal.
  constexpr bool operator==(const Quaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
  // A length near zero holds no rotation, and identity takes its place instead of a division by
  // zero.
  Quaternion normalized() const {
    const float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n < 1e-12f) return identity();
    return {x / n, y / n, z / n, w / n};
  }
  // For unit quaternions this is the cosine of half the angle between them; a negative value means
  // one should be negated to blend the short way.
  static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static Quaternion Inverse(const Quaternion& q);
  // Rotation about z, then x, then y (degrees), as the engine's Euler angles.
  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
  static float Angle(const Quaternion& a, const Quaternion& b);
  // Euler angles in [0, 360) that rebuild this rotation through Euler().
  Vector3 eulerAngles() const;
};

// The matrix of a rotation as `q * v` forms it, for turning many vectors by one rotation: Apply(v)
// gives the same bits as `q * v` (the same products and sums, in the same order).
struct RotationMatrix {
  // Starts as identity, so a default RotationMatrix leaves vectors unchanged.
  float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  RotationMatrix() = default;
  explicit RotationMatrix(const Quaternion& q);
  Vector3 Apply(Vector3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
  }
};

// Channels are floats with 1 as full strength, and alpha defaults to opaque. Nothing clamps them:
// white plus white has 2 in every channel.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  // Not the pure (1, 1, 0): the channels equal bytes 255, 235 and 4.
  static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
  constexpr bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  // Scales alpha along with the colour, so halving a colour also halves its opacity.
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
  static Color Lerp(const Color& a, const Color& b, float t) { t = Mathf::Clamp01(t); return a + (b - a) * t; }
  static Color LerpUnclamped(const Color& a, const Color& b, float t) { return a + (b - a) * t; }
  // From 8-bit channels.
  static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    // Dividing by 255 rather than 256 makes byte 255 exactly 1; byte 128 becomes about 0.502.
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
};

// Stored as the minimum corner and a size, so moving x or y shifts the whole rectangle. Sizes are
// meant to be non-negative: with a negative width Contains is false for every point.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 position() const { return {x, y}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
  constexpr Vector2 min() const { return {xMin(), yMin()}; }
  constexpr Vector2 max() const { return {xMax(), yMax()}; }
  // The minimum edges belong to the rectangle and the maximum edges do not, so a point on the
  // border between two adjoining rectangles is in just one of them.
  constexpr bool Contains(Vector2 p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }
  // Rectangles that merely touch along an edge do not overlap, since the comparisons are strict.
  constexpr bool Overlaps(const Rect& o) const {
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
  }
  constexpr bool operator==(const Rect& o) const {
    return x == o.x && y == o.y && width == o.width && height == o.height;
  }
  // Takes corners instead of a size: (10, 20, 30, 50) gives width 20 and height 30. Swapped
  // corners are not reordered and give negative sizes.
  static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }
};

// Column-major 4x4 matrix acting on column vectors.
struct Matrix4x4 {
  // The list runs column by column, so translation sits in m[12], m[13] and m[14], not in every
  // fourth element. A new matrix is identity, and TRS, Ortho and Perspective set just the cells
  // that differ.
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static Matrix4x4 identity() { return {}; }
  // at(0, 3), the x translation, is m[12].
  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }
  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector3 MultiplyPoint(Vector3 p) const;
  // Ignores the bottom row and does not divide by w. Right for matrices whose bottom row is 0 0 0
  // 1, such as those from TRS; a projection needs MultiplyPoint.
  Vector3 MultiplyPoint3x4(Vector3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
  }
  Vector3 MultiplyVector(Vector3 v) const;
  Matrix4x4 inverse() const;
  static Matrix4x4 TRS(Vector3 t, const Quaternion& r, Vector3 s);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
};

std::string ToString(Vector2 v);
std::string ToString(Vector3 v);
std::string ToString(const Quaternion& q);
std::string ToString(const Color& c);

}  // namespace engine
