/*
 * Builds rotations and affine transforms and applies them to vectors. AngleAxis is the source of
 * rotations, and Euler multiplies three of its results; TRS expands a quaternion into matrix
 * columns, and InverseAffine undoes such a matrix. Element (row, column) sits at m[column * 4 +
 * row], and a product applies its right-hand operand first. No function here renormalises a
 * quaternion, so Rotate and TRS rely on getting unit ones.
 */
#include "engine/math.h"

namespace eng {

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  float len = axis.Length();
  // A zero axis has no direction to normalise, so the result is the identity.
  if (len == 0) return {};
  axis = axis / len;
  // A quaternion holds half the angle: 90 degrees about z gives h = 45 degrees and z = w = 0.7071.
  float h = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(h);
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(h)};
}

Quat Quat::Euler(Vec3 d) {
  // z first, then x, then y: q = qy * qx * qz
  return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

Quat Quat::operator*(const Quat& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::Rotate(Vec3 v) const {
  Vec3 u{x, y, z};
  auto cross = [](Vec3 a, Vec3 b) { return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; };
  // With a 90 degree turn about z and v = (1, 0, 0), t is (0, 1.414, 0); t * w adds (0, 1, 0) and
  // the last cross product adds (-1, 0, 0), giving (0, 1, 0).
  Vec3 t = cross(u, v) * 2.0f;
  return v + t * w + cross(u, t);
}

Vec3 Quat::EulerAngles() const {
  // Inverse of Euler() for the y * x * z order.
  float sinx = 2.0f * (w * x - y * z);
  // Rounding can push the sine just past 1, where asin would return NaN.
  sinx = std::clamp(sinx, -1.0f, 1.0f);
  float ax, ay, az;
  // At 90 degrees about x, the y and z turns share one axis and cannot be told apart, so y takes
  // the whole turn and z is 0.
  if (std::fabs(sinx) > 0.99999f) {
    ax = std::copysign(kPi / 2, sinx);
    ay = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
    az = 0;
  } else {
    ax = std::asin(sinx);
    ay = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
    az = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
  }
  auto wrap = [](float r) {
    float d = r * kRad2Deg;
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative angle such as -0.0001 becomes 359.9999 above; snapping it to 0 keeps
    // rounding noise from reading as a full turn.
    if (d >= 359.9995f) d = 0;
    return d;
  };
  return {wrap(ax), wrap(ay), wrap(az)};
}

Mat4 Mat4::TRS(Vec3 t, Quat q, Vec3 s) {
  Mat4 r;
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  r.m[0] = (1 - 2 * (yy + zz)) * s.x;
  r.m[1] = (2 * (xy + wz)) * s.x;
  r.m[2] = (2 * (xz - wy)) * s.x;
  r.m[3] = 0;
  r.m[4] = (2 * (xy - wz)) * s.y;
  r.m[5] = (1 - 2 * (xx + zz)) * s.y;
  r.m[6] = (2 * (yz + wx)) * s.y;
  r.m[7] = 0;
  r.m[8] = (2 * (xz + wy)) * s.z;
  r.m[9] = (2 * (yz - wx)) * s.z;
  r.m[10] = (1 - 2 * (xx + yy)) * s.z;
  r.m[11] = 0;
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  r.m[15] = 1;
  return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float v = 0;
      for (int k = 0; k < 4; ++k) v += m[k * 4 + row] * o.m[c * 4 + k];
      r.m[c * 4 + row] = v;
    }
  return r;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vec3 Mat4::MultiplyVector(Vec3 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Mat4 Mat4::InverseAffine() const {
  // General inverse of the upper 3x3, then the translation.
  const float a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6], i = m[10];
  float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  Mat4 r;
  // A scale of 0 on one axis ends here; the result then sends every point to the origin.
  if (std::fabs(det) < 1e-20f) {
    for (float& v : r.m) v = 0;
    r.m[15] = 1;
    return r;
  }
  float inv = 1.0f / det;
  r.m[0] = (e * i - f * h) * inv;
  r.m[4] = (c * h - b * i) * inv;
  r.m[8] = (b * f - c * e) * inv;
  r.m[1] = (f * g - d * i) * inv;
  r.m[5] = (a * i - c * g) * inv;
  r.m[9] = (c * d - a * f) * inv;
  r.m[2] = (d * h - e * g) * inv;
  r.m[6] = (b * g - a * h) * inv;
  r.m[10] = (a * e - b * d) * inv;
  r.m[3] = r.m[7] = r.m[11] = 0;
  r.m[15] = 1;
  Vec3 t{m[12], m[13], m[14]};
  // Needs the inverted 3x3 in place first. For scale 2 and translation 6 the new translation is
  // -(6 / 2) = -3.
  Vec3 nt = r.MultiplyVector(t);
  r.m[12] = -nt.x;
  r.m[13] = -nt.y;
  r.m[14] = -nt.z;
  return r;
}

}  // namespace eng
