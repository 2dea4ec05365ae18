// Picking: the hit tests of a ray against spheres, polygons and planes, and
// the nearest polygon under screen pixels of a frame drawn headlessly by the
// software device.

#include "Src/picking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Src/pick_fixture.h"
#include "engine/camera.h"
#include "engine/scene.h"
#include "common/math_checks.h"

namespace {

TPickRay Ray(const TVector3& origin, const TVector3& direction) {
  TPickRay ray;
  ray.origin = origin;
  ray.direction = direction;
  return ray;
}

TEST(PickRay, SphereTakesTheNearerRootInFrontOfTheOrigin) {
  struct Case {
    const char* name;
    TVector3 origin;
    TVector3 direction;
    bool hit;
    TVector3 point;
  };
  const TSphere sphere{{0.0f, 0.0f, 10.0f}, 2.0f};
  const Case cases[] = {
      {"from outside: the near side", {0, 0, 0}, {0, 0, 1}, true, {0, 0, 8}},
      {"from inside: the far side", {0, 0, 9}, {0, 0, 1}, true, {0, 0, 12}},
      {"grazing: one root", {2, 0, 0}, {0, 0, 1}, true, {2, 0, 10}},
      {"passing by", {2.5f, 0, 0}, {0, 0, 1}, false, {}},
      {"sphere behind the origin", {0, 0, 20}, {0, 0, 1}, false, {}},
  };
  for (const Case& c : cases) {
    TPickRay ray = Ray(c.origin, c.direction);
    ray.hitPoint.Set(-7.0f, -7.0f, -7.0f);
    EXPECT_EQ(ray.HitSphere(sphere), c.hit) << c.name;
    ExpectNear(ray.hitPoint, c.hit ? c.point : TVector3(-7.0f, -7.0f, -7.0f));
  }
}

// A triangle in the plane z = 5 facing -z, for corners wound either way.
class PolygonHitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    node = MakeMeshNode({{-1, -1, 5}, {1, -1, 5}, {0, 1, 5}, {0, 0, 0}, {0, 3, 0}, {0, 0, 3}}, {},
                        {{0, 2, 1, nullptr}, {3, 4, 5, nullptr}});
    ASSERT_LT(Front().faceNormal.z, 0.0f);
  }
  const TPolygon& Front() const { return node->mesh->polygons[0]; }
  // In the plane x = 0, its normal along +x.
  const TPolygon& Side() const { return node->mesh->polygons[1]; }

  std::unique_ptr<TMeshNode> node;
};

TEST_F(PolygonHitTest, FrontFacesAreHitInsideAndMissedOutside) {
  TPickRay ray = Ray({0, 0, 0}, {0.1f, 0.0f, 1.0f});
  ASSERT_TRUE(ray.HitPolygon(Front(), true));
  ExpectNear(ray.hitPoint, {0.5f, 0.0f, 5.0f});
  EXPECT_NEAR(ray.HitDistance(), std::sqrt(25.25f), 1e-4f);

  ray = Ray({0, 0, 0}, {0.3f, 0.0f, 1.0f});  // beyond the right edge
  ray.hitPoint.Set(9, 9, 9);
  EXPECT_FALSE(ray.HitPolygon(Front(), false));
  ExpectNear(ray.hitPoint, {9, 9, 9});

  ray = Ray({0, 0, 10}, {0, 0, 1});  // the plane lies behind the origin
  EXPECT_FALSE(ray.HitPolygon(Front(), false));
}

TEST_F(PolygonHitTest, BackFacesAreHitOnlyWithoutCulling) {
  TPickRay ray = Ray({0, 0, 10}, {0, 0, -1});
  EXPECT_FALSE(ray.HitPolygon(Front(), true));
  ASSERT_TRUE(ray.HitPolygon(Front(), false));
  ExpectNear(ray.hitPoint, {0, 0, 5});
}

TEST_F(PolygonHitTest, RaysParallelToThePlaneNeverHit) {
  // Along the plane x = 0 itself, and beside it on either side: the
  // crossing would lie at an infinite or undefined distance.
  for (float x : {0.0f, -5.0f, 5.0f})
    for (bool cull : {false, true}) {
      TPickRay ray = Ray({x, 1.0f, 1.0f}, {0, 0, 1});
      ray.hitPoint.Set(9, 9, 9);
      EXPECT_FALSE(ray.HitPolygon(Side(), cull)) << x << " " << cull;
      ExpectNear(ray.hitPoint, {9, 9, 9});
    }
  TPickRay ray = Ray({0, 0, 0}, {0, 1, 0});
  EXPECT_FALSE(ray.HitPolygon(Front(), false));
}

TEST(PickRay, PlanesAreHitOnlyFromTheirFront) {
  const TPickPlane plane{{0, 0, -1}, -5.0f};  // z = 5, facing -z
  TPickRay ray = Ray({1, 2, 0}, {0, 0, 2});
  ASSERT_TRUE(ray.HitPlane(plane));
  ExpectNear(ray.hitPoint, {1, 2, 5});
  ray = Ray({0, 0, 10}, {0, 0, -1});
  EXPECT_FALSE(ray.HitPlane(plane));
  ray = Ray({0, 0, 0}, {1, 0, 0});
  EXPECT_FALSE(ray.HitPlane(plane));
  const TPickPlane behind{{0, 0, 1}, -5.0f};  // z = -5, facing +z, seen from +z
  ray = Ray({0, 0, 0}, {0, 0, 1});
  EXPECT_FALSE(ray.HitPlane(behind));
}

TEST(PickHelpers, SphereAgainstBox) {
  TBounds box;
  box.min.Set(0, 0, 0);
  box.max.Set(2, 2, 2);
  struct Case {
    TVector3 centre;
    float radius;
    bool touches;
  };
  const Case cases[] = {
      {{1, 1, 1}, 0.1f, true},  {{3, 1, 1}, 1.0f, true}, {{3.1f, 1, 1}, 1.0f, false},
      {{3, 3, 1}, 1.0f, false}, {{3, 3, 1}, 1.5f, true}, {{-1, -1, -1}, 1.8f, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SphereTouchesBox(box, {c.centre, c.radius}), c.touches)
        << c.centre.x << "," << c.centre.y << "," << c.centre.z << " r " << c.radius;
}

TEST(PickHelpers, RelativeMatrixTakesWorldPointsIntoTheFrame) {
  TMatrix4 frame = EulerRotationMatrix(0.3f, -1.1f, 0.7f);
  frame[3] = TVector3(5, -2, 9);
  const TMatrix4 m = MakeRelativeMatrix(IdentityMatrix(), frame);
  const TVector3 local(1.5f, -4.0f, 2.0f);
  ExpectNear((local * frame) * m, local);
}

TEST(PickHelpers, ScreenPointsLieOnTheFocalPlane) {
  TCamera camera;
  camera.SetFocal(2.0f);
  const TViewport viewport{10, 20, 200, 100};
  ExpectNear(ScreenToCameraPoint(viewport, &camera, 100, 50), {0, 0, 100});
  ExpectNear(ScreenToCameraPoint(viewport, &camera, 0, 0), {-100, 50, 100});
  ExpectNear(ScreenToCameraPoint(viewport, &camera, 150, 100), {50, -50, 100});
}

// Nodes of a scene drawn by the software device, picked at their pixels.
class PickOnFrameTest : public SoftwareDeviceTest {
 protected:
  void SetUp() override {
    SoftwareDeviceTest::SetUp();
    camera.Attach(&scene);
    red = FlatMaterial(0.99f, 0.0f, 0.0f);
    blue = FlatMaterial(0.0f, 0.0f, 0.99f);
    green = FlatMaterial(0.0f, 0.99f, 0.0f);
    square = MakeSquare(50.0f, red.get(), blue.get());
    square->position.Set(-40.0f, 0.0f, 200.0f);
    square->name = "Square";
    square->Attach(&scene);
    cube = std::unique_ptr<TMeshNode>(MakeCube(green.get(), 60.0f));
    cube->position.Set(90.0f, 70.0f, 300.0f);
    cube->name = "Cube";
    cube->Attach(&scene);
  }

  // The ray through the centre of a pixel of the whole screen.
  TPickRay PixelRay(int x, int y) const {
    TPickRay ray;
    ray.FromScreen({0, 0, 640, 480}, &camera, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
    ray.direction.Normalize();
    return ray;
  }

  TScene scene;
  TCamera camera;
  std::unique_ptr<TMaterial> red, blue, green;
  std::unique_ptr<TMeshNode> square, cube;
};

TEST_F(PickOnFrameTest, EveryPixelPicksWhatWasDrawnThere) {
  const std::vector<std::uint8_t> frame = DrawFrame(scene, camera);
  auto at = [&](int x, int y) { return frame[static_cast<std::size_t>(y) * 640 + x]; };
  // The square's two halves (triangle 0 at the lower left on the screen),
  // and the cube.
  const int first = at(320 - 40, 240 + 60);
  const int second = at(320 - 90, 240 - 60);
  const int cubeColour = at(320 + 113, 240 - 88);
  ASSERT_NE(first, 0);
  ASSERT_NE(second, 0);
  ASSERT_NE(cubeColour, 0);
  ASSERT_NE(first, second);
  ASSERT_NE(first, cubeColour);
  ASSERT_NE(second, cubeColour);

  int checked[4] = {0, 0, 0, 0};
  for (int y = 2; y < 478; y += 4)
    for (int x = 2; x < 638; x += 4) {
      // Pixels on an edge may go either way.
      const int p = at(x, y);
      bool uniform = true;
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) uniform = uniform && at(x + dx, y + dy) == p;
      if (!uniform) continue;
      TPickRay ray = PixelRay(x, y);
      TPickResult result;
      const bool hit = result.Pick(&scene, ray, true);
      if (p == 0) {
        ASSERT_FALSE(hit) << x << "," << y;
        ++checked[0];
        continue;
      }
      ASSERT_TRUE(hit) << x << "," << y;
      if (p == cubeColour) {
        ASSERT_EQ(result.GetNode(), cube.get()) << x << "," << y;
        ++checked[3];
      } else {
        ASSERT_EQ(result.GetNode(), square.get()) << x << "," << y;
        const int half = p == first ? 0 : 1;
        ASSERT_TRUE(p == first || p == second) << x << "," << y;
        ASSERT_EQ(result.GetPolygon(), &square->mesh->polygons[half]) << x << "," << y;
        ++checked[1 + half];
        // The world hit point lies on the square's plane, on the pixel's ray.
        ASSERT_NEAR(ray.hitPoint.z, 200.0f, 1e-2f);
      }
    }
  EXPECT_GT(checked[0], 10000);
  EXPECT_GT(checked[1], 200);
  EXPECT_GT(checked[2], 200);
  EXPECT_GT(checked[3], 50);
}

TEST_F(PickOnFrameTest, KnownPixelsGiveKnownWorldPoints) {
  DrawFrame(scene, camera);
  // 1 / tan of half the field of view times half the height: pixels per unit
  // at distance 1.
  const float scale = camera.GetFocal() * 240.0f;
  struct Case {
    int x, y;
    TVector3 world;
  };
  const Case cases[] = {
      {320, 240, {0, 0, 200}},
      {320 - 100, 240, {-100 * 200 / scale, 0, 200}},
      {320, 240 + 70, {0, -70 * 200 / scale, 200}},
  };
  for (const Case& c : cases) {
    TPickRay ray;
    ray.FromScreen({0, 0, 640, 480}, &camera, static_cast<float>(c.x), static_cast<float>(c.y));
    TPickResult result;
    ASSERT_TRUE(result.Pick(&scene, ray, false)) << c.x << "," << c.y;
    EXPECT_EQ(result.GetNode(), square.get());
    ExpectNear(ray.hitPoint, c.world, 1e-2f);
  }
  // Beside everything: a miss leaves the ray as it was.
  TPickRay ray;
  ray.FromScreen({0, 0, 640, 480}, &camera, 5.0f, 475.0f);
  ray.hitPoint.Set(1, 2, 3);
  TPickResult result;
  EXPECT_FALSE(result.Pick(&scene, ray, false));
  EXPECT_EQ(result.GetNode(), nullptr);
  EXPECT_EQ(result.GetPolygon(), nullptr);
  ExpectNear(ray.hitPoint, {1, 2, 3});
}

TEST_F(PickOnFrameTest, OnlyNodesOfTheLastDrawnFrameArePicked) {
  TPickRay ray = PixelRay(300, 240);
  TPickResult result;
  EXPECT_FALSE(result.Pick(&scene, ray, false)) << "never culled";
  square->Hide();
  DrawFrame(scene, camera);
  EXPECT_FALSE(result.Pick(&scene, ray, false));
  square->Show();
  DrawFrame(scene, camera);
  EXPECT_TRUE(result.Pick(&scene, ray, false));
}

TEST_F(PickOnFrameTest, NearerNodesWinAndTiesGoToTheFirstListed) {
  // A second square right behind the first, and a third in the same place.
  auto behind = MakeSquare(50.0f, green.get(), green.get());
  behind->position.Set(-40.0f, 0.0f, 260.0f);
  behind->Attach(&scene);
  auto twin = MakeSquare(50.0f, green.get(), green.get());
  twin->position = square->position;
  twin->Attach(&scene);
  DrawFrame(scene, camera);
  TSceneNode* firstListed = nullptr;
  for (TSceneNode* node = scene.renderList; node && !firstListed; node = node->listLink)
    if (node == square.get() || node == twin.get()) firstListed = node;
  ASSERT_NE(firstListed, nullptr);
  TPickRay ray = PixelRay(300, 240);
  TPickResult result;
  ASSERT_TRUE(result.Pick(&scene, ray, true));
  EXPECT_EQ(result.GetNode(), firstListed);
  // From behind everything, culling off, the far one is the nearest.
  ray = Ray({-40.0f, 0.0f, 400.0f}, {0.0f, 0.0f, -1.0f});
  ASSERT_TRUE(result.Pick(&scene, ray, false));
  EXPECT_EQ(result.GetNode(), behind.get());
  ExpectNear(ray.hitPoint, {-40.0f, 0.0f, 260.0f});
  EXPECT_FALSE(result.Pick(&scene, ray, true));
}

}  // namespace
