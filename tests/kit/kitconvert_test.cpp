#include "platform/kit/kitconvert.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "kit/allocation_probe.h"
#include "kit/kit_fixture.h"

namespace {

using kittest::SetEntry;
using kittest::SharedPaletteScope;

// A shared palette with a few known entries; the rest stay black (0, 0, 0),
// the same as entry 0, so that they never win over it.
std::vector<std::uint8_t> TestPalette() {
  std::vector<std::uint8_t> palette(768, 0);
  SetEntry(palette.data(), 1, 255, 255, 255);
  SetEntry(palette.data(), 2, 200, 0, 0);
  SetEntry(palette.data(), 3, 0, 200, 0);
  SetEntry(palette.data(), 4, 0, 0, 200);
  SetEntry(palette.data(), 5, 100, 100, 100);
  SetEntry(palette.data(), 6, 100, 100, 100);  // a duplicate: entry 5 wins
  SetEntry(palette.data(), 7, 128, 128, 0);
  return palette;
}

TKitImage OnePixel24(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  TKitImage image(1, 1, 24);
  image.Pixels()[0] = b;
  image.Pixels()[1] = g;
  image.Pixels()[2] = r;
  return image;
}

// Hand-computed nearest entries by squared RGB distance.
TEST(KitConvert, ToSharedPalettePicksTheNearestEntry) {
  auto palette = TestPalette();
  SharedPaletteScope scope(palette.data());
  struct Case {
    std::uint8_t r, g, b;
    int index;
  };
  const Case cases[] = {
      {0, 0, 0, 0},        // exact black: entry 0, not a later black
      {255, 255, 255, 1},  // exact white
      {250, 240, 230, 1},  // white at 875; grey is 63,800 away
      {180, 30, 20, 2},    // red at 1,700
      {90, 110, 95, 5},    // grey, d = 100 + 100 + 25; duplicate 6 loses the tie
      {130, 120, 10, 7},   // olive: 4 + 64 + 100
      {64, 64, 50, 5},     // grey 36^2*2 + 50^2 = 5,092 beats black at 10,692
      {40, 30, 30, 0},     // black at 3,400 beats grey at 13,400
      {100, 150, 50, 7},   // olive at 3,768 beats grey at 5,000 and green at 15,000
  };
  for (const Case& c : cases) {
    TKitImage image = OnePixel24(c.r, c.g, c.b);
    ASSERT_TRUE(image.Convert(11));
    EXPECT_EQ(image.PixelType(), 11);
    EXPECT_EQ(image.BytesPerPixel(), 1);
    EXPECT_EQ(image.Pixels()[0], c.index) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    EXPECT_EQ(image.Palette()[3], 255);  // keeps a copy of the shared palette
  }
}

TEST(KitConvert, ToSharedPaletteNeedsAPalette) {
  plat::SetKitPaletteSource({});
  TKitImage image = OnePixel24(1, 2, 3);
  EXPECT_FALSE(image.Convert(11));
  EXPECT_EQ(image.PixelType(), 24);
  EXPECT_EQ(image.Pixels()[2], 1);
}

// Mode 0 maps a flat mid grey to one entry everywhere; error diffusion on a
// black and white palette mixes the two in about equal parts.
TEST(KitConvert, RemapModeDecidesBetweenNearestAndDiffusion) {
  std::vector<std::uint8_t> palette(768, 0);
  SetEntry(palette.data(), 1, 255, 255, 255);
  for (int k = 2; k < 256; ++k) SetEntry(palette.data(), k, 255, 255, 255);
  TKitImage flat(16, 16, 24);
  for (std::size_t i = 0; i < flat.PixelBytes(); ++i) flat.Pixels()[i] = 127;

  {
    SharedPaletteScope scope(palette.data(), plat::kRemapNearest);
    TKitImage image(flat);
    ASSERT_TRUE(image.Convert(11));
    for (int i = 0; i < 256; ++i) ASSERT_EQ(image.Pixels()[i], 0);
  }
  {
    SharedPaletteScope scope(palette.data(), plat::kRemapDiffuse);
    TKitImage image(flat);
    ASSERT_TRUE(image.Convert(11));
    int white = 0;
    for (int i = 0; i < 256; ++i) {
      ASSERT_TRUE(image.Pixels()[i] == 0 || image.Pixels()[i] == 1) << i;
      white += image.Pixels()[i] == 1;
    }
    EXPECT_GE(white, 110);
    EXPECT_LE(white, 146);
    // Diffusion is deterministic.
    TKitImage again(flat);
    ASSERT_TRUE(again.Convert(11));
    for (int i = 0; i < 256; ++i) ASSERT_EQ(again.Pixels()[i], image.Pixels()[i]);
  }
}

// A 4x4 texture with its 2x2 and 1x1 mip levels behind level 0: all 21
// pixels are converted.
TEST(KitConvert, ConvertsMipLevelsToo) {
  auto palette = TestPalette();
  for (int mode : {plat::kRemapNearest, plat::kRemapDiffuse}) {
    SharedPaletteScope scope(palette.data(), mode);
    TKitImage image(4, 4, 32);
    std::vector<std::uint8_t> buffer(21 * 4, 0);
    for (int i = 0; i < 21; ++i) {
      std::uint8_t* p = buffer.data() + i * 4;
      if (i < 16) {  // level 0: red
        p[2] = 200;
      } else if (i < 20) {  // level 1: green
        p[1] = 200;
      } else {  // level 2: blue
        p[0] = 200;
      }
      p[3] = 255;
    }
    ASSERT_TRUE(image.SetPixelBuffer(std::move(buffer), 21));
    ASSERT_TRUE(image.Convert(11));
    ASSERT_EQ(image.PixelCount(), 21);
    for (int i = 0; i < 21; ++i) EXPECT_EQ(image.Pixels()[i], i < 16 ? 2 : i < 20 ? 3 : 4) << i;
    // And back to a true-colour type, every level again.
    ASSERT_TRUE(image.Convert(16));
    EXPECT_EQ(image.PixelBytes(), 42u);
    EXPECT_EQ(image.Pixels()[40] | (image.Pixels()[41] << 8), 24);  // blue 200 -> 24 of 31
  }
}

TEST(KitConvert, KitLevelsFollowTheMipChain) {
  auto levels = plat::KitLevels(4, 4, 21);
  ASSERT_EQ(levels.size(), 3u);
  EXPECT_EQ(levels[1].width, 2);
  EXPECT_EQ(levels[2].width, 1);
  levels = plat::KitLevels(8, 2, 16 + 4 + 2 + 1);
  ASSERT_EQ(levels.size(), 4u);
  EXPECT_EQ(levels[1].width, 4);
  EXPECT_EQ(levels[1].height, 1);
  EXPECT_EQ(levels[2].width, 2);
  EXPECT_EQ(levels[3].width, 1);
  levels = plat::KitLevels(4, 4, 19);  // not a chain: the rest is one row
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[1].width, 3);
  EXPECT_EQ(levels[1].height, 1);
  EXPECT_EQ(plat::KitLevels(3, 5, 15).size(), 1u);
}

TEST(KitConvert, TrueColourToRgb565AndBackStaysWithinOneLevel) {
  TKitImage image = kittest::Gradient24(37, 11);
  TKitImage original(image);
  ASSERT_TRUE(image.Convert(16));
  EXPECT_EQ(image.BytesPerPixel(), 2);
  EXPECT_EQ(image.Pitch(), 74);
  ASSERT_TRUE(image.Convert(24));
  for (std::size_t i = 0; i < image.PixelBytes(); ++i) {
    int limit = (i % 3 == 1) ? 2 : 4;  // green has 6 bits, red and blue 5
    ASSERT_LE(std::abs(image.Pixels()[i] - original.Pixels()[i]), limit) << i;
  }
  // A second trip changes nothing: the 565 values come back exactly.
  TKitImage twice(image);
  ASSERT_TRUE(twice.Convert(16));
  ASSERT_TRUE(twice.Convert(24));
  for (std::size_t i = 0; i < image.PixelBytes(); ++i) ASSERT_EQ(twice.Pixels()[i], image.Pixels()[i]);
}

TEST(KitConvert, PaletteToTrueColourAndBackIsExact) {
  TKitImage image(7, 5, 8);
  for (int k = 0; k < 256; ++k) {
    SetEntry(image.Palette(), k, static_cast<std::uint8_t>(k * 3), static_cast<std::uint8_t>(255 - k),
             static_cast<std::uint8_t>(k * 7));
  }
  for (int i = 0; i < 35; ++i) image.Pixels()[i] = static_cast<std::uint8_t>(i * 7 + 3);
  TKitImage original(image);
  for (int through : {24, 32}) {
    TKitImage copy(original);
    ASSERT_TRUE(copy.Convert(through));
    ASSERT_TRUE(copy.Convert(8));
    for (int i = 0; i < 35; ++i) EXPECT_EQ(copy.Pixels()[i], original.Pixels()[i]) << i;
    for (int i = 0; i < 768; ++i) ASSERT_EQ(copy.Palette()[i], original.Palette()[i]);
  }
}

TEST(KitConvert, GreyPictureToPaletteIndexesByGreyLevel) {
  TKitImage image(3, 1, 24);
  const std::uint8_t greys[] = {0, 130, 255};
  for (int x = 0; x < 3; ++x) {
    for (int k = 0; k < 3; ++k) image.PixelAt(x, 0)[k] = greys[x];
  }
  ASSERT_TRUE(image.Convert(8));
  for (int x = 0; x < 3; ++x) EXPECT_EQ(image.Pixels()[x], greys[x]);
  EXPECT_EQ(image.Palette()[130 * 3 + 1], 130);

  TKitImage grey(2, 1, 9);
  grey.Pixels()[0] = 17;
  grey.Pixels()[1] = 201;
  ASSERT_TRUE(grey.Convert(8));
  EXPECT_EQ(grey.Pixels()[0], 17);
  EXPECT_EQ(grey.Pixels()[1], 201);
  EXPECT_EQ(grey.Palette()[201 * 3 + 2], 201);
}

TEST(KitConvert, IndexTypesKeepTheirIndicesAsType8) {
  auto palette = TestPalette();
  SharedPaletteScope scope(palette.data());
  TKitImage shared(2, 1, 11);
  shared.Pixels()[0] = 2;
  shared.Pixels()[1] = 7;
  ASSERT_TRUE(shared.Convert(8));
  EXPECT_EQ(shared.Pixels()[0], 2);
  EXPECT_EQ(shared.Pixels()[1], 7);
  EXPECT_EQ(shared.Palette()[6], 200);

  TKitImage packed(1, 1, 10);
  packed.Pixels()[0] = 0xE3;
  ASSERT_TRUE(packed.Convert(8));
  EXPECT_EQ(packed.Pixels()[0], 0xE3);
  EXPECT_EQ(packed.Palette()[0xE3 * 3], 255);
  EXPECT_EQ(packed.Palette()[0xE3 * 3 + 1], 0);
  EXPECT_EQ(packed.Palette()[0xE3 * 3 + 2], 255);
}

// More than 256 colours go through the quantiser: every colour maps to a
// palette entry near it.
TEST(KitConvert, ManyColoursAreQuantised) {
  TKitImage image = kittest::Gradient24(64, 48);
  TKitImage original(image);
  ASSERT_TRUE(image.Convert(8));
  std::set<int> used(image.Pixels(), image.Pixels() + image.PixelBytes());
  EXPECT_GT(used.size(), 200u);
  long total = 0;
  for (int i = 0; i < 64 * 48; ++i) {
    const std::uint8_t* entry = image.Palette() + image.Pixels()[i] * 3;
    const std::uint8_t* bgr = original.Pixels() + i * 3;
    total += std::abs(entry[0] - bgr[2]) + std::abs(entry[1] - bgr[1]) + std::abs(entry[2] - bgr[0]);
  }
  EXPECT_LT(total / (64 * 48), 40);  // mean error per pixel, over three channels
}

TEST(KitConvert, AlphaIsKeptOrFilled) {
  TKitImage image(1, 1, 32);
  image.Pixels()[3] = 0;
  TKitImage to17(image);
  ASSERT_TRUE(to17.Convert(17));
  EXPECT_EQ(to17.Pixels()[1] >> 4, 0);
  ASSERT_TRUE(image.Convert(24));
  ASSERT_TRUE(image.Convert(15));
  EXPECT_EQ(image.Pixels()[1] >> 7, 1);  // opaque after passing through type 24
}

TEST(KitConvert, RefusesUnknownTypesAndEmptyImages) {
  TKitImage image(2, 2, 24);
  EXPECT_FALSE(image.Convert(12));
  EXPECT_FALSE(image.Convert(0));
  EXPECT_EQ(image.PixelType(), 24);
  TKitImage empty;
  EXPECT_FALSE(empty.Convert(24));
  EXPECT_TRUE(image.Convert(24));
}

// Every pair of types converts, and a grey picture comes back grey.
TEST(KitConvert, EveryPairOfTypesConverts) {
  std::vector<std::uint8_t> palette(768);
  for (int k = 0; k < 256; ++k) SetEntry(palette.data(), k, k, k, k);
  SharedPaletteScope scope(palette.data());
  const int types[] = {8, 9, 10, 11, 14, 15, 16, 17, 24, 32};
  for (int from : types) {
    for (int to : types) {
      TKitImage image(3, 2, 9);
      for (int i = 0; i < 6; ++i) image.Pixels()[i] = static_cast<std::uint8_t>(i * 51);
      ASSERT_TRUE(image.Convert(from));
      ASSERT_TRUE(image.Convert(to)) << from << " -> " << to;
      EXPECT_EQ(image.PixelType(), to);
      EXPECT_EQ(image.PixelBytes(), 6u * plat::KitBytesPerPixel(to));
      ASSERT_TRUE(image.Convert(9));
      int tolerance = (from == 10 || to == 10) ? 40 : (from == 17 || to == 17) ? 9 : 5;
      for (int i = 0; i < 6; ++i) {
        EXPECT_LE(std::abs(image.Pixels()[i] - i * 51), tolerance) << from << " -> " << to << " @" << i;
      }
    }
  }
}

// A quarter of a million distinct colours: what the conversion remembers of
// its nearest-colour answers must not grow with the number of colours.
TEST(KitConvert, ManyDistinctColoursNeedBoundedMemory) {
  std::vector<std::uint8_t> palette(768);
  for (int k = 0; k < 256; ++k) SetEntry(palette.data(), k, k, k, k);
  TKitImage image(512, 512, 24);
  for (int i = 0; i < 512 * 512; ++i) {
    image.Pixels()[i * 3] = static_cast<std::uint8_t>(i);
    image.Pixels()[i * 3 + 1] = static_cast<std::uint8_t>(i >> 8);
    image.Pixels()[i * 3 + 2] = static_cast<std::uint8_t>(i >> 16);
  }
  for (int mode : {plat::kRemapNearest, plat::kRemapDiffuse}) {
    SharedPaletteScope scope(palette.data(), mode);
    TKitImage copy(image);
    kittest::AllocationProbe probe;
    ASSERT_TRUE(copy.Convert(11));
    // The colours read (1 MiB), the new pixels (256 KiB) and at most 64 Ki
    // remembered answers; remembering every colour took over 8 MiB.
    EXPECT_LT(probe.Peak(), std::size_t{5} << 20) << "mode " << mode;
  }
}

}  // namespace
