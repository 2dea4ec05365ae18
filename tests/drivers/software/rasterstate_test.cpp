#include "drivers/software/rasterstate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <vector>

#include "drivers/software/defaultmaterial.h"
#include "drivers/software/palette_fixture.h"
#include "drivers/software/palettetables.h"
#include "engine/material.h"
#include "engine/texture.h"
#include "platform/kit/kitformats.h"
#include "platform/kit/kitimage.h"

namespace {

constexpr int kTargetWidth = 64;
constexpr int kTargetHeight = 48;
constexpr uint8_t kBackground = 250;

// Recognisable shade entries: darken (level, colour, byte) is byte x 64 +
// level x 8 + (colour AND 7), so a pixel tells which level and which of
// {plain, dither A, dither B} it came from; lighten entries are 192 + level
// x 8 + (colour AND 7).
uint8_t DarkenEntry(int level, int colour, int which) {
  return uint8_t(which * 64 + level * 8 + (colour & 7));
}
uint8_t LightenEntry(int level, int colour) { return uint8_t(192 + level * 8 + (colour & 7)); }

ScreenVertex Corner(float x, float y, float w = 1.0f, float intensity = 0.0f) {
  ScreenVertex v{};
  v.X = x;
  v.Y = y;
  v.W = w;
  v.r = v.g = v.b = intensity;
  return v;
}

// A corner with texture coordinates u, v in 0..1, premultiplied as the
// projection leaves them (x 255 x 1/w).
ScreenVertex TexCorner(float x, float y, float u, float v, float w = 1.0f) {
  ScreenVertex c = Corner(x, y, w);
  c.u0 = u * 255.0f * w;
  c.v0 = v * 255.0f * w;
  return c;
}

class RasterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tables = std::make_unique<TPaletteTables>(nullptr);
    TakePaletteOnly(*tables, GreyPalette());
    for (int level = 0; level < 8; ++level) {
      for (int c = 0; c < 256; ++c) {
        for (int which = 0; which < 3; ++which) {
          tables->darkenTable[(level * 256 + c) * 3 + which] = DarkenEntry(level, c, which);
          tables->lightenTable[(level * 256 + c) * 3 + which] = LightenEntry(level, c);
        }
      }
    }
    // By default a translucent pixel counts how often it was drawn.
    SetBlend([](int d, int) { return d == kBackground ? 1 : d + 1; });
    image = std::make_unique<TKitImage>(kTargetWidth, kTargetHeight, plat::kPixelShared11);
    ASSERT_TRUE(image->IsOk());
    raster.AttachBackBuffer(*image, *tables);
    ASSERT_TRUE(raster.ready);
    ClearFrame();
    material.color = Grey(3);  // colour index 3
    material.shadeColor = 0;
    raster.SetMaterial(&material);
  }

  static TVector3 Grey(int index) {
    const float v = (index + 0.5f) / 255.0f;
    return TVector3(v, v, v);
  }

  void SetBlend(const std::function<int(int, int)>& f) {
    for (int d = 0; d < 256; ++d) {
      for (int s = 0; s < 256; ++s) tables->blendTable[d * 256 + s] = static_cast<uint8_t>(f(d, s));
    }
  }

  void ClearFrame() {
    std::memset(image->Pixels(), kBackground, static_cast<size_t>(kTargetWidth) * kTargetHeight);
    const int all[4] = {0, 0, kTargetWidth, kTargetHeight};
    raster.ClearDepth(all);
  }

  // Re-applies the test material after its fields changed.
  void UseMaterial() {
    raster.SetMaterial(nullptr);
    raster.SetMaterial(&material);
  }

  void Draw(std::initializer_list<ScreenVertex> corners) {
    std::vector<ScreenVertex> storage(corners);
    std::vector<ScreenVertex*> list;
    for (ScreenVertex& v : storage) list.push_back(&v);
    raster.DrawPolygonSpans(list.data(), static_cast<int>(list.size()));
  }

  uint8_t Pixel(int x, int y) const { return image->Pixels()[y * kTargetWidth + x]; }
  uint16_t Depth(int x, int y) const { return raster.DepthAt(x, y); }

  // The pixels that differ from the background, as a mask.
  std::vector<bool> Drawn() const {
    std::vector<bool> mask(kTargetWidth * kTargetHeight);
    for (int i = 0; i < kTargetWidth * kTargetHeight; ++i) mask[i] = image->Pixels()[i] != kBackground;
    return mask;
  }
  std::vector<uint8_t> Frame() const {
    return std::vector<uint8_t>(image->Pixels(), image->Pixels() + kTargetWidth * kTargetHeight);
  }

  std::unique_ptr<TPaletteTables> tables;
  std::unique_ptr<TKitImage> image;
  TRasterState raster;
  TMaterial material;
};

TEST_F(RasterTest, RectanglesCoverThePixelsOfTheFillRule) {
  struct Case {
    float x0, y0, x1, y1;
    int firstColumn, endColumn, firstRow, endRow;
  };
  // Columns: from (x + 0.5) x 65536 - 1 >> 16 up to the same of the right
  // edge, exclusive, so a pixel whose centre lies on the left edge is in
  // and one on the right edge is out. Rows: R(Y - 0.5), Y rounded to the
  // nearest integer with halves to even.
  const Case cases[] = {
      {10, 10, 20, 20, 10, 20, 10, 20},
      {9.5f, 9.5f, 19.5f, 11.5f, 9, 19, 10, 12},
      {9.7f, 10.5f, 19.2f, 12.5f, 10, 19, 10, 12},
      {3.2f, 4.4f, 7.6f, 8.6f, 3, 8, 4, 9},
  };
  for (const Case& c : cases) {
    ClearFrame();
    Draw({Corner(c.x0, c.y0), Corner(c.x1, c.y0), Corner(c.x1, c.y1), Corner(c.x0, c.y1)});
    // Unlit: the base level 7, plain byte of colour 3.
    for (int y = 0; y < kTargetHeight; ++y) {
      for (int x = 0; x < kTargetWidth; ++x) {
        const bool inside = x >= c.firstColumn && x < c.endColumn && y >= c.firstRow && y < c.endRow;
        ASSERT_EQ(Pixel(x, y), inside ? DarkenEntry(7, 3, 0) : kBackground) << c.x0 << ": " << x << "," << y;
      }
    }
  }
}

TEST_F(RasterTest, DegenerateOrUnusableInputDrawsNothing) {
  Draw({Corner(5, 10), Corner(30, 10), Corner(50, 10)});        // all on one row
  Draw({Corner(5, 10), Corner(30, 10.2f), Corner(50, 10.4f)});  // no row centre inside
  Draw({Corner(5, 5), Corner(30, 5)});
  std::vector<ScreenVertex> many(TRasterState::kMaxCorners + 1, Corner(1, 1));
  std::vector<ScreenVertex*> list;
  for (ScreenVertex& v : many) list.push_back(&v);
  many[1] = Corner(40, 1);
  many[2] = Corner(40, 40);
  raster.DrawPolygonSpans(list.data(), static_cast<int>(list.size()));
  // Corners that are not finite numbers.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  Draw({Corner(5, 5), Corner(40, 5), Corner(nan, 40), Corner(5, 40)});
  Draw({Corner(5, 5), Corner(40, nan), Corner(40, 40)});
  Draw({Corner(5, 5), Corner(40, 5), Corner(40, inf)});
  Draw({Corner(-inf, 5), Corner(40, 5), Corner(40, 40)});
  for (bool drawn : Drawn()) ASSERT_FALSE(drawn);

  TRasterState unattached;
  unattached.SetMaterial(&material);
  EXPECT_EQ(unattached.material, nullptr);
}

TEST_F(RasterTest, PolygonsSharingAnEdgeNeitherOverlapNorLeaveAGap) {
  material.SetBlend(4, 5);  // translucent: each drawing adds 1 to the pixel
  UseMaterial();
  // Two squares meeting at x = 30.0: column 29 belongs to the left one and
  // column 30 to the right one.
  Draw({Corner(20, 5), Corner(30, 5), Corner(30, 15), Corner(20, 15)});
  EXPECT_EQ(Pixel(29, 8), 1);
  EXPECT_EQ(Pixel(30, 8), kBackground);
  Draw({Corner(30, 5), Corner(40, 5), Corner(40, 15), Corner(30, 15)});
  for (int y = 5; y < 15; ++y) {
    for (int x = 20; x < 40; ++x) ASSERT_EQ(Pixel(x, y), 1) << x << "," << y;
  }

  // A convex polygon with fractional corners, then the same polygon as a
  // fan of triangles around an inner point: every pixel once, the same set.
  ClearFrame();
  const ScreenVertex ring[] = {Corner(12.3f, 20.7f),  Corner(31.6f, 22.2f), Corner(44.9f, 30.5f),
                               Corner(39.25f, 44.5f), Corner(21.1f, 41.9f), Corner(9.4f, 33.3f)};
  Draw({ring[0], ring[1], ring[2], ring[3], ring[4], ring[5]});
  const std::vector<uint8_t> whole = Frame();
  ClearFrame();
  const ScreenVertex centre = Corner(25.37f, 31.81f);
  for (int k = 0; k < 6; ++k) Draw({centre, ring[k], ring[(k + 1) % 6]});
  EXPECT_EQ(Frame(), whole);
  int covered = 0;
  for (uint8_t p : whole) {
    ASSERT_TRUE(p == 1 || p == kBackground);
    covered += p == 1;
  }
  EXPECT_GT(covered, 300);
}

TEST_F(RasterTest, BackFacesNeedATwoSidedMaterialAndAreDrawnReversed) {
  const ScreenVertex a = Corner(10.2f, 4.6f), b = Corner(33.7f, 30.1f), c = Corner(5.5f, 25.3f);
  Draw({a, c, b});  // clockwise on screen: a back face
  for (bool drawn : Drawn()) ASSERT_FALSE(drawn);

  material.flags |= kMaterialTwoSided;
  UseMaterial();
  Draw({a, c, b});
  const std::vector<uint8_t> back = Frame();
  ClearFrame();
  Draw({b, c, a});  // the reversed list, a front face
  EXPECT_EQ(Frame(), back);
  EXPECT_NE(Pixel(15, 20), kBackground);
}

TEST_F(RasterTest, DepthRuleKeepsNearerPixelsAndLetsTiesThrough) {
  struct Case {
    float w;
    uint16_t stored;
  };
  // 1/w x 268431360 >> 12; values from 1/w > 1 clamp at 65535 instead of
  // running out of 32 bits, and negative ones stay 0.
  const Case cases[] = {{1.0f, 65535}, {0.5f, 32767},    {0.25f, 16383},
                        {9.0f, 65535}, {4000.0f, 65535}, {-2.0f, 0}};
  for (const Case& c : cases) {
    ClearFrame();
    Draw({Corner(2, 2, c.w), Corner(12, 2, c.w), Corner(12, 12, c.w), Corner(2, 12, c.w)});
    EXPECT_EQ(Depth(5, 5), c.stored) << c.w;
    EXPECT_EQ(Pixel(5, 5), DarkenEntry(7, 3, 0)) << c.w;  // depth cleared to 0: always passes
  }

  // Nearest first: a very near polygon (1/w = 9, beyond 32 bits in the
  // original fixed point) keeps a farther one out.
  ClearFrame();
  Draw({Corner(2, 2, 9.0f), Corner(12, 2, 9.0f), Corner(12, 12, 9.0f), Corner(2, 12, 9.0f)});
  material.color = Grey(5);
  UseMaterial();
  Draw({Corner(2, 2, 0.5f), Corner(12, 2, 0.5f), Corner(12, 12, 0.5f), Corner(2, 12, 0.5f)});
  EXPECT_EQ(Pixel(5, 5), DarkenEntry(7, 3, 0));
  EXPECT_EQ(Depth(5, 5), 65535);

  // The same depth again passes and overwrites.
  ClearFrame();
  Draw({Corner(2, 2, 0.5f), Corner(12, 2, 0.5f), Corner(12, 12, 0.5f), Corner(2, 12, 0.5f)});
  material.color = Grey(6);
  UseMaterial();
  Draw({Corner(2, 2, 0.5f), Corner(12, 2, 0.5f), Corner(12, 12, 0.5f), Corner(2, 12, 0.5f)});
  EXPECT_EQ(Pixel(5, 5), DarkenEntry(7, 6, 0));
  // A farther one does not.
  material.color = Grey(2);
  UseMaterial();
  Draw({Corner(2, 2, 0.25f), Corner(12, 2, 0.25f), Corner(12, 12, 0.25f), Corner(2, 12, 0.25f)});
  EXPECT_EQ(Pixel(5, 5), DarkenEntry(7, 6, 0));
  EXPECT_EQ(Depth(5, 5), 32767);
}

// A face slanting away, its 1/w rising by about 980 depth steps a pixel
// from left to right: each pixel holds the depth of its centre, not of the
// point a pixel left of it where texels and shade are read.
TEST_F(RasterTest, DepthIsTakenAtEachPixelsCentre) {
  const float left = 2.0f, right = 42.0f, wLeft = 0.2f, wRight = 0.8f;
  Draw(
      {Corner(left, 2, wLeft), Corner(right, 2, wRight), Corner(right, 12, wRight), Corner(left, 12, wLeft)});
  const auto stepAt = [&](double screenX) {
    return (wLeft + (wRight - wLeft) * (screenX - left) / (right - left)) * 65535.0;
  };
  for (int x = 4; x < 40; x += 5) {
    const double centre = x + 0.5;
    EXPECT_NEAR(Depth(x, 6), stepAt(centre), 2.0) << "pixel " << x;
    ASSERT_GT(stepAt(centre) - stepAt(centre - 1.0), 900.0);
  }
}

// Two faces of a two-sided material at one depth step: the one turned
// towards the camera shows, drawn before or after the one seen from behind,
// which is taken a step farther. Nearer by more than that step, the face
// seen from behind shows.
TEST_F(RasterTest, AFaceSeenFromBehindGivesWayToOneInFrontAtTheSameDepthStep) {
  material.flags |= kMaterialTwoSided;
  // 1/w of the centre of depth step s.
  const auto wOfStep = [](int step) { return (float(step) + 0.5f) / 65535.0f; };
  const int frontStep = 32767;
  struct Case {
    int backStepsNearer;
    bool backFirst;
    bool backShows;
  };
  const Case cases[] = {{0, true, false}, {0, false, false}, {1, true, false},
                        {1, false, true}, {2, true, true},   {2, false, true}};
  const auto square = [&](int step, bool seenFromBehind) {
    const float w = wOfStep(step);
    if (seenFromBehind)
      Draw({Corner(2, 2, w), Corner(2, 12, w), Corner(12, 12, w), Corner(12, 2, w)});
    else
      Draw({Corner(2, 2, w), Corner(12, 2, w), Corner(12, 12, w), Corner(2, 12, w)});
  };
  for (const Case& c : cases) {
    ClearFrame();
    const int backStep = frontStep + c.backStepsNearer;
    for (int k = 0; k < 2; ++k) {
      const bool back = (k == 0) == c.backFirst;
      material.color = Grey(back ? 5 : 3);
      UseMaterial();
      square(back ? backStep : frontStep, back);
    }
    EXPECT_EQ(Pixel(5, 5), DarkenEntry(7, c.backShows ? 5 : 3, 0))
        << c.backStepsNearer << " steps nearer, drawn " << (c.backFirst ? "first" : "last");
  }
  // Alone, the face seen from behind holds its depth less one step.
  ClearFrame();
  square(frontStep, true);
  EXPECT_EQ(Depth(5, 5), frontStep - 1);
}

TEST_F(RasterTest, GouraudLevelsComeFromTheIntensity) {
  material.shadeColor = 2;
  UseMaterial();
  struct Case {
    float intensity;
    int level;
  };
  // I = intensity x 2048, level I >> 16; 256 and above overshoot to 0.
  const Case cases[] = {{255.0f, 7}, {256.0f, 0}, {300.0f, 0}, {100.0f, 3},
                        {31.9f, 0},  {32.0f, 1},  {-5.0f, 0}};
  for (const Case& c : cases) {
    ClearFrame();
    Draw({Corner(2, 2, 1, c.intensity), Corner(12, 2, 1, c.intensity), Corner(12, 12, 1, c.intensity),
          Corner(2, 12, 1, c.intensity)});
    EXPECT_EQ(Pixel(6, 6), DarkenEntry(c.level, 3, 0)) << c.intensity;
  }

  // A ramp from 0 at X = 0 to 256 at X = 64: the intensity of pixel x is
  // taken at setup x = x, that is (x - 0.5) x 4, so level k starts at
  // pixel 8k + 1; pixel 0 lies below 0 and takes level 0.
  ClearFrame();
  Draw({Corner(0, 0, 1, 0), Corner(64, 0, 1, 256), Corner(64, 4, 1, 256), Corner(0, 4, 1, 0)});
  for (int x = 0; x < kTargetWidth; ++x) {
    const int level = x == 0 ? 0 : (x - 1) / 8;
    ASSERT_EQ(Pixel(x, 1), DarkenEntry(level, 3, 0)) << x;
  }
}

TEST_F(RasterTest, DitheredGouraudTakesBOnOddOddPixels) {
  material.shadeColor = 2;
  material.flags |= kMaterialDithered;
  UseMaterial();
  Draw({Corner(0, 0, 1, 100), Corner(16, 0, 1, 100), Corner(16, 8, 1, 100), Corner(0, 8, 1, 100)});
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) {
      const int which = (x & 1) && (y & 1) ? 2 : 1;
      ASSERT_EQ(Pixel(x, y), DarkenEntry(3, 3, which)) << x << "," << y;
    }
  }
}

TEST_F(RasterTest, FlatAndTranslucentLevelsFollowTheShading) {
  struct Case {
    int shadeColor;
    uint32_t flags;
    int faceLevel;
    uint8_t expected;
  };
  const Case cases[] = {
      {0, 0, 2, DarkenEntry(7, 3, 0)},               // unlit: base level 7
      {0, kMaterialSelfLit, 2, LightenEntry(0, 3)},  // self-lit: base level 0 of the lighten table
      {1, 0, 2, DarkenEntry(2, 3, 0)},               // flat: the face's level
      {1, kMaterialSelfLit, 5, LightenEntry(5, 3)},
      {1, kMaterialDithered, 4, DarkenEntry(4, 3, 0)},  // flat fillers never dither
  };
  for (const Case& c : cases) {
    ClearFrame();
    material.shadeColor = c.shadeColor;
    material.flags = c.flags;
    UseMaterial();
    raster.SetFlatLevel(c.faceLevel);
    Draw({Corner(2, 2), Corner(12, 2), Corner(12, 12), Corner(2, 12)});
    EXPECT_EQ(Pixel(5, 5), c.expected) << c.shadeColor << " " << c.flags;
  }

  // Translucent: blend[destination x 256 + plain colour], with level 0 for
  // a Gouraud material and depth written too.
  SetBlend([](int d, int s) { return (d * 7 + s) & 0xFF; });
  material.flags = 0;
  material.SetBlend(1, 1);
  const struct {
    int shadeColor;
    int level;
  } translucent[] = {{2, 0}, {1, 4}, {0, 7}};
  for (const auto& t : translucent) {
    ClearFrame();
    material.shadeColor = t.shadeColor;
    UseMaterial();
    ASSERT_TRUE(raster.translucent);
    raster.SetFlatLevel(4);
    Draw({Corner(2, 2, 0.5f, 200), Corner(12, 2, 0.5f, 200), Corner(12, 12, 0.5f, 200),
          Corner(2, 12, 0.5f, 200)});
    EXPECT_EQ(Pixel(5, 5), (kBackground * 7 + DarkenEntry(t.level, 3, 0)) & 0xFF) << t.shadeColor;
    EXPECT_EQ(Depth(5, 5), 32767);
  }
}

TEST_F(RasterTest, MaterialSettingsAndTheSameMaterialAgain) {
  // Translucency is the blend pair alone, not the needs-blending flag.
  material.SetShadeAlpha(1);
  UseMaterial();
  EXPECT_FALSE(raster.translucent);
  material.SetBlend(4, 0);
  UseMaterial();
  EXPECT_TRUE(raster.translucent);
  EXPECT_FALSE(material.NeedsBlending());

  material.color = Grey(9);
  raster.SetMaterial(&material);  // the material in use: nothing recomputed
  EXPECT_EQ(raster.colorIndex, 3);
  UseMaterial();
  EXPECT_EQ(raster.colorIndex, 9);

  raster.SetMaterial(nullptr);
  EXPECT_EQ(raster.material, SoftDefaultMaterial());
  EXPECT_EQ(raster.shadeColor, 2);
  EXPECT_FALSE(raster.translucent);
  EXPECT_FALSE(raster.textured);
  EXPECT_EQ(raster.baseLevel, 7);
  EXPECT_EQ(raster.shadeTable, tables->DarkenTable());
}

class RasterTextureTest : public RasterTest {
 protected:
  // A square texture of pixel type 8 whose level-0 texel (u, v) is
  // value(u, v).
  std::unique_ptr<TTexture> MakeTexture(int side, uint32_t flags, const std::function<int(int, int)>& value) {
    auto texture = std::make_unique<TTexture>("test", side, side, plat::kPixelPalette8, flags);
    for (int v = 0; v < side; ++v) {
      for (int u = 0; u < side; ++u) texture->Pixels()[v * side + u] = static_cast<uint8_t>(value(u, v));
    }
    return texture;
  }
};

TEST_F(RasterTextureTest, FlatTexturedDrawsTheTexelsAsTheyAre) {
  auto texture = MakeTexture(8, 0, [](int u, int v) { return 10 * v + u; });
  material.texture = texture.get();
  material.shadeColor = 1;
  UseMaterial();
  ASSERT_TRUE(raster.textured);
  Draw({TexCorner(0, 0, 0, 0), TexCorner(8, 0, 1, 0), TexCorner(8, 8, 1, 1), TexCorner(0, 8, 0, 1)});
  // u at pixel x is taken at setup x = x, i.e. (x - 0.5) x 255/8 (in 1/255
  // of the texture), and texel u = (that x 65536) >> 21: trunc((x - 0.5) x
  // 255/256). Pixel 0 lies left of the edge (setup x = 0.5), so it alone is
  // read just inside it, at 0.5 + 1/16, not from the last column.
  // Rows are taken at their centres: texel v = trunc((y + 0.5) x 255/256).
  const int columns[8] = {0, 0, 1, 2, 3, 4, 5, 6};
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) ASSERT_EQ(Pixel(x, y), 10 * y + columns[x]) << x << "," << y;
  }
}

TEST_F(RasterTextureTest, PerspectiveIsExactEverySixteenPixelsAndLinearBetween) {
  auto texture = MakeTexture(256, 0, [](int u, int) { return u; });
  material.texture = texture.get();
  material.shadeColor = 0;
  UseMaterial();
  // 1/w falls from 1 to 0.25 across 32 pixels; u from 0 to 1.
  Draw({TexCorner(0, 0, 0, 0, 1.0f), TexCorner(32, 0, 1, 0, 0.25f), TexCorner(32, 2, 1, 1, 0.25f),
        TexCorner(0, 2, 0, 1, 1.0f)});
  // At setup x = x: 1/w = 1 - (x - 0.5) x 0.75/32 and U = (x - 0.5) x
  // 63.75/32. x = 0 lies left of the edge at 0.5: the first pixel alone is
  // read at 0.5 + 1/16, u = 0.12 (x = 0 would give -0.98, texel 255);
  // x = 16: u = 48.50; x = 32 (after the span): u = 239.78. Between, u runs
  // linearly from x = 0: x = 8 gives 23.76 (perspective would be 18.13),
  // x = 24 gives 144.14 (104.2).
  EXPECT_EQ(Pixel(0, 0), 0);
  EXPECT_EQ(Pixel(8, 0), 23);
  EXPECT_EQ(Pixel(16, 0), 48);
  EXPECT_EQ(Pixel(24, 0), 144);
  EXPECT_EQ(Pixel(31, 1), 227);
}

TEST_F(RasterTextureTest, MipLevelFollowsTheTexelToPixelRatio) {
  // 16 x 16 with mipmaps: levels 0 to 4 follow each other; level l's texels
  // all hold 100 + l.
  auto texture = std::make_unique<TTexture>("mip", 16, 16, plat::kPixelPalette8, kTextureMipmaps);
  ASSERT_EQ(texture->PixelCount(), 341);
  int offset = 0;
  for (int level = 0, side = 16; side >= 1; ++level, side /= 2) {
    std::memset(texture->Pixels() + offset, 100 + level, static_cast<size_t>(side) * side);
    offset += side * side;
  }
  material.texture = texture.get();
  material.shadeColor = 1;
  UseMaterial();
  struct Case {
    float size;
    int level;
  };
  // f = screen area / texel area = size^2 / 256; the level is the
  // smallest L with f x 4^L >= 1 (0 when f >= 1), at most 3 (the exponent
  // less one): 400/256 -> 0; 144/256 -> 1; 36/256 -> 2; 9/256 -> 3;
  // 1/256 -> still 3.
  const Case cases[] = {{20, 0}, {12, 1}, {6, 2}, {3, 3}, {1, 3}};
  for (const Case& c : cases) {
    ClearFrame();
    Draw({TexCorner(1, 1, 0, 0), TexCorner(1 + c.size, 1, 1, 0), TexCorner(1 + c.size, 1 + c.size, 1, 1),
          TexCorner(1, 1 + c.size, 0, 1)});
    EXPECT_EQ(raster.mipLevel, c.level) << c.size;
    EXPECT_EQ(Pixel(1, 1), 100 + c.level) << c.size;
  }

  // Without the mipmap flag the texture is drawn from level 0 at any size.
  texture->flags = 0;
  ClearFrame();
  Draw({TexCorner(1, 1, 0, 0), TexCorner(3, 1, 1, 0), TexCorner(3, 3, 1, 1), TexCorner(1, 3, 0, 1)});
  EXPECT_EQ(raster.mipLevel, 0);
  EXPECT_EQ(Pixel(1, 1), 100);
}

TEST_F(RasterTextureTest, AMipFlagWithoutLevelsStaysOnLevelZero) {
  auto texture = MakeTexture(16, 0, [](int, int) { return 42; });
  texture->flags = kTextureMipmaps;  // claims levels its pixels do not have
  material.texture = texture.get();
  UseMaterial();
  Draw({TexCorner(1, 1, 0, 0), TexCorner(3, 1, 1, 0), TexCorner(3, 3, 1, 1), TexCorner(1, 3, 0, 1)});
  EXPECT_EQ(raster.mipLevel, 0);
  EXPECT_EQ(Pixel(1, 1), 42);
}

TEST_F(RasterTextureTest, ShadedAndTranslucentTexels) {
  auto texture = MakeTexture(8, 0, [](int u, int) { return u; });
  material.texture = texture.get();
  material.shadeColor = 2;
  UseMaterial();
  Draw({TexCorner(0, 0, 0, 0), TexCorner(8, 0, 1, 0), TexCorner(8, 8, 1, 1), TexCorner(0, 8, 0, 1)});
  // Gouraud textured: shade[(level x 256 + texel) x 3], intensity 0 here.
  EXPECT_EQ(Pixel(3, 3), DarkenEntry(0, 2, 0));

  SetBlend([](int d, int s) { return (d + 3 * s) & 0xFF; });
  material.SetBlend(4, 5);
  UseMaterial();
  ClearFrame();
  Draw({TexCorner(0, 0, 0, 0), TexCorner(8, 0, 1, 0), TexCorner(8, 8, 1, 1), TexCorner(0, 8, 0, 1)});
  EXPECT_EQ(Pixel(3, 3), (kBackground + 3 * 2) & 0xFF);
}

TEST_F(RasterTest, LowQualityDrawsEvenRowsInPairsAndDoublesRowsAtTheEnd) {
  raster.lowQuality = true;
  material.shadeColor = 2;
  UseMaterial();
  raster.BeginFrame();
  // Rows 10 to 14 (end row 15); columns 3 to 8 become pairs from 2 to 7.
  // Intensity rises along x, so each pair shows its even pixel's level.
  Draw({Corner(3, 10, 1, 0), Corner(9, 10, 1, 192), Corner(9, 15, 1, 192), Corner(3, 15, 1, 0)});
  EXPECT_EQ(raster.lowQualityFirstRow, 10);
  EXPECT_EQ(raster.lowQualityEndRow, 15);
  for (int y : {11, 13, 15}) {
    for (int x = 0; x < kTargetWidth; ++x) ASSERT_EQ(Pixel(x, y), kBackground) << x << "," << y;
  }
  for (int y : {10, 12, 14}) {
    EXPECT_EQ(Pixel(1, y), kBackground);
    EXPECT_EQ(Pixel(8, y), kBackground);
    for (int x = 2; x < 8; x += 2) {
      EXPECT_NE(Pixel(x, y), kBackground);
      EXPECT_EQ(Pixel(x + 1, y), Pixel(x, y)) << x << "," << y;
      EXPECT_EQ(Depth(x, y), 65535);
      EXPECT_EQ(Depth(x + 1, y), 0);  // only the even pixel's depth is written
    }
  }
  // Intensity at setup x = 2 is (2 - 3.5) x 32 < 0 -> level 0; at x = 6,
  // (6 - 3.5) x 32 = 80 -> level 2.
  EXPECT_EQ(Pixel(2, 10), DarkenEntry(0, 3, 0));
  EXPECT_EQ(Pixel(6, 10), DarkenEntry(2, 3, 0));

  const int viewport[4] = {0, 0, kTargetWidth, kTargetHeight};
  raster.EndFrame(viewport);
  for (int y : {10, 12, 14}) {
    for (int x = 0; x < kTargetWidth; ++x) ASSERT_EQ(Pixel(x, y + 1), Pixel(x, y)) << x << "," << y;
  }
  EXPECT_EQ(Pixel(4, 16), kBackground);
}

TEST_F(RasterTest, LowQualityRowRangeAndViewportColumns) {
  raster.lowQuality = true;
  raster.BeginFrame();
  Draw({Corner(3, 21, 1), Corner(9, 21, 1), Corner(9, 26, 1), Corner(3, 26, 1)});  // rows 21..25
  Draw({Corner(30, 7, 1), Corner(40, 7, 1), Corner(40, 9, 1), Corner(30, 9, 1)});  // rows 7..8
  EXPECT_EQ(raster.lowQualityFirstRow, 6);                                         // rounded down to even
  EXPECT_EQ(raster.lowQualityEndRow, 26);
  // Only the viewport's columns are copied.
  const int viewport[4] = {0, 0, 36, kTargetHeight};
  raster.EndFrame(viewport);
  EXPECT_EQ(Pixel(32, 9), Pixel(32, 8));
  EXPECT_NE(Pixel(32, 8), kBackground);
  EXPECT_EQ(Pixel(38, 9), kBackground);
  EXPECT_NE(Pixel(38, 8), kBackground);
  EXPECT_EQ(Pixel(4, 23), Pixel(4, 22));
  EXPECT_EQ(Pixel(4, 21), kBackground);  // odd first row of the polygon: skipped, and not a copy target

  // A new frame forgets the range: nothing is copied.
  raster.BeginFrame();
  std::memset(image->Pixels() + 30 * kTargetWidth, 9, kTargetWidth);
  raster.EndFrame(viewport);
  EXPECT_EQ(Pixel(4, 31), kBackground);
}

TEST_F(RasterTest, LowQualityDitherTakesA_AndTranslucentTexturesStayFull) {
  raster.lowQuality = true;
  material.shadeColor = 2;
  material.flags = kMaterialDithered;
  UseMaterial();
  Draw({Corner(0, 0, 1, 100), Corner(8, 0, 1, 100), Corner(8, 8, 1, 100), Corner(0, 8, 1, 100)});
  for (int y = 0; y < 8; y += 2) {
    for (int x = 0; x < 8; ++x) ASSERT_EQ(Pixel(x, y), DarkenEntry(3, 3, 1)) << x << "," << y;
  }

  ClearFrame();
  raster.BeginFrame();
  TTexture texture("t", 4, 4, plat::kPixelPalette8, 0);
  std::memset(texture.Pixels(), 7, 16);
  material.texture = &texture;
  material.flags = 0;
  material.SetBlend(4, 5);
  UseMaterial();
  Draw({TexCorner(0, 0, 0, 0), TexCorner(8, 0, 1, 0), TexCorner(8, 8, 1, 1), TexCorner(0, 8, 0, 1)});
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) ASSERT_EQ(Pixel(x, y), 1) << x << "," << y;
  }
  EXPECT_EQ(raster.lowQualityEndRow, -999999999);
}

TEST_F(RasterTest, PolygonsReachingPastTheBufferAreCut) {
  material.SetBlend(4, 5);
  UseMaterial();
  Draw({Corner(-500, -300), Corner(5000, -300), Corner(5000, 4000), Corner(-500, 4000)});
  for (int y = 0; y < kTargetHeight; ++y) {
    for (int x = 0; x < kTargetWidth; ++x) ASSERT_EQ(Pixel(x, y), 1) << x << "," << y;
  }
  raster.lowQuality = true;
  raster.BeginFrame();
  Draw({Corner(-500, -300), Corner(5000, -300), Corner(5000, 4000), Corner(-500, 4000)});
  const int viewport[4] = {-10, -10, 1000, 1000};
  raster.EndFrame(viewport);
  EXPECT_EQ(Pixel(kTargetWidth - 1, kTargetHeight - 1), 2);
}

TEST_F(RasterTest, EdgesFromFarAboveTheBufferSaturate) {
  // The left edge starts a billion rows above the buffer with a slope far
  // beyond 16.16: stepping it down to row 0 must not overflow, and it lies
  // far to the left of every row of the buffer. The right edge is x = 20.
  Draw({Corner(20, -1e9f), Corner(20, 1e9f), Corner(-3e20f, 1e9f)});
  for (int y = 0; y < kTargetHeight; ++y) {
    for (int x = 0; x < kTargetWidth; ++x)
      ASSERT_EQ(Pixel(x, y), x < 20 ? DarkenEntry(7, 3, 0) : kBackground) << x << "," << y;
  }
}

TEST_F(RasterTest, LinesAreHorizontalOrVerticalAndStayInsideTheViewport) {
  const int full[4] = {0, 0, kTargetWidth, kTargetHeight};
  const uint8_t colour = raster.colorIndex;
  auto line = [&](float x0, float y0, float x1, float y1, const int* viewport) {
    raster.DrawLine(Corner(x0, y0), Corner(x1, y1), viewport);
  };
  line(5, 3, 5, 9, full);
  for (int y = 0; y < kTargetHeight; ++y)
    EXPECT_EQ(Pixel(5, y), y >= 3 && y <= 9 ? colour : kBackground) << y;
  line(5.7f, 3, 5.2f, 9, full);  // not exactly vertical: nothing
  EXPECT_EQ(Pixel(6, 4), kBackground);
  line(12.9f, 20.4f, 7.2f, 20.4f, full);  // columns 7 to 12 of row 20
  for (int x = 0; x < kTargetWidth; ++x)
    EXPECT_EQ(Pixel(x, 20), x >= 7 && x <= 12 ? colour : kBackground) << x;
  EXPECT_EQ(Depth(8, 20), 0);  // no depth

  // On the right or bottom bound of the viewport: outside, nothing drawn
  // (ASan would see a write past the buffer).
  ClearFrame();
  line(kTargetWidth, 0, kTargetWidth, kTargetHeight, full);
  line(0, kTargetHeight, kTargetWidth, kTargetHeight, full);
  for (bool drawn : Drawn()) ASSERT_FALSE(drawn);
  line(0, kTargetHeight - 1, kTargetWidth, kTargetHeight - 1, full);
  for (int x = 0; x < kTargetWidth; ++x) ASSERT_EQ(Pixel(x, kTargetHeight - 1), colour);

  // A smaller viewport cuts lines at its sides.
  ClearFrame();
  const int small[4] = {10, 10, 20, 15};
  line(0, 12, 60, 12, small);
  line(15, 0, 15, 40, small);
  for (int x = 0; x < kTargetWidth; ++x)
    EXPECT_EQ(Pixel(x, 12), x >= 10 && x < 30 ? colour : kBackground) << x;
  for (int y = 0; y < kTargetHeight; ++y)
    EXPECT_EQ(Pixel(15, y), y >= 10 && y < 25 ? colour : kBackground) << y;
}

TEST_F(RasterTest, ClearDepthStaysInsideTheBuffer) {
  Draw(
      {Corner(0, 0), Corner(kTargetWidth, 0), Corner(kTargetWidth, kTargetHeight), Corner(0, kTargetHeight)});
  const int rect[4] = {60, 40, 100, 100};
  raster.ClearDepth(rect);
  // Exactly columns 60 to 63 of rows 40 to 47 are cleared: a row cut at the
  // buffer's right edge does not run on into the start of the next row.
  for (int y = 0; y < kTargetHeight; ++y) {
    for (int x = 0; x < kTargetWidth; ++x) {
      const bool cleared = x >= 60 && y >= 40;
      ASSERT_EQ(Depth(x, y), cleared ? 0 : 65535) << x << "," << y;
    }
  }
  // A rectangle left of and above the buffer clears only its part inside.
  const int before[4] = {-10, -5, 12, 7};
  raster.ClearDepth(before);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) EXPECT_EQ(Depth(x, y), x < 2 && y < 2 ? 0 : 65535) << x << "," << y;
  }
}

}  // namespace
