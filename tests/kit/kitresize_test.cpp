/*
 * Tests TKitImage::Resize. Palette types 8 and 11 take the nearest source pixel, while true-colour
 * types average when shrinking and interpolate when growing, keeping their type. Row8 and Grey
 * build one-byte images from a value list, and PixelValues reads every pixel byte back. Further
 * cases check that extra pixels past width times height are dropped, that an attached pitch is
 * honoured and that bad sizes leave the image unchanged. One case checks, in a child with a capped
 * address space, that a long column becomes a row without a side-by-side working grid.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "kit/kit_fixture.h"
#include "platform/kit/kitimage.h"

namespace {

TKitImage Row8(std::vector<std::uint8_t> values, int width, int height) {
  TKitImage image(width, height, 8);
  // Values are written from the first byte on, which matches rows only because fresh images are
  // tightly packed.
  for (std::size_t i = 0; i < values.size(); ++i) image.Pixels()[i] = values[i];
  return image;
}

TKitImage Grey(std::vector<std::uint8_t> values, int width, int height) {
  TKitImage image(width, height, 9);
  for (std::size_t i = 0; i < values.size(); ++i) image.Pixels()[i] = values[i];
  return image;
}

std::vector<int> PixelValues(const TKitImage& image) {
  return {image.Pixels(), image.Pixels() + image.PixelBytes()};
}

TEST(KitResize, PaletteTypesTakeTheNearestPixel) {
  struct Case {
    int fromW, fromH;
    std::vector<std::uint8_t> pixels;
    int toW, toH;
    std::vector<int> expected;
  };
  // The expected values match taking the source pixel under each output centre, mapped as (i +
  // 0.5) * from / to and rounded down: 2 to 5 wide gives 0.2, 0.6, 1.0, 1.4, 1.8, hence 1, 1, 2,
  // 2, 2.
  const Case cases[] = {
      {4, 1, {1, 2, 3, 4}, 2, 1, {2, 4}},
      {2, 1, {1, 2}, 5, 1, {1, 1, 2, 2, 2}},
      {1, 3, {7, 8, 9}, 1, 6, {7, 7, 8, 8, 9, 9}},
      {3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 1, 1, {5}},
      {2, 2, {1, 2, 3, 4}, 3, 2, {1, 2, 2, 3, 4, 4}},
  };
  for (int type : {8, 11}) {
    for (const Case& c : cases) {
      TKitImage image = Row8(c.pixels, c.fromW, c.fromH);
      // For type 11 the pixel bytes are copied into a fresh type 11 image while the scope installs
      // a zeroed shared palette, so both palette types run the same cases.
      if (type == 11) {
        std::vector<std::uint8_t> palette(768, 0);
        kittest::SharedPaletteScope scope(palette.data());
        ASSERT_TRUE(image.Convert(8));
        TKitImage shared(c.fromW, c.fromH, 11);
        std::copy(image.Pixels(), image.Pixels() + image.PixelBytes(), shared.Pixels());
        image = shared;
      }
      // Entry 9 (palette byte 27) is set so the check after resizing shows the palette is kept.
      kittest::SetEntry(image.Palette(), 9, 1, 2, 3);
      ASSERT_TRUE(image.Resize(c.toW, c.toH));
      EXPECT_EQ(image.Width(), c.toW);
      EXPECT_EQ(image.Height(), c.toH);
      EXPECT_EQ(image.PixelCount(), c.toW * c.toH);
      EXPECT_EQ(image.Pitch(), c.toW);
      EXPECT_EQ(PixelValues(image), c.expected) << c.fromW << "x" << c.fromH << " -> " << c.toW << "x" << c.toH;
      EXPECT_EQ(image.Palette()[27], 1);
    }
  }
}

// Shrinking averages what each new pixel covers; growing interpolates.
TEST(KitResize, TrueColourAveragesOrInterpolates) {
  struct Case {
    int fromW, fromH;
    std::vector<std::uint8_t> pixels;
    int toW, toH;
    std::vector<int> expected;
  };
  // Shrinking 4 to 2 averages pairs: (0 + 100) / 2 = 50 and (200 + 40) / 2 = 120. Growing clamps
  // positions past the outer centres to the edge values.
  const Case cases[] = {
      {4, 1, {0, 100, 200, 40}, 2, 1, {50, 120}},
      {3, 1, {0, 90, 30}, 2, 1, {30, 50}},  // 1.5 pixels each: (0 + 45) / 1.5, (45 + 30) / 1.5
      {2, 2, {0, 40, 80, 120}, 1, 1, {60}},
      {2, 1, {0, 100}, 4, 1, {0, 25, 75, 100}},  // centres at -0.25, 0.25, 0.75, 1.25
      {1, 1, {77}, 3, 5, {77, 77, 77, 77, 77, 77, 77, 77, 77, 77, 77, 77, 77, 77, 77}},
      {4, 2, {0, 100, 200, 40, 0, 100, 200, 40}, 2, 4, {50, 120, 50, 120, 50, 120, 50, 120}},
      {5, 1, {10, 20, 30, 40, 50}, 5, 1, {10, 20, 30, 40, 50}},
      // Narrow and tall: scaled down before across, with the same result.
      {1, 4, {0, 100, 200, 40}, 2, 2, {50, 50, 120, 120}},
      {2, 4, {0, 10, 100, 110, 200, 210, 40, 50}, 4, 2, {50, 53, 58, 60, 120, 123, 128, 130}},
  };
  for (const Case& c : cases) {
    TKitImage image = Grey(c.pixels, c.fromW, c.fromH);
    ASSERT_TRUE(image.Resize(c.toW, c.toH));
    EXPECT_EQ(PixelValues(image), c.expected) << c.fromW << "x" << c.fromH << " -> " << c.toW << "x" << c.toH;
  }
}

TEST(KitResize, KeepsTypeAndChannelsOfEveryTrueColourType) {
  for (int type : {10, 14, 15, 16, 17, 24, 32}) {
    // The image starts as pure red in type 24 (blue, green, red) and is converted to the type
    // under test and resized to 1x7. It is then read back as type 32, and red must stay 255 with
    // nothing bleeding into the other channels.
    TKitImage image(3, 2, 24);
    for (std::size_t i = 0; i < image.PixelBytes(); i += 3) {
      image.Pixels()[i] = 0;      // blue
      image.Pixels()[i + 1] = 0;  // green
      image.Pixels()[i + 2] = 255;
    }
    ASSERT_TRUE(image.Convert(type));
    ASSERT_TRUE(image.Resize(1, 7)) << type;
    EXPECT_EQ(image.PixelType(), type);
    EXPECT_EQ(image.BytesPerPixel(), plat::KitBytesPerPixel(type));
    ASSERT_TRUE(image.Convert(32));
    for (int y = 0; y < 7; ++y) {
      const std::uint8_t* p = image.PixelAt(0, y);
      EXPECT_EQ(p[2], 255) << type;
      EXPECT_EQ(p[1], 0) << type;
      EXPECT_EQ(p[0], 0) << type;
      EXPECT_EQ(p[3], 255) << type;
    }
  }
}

TEST(KitResize, DropsMipLevelsAndHonoursPitch) {
  TKitImage image(2, 2, 9);
  // Five pixels back a 2x2 image; resizing keeps only the first four.
  ASSERT_TRUE(image.SetPixelBuffer(std::vector<std::uint8_t>{10, 20, 30, 40, 99}, 5));
  ASSERT_TRUE(image.Resize(2, 2));
  EXPECT_EQ(image.PixelCount(), 4);
  EXPECT_EQ(PixelValues(image), (std::vector<int>{10, 20, 30, 40}));

  // The padding bytes are 0xEE; getting 2 and 4 shows rows were read at pitch 3 and the padding
  // was never sampled.
  std::vector<std::uint8_t> memory = {1, 2, 0xEE, 3, 4, 0xEE};  // 2x2, pitch 3
  TKitImage attached;
  attached.Attach(memory.data(), 2, 2, 8, 3);
  ASSERT_TRUE(attached.Resize(1, 2));
  EXPECT_EQ(PixelValues(attached), (std::vector<int>{2, 4}));
}

// Lets this process map at most `headroom` more bytes than it holds now.
void LimitAddressSpaceGrowth(std::uint64_t headroom) {
  std::ifstream statm("/proc/self/statm");
  std::uint64_t pages = 0;
  statm >> pages;
  rlimit limit{};
  // The first field of statm is the program size in pages; times the page size it gives the bytes
  // mapped now, and the limit adds the headroom on top.
  limit.rlim_cur = limit.rlim_max = pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE)) + headroom;
  ::setrlimit(RLIMIT_AS, &limit);
}

// Turning a one-pixel-wide column of the largest side into a row (and back)
// must not pass through a side x side grid of working values (4 GiB): the
// resize has to fit in a small multiple of the pictures themselves.
TEST(KitResize, ColumnToRowNeedsLittleMemory) {
  const int side = plat::kKitMaxSide;
  for (bool tall : {true, false}) {
    // EXPECT_EXIT runs the body in a child process, so the address-space limit and _Exit do not
    // reach the test runner; exit code 0 means the resize succeeded and every pixel is 150.
    EXPECT_EXIT(
        {
          TKitImage image(tall ? 1 : side, tall ? side : 1, 9);
          for (int i = 0; i < side; ++i) image.Pixels()[i] = (i & 1) ? 200 : 100;
          LimitAddressSpaceGrowth(std::uint64_t{256} << 20);
          bool ok = image.Resize(tall ? side : 1, tall ? 1 : side);
          for (int i = 0; ok && i < side; ++i) ok = image.Pixels()[i] == 150;
          std::_Exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << (tall ? "column to row" : "row to column");
  }
}

TEST(KitResize, RefusesBadSizes) {
  TKitImage image(4, 4, 24);
  // Non-positive sides, a side over kKitMaxSide and a maximum-by-maximum size are refused, and the
  // width stays 4; an empty image cannot be resized.
  EXPECT_FALSE(image.Resize(0, 4));
  EXPECT_FALSE(image.Resize(4, -1));
  EXPECT_FALSE(image.Resize(plat::kKitMaxSide + 1, 1));
  EXPECT_FALSE(image.Resize(plat::kKitMaxSide, plat::kKitMaxSide));
  EXPECT_EQ(image.Width(), 4);
  TKitImage empty;
  EXPECT_FALSE(empty.Resize(2, 2));
}

TEST(KitResize, FitsNonPowerOfTwoPicturesToASquare) {
  // 300x200 and 100x60 are stretched unevenly onto squares; only the resulting sizes are checked.
  TKitImage image = kittest::Gradient24(300, 200);
  ASSERT_TRUE(image.Resize(256, 256));
  EXPECT_EQ(image.PixelBytes(), 256u * 256 * 3);
  TKitImage small = kittest::Gradient24(100, 60);
  ASSERT_TRUE(small.Resize(64, 64));
  EXPECT_EQ(small.Width(), 64);
  EXPECT_EQ(small.Height(), 64);
}

}  // namespace
