#pragma once
// 4x4 row-major matrices for row vectors: a point transforms as p' = p * M,
// rows 0-2 are a node's local axes in its parent's space and row 3 its origin.
#include "engine/vector.h"

// A matrix row: a vector and its fourth float, which index 3 reaches.
struct TMatrixRow : TVector3 {
  float w;

  TMatrixRow& operator=(const TVector3& v) {
    TVector3::operator=(v);
    return *this;
  }
  float& operator[](int i) { return i == 3 ? w : TVector3::operator[](i); }
  float operator[](int i) const { return i == 3 ? w : TVector3::operator[](i); }
};

struct TMatrix4 {
  TMatrixRow rows[4];

  // Left unset, as a plain value: callers build what they need.
  TMatrix4() = default;

  TMatrixRow& operator[](int i) { return rows[i]; }
  const TMatrixRow& operator[](int i) const { return rows[i]; }
  TMatrixRow& GetRow(int i) { return rows[i]; }
  const TMatrixRow& GetRow(int i) const { return rows[i]; }

  TMatrix4 operator*(const TMatrix4& m) const;

  void SetIdentity();
  void SetScale(float sx, float sy, float sz);
  void SetEulerRotation(float ax, float ay, float az);
  void SetAxisAngleRotation(const TVector3& axis, float angle);

  void Orthonormalize();
  float Determinant3x3() const;
  // The upper-left 3x3 part only; row 3 and column 3 are carried over as they
  // are, so this is not the inverse of an affine transform.
  void Invert3x3();
  void SetInverse3x3(const TMatrix4& src);
  void Transpose3x3();
  void SetTranspose3x3(const TMatrix4& src);
  void SetTransposed3x3Part(const TMatrix4& src);
  void Multiply3x3(const TMatrix4& m);
  void Copy3x3(const TMatrix4& m);
  // Turns the orientation by r in the node's own frame: the 3x3 part becomes
  // r * M.
  void RotateLocal(const TMatrix4& r);
};

TMatrix4 ScaleMatrix(float sx, float sy, float sz);
TMatrix4 IdentityMatrix();
TMatrix4 TranslationMatrix(float x, float y, float z);
TMatrix4 TranslationMatrix(const TVector3& v);
// Rx * Ry * Rz: a point turns about x first, then y, then z.
TMatrix4 EulerRotationMatrix(float ax, float ay, float az);
// The axis is used as given, not normalised.
TMatrix4 AxisAngleRotationMatrix(const TVector3& axis, float angle);
TMatrix4 Inverse3x3(const TMatrix4& m);
TMatrix4 Transposed3x3(const TMatrix4& m);
TMatrix4 TransposeWithPoint(const TMatrix4& m, const TVector3& v);
// v turned by the 3x3 part of m, without the translation.
TVector3 RotateByMatrix(const TVector3& v, const TMatrix4& m);

// 1 / sqrt(s) with 12 bits of mantissa from a table; the light term relies on
// its exact results.
float FastInvSqrt(float s);
