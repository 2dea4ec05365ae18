/*
 * Tests CImageImpl directly, without files. The tests cover palette setup, pixel access by index
 * and by colour at 1, 4, 8 and 24 bits, and drawing into a wxImage with and without a transparent
 * index. A hook records message box texts so warnings can be checked. TearDown removes the hook
 * because it keeps a pointer to the fixture. Pixel y counts from the bottom of the picture
 * throughout.
 */
#include "launcher/imageimpl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "launcher/dibblock.h"
#include "launcher/messagebox.h"

namespace {

class ImageImplTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetMessageBoxHook([this](const wxString& text, const wxString&, long, wxWindow*) {
      shown.push_back(text.ToStdString());
      return wxOK;
    });
  }
  void TearDown() override { SetMessageBoxHook(nullptr); }
  std::vector<std::string> shown;
};

TEST_F(ImageImplTest, PaletteImagesUseIdentityIndexesAndNearestColours) {
  CImageImpl image;
  ASSERT_EQ(image.Create(4, 2, 8, -1), 4);
  const std::uint8_t rgb[] = {0, 0, 0, 255, 255, 255, 200, 10, 10, 10, 200, 10};
  ASSERT_TRUE(image.SetPaletteRGB(4, rgb));
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(image.ColourType(), kColourPalette);
  const auto& block = image.DibBlock();
  // After the header, the DIB block holds 16-bit little-endian palette indexes, each equal to its
  // position.
  for (int i : {0, 1, 3, 200, 255})
    EXPECT_EQ(block[kDibHeaderBytes + 2 * i] | block[kDibHeaderBytes + 2 * i + 1] << 8, i);

  // SetRGB stores the nearest palette entry. (190, 30, 0) is closest to entry 2 at (200, 10, 10),
  // and near-white goes to entry 1.
  EXPECT_TRUE(image.SetRGB(1, 0, 190, 30, 0));
  EXPECT_EQ(image.GetIndex(1, 0), 2);
  EXPECT_TRUE(image.SetRGB(3, 1, 240, 250, 250));
  EXPECT_EQ(image.GetIndex(3, 1), 1);
  std::uint8_t r = 0, g = 0, b = 0;
  EXPECT_TRUE(image.GetRGB(1, 0, &r, &g, &b));
  EXPECT_EQ(r, 200);
  EXPECT_EQ(g, 10);
  // An x equal to the width or a y equal to the height is out of range, and a negative x reads as
  // index -1.
  EXPECT_FALSE(image.SetRGB(4, 0, 1, 2, 3));
  EXPECT_FALSE(image.GetRGB(0, 2, &r, &g, &b));
  EXPECT_EQ(image.GetIndex(-1, 0), -1);
  // An index past the palette has no colour.
  image.SetIndex(0, 0, 9);
  EXPECT_FALSE(image.GetRGB(0, 0, &r, &g, &b));

  // A second palette is accepted with a warning and replaces the first, leaving 2 entries.
  ASSERT_TRUE(image.SetPaletteRGB(2, rgb));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "CImageImpl::imagePalette already exists!");
  EXPECT_EQ(image.Palette()->Entries.size(), 2u);
}

TEST_F(ImageImplTest, OneArrayGivesGreysAndPaletteObjectsAreTaken) {
  CImageImpl image;
  image.Create(2, 2, 8, -1);
  const std::uint8_t levels[] = {0, 100, 255};
  // With only the first array given, each level becomes a grey entry.
  ASSERT_TRUE(image.SetPalette(3, levels, nullptr, nullptr));
  EXPECT_EQ(image.Palette()->Entries[1].Red, 100);
  EXPECT_EQ(image.Palette()->Entries[1].Green, 100);
  EXPECT_EQ(image.Palette()->Entries[1].Blue, 100);
  // The count must lie from 1 to 256.
  EXPECT_FALSE(image.SetPalette(0, levels, nullptr, nullptr));
  EXPECT_FALSE(image.SetPalette(257, levels, nullptr, nullptr));

  auto palette = std::make_unique<TPalette>();
  palette->Entries.assign(5, {1, 2, 3, 0});
  const TPalette* given = palette.get();
  // SetPaletteObject takes ownership, and the image then uses that same object.
  EXPECT_TRUE(image.SetPaletteObject(std::move(palette)));
  EXPECT_EQ(image.Palette(), given);
  // A null palette is refused and the old one stays.
  EXPECT_FALSE(image.SetPaletteObject(nullptr));
  EXPECT_EQ(image.Palette(), given);
}

TEST_F(ImageImplTest, TrueColourPixelsAreBlueGreenRed) {
  CImageImpl image;
  image.Create(3, 2, 24, -1);
  EXPECT_EQ(image.ColourType(), kColourTrue);
  EXPECT_TRUE(image.SetRGB(2, 1, 10, 20, 30));
  // Row 1 starts RowBytes into Bits, and pixel 2 starts 6 bytes in at 3 bytes per pixel. The bytes
  // run blue, green, red.
  const std::uint8_t* p = image.Bits() + image.RowBytes() + 6;
  EXPECT_EQ(p[0], 30);
  EXPECT_EQ(p[1], 20);
  EXPECT_EQ(p[2], 10);
  // True-colour images have no indexes, so reads give -1 and writes fail.
  EXPECT_EQ(image.GetIndex(0, 0), -1);
  EXPECT_FALSE(image.SetIndex(0, 0, 1));
}

TEST_F(ImageImplTest, SmallDepthsKeepPixelsPacked) {
  CImageImpl image;
  ASSERT_EQ(image.Create(5, 1, 4, -1), 4);
  // The index operations address whole bytes, as the library always did.
  image.SetIndex(2, 0, 0x3C);
  EXPECT_EQ(image.GetIndex(3, 0), 0x3C);
  // PixelIndex unpacks nibbles, high nibble first, so byte 0x3C gives 3 for x 2 and 12 for x 3.
  EXPECT_EQ(image.PixelIndex(2, 0), 3);
  EXPECT_EQ(image.PixelIndex(3, 0), 12);
  // Without a palette a grey picture shows its colour table, and cannot
  // take colours of its own.
  std::uint8_t r = 0, g = 0, b = 0;
  EXPECT_TRUE(image.GetRGB(3, 0, &r, &g, &b));
  EXPECT_EQ(r, 0);
  EXPECT_EQ(b, 255);
  EXPECT_FALSE(image.SetRGB(0, 0, 1, 2, 3));
  CImageImpl mono;
  ASSERT_EQ(mono.Create(10, 1, 1, -1), 4);
  // Byte 1 holds pixels 8 to 15 with the leftmost in the top bit, so 0x40 sets pixel 9 only.
  mono.Bits()[1] = 0x40;
  EXPECT_EQ(mono.PixelIndex(9, 0), 1);
  EXPECT_EQ(mono.PixelIndex(8, 0), 0);
}

TEST_F(ImageImplTest, TransparentIndexIsLeftOutOfTheStretchedPicture) {
  CImageImpl image;
  image.Create(2, 2, 8, -1);
  std::uint8_t r[6] = {0, 255, 0, 0, 0, 0}, g[6] = {0, 255, 200, 0, 0, 0}, b[6] = {0, 255, 0, 0, 0, 0};
  image.SetPalette(6, r, g, b);
  image.SetIndex(0, 0, 5);  // bottom left
  image.SetIndex(1, 0, 2);
  image.SetIndex(0, 1, 2);
  image.SetIndex(1, 1, 5);  // top right
  // Each source pixel covers 2 x 2 in the 4 x 4 result. Without a transparent index the result has
  // no alpha.
  wxImage plain = image.StretchedImage(4, 4, 0, 0, -1, -1);
  ASSERT_TRUE(plain.IsOk());
  EXPECT_FALSE(plain.HasAlpha());

  image.SetTransparentIndex(5);
  const wxImage drawn = image.StretchedImage(4, 4, 0, 0, -1, -1);
  ASSERT_TRUE(drawn.HasAlpha());
  // wxImage rows run top-down, so storage (1, 1) is drawn at the top right and storage (0, 0) at
  // the bottom left.
  EXPECT_EQ(drawn.GetAlpha(3, 0), 0);  // top right
  EXPECT_EQ(drawn.GetAlpha(0, 3), 0);  // bottom left
  EXPECT_EQ(drawn.GetAlpha(0, 0), 255);
  EXPECT_EQ(drawn.GetGreen(0, 0), 200);
  EXPECT_EQ(drawn.GetAlpha(3, 3), 255);

  // A source rectangle picks the pixels it names, y counted from the bottom.
  const wxImage corner = image.StretchedImage(1, 1, 1, 0, 1, 1);
  EXPECT_EQ(corner.GetGreen(0, 0), 200);
  EXPECT_FALSE(image.StretchedImage(0, 4, 0, 0, -1, -1).IsOk());
  // With no device context, StretchDraw still reports true for an image with pixels and false for
  // an empty one.
  EXPECT_TRUE(image.StretchDraw(nullptr, 0, 0, -1, -1, 0, 0, -1, -1));
  EXPECT_FALSE(CImageImpl().StretchDraw(nullptr, 0, 0, -1, -1, 0, 0, -1, -1));
}

}  // namespace
