#pragma once
// Rotations of keyframe tracks as quaternions, and the spherical
// interpolations the rotation keys are evaluated with.
#include "engine/matrix.h"

// x, y, z the vector part, w the scalar part: a turn by angle a about the
// unit axis n is (n sin(a/2), cos(a/2)).
struct TQuaternion {
  float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;

  TQuaternion() = default;
  TQuaternion(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}

  TQuaternion operator+(const TQuaternion& q) const { return {x + q.x, y + q.y, z + q.z, w + q.w}; }
  TQuaternion operator*(float f) const { return {x * f, y * f, z * f, w * f}; }
};

// Hamilton product a * b.
TQuaternion Product(const TQuaternion& a, const TQuaternion& b);
TQuaternion Conjugate(const TQuaternion& q);
// 1 for the zero quaternion, so that it can always be divided by.
float Length(const TQuaternion& q);
// The zero quaternion is treated as having norm 1.
TQuaternion Inverse(const TQuaternion& q);
// Cosine of the angle between a and b as four-vectors.
float NormDot(const TQuaternion& a, const TQuaternion& b);
// Exponential of the vector part.
TQuaternion Exp(const TQuaternion& v);
// Logarithm-like difference of a and b, used for the tangent controls of
// rotation keys.
TQuaternion LnDif(const TQuaternion& a, const TQuaternion& b);
// Spherical interpolation the shorter way round.
TQuaternion Slerp(const TQuaternion& a, const TQuaternion& b, float t);
// Spherical quadrangle interpolation from q1 to q2 with the controls a, b.
TQuaternion Squad(const TQuaternion& q1, const TQuaternion& a, const TQuaternion& b, const TQuaternion& q2,
                  float t);
// The axis is used as given, not normalised.
TQuaternion FromAxisAngle(const TVector3& axis, float angle);

// The rotation as a matrix for row vectors; the quaternion need not be of
// unit length.
TMatrix4 QuaternionToMatrix(const TQuaternion& q);
// The unit quaternion of the 3x3 part of a rotation matrix (the inverse of
// QuaternionToMatrix).
TQuaternion MatrixToQuaternion(const TMatrix4& m);
