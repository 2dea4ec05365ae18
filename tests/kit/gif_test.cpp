#include <gtest/gtest.h>

#include "kit/kit_writers.h"
#include "platform/kit/kitreaders.h"

namespace {

using kitwrite::Bytes;
using kitwrite::GifOptions;
using kitwrite::Picture;

// A picture long and repetitive enough to fill the code table several
// times, so the decoder sees growing code sizes, full tables and clears.
Picture Busy(int width, int height, int colours) {
  Bytes indices;
  for (int i = 0; i < width * height; ++i)
    indices.push_back(std::uint8_t((std::int64_t(i) * i / 7 + i / 13) % colours));
  return kitwrite::Indexed(width, height, indices, colours);
}

TEST(GifReader, LoadsThePictureWithEitherColourTable) {
  struct Case {
    const char* name;
    Picture picture;
    GifOptions options;
  };
  GifOptions local;
  local.localTable = true;
  GifOptions small;
  small.tableBits = 3;
  small.minCodeSize = 3;
  GifOptions interlaced;
  interlaced.interlace = true;
  GifOptions shortBlocks;
  shortBlocks.subBlock = 1;
  shortBlocks.extension = false;
  GifOptions twoColour;
  twoColour.tableBits = 1;
  twoColour.minCodeSize = 2;
  const Case cases[] = {
      {"global table", kitwrite::Indexed3x2(), GifOptions{}},
      {"local table", kitwrite::Indexed3x2(), local},
      {"eight colours", Busy(7, 5, 8), small},
      {"interlaced", Busy(5, 19, 256), interlaced},
      {"one-byte sub-blocks", Busy(9, 4, 256), shortBlocks},
      {"two colours", Busy(31, 3, 2), twoColour},
      {"full code tables", Busy(300, 200, 256), GifOptions{}},
      {"full code tables, small codes", Busy(301, 150, 4),
       [] {
         GifOptions o;
         o.tableBits = 2;
         o.minCodeSize = 2;
         return o;
       }()},
  };
  for (const Case& c : cases) {
    TKitImage image;
    EXPECT_TRUE(kitwrite::Read(plat::ReadGif, kitwrite::Gif(c.picture, c.options), image)) << c.name;
    EXPECT_TRUE(kitwrite::SameAs(image, c.picture)) << c.name;
  }
}

TEST(GifReader, FrameSitsOnItsScreen) {
  GifOptions o;
  o.screenWidth = 6;
  o.screenHeight = 4;
  o.left = 2;
  o.top = 1;
  o.background = 9;
  TKitImage image;
  ASSERT_TRUE(kitwrite::Read(plat::ReadGif, kitwrite::Gif(kitwrite::Indexed3x2(), o), image));
  ASSERT_EQ(image.Width(), 6);
  ASSERT_EQ(image.Height(), 4);
  const std::uint8_t want[4][6] = {
      {9, 9, 9, 9, 9, 9}, {9, 9, 0, 1, 2, 9}, {9, 9, 3, 4, 5, 9}, {9, 9, 9, 9, 9, 9}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(image.PixelAt(x, y)[0], want[y][x]) << x << ", " << y;

  // A frame that does not fit its screen is taken alone.
  o.screenWidth = 2;
  ASSERT_TRUE(kitwrite::Read(plat::ReadGif, kitwrite::Gif(kitwrite::Indexed3x2(), o), image));
  EXPECT_TRUE(kitwrite::SameAs(image, kitwrite::Indexed3x2()));
}

TEST(GifReader, RefusesTruncatedFiles) {
  // The trailer byte after the picture is not needed.
  EXPECT_TRUE(kitwrite::RefusesEveryPrefix(plat::ReadGif, kitwrite::Gif(kitwrite::Indexed3x2()), 1));
  GifOptions o;
  o.interlace = true;
  o.localTable = true;
  EXPECT_TRUE(kitwrite::RefusesEveryPrefix(plat::ReadGif, kitwrite::Gif(Busy(20, 20, 16), o), 1));
}

// Header, a global table of two entries, an image descriptor and a code
// stream given as raw bytes.
Bytes Handmade(int width, int height, int minCodeSize, const Bytes& codes) {
  Bytes b;
  kitwrite::PutText(b, "GIF87a");
  kitwrite::Put16LE(b, unsigned(width));
  kitwrite::Put16LE(b, unsigned(height));
  b.insert(b.end(), {0x80, 0, 0, 0, 0, 0, 255, 255, 255, 0x2c, 0, 0, 0, 0});
  kitwrite::Put16LE(b, unsigned(width));
  kitwrite::Put16LE(b, unsigned(height));
  b.push_back(0);
  b.push_back(std::uint8_t(minCodeSize));
  b.push_back(std::uint8_t(codes.size()));
  b.insert(b.end(), codes.begin(), codes.end());
  b.insert(b.end(), {0, 0x3b});
  return b;
}

TEST(GifReader, RefusesBadCodesAndHostileSizes) {
  // Codes of 3 bits with min code size 2: clear is 4, end is 5.
  TKitImage image;
  // clear, 1, 0, end: two pixels.
  ASSERT_TRUE(kitwrite::Read(plat::ReadGif, Handmade(2, 1, 2, {0x0c, 0x0a}), image));
  EXPECT_EQ(image.PixelAt(0, 0)[0], 1);
  EXPECT_EQ(image.PixelAt(1, 0)[0], 0);

  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"not a GIF", {'G', 'I', 'F', '8', '8', 'a', 1, 0, 1, 0, 0, 0, 0}},
      // clear, 1, then code 7 while the next free code is 6.
      {"undefined code", Handmade(2, 1, 2, {0xcc, 0x01})},
      // clear, then code 6 first (a code made by the table, with nothing before it).
      {"table code first", Handmade(2, 1, 2, {0x34, 0x00})},
      // clear, 1, end: the end before the picture is full.
      {"end too early", Handmade(2, 1, 2, {0x4c, 0x01})},
      {"stream runs out", Handmade(4, 1, 2, {0x0c})},
      {"min code size 0", Handmade(2, 1, 0, {0x0c, 0x0a})},
      {"min code size 12", Handmade(2, 1, 12, {0x0c, 0x0a})},
      {"zero width", Handmade(0, 1, 2, {0x0c, 0x0a})},
      {"huge", Handmade(65535, 65535, 2, {0x0c, 0x0a})},
      {"more pixels than the codes can make", Handmade(4000, 4000, 2, {0x0c, 0x0a})},
      {"no picture", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3b}},
      {"unknown block", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, 0x99}},
  };
  for (const auto& c : cases) EXPECT_FALSE(kitwrite::Read(plat::ReadGif, c.bytes, image)) << c.name;
}

}  // namespace
