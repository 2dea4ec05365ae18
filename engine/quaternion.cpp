/*
 * Implements quaternion arithmetic, interpolation and matrix conversion for keyframe rotations.
 * Length, Inverse and QuaternionToMatrix treat a zero norm as 1, so a zero quaternion gives finite
 * results. Slerp builds on NormDot, Squad on Slerp, and LnDif on Inverse and Product.
 */
#include "engine/quaternion.h"

#include <algorithm>
#include <cmath>

namespace {

float SumOfSquares(const TQuaternion& q) { return q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w; }

}  // namespace

// For example i*j: (1,0,0,0) times (0,1,0,0), in x,y,z,w order, gives (0,0,1,0), which is k.
TQuaternion Product(const TQuaternion& a, const TQuaternion& b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

TQuaternion Conjugate(const TQuaternion& q) { return {-q.x, -q.y, -q.z, q.w}; }

float Length(const TQuaternion& q) {
  const float length = std::sqrt(SumOfSquares(q));
  return length == 0.0f ? 1.0f : length;
}

// This is the conjugate divided by the squared norm, so q times Inverse(q) is the identity for any
// nonzero q.
TQuaternion Inverse(const TQuaternion& q) {
  float e = SumOfSquares(q);
  if (e == 0.0f) e = 1.0f;
  return {-q.x / e, -q.y / e, -q.z / e, q.w / e};
}

float NormDot(const TQuaternion& a, const TQuaternion& b) {
  return (a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w) / (Length(a) * Length(b));
}

TQuaternion Exp(const TQuaternion& v) {
  const float theta = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // Near 0, sin(theta)/theta is taken as its limit 1, avoiding 0/0; theta 0 gives (0,0,0,1).
  const float s = theta > 0.0001f ? std::sin(theta) / theta : 1.0f;
  return {v.x * s, v.y * s, v.z * s, std::cos(theta)};
}

TQuaternion LnDif(const TQuaternion& a, const TQuaternion& b) {
  const TQuaternion p = Product(Inverse(a), b);
  const float s = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
  const float norm = SumOfSquares(a);
  float theta = norm == 0.0f ? 6.2831855f : std::atan2(s, norm);
  if (s != 0.0f) theta /= s;
  return {p.x * theta, p.y * theta, p.z * theta, 0.0f};
}

TQuaternion Slerp(const TQuaternion& a, const TQuaternion& b, float t) {
  float c = NormDot(a, b);
  float sign = 1.0f;
  // A negative cosine means the far hemisphere. Negating b's weight, not b, takes the shorter arc,
  // since q and -q are the same rotation.
  if (c < 0.0f) sign = -1.0f, c = -c;
  float wa, wb;
  // With c this close to 1 the angle is near 0 and sin(theta) too small to divide by, so linear
  // weights stand in.
  if (1.0f - c >= 1.1920929e-7f) {
    const float theta = std::acos(c);
    const float s = std::sin(theta);
    wa = std::sin((1.0f - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  } else {
    wa = 1.0f - t;
    wb = t;
  }
  return a * wa + b * (sign * wb);
}

TQuaternion Squad(const TQuaternion& q1, const TQuaternion& a, const TQuaternion& b, const TQuaternion& q2,
                  float t) {
  // The outer weight 2t(1-t) is 0 at both ends, so the result is q1 at t 0 and the inner Slerp's
  // end at t 1.
  return Slerp(Slerp(q1, q2, t), Slerp(a, b, t), 2.0f * t * (1.0f - t));
}

TQuaternion FromAxisAngle(const TVector3& axis, float angle) {
  const float s = std::sin(angle * 0.5f);
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f)};
}

TMatrix4 QuaternionToMatrix(const TQuaternion& q) {
  const float e = SumOfSquares(q);
  // Scaling by 2/e gives a non-unit quaternion the matrix of its normalised form; e.g. (0,0,0,2)
  // gives f 0.5, all products 0, the identity.
  const float f = e == 0.0f ? 1.0f : 2.0f / e;
  const float xs = q.x * f, ys = q.y * f, zs = q.z * f;
  const float wx = q.w * xs, wy = q.w * ys, wz = q.w * zs;
  const float xx = q.x * xs, xy = q.x * ys, xz = q.x * zs;
  const float yy = q.y * ys, yz = q.y * zs, zz = q.z * zs;
  TMatrix4 m = IdentityMatrix();
  m[0] = TVector3(1.0f - yy - zz, xy + wz, xz - wy);
  m[1] = TVector3(xy - wz, 1.0f - xx - zz, yz + wx);
  m[2] = TVector3(xz + wy, yz - wx, 1.0f - xx - yy);
  return m;
}

TQuaternion MatrixToQuaternion(const TMatrix4& m) {
  const float trace = m[0][0] + m[1][1] + m[2][2];
  // A positive trace makes w = sqrt(trace+1)/2 above 1/2, safe to divide by; e.g. the identity
  // gives trace 3, r 2, w 1, vector part 0.
  if (trace > 0.0f) {
    const float r = std::sqrt(trace + 1.0f);
    const float s = 0.5f / r;
    return {(m[1][2] - m[2][1]) * s, (m[2][0] - m[0][2]) * s, (m[0][1] - m[1][0]) * s, r * 0.5f};
  }
  // Without a positive trace w may be near 0; the largest diagonal element
  // gives a well-conditioned component to divide by instead.
  if (m[0][0] >= m[1][1] && m[0][0] >= m[2][2]) {
    // The max with 0 keeps rounding from giving a negative root argument, and s is 0 when r is 0,
    // so nothing divides by zero.
    const float r = std::sqrt(std::max(0.0f, 1.0f + m[0][0] - m[1][1] - m[2][2]));
    const float s = r == 0.0f ? 0.0f : 0.5f / r;
    return {r * 0.5f, (m[0][1] + m[1][0]) * s, (m[0][2] + m[2][0]) * s, (m[1][2] - m[2][1]) * s};
  }
  if (m[1][1] >= m[2][2]) {
    const float r = std::sqrt(std::max(0.0f, 1.0f + m[1][1] - m[0][0] - m[2][2]));
    const float s = r == 0.0f ? 0.0f : 0.5f / r;
    return {(m[0][1] + m[1][0]) * s, r * 0.5f, (m[1][2] + m[2][1]) * s, (m[2][0] - m[0][2]) * s};
  }
  const float r = std::sqrt(std::max(0.0f, 1.0f + m[2][2] - m[0][0] - m[1][1]));
  const float s = r == 0.0f ? 0.0f : 0.5f / r;
  return {(m[0][2] + m[2][0]) * s, (m[1][2] + m[2][1]) * s, r * 0.5f, (m[0][1] - m[1][0]) * s};
}
