/*
 * Tests the PNG reader against files built by the test writers, comparing each result with the
 * expected picture. The files cover each colour type at 8 and 16 bits with and without
 * interlacing, packed depths of 1, 2 and 4, and alpha from a transparency chunk. It also checks
 * that every prefix of a file is refused, as is a set of damaged or oversized files. WithSize
 * rewrites the header's width and height and recomputes the header CRC, so that only the size
 * itself is wrong.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include "kit/kit_writers.h"
#include "platform/kit/kitreaders.h"

namespace {

using kitwrite::Bytes;
using kitwrite::Picture;
using kitwrite::PngOptions;

// The samples of a picture in PNG channel order.
std::vector<unsigned> Samples(const Picture& p, int colorType, int bitDepth) {
  std::vector<unsigned> s;
  // Scaling by 257 maps 8-bit values onto the full 16-bit range: 255 becomes 65535 and 1 becomes
  // 257.
  const unsigned scale = bitDepth == 16 ? 257 : 1;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const std::uint8_t* px = p.At(x, y);
      switch (colorType) {
        case PNG_COLOR_TYPE_PALETTE:
        case PNG_COLOR_TYPE_GRAY:
          s.push_back(px[0] * scale);
          break;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
          s.insert(s.end(), {px[0] * scale, px[3] * scale});
          break;
        case PNG_COLOR_TYPE_RGB:
          // The picture stores pixels blue first, so RGB order reads bytes 2, 1, 0, and alpha is
          // byte 3.
          s.insert(s.end(), {px[2] * scale, px[1] * scale, px[0] * scale});
          break;
        default:
          s.insert(s.end(), {px[2] * scale, px[1] * scale, px[0] * scale, px[3] * scale});
      }
    }
  return s;
}

TEST(PngReader, LoadsEachColourTypeAtEightAndSixteenBits) {
  struct Case {
    const char* name;
    Picture picture;
    int colorType;
  };
  Picture greyAlpha = kitwrite::Colour(3, 2, plat::kPixelBgra32);
  // Copies channel 0 into channels 1 and 2 for all six pixels of the 3x2 picture, so the expected
  // result is grey while its alpha is kept.
  for (int i = 0; i < 6; ++i)
    greyAlpha.pixels[i * 4 + 1] = greyAlpha.pixels[i * 4 + 2] = greyAlpha.pixels[i * 4];
  const Case cases[] = {
      {"palette", kitwrite::Indexed3x2(), PNG_COLOR_TYPE_PALETTE},
      {"grey", kitwrite::Colour(3, 2, plat::kPixelGrey9), PNG_COLOR_TYPE_GRAY},
      {"grey and alpha", greyAlpha, PNG_COLOR_TYPE_GRAY_ALPHA},
      {"rgb", kitwrite::Colour(3, 2, plat::kPixelBgr24), PNG_COLOR_TYPE_RGB},
      {"rgba", kitwrite::Colour(3, 2, plat::kPixelBgra32), PNG_COLOR_TYPE_RGB_ALPHA},
  };
  for (const Case& c : cases)
    for (int depth : {8, 16})
      for (bool interlace : {false, true}) {
        // PNG allows palette images only up to 8 bits, so the 16-bit palette case is skipped.
        if (depth == 16 && c.colorType == PNG_COLOR_TYPE_PALETTE) continue;
        PngOptions o;
        o.colorType = c.colorType;
        o.bitDepth = depth;
        o.interlace = interlace;
        const Bytes file = kitwrite::Png(c.picture.width, c.picture.height,
                                         Samples(c.picture, c.colorType, depth), o, c.picture.palette);
        TKitImage image;
        EXPECT_TRUE(kitwrite::Read(plat::ReadPng, file, image)) << c.name << " " << depth;
        EXPECT_TRUE(kitwrite::SameAs(image, c.picture))
            << c.name << " " << depth << " interlace " << interlace;
      }
}

TEST(PngReader, SmallPalettesAndGreysUnpackToOneBytePerPixel) {
  for (int depth : {1, 2, 4}) {
    const int levels = 1 << depth;
    Bytes indices;
    for (int i = 0; i < 10; ++i) indices.push_back(std::uint8_t(i % levels));
    const Picture p = kitwrite::Indexed(5, 2, indices);
    PngOptions o;
    o.colorType = PNG_COLOR_TYPE_PALETTE;
    o.bitDepth = depth;
    TKitImage image;
    EXPECT_TRUE(kitwrite::Read(
        plat::ReadPng,
        kitwrite::Png(5, 2, std::vector<unsigned>(indices.begin(), indices.end()), o, p.palette), image));
    EXPECT_TRUE(kitwrite::SameAs(image, p)) << "palette depth " << depth;

    o.colorType = PNG_COLOR_TYPE_GRAY;
    Picture grey = kitwrite::Colour(5, 2, plat::kPixelGrey9);
    std::vector<unsigned> samples;
    for (int i = 0; i < 10; ++i) {
      samples.push_back(unsigned(i % levels));
      // Grey samples are stretched to 0-255. At depth 2, sample 2 gives 2 * 255 / 3 = 170; at
      // depth 1, sample 1 gives 255.
      grey.pixels[i] = std::uint8_t(i % levels * 255 / (levels - 1));
    }
    EXPECT_TRUE(kitwrite::Read(plat::ReadPng, kitwrite::Png(5, 2, samples, o), image));
    EXPECT_TRUE(kitwrite::SameAs(image, grey)) << "grey depth " << depth;
  }
}

TEST(PngReader, TransparencyChunkGivesAlpha) {
  // A palette with transparency: true colour with the entries' alpha.
  const Picture p = kitwrite::Indexed3x2();
  PngOptions o;
  o.colorType = PNG_COLOR_TYPE_PALETTE;
  o.paletteAlpha = {0, 128};  // entries 2 and up stay opaque
  TKitImage image;
  // Indices 0 to 5 pick one palette entry per pixel, so pixel i is checked against entry i, with
  // red and blue swapped into BGRA order.
  ASSERT_TRUE(kitwrite::Read(plat::ReadPng, kitwrite::Png(3, 2, {0, 1, 2, 3, 4, 5}, o, p.palette), image));
  ASSERT_EQ(image.PixelType(), plat::kPixelBgra32);
  for (int i = 0; i < 6; ++i) {
    const std::uint8_t* px = image.PixelAt(i % 3, i / 3);
    EXPECT_EQ(px[0], p.palette[i * 3 + 2]);
    EXPECT_EQ(px[1], p.palette[i * 3 + 1]);
    EXPECT_EQ(px[2], p.palette[i * 3]);
    EXPECT_EQ(px[3], i == 0 ? 0 : i == 1 ? 128 : 255);
  }

  // A transparent colour of an rgb picture: that colour gets alpha 0.
  o = PngOptions{};
  o.colorType = PNG_COLOR_TYPE_RGB;
  o.transparentColour = true;
  o.transparent.red = 10;
  o.transparent.green = 20;
  o.transparent.blue = 30;
  // The second pixel differs from the transparent colour only in blue (31 against 30), so it must
  // stay opaque and keep that blue in byte 0.
  ASSERT_TRUE(kitwrite::Read(plat::ReadPng, kitwrite::Png(2, 1, {10, 20, 30, 10, 20, 31}, o), image));
  ASSERT_EQ(image.PixelType(), plat::kPixelBgra32);
  EXPECT_EQ(image.PixelAt(0, 0)[3], 0);
  EXPECT_EQ(image.PixelAt(1, 0)[3], 255);
  EXPECT_EQ(image.PixelAt(1, 0)[0], 31);
}

TEST(PngReader, RefusesTruncatedFiles) {
  PngOptions o;
  EXPECT_TRUE(kitwrite::RefusesEveryPrefix(
      plat::ReadPng, kitwrite::Png(3, 2, Samples(kitwrite::Colour(3, 2, 24), PNG_COLOR_TYPE_RGB, 8), o)));
  o.colorType = PNG_COLOR_TYPE_PALETTE;
  o.interlace = true;
  EXPECT_TRUE(kitwrite::RefusesEveryPrefix(
      plat::ReadPng, kitwrite::Png(3, 2, {0, 1, 2, 3, 4, 5}, o, kitwrite::Indexed3x2().palette)));
}

// Rewrites the IHDR size fields and the chunk's CRC.
Bytes WithSize(Bytes file, std::uint32_t width, std::uint32_t height) {
  for (int i = 0; i < 4; ++i) {
    // Width sits at offset 16 and height at 20, after the 8-byte signature and the IHDR length and
    // type; both are big-endian.
    file[16 + i] = std::uint8_t(width >> (24 - 8 * i));
    file[20 + i] = std::uint8_t(height >> (24 - 8 * i));
  }
  // The CRC covers the chunk type and the 13 data bytes, 17 bytes from offset 12, and is stored
  // big-endian at offset 29 right after them.
  const std::uint32_t crc = std::uint32_t(crc32(0, file.data() + 12, 17));
  for (int i = 0; i < 4; ++i) file[29 + i] = std::uint8_t(crc >> (24 - 8 * i));
  return file;
}

TEST(PngReader, RefusesBrokenAndHostileFiles) {
  PngOptions o;
  const Bytes good = kitwrite::Png(3, 2, Samples(kitwrite::Colour(3, 2, 24), PNG_COLOR_TYPE_RGB, 8), o);
  TKitImage image;
  // The unmodified file must load, so each refusal below comes from its own change.
  ASSERT_TRUE(kitwrite::Read(plat::ReadPng, good, image));

  Bytes badCrc = good;
  // Offset 30 lies inside the IHDR CRC, so the header checksum no longer matches.
  badCrc[30] ^= 0x55;
  Bytes badData = good;
  badData[good.size() - 20] ^= 0xff;  // inside the compressed pixels
  Bytes notPng = good;
  notPng[1] = 'Q';
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"signature only", Bytes(good.begin(), good.begin() + 8)},
      {"bad signature", notPng},
      {"bad header checksum", badCrc},
      {"corrupt pixel data", badData},
      {"huge", WithSize(good, 16384, 16384)},
      {"wider than the limit", WithSize(good, 100000, 1)},
      {"zero height", WithSize(good, 3, 0)},
      {"taller than the data", WithSize(good, 3, 200)},
  };
  // The size cases keep a valid CRC, so huge, wider than the limit, zero height and taller than
  // the data must be refused on the size alone.
  for (const auto& c : cases) EXPECT_FALSE(kitwrite::Read(plat::ReadPng, c.bytes, image)) << c.name;
}

}  // namespace
