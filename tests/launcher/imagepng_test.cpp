/*
 * Tests the PNG reader and writer behind TImage. Input files come from libpng's simplified writer
 * in WriteSimplePng, or from TImage itself. Loading them checks how alpha, grey and palette
 * pictures become TImage pixels, and that written 4, 8 and 24-bit pictures come back with the same
 * colours. Truncated files, checksum damage and palette images without a palette must fail.
 */
#include "launcher/imagepng.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "launcher/image.h"
#include "launcher/png_checksums.h"

namespace {

// A PNG made with libpng's simple writer.
void WriteSimplePng(const std::string& path, int w, int h, png_uint_32 format,
                    const std::vector<std::uint8_t>& px) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = format;
  // A row stride of 0 means the rows in px are packed tightly. No colour map is passed.
  ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, px.data(), 0, nullptr));
}

TEST(ImagePngTest, AlphaIsComposedOverTheBackgroundBlue) {
  TempFolder dir;
  // Top row: opaque red, clear; bottom row: clear, opaque green.
  WriteSimplePng(dir / "alpha.png", 2, 2, PNG_FORMAT_RGBA,
                 {255, 0, 0, 255, 9, 9, 9, 0, 1, 2, 3, 0, 0, 255, 0, 255});
  TImage image;
  ASSERT_TRUE(image.Load(dir / "alpha.png"));
  EXPECT_EQ(image.BitsPerPixel(), 24);
  EXPECT_EQ(image.ColourType(), kColourTrue);
  // Reads a pixel as {r, g, b}. y counts from the bottom, so y 1 is the file's top row.
  auto colour = [&](int x, int y) {
    std::uint8_t r = 0, g = 0, b = 0;
    EXPECT_TRUE(image.GetRGB(x, y, &r, &g, &b));
    return std::vector<int>{r, g, b};
  };
  EXPECT_EQ(colour(0, 1), (std::vector<int>{255, 0, 0}));
  // A clear pixel loads as the background colour whatever colour it held, so both clear pixels
  // give the same result.
  EXPECT_EQ(colour(1, 1), (std::vector<int>{31, 127, 255}));
  EXPECT_EQ(colour(0, 0), (std::vector<int>{31, 127, 255}));
  EXPECT_EQ(colour(1, 0), (std::vector<int>{0, 255, 0}));
}

TEST(ImagePngTest, GreyPicturesGetAGreyPalette) {
  TempFolder dir;
  WriteSimplePng(dir / "grey.png", 3, 1, PNG_FORMAT_GRAY, {0, 128, 255});
  TImage image;
  ASSERT_TRUE(image.Load(dir / "grey.png"));
  // A grey PNG loads as 8 bits with a grey palette, so the value 128 shows as (128, 128, 128).
  EXPECT_EQ(image.BitsPerPixel(), 8);
  std::uint8_t r = 0, g = 0, b = 0;
  ASSERT_TRUE(image.GetRGB(1, 0, &r, &g, &b));
  EXPECT_EQ(r, 128);
  EXPECT_EQ(b, 128);
}

TEST(ImagePngTest, WrittenPicturesReadBack) {
  TempFolder dir;
  for (int bits : {4, 8, 24}) {
    SCOPED_TRACE(bits);
    TImage image;
    image.CreateImpl(dir / "x.png", kImagePng);
    image.Create(7, 5, bits, -1);
    if (bits <= 8) {
      std::vector<std::uint8_t> rgb;
      // The palette has 1 << bits entries: 16 for 4 bits and 256 for 8.
      for (int i = 0; i < (1 << bits); ++i)
        rgb.insert(rgb.end(), {static_cast<std::uint8_t>(i * 9), static_cast<std::uint8_t>(i), 77});
      image.SetPaletteRGB(1 << bits, rgb.data());
    }
    // The whole buffer, row padding included, is filled with a varied byte pattern, so each nibble
    // and channel differs.
    for (int i = 0; i < image.RowBytes() * 5; ++i) image.Bits()[i] = static_cast<std::uint8_t>(i * 29 + 5);
    ASSERT_TRUE(image.Impl()->Write(""));

    TImage back;
    ASSERT_TRUE(back.Load(dir / "x.png"));
    EXPECT_EQ(back.BitsPerPixel(), bits);
    EXPECT_EQ(back.ColourType(), image.ColourType());
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x) {
        std::uint8_t a[3], b[3];
        // PixelColour resolves palette indexes, so every depth is compared by colour.
        image.Impl()->PixelColour(x, y, &a[0], &a[1], &a[2]);
        back.Impl()->PixelColour(x, y, &b[0], &b[1], &b[2]);
        ASSERT_EQ(std::vector<std::uint8_t>(a, a + 3), std::vector<std::uint8_t>(b, b + 3)) << x << "," << y;
      }
  }
}

TEST(ImagePngTest, DamagedFilesFail) {
  TempFolder dir;
  WriteSimplePng(dir / "good.png", 4, 4, PNG_FORMAT_RGB, std::vector<std::uint8_t>(48, 100));
  const std::string good = ReadWholeFile(dir / "good.png");
  // An empty file, only the first 8 bytes, and a file missing its last 20 bytes.
  for (const std::string& bytes : {std::string(), good.substr(0, 8), good.substr(0, good.size() - 20)}) {
    WriteWholeFile(dir / "bad.png", bytes);
    TImage image;
    EXPECT_FALSE(image.Load(dir / "bad.png")) << bytes.size();
  }
  // Each damaged copy from ChecksumDamages must be refused; its name labels any failure.
  for (const pngtest::TChecksumDamage& damage : pngtest::ChecksumDamages(good)) {
    WriteWholeFile(dir / "bad.png", damage.bytes);
    TImage image;
    EXPECT_FALSE(image.Load(dir / "bad.png")) << damage.name;
  }
  TImage palette;
  palette.CreateImpl(dir / "np.png", kImagePng);
  // A palette colour type with no palette set cannot be written.
  palette.Create(2, 2, 8, kColourPalette);
  EXPECT_FALSE(palette.Impl()->Write(""));
}

}  // namespace
