#include "engine/core/Math.h"

#include <algorithm>

namespace fl {

Mat3 Mat3::fromEuler(Vec3 e) {
  const float cx = portableCos(e.x * kDegToRad), sx = portableSin(e.x * kDegToRad);
  const float cy = portableCos(e.y * kDegToRad), sy = portableSin(e.y * kDegToRad);
  const float cz = portableCos(e.z * kDegToRad), sz = portableSin(e.z * kDegToRad);
  Mat3 r;
  // Ry * Rx * Rz, expanded.
  r.m[0][0] = cy * cz + sy * sx * sz;
  r.m[0][1] = -cy * sz + sy * sx * cz;
  r.m[0][2] = sy * cx;
  r.m[1][0] = cx * sz;
  r.m[1][1] = cx * cz;
  r.m[1][2] = -sx;
  r.m[2][0] = -sy * cz + cy * sx * sz;
  r.m[2][1] = sy * sz + cy * sx * cz;
  r.m[2][2] = cy * cx;
  return r;
}

Mat3 Mat3::scale(Vec3 s) {
  Mat3 r;
  r.m[0][0] = s.x;
  r.m[1][1] = s.y;
  r.m[2][2] = s.z;
  return r;
}

Mat3 Mat3::transposed() const {
  Mat3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.m[i][j] = m[j][i];
  return r;
}

Mat3 Mat3::inverse() const {
  const auto& a = m;
  const float c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
  const float c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2];
  const float c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
  const float det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
  Mat3 r;
  if (det == 0.0f) {
    // A zero scale collapses the space; there is no meaningful inverse, so map
    // everything to the origin rather than produce NaNs that spread.
    for (auto& row : r.m)
      for (float& v : row) v = 0;
    return r;
  }
  const float inv = 1.0f / det;
  r.m[0][0] = c00 * inv;
  r.m[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * inv;
  r.m[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * inv;
  r.m[1][0] = c01 * inv;
  r.m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * inv;
  r.m[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * inv;
  r.m[2][0] = c02 * inv;
  r.m[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * inv;
  r.m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * inv;
  return r;
}

bool Mat3::isIdentity() const {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      if (m[i][j] != (i == j ? 1.0f : 0.0f)) return false;
  return true;
}

Mat3 operator*(const Mat3& a, const Mat3& b) {
  Mat3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
  return r;
}

Vec3 operator*(const Mat3& a, Vec3 v) {
  return {a.m[0][0] * v.x + a.m[0][1] * v.y + a.m[0][2] * v.z,
          a.m[1][0] * v.x + a.m[1][1] * v.y + a.m[1][2] * v.z,
          a.m[2][0] * v.x + a.m[2][1] * v.y + a.m[2][2] * v.z};
}

namespace {
float tidyAngle(float deg) {
  // Only rounding noise is snapped: an angle a few thousandths off a whole
  // degree is a real angle (10.0005 must not read 10). Near 180 a float step is
  // 1.5e-5, so the window is a couple of steps there, 1e-5 below.
  const float whole = std::round(deg);
  const float window =
      std::max(1e-5f, 2.0f * (std::nextafter(std::fabs(whole), 1e9f) - std::fabs(whole)));
  if (std::fabs(deg - whole) <= window) deg = whole;
  if (deg <= -180.0f) deg += 360.0f;
  if (deg > 180.0f) deg -= 360.0f;
  if (deg == 0.0f) deg = 0.0f;  // no negative zero
  return deg;
}
}  // namespace

Vec3 Mat3::toEuler() const {
  const float s = -m[1][2];
  float x, y, z;
  if (s >= 0.99999f || s <= -0.99999f) {
    // Gimbal lock: Y and Z turn about the same axis; put it all in Y.
    x = s > 0 ? 90.0f : -90.0f;
    z = 0.0f;
    y = portableAtan2(-m[2][0], m[0][0]) * kRadToDeg;
  } else {
    x = portableAsin(s) * kRadToDeg;
    y = portableAtan2(m[0][2], m[2][2]) * kRadToDeg;
    z = portableAtan2(m[1][0], m[1][1]) * kRadToDeg;
  }
  return {tidyAngle(x), tidyAngle(y), tidyAngle(z)};
}

Affine Affine::inverse() const {
  Affine r;
  r.linear = linear.inverse();
  r.translation = -(r.linear * translation);
  return r;
}

}  // namespace fl
