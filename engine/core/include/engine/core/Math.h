#pragma once
// Small value types for the engine: 2D/3D vectors, colours and 3x4 affine matrices.
// Rotations are Euler angles in degrees applied Z, then X, then Y (R = Ry * Rx * Rz),
// so a 2D object spins about Z and a Y of 180 mirrors its heading.
#include <cmath>

namespace fl {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;

// The float routines of C libraries (glibc's on the desktop, musl's in the
// WebAssembly build) each round a rare argument to the neighbouring float,
// and a run's positions would then part by one unit in the last place.
// Rounded from double, where both libraries agree far beyond a float's
// precision, every build lands on the same float.
inline float portableSin(float x) {
  return float(std::sin(double(x)));
}
inline float portableCos(float x) {
  return float(std::cos(double(x)));
}
inline float portableAsin(float x) {
  return float(std::asin(double(x)));
}
inline float portableAtan2(float y, float x) {
  return float(std::atan2(double(y), double(x)));
}
inline float portableExp(float x) {
  return float(std::exp(double(x)));
}
inline constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend constexpr bool operator==(Vec2, Vec2) = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
  friend constexpr bool operator==(Vec3, Vec3) = default;
  constexpr Vec3& operator+=(Vec3 b) {
    x += b.x;
    y += b.y;
    z += b.z;
    return *this;
  }
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr Vec2 xy() const { return {x, y}; }
};

/// RGBA, each channel in 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend constexpr bool operator==(Color, Color) = default;
};

/// Column-vector 3x3 matrix, m[row][col].
struct Mat3 {
  float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  static Mat3 identity() { return {}; }
  static Mat3 fromEuler(Vec3 degrees);
  static Mat3 scale(Vec3 s);
  Mat3 transposed() const;
  Mat3 inverse() const;
  bool isIdentity() const;
  friend Mat3 operator*(const Mat3& a, const Mat3& b);
  friend Vec3 operator*(const Mat3& a, Vec3 v);
  /// Decomposes a pure rotation back into Euler degrees in (-180, 180], snapping
  /// values within float rounding (~1e-5 degrees) of a whole degree so that
  /// round trips of whole angles read back exactly.
  Vec3 toEuler() const;
};

/// Affine transform: linear part plus translation.
struct Affine {
  Mat3 linear;
  Vec3 translation;
  Vec3 apply(Vec3 p) const { return linear * p + translation; }
  Vec3 applyDirection(Vec3 d) const { return linear * d; }
  Affine inverse() const;
  friend Affine operator*(const Affine& a, const Affine& b) {
    return {a.linear * b.linear, a.linear * b.translation + a.translation};
  }
};

inline float lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
inline float clamp01(float v) {
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}

}  // namespace fl
