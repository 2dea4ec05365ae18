/*
 * Checks the TGA reader by writing files with kitwrite::Tga from a Picture and TgaOptions, reading
 * them back through plat::ReadTga into a TKitImage, and comparing the result with the source
 * picture. The tests cover every pixel layout against run-length coding and both scan directions,
 * and the palette arriving exactly as stored. They also cover a skipped image id field, a colour
 * map that does not start at index 0, runs that cross rows, and refusal of truncated files and bad
 * headers. TgaHeader builds bare 18-byte headers by hand for the refusal cases.
 */
#include <gtest/gtest.h>

#include "kit/kit_writers.h"
#include "platform/kit/kitreaders.h"

namespace {

using kitwrite::Bytes;
using kitwrite::Picture;
using kitwrite::TgaOptions;

// Builds a 3x2 picture in one of the 16-bit layouts; for RGB555 the loop touches bytes 1, 3, ...
// 11, one odd byte for each of the six pixels, and clears its top bit.
Picture Sixteen(int type) {
  Picture p = kitwrite::Colour(3, 2, type);
  // Without an alpha bit, bit 15 is written 0 in the kit's layout.
  if (type == plat::kPixelRgb555)
    for (int i = 1; i < 12; i += 2) p.pixels[i] &= 0x7f;
  return p;
}

// Each layout is written in all eight combinations of run-length coding, top-down rows and
// right-to-left columns, so every case is read 56 times in all (7 layouts x 8).
TEST(TgaReader, LoadsEveryLayoutAndOrientation) {
  struct Case {
    const char* name;
    Picture picture;
    int mapEntryBits;
  };
  const Case cases[] = {
      {"palette, 24-bit map", kitwrite::Indexed3x2(), 24},
      {"palette, 32-bit map", kitwrite::Indexed3x2(), 32},
      {"grey", kitwrite::Colour(3, 2, plat::kPixelGrey9), 24},
      {"15-bit", Sixteen(plat::kPixelRgb555), 24},
      {"16-bit with alpha bit", Sixteen(plat::kPixelArgb1555), 24},
      {"24-bit", kitwrite::Colour(3, 2, plat::kPixelBgr24), 24},
      {"32-bit", kitwrite::Colour(3, 2, plat::kPixelBgra32), 24},
  };
  for (const Case& c : cases)
    for (bool rle : {false, true})
      for (bool topDown : {false, true})
        for (bool rightToLeft : {false, true}) {
          TgaOptions o;
          o.rle = rle;
          o.topDown = topDown;
          o.rightToLeft = rightToLeft;
          o.mapEntryBits = c.mapEntryBits;
          TKitImage image;
          // The message names the layout and all three flags, so a single failing combination out
          // of the 56 can be found from the log.
          EXPECT_TRUE(kitwrite::Read(plat::ReadTga, kitwrite::Tga(c.picture, o), image))
              << c.name << " rle " << rle << " top " << topDown << " rtl " << rightToLeft;
          EXPECT_TRUE(kitwrite::SameAs(image, c.picture))
              << c.name << " rle " << rle << " top " << topDown << " rtl " << rightToLeft;
        }
}

TEST(TgaReader, PaletteIsKeptAsStoredWithIndices) {
  // The resource manager compares an 8-bit TGA's palette entry by entry, so
  // both the indices and the palette must come through untouched.
  Picture p = kitwrite::Indexed3x2();
  // Entry i gets the colour meant for 255 - i, so the palette runs backwards; a reader that
  // rebuilt or reordered it would no longer match byte for byte.
  for (int i = 0; i < 256; ++i) kitwrite::PaletteEntry(255 - i, p.palette + i * 3);
  TKitImage image;
  ASSERT_TRUE(kitwrite::Read(plat::ReadTga, kitwrite::Tga(p), image));
  EXPECT_EQ(image.PixelType(), plat::kPixelPalette8);
  // 768 is the whole palette: 256 entries of 3 bytes each.
  EXPECT_EQ(0, std::memcmp(image.Palette(), p.palette, 768));
  EXPECT_TRUE(kitwrite::SameAs(image, p));
}

// A 16-bit map entry holds 5 bits per channel, so the picture's palette is given only colours that
// such an entry widens to exactly.
TEST(TgaReader, SixteenBitColourMapWidensChannels) {
  Picture p = kitwrite::Indexed3x2();
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c) {
      const unsigned v = (i * 7 + c * 11) & 31;
      // Widening repeats the top bits in the low ones: v = 31 gives 248 | 7 = 255, v = 1 gives 8 |
      // 0 = 8, so SameAs can demand an exact match.
      p.palette[i * 3 + c] = std::uint8_t((v << 3) | (v >> 2));
    }
  TgaOptions o;
  o.mapEntryBits = 16;
  TKitImage image;
  ASSERT_TRUE(kitwrite::Read(plat::ReadTga, kitwrite::Tga(p, o), image));
  EXPECT_TRUE(kitwrite::SameAs(image, p));
}

TEST(TgaReader, SkipsImageIdAndHonoursMapOrigin) {
  TgaOptions o;
  // Nine id bytes sit between the header and the colour map, and the reader has to step over them.
  o.idLength = 9;
  TKitImage image;
  ASSERT_TRUE(kitwrite::Read(plat::ReadTga, kitwrite::Tga(kitwrite::Indexed3x2(), o), image));
  EXPECT_TRUE(kitwrite::SameAs(image, kitwrite::Indexed3x2()));

  // A map of two entries that starts at index 10: pixel value 11 is the
  // map's second entry.
  Bytes b = {0, 1, 1, 10, 0, 2, 0, 24, 0, 0, 0, 0, 2, 0, 1, 0, 8, 0x20};
  b.insert(b.end(), {1, 2, 3, 4, 5, 6});
  b.insert(b.end(), {10, 11});
  ASSERT_TRUE(kitwrite::Read(plat::ReadTga, b, image));
  EXPECT_EQ(image.PixelAt(0, 0)[0], 10);
  EXPECT_EQ(image.PixelAt(1, 0)[0], 11);
  const std::uint8_t entry10[3] = {3, 2, 1};
  const std::uint8_t entry11[3] = {6, 5, 4};
  // Entry 10 starts at byte 10 x 3 = 30 of the image palette, and the stored bytes 1, 2, 3 come
  // out as 3, 2, 1, so the reader reverses each entry's byte order.
  EXPECT_EQ(0, std::memcmp(image.Palette() + 30, entry10, 3));
  EXPECT_EQ(0, std::memcmp(image.Palette() + 33, entry11, 3));
}

TEST(TgaReader, RunsMayCrossRows) {
  // The first five indices are 7, filling row 0 of four pixels and the first pixel of row 1, so a
  // writer that packs runs freely produces a run across the row boundary.
  const Picture p = kitwrite::Indexed(4, 3, {7, 7, 7, 7, 7, 2, 2, 2, 1, 2, 3, 3});
  TgaOptions o;
  o.rle = true;
  o.topDown = true;
  const Bytes file = kitwrite::Tga(p, o);
  TKitImage image;
  ASSERT_TRUE(kitwrite::Read(plat::ReadTga, file, image));
  EXPECT_TRUE(kitwrite::SameAs(image, p));
  // 18 header bytes and 768 of the map; the first packet is a run of five.
  EXPECT_EQ(file[18 + 768], 0x84);
}

TEST(TgaReader, RefusesTruncatedFiles) {
  TgaOptions rle;
  rle.rle = true;
  // Prefixes of uncompressed and run-length palette files, a run-length 32-bit file and an
  // uncompressed 5x3 colour file are all checked.
  EXPECT_TRUE(kitwrite::RefusesEveryPrefix(plat::ReadTga, kitwrite::Tga(kitwrite::Indexed3x2())));
  EXPECT_TRUE(kitwrite::RefusesEveryPrefix(plat::ReadTga, kitwrite::Tga(kitwrite::Indexed3x2(), rle)));
  EXPECT_TRUE(kitwrite::RefusesEveryPrefix(plat::ReadTga,
                                           kitwrite::Tga(kitwrite::Colour(3, 2, plat::kPixelBgra32), rle)));
  EXPECT_TRUE(kitwrite::RefusesEveryPrefix(plat::ReadTga, kitwrite::Tga(kitwrite::Colour(5, 3, 24))));
}

// Lays out an 18-byte header with the map starting at index 0 and holding one entry when mapType
// is non-zero, a zero origin and descriptor 0x20; a mapped header is followed by one 3-byte entry
// whatever mapBits says.
Bytes TgaHeader(int imageType, int width, int height, int depth, int mapType = 0, int mapBits = 0) {
  Bytes b = {0, std::uint8_t(mapType), std::uint8_t(imageType), 0, 0};
  kitwrite::Put16LE(b, mapType ? 1 : 0);
  b.push_back(std::uint8_t(mapBits));
  kitwrite::Put32LE(b, 0);
  kitwrite::Put16LE(b, unsigned(width));
  kitwrite::Put16LE(b, unsigned(height));
  b.push_back(std::uint8_t(depth));
  b.push_back(0x20);
  if (mapType) b.insert(b.end(), {1, 2, 3});
  return b;
}

TEST(TgaReader, RefusesBrokenAndHostileHeaders) {
  struct Case {
    const char* name;
    Bytes bytes;
  };
  // Appends pixel bytes after a header, so each case carries just enough data for the single fault
  // it names.
  auto with = [](Bytes b, std::initializer_list<std::uint8_t> tail) {
    b.insert(b.end(), tail);
    return b;
  };
  // The run cases overflow by count: 0x83 is a run of four into a 2x1 picture, and 0x01 a raw
  // packet of two into a 1x1 one; the huge run-length header is refused although it holds a single
  // packet.
  const Case cases[] = {
      {"empty", {}},
      {"zero width", with(TgaHeader(2, 0, 1, 24), {1, 2, 3})},
      {"zero height", with(TgaHeader(2, 1, 0, 24), {1, 2, 3})},
      {"huge, uncompressed", with(TgaHeader(2, 65535, 65535, 24), {1, 2, 3})},
      {"huge, run-length", with(TgaHeader(10, 16384, 16384, 32), {0xff, 1, 2, 3, 4})},
      {"more pixels than the data holds", with(TgaHeader(2, 4, 4, 24), {1, 2, 3, 4, 5, 6})},
      {"run past the last pixel", with(TgaHeader(10, 2, 1, 24), {0x83, 1, 2, 3})},
      {"raw packet past the last pixel", with(TgaHeader(10, 1, 1, 24), {0x01, 1, 2, 3, 4, 5, 6})},
      {"no image", TgaHeader(0, 1, 1, 8)},
      {"colour-mapped without a map", with(TgaHeader(1, 1, 1, 8), {0})},
      {"16-bit indices", with(TgaHeader(1, 1, 1, 16, 1, 24), {0, 0})},
      {"12-bit map entries", with(TgaHeader(1, 1, 1, 8, 1, 12), {0})},
      {"grey with alpha", with(TgaHeader(3, 1, 1, 16), {0, 0})},
      {"8-bit true colour", with(TgaHeader(2, 1, 1, 8), {0})},
      {"unknown map type", with(TgaHeader(2, 1, 1, 24, 2, 24), {1, 2, 3})},
      {"Huffman compressed", with(TgaHeader(32, 1, 1, 8), {0})},
  };
  for (const Case& c : cases) {
    TKitImage image;
    // Every case must be refused; the case name is logged with any one that is accepted.
    EXPECT_FALSE(kitwrite::Read(plat::ReadTga, c.bytes, image)) << c.name;
  }
}

}  // namespace
