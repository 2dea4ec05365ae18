#pragma once
// What the tests of vector math share: pi as a float and checks that a
// vector is where a test expects it, within a tolerance.

#include <gtest/gtest.h>

#include <numbers>

#include "engine/vector.h"

inline constexpr float kPi = std::numbers::pi_v<float>;

inline void ExpectNear(const TVector3& a, const TVector3& b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

inline void ExpectNear(const TVector3& v, float x, float y, float z, float tolerance = 1e-6f) {
  EXPECT_NEAR(v.x, x, tolerance);
  EXPECT_NEAR(v.y, y, tolerance);
  EXPECT_NEAR(v.z, z, tolerance);
}
