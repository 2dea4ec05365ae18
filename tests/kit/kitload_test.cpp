/*
 * Checks how LoadFromMemory picks a reader from the name's extension and what state a failed load
 * leaves behind. SmallBmp supplies valid bytes by encoding a 3x2 gradient with EncodeBmp. A failed
 * load replaces whatever the image held with an empty image and an error code. The code is
 * UnknownFormat when no reader matches the name and BadData when the chosen reader rejects the
 * bytes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kit/kit_fixture.h"
#include "platform/kit/kitimage.h"

namespace {

using plat::KitError;

std::vector<std::uint8_t> SmallBmp() {
  TKitImage image = kittest::Gradient24(3, 2);
  std::vector<std::uint8_t> file;
  image.EncodeBmp(file);
  return file;
}

TEST(KitLoad, PicksTheReaderByExtension) {
  auto file = SmallBmp();
  // The extension matches whatever its case, alone with or without the dot, or after a path with
  // either slash; dots in directory names are not taken as the extension.
  for (const char* name : {"bmp", ".bmp", "BMP", "Data\\GfxCmn\\Pal.Bmp", "shots/a.b/c.bmp"}) {
    TKitImage image;
    ASSERT_TRUE(image.LoadFromMemory(file.data(), file.size(), name)) << name;
    EXPECT_TRUE(image.IsOk());
    EXPECT_EQ(image.Width(), 3);
    EXPECT_EQ(image.PixelType(), 24);
  }
}

TEST(KitLoad, UnknownExtensionsAreRefused) {
  auto file = SmallBmp();
  // A name with no extension, an extension on a directory, a trailing dot, an empty name and a
  // null pointer all count as unknown.
  const char* const names[] = {"xyz", "picture", "folder.bmp/picture", "", "bmp.", nullptr};
  for (const char* name : names) {
    TKitImage image(2, 2, 24);
    EXPECT_FALSE(image.LoadFromMemory(file.data(), file.size(), name)) << (name ? name : "null");
    EXPECT_FALSE(image.IsOk());
    EXPECT_EQ(image.ErrorCode(), KitError::UnknownFormat);
    EXPECT_EQ(image.Pixels(), nullptr);
  }
}

TEST(KitLoad, BrokenDataLeavesAnEmptyImage) {
  auto file = SmallBmp();
  file.resize(40);
  TKitImage image(2, 2, 24);
  EXPECT_FALSE(image.LoadFromMemory(file.data(), file.size(), "x.bmp"));
  EXPECT_EQ(image.ErrorCode(), KitError::BadData);
  EXPECT_EQ(image.Width(), 0);
  EXPECT_EQ(image.Pixels(), nullptr);
  EXPECT_FALSE(image.LoadFromMemory(nullptr, 0, "x.bmp"));
  EXPECT_EQ(image.ErrorCode(), KitError::BadData);
  // The same bytes named as another format fail in that format's reader.
  auto good = SmallBmp();
  // The PNG reader rejects BMP bytes with BadData, not UnknownFormat, because the name did select
  // a reader.
  EXPECT_FALSE(image.LoadFromMemory(good.data(), good.size(), "x.png"));
  EXPECT_EQ(image.ErrorCode(), KitError::BadData);
}

}  // namespace
