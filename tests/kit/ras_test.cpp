/*
 * Tests the RAS reader on 8-bit mapped and grey pictures and on 24 and 32-bit colour in both
 * channel orders, raw and run-length encoded. It also checks a hand-built 1-bit picture, truncated
 * files, and headers from RasHeader that each have one broken field.
 */
#include <gtest/gtest.h>

#include "kit/kit_writers.h"
#include "platform/kit/kitreaders.h"

namespace {

using kitwrite::Bytes;
using kitwrite::Picture;
using kitwrite::RasOptions;

Picture RasRuns() {
  // Runs, a lone 0x80, a pair of 0x80 and a long run of 0x80.
  Bytes indices(3 * 300, 9);
  indices[5] = 0x80;
  indices[7] = indices[8] = 0x80;
  for (int i = 20; i < 290; ++i) indices[i] = 0x80;
  // Varied values over the last 500 indices leave stretches without runs.
  for (int i = 400; i < 900; ++i) indices[i] = std::uint8_t(i % 7);
  return kitwrite::Indexed(300, 3, indices);
}

TEST(RasReader, LoadsEveryDepthRawAndEncoded) {
  struct Case {
    const char* name;
    Picture picture;
    RasOptions options;
  };
  RasOptions depth24;
  depth24.depth = 24;
  RasOptions depth32;
  depth32.depth = 32;
  RasOptions rgb;
  rgb.depth = 24;
  rgb.rgbOrder = true;
  RasOptions rgb32 = rgb;
  rgb32.depth = 32;
  const Case cases[] = {
      {"8-bit with a map", kitwrite::Indexed3x2(), RasOptions{}},
      {"8-bit with runs", RasRuns(), RasOptions{}},
      {"8-bit grey", kitwrite::Colour(3, 2, plat::kPixelGrey9), RasOptions{}},
      {"24-bit", kitwrite::Colour(3, 2, plat::kPixelBgr24), depth24},
      {"32-bit", kitwrite::Colour(3, 2, plat::kPixelBgr24), depth32},
      {"24-bit RGB", kitwrite::Colour(3, 2, plat::kPixelBgr24), rgb},
      {"32-bit RGB", kitwrite::Colour(5, 3, plat::kPixelBgr24), rgb32},
  };
  for (const Case& c : cases)
    for (bool rle : {false, true}) {
      if (rle && c.options.rgbOrder) continue;  // the encoded type has the standard order
      RasOptions o = c.options;
      o.rle = rle;
      TKitImage image;
      EXPECT_TRUE(kitwrite::Read(plat::ReadRas, kitwrite::Ras(c.picture, o), image)) << c.name;
      EXPECT_TRUE(kitwrite::SameAs(image, c.picture)) << c.name << " rle " << rle;
    }
}

TEST(RasReader, MonochromeWithoutMapIsWhiteOnBlack) {
  Bytes b;
  // Width 10, height 2, depth 1, type 1 and no colour map.
  for (std::uint32_t v : {0x59a66a95u, 10u, 2u, 1u, 4u, 1u, 0u, 0u}) kitwrite::Put32BE(b, v);
  // Each 10-pixel row takes two bytes: 0xa0 0x40 holds the bits 1010000001 followed by six padding
  // bits.
  b.insert(b.end(), {0xa0, 0x40, 0x00, 0x00});  // row 0: 1010000001, row 1: 0000000000
  TKitImage image;
  ASSERT_TRUE(kitwrite::Read(plat::ReadRas, b, image));
  ASSERT_EQ(image.PixelType(), plat::kPixelPalette8);
  // A set bit becomes index 1, whose palette entry starts with 0 (black). A clear bit becomes
  // index 0, whose entry starts with 255 (white).
  EXPECT_EQ(image.PixelAt(0, 0)[0], 1);
  EXPECT_EQ(image.PixelAt(1, 0)[0], 0);
  EXPECT_EQ(image.PixelAt(2, 0)[0], 1);
  EXPECT_EQ(image.PixelAt(8, 0)[0], 0);
  EXPECT_EQ(image.PixelAt(9, 0)[0], 1);
  EXPECT_EQ(image.PixelAt(9, 1)[0], 0);
  EXPECT_EQ(image.Palette()[0], 255);
  EXPECT_EQ(image.Palette()[3], 0);
}

TEST(RasReader, RefusesTruncatedFiles) {
  RasOptions rle;
  rle.rle = true;
  EXPECT_TRUE(kitwrite::RefusesEveryPrefix(plat::ReadRas, kitwrite::Ras(kitwrite::Indexed3x2())));
  EXPECT_TRUE(kitwrite::RefusesEveryPrefix(plat::ReadRas, kitwrite::Ras(RasRuns(), rle)));
  rle.depth = 32;
  EXPECT_TRUE(kitwrite::RefusesEveryPrefix(plat::ReadRas, kitwrite::Ras(kitwrite::Colour(3, 2, 24), rle)));
}

// Eight big-endian 32-bit words: magic, width, height, depth, a zero word, type, map type and map
// length, with no data after them.
Bytes RasHeader(std::uint32_t width, std::uint32_t height, std::uint32_t depth, std::uint32_t type,
             std::uint32_t mapType = 0, std::uint32_t mapLength = 0) {
  Bytes b;
  for (std::uint32_t v : {0x59a66a95u, width, height, depth, 0u, type, mapType, mapLength})
    kitwrite::Put32BE(b, v);
  return b;
}

TEST(RasReader, RefusesBrokenAndHostileFiles) {
  auto with = [](Bytes b, std::initializer_list<std::uint8_t> tail) {
    b.insert(b.end(), tail);
    return b;
  };
  Bytes badMagic = with(RasHeader(1, 1, 8, 1), {0, 0});
  // Only the first byte of the magic changes; the rest of the file is valid.
  badMagic[0] = 0x5a;
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"wrong magic", badMagic},
      {"zero width", with(RasHeader(0, 1, 8, 1), {0, 0})},
      {"huge", with(RasHeader(16384, 16384, 8, 2), {0x80, 0xff, 1})},
      {"too wide", with(RasHeader(0x40000000, 1, 8, 1), {0, 0})},
      {"depth 4", with(RasHeader(1, 1, 4, 1), {0, 0})},
      {"unknown type", with(RasHeader(1, 1, 8, 5), {0, 0})},
      {"raw map", with(RasHeader(1, 1, 8, 1, 2, 3), {0, 0, 0, 0, 0})},
      {"map longer than the file", with(RasHeader(1, 1, 8, 1, 1, 3000), {0, 0})},
      {"taller than the data", with(RasHeader(2, 50, 8, 1), {0, 0})},
      {"escape at the end", with(RasHeader(2, 1, 8, 2), {0x80})},
      {"run without its value", with(RasHeader(2, 1, 8, 2), {0x80, 0x01})},
  };
  // Each case breaks one thing. The breaks are a width of 0x40000000, depth 4, type 5, map type 2,
  // a 3000-byte map in a file of a few dozen bytes, or encoded data that ends after 0x80 or after
  // 0x80 and a count.
  TKitImage image;
  for (const auto& c : cases) EXPECT_FALSE(kitwrite::Read(plat::ReadRas, c.bytes, image)) << c.name;
}

}  // namespace
