// Which texel the rasteriser reads at each pixel of a span: a plane reads
// the same texels whether it is drawn whole or cut into triangles, and a
// picture drawn at a texel a pixel reads its texels in order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "drivers/software/palette_fixture.h"
#include "drivers/software/palettetables.h"
#include "drivers/software/rasterstate.h"
#include "engine/material.h"
#include "engine/texture.h"
#include "platform/kit/kitformats.h"
#include "platform/kit/kitimage.h"

namespace {

constexpr int kSide = 200;
constexpr int kTextureSide = 256;

class RasterSpanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tables = std::make_unique<TPaletteTables>(nullptr);
    TakePaletteOnly(*tables, GreyPalette());
    image = std::make_unique<TKitImage>(kSide, kSide, plat::kPixelShared11);
    ASSERT_TRUE(image->IsOk());
    raster.AttachBackBuffer(*image, *tables);
    ASSERT_TRUE(raster.ready);
    // Neighbouring texels differ, across and down: a pixel tells which
    // texel it read.
    texture = std::make_unique<TTexture>("span", kTextureSide, kTextureSide, plat::kPixelPalette8, 0);
    for (int v = 0; v < kTextureSide; ++v)
      for (int u = 0; u < kTextureSide; ++u)
        texture->Pixels()[v * kTextureSide + u] = std::uint8_t(u + 16 * v);
    // Unlit and textured: each pixel is the texel itself.
    material.shadeColor = 0;
    material.texture = texture.get();
    raster.SetMaterial(&material);
    ASSERT_TRUE(raster.textured);
  }

  // A corner at (x, y), 1/w = 1, whose texture coordinates are given in
  // the texels the device reads there.
  static ScreenVertex Corner(float x, float y, float texelU, float texelV) {
    ScreenVertex c{};
    c.X = x;
    c.Y = y;
    c.W = 1.0f;
    c.u0 = texelU * 256.0f / kTextureSide;
    c.v0 = texelV * 256.0f / kTextureSide;
    return c;
  }

  std::vector<std::uint8_t> Draw(const std::vector<std::vector<ScreenVertex>>& polygons) {
    std::memset(image->Pixels(), 0, std::size_t(kSide) * kSide);
    const int all[4] = {0, 0, kSide, kSide};
    raster.ClearDepth(all);
    for (std::vector<ScreenVertex> corners : polygons) {
      std::vector<ScreenVertex*> list;
      for (ScreenVertex& c : corners) list.push_back(&c);
      raster.DrawPolygonSpans(list.data(), int(list.size()));
    }
    return std::vector<std::uint8_t>(image->Pixels(), image->Pixels() + std::size_t(kSide) * kSide);
  }

  std::unique_ptr<TPaletteTables> tables;
  std::unique_ptr<TKitImage> image;
  std::unique_ptr<TTexture> texture;
  TMaterial material;
  TRasterState raster;
};

// A 150-pixel square of a plane facing the screen, at about 0.6 and 1.5
// texels a pixel, moved by fractions of a pixel from frame to frame: drawn
// as the two triangles of a mesh it reads the texels it reads drawn whole,
// but for the first pixel of a span right of the shared edge, which the
// device reads just inside the edge instead of a pixel left of the pixel's
// centre: at most one pixel a row, and a texel of its row at most a pixel's
// worth of texels from the one the plane drawn whole reads there.
TEST_F(RasterSpanTest, APlaneCutIntoTwoTrianglesReadsTheTexelsOfThePlaneDrawnWhole) {
  for (const float texelsPerPixel : {0.6f, 1.5f}) {
    const int frames = 16;
    const int farthestTexel = int(std::ceil(texelsPerPixel));
    int differing = 0;
    int differingAtTheEdge = 0;
    for (int f = 0; f < frames; ++f) {
      const float x = 20.0f + float(f) * 0.37f, y = 20.0f + float(f) * 0.23f;
      const float span = 150.0f * texelsPerPixel;
      const ScreenVertex a = Corner(x, y, 0.0f, 0.0f);
      const ScreenVertex b = Corner(x + 150.0f, y, span, 0.0f);
      const ScreenVertex c = Corner(x + 150.0f, y + 150.0f, span, span);
      const ScreenVertex d = Corner(x, y + 150.0f, 0.0f, span);
      // The first pixel of each row of the triangle right of the edge a-c.
      Draw({{a, b, c}});
      std::vector<int> firstOfRow(kSide, -1);
      for (int row = 0; row < kSide; ++row)
        for (int column = kSide - 1; column >= 0; --column)
          if (raster.DepthAt(column, row) != 0) firstOfRow[std::size_t(row)] = column;
      ASSERT_GE(std::count_if(firstOfRow.begin(), firstOfRow.end(), [](int first) { return first >= 0; }),
                149);
      const std::vector<std::uint8_t> whole = Draw({{a, b, c, d}});
      const std::vector<std::uint8_t> cut = Draw({{a, b, c}, {a, c, d}});
      for (int k = 0; k < kSide * kSide; ++k) {
        if (whole[std::size_t(k)] == cut[std::size_t(k)]) continue;
        if (k % kSide != firstOfRow[std::size_t(k / kSide)]) {
          ++differing;
          continue;
        }
        ++differingAtTheEdge;
        // A texel is u + 16 v, and v is the same along the row.
        const int texelsAway = std::int8_t(cut[std::size_t(k)] - whole[std::size_t(k)]);
        EXPECT_LE(std::abs(texelsAway), farthestTexel)
            << "row " << k / kSide << " at " << texelsPerPixel << " texels a pixel, frame " << f;
      }
    }
    const std::string density = std::to_string(int(texelsPerPixel * 10)) + "Tenths";
    RecordProperty("ElsewherePixelsDifferingPerFrameAt" + density, differing / frames);
    RecordProperty("EdgePixelsDifferingPerFrameAt" + density, differingAtTheEdge / frames);
    EXPECT_LE(differing, frames * 2) << texelsPerPixel << " texels a pixel";
  }
}

// A picture drawn at a texel a pixel, its left edge at fractions of a
// pixel: the first pixel reads the first texel, just inside the edge, and
// the following pixels the next texels in order, across several runs.
TEST_F(RasterSpanTest, APictureAtATexelAPixelReadsItsTexelsInOrder) {
  for (const float edge : {19.55f, 19.7f, 19.85f, 19.93f}) {
    // Pixel 20 is the first; pixel 20 + k after it reads the middle of
    // texel k, at x = 19.5 + k.
    const float start = edge - 19.0f;
    const ScreenVertex a = Corner(edge, 10.0f, start, 0.0f);
    const ScreenVertex b = Corner(edge + 64.0f, 10.0f, start + 64.0f, 0.0f);
    const ScreenVertex c = Corner(edge + 64.0f, 11.0f, start + 64.0f, 1.0f);
    const ScreenVertex d = Corner(edge, 11.0f, start, 1.0f);
    const std::vector<std::uint8_t> frame = Draw({{a, b, c, d}});
    for (int k = 0; k < 64; ++k)
      ASSERT_EQ(frame[std::size_t(10 * kSide + 20 + k)], k) << "pixel " << k << " with the edge at " << edge;
  }
}

}  // namespace
