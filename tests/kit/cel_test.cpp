/*
 * Checks the CEL reader against files made by kitwrite::Cel. A file built from the SixBit picture
 * must load with its pixels and its 8-bit palette unchanged; palette bytes patched at offset 32
 * must widen in a set way; every shorter prefix must be refused; and files with patched header or
 * palette bytes must fail.
 */
#include <gtest/gtest.h>

#include "kit/kit_writers.h"
#include "platform/kit/kitreaders.h"

namespace {

using kitwrite::Bytes;
using kitwrite::Picture;

// A picture whose palette holds only colours that 6 bits carry exactly.
Picture SixBit() {
  Picture p = kitwrite::Indexed3x2();
  for (int i = 0; i < 768; ++i) {
    // v is a 6-bit value, and the shift and OR copy its top two bits into the low two. For
    // example, v = 63 gives 252 | 3 = 255. Cel narrows each entry with >> 2, so the reader must
    // widen in this same way for the memcmp to match.
    const unsigned v = (i * 29 + 3) & 63;
    p.palette[i] = std::uint8_t((v << 2) | (v >> 4));
  }
  return p;
}

TEST(CelReader, LoadsPixelsAndWidensThePalette) {
  TKitImage image;
  ASSERT_TRUE(kitwrite::Read(plat::ReadCel, kitwrite::Cel(SixBit()), image));
  EXPECT_TRUE(kitwrite::SameAs(image, SixBit()));
  EXPECT_EQ(0, std::memcmp(image.Palette(), SixBit().palette, 768));

  Bytes full = kitwrite::Cel(SixBit());
  // Byte 32 is the first palette byte after the 32-byte header. The values 63, 0 and 1 must come
  // back as 255, 0 and 4, following (v << 2) | (v >> 4).
  full[32] = 63;
  full[33] = 0;
  full[34] = 1;
  ASSERT_TRUE(kitwrite::Read(plat::ReadCel, full, image));
  EXPECT_EQ(image.Palette()[0], 255);
  EXPECT_EQ(image.Palette()[1], 0);
  EXPECT_EQ(image.Palette()[2], 4);
}

TEST(CelReader, RefusesTruncatedFiles) {
  EXPECT_TRUE(kitwrite::RefusesEveryPrefix(plat::ReadCel, kitwrite::Cel(SixBit())));
}

TEST(CelReader, RefusesBrokenAndHostileFiles) {
  const Bytes good = kitwrite::Cel(SixBit());
  auto patched = [&](std::size_t at, std::initializer_list<std::uint8_t> bytes) {
    Bytes b = good;
    std::copy(bytes.begin(), bytes.end(), b.begin() + std::ptrdiff_t(at));
    return b;
  };
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"wrong magic", patched(0, {0x11, 0xaf})},
      {"zero width", patched(2, {0, 0})},
      {"huge", patched(2, {0xff, 0xff, 0xff, 0xff})},
      {"taller than the data", patched(4, {3, 0})},
      {"not 8 bits", patched(10, {16})},
      {"compressed", patched(11, {1})},
      {"palette value above 63", patched(40, {64})},
  };
  TKitImage image;
  for (const auto& c : cases) EXPECT_FALSE(kitwrite::Read(plat::ReadCel, c.bytes, image)) << c.name;
}

}  // namespace
