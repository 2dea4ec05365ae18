/*
 * Checks TDibSection, the launcher's in-memory BMP. It covers reading files, the halftone palette,
 * row and table geometry, run-length decoding, refusing broken or oversized files, nearest-pixel
 * stretching and keeping palette and colour table in step. It also covers reset and building from
 * a wxImage. MakeBmp turns a BmpLayout into file bytes, where each field can break one part of an
 * otherwise valid file. The fixture writes those bytes to picture.bmp in a temporary folder and
 * calls ReadBmpFile, reusing one dib across the cases of a test.
 */
#include "launcher/dibsection.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "launcher/le_fields.h"

namespace {

// The defaults describe a 2x2, 24-bit, uncompressed picture with no colour table; tests change
// only the fields their case is about.
struct BmpLayout {
  std::int32_t width = 2, height = 2;
  unsigned bits = 24;
  std::vector<std::uint32_t> colours;  // 0x00RRGGBB
  std::string rows;                    // already padded, as stored
  std::uint32_t headerSize = 40;
  std::uint32_t compression = 0;
  const char* type = "BM";
  std::int64_t fileSizeDelta = 0;  // added to the true size in the header
  // npos keeps the whole file; any other value truncates the bytes to that length.
  size_t cutAt = std::string::npos;
};

// Writes the 14-byte file header and a 40-byte info header, then the colour table and rows;
// headerSize only changes the field's value, never the layout.
std::string MakeBmp(const BmpLayout& b) {
  // Pixel data starts after both headers and 4 bytes per colour: with 256 colours that is 14 + 40
  // + 1024 = 1078.
  const std::uint32_t offset = 14 + 40 + static_cast<std::uint32_t>(b.colours.size()) * 4;
  const std::uint32_t size = offset + static_cast<std::uint32_t>(b.rows.size());
  std::string s = b.type;
  Put32(s, static_cast<std::uint32_t>(size + b.fileSizeDelta));
  Put32(s, 0);
  Put32(s, offset);
  Put32(s, b.headerSize);
  Put32(s, static_cast<std::uint32_t>(b.width));
  Put32(s, static_cast<std::uint32_t>(b.height));
  Put16(s, 1);
  Put16(s, b.bits);
  Put32(s, b.compression);
  // Image size, both resolutions, colours used and colours important are all written as zero, so
  // the reader has to work out the image size itself.
  for (int i = 0; i < 5; ++i) Put32(s, 0);
  for (std::uint32_t c : b.colours) Put32(s, c);
  s += b.rows;
  return s.substr(0, b.cutAt);
}

// Spreads n greys evenly from black to white: with n = 16, i = 1 gives 255 / 15 = 17, 0x111111,
// and the last is always 255.
std::vector<std::uint32_t> Greys(unsigned n) {
  std::vector<std::uint32_t> c(n);
  for (unsigned i = 0; i < n; ++i) {
    const std::uint32_t g = i * 255 / (n - 1);
    c[i] = g << 16 | g << 8 | g;
  }
  return c;
}

// Packs a pixel as 0xRRGGBB so it can be compared with the hexadecimal expectations.
std::uint32_t RgbAt(const wxImage& image, int x, int y) {
  return static_cast<std::uint32_t>(image.GetRed(x, y)) << 16 |
         static_cast<std::uint32_t>(image.GetGreen(x, y)) << 8 | image.GetBlue(x, y);
}

class DibSectionTest : public ::testing::Test {
 protected:
  // Each read replaces the file, so several cases in one test can share one path.
  bool Read(const std::string& bytes) {
    WriteWholeFile(path, bytes);
    return dib.ReadBmpFile(path);
  }
  // dir is declared before path because path is initialised from it, and members are initialised
  // in declaration order.
  TempFolder dir;
  std::string path = dir / "picture.bmp";
  TDibSection dib;
};

TEST(HalftonePaletteTest, FixedColoursThenCubeThenGreys) {
  TPalette palette;
  CreateHalftonePalette(palette, 16);
  // A count of 16 keeps only the leading fixed colours.
  ASSERT_EQ(palette.Entries.size(), 16u);
  EXPECT_EQ(palette.Version, 0x300);
  EXPECT_EQ(palette.Entries[2].Blue, 255);
  EXPECT_EQ(palette.Entries[15].Red, 192);

  // Zero, negative and too-large counts all give the full table of 256.
  for (int n : {0, 300, 256, -5}) {
    SCOPED_TRACE(n);
    CreateHalftonePalette(palette, n);
    ASSERT_EQ(palette.Entries.size(), 256u);
    const auto& e = palette.Entries;
    // Cube: red fastest, then green, then blue.
    EXPECT_EQ(e[16].Red + e[16].Green + e[16].Blue, 0);
    // Cube entries start at 16 with steps of 51: entry 16 + r + 6g + 36b, so 17 is r = 1, 22 is g
    // = 1, 52 is b = 1 and 231 is white.
    EXPECT_EQ(e[17].Red, 51);
    EXPECT_EQ(e[22].Green, 51);
    EXPECT_EQ(e[52].Blue, 51);
    EXPECT_EQ(e[231].Red & e[231].Green & e[231].Blue, 255);
    // Greys 0, 11, 22 ... 243, 255.
    EXPECT_EQ(e[232].Red, 0);
    EXPECT_EQ(e[233].Green, 11);
    EXPECT_EQ(e[254].Blue, 243);
    EXPECT_EQ(e[255].Red & e[255].Green & e[255].Blue, 255);
    for (const auto& entry : e) EXPECT_EQ(entry.Flags, 0);
  }
  CreateHalftonePalette(palette, 20);
  ASSERT_EQ(palette.Entries.size(), 20u);
  // A count of 20 keeps the start of the full layout: entry 19 is cube entry 3, red 3 x 51 = 153.
  EXPECT_EQ(palette.Entries[19].Red, 153);
}

TEST(DibGeometryTest, ColourTableSizesAndRowBytes) {
  struct Case {
    int bits;
    unsigned table;
    std::int32_t width;
    std::uint32_t rowBytes;
  } cases[] = {{1, 2, 9, 4}, {4, 16, 9, 8}, {8, 256, 5, 8}, {16, 0, 3, 8}, {24, 0, 5, 16}, {32, 0, 3, 12}};
  for (const Case& c : cases) {
    EXPECT_EQ(ColourTableSize(c.bits), c.table) << c.bits;
    EXPECT_EQ(DibRowBytes(c.width, c.bits), c.rowBytes) << c.bits;
  }
}

TEST_F(DibSectionTest, A24BitFileHasNoColourTableAndTheHalftonePalette) {
  BmpLayout b;
  // Bottom row first: blue, green; then the top row: red, white.
  b.rows =
      std::string("\xFF\x00\x00\x00\xFF\x00\x00\x00", 8) + std::string("\x00\x00\xFF\xFF\xFF\xFF\x00\x00", 8);
  ASSERT_TRUE(Read(MakeBmp(b)));
  EXPECT_EQ(dib.ColourCount(), 0u);
  EXPECT_EQ(dib.Palette().Entries.size(), 256u);
  // The header's zero image size is replaced by 2 rows x 8 bytes = 16.
  EXPECT_EQ(dib.Info().Header.SizeImage, 16u);
  const wxImage image = dib.ToImage();
  EXPECT_EQ(RgbAt(image, 0, 0), 0xFF0000u);
  EXPECT_EQ(RgbAt(image, 1, 0), 0xFFFFFFu);
  EXPECT_EQ(RgbAt(image, 0, 1), 0x0000FFu);
  EXPECT_EQ(RgbAt(image, 1, 1), 0x00FF00u);
}

TEST_F(DibSectionTest, PalettedFilesTakeTheirPaletteFromTheColourTable) {
  struct Case {
    unsigned bits;
    std::string rows;  // two rows of 3 pixels, bottom first
    std::uint32_t topLeft, topRight, bottomMiddle;
  } cases[] = {
      {8, std::string("\x00\x80\xFF\x00\x10\x20\x30\x00", 8), 0x101010u, 0x303030u, 0x808080u},
      {4, std::string("\x0F\x00\x00\x00\x80\x10\x00\x00", 8), 0x888888u, 0x111111u, 0xFFFFFFu},
      {1, std::string("\x40\x00\x00\x00\xA0\x00\x00\x00", 8), 0xFFFFFFu, 0xFFFFFFu, 0xFFFFFFu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    BmpLayout b;
    b.width = 3;
    b.bits = c.bits;
    // The table has as many greys as the bit depth can index: 2, 16 or 256.
    b.colours = Greys(ColourTableSize(static_cast<int>(c.bits)));
    b.rows = c.rows;
    ASSERT_TRUE(Read(MakeBmp(b)));
    EXPECT_EQ(dib.ColourCount(), ColourTableSize(static_cast<int>(c.bits)));
    ASSERT_EQ(dib.Palette().Entries.size(), dib.ColourCount());
    EXPECT_EQ(dib.Palette().Entries.back().Red, 255);
    const wxImage image = dib.ToImage();
    EXPECT_EQ(RgbAt(image, 0, 0), c.topLeft);
    EXPECT_EQ(RgbAt(image, 2, 0), c.topRight);
    EXPECT_EQ(RgbAt(image, 1, 1), c.bottomMiddle);
  }
}

TEST_F(DibSectionTest, RunLengthCodedFilesReadAsThePlainRowsTheyStandFor) {
  // The pictures of the paletted case above, coded: runs, literal pixels
  // (padded to whole words), ends of rows and the end of the picture.
  struct Case {
    unsigned bits;
    std::uint32_t compression;
    std::string rows;
    std::uint32_t topLeft, topRight, bottomMiddle;
  } cases[] = {
      {8, 1, std::string("\x01\x00\x01\x80\x01\xFF\x00\x00\x00\x03\x10\x20\x30\x00\x00\x01", 16), 0x101010u,
       0x303030u, 0x808080u},
      {4, 2, std::string("\x00\x03\x0F\x00\x00\x00\x01\x80\x02\x01\x00\x01", 12), 0x888888u, 0x111111u,
       0xFFFFFFu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    BmpLayout b;
    b.width = 3;
    b.bits = c.bits;
    b.compression = c.compression;
    b.colours = Greys(ColourTableSize(static_cast<int>(c.bits)));
    b.rows = c.rows;
    ASSERT_TRUE(Read(MakeBmp(b)));
    // After decoding, the header says uncompressed, and the bits are the plain rows: 2 rows of 4
    // padded bytes.
    EXPECT_EQ(dib.Info().Header.Compression, 0u);
    EXPECT_EQ(dib.Bits().size(), 8u);
    const wxImage image = dib.ToImage();
    EXPECT_EQ(RgbAt(image, 0, 0), c.topLeft);
    EXPECT_EQ(RgbAt(image, 2, 0), c.topRight);
    EXPECT_EQ(RgbAt(image, 1, 1), c.bottomMiddle);
  }
}

TEST_F(DibSectionTest, ATopDownFileKeepsItsRowOrder) {
  BmpLayout b;
  // A negative height marks top-down storage, so the first stored row, starting with red, is the
  // top one.
  b.height = -2;
  b.rows =
      std::string("\x00\x00\xFF\x00\x00\xFF\x00\x00", 8) + std::string("\xFF\x00\x00\xFF\x00\x00\x00\x00", 8);
  ASSERT_TRUE(Read(MakeBmp(b)));
  const wxImage image = dib.ToImage();
  EXPECT_EQ(image.GetHeight(), 2);
  EXPECT_EQ(RgbAt(image, 0, 0), 0xFF0000u);
  EXPECT_EQ(RgbAt(image, 0, 1), 0x0000FFu);
}

TEST_F(DibSectionTest, RefusesWhatIsNotAPlainBmpAndStaysEmpty) {
  BmpLayout good;
  good.rows = std::string(16, '\x7F');
  struct Case {
    const char* why;
    BmpLayout layout;
  };
  std::vector<Case> cases;
  // Copies the readable layout and applies one change, so each case differs from an accepted file
  // in only the point it names.
  auto add = [&](const char* why, auto change) {
    BmpLayout s = good;
    change(s);
    cases.push_back({why, s});
  };
  add("info header of 108 bytes", [](BmpLayout& s) { s.headerSize = 108; });
  add("not BM", [](BmpLayout& s) { s.type = "MB"; });
  add("run-length coded 24-bit rows", [](BmpLayout& s) { s.compression = 1; });
  add("run-length code running out of its row", [](BmpLayout& s) {
    s.bits = 8;
    s.colours = Greys(256);
    s.compression = 1;
    // A run of three pixels in a row only two wide.
    s.rows = std::string("\x03\x10\x00\x01", 4);
  });
  add("run-length coded rows stored top-down", [](BmpLayout& s) {
    s.bits = 8;
    s.colours = Greys(256);
    s.compression = 1;
    s.height = -2;
    s.rows = std::string("\x00\x01", 2);
  });
  add("cut inside the file header", [](BmpLayout& s) { s.cutAt = 10; });
  add("cut inside the info header", [](BmpLayout& s) { s.cutAt = 30; });
  add("cut inside the colour table", [](BmpLayout& s) {
    s.bits = 8;
    s.colours = Greys(256);
    // The cut falls 100 bytes into a 1024-byte table.
    s.cutAt = 14 + 40 + 100;
  });
  // A size field 10 bytes larger than the file, and one 16 bytes short so that it ends exactly
  // where the pixel data should begin.
  add("file shorter than its header says", [](BmpLayout& s) { s.fileSizeDelta = 10; });
  add("bits offset past the end", [](BmpLayout& s) { s.fileSizeDelta = -16; });
  add("zero width", [](BmpLayout& s) { s.width = 0; });
  add("zero height", [](BmpLayout& s) { s.height = 0; });
  add("2 bits per pixel", [](BmpLayout& s) { s.bits = 2; });
  add("enormous", [](BmpLayout& s) {
    s.width = 100000;
    s.height = 100000;
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_FALSE(Read(MakeBmp(c.layout)));
    // A refused file must leave nothing behind: no header and no pixel bytes.
    EXPECT_TRUE(dib.IsEmpty());
    EXPECT_TRUE(dib.Bits().empty());
  }
  EXPECT_FALSE(dib.ReadBmpFile(dir / "missing.bmp"));
}

TEST_F(DibSectionTest, AHeaderClaimingMoreThanTheFileHoldsIsRefused) {
  // 62 bytes on disk; the header says 250 MB.
  BmpLayout b;
  b.bits = 1;
  b.colours = {0x000000, 0xFFFFFF};
  b.rows = std::string(4, '\x80');
  b.width = 1;
  b.height = 1;
  // 14 + 40 + 8 + 4 = 66 bytes, so cutting to 62 drops the single row; with the size field correct
  // the same file reads.
  b.fileSizeDelta = 250'000'000;
  const std::string bytes = MakeBmp(b);
  ASSERT_EQ(bytes.size(), 66u);
  EXPECT_FALSE(Read(bytes.substr(0, 62)));
  EXPECT_FALSE(Read(bytes));
  EXPECT_TRUE(dib.IsEmpty());
  b.fileSizeDelta = 0;
  EXPECT_TRUE(Read(MakeBmp(b)));
}

TEST_F(DibSectionTest, APipeNamedLikeAPictureIsRefusedWithoutWaiting) {
  // Opening a pipe for reading waits for a writer that never comes; the
  // child ends itself if that happens.
  const std::string pipe = dir / "x.bmp";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EXIT(
      {
        alarm(10);
        TDibSection d;
        _exit(!d.ReadBmpFile(pipe) && !d.ReadBmpFile("/dev/zero") && d.IsEmpty() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(DibSectionTest, GamePathsAreFoundWhateverTheirCase) {
  BmpLayout b;
  b.rows = std::string(16, '\x10');
  WriteWholeFile(dir / "Shot.bmp", MakeBmp(b));
  // The file is named Shot.bmp, so the read succeeds only if the backslash counts as a separator
  // and the name matches regardless of case.
  EXPECT_TRUE(dib.ReadBmpFile(dir.Path() + "\\SHOT.BMP"));
}

TEST_F(DibSectionTest, PicturesWithTooManyPixelsAreRefused) {
  struct Case {
    std::int32_t width, height;
    bool accepted;
  } cases[] = {
      {16384, 16384, false},  // 1 bit: 32 MB of rows, 805 MB once expanded
      {16384, 1025, false},  {4096, 4096, true}, {16384, 1024, true}, {1, 16384, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    BmpLayout b;
    b.bits = 1;
    b.colours = {0x000000, 0xFFFFFF};
    b.width = c.width;
    b.height = c.height;
    // Rows of 2048 bytes are given only 4, so short pixel data is accepted here.
    b.rows = std::string(4, '\xFF');  // the rest stays black
    EXPECT_EQ(Read(MakeBmp(b)), c.accepted);
    EXPECT_EQ(dib.IsEmpty(), !c.accepted);
  }
}

TEST_F(DibSectionTest, StretchingPicksTheNearestPixelsOnly) {
  BmpLayout b;
  b.width = 5;
  b.height = 3;
  b.bits = 8;
  b.colours = Greys(256);
  // Each row is five grey steps padded to 8 bytes, and rows are stored bottom up.
  for (int row = 0; row < 3; ++row) b.rows += std::string("\x00\x40\x80\xC0\xFF\x00\x00\x00", 8);
  b.rows[8 + 2] = '\x11';  // the middle row's middle pixel
  ASSERT_TRUE(Read(MakeBmp(b)));
  const wxImage whole = dib.ToImage();
  const std::pair<int, int> sizes[] = {{5, 3}, {10, 6}, {3, 2}, {17, 11}, {2, 9}};
  for (const auto& [w, h] : sizes) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    const wxImage stretched = dib.StretchedImage(w, h);
    ASSERT_TRUE(stretched.IsOk());
    // wxWidgets' own nearest-pixel scaling of the unstretched picture is the reference for every
    // size, growing, shrinking and uneven alike.
    const wxImage expected = whole.Scale(w, h, wxIMAGE_QUALITY_NEAREST);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) ASSERT_EQ(RgbAt(stretched, x, y), RgbAt(expected, x, y)) << x << "," << y;
  }
  // At 10x6 each source pixel covers 2x2, so (4, 2) maps back to the middle pixel (2, 1).
  EXPECT_EQ(RgbAt(dib.StretchedImage(10, 6), 4, 2), 0x111111u);
  // Shrinking never blends: one pixel is the top-left one, not an average.
  EXPECT_EQ(RgbAt(dib.StretchedImage(1, 1), 0, 0), 0u);
  EXPECT_FALSE(dib.StretchedImage(0, 5).IsOk());
  // 8192 x 8192 is more than the 16,777,216-pixel limit above.
  EXPECT_FALSE(dib.StretchedImage(8192, 8192).IsOk());  // more than any picture may have
  EXPECT_FALSE(TDibSection().StretchedImage(5, 5).IsOk());
}

TEST_F(DibSectionTest, RowsTheFileDoesNotReachStayBlack) {
  BmpLayout b;
  b.height = 3;
  // 24-bit rows of width 2 take 8 bytes, so one row's worth fills only the bottom of three.
  b.rows = std::string(8, '\xFF');  // the bottom row only
  ASSERT_TRUE(Read(MakeBmp(b)));
  const wxImage image = dib.ToImage();
  EXPECT_EQ(RgbAt(image, 0, 2), 0xFFFFFFu);
  EXPECT_EQ(RgbAt(image, 0, 0), 0u);
}

TEST_F(DibSectionTest, CreateFromInfoNeverCopiesMoreThanThePictureHolds) {
  auto info = std::make_unique<TBitmapInfo>();
  // SizeImage claims 1000 bytes, but a 2x2 24-bit picture holds 2 rows x 8 = 16.
  info->Header = {40, 2, 2, 1, 24, kBiRgb, 1000, 0, 0, 0, 0};
  const std::vector<std::uint8_t> bits(1000, 0x55);
  ASSERT_TRUE(dib.CreateFromInfo(info.get(), bits.data(), bits.size()));
  EXPECT_EQ(dib.Bits().size(), 16u);
  EXPECT_FALSE(dib.CreateFromInfo(nullptr, bits.data(), bits.size()));
  EXPECT_FALSE(dib.CreateFromInfo(info.get(), nullptr, 0));
  // The failing calls come after a successful one, so a failed CreateFromInfo leaves the dib empty
  // rather than keeping the earlier picture.
  EXPECT_TRUE(dib.IsEmpty());
}

TEST_F(DibSectionTest, ColourTableAndPaletteStayInStep) {
  BmpLayout b;
  b.bits = 8;
  b.colours = Greys(256);
  // The top row holds indices 3 and 4, the bottom row 1 and 2.
  b.rows = std::string("\x01\x02\x00\x00\x03\x04\x00\x00", 8);
  ASSERT_TRUE(Read(MakeBmp(b)));

  TPalette reds;
  // Entries take red first, so this gives reds 0, 60, 120 and 180.
  for (int i = 0; i < 4; ++i) reds.Entries.push_back({static_cast<std::uint8_t>(60 * i), 0, 0, 0});
  EXPECT_TRUE(dib.SetPaletteEntries(reds));
  EXPECT_EQ(dib.Palette().Entries.size(), 4u);
  // Setting the palette also writes the colour table: entry 3 becomes red 180, which the top-left
  // pixel (index 3) now shows as 0xB40000.
  EXPECT_EQ(dib.Info().Colors[3].Red, 180);
  EXPECT_EQ(RgbAt(dib.ToImage(), 0, 0), 0xB40000u);
  EXPECT_EQ(RgbAt(dib.ToImage(), 1, 0), 0x040404u);  // beyond the new entries: unchanged
  EXPECT_EQ(RgbAt(dib.ToImage(), 0, 1), 0x3C0000u);

  TPalette none;
  EXPECT_FALSE(dib.SetPaletteEntries(none));  // rebuilt from the colour table
  EXPECT_EQ(dib.Palette().Entries.size(), 256u);
  // With an empty palette the dib rebuilds 256 entries from the colour table, which still holds
  // the reds written above.
  EXPECT_EQ(dib.Palette().Entries[1].Red, 60);
  EXPECT_FALSE(dib.SetPaletteFrom(none));

  // TRgbQuad takes blue first, so this is pure blue.
  const TRgbQuad blue{255, 0, 0, 0};
  EXPECT_TRUE(dib.SetColourTable(1, &blue));
  EXPECT_EQ(dib.Info().Colors[0].Blue, 255);
  EXPECT_FALSE(dib.SetColourTable(0, &blue));
  // The count must be from 1 to 256.
  EXPECT_FALSE(dib.SetColourTable(257, &blue));
}

TEST_F(DibSectionTest, WithoutAColourTableOnlyThePaletteChanges) {
  BmpLayout b;
  b.rows = std::string(16, '\x10');
  ASSERT_TRUE(Read(MakeBmp(b)));
  const TRgbQuad blue{255, 0, 0, 0};
  // A 24-bit dib has no colour table, so setting one fails, and a new palette leaves the pixels as
  // they were.
  EXPECT_FALSE(dib.SetColourTable(1, &blue));
  TPalette one;
  one.Entries.push_back({1, 2, 3, 0});
  EXPECT_TRUE(dib.SetPaletteFrom(one));
  EXPECT_EQ(dib.Palette().Entries.size(), 1u);
  EXPECT_EQ(RgbAt(dib.ToImage(), 0, 0), 0x101010u);
}

TEST_F(DibSectionTest, ResetEmptiesThePictureButKeepsThePalette) {
  BmpLayout b;
  b.rows = std::string(16, '\x10');
  ASSERT_TRUE(Read(MakeBmp(b)));
  dib.Reset();
  EXPECT_TRUE(dib.IsEmpty());
  EXPECT_EQ(dib.ColourCount(), 0u);
  EXPECT_EQ(dib.Info().Header.Width, 0);
  EXPECT_EQ(dib.Palette().Entries.size(), 256u);
  // BuildPalette fails on an empty dib and leaves the palette empty.
  EXPECT_FALSE(dib.BuildPalette());
  EXPECT_TRUE(dib.Palette().Entries.empty());
  EXPECT_FALSE(dib.ToImage().IsOk());
}

TEST_F(DibSectionTest, CreateFromBitmapMakesA24BitBottomUpDib) {
  wxImage image(3, 2);
  image.SetRGB(0, 0, 10, 20, 30);
  image.SetRGB(2, 1, 200, 100, 50);
  ASSERT_TRUE(dib.CreateFromBitmap(image, nullptr));
  const TBitmapInfoHeader& h = dib.Info().Header;
  EXPECT_EQ(h.Size, 40u);
  EXPECT_EQ(h.Width, 3);
  EXPECT_EQ(h.Height, 2);
  EXPECT_EQ(h.BitCount, 24);
  // Rows of 3 x 3 = 9 bytes are padded to 12, so two rows take 24.
  EXPECT_EQ(h.SizeImage, 24u);
  EXPECT_EQ(dib.Palette().Entries.size(), 256u);
  // The top-left pixel is stored in the last row, blue first.
  EXPECT_EQ(dib.Bits()[12], 30);
  EXPECT_EQ(dib.Bits()[13], 20);
  EXPECT_EQ(dib.Bits()[14], 10);
  EXPECT_EQ(RgbAt(dib.ToImage(), 2, 1), 0xC86432u);

  TPalette given;
  given.Entries.assign(8, {9, 9, 9, 0});
  ASSERT_TRUE(dib.CreateFromBitmap(image, &given));
  // A given palette replaces the 256-entry halftone one.
  EXPECT_EQ(dib.Palette().Entries.size(), 8u);
  EXPECT_FALSE(dib.CreateFromBitmap(wxImage(), nullptr));
  EXPECT_TRUE(dib.IsEmpty());
}

}  // namespace
