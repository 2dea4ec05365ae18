// Painting pixels and texture triangles, checked in the pictures' bytes and
// in frames the software device draws from the painted texture; and the
// body highlight lighting a drawn mesh.

#include "Src/texelpaint.h"

#include <gtest/gtest.h>

#include "Src/pick_fixture.h"
#include "Src/shine.h"
#include "engine/camera.h"
#include "engine/primitives.h"
#include "engine/scene.h"
#include "engine/texture.h"

namespace {

class PaintOnDeviceTest : public SoftwareDeviceTest {
 protected:
  void SetUp() override {
    SoftwareDeviceTest::SetUp();
    texture = std::make_unique<TTexture>("paint", 64, 64, plat::kPixelShared11, 0);
    ASSERT_EQ(texture->Upload(device), 1);
    material = FlatMaterial(0.99f, 0.99f, 0.99f);
    material->texture = texture.get();
    camera.Attach(&scene);
    square = MakeSquare(50.0f, material.get(), material.get());
    square->position.Set(0.0f, 0.0f, 200.0f);
    square->Attach(&scene);
  }

  int Texel(int x, int y) const { return texture->Pixels()[y * 64 + x]; }

  // A polygon of one triangle with the given texture coordinates.
  static std::unique_ptr<TMeshNode> Triangle(TVector2 a, TVector2 b, TVector2 c) {
    return MakeMeshNode({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {a, b, c}, {{0, 1, 2, nullptr}});
  }

  TScene scene;
  TCamera camera;
  std::unique_ptr<TTexture> texture;
  std::unique_ptr<TMaterial> material;
  std::unique_ptr<TMeshNode> square;
};

const TVector3 kYellow(0.99f, 0.99f, 0.0f);

TEST_F(PaintOnDeviceTest, PaintedTriangleShowsOnTheDrawnSquare) {
  PaintTexelTriangle(texture.get(), &square->mesh->polygons[0], kYellow);
  int painted = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const int t = Texel(x, y);
      ASSERT_TRUE(t == 0 || t == kYellowIndex) << x << "," << y;
      if (x + y < 62) ASSERT_EQ(t, kYellowIndex) << x << "," << y;
      if (x + y > 64) ASSERT_EQ(t, 0) << x << "," << y;
      painted += t != 0;
    }
  EXPECT_GT(painted, 1900);
  ASSERT_EQ(device->textureManager->UpdateTexture(texture.get()), 1);

  const std::vector<std::uint8_t> frame = DrawFrame(scene, camera);
  auto at = [&](int x, int y) { return frame[static_cast<std::size_t>(y) * 640 + x]; };
  // Triangle 0 (x + y < 0 in the square) lies at the lower left on screen.
  const int paint = at(320 - 40, 240 + 40);
  EXPECT_NE(paint, 0);
  for (int d = 10; d < 80; d += 7) {
    EXPECT_EQ(at(320 - d, 240 + d / 2), paint) << d;
    EXPECT_EQ(at(320 + d, 240 - d / 2), 0) << d;
  }
}

TEST_F(PaintOnDeviceTest, TrianglesWrapAroundTheTextureEdges) {
  // Across the right edge, and far below zero.
  auto across = Triangle({0.9f, 0.1f}, {1.1f, 0.1f}, {0.9f, 0.3f});
  PaintTexelTriangle(texture.get(), &across->mesh->polygons[0], kYellow);
  EXPECT_EQ(Texel(60, 8), kYellowIndex);
  EXPECT_EQ(Texel(2, 7), kYellowIndex);
  EXPECT_EQ(Texel(30, 8), 0);
  EXPECT_EQ(Texel(2, 30), 0);

  texture = std::make_unique<TTexture>("paint", 64, 64, plat::kPixelShared11, 0);
  auto below = Triangle({-30.0f, -30.0f}, {-29.8f, -30.0f}, {-30.0f, -29.8f});
  PaintTexelTriangle(texture.get(), &below->mesh->polygons[0], kYellow);
  EXPECT_EQ(Texel(1, 1), kYellowIndex);
  EXPECT_EQ(Texel(40, 40), 0);

  // Coordinates far out of any texture still paint inside the picture.
  texture = std::make_unique<TTexture>("paint", 64, 64, plat::kPixelShared11, 0);
  auto wild = Triangle({-1e7f, -1e7f}, {1e7f, -1e7f}, {0.0f, 1e7f});
  PaintTexelTriangle(texture.get(), &wild->mesh->polygons[0], kYellow);
  EXPECT_EQ(Texel(32, 32), kYellowIndex);
}

TEST_F(PaintOnDeviceTest, PixelsOfEachPictureType) {
  TKitImage shared(4, 4, plat::kPixelShared11);
  PaintPixel(&shared, kYellow, 1, 2);
  EXPECT_EQ(shared.PixelAt(1, 2)[0], kYellowIndex);
  // Colours outside [0, 1) are held inside it: white and black.
  PaintPixel(&shared, {2.0f, 7.0f, 1.0f}, 0, 0);
  EXPECT_EQ(shared.PixelAt(0, 0)[0], 215);
  PaintPixel(&shared, {-1.0f, -0.5f, -3.0f}, 3, 3);
  EXPECT_EQ(shared.PixelAt(3, 3)[0], 0);

  TKitImage rgb565(4, 4, plat::kPixelRgb565);
  PaintPixel(&rgb565, {0.5f, 0.25f, 0.99f}, 2, 1);
  EXPECT_EQ(rgb565.PixelAt(2, 1)[0] | rgb565.PixelAt(2, 1)[1] << 8, (16 << 11) | (16 << 5) | 31);
  PaintPixel(&rgb565, {1.5f, -1.0f, 1.0f}, 0, 0);
  EXPECT_EQ(rgb565.PixelAt(0, 0)[0] | rgb565.PixelAt(0, 0)[1] << 8, (31 << 11) | 31);

  TKitImage bgr(4, 4, plat::kPixelBgr24);
  PaintPixel(&bgr, kYellow, 1, 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(bgr.PixelAt(1, 1)[i], 0);

  // Outside the picture nothing is written.
  TKitImage small(2, 2, plat::kPixelRgb565);
  for (auto [x, y] : {std::pair{-1, 0}, {2, 0}, {0, 2}, {0, -1}}) PaintPixel(&small, kYellow, x, y);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(small.Pixels()[i], 0);
}

TEST(NearestPaletteIndex, FindsTheFirstNearestEntry) {
  const auto palette = GamePalette();
  EXPECT_EQ(NearestPaletteIndex({0.0f, 0.0f, 0.0f}, palette.data()), 0);
  EXPECT_EQ(NearestPaletteIndex({0.99f, 0.99f, 0.0f}, palette.data()), kYellowIndex);
  EXPECT_EQ(NearestPaletteIndex({0.41f, 0.0f, 0.79f}, palette.data()), 2 * 36 + 4);
  EXPECT_EQ(NearestPaletteIndex({5.0f, 5.0f, 5.0f}, palette.data()), 215);
  EXPECT_EQ(NearestPaletteIndex({0.5f, 0.5f, 0.5f}, nullptr), 0);
}

TEST_F(PaintOnDeviceTest, ShineBrightensTheSideFacingTheLight) {
  auto lit = FlatMaterial(0.99f, 0.99f, 0.99f);
  lit->SetShadeColor(2);
  std::unique_ptr<TMeshNode> ball(MakeBall(lit.get(), 40.0f, 24, 16));
  ball->position.Set(0.0f, 0.0f, 150.0f);
  ball->Attach(&scene);
  square->Hide();
  scene.ambient.Set(0.0f, 0.0f, 0.0f);
  const auto palette = GamePalette();
  // Brightness of the ball's left and right halves.
  auto halves = [&](const std::vector<std::uint8_t>& frame) {
    std::pair<long, long> sum{0, 0};
    for (int y = 140; y < 340; ++y)
      for (int x = 220; x < 420; ++x) {
        const int p = frame[static_cast<std::size_t>(y) * 640 + x];
        const long b = palette[p * 3] + palette[p * 3 + 1] + palette[p * 3 + 2];
        (x < 320 ? sum.first : sum.second) += b;
      }
    return sum;
  };
  const auto dark = halves(DrawFrame(scene, camera));
  ApplyShineToTree(&scene, camera.worldMatrix);
  const auto shone = halves(DrawFrame(scene, camera));
  // The light hangs to the left of the camera (x -400).
  EXPECT_GT(shone.first, dark.first + 100000);
  EXPECT_GT(shone.first, shone.second);

  // The vertex that faces the light straight gets the software mode's top.
  TMeshVertex vertex;
  vertex.position.Set(0.0f, 0.0f, 0.0f);
  vertex.normal = TVector3(-400.0f, 1000.0f, -600.0f);
  vertex.normal.Normalize();
  ApplyShine(vertex, ball.get(), camera.worldMatrix);
  EXPECT_NEAR(vertex.colour.x, 0.7f, 1e-4f);
  vertex.normal = -vertex.normal;
  ApplyShine(vertex, ball.get(), camera.worldMatrix);
  EXPECT_FLOAT_EQ(vertex.colour.y, 0.0f);
}

TEST_F(PaintOnDeviceTest, OnlyDollarMeshesOfTheListShine) {
  auto body = MakeSquare(10.0f, material.get(), material.get());
  body->name = "$body";
  auto wheel = MakeSquare(10.0f, material.get(), material.get());
  wheel->name = "wheel";
  TPtrArray<TMeshNode> list;
  list.Add(wheel.get());
  list.Add(body.get());
  ApplyShineToDollarMeshes(list, IdentityMatrix());
  EXPECT_GT(body->mesh->vertices[0].colour.x, 0.0f);
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(wheel->mesh->vertices[i].colour.x, 0.0f);
}

}  // namespace
