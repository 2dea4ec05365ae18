#include "drivers/software/drawops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "drivers/software/cliptransform.h"
#include "drivers/software/deferredqueue.h"
#include "drivers/software/palettetables.h"
#include "drivers/software/rasterstate.h"
#include "drivers/software/vertexpool.h"
#include "engine/light.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/recordingdevice.h"
#include "platform/kit/kitformats.h"
#include "platform/kit/kitimage.h"

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr int kRed = 1;
constexpr int kGreen = 2;

// The drawn index of a shade-table entry: palette colours 1 to 15 carry
// their light level in the upper bits, so a pixel tells the level it was
// drawn with.
constexpr int Shaded(int level, int colour) { return level * 16 + colour; }

// A device whose material changes reach the raster state and whose polygon
// slot is the drawing operation, as in the software device.
class TTestDevice : public TRecordingDevice {
 public:
  explicit TTestDevice(TRasterState& aRaster) : raster(aRaster) {}
  void SetMaterial(TMaterial* material) override {
    raster.SetMaterial(material);
    currentMaterial = raster.material;
  }
  void DrawPolygon(TDeviceVertex* v, int n) override {
    calls.push_back({"DrawPolygon", n, std::vector<TDeviceVertex>(v, v + n), nullptr});
    ops->DrawPolygon(v, n);
  }

  TRasterState& raster;
  TDrawOperations* ops = nullptr;
};

struct DrawOpsTest : ::testing::Test {
  TPaletteTables tables{nullptr};
  TKitImage back{kWidth, kHeight, plat::kPixelPalette8};
  TScreenVertexPool pool;
  TDeferredPolygonQueue queue{&pool};
  TClipTransform transform{&pool};
  TRasterState raster;
  TLight* lights = nullptr;
  TTestDevice device{raster};
  TDrawOperations ops{device, transform, raster, pool, queue, lights};
  TMaterial red;
  TMaterial green;

  void SetUp() override {
    // Palette: 0 black, 1 red, 2 green, 3 blue, the rest greys. Shade
    // tables mark the level in the index; the blend table lets the source
    // win, so a translucent pixel shows the colour it was drawn with.
    for (int k = 0; k < 256; ++k) tables.palette[k][0] = tables.palette[k][1] = tables.palette[k][2] = k;
    const uint8_t bgr[3][3] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}};
    for (int k = 1; k <= 3; ++k)
      for (int c = 0; c < 3; ++c) tables.palette[k][c] = bgr[k - 1][c];
    tables.palette[0][0] = tables.palette[0][1] = tables.palette[0][2] = 0;
    for (int k = 0; k < 256; ++k) TPaletteTables::RgbToHls(tables.palette[k], tables.hlsPalette[k]);
    for (int level = 0; level < 8; ++level)
      for (int k = 0; k < 256; ++k)
        for (int c = 0; c < 3; ++c) {
          const int index = k < 16 ? Shaded(level, k) : k;
          tables.darkenTable[(level * 256 + k) * 3 + c] = static_cast<uint8_t>(index);
          tables.lightenTable[(level * 256 + k) * 3 + c] = static_cast<uint8_t>(index);
        }
    for (int d = 0; d < 256; ++d)
      for (int s = 0; s < 256; ++s) tables.blendTable[d * 256 + s] = static_cast<uint8_t>(s);

    raster.AttachBackBuffer(back, tables);
    ASSERT_TRUE(raster.ready);
    const int screen[4] = {0, 0, kWidth, kHeight};
    raster.ClearDepth(screen);
    transform.SetViewport(screen);
    transform.SetViewMatrix(IdentityMatrix());
    transform.SetWorldMatrix(IdentityMatrix());
    transform.SetPerspective(1.0f, 1.0f, 1.0f, 1000.0f);
    device.ops = &ops;
    device.ambient.Set(0.0f, 0.0f, 0.0f);

    red.color.Set(1.0f, 0.0f, 0.0f);
    red.shadeColor = 0;
    green.color.Set(0.0f, 1.0f, 0.0f);
    green.shadeColor = 0;
  }

  uint8_t Pixel(int x, int y) const { return back.Pixels()[y * back.Pitch() + x]; }
  int CountOf(int index) const {
    int n = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) n += Pixel(x, y) == index;
    return n;
  }
  bool Untouched() const { return CountOf(0) == kWidth * kHeight; }

  static TDeviceVertex Vertex(float x, float y, float z) {
    TDeviceVertex v{};
    v.x = x;
    v.y = y;
    v.z = z;
    v.nz = -1.0f;
    return v;
  }
  // A square facing the camera (its corners run clockwise as seen from it).
  static std::vector<TDeviceVertex> Square(float x0, float y0, float x1, float y1, float z) {
    return {Vertex(x0, y0, z), Vertex(x0, y1, z), Vertex(x1, y1, z), Vertex(x1, y0, z)};
  }
  // A regular polygon of n corners around the view axis, facing the camera.
  static std::vector<TDeviceVertex> Circle(int n, float radius, float z) {
    std::vector<TDeviceVertex> v;
    for (int i = 0; i < n; ++i) {
      const float a = -2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
      v.push_back(Vertex(radius * std::cos(a), radius * std::sin(a), z));
    }
    return v;
  }
};

TEST_F(DrawOpsTest, PolygonFacingTheCameraIsDrawn) {
  device.SetMaterial(&red);
  std::vector<TDeviceVertex> square = Square(-4, -4, 4, 4, 10);
  ops.DrawPolygon(square.data(), 2);
  ops.DrawPolygon(nullptr, 4);
  EXPECT_TRUE(Untouched());
  ops.DrawPolygon(square.data(), 4);
  // Unlit: the material's colour at the full level.
  EXPECT_EQ(Pixel(32, 24), Shaded(7, kRed));
  EXPECT_EQ(Pixel(2, 2), 0);
  EXPECT_EQ(queue.Count(), 0);
}

TEST_F(DrawOpsTest, BackFacesNeedATwoSidedMaterial) {
  std::vector<TDeviceVertex> square = Square(-4, -4, 4, 4, 10);
  std::vector<TDeviceVertex> away = {square[3], square[2], square[1], square[0]};
  device.SetMaterial(&red);
  ops.DrawPolygon(away.data(), 4);
  EXPECT_TRUE(Untouched());
  red.flags |= kMaterialTwoSided;
  device.SetMaterial(&green);
  device.SetMaterial(&red);
  ops.DrawPolygon(away.data(), 4);
  EXPECT_EQ(Pixel(32, 24), Shaded(7, kRed));
}

TEST_F(DrawOpsTest, FlatShadedPolygonTakesTheFaceLevel) {
  red.shadeColor = 1;
  red.color2.Set(0.1f, 0.1f, 0.1f);
  device.ambient.Set(0.4f, 0.4f, 0.4f);
  device.SetMaterial(&red);
  std::vector<TDeviceVertex> square = Square(-4, -4, 4, 4, 10);
  ops.DrawPolygon(square.data(), 4);
  // (0.4 + 0.1) x 8 = 4.
  EXPECT_EQ(Pixel(32, 24), Shaded(4, kRed));
  // A light straight in front of the face raises the level.
  TDirectionalLight sun;
  sun.viewMatrix = IdentityMatrix();
  sun.viewMatrix[2].Set(0.0f, 0.0f, -1.0f);
  sun.colour.Set(0.25f, 0.25f, 0.25f);
  lights = &sun;
  const int screen[4] = {0, 0, kWidth, kHeight};
  raster.ClearDepth(screen);
  ops.DrawPolygon(square.data(), 4);
  EXPECT_EQ(Pixel(32, 24), Shaded(6, kRed));
}

TEST_F(DrawOpsTest, TriangleListIsDrawnTriangleByTriangle) {
  device.SetMaterial(&red);
  // Two triangles with a gap between them; as one polygon the gap would
  // be filled.
  std::vector<TDeviceVertex> list = {Vertex(-8, -4, 10), Vertex(-8, 4, 10), Vertex(-2, 4, 10),
                                     Vertex(2, -4, 10),  Vertex(2, 4, 10),  Vertex(8, 4, 10),
                                     Vertex(0, 0, 10)};
  ops.DrawTriangleList(list.data(), static_cast<int>(list.size()));
  ASSERT_EQ(device.CountOf("DrawPolygon"), 2);
  EXPECT_EQ(device.calls[0].count, 3);
  EXPECT_EQ(device.calls[1].count, 3);
  EXPECT_FLOAT_EQ(device.calls[1].vertices[0].x, 2.0f);
  int left = 0, right = 0;
  for (int y = 0; y < kHeight; ++y) {
    EXPECT_EQ(Pixel(32, y), 0) << "gap column, row " << y;
    for (int x = 0; x < kWidth; ++x) {
      if (Pixel(x, y) == 0) continue;
      (x < 32 ? left : right) += 1;
    }
  }
  EXPECT_GT(left, 20);
  EXPECT_GT(right, 20);
}

TEST_F(DrawOpsTest, PolygonsBeyondTheCornerListsAreRefused) {
  device.SetMaterial(&red);
  std::vector<TDeviceVertex> fits = Circle(kMaxPolygonCorners, 4, 10);
  std::vector<TDeviceVertex> tooMany = Circle(kMaxPolygonCorners + 1, 4, 10);
  ops.DrawPolygon(tooMany.data(), static_cast<int>(tooMany.size()));
  EXPECT_TRUE(Untouched());
  ops.DrawPolygon(fits.data(), static_cast<int>(fits.size()));
  EXPECT_EQ(Pixel(32, 24), Shaded(7, kRed));
}

TEST_F(DrawOpsTest, ClippingPastTheCornerListsIsRefused) {
  device.SetMaterial(&red);
  // Three corners pushed out past three different screen edges: each cut
  // replaces one corner by two.
  auto spiked = [](int n) {
    std::vector<TDeviceVertex> v = Circle(n, 4, 10);
    v[n / 4].y = -15.0f;     // clip-space Y < -W
    v[n / 2].x = -20.0f;     // X < -W
    v[3 * n / 4].y = 15.0f;  // Y > W
    return v;
  };
  std::vector<TDeviceVertex> tooMany = spiked(kMaxPolygonCorners - 1);  // 130 after clipping
  ops.DrawPolygon(tooMany.data(), static_cast<int>(tooMany.size()));
  EXPECT_TRUE(Untouched());
  std::vector<TDeviceVertex> fits = spiked(kMaxPolygonCorners - 3);  // 128 after clipping
  ops.DrawPolygon(fits.data(), static_cast<int>(fits.size()));
  EXPECT_EQ(Pixel(32, 24), Shaded(7, kRed));
}

// A corner that is not a number passes every outcode test, so only the
// rasteriser can keep such a polygon out of the buffer.
TEST_F(DrawOpsTest, PolygonsWithCornersThatAreNotFiniteAreRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const int small[4] = {20, 16, 20, 12};
  transform.SetViewport(small);
  red.flags |= kMaterialTwoSided;
  device.SetMaterial(&red);
  struct Case {
    const char* what;
    bool transformed;
    float x, y;
  };
  const Case cases[] = {
      {"NaN x, transformed", true, nan, 2.0f},      {"NaN y, transformed", true, 2.0f, nan},
      {"NaN x, screen pixels", false, nan, 20.0f},  {"NaN y, screen pixels", false, 30.0f, nan},
      {"infinite x, transformed", true, inf, 2.0f}, {"infinite y, screen pixels", false, 30.0f, -inf}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    transform.transform = c.transformed;
    std::vector<TDeviceVertex> square = c.transformed ? Square(-4, -4, 4, 4, 10) : Square(24, 18, 36, 26, 1);
    square[2].x = c.x;
    square[2].y = c.y;
    ops.DrawPolygon(square.data(), 4);
    ASSERT_TRUE(Untouched());
  }
}

TEST_F(DrawOpsTest, WhollyOutsideOnePlaneIsDroppedBeforeClipping) {
  device.SetMaterial(&red);
  std::vector<TDeviceVertex> square = Square(30, -4, 40, 4, 10);
  ops.DrawPolygon(square.data(), 4);
  EXPECT_NE(ops.outcodeAnd, 0u);
  EXPECT_EQ(pool.Reserved(), 4);  // no corner was added by clipping
  EXPECT_TRUE(Untouched());
}

TEST_F(DrawOpsTest, TranslucentPolygonsWaitForTheFlushAndKeepTheirOrder) {
  red.SetBlend(4, 5);
  green.SetBlend(4, 5);
  std::vector<TDeviceVertex> square = Square(-4, -4, 4, 4, 10);
  device.SetMaterial(&red);
  ops.DrawPolygon(square.data(), 4);
  device.SetMaterial(&green);
  ops.DrawPolygon(square.data(), 4);
  EXPECT_TRUE(Untouched());
  EXPECT_EQ(queue.Count(), 2);
  EXPECT_EQ(pool.Committed(), 8);
  queue.Flush(raster);
  // The later one covers the earlier one at the same depth.
  EXPECT_EQ(Pixel(32, 24), Shaded(7, kGreen));

  // The other way round.
  const int screen[4] = {0, 0, kWidth, kHeight};
  raster.ClearDepth(screen);
  pool.Reset();
  queue.Reset();
  device.SetMaterial(&green);
  ops.DrawPolygon(square.data(), 4);
  device.SetMaterial(&red);
  ops.DrawPolygon(square.data(), 4);
  queue.Flush(raster);
  EXPECT_EQ(Pixel(32, 24), Shaded(7, kRed));
  // The device's current material is not changed by the flush.
  EXPECT_EQ(device.currentMaterial, &red);
}

TEST_F(DrawOpsTest, QueuedPolygonKeepsItsOwnFlatLevel) {
  red.shadeColor = 1;
  red.SetBlend(4, 5);
  green.shadeColor = 1;
  device.ambient.Set(0.5f, 0.5f, 0.5f);
  device.SetMaterial(&red);
  std::vector<TDeviceVertex> left = Square(-8, -4, -1, 4, 10);
  ops.DrawPolygon(left.data(), 4);
  // An opaque face of another level drawn before the flush.
  device.ambient.Set(0.9f, 0.9f, 0.9f);
  device.SetMaterial(&green);
  std::vector<TDeviceVertex> right = Square(1, -4, 8, 4, 10);
  ops.DrawPolygon(right.data(), 4);
  queue.Flush(raster);
  EXPECT_GT(CountOf(Shaded(4, kRed)), 20);
  EXPECT_EQ(CountOf(Shaded(7, kRed)), 0);
  EXPECT_GT(CountOf(Shaded(7, kGreen)), 20);
}

TEST_F(DrawOpsTest, QueueSurvivesPoolGrowthWithinAFrame) {
  red.SetBlend(4, 5);
  green.SetBlend(4, 5);
  std::vector<TDeviceVertex> square = Square(-4, -4, 4, 4, 10);
  // Enough translucent polygons (partly clipped) to make the pool grow.
  std::vector<TDeviceVertex> wide = Square(-30, -4, 30, 4, 10);
  int polygons = 0;
  pool.Reserve(1);
  const int capacity = pool.Capacity();
  while (pool.Committed() < 3 * capacity) {
    device.SetMaterial(polygons % 2 ? &green : &red);
    ops.DrawPolygon((polygons % 3 ? square : wide).data(), 4);
    ++polygons;
  }
  EXPECT_EQ(queue.Count(), polygons);
  queue.Flush(raster);
  EXPECT_EQ(Pixel(32, 24), Shaded(7, (polygons - 1) % 2 ? kGreen : kRed));
  // The wide ones reach the screen's sides.
  EXPECT_NE(Pixel(0, 24), 0);
  EXPECT_NE(Pixel(kWidth - 1, 24), 0);
}

// A quad mesh of two triangles sharing vertices 0 and 2, at depth 10.
struct QuadMesh {
  TMesh mesh{4, 2};
  QuadMesh(TMaterial* first, TMaterial* second) {
    const TVector3 positions[4] = {{-4, -4, 10}, {-4, 4, 10}, {4, 4, 10}, {4, -4, 10}};
    for (int i = 0; i < 4; ++i) {
      mesh.vertices[i].position = positions[i];
      mesh.vertices[i].normal.Set(0.0f, 0.0f, -1.0f);
      mesh.vertices[i].colour.Set(0.2f, 0.2f, 0.2f);
    }
    const int corners[2][3] = {{0, 1, 2}, {0, 2, 3}};
    TMaterial* materials[2] = {first, second};
    for (int p = 0; p < 2; ++p) {
      TPolygon& polygon = mesh.polygons[p];
      for (int k = 0; k < 3; ++k) {
        polygon.corners[k] = &mesh.vertices[corners[p][k]];
        polygon.uv1[k].Set(0.0f, 0.0f);
        polygon.uv2[k].Set(0.0f, 0.0f);
      }
      polygon.material = materials[p];
      polygon.faceNormal.Set(0.0f, 0.0f, -1.0f);
    }
  }
};

TEST_F(DrawOpsTest, MeshVerticesAreTransformedAndLitOncePerCall) {
  TMaterial selfLit;
  selfLit.flags = 0x800;
  TMaterial plain;
  QuadMesh quad(&selfLit, &plain);
  device.ambient.Set(0.5f, 0.5f, 0.5f);
  quad.mesh.vertices[1].flagWord = 0x1;  // stale from another call
  ops.DrawMesh(&quad.mesh);
  // Vertices 0 and 2 were reached first by the self-lit polygon and keep
  // its lighting; vertex 3 only by the plain one.
  for (int i : {0, 1, 2}) EXPECT_FLOAT_EQ(quad.mesh.vertices[i].litColour.x, 0.2f * 255.0f) << i;
  EXPECT_FLOAT_EQ(quad.mesh.vertices[3].litColour.x, 0.7f * 255.0f);
  for (int i = 0; i < 4; ++i) {
    const TMeshVertex& v = quad.mesh.vertices[i];
    EXPECT_EQ(v.flagWord & 0x1, 0x1u);
    EXPECT_EQ(v.outcode, 0u);
    EXPECT_FLOAT_EQ(v.projected.w, 10.0f);  // clip-space w, cached
  }
  EXPECT_FLOAT_EQ(quad.mesh.vertices[3].projected.x, 3.0f);  // 4 x 0.75
  EXPECT_FLOAT_EQ(quad.mesh.vertices[3].projected.y, -4.0f);
  // Each polygon went through the device's material slot.
  EXPECT_EQ(device.currentMaterial, &plain);
}

TEST_F(DrawOpsTest, GouraudMeshShowsTheLightLevel) {
  TMaterial gouraud;
  gouraud.color.Set(1.0f, 0.0f, 0.0f);
  QuadMesh quad(&gouraud, &gouraud);
  for (int i = 0; i < 4; ++i) quad.mesh.vertices[i].colour.Set(0.0f, 0.0f, 0.0f);
  device.ambient.Set(0.5f, 0.5f, 0.5f);
  ops.DrawMesh(&quad.mesh);
  // 127.5 of 255 is level 3.
  EXPECT_EQ(Pixel(32, 24), Shaded(3, kRed));
  EXPECT_EQ(Pixel(28, 20), Shaded(3, kRed));
}

TEST_F(DrawOpsTest, MeshBackFacesAreSkippedUnlessTwoSided) {
  QuadMesh quad(&red, &red);
  for (int p = 0; p < 2; ++p) quad.mesh.polygons[p].faceNormal.Set(0.0f, 0.0f, 1.0f);
  ops.DrawMesh(&quad.mesh);
  EXPECT_TRUE(Untouched());
  red.flags |= kMaterialTwoSided;
  device.SetMaterial(&green);
  ops.DrawMesh(&quad.mesh);
  EXPECT_EQ(Pixel(32, 24), Shaded(7, kRed));
  ops.DrawMesh(nullptr);
}

TEST_F(DrawOpsTest, MeshPolygonsWithMissingCornersAreSkipped) {
  QuadMesh quad(&red, &green);
  quad.mesh.polygons[0].corners[0] = nullptr;
  quad.mesh.polygons[1].corners[2] = nullptr;
  ops.DrawMesh(&quad.mesh);
  EXPECT_TRUE(Untouched());
  quad.mesh.polygons[1].corners[2] = &quad.mesh.vertices[3];
  ops.DrawMesh(&quad.mesh);
  EXPECT_GT(CountOf(Shaded(7, kGreen)), 20);
  EXPECT_EQ(CountOf(Shaded(7, kRed)), 0);
}

TEST_F(DrawOpsTest, TranslucentMeshPolygonsAreQueuedWithTheirMaterial) {
  red.SetBlend(4, 5);
  QuadMesh quad(&red, &green);
  ops.DrawMesh(&quad.mesh);
  EXPECT_EQ(queue.Count(), 1);
  EXPECT_EQ(pool.Committed(), 3);
  EXPECT_GT(CountOf(Shaded(7, kGreen)), 20);
  EXPECT_EQ(CountOf(Shaded(7, kRed)), 0);
  queue.Flush(raster);
  EXPECT_GT(CountOf(Shaded(7, kRed)), 20);
}

TEST_F(DrawOpsTest, LineListDrawsStraightLinesInPairs) {
  transform.transform = false;
  device.SetMaterial(&red);
  std::vector<TDeviceVertex> v = {Vertex(5, 10, 1), Vertex(20, 10, 1), Vertex(30, 5, 1), Vertex(30, 15, 1),
                                  Vertex(40, 40, 1)};
  ops.DrawLineList(v.data(), 1);
  EXPECT_TRUE(Untouched());
  ops.DrawLineList(v.data(), static_cast<int>(v.size()));
  // The line's colour is the material's own index, not a shade.
  EXPECT_EQ(CountOf(kRed), 16 + 11);
  for (int x = 5; x <= 20; ++x) EXPECT_EQ(Pixel(x, 10), kRed) << x;
  for (int y = 5; y <= 15; ++y) EXPECT_EQ(Pixel(30, y), kRed) << y;
}

TEST_F(DrawOpsTest, DiagonalAndOutsideLinesLeaveTheBuffer) {
  transform.transform = false;
  device.SetMaterial(&red);
  std::vector<TDeviceVertex> v = {Vertex(5, 5, 1), Vertex(20, 9, 1), Vertex(-10, 60, 1), Vertex(-5, 60, 1)};
  ops.DrawLineList(v.data(), static_cast<int>(v.size()));
  EXPECT_TRUE(Untouched());
  // Half outside on the left: clipped to the viewport's edge.
  std::vector<TDeviceVertex> cut = {Vertex(-10, 20, 1), Vertex(20, 20, 1)};
  ops.DrawLineList(cut.data(), 2);
  EXPECT_EQ(CountOf(kRed), 21);
  EXPECT_EQ(Pixel(0, 20), kRed);
}

TEST_F(DrawOpsTest, SpriteIsDrawnInScreenPixels) {
  device.SetMaterial(&red);
  TSpriteQuad sprite(&green);  // the record's own material is not read
  sprite.corner0 = Vertex(10, 10, 1);
  sprite.corner1 = Vertex(20, 20, 1);
  ops.DrawSprite(nullptr);
  EXPECT_TRUE(Untouched());
  ops.DrawSprite(&sprite);
  EXPECT_EQ(Pixel(15, 15), Shaded(7, kRed));
  EXPECT_EQ(Pixel(5, 15), 0);
  EXPECT_EQ(CountOf(Shaded(7, kGreen)), 0);
  EXPECT_EQ(CountOf(Shaded(7, kRed)), 100);
  // Wholly outside: nothing.
  sprite.corner0 = Vertex(70, 10, 1);
  sprite.corner1 = Vertex(80, 20, 1);
  const int before = CountOf(0);
  ops.DrawSprite(&sprite);
  EXPECT_EQ(CountOf(0), before);
}

TEST_F(DrawOpsTest, SpriteCornersHalfOutsideAndAtDepthZero) {
  red.SetBlend(4, 5);
  device.SetMaterial(&red);
  TSpriteQuad sprite(&red);
  sprite.corner0 = Vertex(-10, 5, 0);
  sprite.corner0.u = 0.0f;
  sprite.corner0.v = 0.0f;
  sprite.corner1 = Vertex(10.03125f, 15.04f, 0);
  sprite.corner1.u = 1.0f;
  sprite.corner1.v = 1.0f;
  sprite.depth = 0.0f;
  ops.DrawSprite(&sprite);
  ASSERT_EQ(queue.Count(), 1);
  ASSERT_EQ(pool.Committed(), 4);
  const float q = 1.0f / 0.001f;
  const ScreenVertex& c0 = pool.At(0);
  const ScreenVertex& c1 = pool.At(1);
  const ScreenVertex& c2 = pool.At(2);
  EXPECT_FLOAT_EQ(c0.W, q);
  EXPECT_FLOAT_EQ(c0.Z, 1.0f);
  EXPECT_FLOAT_EQ(c0.X, 0.0f);
  // 10.03125 is half a sixteenth past 10: halves go to even.
  EXPECT_FLOAT_EQ(c1.X, 10.0f);
  EXPECT_FLOAT_EQ(c2.Y, 15.0625f);
  // The texture starts half way along u.
  const float u0 = (10.0f / 20.03125f) * 255.0f * q;
  EXPECT_NEAR(c0.u0, u0, u0 * 1e-5f);
  EXPECT_FLOAT_EQ(c1.u0, 255.0f * q);
  EXPECT_FLOAT_EQ(c2.v0, 255.0f * q);
  EXPECT_FLOAT_EQ(c0.r, 255.0f);
  EXPECT_TRUE(Untouched());
  queue.Flush(raster);
  EXPECT_EQ(Pixel(0, 10), Shaded(7, kRed));
}

TEST_F(DrawOpsTest, NothingIsDrawnBeforeTheRasterStateIsReady) {
  TRasterState closed;
  TDrawOperations idle(device, transform, closed, pool, queue, lights);
  std::vector<TDeviceVertex> square = Square(-4, -4, 4, 4, 10);
  idle.DrawPolygon(square.data(), 4);
  QuadMesh quad(&red, &red);
  idle.DrawMesh(&quad.mesh);
  TSpriteQuad sprite(&red);
  sprite.corner1 = Vertex(20, 20, 1);
  idle.DrawSprite(&sprite);
  idle.DrawLineList(square.data(), 4);
  EXPECT_EQ(pool.Capacity(), 0);
  EXPECT_TRUE(Untouched());
}

}  // namespace
