/*
 * Tests the BMP implementation byte for byte and through round trips. Its helpers build
 * little-endian file and info headers by hand, so the reader can be fed OS/2 headers, bare DIBs
 * with no file header, top-down rows, truncated pixel data and headers it must refuse. Written
 * files are compared against expected bytes, and written pictures are read back and compared pixel
 * by pixel and against their palette.
 */
#include "launcher/imagebmp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "launcher/dibblock.h"
#include "launcher/image.h"
#include "launcher/le_fields.h"

namespace {

// Builds the 40-byte info header: size, width, height, one plane, depth, compression, image size,
// two zero resolution fields, colours used and a zero important-colours count. A negative height
// for top-down rows passes through as its two's-complement bits.
std::string InfoHeader(std::int32_t w, std::int32_t h, unsigned bits, std::uint32_t compression,
                       std::uint32_t imageSize, std::uint32_t colours) {
  std::string s;
  Put32(s, 40);
  Put32(s, static_cast<std::uint32_t>(w));
  Put32(s, static_cast<std::uint32_t>(h));
  Put16(s, 1);
  Put16(s, bits);
  Put32(s, compression);
  Put32(s, imageSize);
  Put32(s, 0);
  Put32(s, 0);
  Put32(s, colours);
  Put32(s, 0);
  return s;
}

// The 14-byte file header: the BM signature, the total file size, a zero reserved field and the
// offset of the pixel bits.
std::string FileHeader(std::uint32_t size, std::uint32_t offset) {
  std::string s = "BM";
  Put32(s, size);
  Put32(s, 0);
  Put32(s, offset);
  return s;
}

// A 3 x 2 picture of 8 bits: two palette entries, bottom row 0 1 0, top 1 1 0.
void ThreeByTwo(TImage& image) {
  // y 0 is the bottom row, which the writer stores first.
  image.Create(3, 2, 8, -1);
  const std::uint8_t rgb[] = {10, 20, 30, 250, 240, 230};
  image.SetPaletteRGB(2, rgb);
  image.SetIndex(1, 0, 1);
  image.SetIndex(0, 1, 1);
  image.SetIndex(1, 1, 1);
}

TEST(ImageBmpTest, WritesTheExactBytesOfAPaletteImage) {
  TempFolder dir;
  TImage image;
  ThreeByTwo(image);
  ASSERT_TRUE(image.Impl()->Write(dir / "small.bmp"));

  // The total is 14 + 40 header bytes, a full 256-entry table of 4 bytes each, and two rows of 3
  // index bytes, each padded to 4.
  std::string expected = FileHeader(14 + 40 + 1024 + 8, 14 + 40 + 1024);
  // The image size of 8 covers two padded rows; the colours-used field stays 256 although only two
  // entries were set.
  expected += InfoHeader(3, 2, 8, 0, 8, 256);
  std::string table(1024, '\0');
  // Only the first two entries are filled: the colours from ThreeByTwo in blue, green, red order,
  // each followed by a zero byte.
  table.replace(0, 8, std::string("\x1E\x14\x0A\x00\xE6\xF0\xFA\x00", 8));
  expected += table;
  // The bottom row 0 1 0 comes first, then the top row 1 1 0, each with one padding byte.
  expected += std::string("\x00\x01\x00\x00\x01\x01\x00\x00", 8);
  EXPECT_EQ(ReadWholeFile(dir / "small.bmp"), expected);

  // The colour table goes back to palette indexes after writing.
  const auto& block = image.Impl()->DibBlock();
  EXPECT_EQ(block[kDibHeaderBytes + 2], 1);
  // An empty path writes again to the path already used, and the bytes must match, so the table
  // restored after the first write yields the same file.
  EXPECT_EQ(image.Impl()->Write(""), true);
  EXPECT_EQ(ReadWholeFile(dir / "small.bmp"), expected);
}

TEST(ImageBmpTest, WrittenPicturesReadBackWithTheirPixelsAndPalette) {
  TempFolder dir;
  for (int bits : {1, 4, 8, 24}) {
    SCOPED_TRACE(bits);
    TImage image;
    ASSERT_GT(image.Create(13, 5, bits, -1), 0);
    if (bits <= 8) {
      std::vector<std::uint8_t> rgb;
      // The loop fills the whole palette, so every index the byte pattern below can produce has an
      // entry; green is 255 minus the index.
      for (int i = 0; i < (1 << bits); ++i)
        rgb.insert(rgb.end(), {static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(255 - i),
                               static_cast<std::uint8_t>(i)});
      image.SetPaletteRGB(1 << bits, rgb.data());
    }
    // The pattern covers every byte, padding included; only pixel colours are compared, so the
    // padding content does not matter.
    for (int i = 0; i < image.RowBytes() * 5; ++i) image.Bits()[i] = static_cast<std::uint8_t>(i * 37 + 11);
    const std::string path = dir / ("p" + std::to_string(bits) + ".bmp");
    ASSERT_TRUE(image.Impl()->Write(path));

    TImage back;
    ASSERT_TRUE(back.Load(path));
    EXPECT_EQ(back.Width(), 13);
    EXPECT_EQ(back.Height(), 5);
    EXPECT_EQ(back.BitsPerPixel(), bits);
    EXPECT_EQ(back.ColourType(), bits <= 8 ? kColourPalette : kColourTrue);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 13; ++x) {
        std::uint8_t a[3], b[3];
        image.Impl()->PixelColour(x, y, &a[0], &a[1], &a[2]);
        back.Impl()->PixelColour(x, y, &b[0], &b[1], &b[2]);
        ASSERT_EQ(std::vector<std::uint8_t>(a, a + 3), std::vector<std::uint8_t>(b, b + 3)) << x << "," << y;
      }
    if (bits <= 8) {
      ASSERT_NE(back.GetPalette(), nullptr);
      EXPECT_EQ(back.GetPalette()->Entries.size(), std::size_t{1} << bits);
      // Entry 1 was given green 255 - 1.
      EXPECT_EQ(back.GetPalette()->Entries[1].Green, 254);
    }
  }
}

TEST(ImageBmpTest, Os2HeadersBareDibsAndTopDownRowsRead) {
  TempFolder dir;
  // OS/2: 12-byte header, three-byte palette entries.
  std::string os2 = FileHeader(14 + 12 + 6 + 8, 14 + 12 + 6);
  // Header size 12, then width 3, height 2, one plane and 1 bit, all as 16-bit fields.
  Put32(os2, 12);
  Put16(os2, 3);
  Put16(os2, 2);
  Put16(os2, 1);
  Put16(os2, 1);
  os2 += std::string("\x00\x00\xFF\xFF\x00\x00", 6);  // red, blue
  // Each row is one byte padded to four, with pixel 0 in the top bit. With entry 0 red and entry 1
  // blue, A0 makes the bottom row blue red blue and 40 makes the top row red blue red.
  os2 += std::string("\xA0\x00\x00\x00\x40\x00\x00\x00", 8);
  WriteWholeFile(dir / "os2.bmp", os2);

  // The same picture as a bare DIB: a Windows header and no file header.
  std::string bare = InfoHeader(3, 2, 1, 0, 0, 0);
  bare += std::string("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8);
  bare += std::string("\xA0\x00\x00\x00\x40\x00\x00\x00", 8);
  WriteWholeFile(dir / "bare.bmp", bare);

  // And top-down, 24 bits.
  std::string top = FileHeader(14 + 40 + 24, 14 + 40);
  // The negative height puts the first stored row at the top; each row is 9 bytes padded to 12.
  top += InfoHeader(3, -2, 24, 0, 0, 0);
  top += std::string("\x00\x00\xFF\xFF\x00\x00\x00\x00\xFF\x00\x00\x00", 12);  // red blue red
  top += std::string("\xFF\x00\x00\x00\x00\xFF\xFF\x00\x00\x00\x00\x00", 12);  // blue red blue
  WriteWholeFile(dir / "top.bmp", top);

  for (const char* name : {"os2.bmp", "bare.bmp", "top.bmp"}) {
    SCOPED_TRACE(name);
    TImage image;
    ASSERT_TRUE(image.Load(dir / name));
    EXPECT_EQ(image.Width(), 3);
    EXPECT_EQ(image.Height(), 2);
    // Red here means a full red channel and no blue; green is not checked.
    auto red = [&](int x, int y) {
      std::uint8_t r = 0, g = 0, b = 0;
      image.Impl()->PixelColour(x, y, &r, &g, &b);
      return r == 255 && b == 0;
    };
    // Bottom row: blue red blue; top row: red blue red.
    EXPECT_FALSE(red(0, 0));
    EXPECT_TRUE(red(1, 0));
    EXPECT_FALSE(red(2, 0));
    EXPECT_TRUE(red(0, 1));
    EXPECT_FALSE(red(1, 1));
    EXPECT_TRUE(red(2, 1));
  }
}

TEST(ImageBmpTest, HostileHeadersAreRefused) {
  TempFolder dir;
  // Each file breaks one rule: run-length compression, a colour count far beyond any table, a
  // declared size near 4 GB, or 16000 x 16000 at 8 bits. Others have zero width, a depth of 7, a
  // header cut to 5 bytes, a header size field of 20, an 8-bit table of 10 bytes where 1024 are
  // needed, or no bytes at all.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"rle.bmp", FileHeader(200, 54 + 1024) + InfoHeader(4, 4, 8, 1, 16, 0) + std::string(1040, '\0')},
      {"many_colours.bmp",
       FileHeader(200, 54) + InfoHeader(4, 4, 8, 0, 0, 0x40000000) + std::string(100, '\0')},
      {"huge.bmp", FileHeader(200, 54) + InfoHeader(100000, 100000, 24, 0, 0xFFFFFFF0, 0)},
      {"wide_area.bmp", FileHeader(200, 54) + InfoHeader(16000, 16000, 8, 0, 0, 0) + std::string(1024, '\0')},
      {"zero_width.bmp", FileHeader(200, 54) + InfoHeader(0, 4, 24, 0, 0, 0)},
      {"odd_depth.bmp", FileHeader(200, 54) + InfoHeader(4, 4, 7, 0, 0, 0)},
      {"short_header.bmp", FileHeader(200, 54) + std::string("\x28\x00\x00\x00\x04", 5)},
      {"header_size_20.bmp", FileHeader(200, 54) + InfoHeader(4, 4, 24, 0, 0, 0).replace(0, 1, "\x14")},
      {"short_table.bmp", FileHeader(200, 54) + InfoHeader(4, 4, 8, 0, 0, 0) + std::string(10, '\0')},
      {"empty.bmp", ""},
  };
  for (const auto& c : cases) {
    WriteWholeFile(dir / c.name, c.bytes);
    TImage image;
    EXPECT_FALSE(image.Load(dir / c.name)) << c.name;
    EXPECT_FALSE(image.IsValid()) << c.name;
  }
  TImage folder;
  // Nothing was written under this name, so the load has no file to read.
  EXPECT_FALSE(folder.Load(dir.Path() + "/.bmp"));
}

TEST(ImageBmpTest, RowsTheFileDoesNotReachStayBlack) {
  TempFolder dir;
  // The header declares 3 x 2 at 24 bits, but the file supplies only one pixel's three bytes.
  std::string bytes = FileHeader(14 + 40 + 24, 14 + 40) + InfoHeader(3, 2, 24, 0, 0, 0);
  bytes += std::string("\x11\x22\x33", 3);
  WriteWholeFile(dir / "cut.bmp", bytes);
  TImage image;
  ASSERT_TRUE(image.Load(dir / "cut.bmp"));
  std::uint8_t r = 0, g = 0, b = 0;
  ASSERT_TRUE(image.GetRGB(0, 0, &r, &g, &b));
  // The stored bytes are blue, green, red, so the first byte ends up in blue and the third in red.
  EXPECT_EQ(r, 0x33);
  EXPECT_EQ(b, 0x11);
  ASSERT_TRUE(image.GetRGB(2, 1, &r, &g, &b));
  // The top-right pixel lies past the data and reads as zero, while the load itself still
  // succeeds.
  EXPECT_EQ(r + g + b, 0);
}

}  // namespace
