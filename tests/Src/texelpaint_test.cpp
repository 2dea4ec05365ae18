// Painting pixels, checked in the pictures' bytes; and the body highlight
// lighting a drawn mesh the software device draws.

#include "Src/texelpaint.h"

#include <gtest/gtest.h>

#include "Src/pick_fixture.h"
#include "Src/shine.h"
#include "engine/camera.h"
#include "engine/primitives.h"
#include "engine/scene.h"
#include "engine/texture.h"

namespace {

// Builds a scene with a camera and a 50-unit square at z 200, its near-white material textured
// with a 64 x 64 palette picture uploaded to the software device.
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

  TScene scene;
  TCamera camera;
  std::unique_ptr<TTexture> texture;
  std::unique_ptr<TMaterial> material;
  std::unique_ptr<TMeshNode> square;
};

const TVector3 kYellow(0.99f, 0.99f, 0.0f);

TEST_F(PaintOnDeviceTest, PixelsOfEachPictureType) {
  // In a shared-palette picture, each pixel is one byte holding a palette index.
  TKitImage shared(4, 4, plat::kPixelShared11);
  PaintPixel(&shared, kYellow, 1, 2);
  EXPECT_EQ(shared.PixelAt(1, 2)[0], kYellowIndex);
  // Colours outside [0, 1) are held inside it: white and black.
  PaintPixel(&shared, {2.0f, 7.0f, 1.0f}, 0, 0);
  // 215 is the entry NearestPaletteIndex also picks for {5, 5, 5}, and 0 the one it picks for
  // black.
  EXPECT_EQ(shared.PixelAt(0, 0)[0], 215);
  PaintPixel(&shared, {-1.0f, -0.5f, -3.0f}, 3, 3);
  EXPECT_EQ(shared.PixelAt(3, 3)[0], 0);

  TKitImage rgb565(4, 4, plat::kPixelRgb565);
  PaintPixel(&rgb565, {0.5f, 0.25f, 0.99f}, 2, 1);
  // The two bytes are read low first; red 16 and green 16 are half and a quarter of their 5- and
  // 6-bit ranges, and 0.99 blue reaches 31.
  EXPECT_EQ(rgb565.PixelAt(2, 1)[0] | rgb565.PixelAt(2, 1)[1] << 8, (16 << 11) | (16 << 5) | 31);
  PaintPixel(&rgb565, {1.5f, -1.0f, 1.0f}, 0, 0);
  // Each channel is clamped: red 1.5 gives the 5-bit top of 31, green -1 gives 0 and blue 1.0
  // gives 31.
  EXPECT_EQ(rgb565.PixelAt(0, 0)[0] | rgb565.PixelAt(0, 0)[1] << 8, (31 << 11) | 31);

  TKitImage bgr(4, 4, plat::kPixelBgr24);
  PaintPixel(&bgr, kYellow, 1, 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(bgr.PixelAt(1, 1)[i], 0);

  // Outside the picture nothing is written.
  TKitImage small(2, 2, plat::kPixelRgb565);
  for (auto [x, y] : {std::pair{-1, 0}, {2, 0}, {0, 2}, {0, -1}}) PaintPixel(&small, kYellow, x, y);
  // A 2 x 2 picture of 16-bit pixels is 8 bytes, and all of them are still zero.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(small.Pixels()[i], 0);
}

TEST(NearestPaletteIndex, FindsTheFirstNearestEntry) {
  const auto palette = GamePalette();
  EXPECT_EQ(NearestPaletteIndex({0.0f, 0.0f, 0.0f}, palette.data()), 0);
  EXPECT_EQ(NearestPaletteIndex({0.99f, 0.99f, 0.0f}, palette.data()), kYellowIndex);
  EXPECT_EQ(NearestPaletteIndex({0.41f, 0.0f, 0.79f}, palette.data()), 2 * 36 + 4);
  EXPECT_EQ(NearestPaletteIndex({5.0f, 5.0f, 5.0f}, palette.data()), 215);
  // Ties go to the lowest index, and without a palette the answer is 0.
  EXPECT_EQ(NearestPaletteIndex({0.5f, 0.5f, 0.5f}, nullptr), 0);
}

TEST_F(PaintOnDeviceTest, ShineBrightensTheSideFacingTheLight) {
  auto lit = FlatMaterial(0.99f, 0.99f, 0.99f);
  lit->SetShadeColor(2);
  // A ball of radius 40 at z 150 sits in front of the hidden square; with the ambient at zero,
  // only the shine can light it.
  std::unique_ptr<TMeshNode> ball(MakeBall(lit.get(), 40.0f, 24, 16));
  ball->position.Set(0.0f, 0.0f, 150.0f);
  ball->Attach(&scene);
  square->Hide();
  scene.ambient.Set(0.0f, 0.0f, 0.0f);
  const auto palette = GamePalette();
  // Brightness of the ball's left and right halves.
  auto halves = [&](const std::vector<std::uint8_t>& frame) {
    // Sums R + G + B of each pixel's palette entry over a 200 x 200 box centred on (320, 240) of
    // the 640-wide frame, with the left half in first.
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
  // The shine is computed against the camera's world matrix and changes the meshes' vertex colours
  // before the second draw.
  ApplyShineToTree(&scene, camera.worldMatrix);
  const auto shone = halves(DrawFrame(scene, camera));
  // The light hangs to the left of the camera (x -400).
  EXPECT_GT(shone.first, dark.first + 100000);
  EXPECT_GT(shone.first, shone.second);

  // The vertex that faces the light straight gets the software mode's top.
  TMeshVertex vertex;
  vertex.position.Set(0.0f, 0.0f, 0.0f);
  // This normal, on a vertex at the origin, points straight at the light and gets 0.7; turned away
  // from it, the colour is 0.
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
  // Only the mesh named with a leading $ is lit, and the wheel's four vertex colours stay 0.
  ApplyShineToDollarMeshes(list, IdentityMatrix());
  EXPECT_GT(body->mesh->vertices[0].colour.x, 0.0f);
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(wheel->mesh->vertices[i].colour.x, 0.0f);
}

}  // namespace
