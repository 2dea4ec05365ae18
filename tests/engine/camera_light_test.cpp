/*
 * Checks the camera's clamping setters, its bounds and frustum planes, and how it draws its
 * frustum through a recording device; then the light's settings, its per-point lighting term for
 * point, directional and disabled kinds, and the plane set's transform and box test. Lit runs
 * Illuminate from a zero colour, so each result is the light's contribution alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera.h"
#include "engine/light.h"
#include "engine/material.h"
#include "engine/planeset.h"
#include "recordingdevice.h"

namespace {

TEST(Camera, SettersClamp) {
  TCamera camera;
  // Near is kept in 0 to 1200 and far is kept at or above near: with near 1, a far of 0.5 becomes
  // 1.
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

  // A focal of zero gives the orthographic frustum: sqrt(1200^2 + 2 * 100^2) is about 1208.3.
  camera.SetPerspective(0);
  EXPECT_NEAR(camera.bounds.radius, std::sqrt(1200.0f * 1200.0f + 2 * 100.0f * 100.0f), 1e-2f);
  EXPECT_EQ(camera.bounds.min.z, 1.0f);
  // Orthographic planes face inward from their edges.
  const TPlane& leftPlane = camera.frustum->planes[0];
  EXPECT_EQ(leftPlane.normal.x, 1.0f);
  // Left plane at x = -100 facing +x: the orthographic half-width is 100.
  EXPECT_EQ(leftPlane.distance, -100.0f);
}

TEST(Camera, PerspectiveFrustumPlanes) {
  TCamera camera;
  // Side planes then tilt 45 degrees, so their normals have x and z both sqrt(0.5).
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
  // A camera does not draw itself, and nothing is drawn without a device.
  EXPECT_EQ(camera.Render(&device, &camera), 0);
  EXPECT_EQ(camera.Render(nullptr, &other), 0);
  EXPECT_TRUE(device.calls.empty());
  // One world matrix, four edge lines, and five faces (near plus four sides).
  EXPECT_EQ(camera.Render(&device, &other), 1);
  EXPECT_EQ(device.CountOf("DrawLineList"), 4);
  EXPECT_EQ(device.CountOf("DrawPolygon"), 5);
  EXPECT_EQ(device.calls.front().name, "SetWorldMatrix");
}

TEST(Camera, FrustumDrawingGeometryColoursAndMaterials) {
  TRecordingDevice device;  // viewport 640 x 480: aspect 4/3
  TCamera camera, other;
  camera.SetFocal(2.0f);
  camera.SetNear(10.0f);
  camera.SetFar(100.0f);
  camera.worldMatrix = TranslationMatrix(1, 2, 3);
  ASSERT_EQ(camera.Render(&device, &other), 1);
  // Call order: world matrix, plain material, four lines, shared material, near face, four sides.
  ASSERT_EQ(device.calls.size(), 12u);
  EXPECT_EQ(device.calls[0].object, &camera.worldMatrix);

  // Far rectangle: half-height 100 / 2 = 50, half-width 4/3 of it.
  const TMaterial* plain = static_cast<const TMaterial*>(device.calls[1].object);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->shadeColor, 2) << "a fresh default material";
  for (int i = 0; i < 4; ++i) {
    const auto& line = device.calls[2 + i];
    ASSERT_EQ(line.name, "DrawLineList");
    EXPECT_EQ(line.vertices[0].x, 0.0f);
    EXPECT_EQ(line.vertices[0].z, 0.0f);
    // With focal 2 and far 100 the far half-height is 50; times the 4/3 aspect the half-width is
    // 200/3.
    EXPECT_NEAR(std::fabs(line.vertices[1].x), 200.0f / 3.0f, 1e-3f);
    EXPECT_NEAR(std::fabs(line.vertices[1].y), 50.0f, 1e-4f);
    EXPECT_EQ(line.vertices[1].z, 100.0f);
    EXPECT_EQ(line.vertices[1].r + line.vertices[1].g + line.vertices[1].b, 3.0f) << "white";
  }

  // The faces' material is two-sided and drawn at alpha 0.2.
  const TMaterial* shared = static_cast<const TMaterial*>(device.calls[6].object);
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->shadeColor, 0);
  EXPECT_EQ(shared->shadeAlpha, 1);
  EXPECT_EQ(shared->blendSrc, 4);
  EXPECT_EQ(shared->blendDst, 5);
  EXPECT_TRUE(shared->flags & kMaterialTwoSided);
  EXPECT_FLOAT_EQ(shared->alpha, 0.2f);

  // Near rectangle in grey: half-height 10 / 2 = 5.
  const auto& nearFace = device.calls[7];
  ASSERT_EQ(nearFace.count, 4);
  for (const TDeviceVertex& v : nearFace.vertices) {
    // Near 10 gives half-height 5 and half-width 5 * 4/3 = 20/3.
    EXPECT_NEAR(std::fabs(v.x), 20.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(v.y), 5.0f, 1e-5f);
    EXPECT_EQ(v.z, 10.0f);
    EXPECT_FLOAT_EQ(v.r, 0.1f);
  }
  // Four sides, each from the near to the far rectangle: red, red, green, green.
  const float reds[4] = {1.0f, 1.0f, 0.1f, 0.1f}, greens[4] = {0.1f, 0.1f, 1.0f, 1.0f};
  for (int i = 0; i < 4; ++i) {
    const auto& side = device.calls[8 + i];
    ASSERT_EQ(side.count, 4);
    EXPECT_FLOAT_EQ(side.vertices[0].r, reds[i]) << i;
    EXPECT_FLOAT_EQ(side.vertices[0].g, greens[i]) << i;
    EXPECT_EQ(side.vertices[0].z, 10.0f);
    EXPECT_EQ(side.vertices[1].z, 10.0f);
    EXPECT_EQ(side.vertices[2].z, 100.0f);
    EXPECT_EQ(side.vertices[3].z, 100.0f);
  }
}

TEST(Light, CopySettingsTakesEveryLightValue) {
  TLight source;
  source.lightKind = kLightDirectional;
  source.SetReserved(3.0f);
  source.SetRange(40.0f);
  source.SetIntensity(2.0f);
  source.colour.Set(0.2f, 0.4f, 0.6f);
  TLight copy;
  // intensityPerRange is carried over as well: 2 / 40 = 0.05.
  copy.CopySettings(source);
  EXPECT_EQ(copy.lightKind, kLightDirectional);
  EXPECT_EQ(copy.reserved, 3.0f);
  EXPECT_EQ(copy.range, 40.0f);
  EXPECT_EQ(copy.intensity, 2.0f);
  EXPECT_EQ(copy.intensityPerRange, 0.05f);
  EXPECT_EQ(copy.colour.z, 0.6f);
}

TVector3 Lit(const TLight& light, const TVector3& p, const TVector3& n) {
  // Starts black so the result is only this light's contribution.
  TVector3 colour(0, 0, 0);
  light.Illuminate(p, n, colour);
  return colour;
}

TEST(Light, PointLightTerm) {
  TLight light;
  light.viewMatrix[3].Set(0, 10, 0);
  const TVector3 lit = Lit(light, {0, 0, 0}, {0, 1, 0});
  // A light 10 units straight above, along the normal, lights the point to about 0.9.
  EXPECT_NEAR(lit.x, 0.9f, 0.001f);
  // The default white light gives equal red and blue.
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
  // The direction dotted with the normal (0, 0, 1) is 0.8, and the colour scaled by it gives 0.8
  // and 0.4; the point's position does not enter.
  EXPECT_FLOAT_EQ(lit.x, 0.8f);
  EXPECT_FLOAT_EQ(lit.y, 0.4f);
  // A directional light has no finite bounds.
  EXPECT_FALSE(sun.bounds.IsFinite());

  TLight dead;
  // A light of kind none adds nothing, even close and facing the surface.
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
  // The same ratio follows whichever setter comes last: 2 / 50 = 0.04.
  EXPECT_FLOAT_EQ(a.intensityPerRange, 0.04f);
  EXPECT_FLOAT_EQ(b.intensityPerRange, 0.04f);
  EXPECT_EQ(a.bounds.radius, 50.0f);
}

TEST(PlaneSet, TransformAndBoxTest) {
  TPlaneSet set(1);
  set.planes[0].normal.Set(1, 0, 0);
  set.planes[0].distance = 2;
  // The identity transform leaves the plane as it was.
  set.Transform(IdentityMatrix());
  EXPECT_EQ(set.transformed[0].distance, 2.0f);
  EXPECT_EQ(set.transformed[0].normal.x, 1.0f);
  EXPECT_EQ(set.transformed[0].firstOption, 1);

  TBounds box;
  box.min.Set(0, 0, 0);
  box.max.Set(3, 1, 1);
  // The box from x 0 to 3 crosses the plane at x = 2.
  EXPECT_EQ(set.BoxTouches(box), 1);  // straddles
  box.max.x = 1;
  // From x 0 to 1 the whole box is on the outer side.
  EXPECT_EQ(set.BoxTouches(box), 0);  // wholly outside

  set.Transform(TranslationMatrix(5, 0, 0));
  // Moving by 5 along the normal adds 5 to the distance: 2 + 5 = 7.
  EXPECT_EQ(set.transformed[0].distance, 7.0f);
}

}  // namespace
