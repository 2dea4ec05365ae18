/*
 * Vector and 4x4 matrix arithmetic for row vectors: builders fill a matrix in place and free
 * functions wrap them into returned values. The 3x3 helpers touch only the upper-left block and
 * leave row 3 and column 3 as they are. Methods that read a source while writing their own entries
 * copy it first, so passing the matrix itself works. FastInvSqrt joins an exponent computed from
 * the input's bits with a mantissa from a table built once at static initialisation.
 */
#include "engine/matrix.h"

#include <cmath>
#include <cstdint>
#include <cstring>

float TVector3::Length() const {
  // Squares are summed in double, so a component of 1e20 does not overflow float before the root.
  return static_cast<float>(std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y +
                                      static_cast<double>(z) * z));
}

void TVector3::Normalize() {
  const float length = Length();
  if (length == 0.0f || std::isnan(length)) {
    Zero();
    return;
  }
  *this *= 1.0f / length;
  const float after = Length();
  // Catches results that are not near unit length: an infinite length scales by 0, inf * 0 gives
  // not a number, and this zeroes it.
  if (!(after > 0.0f) || after > 2.0f) Zero();
}

void TVector3::Transform(const TMatrix4& m) { *this = *this * m; }

TVector3 TVector3::operator*(const TMatrix4& m) const {
  // The point is taken with w = 1, so row 3 adds the translation; column 3 is ignored.
  return {x * m[0][0] + y * m[1][0] + z * m[2][0] + m[3][0], x * m[0][1] + y * m[1][1] + z * m[2][1] + m[3][1],
          x * m[0][2] + y * m[1][2] + z * m[2][2] + m[3][2]};
}

TVector3 RotateByMatrix(const TVector3& v, const TMatrix4& m) {
  return {v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0], v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
          v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]};
}

TMatrix4 TMatrix4::operator*(const TMatrix4& m) const {
  TMatrix4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += (*this)[i][k] * m[k][j];
      r[i][j] = sum;
    }
  return r;
}

void TMatrix4::SetIdentity() { SetScale(1.0f, 1.0f, 1.0f); }

void TMatrix4::SetScale(float sx, float sy, float sz) {
  for (auto& row : rows) row.Set(0.0f, 0.0f, 0.0f), row.w = 0.0f;
  rows[0].x = sx;
  rows[1].y = sy;
  rows[2].z = sz;
  rows[3].w = 1.0f;
}

void TMatrix4::SetEulerRotation(float ax, float ay, float az) {
  const float sx = std::sin(ax), cx = std::cos(ax);
  const float sy = std::sin(ay), cy = std::cos(ay);
  const float sz = std::sin(az), cz = std::cos(az);
  // Row 3 and the w entries come from the identity, since Set writes only x, y and z.
  SetIdentity();
  rows[0].Set(cz * cy, cy * sz, -sy);
  rows[1].Set(cz * sx * sy - sz * cx, sz * sx * sy + cz * cx, sx * cy);
  rows[2].Set(cz * sy * cx + sx * sz, sz * sy * cx - sx * cz, cy * cx);
}

void TMatrix4::SetAxisAngleRotation(const TVector3& a, float angle) {
  const float c = std::cos(angle), s = std::sin(angle), t = 1.0f - c;
  SetIdentity();
  rows[0].Set(c + t * a.x * a.x, t * a.x * a.y - s * a.z, t * a.x * a.z + s * a.y);
  rows[1].Set(t * a.x * a.y + s * a.z, c + t * a.y * a.y, t * a.y * a.z - s * a.x);
  rows[2].Set(t * a.x * a.z - s * a.y, t * a.y * a.z + s * a.x, c + t * a.z * a.z);
}

// Gram-Schmidt: row 0 is normalised, row 1 loses its part along row 0, and row 2 is rebuilt as
// their cross product, discarding its old value.
void TMatrix4::Orthonormalize() {
  TVector3 r0 = rows[0], r1 = rows[1];
  r0.Normalize();
  r1 = r1 - r0 * r1.Dot(r0);
  r1.Normalize();
  rows[0] = r0;
  rows[1] = r1;
  rows[2] = Cross(r0, r1);
}

float TMatrix4::Determinant3x3() const {
  const TMatrix4& m = *this;
  return m[0][0] * m[1][1] * m[2][2] + m[0][2] * m[1][0] * m[2][1] + m[2][0] * m[0][1] * m[1][2] -
         m[1][1] * m[2][0] * m[0][2] - m[1][0] * m[0][1] * m[2][2] - m[1][2] * m[2][1] * m[0][0];
}

void TMatrix4::SetInverse3x3(const TMatrix4& src) {
  const TMatrix4 m = src;
  // A zero determinant is not checked; the entries then come out infinite or not a number.
  const float inv = 1.0f / m.Determinant3x3();
  *this = m;
  // The cyclic indices supply the cofactor sign, so no (-1)^(i+j) factor is needed, and writing
  // [i][j] from the cofactor of [j][i] gives the adjugate.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // Cofactor of [j][i]: the 2x2 minor without row j and column i.
      const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
      (*this)[i][j] = (m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0]) * inv;
    }
}

void TMatrix4::Invert3x3() { SetInverse3x3(*this); }

void TMatrix4::Transpose3x3() { SetTranspose3x3(*this); }

void TMatrix4::SetTranspose3x3(const TMatrix4& src) {
  const TMatrix4 m = src;
  *this = m;
  SetTransposed3x3Part(m);
}

void TMatrix4::SetTransposed3x3Part(const TMatrix4& src) {
  const TMatrix4 m = src;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) (*this)[i][j] = m[j][i];
}

void TMatrix4::Multiply3x3(const TMatrix4& m) {
  // A copy is needed because entries written early are read again for later ones.
  const TMatrix4 a = *this;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) (*this)[i][j] = a[i][0] * m[0][j] + a[i][1] * m[1][j] + a[i][2] * m[2][j];
}

void TMatrix4::Copy3x3(const TMatrix4& m) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) (*this)[i][j] = m[i][j];
}

void TMatrix4::RotateLocal(const TMatrix4& r) {
  TMatrix4 turned = r;
  turned.Multiply3x3(*this);
  Copy3x3(turned);
}

TMatrix4 ScaleMatrix(float sx, float sy, float sz) {
  TMatrix4 m;
  m.SetScale(sx, sy, sz);
  return m;
}

TMatrix4 IdentityMatrix() { return ScaleMatrix(1.0f, 1.0f, 1.0f); }

TMatrix4 TranslationMatrix(float x, float y, float z) {
  TMatrix4 m = IdentityMatrix();
  m[3].Set(x, y, z);
  return m;
}

TMatrix4 TranslationMatrix(const TVector3& v) { return TranslationMatrix(v.x, v.y, v.z); }

TMatrix4 EulerRotationMatrix(float ax, float ay, float az) {
  TMatrix4 m;
  m.SetEulerRotation(ax, ay, az);
  return m;
}

TMatrix4 AxisAngleRotationMatrix(const TVector3& axis, float angle) {
  TMatrix4 m;
  m.SetAxisAngleRotation(axis, angle);
  return m;
}

TMatrix4 Inverse3x3(const TMatrix4& m) {
  TMatrix4 r;
  r.SetInverse3x3(m);
  return r;
}

TMatrix4 Transposed3x3(const TMatrix4& m) {
  TMatrix4 r;
  r.SetTranspose3x3(m);
  return r;
}

TMatrix4 TransposeWithPoint(const TMatrix4& m, const TVector3& v) {
  TMatrix4 r = Transposed3x3(m);
  // Row 3 becomes v transformed as a point by m, in all four columns.
  for (int j = 0; j < 4; ++j) r[3][j] = v.x * m[0][j] + v.y * m[1][j] + v.z * m[2][j] + m[3][j];
  return r;
}

namespace {

uint32_t FloatBits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

float BitsFloat(uint32_t b) {
  float f;
  std::memcpy(&f, &b, sizeof f);
  return f;
}

// Mantissa bits 11-22 of 1/sqrt(v) for v in [0.5, 2), indexed by the lowest
// exponent bit and the top 12 mantissa bits of v.
struct TInvSqrtTable {
  uint32_t entries[8192];

  TInvSqrtTable() {
    for (uint32_t i = 0; i < 8192; ++i) {
      // Bit 11 of i lands on the lowest exponent bit, so i below 4096 gives v in [0.5, 1) and the
      // rest v in [1, 2).
      const float v = BitsFloat(0x3F000000u | (i << 11));
      const float r = 1.0f / std::sqrt(v);
      entries[i] = (FloatBits(r) + 512u) & 0x7FF800u;
    }
    entries[4096] = 0x7FF800u;
  }
};

const TInvSqrtTable kInvSqrtTable;

}  // namespace

float FastInvSqrt(float s) {
  const uint32_t b = FloatBits(s);
  // The exponent is halved and negated around the bias, and the table gives the mantissa. For
  // example, s = 4 yields the exponent bits of 0.25 and index 4096, whose forced entry makes the
  // result just under 0.5.
  const uint32_t exponent = (0x5F000000u - ((b >> 1) & 0x3FC00000u)) & 0xFF800000u;
  return BitsFloat(exponent | kInvSqrtTable.entries[(b >> 11) & 0x1FFF]);
}
