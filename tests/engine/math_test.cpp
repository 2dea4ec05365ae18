/*
 * Checks vector helpers, the 4×4 matrix functions and FastInvSqrt. Points are row vectors
 * multiplied on the left, so A * B applies A first. Row 3 holds the translation, with w in column
 * 3. Functions that work on the 3×3 part leave row 3 as it was, and several tests check this.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/matrix.h"
#include "common/math_checks.h"

namespace {

TEST(VectorMath, NormalizeRule) {
  struct Case {
    TVector3 in;
    TVector3 out;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{3, 4, 0}, {0.6f, 0.8f, 0}},
      {{std::numeric_limits<float>::quiet_NaN(), 1, 1}, {0, 0, 0}},
      {{0, 0, -2}, {0, 0, -1}},
      // Too large to square in float: the length is infinite, so the scaled
      // vector is zero length and comes out as zero.
      {{std::numeric_limits<float>::infinity(), 0, 0}, {0, 0, 0}},
      // The smallest float: its reciprocal overflows, so the scaled vector is
      // no longer a number.
      {{std::numeric_limits<float>::denorm_min(), 0, 0}, {0, 0, 0}},
  };
  // Zero, NaN and overflowing inputs all come out as the zero vector.
  for (const auto& c : cases) {
    TVector3 v = c.in;
    v.Normalize();
    ExpectNear(v, c.out.x, c.out.y, c.out.z);
  }
}

TEST(VectorMath, ProductsAndDistances) {
  ExpectNear(Cross({1, 0, 0}, {0, 1, 0}), 0, 0, 1);
  // TriangleNormal is the unnormalised cross product of the edges: (2,0,0) × (0,3,0) = (0,0,6).
  ExpectNear(TriangleNormal({0, 0, 0}, {2, 0, 0}, {0, 3, 0}), 0, 0, 6);
  EXPECT_FLOAT_EQ(TVector3(1, 2, 3).Dot({4, 5, 6}), 32.0f);
  // (3, 4, 0) apart gives a distance of 5.
  EXPECT_FLOAT_EQ(TVector3(1, 1, 1).DistanceTo({4, 5, 1}), 5.0f);
  EXPECT_FLOAT_EQ(LengthSquared(TVector3(1, 2, 2)), 9.0f);
  ExpectNear(TVector3(2, 4, 8) / 2.0f, 1, 2, 4);
  ExpectNear(0.5f * TVector3(2, 4, 8), 1, 2, 4);
}

TEST(MatrixMath, RotationsTurnPointsAsDocumented) {
  // The Euler matrix about z turns +x to +y, while the axis-angle matrix for the same axis turns
  // it to −y.
  ExpectNear(TVector3(1, 0, 0) * EulerRotationMatrix(0, 0, kPi / 2), 0, 1, 0);
  ExpectNear(TVector3(0, 1, 0) * EulerRotationMatrix(kPi / 2, 0, 0), 0, 0, 1);
  ExpectNear(TVector3(0, 0, 1) * EulerRotationMatrix(0, kPi / 2, 0), 1, 0, 0);
  ExpectNear(TVector3(1, 0, 0) * AxisAngleRotationMatrix({0, 0, 1}, kPi / 2), 0, -1, 0);
}

TEST(MatrixMath, AxisAngleTurnsByMinusTheAngleAndKeepsTheAxisAsGiven) {
  // Minus a third of a turn about (1, 1, 1): x goes to z, z to y, y to x.
  const float k = 1.0f / std::sqrt(3.0f);
  const TMatrix4 m = AxisAngleRotationMatrix({k, k, k}, 2.0f * kPi / 3.0f);
  ExpectNear(TVector3(1, 0, 0) * m, 0, 0, 1);
  ExpectNear(TVector3(0, 0, 1) * m, 0, 1, 0);
  ExpectNear(TVector3(0, 1, 0) * m, 1, 0, 0);
  EXPECT_EQ(m[3][3], 1.0f);
  EXPECT_EQ(m[0][3], 0.0f);
  // An axis of length 2 is not normalised: c = 0, s = 1, t = 1.
  const TMatrix4 twice = AxisAngleRotationMatrix({0, 0, 2}, kPi / 2);
  // With c = 0, s = 1 and t = 1, the z diagonal is t·2·2 + c = 4.
  ExpectNear(twice[0], 0, -2, 0);
  ExpectNear(twice[1], 2, 0, 0);
  ExpectNear(twice[2], 0, 0, 4);
}

// The result holds the transposed 3×3 part. Row 3 holds the given point moved through the original
// matrix, translation included.
TEST(MatrixMath, TransposeWithPointMovesThePointThroughTheMatrix) {
  TMatrix4 m = EulerRotationMatrix(0.4f, -0.2f, 0.9f);
  m[3].Set(7, -8, 9);
  const TMatrix4 r = TransposeWithPoint(m, {1, 2, 3});
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_EQ(r[i][j], m[j][i]) << i << "," << j;
    EXPECT_EQ(r[i][3], 0.0f);
  }
  const TVector3 moved = TVector3(1, 2, 3) * m;
  ExpectNear(r[3], moved.x, moved.y, moved.z);
  EXPECT_EQ(r[3][3], 1.0f);
}

// Euler angles apply x, then y, then z, matching the chained product read from left to right for
// row vectors.
TEST(MatrixMath, EulerIsXThenYThenZ) {
  const TMatrix4 combined = EulerRotationMatrix(0.3f, -0.7f, 1.1f);
  const TMatrix4 chained =
      EulerRotationMatrix(0.3f, 0, 0) * EulerRotationMatrix(0, -0.7f, 0) * EulerRotationMatrix(0, 0, 1.1f);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(combined[i][j], chained[i][j], 1e-6f) << i << "," << j;
}

TEST(MatrixMath, TranslationAndProduct) {
  TVector3 p(1, 2, 3);
  // Transform changes the point in place and adds the translation row.
  p.Transform(TranslationMatrix(10, 20, 30));
  ExpectNear(p, 11, 22, 33);
  // Row vectors: scale first, then translate.
  const TMatrix4 m = ScaleMatrix(2, 2, 2) * TranslationMatrix(TVector3(1, 0, 0));
  ExpectNear(TVector3(1, 1, 1) * m, 3, 2, 2);
  // RotateByMatrix ignores the translation row, so (1,1,1) is only scaled by 2.
  ExpectNear(RotateByMatrix({1, 1, 1}, m), 2, 2, 2);
}

TEST(MatrixMath, Inverse3x3KeepsTranslationRow) {
  TMatrix4 m = EulerRotationMatrix(0.2f, 0.4f, 0.6f) * ScaleMatrix(2, 3, 4);
  m[3].Set(5, 6, 7);
  // Inverse3x3 inverts the 3×3 part and keeps row 3. The identity check covers only the 3×3
  // product.
  const TMatrix4 inv = Inverse3x3(m);
  ExpectNear(inv[3], 5, 6, 7);
  EXPECT_FLOAT_EQ(inv[3][3], 1.0f);
  TMatrix4 product = m;
  product.Multiply3x3(inv);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(product[i][j], i == j ? 1.0f : 0.0f, 1e-5f);
  // The determinant of scales 2, 3 and 4 is 2 · 3 · 4 = 24.
  EXPECT_NEAR(ScaleMatrix(2, 3, 4).Determinant3x3(), 24.0f, 1e-6f);
}

TEST(MatrixMath, TransposeForms) {
  TMatrix4 m = EulerRotationMatrix(0.5f, 0.1f, -0.3f);
  m[3].Set(1, 2, 3);
  // Transposed3x3 swaps only the 3×3 block and keeps the translation row.
  const TMatrix4 t = Transposed3x3(m);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(t[i][j], m[j][i]);
  ExpectNear(t[3], 1, 2, 3);

  TMatrix4 part = TranslationMatrix(9, 9, 9);
  // SetTransposed3x3Part writes only the 3×3 block, so the translation 9, 9, 9 survives.
  part.SetTransposed3x3Part(m);
  ExpectNear(part[3], 9, 9, 9);
  EXPECT_EQ(part[0][1], m[1][0]);
}

TEST(MatrixMath, RotateLocalPremultiplies) {
  TMatrix4 m = EulerRotationMatrix(0.1f, 0.2f, 0.3f);
  m[3].Set(4, 5, 6);
  const TMatrix4 r = EulerRotationMatrix(0, 0, 0.5f);
  // RotateLocal gives r * m in the 3×3 part and keeps m's translation.
  const TMatrix4 expected = r * m;
  m.RotateLocal(r);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(m[i][j], expected[i][j], 1e-6f);
  ExpectNear(m[3], 4, 5, 6);
}

TEST(MatrixMath, OrthonormalizeRebuildsAxes) {
  TMatrix4 m = IdentityMatrix();
  m[0].Set(2, 0, 0);
  m[1].Set(1, 3, 0);
  m[2].Set(0, 0, 0);
  // Row 0 is normalised, row 1 loses its part along row 0, and the zero row 2 comes out as
  // (0,0,1), the cross product of the first two.
  m.Orthonormalize();
  ExpectNear(m[0], 1, 0, 0);
  ExpectNear(m[1], 0, 1, 0);
  ExpectNear(m[2], 0, 0, 1);
}

TEST(MatrixMath, RowIndexThreeReachesFourthFloat) {
  TMatrix4 m = IdentityMatrix();
  // Index 3 of a row reaches its w.
  EXPECT_EQ(m.GetRow(3)[3], 1.0f);
  m.GetRow(1)[3] = 7.0f;
  EXPECT_EQ(m[1].w, 7.0f);
}

TEST(FastInvSqrt, TableResults) {
  // These inputs have exact expected results. The loop below allows a relative error of 1/2048 for
  // other inputs.
  EXPECT_EQ(FastInvSqrt(1.0f), 0.9998779296875f);
  EXPECT_EQ(FastInvSqrt(4.0f), 0.49993896484375f);
  EXPECT_EQ(FastInvSqrt(2.0f), 0.70703125f);
  for (float s : {0.01f, 0.3f, 7.0f, 123.0f, 98765.0f})
    EXPECT_NEAR(FastInvSqrt(s), 1.0f / std::sqrt(s), 1.0f / std::sqrt(s) / 2048.0f) << s;
}

}  // namespace
