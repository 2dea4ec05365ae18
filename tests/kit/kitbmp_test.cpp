/*
 * Checks the BMP writer (EncodeBmp, SaveBmp) and the reader plat::ReadBmp against hand-worked
 * bytes. BmpLayout describes a file field by field, and BuildBmp turns it into little-endian bytes
 * behind a 14-byte file header, so each reader test can change one field of a known-good file.
 * Writer tests compare output with literal bytes or read it back. Tests that convert to or save
 * type 11 first install a 256-entry shared palette through kittest::SharedPaletteScope, which
 * lasts as long as the scope object.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "kit/kit_fixture.h"
#include "platform/kit/kitimage.h"
#include "platform/kit/kitreaders.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low 16 bits of v, low byte first; higher bits are dropped by the casts, so 2835
// (0x0B13) becomes 0x13, 0x0B.
void Put16(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Low half first, so 78 becomes 4E 00 00 00.
void Put32(Bytes& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// A BMP file built field by field, for the reader's variants.
struct BmpLayout {
  // A value of 12 selects the core header with 16-bit width and height; any other value writes the
  // 40 info bytes and then pads or cuts them to this size, so 13 keeps only 13 bytes and 5000 adds
  // zeros.
  std::uint32_t headerSize = 40;
  std::int32_t width = 1;
  std::int32_t height = 1;
  std::uint16_t planes = 1;
  std::uint16_t bits = 24;
  std::uint32_t compression = 0;
  std::uint32_t colorsUsed = 0;
  std::vector<std::uint32_t> masks;  // placed after a 40-byte header, or inside a longer one
  Bytes palette;                     // raw entries as stored
  Bytes data;
  // May be negative, moving the pixel offset back into the palette, or large, moving it past the
  // end of the file.
  std::int64_t offsetAdjust = 0;  // added to the correct pixel offset
};

Bytes BuildBmp(const BmpLayout& s) {
  Bytes info;
  if (s.headerSize == 12) {
    Put32(info, 12);
    // The core header has no compression, size or colour fields.
    Put16(info, static_cast<std::uint32_t>(s.width));
    Put16(info, static_cast<std::uint32_t>(s.height));
    Put16(info, s.planes);
    Put16(info, s.bits);
  } else {
    Put32(info, s.headerSize);
    Put32(info, static_cast<std::uint32_t>(s.width));
    Put32(info, static_cast<std::uint32_t>(s.height));
    Put16(info, s.planes);
    Put16(info, s.bits);
    Put32(info, s.compression);
    // The image-size field is whatever data holds, not a size worked out from width and bits.
    Put32(info, static_cast<std::uint32_t>(s.data.size()));
    Put32(info, 0);
    Put32(info, 0);
    Put32(info, s.colorsUsed);
    Put32(info, 0);
    // For headerSize above 40 the masks sit at bytes 40 onward inside the header, as in V5.
    // Otherwise resize leaves 40 bytes and the second loop appends the masks after it, so
    // info.size() counts them either way.
    std::size_t maskIndex = 0;
    if (s.headerSize > 40) {
      for (; maskIndex < s.masks.size(); ++maskIndex) Put32(info, s.masks[maskIndex]);
    }
    info.resize(s.headerSize, 0);
    for (; maskIndex < s.masks.size(); ++maskIndex) Put32(info, s.masks[maskIndex]);
  }
  // Correct offset plus the adjustment: for the 8-bit layouts below, 14 + 40 + 1024 = 1078.
  std::uint32_t offset = static_cast<std::uint32_t>(14 + info.size() + s.palette.size() + s.offsetAdjust);
  Bytes file = {'B', 'M'};
  // The size field counts the real bytes; offsetAdjust does not change it.
  Put32(file, static_cast<std::uint32_t>(14 + info.size() + s.palette.size() + s.data.size()));
  Put32(file, 0);
  Put32(file, offset);
  file.insert(file.end(), info.begin(), info.end());
  file.insert(file.end(), s.palette.begin(), s.palette.end());
  file.insert(file.end(), s.data.begin(), s.data.end());
  return file;
}

bool Read(const Bytes& file, TKitImage& image) { return plat::ReadBmp(file.data(), file.size(), image); }

// A 3 x 2 picture whose byte values are 1 to 18 in memory order. Each 9-byte row is padded to 12,
// giving 14 + 40 + 24 = 78 bytes, and 0x0B13 is 2835.
TEST(KitBmp, WritesTheGolden24BitFile) {
  TKitImage image(3, 2, 24);
  for (std::size_t i = 0; i < image.PixelBytes(); ++i) image.Pixels()[i] = static_cast<std::uint8_t>(i + 1);
  Bytes out;
  ASSERT_TRUE(image.EncodeBmp(out));
  const Bytes expected = {
      'B',  'M', 0x4E, 0,  0,  0,  0,  0,  0,    0,    0x36, 0, 0,    0,  // file header: size 78, offset 54
      0x28, 0,   0,    0,  3,  0,  0,  0,  2,    0,    0,    0, 1,    0,
      24,   0,  // 40, 3 x 2, 1 plane, 24 bits
      0,    0,   0,    0,  24, 0,  0,  0,  0x13, 0x0B, 0,    0, 0x13, 0x0B,
      0,    0,                                                   // BI_RGB, 24 bytes, 2835 ppm
      0,    0,   0,    0,  0,  0,  0,  0,                        // colours used, important
      10,   11,  12,   13, 14, 15, 16, 17, 18,   0,    0,    0,  // bottom row first, padded
      1,    2,   3,    4,  5,  6,  7,  8,  9,    0,    0,    0,
  };
  EXPECT_EQ(out, expected);
}

// 1 x 3 with 256 palette entries of 4 bytes: offset 54 + 1024 = 1078 (0x436), three 4-byte rows,
// 1090 bytes (0x442). Colours used at bytes 46 to 49 reads 256, and the image-size field is 12.
TEST(KitBmp, WritesThe8BitHeaderAndPalette) {
  TKitImage image(1, 3, 8);
  image.Pixels()[0] = 1;
  image.Pixels()[1] = 2;
  image.Pixels()[2] = 255;
  kittest::SetEntry(image.Palette(), 1, 0x11, 0x22, 0x33);
  Bytes out;
  ASSERT_TRUE(image.EncodeBmp(out));
  ASSERT_EQ(out.size(), 1090u);
  const Bytes header = {'B', 'M', 0x42, 0x04, 0, 0, 0,    0,    0, 0, 0x36, 0x04, 0, 0, 0x28, 0, 0,  0,
                        1,   0,   0,    0,    3, 0, 0,    0,    1, 0, 8,    0,    0, 0, 0,    0, 12, 0,
                        0,   0,   0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0, 0,    1,    0, 0, 0,    0, 0,  0};
  EXPECT_TRUE(std::equal(header.begin(), header.end(), out.begin()));
  const Bytes entry1 = {0x33, 0x22, 0x11, 0};  // B, G, R, 0
  // Entry 1 starts 4 bytes into the palette.
  EXPECT_TRUE(std::equal(entry1.begin(), entry1.end(), out.begin() + 54 + 4));
  const Bytes rows = {255, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0};
  // Bottom row first: 255, then 2, then 1, each padded to 4 bytes.
  EXPECT_TRUE(std::equal(rows.begin(), rows.end(), out.begin() + 1078));
}

// Written and read back at odd sizes, every type comes back as the type
// the file can hold, with the same colours.
TEST(KitBmp, RoundTripsOddSizes) {
  std::vector<std::uint8_t> shared(768);
  for (int k = 0; k < 256; ++k) kittest::SetEntry(shared.data(), k, k, 255 - k, k / 2);
  kittest::SharedPaletteScope scope(shared.data());
  struct Case {
    int width, height, type, readType;
  };
  // readType is the type the reader yields for what EncodeBmp wrote: here types 9, 10 and 11 come
  // back as 8, and types 14 to 17 as 24.
  const Case cases[] = {{1, 7, 24, 24}, {7, 1, 24, 24}, {5, 3, 8, 8},   {1, 1, 8, 8},
                        {3, 5, 32, 32}, {6, 2, 16, 24}, {3, 3, 9, 8},   {2, 3, 11, 8},
                        {5, 2, 17, 24}, {3, 1, 10, 24}, {9, 4, 14, 24}, {2, 2, 15, 24}};
  for (const Case& c : cases) {
    TKitImage image = kittest::Gradient24(c.width, c.height);
    // Gives the pixels varied alpha (i * 40, wrapping at 256) so that the alpha bytes are not all
    // zero.
    if (c.type == 32) {
      ASSERT_TRUE(image.Convert(32));
      for (int i = 0; i < image.PixelCount(); ++i)
        image.Pixels()[i * 4 + 3] = static_cast<std::uint8_t>(i * 40);
    }
    ASSERT_TRUE(image.Convert(c.type));
    Bytes file;
    ASSERT_TRUE(image.EncodeBmp(file));
    TKitImage back;
    ASSERT_TRUE(Read(file, back)) << c.width << "x" << c.height << " type " << c.type;
    EXPECT_EQ(back.PixelType(), c.readType);
    ASSERT_EQ(back.Width(), c.width);
    ASSERT_EQ(back.Height(), c.height);
    // Both sides go to type 32 so that any pair of types can be compared byte by byte.
    TKitImage want(image);
    ASSERT_TRUE(want.Convert(32));
    ASSERT_TRUE(back.Convert(32));
    for (int i = 0; i < c.width * c.height * 4; ++i) {
      bool alpha = i % 4 == 3;
      if (alpha && c.type != 32) continue;  // the file keeps alpha only for type 32
      ASSERT_EQ(back.Pixels()[i], want.Pixels()[i]) << "type " << c.type << " byte " << i;
    }
  }
}

// A screenshot saves a locked display, whose rows may lie further apart
// than its width: only each row's own pixels go into the file.
TEST(KitBmp, WritesAPaddedDisplayRowByRow) {
  std::vector<std::uint8_t> shared(768);
  for (int k = 0; k < 256; ++k) kittest::SetEntry(shared.data(), k, k, 255 - k, k / 2);
  kittest::SharedPaletteScope scope(shared.data());
  // The 0xEE bytes lie between rows and must not reach the file.
  std::vector<std::uint8_t> display = {1, 2, 3, 0xEE, 0xEE, 4, 5, 6, 0xEE, 0xEE};  // 3 x 2, pitch 5
  TKitImage screen;
  // Type 11 with a pitch of 5 bytes for a width of 3.
  screen.Attach(display.data(), 3, 2, 11, 5);
  ASSERT_TRUE(screen.IsOk());
  Bytes file;
  ASSERT_TRUE(screen.EncodeBmp(file));
  // Header, 256-entry palette and two rows of 3 bytes padded to 4.
  ASSERT_EQ(file.size(), 14u + 40 + 1024 + 2 * 4);
  const Bytes rows = {4, 5, 6, 0, 1, 2, 3, 0};  // bottom row first, padded to 4 bytes
  EXPECT_TRUE(std::equal(rows.begin(), rows.end(), file.begin() + 1078));
  const Bytes entry4 = {2, 251, 4, 0};  // the shared palette's entry 4 as B, G, R, 0
  // Entry 4 is 4 * 4 = 16 bytes into the palette; SetEntry gave it red 4, green 251, blue 2.
  EXPECT_TRUE(std::equal(entry4.begin(), entry4.end(), file.begin() + 54 + 16));
}

TEST(KitBmp, SavesToAFile) {
  // The process id keeps parallel runs from sharing a directory.
  std::filesystem::path dir =
      std::filesystem::path(::testing::TempDir()) / ("kitbmp_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  TKitImage image = kittest::Gradient24(3, 3);
  std::string path = (dir / "shot.bmp").string();
  ASSERT_TRUE(image.SaveBmp(path));
  std::ifstream in(path, std::ios::binary);
  Bytes saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Bytes encoded;
  ASSERT_TRUE(image.EncodeBmp(encoded));
  EXPECT_EQ(saved, encoded);
  // A directory that doesn't exist and an empty image both make SaveBmp return false.
  EXPECT_FALSE(image.SaveBmp((dir / "missing" / "shot.bmp").string()));
  EXPECT_FALSE(TKitImage().SaveBmp((dir / "empty.bmp").string()));
  std::filesystem::remove_all(dir);
}

// A 4-byte palette entry in file order: blue, green, red, zero.
Bytes Quad(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return {b, g, r, 0}; }

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Ten 1-bit pixels take 2 bytes per row, padded to 4; the highest bit is the leftmost pixel, so
// 0x40 in the second byte sets x = 9. The reader keeps 3 bytes per entry in R, G, B order, so
// Palette()[3] is the red of entry 1.
TEST(KitBmp, ReadsOneAndFourBitPictures) {
  BmpLayout one;
  one.width = 10;
  one.height = 2;
  one.bits = 1;
  one.palette = Concat({Quad(0, 0, 0), Quad(255, 0, 0)});
  one.data = {0x00, 0x40, 0, 0,   // bottom row: only x = 9 set
              0xA5, 0x80, 0, 0};  // top row: 1010 0101 10
  TKitImage image;
  ASSERT_TRUE(Read(BuildBmp(one), image));
  EXPECT_EQ(image.PixelType(), 8);
  const int top[] = {1, 0, 1, 0, 0, 1, 0, 1, 1, 0};
  for (int x = 0; x < 10; ++x) {
    EXPECT_EQ(image.PixelAt(x, 0)[0], top[x]) << x;
    EXPECT_EQ(image.PixelAt(x, 1)[0], x == 9 ? 1 : 0) << x;
  }
  EXPECT_EQ(image.Palette()[3], 255);

  BmpLayout four;
  four.width = 3;
  four.height = 1;
  four.bits = 4;
  four.colorsUsed = 3;
  four.palette = Concat({Quad(1, 1, 1), Quad(2, 2, 2), Quad(3, 3, 3)});
  // High nibble first: pixels 2, 1, then 0.
  four.data = {0x21, 0x00, 0, 0};
  ASSERT_TRUE(Read(BuildBmp(four), image));
  EXPECT_EQ(image.Pixels()[0], 2);
  EXPECT_EQ(image.Pixels()[1], 1);
  EXPECT_EQ(image.Pixels()[2], 0);
  EXPECT_EQ(image.Palette()[6], 3);
  // colorsUsed = 3 limits the palette read to entries 0 to 2; Palette()[9] is the red of entry 3.
  EXPECT_EQ(image.Palette()[9], 0);  // entries beyond the file's are zero
}

TEST(KitBmp, ReadsTopDownAndCoreHeaders) {
  BmpLayout top;
  top.width = 1;
  // A negative height stores the top row first.
  top.height = -2;
  top.data = {1, 2, 3, 0, 4, 5, 6, 0};
  TKitImage image;
  ASSERT_TRUE(Read(BuildBmp(top), image));
  EXPECT_EQ(image.PixelAt(0, 0)[0], 1);
  EXPECT_EQ(image.PixelAt(0, 1)[0], 4);

  BmpLayout core;
  core.headerSize = 12;
  core.width = 2;
  core.height = 1;
  core.bits = 8;
  // Core files store 3-byte B, G, R entries, so entry 7 starts at byte 21.
  core.palette.resize(256 * 3, 0);
  core.palette[3 * 7] = 70;      // blue of entry 7
  core.palette[3 * 7 + 2] = 90;  // red
  core.data = {7, 0, 0, 0};
  ASSERT_TRUE(Read(BuildBmp(core), image));
  EXPECT_EQ(image.Pixels()[0], 7);
  // The image palette is R, G, B, so red moves to 21 and blue to 23.
  EXPECT_EQ(image.Palette()[21], 90);
  EXPECT_EQ(image.Palette()[23], 70);
}

TEST(KitBmp, ReadsRunLengthData) {
  BmpLayout rle;
  rle.width = 6;
  rle.height = 3;
  rle.bits = 8;
  rle.compression = 1;
  rle.colorsUsed = 4;
  rle.palette = Concat({Quad(0, 0, 0), Quad(1, 1, 1), Quad(2, 2, 2), Quad(3, 3, 3)});
  // Traced: "3, 1" gives three 1s; "0, 3" copies 2, 3, 1 and pads to an even count; "0, 0" moves
  // to the next row up. The delta then moves 2 right and 1 up, reaching the top row (y = 0) at x =
  // 2, and "2, 3" writes two 3s.
  rle.data = {3, 1, 0, 3, 2, 3, 1, 0,  // bottom row: 1 1 1 2 3 1 (absolute run padded)
              0, 0,                    // end of line
              0, 2, 2, 1,              // delta: 2 right, 1 down -> row 2 (top), x 2
              2, 3, 0, 1};             // 3 3, end of picture
  TKitImage image;
  ASSERT_TRUE(Read(BuildBmp(rle), image));
  const int expected[3][6] = {{0, 0, 3, 3, 0, 0}, {0, 0, 0, 0, 0, 0}, {1, 1, 1, 2, 3, 1}};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 6; ++x) EXPECT_EQ(image.PixelAt(x, y)[0], expected[y][x]) << x << "," << y;
  }

  BmpLayout rle4;
  rle4.width = 6;
  rle4.height = 1;
  rle4.bits = 4;
  rle4.compression = 2;
  rle4.colorsUsed = 16;
  rle4.palette.resize(64, 0);
  // "3, 0x12" repeats the nibbles 1, 2, 1; "0, 3" copies the three nibbles 4, 5, 6 from two bytes,
  // which is already even, so no pad follows.
  rle4.data = {3, 0x12, 0, 3, 0x45, 0x60, 0, 1};  // 1 2 1, then absolute 4 5 6
  ASSERT_TRUE(Read(BuildBmp(rle4), image));
  const int row[] = {1, 2, 1, 4, 5, 6};
  for (int x = 0; x < 6; ++x) EXPECT_EQ(image.Pixels()[x], row[x]) << x;
}

TEST(KitBmp, ReadsSixteenAndThirtyTwoBitVariants) {
  TKitImage image;
  BmpLayout plain16;
  plain16.width = 1;
  plain16.bits = 16;
  plain16.data = {0x1F, 0x7C, 0, 0};
  ASSERT_TRUE(Read(BuildBmp(plain16), image));
  // Plain 16-bit data is read as type 14 with its bytes kept, so 0x7C1F comes back unchanged.
  EXPECT_EQ(image.PixelType(), 14);
  EXPECT_EQ(image.Pixels()[1], 0x7C);

  BmpLayout fields565 = plain16;
  fields565.compression = 3;
  fields565.masks = {0xF800, 0x07E0, 0x001F};
  fields565.data = {0x1F, 0xF8, 0, 0};
  ASSERT_TRUE(Read(BuildBmp(fields565), image));
  EXPECT_EQ(image.PixelType(), 16);
  EXPECT_EQ(image.Pixels()[1], 0xF8);

  BmpLayout v5 = fields565;  // a V5 header with an alpha mask: ARGB 4444
  v5.headerSize = 124;
  v5.masks = {0x0F00, 0x00F0, 0x000F, 0xF000};
  v5.data = {0x34, 0x12, 0, 0};
  ASSERT_TRUE(Read(BuildBmp(v5), image));
  EXPECT_EQ(image.PixelType(), 17);
  EXPECT_EQ(image.Pixels()[0], 0x34);

  // Value 0x0FF0 traced through the masks: red 0x000F gives 0, green 0x00F0 gives 15 and blue
  // 0x0F00 gives 15, and 15 of 15 becomes 255. Bytes are stored B, G, R.
  BmpLayout odd = plain16;  // masks of no kit type: decoded to true colour
  odd.compression = 3;
  odd.masks = {0x000F, 0x00F0, 0x0F00};
  odd.data = {0xF0, 0x0F, 0, 0};  // red 0, green 15, blue 15
  ASSERT_TRUE(Read(BuildBmp(odd), image));
  EXPECT_EQ(image.PixelType(), 24);
  EXPECT_EQ(image.Pixels()[0], 255);
  EXPECT_EQ(image.Pixels()[1], 255);
  EXPECT_EQ(image.Pixels()[2], 0);

  BmpLayout opaque32;
  opaque32.width = 2;
  opaque32.bits = 32;
  opaque32.data = {1, 2, 3, 0, 4, 5, 6, 0};
  // All alpha bytes are zero, so the result is 24-bit and byte 3 is the second pixel's blue.
  ASSERT_TRUE(Read(BuildBmp(opaque32), image));
  EXPECT_EQ(image.PixelType(), 24);
  EXPECT_EQ(image.Pixels()[3], 4);

  BmpLayout alpha32 = opaque32;
  alpha32.data = {1, 2, 3, 0, 4, 5, 6, 128};
  // One nonzero alpha keeps type 32.
  ASSERT_TRUE(Read(BuildBmp(alpha32), image));
  EXPECT_EQ(image.PixelType(), 32);
  EXPECT_EQ(image.Pixels()[7], 128);
}

// Up to the 3 padding bytes of the last 9-byte row may be missing.
TEST(KitBmp, AcceptsALastRowWithoutPadding) {
  TKitImage source = kittest::Gradient24(3, 2);
  Bytes file;
  ASSERT_TRUE(source.EncodeBmp(file));
  TKitImage image;
  for (std::size_t cut = 0; cut <= 3; ++cut) {
    Bytes shorter(file.begin(), file.end() - static_cast<std::ptrdiff_t>(cut));
    EXPECT_TRUE(Read(shorter, image)) << cut;
  }
}

// Every prefix that lacks pixel bytes fails cleanly.
TEST(KitBmp, RefusesTruncatedFiles) {
  for (int type : {8, 24, 32}) {
    TKitImage source = kittest::Gradient24(5, 3);
    ASSERT_TRUE(source.Convert(type));
    Bytes file;
    ASSERT_TRUE(source.EncodeBmp(file));
    // Five pixels: 8-bit rows of 5 bytes have 3 padding bytes, 24-bit rows of 15 have 1, and
    // 32-bit rows of 20 have none.
    std::size_t rowBytes = (5 * plat::KitBytesPerPixel(type) + 3) / 4 * 4;
    std::size_t padding = rowBytes - 5 * plat::KitBytesPerPixel(type);
    for (std::size_t size = 0; size < file.size() - padding; ++size) {
      TKitImage image;
      Bytes prefix(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
      ASSERT_FALSE(Read(prefix, image)) << "type " << type << " size " << size;
    }
  }
}

TEST(KitBmp, RefusesHostileHeaders) {
  BmpLayout good;
  good.width = 2;
  good.height = 2;
  good.bits = 8;
  good.palette.resize(1024, 0);
  good.data.resize(8, 0);
  TKitImage image;
  // The baseline must read, so each case below fails only because of its one change.
  ASSERT_TRUE(Read(BuildBmp(good), image));

  struct Case {
    const char* what;
    BmpLayout layout;
  };
  std::vector<Case> cases;
  // Each case is a copy of good with one change applied.
  auto add = [&](const char* what, auto change) {
    BmpLayout s = good;
    change(s);
    cases.push_back({what, s});
  };
  add("zero width", [](BmpLayout& s) { s.width = 0; });
  add("negative width", [](BmpLayout& s) { s.width = -2; });
  add("zero height", [](BmpLayout& s) { s.height = 0; });
  // INT32_MIN has no positive int32 counterpart.
  add("lowest height", [](BmpLayout& s) { s.height = INT32_MIN; });
  add("huge width", [](BmpLayout& s) { s.width = 100000; });
  add("huge area", [](BmpLayout& s) {
    s.width = 16384;
    s.height = 16384;
  });
  add("data short of the size", [](BmpLayout& s) {
    s.width = 4000;
    // 4000 x 4000 8-bit pixels would need 16 MB, but only 8 bytes are present.
    s.height = 4000;
  });
  add("two planes", [](BmpLayout& s) { s.planes = 2; });
  add("seven bits", [](BmpLayout& s) { s.bits = 7; });
  add("JPEG inside", [](BmpLayout& s) { s.compression = 4; });
  add("RLE8 at 24 bits", [](BmpLayout& s) {
    s.compression = 1;
    s.bits = 24;
    s.palette.clear();
  });
  add("RLE top-down", [](BmpLayout& s) {
    s.compression = 1;
    s.height = -2;
  });
  add("too many colours", [](BmpLayout& s) { s.colorsUsed = 257; });
  add("palette past the end", [](BmpLayout& s) {
    // colorsUsed 0 with 8 bits means 256 entries of 4 bytes, but only 100 bytes follow before the
    // file ends.
    s.palette.resize(100);
    s.data.clear();
  });
  // Moves the offset to 1074, inside the 1024-byte palette.
  add("pixels inside the palette", [](BmpLayout& s) { s.offsetAdjust = -4; });
  add("pixels past the end", [](BmpLayout& s) { s.offsetAdjust = 100; });
  add("unknown header size", [](BmpLayout& s) { s.headerSize = 5000; });
  add("header too short", [](BmpLayout& s) { s.headerSize = 13; });
  add("bit fields at 8 bits", [](BmpLayout& s) {
    s.compression = 3;
    // Bit fields are refused at 8 bits per pixel.
    s.masks = {0xE0, 0x1C, 0x03};
  });
  add("scattered mask", [](BmpLayout& s) {
    s.bits = 16;
    s.palette.clear();
    s.compression = 3;
    // 0xF00F is not one run of bits.
    s.masks = {0xF00F, 0x00F0, 0x0F00};
  });
  add("masks past the end", [](BmpLayout& s) {
    s.bits = 32;
    s.palette.clear();
    s.compression = 3;
    s.data.clear();
  });
  add("RLE runs out of the picture", [](BmpLayout& s) {
    s.compression = 1;
    // Five pixels do not fit in a row 2 wide.
    s.data = {5, 1, 0, 1};
  });
  add("RLE delta out of the picture", [](BmpLayout& s) {
    s.compression = 1;
    // A move of 9 to the right leaves a picture 2 wide.
    s.data = {0, 2, 9, 0, 1, 1};
  });
  add("RLE absolute run cut short", [](BmpLayout& s) {
    s.compression = 1;
    // Four literal pixels are promised but only two bytes follow.
    s.data = {0, 4, 1, 2};
  });
  add("tiny RLE file claiming a huge picture", [](BmpLayout& s) {
    s.compression = 1;
    s.width = 16384;
    s.height = 1024;
    // The stream is only the end-of-picture code.
    s.data = {0, 1};
  });
  for (const Case& c : cases) {
    TKitImage out;
    EXPECT_FALSE(Read(BuildBmp(c.layout), out)) << c.what;
  }
  Bytes longHeader = BuildBmp(good);
  // Byte 14 is the low byte of the header-size field; 124 bytes would end past the 100 kept.
  longHeader[14] = 0x7C;  // 124 bytes of header in a file that ends sooner
  Bytes cut(longHeader.begin(), longHeader.begin() + 100);
  EXPECT_FALSE(Read(cut, image));
  const Bytes notBmp = {'P', 'K', 3, 4};
  EXPECT_FALSE(plat::ReadBmp(notBmp.data(), notBmp.size(), image));
  // A null buffer of size zero is refused.
  EXPECT_FALSE(plat::ReadBmp(nullptr, 0, image));
}

}  // namespace
