#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera.h"
#include "engine/light.h"
#include "engine/planeset.h"
#include "recordingdevice.h"

namespace {

TEST(Camera, SettersClamp) {
  TCamera camera;
  camera.SetNear(-5);
  EXPECT_EQ(camera.GetNear(), 0.0f);
  camera.SetNear(5000);
  EXPECT_EQ(camera.GetNear(), 1200.0f);
  camera.SetNear(1);
  camera.SetFar(0.5f);
  EXPECT_EQ(camera.GetFar(), 1.0f);
  camera.SetFocal(-1);
  EXPECT_EQ(camera.GetFocal(), 0.0f);
}

TEST(Camera, DefaultsAndBounds) {
  TCamera camera;
  EXPECT_FALSE(camera.IsVisible());
  EXPECT_EQ(camera.kind, kNodeCamera);
  EXPECT_NEAR(camera.bounds.radius, 1614.7f, 0.05f);
  EXPECT_NEAR(camera.bounds.max.x, 1200.0f / 1.5707964f, 1e-3f);

  camera.SetPerspective(0);
  EXPECT_NEAR(camera.bounds.radius, std::sqrt(1200.0f * 1200.0f + 2 * 100.0f * 100.0f), 1e-2f);
  EXPECT_EQ(camera.bounds.min.z, 1.0f);
  // Orthographic planes face inward from their edges.
  const TPlane& leftPlane = camera.frustum->planes[0];
  EXPECT_EQ(leftPlane.normal.x, 1.0f);
  EXPECT_EQ(leftPlane.distance, -100.0f);
}

TEST(Camera, PerspectiveFrustumPlanes) {
  TCamera camera;
  camera.SetFocal(1.0f);  // 90 degrees across
  const TPlane* p = camera.frustum->planes;
  const float h = std::sqrt(0.5f);
  EXPECT_NEAR(p[0].normal.x, h, 1e-6f);
  EXPECT_NEAR(p[0].normal.z, h, 1e-6f);
  EXPECT_EQ(p[0].distance, 0.0f);
  EXPECT_EQ(p[4].distance, 1.0f);
  EXPECT_EQ(p[5].normal.z, -1.0f);
  EXPECT_EQ(p[5].distance, -1200.0f);
}

TEST(Camera, FrustumDrawingSkipsItselfAndDrawsLinesAndFaces) {
  TRecordingDevice device;
  TCamera camera, other;
  EXPECT_EQ(camera.Render(&device, &camera), 0);
  EXPECT_EQ(camera.Render(nullptr, &other), 0);
  EXPECT_TRUE(device.calls.empty());
  EXPECT_EQ(camera.Render(&device, &other), 1);
  EXPECT_EQ(device.CountOf("DrawLineList"), 4);
  EXPECT_EQ(device.CountOf("DrawPolygon"), 5);
  EXPECT_EQ(device.calls.front().name, "SetWorldMatrix");
}

TVector3 Lit(const TLight& light, const TVector3& p, const TVector3& n) {
  TVector3 colour(0, 0, 0);
  light.Illuminate(p, n, colour);
  return colour;
}

TEST(Light, PointLightTerm) {
  TLight light;
  light.viewMatrix[3].Set(0, 10, 0);
  const TVector3 lit = Lit(light, {0, 0, 0}, {0, 1, 0});
  EXPECT_NEAR(lit.x, 0.9f, 0.001f);
  EXPECT_EQ(lit.x, lit.z);
  EXPECT_EQ(Lit(light, {0, 0, 0}, {0, -1, 0}).x, 0.0f);  // behind the surface
  light.viewMatrix[3].Set(0, 150, 0);
  EXPECT_EQ(Lit(light, {0, 0, 0}, {0, 1, 0}).x, 0.0f);  // beyond its range
}

TEST(Light, DirectionalAndDeadKinds) {
  TDirectionalLight sun;
  sun.SetIntensity(5);
  sun.colour.Set(1, 0.5f, 0);
  sun.viewMatrix[2].Set(0, 0.6f, 0.8f);
  const TVector3 lit = Lit(sun, {3, 3, 3}, {0, 0, 1});
  EXPECT_FLOAT_EQ(lit.x, 0.8f);
  EXPECT_FLOAT_EQ(lit.y, 0.4f);
  EXPECT_FALSE(sun.bounds.IsFinite());

  TLight dead;
  dead.lightKind = kLightNone;
  dead.viewMatrix[3].Set(0, 1, 0);
  EXPECT_EQ(Lit(dead, {0, 0, 0}, {0, 1, 0}).x, 0.0f);
}

TEST(Light, IntensityPerRangeInEitherOrder) {
  TLight a, b;
  a.SetIntensity(2);
  a.SetRange(50);
  b.SetRange(50);
  b.SetIntensity(2);
  EXPECT_FLOAT_EQ(a.intensityPerRange, 0.04f);
  EXPECT_FLOAT_EQ(b.intensityPerRange, 0.04f);
  EXPECT_EQ(a.bounds.radius, 50.0f);
}

TEST(PlaneSet, TransformAndBoxTest) {
  TPlaneSet set(1);
  set.planes[0].normal.Set(1, 0, 0);
  set.planes[0].distance = 2;
  set.Transform(IdentityMatrix());
  EXPECT_EQ(set.transformed[0].distance, 2.0f);
  EXPECT_EQ(set.transformed[0].normal.x, 1.0f);
  EXPECT_EQ(set.transformed[0].firstOption, 1);

  TBounds box;
  box.min.Set(0, 0, 0);
  box.max.Set(3, 1, 1);
  EXPECT_EQ(set.BoxTouches(box), 1);  // straddles
  box.max.x = 1;
  EXPECT_EQ(set.BoxTouches(box), 0);  // wholly outside

  set.Transform(TranslationMatrix(5, 0, 0));
  EXPECT_EQ(set.transformed[0].distance, 7.0f);
}

}  // namespace
