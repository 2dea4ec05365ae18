/*
 * Checks the quaternion helpers, the ease curve and the keyframe track. Each track is built with a
 * result key, or with null. AddKey links keys into a doubly linked list sorted by frame, and
 * Evaluate writes the interpolated value into the result key. KeyAt, Scalar and ScalarAt build
 * keys through AddKey and read the value back, and they expect every call to return 1. Many tests
 * use evenly spaced values with default parameters, so the spline is a straight line and the value
 * shows which segment and fraction were used.
 */
#include "engine/keyframe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/math_checks.h"

namespace {

// Compares component by component, so q and -q do not match even though they are the same turn.
// Tests that can get either sign flip the result first.
void ExpectQuaternion(const TQuaternion& q, float x, float y, float z, float w, float tolerance = 1e-5f) {
  EXPECT_NEAR(q.x, x, tolerance);
  EXPECT_NEAR(q.y, y, tolerance);
  EXPECT_NEAR(q.z, z, tolerance);
  EXPECT_NEAR(q.w, w, tolerance);
}

// The tests expect z and w of this quaternion to be the sine and cosine of half the angle.
TQuaternion AboutZ(float angle) { return FromAxisAngle(TVector3(0.0f, 0.0f, 1.0f), angle); }

TEST(Quaternion, ProductConjugateAndInverse) {
  const TQuaternion a = AboutZ(0.3f), b = AboutZ(0.5f);
  const TQuaternion ab = Product(a, b);
  // Turns about one axis add: 0.3 + 0.5 = 0.8, and its half angle 0.4 gives z = sin 0.4 and w =
  // cos 0.4.
  ExpectQuaternion(ab, 0.0f, 0.0f, std::sin(0.4f), std::cos(0.4f));
  ExpectQuaternion(Product(a, Inverse(a)), 0.0f, 0.0f, 0.0f, 1.0f);
  ExpectQuaternion(Conjugate(TQuaternion(1, 2, 3, 4)), -1, -2, -3, 4);
  // The zero quaternion counts as having norm 1 and length 1.
  ExpectQuaternion(Inverse(TQuaternion(0, 0, 0, 0)), 0, 0, 0, 0);
  EXPECT_EQ(Length(TQuaternion(0, 0, 0, 0)), 1.0f);
  // Inverse is the conjugate over the norm: (0,0,0,2) has norm 4, so w becomes 2 / 4 = 0.5.
  ExpectQuaternion(Inverse(TQuaternion(0, 0, 0, 2)), 0, 0, 0, 0.5f);
  // The expected -1 is the dot product -6 divided by the product of the lengths 2 and 3.
  EXPECT_NEAR(NormDot(TQuaternion(0, 0, 0, 2), TQuaternion(0, 0, 0, -3)), -1.0f, 1e-6f);
}

TEST(Quaternion, SlerpTakesTheShorterWay) {
  const TQuaternion q = AboutZ(0.7f);
  // Slerp between equal keys gives that key at any fraction.
  ExpectQuaternion(Slerp(q, q, 0.3f), q.x, q.y, q.z, q.w);
  // q and -q are the same turn, so taking the shorter way keeps the half-way point at q. It does
  // not swing through the identity.
  ExpectQuaternion(Slerp(q, q * -1.0f, 0.5f), q.x, q.y, q.z, q.w);
  // From the identity to a quarter turn, half way is an eighth turn, whose half angle is π/8.
  const TQuaternion half = Slerp(TQuaternion(), AboutZ(kPi / 2), 0.5f);
  ExpectQuaternion(half, 0.0f, 0.0f, std::sin(kPi / 8), std::cos(kPi / 8));
  // A quarter of the way is a sixteenth of a full turn, so the half angle is π/16.
  const TQuaternion quarter = Slerp(TQuaternion(), AboutZ(kPi / 2), 0.25f);
  ExpectQuaternion(quarter, 0.0f, 0.0f, std::sin(kPi / 16), std::cos(kPi / 16));
}

TEST(Quaternion, SquadMeetsItsEnds) {
  const TQuaternion q1 = AboutZ(0.2f), q2 = AboutZ(1.2f), a = AboutZ(0.5f), b = AboutZ(0.9f);
  // At t = 0 and t = 1, Squad returns the end keys whatever the inner controls a and b are.
  ExpectQuaternion(Squad(q1, a, b, q2, 0.0f), q1.x, q1.y, q1.z, q1.w);
  ExpectQuaternion(Squad(q1, a, b, q2, 1.0f), q2.x, q2.y, q2.z, q2.w);
}

TEST(Quaternion, ExpAndLnDif) {
  // Exp of a pure vector of length π/4 along z gives sin(π/4) on z and cos(π/4) on w.
  ExpectQuaternion(Exp(TQuaternion(0, 0, kPi / 4, 0)), 0, 0, std::sin(kPi / 4), std::cos(kPi / 4));
  // Below the small-angle threshold the vector part is kept as it is.
  ExpectQuaternion(Exp(TQuaternion(0.00005f, 0, 0, 0)), 0.00005f, 0, 0, 1.0f);
  const TQuaternion q = AboutZ(0.8f);
  // The log difference of a key with itself is the zero quaternion.
  ExpectQuaternion(LnDif(q, q), 0, 0, 0, 0);
  // From the identity to a 0.8 turn the test expects z = atan(sin 0.4) and w exactly 0.
  const TQuaternion d = LnDif(TQuaternion(), AboutZ(0.8f));
  EXPECT_NEAR(d.z, std::atan(std::sin(0.4f)), 1e-5f);
  EXPECT_EQ(d.w, 0.0f);
  // A zero start quaternion takes the full turn as its angle.
  const TQuaternion z = LnDif(TQuaternion(0, 0, 0, 0), AboutZ(0.8f));
  // Only finiteness is checked for this case.
  EXPECT_TRUE(std::isfinite(z.x) && std::isfinite(z.y) && std::isfinite(z.z));
}

TEST(Quaternion, MatrixTurnsRowVectorsTheEulerWay) {
  const TMatrix4 m = QuaternionToMatrix(AboutZ(kPi / 2));
  // Points are row vectors on the left: +x times a quarter turn about z lands on +y.
  const TVector3 p = TVector3(1.0f, 0.0f, 0.0f) * m;
  EXPECT_NEAR(p.x, 0.0f, 1e-6f);
  EXPECT_NEAR(p.y, 1.0f, 1e-6f);
  // The rotation matrix has no translation in row 3 and has 1 in its corner.
  EXPECT_EQ(m[3][0], 0.0f);
  EXPECT_EQ(m[3][3], 1.0f);
  // The same turn as the Euler matrix about z, also for a scaled quaternion.
  const TMatrix4 euler = EulerRotationMatrix(0.0f, 0.0f, 0.9f);
  // A quaternion scaled by 3 must give the same rotation as the unit one, so its length does not
  // scale the matrix.
  const TMatrix4 scaled = QuaternionToMatrix(AboutZ(0.9f) * 3.0f);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(scaled[i][j], euler[i][j], 1e-5f) << i << "," << j;
  }
}

TEST(Quaternion, MatrixRoundTripOnEveryBranch) {
  const TQuaternion cases[] = {
      AboutZ(0.4f),
      FromAxisAngle(TVector3(1, 0, 0), kPi),  // trace -1, x largest
      FromAxisAngle(TVector3(0, 1, 0), kPi),  // y largest
      FromAxisAngle(TVector3(0, 0, 1), kPi),  // z largest
      FromAxisAngle(TVector3(0.48f, 0.6f, 0.64f), 2.9f),
  };
  for (const TQuaternion& q : cases) {
    TQuaternion back = MatrixToQuaternion(QuaternionToMatrix(q));
    // A matrix fixes its quaternion only up to sign, so the result is negated when its dot product
    // with the input is below 0.
    if (back.w * q.w + back.x * q.x + back.y * q.y + back.z * q.z < 0.0f) back = back * -1.0f;
    ExpectQuaternion(back, q.x, q.y, q.z, q.w, 1e-4f);
  }
}

TEST(Ease, NormalisesAndGuards) {
  // With no ease on either side, t comes back unchanged.
  EXPECT_EQ(Ease(0.3f, 0.0f, 0.0f), 0.3f);
  // Eases that add up to more than 1 are scaled down to add up to 1, so 0.6 and 0.6 behave like
  // 0.5 and 0.5.
  for (float t : {0.1f, 0.25f, 0.5f, 0.8f, 0.95f}) EXPECT_FLOAT_EQ(Ease(t, 0.6f, 0.6f), Ease(t, 0.5f, 0.5f));
  // 0.125 = 2 · 0.25², a quadratic start over the first half.
  EXPECT_FLOAT_EQ(Ease(0.25f, 0.5f, 0.5f), 0.125f);
  EXPECT_FLOAT_EQ(Ease(0.5f, 0.5f, 0.5f), 0.5f);
  // No ease on one side: the division by that side's ease never happens.
  EXPECT_EQ(Ease(1.0f, 0.3f, 0.0f), 1.0f);
  EXPECT_FLOAT_EQ(Ease(0.0f, 0.0f, 0.3f), 0.0f);
  // A NaN or negative ease still gives a finite result.
  EXPECT_TRUE(std::isfinite(Ease(0.5f, std::numeric_limits<float>::quiet_NaN(), 0.2f)));
  EXPECT_TRUE(std::isfinite(Ease(0.5f, -3.0f, 0.2f)));
}

// Allocates a key of kind K and adds it at the given frame. Keys left in a track are not deleted
// by the tests.
template <typename K>
K* KeyAt(TKeyTrack& track, int frame) {
  auto* key = new K;
  EXPECT_EQ(track.AddKey(key, frame), 1);
  return key;
}

TScalarKey* Scalar(TKeyTrack& track, int frame, float value) {
  TScalarKey* key = KeyAt<TScalarKey>(track, frame);
  key->value = value;
  return key;
}

float ScalarAt(TKeyTrack& track, float frame) {
  // Evaluate writes the value into the track's result key, which is read after a successful call.
  EXPECT_EQ(track.Evaluate(frame), 1);
  return static_cast<TScalarKey*>(track.result)->value;
}

// Frames added as 10, 0, 10, 5 are listed as 0, 5, 10, 10, with the second key at 10 after the
// first. A new key goes after any key with an equal frame.
TEST(KeyTrack, AddKeyOrdersByFrameAfterEqualFrames) {
  TKeyTrack track(new TScalarKey);
  TScalarKey* a = Scalar(track, 10, 1);
  TScalarKey* b = Scalar(track, 0, 2);
  TScalarKey* c = Scalar(track, 10, 3);
  TScalarKey* d = Scalar(track, 5, 4);
  const TKey* expected[] = {b, d, a, c};
  const TKey* key = track.first;
  for (const TKey* e : expected) {
    ASSERT_EQ(key, e);
    key = key->next;
  }
  EXPECT_EQ(key, nullptr);
  EXPECT_EQ(track.last, c);
  EXPECT_EQ(c->previous, a);
  // Adding a key also sets its track link.
  EXPECT_EQ(a->track, &track);
}

// A null key, a negative frame, a key already in another track and a key of a different kind from
// the result key all return 0. The track stays empty after all four.
TEST(KeyTrack, AddKeyRefusals) {
  TKeyTrack track(new TScalarKey);
  TKeyTrack other(new TScalarKey);
  TScalarKey* listed = Scalar(other, 1, 0);
  EXPECT_EQ(track.AddKey(nullptr, 0), 0);
  TScalarKey loose;
  EXPECT_EQ(track.AddKey(&loose, -1), 0);
  EXPECT_EQ(track.AddKey(listed, 2), 0);
  TPositionKey wrongKind;
  EXPECT_EQ(track.AddKey(&wrongKind, 0), 0);
  EXPECT_EQ(track.first, nullptr);
}

// Removing the last key moves last back, and removing the first moves first on and clears the new
// first key's previous link. Null, a key of another track and a key already removed all return 0.
TEST(KeyTrack, RemoveKey) {
  TKeyTrack track(new TScalarKey);
  TKeyTrack other(new TScalarKey);
  EXPECT_EQ(track.RemoveKey(nullptr), 0);
  TScalarKey* a = Scalar(track, 0, 0);
  TScalarKey* b = Scalar(track, 5, 0);
  TScalarKey* c = Scalar(track, 9, 0);
  TScalarKey* foreign = Scalar(other, 0, 0);
  EXPECT_EQ(track.RemoveKey(foreign), 0);
  EXPECT_EQ(track.RemoveKey(c), 1);
  EXPECT_EQ(track.last, b);
  EXPECT_EQ(track.RemoveKey(a), 1);
  EXPECT_EQ(track.first, b);
  EXPECT_EQ(b->previous, nullptr);
  EXPECT_EQ(track.RemoveKey(a), 0);
  // Keys removed from the track are deleted by the test itself.
  delete a;
  delete c;
}

// An empty track, a track without a result key and a NaN frame all make Evaluate return 0.
TEST(KeyTrack, NothingToEvaluate) {
  TKeyTrack empty(new TScalarKey);
  EXPECT_EQ(empty.Evaluate(0.0f), 0);
  TKeyTrack noResult(nullptr);
  EXPECT_EQ(noResult.Evaluate(0.0f), 0);
  TKeyTrack track(new TScalarKey);
  Scalar(track, 0, 1.0f);
  EXPECT_EQ(track.Evaluate(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(KeyTrack, OneKeyHoldsEverywhere) {
  TKeyTrack track(new TScalarKey);
  Scalar(track, 7, 42.0f);
  // A single key gives its value at every frame, even far outside the keyed range.
  for (float f : {-5.0f, 0.0f, 3.3f, 7.0f, 100.0f, 1e20f, -1e20f}) EXPECT_EQ(ScalarAt(track, f), 42.0f) << f;
}

// Frames before the first key or at and after the last key hold that end key's value.
TEST(KeyTrack, EndsHoldTheirValues) {
  TKeyTrack track(new TScalarKey);
  Scalar(track, 5, 1.0f);
  Scalar(track, 10, 3.0f);
  EXPECT_EQ(ScalarAt(track, 25.0f), 3.0f);
  EXPECT_EQ(ScalarAt(track, 10.0f), 3.0f);
  EXPECT_EQ(ScalarAt(track, 2.0f), 1.0f);
  EXPECT_EQ(ScalarAt(track, -4.0f), 1.0f);
}

TEST(KeyTrack, KeysAtEvenSpeedEvaluateOnTheLine) {
  // With default parameters and evenly spaced values the spline is a line,
  // so the value tells which segment and fraction were taken.
  TKeyTrack track(new TScalarKey);
  Scalar(track, 0, 0.0f);
  Scalar(track, 5, 5.0f);
  Scalar(track, 10, 10.0f);
  EXPECT_EQ(ScalarAt(track, 0.0f), 0.0f);
  for (float f : {1.0f, 2.5f, 3.7f, 6.2f, 8.0f, 9.4f}) EXPECT_NEAR(ScalarAt(track, f), f, 1e-5f) << f;
  // 4.5 rounds to frame 4 (ties to even): still the first segment, t 0.9.
  EXPECT_NEAR(ScalarAt(track, 4.5f), 4.5f, 1e-5f);
  // 5.5 rounds to 6: the second segment at t 0.1.
  EXPECT_NEAR(ScalarAt(track, 5.5f), 5.5f, 1e-5f);
}

// The frame is rounded only to pick the segment. The fraction comes from the exact frame, (4.5 −
// 0) / 10 = 0.45, which gives (4.5, 9, 13.5).
TEST(KeyTrack, FractionUsesTheUnroundedFrame) {
  TKeyTrack track(new TPositionKey);
  KeyAt<TPositionKey>(track, 0)->value.Set(0.0f, 0.0f, 0.0f);
  KeyAt<TPositionKey>(track, 10)->value.Set(10.0f, 20.0f, 30.0f);
  ASSERT_EQ(track.Evaluate(4.5f), 1);
  const TVector3& v = static_cast<TPositionKey*>(track.result)->value;
  EXPECT_NEAR(v.x, 4.5f, 1e-5f);
  EXPECT_NEAR(v.y, 9.0f, 1e-5f);
  EXPECT_NEAR(v.z, 13.5f, 1e-5f);
}

TEST(KeyTrack, FrameRoundedOntoTheNextKeyHoldsThatKey) {
  // 9.6 rounds to frame 10, the start of the second segment; the fraction
  // (9.6 - 10) / 10 would fall before it and is held at 0.
  TKeyTrack track(new TScalarKey);
  Scalar(track, 0, 0.0f);
  Scalar(track, 10, 100.0f);
  Scalar(track, 20, 0.0f);
  EXPECT_EQ(ScalarAt(track, 9.6f), 100.0f);
  EXPECT_EQ(ScalarAt(track, 10.0f), 100.0f);
  // 9.4 rounds to 9, so it stays in the first segment just short of 100.
  EXPECT_GT(ScalarAt(track, 9.4f), 90.0f);
  EXPECT_LT(ScalarAt(track, 9.4f), 100.0f);
}

// The expected values follow 3t² − 2t³, the curve with zero tangents at both keys. At t = 0.5 it
// is 0.5, giving 6. At t = 0.25 it is 0.1875 − 0.03125 = 0.15625.
TEST(KeyTrack, FullTensionEasesBetweenKeys) {
  TKeyTrack track(new TScalarKey);
  Scalar(track, 0, 2.0f)->tension = 1.0f;
  Scalar(track, 8, 10.0f)->tension = 1.0f;
  EXPECT_NEAR(ScalarAt(track, 4.0f), 6.0f, 1e-5f);
  EXPECT_NEAR(ScalarAt(track, 2.0f), 2.0f + 8.0f * 0.15625f, 1e-5f);
  EXPECT_NEAR(ScalarAt(track, 6.0f), 10.0f - 8.0f * 0.15625f, 1e-5f);
}

TEST(KeyTrack, EaseBendsTheFraction) {
  TKeyTrack plain(new TScalarKey);
  Scalar(plain, 0, 0.0f);
  Scalar(plain, 10, 10.0f);
  TKeyTrack eased(new TScalarKey);
  Scalar(eased, 0, 0.0f)->easeFrom = 0.5f;
  Scalar(eased, 10, 10.0f)->easeTo = 0.5f;
  // The linear spline at the eased fraction.
  EXPECT_NEAR(ScalarAt(eased, 2.5f), 10.0f * Ease(0.25f, 0.5f, 0.5f), 1e-5f);
  // The symmetric ease leaves the middle at t = 0.5, so both tracks agree there.
  EXPECT_NEAR(ScalarAt(eased, 5.0f), ScalarAt(plain, 5.0f), 1e-5f);
  // Early in the segment the eased fraction lags the plain one.
  EXPECT_LT(ScalarAt(eased, 2.0f), ScalarAt(plain, 2.0f));
}

TEST(KeyTrack, RotationsBetweenKeys) {
  TKeyTrack track(new TRotationKey);
  KeyAt<TRotationKey>(track, 0)->value = TQuaternion();
  KeyAt<TRotationKey>(track, 10)->value = AboutZ(kPi / 2);
  const auto at = [&](float f) {
    EXPECT_EQ(track.Evaluate(f), 1);
    return static_cast<TRotationKey*>(track.result)->value;
  };
  ExpectQuaternion(at(0.0f), 0, 0, 0, 1);
  const TQuaternion end = AboutZ(kPi / 2);
  ExpectQuaternion(at(10.0f), end.x, end.y, end.z, end.w);
  float previousAngle = 0.0f;
  // Between the keys the turn stays about z and at unit length, and its angle grows without
  // reaching the end's quarter turn.
  for (float f : {2.5f, 5.0f, 7.5f}) {
    const TQuaternion q = at(f);
    EXPECT_NEAR(q.x, 0.0f, 1e-6f);
    EXPECT_NEAR(q.y, 0.0f, 1e-6f);
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-4f);
    // The angle about z is twice atan2(z, w).
    const float angle = 2.0f * std::atan2(q.z, q.w);
    EXPECT_GT(angle, previousAngle) << f;
    EXPECT_LT(angle, kPi / 2) << f;
    previousAngle = angle;
  }
  // Two keys with default parameters turn evenly: half the turn half way.
  EXPECT_NEAR(2.0f * std::atan2(at(5.0f).z, at(5.0f).w), kPi / 4, 1e-4f);
}

TEST(KeyTrack, RotationsTurningEvenlyKeepAnEvenSpeedOnEverySegment) {
  // Keys an eighth turn apart: every segment, the inner ones too, turns at
  // the keys' own speed.
  TKeyTrack track(new TRotationKey);
  for (int i = 0; i < 4; ++i) KeyAt<TRotationKey>(track, i * 10)->value = AboutZ(static_cast<float>(i) * kPi / 4);
  for (float f : {2.5f, 5.0f, 12.5f, 15.0f, 17.5f, 25.0f, 27.5f}) {
    ASSERT_EQ(track.Evaluate(f), 1);
    const TQuaternion& q = static_cast<TRotationKey*>(track.result)->value;
    // The expected angle is f/10 eighth turns; for example, 17.5 gives 1.75 · π/4.
    EXPECT_NEAR(2.0f * std::atan2(q.z, q.w), f / 10.0f * kPi / 4, 1e-4f) << f;
  }
}

TEST(KeyTrack, RotationFollowsTheScalarSplineOfItsAngle) {
  // Turns about one axis add up like numbers, so a rotation track and a
  // scalar track of its angles bend alike between uneven keys.
  const float angles[] = {0.0f, 0.5f, 1.7f, 1.9f};
  TKeyTrack rotation(new TRotationKey);
  TKeyTrack scalar(new TScalarKey);
  for (int i = 0; i < 4; ++i) {
    KeyAt<TRotationKey>(rotation, i * 10)->value = AboutZ(angles[i]);
    Scalar(scalar, i * 10, angles[i]);
  }
  for (float f : {5.0f, 12.5f, 15.0f, 17.5f, 25.0f}) {
    ASSERT_EQ(rotation.Evaluate(f), 1);
    const TQuaternion& q = static_cast<TRotationKey*>(rotation.result)->value;
    // The two splines are compared within 0.03 radians.
    EXPECT_NEAR(2.0f * std::atan2(q.z, q.w), ScalarAt(scalar, f), 0.03f) << f;
  }
}

// With loop set, frames are taken modulo the last key's frame 10: 12 → 2, 27 → 7 and −3 → 7.
TEST(KeyTrack, LoopingRepeatsWithThePeriodOfTheLastFrame) {
  TKeyTrack track(new TScalarKey);
  track.loop = 1;
  Scalar(track, 0, 0.0f);
  Scalar(track, 5, 5.0f);
  Scalar(track, 10, 10.0f);
  EXPECT_NEAR(ScalarAt(track, 12.0f), ScalarAt(track, 2.0f), 1e-5f);
  EXPECT_NEAR(ScalarAt(track, 27.0f), ScalarAt(track, 7.0f), 1e-5f);
  EXPECT_NEAR(ScalarAt(track, -3.0f), ScalarAt(track, 7.0f), 1e-5f);
  // Very large or very negative frames still give finite values.
  for (float f : {-1e9f, 1e9f, 3.3e7f}) EXPECT_TRUE(std::isfinite(ScalarAt(track, f))) << f;
}

TEST(KeyTrack, LoopingWrapsFromTheLastKeyToTheFirst) {
  TKeyTrack track(new TScalarKey);
  track.loop = 1;
  Scalar(track, 4, 1.0f)->tension = 1.0f;
  Scalar(track, 8, 1.0f)->tension = 1.0f;
  // Before the first key the segment runs from the last key round to it.
  EXPECT_NEAR(ScalarAt(track, 2.0f), 1.0f, 1e-5f);
  TKeyTrack single(new TScalarKey);
  single.loop = 1;
  Scalar(single, 0, 3.0f);
  // A single key in a looping track holds its value everywhere.
  EXPECT_EQ(ScalarAt(single, 17.0f), 3.0f);
}

// SetParameter takes a mask bit number: 16 to 20 set tension, continuity, bias, easeTo and
// easeFrom in turn. Bits 3 and 21 leave those five fields as they were.
TEST(KeyTrack, SetParameterByMaskBit) {
  TScalarKey key;
  key.SetParameter(16, 0.1f);
  key.SetParameter(17, 0.2f);
  key.SetParameter(18, 0.3f);
  key.SetParameter(19, 0.4f);
  key.SetParameter(20, 0.5f);
  key.SetParameter(3, 9.0f);
  key.SetParameter(21, 9.0f);
  EXPECT_EQ(key.tension, 0.1f);
  EXPECT_EQ(key.continuity, 0.2f);
  EXPECT_EQ(key.bias, 0.3f);
  EXPECT_EQ(key.easeTo, 0.4f);
  EXPECT_EQ(key.easeFrom, 0.5f);
}

}  // namespace
