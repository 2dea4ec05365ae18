/*
 * Tests TImage, which takes its reader and writer from a path's extension or an explicit kind,
 * builds pictures through Create and reports empty results when it has no implementation. The
 * cases cover extension lookup, refusal of bad sizes and depths, row padding and colour-table size
 * for each depth, and reuse or replacement of the implementation across loads. They also check
 * that a reload clears a transparent index left by the earlier picture.
 */
#include "launcher/image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>

#include "common/temp_folder.h"
#include "launcher/dibblock.h"
#include "launcher/imagebmp.h"

namespace {

// Upper- or lower-case bmp, jpg, gif, png and xpm map to kinds. A longer "jpeg", a trailing dot,
// extra or missing letters, a dot in a folder name and an empty path give kImageNone, while a bare
// "BMP" still counts as bmp.
TEST(ImageKindTest, ExtensionLookUpIgnoresCase) {
  const struct {
    const char* path;
    int kind;
  } cases[] = {
      {"shot.bmp", kImageBmp}, {"shot.JpG", kImageJpeg},  {"a/b.c/shot.gif", kImageGif},
      {"shot.PNG", kImagePng}, {"shot.xpm", kImageXpm},   {"shot.jpeg", kImageNone},
      {"shot.", kImageNone},   {"BMP", kImageBmp},        {"a.v2/shot", kImageNone},
      {"shot.jp", kImageNone}, {"shot.jpgx", kImageNone}, {"", kImageNone},
  };
  for (const auto& c : cases) EXPECT_EQ(ImageKindFromPath(c.path), c.kind) << c.path;
}

TEST(ImageTest, KindsWithoutAReaderFailToLoad) {
  TempFolder dir;
  // The content starts with a GIF signature, so these failures show that the kind comes from the
  // name, not the bytes; afterwards the image must stay empty.
  for (const char* name : {"a.jpeg", "a.xpm", "a.", "a.txt"}) {
    WriteWholeFile(dir / name, "GIF89a and more");
    TImage image;
    EXPECT_FALSE(image.Load(dir / name)) << name;
    EXPECT_FALSE(image.IsValid());
    EXPECT_EQ(image.Width(), 0);
    EXPECT_EQ(image.GetPalette(), nullptr);
  }
}

TEST(ImageTest, CreateGivesGreyEightBitsWithRepeatedVgaTable) {
  TImage image;
  // Create returns the row size in bytes: 16 pixels of one byte each.
  EXPECT_EQ(image.Create(16, 16, 8, -1), 16);
  EXPECT_EQ(image.Kind(), kImageBmp);
  EXPECT_EQ(image.ColourType(), kColourGrey);
  EXPECT_EQ(image.RowBytes(), 16);
  const auto& block = image.Impl()->DibBlock();
  EXPECT_EQ(DibHeader(block).ClrUsed, 256u);
  EXPECT_EQ(DibHeader(block).SizeImage, 256u);
  const TPalette table = DibPaletteFromColourTable(block);
  ASSERT_EQ(table.Entries.size(), 256u);
  // Each checked entry matches entry i % 16, so the 256 entries repeat the first 16.
  for (int i : {0, 7, 9, 15, 16, 255}) {
    SCOPED_TRACE(i);
    const TPaletteEntry& e = table.Entries[static_cast<std::size_t>(i)];
    const TPaletteEntry& first = table.Entries[static_cast<std::size_t>(i % 16)];
    EXPECT_EQ(e.Red, first.Red);
    EXPECT_EQ(e.Blue, first.Blue);
  }
  EXPECT_EQ(table.Entries[1].Red, 128);
  EXPECT_EQ(table.Entries[1].Blue, 0);
  EXPECT_EQ(table.Entries[15].Green, 255);
  // 24 pixels of three bytes give 72, already a multiple of four, so this row gets no padding.
  EXPECT_EQ(TImage().Create(24, 2, 24, -1), 72);
}

TEST(ImageTest, RowBytesAndImageSizeHoldForEveryDepth) {
  // Rows pad to four bytes. For example, 3 pixels at 1 bit need 1 byte and become 4, 33 pixels at
  // 1 bit need 5 and become 8, and 3 pixels at 24 bits need 9 and become 12. Depths up to 8 bits
  // carry 2 to the power of the depth as their colour count, and 24 bits carry none. A width of
  // 16384 is still accepted.
  const struct {
    int width, height, bits, rowBytes;
    unsigned colours;
  } cases[] = {{3, 5, 1, 4, 2},   {33, 2, 1, 8, 2},  {9, 3, 4, 8, 16},      {1, 1, 4, 4, 16},
               {5, 2, 8, 8, 256}, {3, 3, 24, 12, 0}, {16384, 1, 1, 2048, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.bits));
    TImage image;
    EXPECT_EQ(image.Create(c.width, c.height, c.bits, -1), c.rowBytes);
    const TBitmapInfoHeader h = DibHeader(image.Impl()->DibBlock());
    EXPECT_EQ(h.SizeImage, static_cast<std::uint32_t>(c.rowBytes * c.height));
    EXPECT_EQ(h.ClrUsed, c.colours);
    // The block must hold the headers, the table and every row.
    EXPECT_GE(image.Impl()->DibBlock().size(), DibBitsOffset(image.Impl()->DibBlock()) + h.SizeImage);
    // The last pixel of the top row can be written.
    EXPECT_TRUE(image.SetIndex(c.width - 1, c.height - 1, 1) || c.bits > 8);
  }
}

TEST(ImageTest, PicturesOutOfRangeAreRefused) {
  // Zero or negative sides, a width one past 16384, 5000 x 5000 at 24 bits and a depth of 7 each
  // give 0 and leave no pixel buffer.
  for (auto [w, h, bits] :
       {std::tuple{0, 5, 8}, {5, 0, 8}, {-3, 5, 8}, {16385, 1, 8}, {5000, 5000, 24}, {5, 5, 7}}) {
    TImage image;
    EXPECT_EQ(image.Create(w, h, bits, -1), 0) << w << "x" << h << "x" << bits;
    EXPECT_FALSE(image.IsValid());
    EXPECT_EQ(image.Bits(), nullptr);
  }
}

TEST(ImageTest, WithoutAnImplementationEverythingIsEmpty) {
  // A fresh TImage has no implementation, so every call below reports failure instead of reaching
  // pixels.
  TImage image;
  std::uint8_t r = 1, g = 1, b = 1;
  EXPECT_FALSE(image.GetRGB(0, 0, &r, &g, &b));
  EXPECT_FALSE(image.SetIndex(0, 0, 1));
  EXPECT_FALSE(image.StretchDraw(nullptr, 0, 0, -1, -1, 0, 0, -1, -1));
  EXPECT_FALSE(image.IsInside(0, 0));
  EXPECT_EQ(image.Bits(), nullptr);
}

TEST(ImageTest, LoadingAnotherKindReplacesTheImplementation) {
  TempFolder dir;
  TImage source;
  source.Create(4, 3, 24, -1);
  source.SetRGB(1, 2, 10, 20, 30);
  ASSERT_TRUE(source.Impl()->Write(dir / "a.bmp"));
  ASSERT_TRUE(source.Impl()->Write(dir / "b.BMP"));

  TImage image;
  ASSERT_TRUE(image.Load(dir / "a.bmp"));
  const CImageImpl* first = image.Impl();
  // A second bmp, even with an upper-case extension, keeps the same implementation object and only
  // changes the path.
  ASSERT_TRUE(image.Load(dir / "b.BMP"));
  EXPECT_EQ(image.Impl(), first);
  EXPECT_EQ(image.Path(), dir / "b.BMP");
  // Even though the load fails, the gif path switches the kind and swaps the bmp implementation
  // for a CImageFile one.
  EXPECT_FALSE(image.Load(dir / "missing.gif"));
  EXPECT_EQ(image.Kind(), kImageGif);
  EXPECT_NE(dynamic_cast<const CImageFile*>(image.Impl()), nullptr);
  EXPECT_EQ(dynamic_cast<const CImageBMP*>(image.Impl()), nullptr);
  // An explicit kind brings the bmp reader back, and the pixel set on the source reads back
  // exactly.
  ASSERT_TRUE(image.Load(dir / "a.bmp", kImageBmp));
  std::uint8_t r = 0, g = 0, b = 0;
  EXPECT_TRUE(image.GetRGB(1, 2, &r, &g, &b));
  EXPECT_EQ(r, 10);
  EXPECT_EQ(g, 20);
  EXPECT_EQ(b, 30);
}

// A reused image takes everything from the file it reads: a transparent
// index left from the picture before would hide that index in the next one.
TEST(ImageTest, EveryReaderDropsThePreviousPicturesTransparentIndex) {
  TempFolder dir;
  for (const char* name : {"a.bmp", "a.gif", "a.jpg", "a.png"}) {
    TImage source;
    // CreateImpl fixes the path and kind, so the Write with an empty path below stores the picture
    // at that path in each format.
    ASSERT_TRUE(source.CreateImpl(dir / name, ImageKindFromPath(name)));
    source.Create(3, 2, 8, -1);
    const std::uint8_t grey[] = {0, 90, 180};
    source.SetPalette(3, grey, nullptr, nullptr);
    for (int x = 0; x < 3; ++x) source.SetIndex(x, 1, x);
    ASSERT_TRUE(source.Impl()->Write("")) << name;

    TImage image;
    ASSERT_TRUE(image.Load(dir / name)) << name;
    // The index set between the two loads must not survive the second read, and the stretched
    // picture must carry no alpha.
    image.Impl()->SetTransparentIndex(1);
    ASSERT_TRUE(image.Load(dir / name)) << name;
    EXPECT_EQ(image.Impl()->TransparentIndex(), -1) << name;
    EXPECT_FALSE(image.Impl()->StretchedImage(-1, -1, 0, 0, -1, -1).HasAlpha()) << name;
  }
}

}  // namespace
