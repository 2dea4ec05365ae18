/*
 * Tests the netpbm reader on all six kinds, P1 to P6, at maxval 255 and at other maximums. It also
 * covers header comments, unseparated bitmap digits, truncation and a list of malformed or
 * oversized headers.
 */
#include <gtest/gtest.h>

#include "kit/kit_writers.h"
#include "platform/kit/kitreaders.h"

namespace {

using kitwrite::Bytes;
using kitwrite::Picture;
using kitwrite::Text;

TEST(PpmReader, LoadsEveryKind) {
  const Picture grey = kitwrite::Colour(3, 2, plat::kPixelGrey9);
  const Picture colour = kitwrite::Colour(3, 2, plat::kPixelBgr24);
  Picture bits = kitwrite::Colour(9, 2, plat::kPixelGrey9);
  // An on/off pattern that survives 1-bit encoding. For i = 1, 5 % 3 is 2, giving white; for i =
  // 3, 15 % 3 is 0, giving black.
  for (std::size_t i = 0; i < bits.pixels.size(); ++i) bits.pixels[i] = (i * 5 % 3) ? 255 : 0;
  const struct {
    const char* name;
    Picture picture;
    int kind;
  } cases[] = {
      {"P1", bits, 1}, {"P2", grey, 2}, {"P3", colour, 3},
      {"P4", bits, 4}, {"P5", grey, 5}, {"P6", colour, 6},
  };
  for (const auto& c : cases) {
    TKitImage image;
    EXPECT_TRUE(kitwrite::Read(plat::ReadPpm, kitwrite::Pnm(c.picture, c.kind, 255, "made by a test"), image))
        << c.name;
    EXPECT_TRUE(kitwrite::SameAs(image, c.picture)) << c.name;
  }
}

TEST(PpmReader, ScalesOtherMaximums) {
  const Picture colour = kitwrite::Colour(3, 2, plat::kPixelBgr24);
  for (int kind : {3, 6})
    for (unsigned maxval : {15u, 1000u, 65535u}) {
      TKitImage image;
      // For maxval 15 one step is 255 / 15 = 17, so half a step is 8.5 and the tolerance is 9. The
      // wider scales must round-trip exactly.
      ASSERT_TRUE(kitwrite::Read(plat::ReadPpm, kitwrite::Pnm(colour, kind, maxval), image));
      // Narrowing to maxval and scaling back moves a sample by at most half
      // a step of the narrower scale.
      EXPECT_TRUE(kitwrite::SameAs(image, colour, maxval < 255 ? 9 : 0)) << kind << " " << maxval;
    }
  TKitImage image;
  // With maxval 1000, sample 1000 becomes 255 and sample 500 becomes 127.5, which must round up to
  // 128.
  ASSERT_TRUE(kitwrite::Read(plat::ReadPpm, Text("P2 2 1 1000 1000 500"), image));
  EXPECT_EQ(image.PixelAt(0, 0)[0], 255);
  EXPECT_EQ(image.PixelAt(1, 0)[0], 128);
}

TEST(PpmReader, CommentsAndUnseparatedBitmapDigits) {
  TKitImage image;
  // Comments follow the magic and the width with no space before them, and the bitmap rows are
  // digits with no separators. In P1 a 1 is black, so row 101 gives 0, 255, 0.
  ASSERT_TRUE(kitwrite::Read(plat::ReadPpm, Text("P1#c\n3#x\n2\n101\n010"), image));
  const std::uint8_t want[6] = {0, 255, 0, 255, 0, 255};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(image.PixelAt(i % 3, i / 3)[0], want[i]);
}

TEST(PpmReader, RefusesTruncatedFiles) {
  for (int kind : {4, 5, 6})
    EXPECT_TRUE(kitwrite::RefusesEveryPrefix(plat::ReadPpm, kitwrite::Pnm(kitwrite::Colour(3, 2, 24), kind)));
  EXPECT_TRUE(
      kitwrite::RefusesEveryPrefix(plat::ReadPpm, kitwrite::Pnm(kitwrite::Colour(3, 2, 24), 6, 1000)));
  // A text file cut inside its last sample is a smaller number; cut before
  // the last sample it is refused.
  const Bytes text = Text("P3 2 1 255 1 2 3 4 5 66");
  // Cutting 66 to 6 still leaves six samples, so that prefix loads; any earlier cut leaves too few
  // samples.
  EXPECT_TRUE(kitwrite::RefusesEveryPrefix(plat::ReadPpm, text, 2));
}

TEST(PpmReader, RefusesBrokenAndHostileFiles) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"not a map", "P7 1 1 255 0"},
      {"no size", "P5\n"},
      {"zero width", "P2 0 1 255 0"},
      {"wider than the limit", "P2 16385 1 255 0"},
      {"huge", "P5 16384 16384 255\n"},
      {"absurd number", "P2 99999999999999999999 1 255 0"},
      {"maxval zero", "P2 1 1 0 0"},
      {"maxval too large", "P2 1 1 65536 0"},
      {"sample above maxval", "P2 1 1 10 11"},
      {"letter among samples", "P3 1 1 255 1 x 3"},
      {"bitmap digit 2", "P1 2 1 12"},
      {"no separator before binary data", "P5 1 1 255"},
  };
  TKitImage image;
  for (const auto& c : cases) EXPECT_FALSE(kitwrite::Read(plat::ReadPpm, Text(c.text), image)) << c.name;
}

}  // namespace
