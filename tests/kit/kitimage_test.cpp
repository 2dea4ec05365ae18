/*
 * Exercises TKitImage as a container: creation and its error codes, deep copying and moving,
 * attaching outside memory with its own pitch, replacing the pixel buffer, relabelling the pixel
 * type, and cropping. An image that fails a step is expected to report an error code, return false
 * from IsOk and expose a null pixel pointer. Copies and conversions of an attached image get their
 * own tightly packed storage. Writes made through the attached image land in the caller's memory.
 */
#include "platform/kit/kitimage.h"

#include <gtest/gtest.h>

#include <vector>

#include "kit/kit_fixture.h"

namespace {

using plat::KitError;

TEST(KitImage, EmptyImageIsNotOk) {
  // A default image reports Empty, and every pixel accessor, PixelAt included, returns null.
  TKitImage image;
  EXPECT_FALSE(image.IsOk());
  EXPECT_EQ(image.ErrorCode(), KitError::Empty);
  EXPECT_EQ(image.Pixels(), nullptr);
  EXPECT_EQ(image.PixelAt(0, 0), nullptr);
}

TEST(KitImage, CreateSetsEveryField) {
  struct Case {
    int type;
    int bytes;
  };
  for (Case c : {Case{8, 1}, Case{9, 1}, Case{10, 1}, Case{11, 1}, Case{14, 2}, Case{15, 2}, Case{16, 2},
                 Case{17, 2}, Case{24, 3}, Case{32, 4}}) {
    TKitImage image(5, 3, c.type);
    ASSERT_TRUE(image.IsOk()) << c.type;
    EXPECT_EQ(image.Width(), 5);
    EXPECT_EQ(image.Height(), 3);
    EXPECT_EQ(image.PixelCount(), 15);
    EXPECT_EQ(image.BytesPerPixel(), c.bytes);
    EXPECT_EQ(image.PixelType(), c.type);
    // Fresh images are tightly packed: the pitch is width times bytes per pixel, and every pixel
    // byte starts at zero.
    EXPECT_EQ(image.Pitch(), 5 * c.bytes);
    EXPECT_EQ(image.PixelBytes(), 15u * c.bytes);
    // Of the valid types, only 8 reports a palette of its own; type 11 does not.
    EXPECT_EQ(image.HasPalette(), c.type == 8);
    for (std::size_t i = 0; i < image.PixelBytes(); ++i) ASSERT_EQ(image.Pixels()[i], 0);
  }
}

TEST(KitImage, CreateRefusesBadTypesAndSizes) {
  struct Case {
    int width;
    int height;
    int type;
    KitError error;
  };
  // A bad type or a non-positive side gives BadArgument. A side over kKitMaxSide gives TooLarge.
  // So do two sides each exactly at the maximum, so the limit also bounds the area.
  const Case cases[] = {
      {4, 4, 12, KitError::BadArgument},
      {4, 4, 0, KitError::BadArgument},
      {0, 4, 24, KitError::BadArgument},
      {4, -1, 24, KitError::BadArgument},
      {plat::kKitMaxSide + 1, 1, 8, KitError::TooLarge},
      {1, plat::kKitMaxSide + 1, 8, KitError::TooLarge},
      {plat::kKitMaxSide, plat::kKitMaxSide, 8, KitError::TooLarge},
  };
  for (const Case& c : cases) {
    TKitImage image;
    EXPECT_FALSE(image.Create(c.width, c.height, c.type));
    EXPECT_FALSE(image.IsOk());
    EXPECT_EQ(image.ErrorCode(), c.error) << c.width << "x" << c.height << " type " << c.type;
    EXPECT_EQ(image.Pixels(), nullptr);
  }
}

TEST(KitImage, CopyIsDeepAndKeepsPalette) {
  TKitImage image(3, 2, 8);
  image.Pixels()[4] = 7;
  // Entry 7 begins at byte 21 because entries are three bytes each, so bytes 21 and 23 hold its
  // first and last values.
  kittest::SetEntry(image.Palette(), 7, 1, 2, 3);
  TKitImage copy(image);
  // Writing the source after the copy shows the two do not share pixel storage.
  image.Pixels()[4] = 9;
  EXPECT_EQ(copy.Pixels()[4], 7);
  EXPECT_EQ(copy.Palette()[21], 1);
  EXPECT_EQ(copy.Palette()[23], 3);
  TKitImage assigned;
  assigned = copy;
  EXPECT_EQ(assigned.Pixels()[4], 7);
  EXPECT_TRUE(assigned.IsOk());
}

TEST(KitImage, MoveLeavesSourceEmpty) {
  TKitImage image(2, 2, 24);
  image.Pixels()[0] = 42;
  TKitImage moved(std::move(image));
  EXPECT_EQ(moved.Pixels()[0], 42);
  EXPECT_EQ(moved.Width(), 2);
  // A moved-from image is left empty, with a null pixel pointer.
  EXPECT_FALSE(image.IsOk());  // NOLINT(bugprone-use-after-move): moved-from state is specified
  EXPECT_EQ(image.Pixels(), nullptr);
}

TEST(KitImage, AttachedMemoryHonoursPitch) {
  // Two rows of 3 pixels of type 16, 10 bytes apart.
  std::vector<std::uint8_t> memory(20, 0);
  TKitImage image;
  // Pixel (x, y) lies at y * pitch + x * 2: (2, 1) is 10 + 4 = 14 and (1, 1) is 12, which is why
  // memory[12] changes.
  image.Attach(memory.data(), 3, 2, 16, 10);
  ASSERT_TRUE(image.IsOk());
  EXPECT_EQ(image.PixelAt(2, 1), memory.data() + 14);
  image.PixelAt(1, 1)[0] = 0x34;
  EXPECT_EQ(memory[12], 0x34);
  // The copy repacks to 3 * 2 = 6 bytes per row instead of keeping the pitch of 10, while keeping
  // the pixel values.
  TKitImage copy(image);
  EXPECT_EQ(copy.Pitch(), 6);
  EXPECT_EQ(copy.PixelAt(1, 1)[0], 0x34);
  // A pitch shorter than a row is refused.
  image.Attach(memory.data(), 6, 2, 16, 10);
  EXPECT_FALSE(image.IsOk());
}

TEST(KitImage, ConvertOfAttachedImageTakesOwnStorage) {
  // Bytes 3 and 7 are row padding, set to 99, which conversion must not carry into the result.
  std::vector<std::uint8_t> memory = {10, 20, 30, 99, 40, 50, 60, 99};  // 1x2 of type 24, pitch 4
  TKitImage image;
  image.Attach(memory.data(), 1, 2, 24, 4);
  ASSERT_TRUE(image.Convert(32));
  EXPECT_NE(image.Pixels(), memory.data());
  // Conversion to 32 keeps the three channel bytes and appends an alpha of 255. memory[3] staying
  // 99 shows the caller's buffer was not written.
  const std::uint8_t expected[] = {10, 20, 30, 255, 40, 50, 60, 255};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(image.Pixels()[i], expected[i]) << i;
  EXPECT_EQ(memory[3], 99);
}

TEST(KitImage, SetPixelBufferChecksItsSize) {
  TKitImage image(2, 2, 16);
  // The second argument is a pixel count. Eight bytes cannot hold 5 two-byte pixels, and 3 pixels
  // are fewer than the 2x2 image needs. Ten bytes for 5 pixels are accepted, so PixelCount may
  // exceed width times height.
  EXPECT_FALSE(image.SetPixelBuffer(std::vector<std::uint8_t>(8), 5));
  EXPECT_FALSE(image.SetPixelBuffer(std::vector<std::uint8_t>(6), 3));
  EXPECT_TRUE(image.SetPixelBuffer(std::vector<std::uint8_t>(10, 1), 5));
  EXPECT_EQ(image.PixelCount(), 5);
  EXPECT_EQ(image.PixelBytes(), 10u);
}

TEST(KitImage, SetPixelTypeOnlyRelabelsSameSizedTypes) {
  TKitImage image(2, 1, 8);
  image.Pixels()[0] = 3;
  // Types 8 and 11 are both one byte, so relabelling keeps the bytes. A two-byte or invalid type
  // is refused and leaves the type unchanged, and an empty image accepts no type.
  EXPECT_TRUE(image.SetPixelType(11));
  EXPECT_EQ(image.PixelType(), 11);
  EXPECT_EQ(image.Pixels()[0], 3);
  EXPECT_FALSE(image.SetPixelType(16));
  EXPECT_FALSE(image.SetPixelType(12));
  EXPECT_EQ(image.PixelType(), 11);
  TKitImage wide(1, 1, 16);
  EXPECT_TRUE(wide.SetPixelType(17));
  EXPECT_FALSE(TKitImage().SetPixelType(8));
}

// A 4x3 picture of type 8 whose pixel (x, y) is 1 + x + 4y.
TKitImage Numbered() {
  // Values start at 1, so a zero in a crop can only come from the fill outside the source; palette
  // entry 5 is set to check that crops carry the palette.
  TKitImage image(4, 3, 8);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) image.PixelAt(x, y)[0] = static_cast<std::uint8_t>(1 + x + 4 * y);
  }
  kittest::SetEntry(image.Palette(), 5, 50, 60, 70);
  return image;
}

TEST(KitImage, CropCutsAndZeroFillsOutside) {
  struct Case {
    TKitRect rect;
    int width;
    int height;
    std::vector<int> pixels;
  };
  // Rectangles are left, top, right, bottom, with right and bottom exclusive: {1, 1, 3, 3} gives
  // the 2x2 block 6, 7, 10, 11. Outside pixels become 0, as in {3, 2, 5, 4}, where only 12 at (3,
  // 2) lies inside.
  const Case cases[] = {
      {{1, 1, 3, 3}, 2, 2, {6, 7, 10, 11}},
      {{0, 0, 4, 3}, 4, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
      // A negative left edge, as a glyph at column 0 gets: a zero column.
      {{-1, 0, 2, 3}, 3, 3, {0, 1, 2, 0, 5, 6, 0, 9, 10}},
      {{3, 2, 5, 4}, 2, 2, {12, 0, 0, 0}},
      {{-2, -1, -1, 1}, 1, 2, {0, 0}},
      {{2, 0, 3, 3}, 1, 3, {3, 7, 11}},
  };
  TKitImage source = Numbered();
  for (const Case& c : cases) {
    TKitImage crop = source.Crop(c.rect);
    ASSERT_TRUE(crop.IsOk());
    ASSERT_EQ(crop.Width(), c.width);
    ASSERT_EQ(crop.Height(), c.height);
    EXPECT_EQ(crop.PixelType(), 8);
    // Palette byte 15 is the first value of entry 5, set to 50 by Numbered.
    EXPECT_EQ(crop.Palette()[15], 50);
    std::vector<int> got(crop.Pixels(), crop.Pixels() + crop.PixelBytes());
    EXPECT_EQ(got, c.pixels) << c.rect.left << "," << c.rect.top;
  }
}

TEST(KitImage, CropOfTrueColourCopiesWholePixels) {
  TKitImage source = kittest::Gradient24(5, 4);
  // The span from -2 to 3 is 5 wide and 1 tall. Its first two pixels, 6 bytes, lie left of the
  // source and are zero, and source row 1 follows from x = 2.
  TKitImage crop = source.Crop({-2, 1, 3, 2});
  ASSERT_TRUE(crop.IsOk());
  ASSERT_EQ(crop.Width(), 5);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(crop.Pixels()[i], 0);
  for (int x = 0; x < 3; ++x) {
    for (int k = 0; k < 3; ++k) EXPECT_EQ(crop.PixelAt(x + 2, 0)[k], source.PixelAt(x, 1)[k]);
  }
}

TEST(KitImage, CropRefusesEmptyRectangles) {
  TKitImage source = Numbered();
  // A zero or negative width is refused, as is cropping an empty image; a rectangle wider than
  // kKitMaxSide reports TooLarge.
  EXPECT_FALSE(source.Crop({2, 0, 2, 3}).IsOk());
  EXPECT_FALSE(source.Crop({3, 0, 1, 3}).IsOk());
  EXPECT_FALSE(TKitImage().Crop({0, 0, 1, 1}).IsOk());
  EXPECT_EQ(source.Crop({0, 0, plat::kKitMaxSide + 1, 1}).ErrorCode(), KitError::TooLarge);
}

}  // namespace
