/*
 * Checks the pixel-type table and the single-pixel encode and decode routines for each kit pixel
 * type. The table test ties byte size, alpha and validity together. The layout test compares
 * encoded bytes with hand-built bit patterns. The other tests chain decode and encode over every
 * value to bound how much narrowing and widening may change a channel.
 */
#include "platform/kit/kitformats.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using plat::DecodeKitPixel;
using plat::EncodeKitPixel;
using plat::KitColor;

TEST(KitFormats, BytesPerPixelAndAlpha) {
  struct Case {
    int type;
    int bytes;
    bool alpha;
  };
  // Types 12, 13, 0 and 33 are unsupported: zero bytes and no alpha, and IsKitPixelType must then
  // report false, so validity is tied to a non-zero size.
  const Case cases[] = {{8, 1, false},  {9, 1, false},  {10, 1, false}, {11, 1, false}, {14, 2, false},
                        {15, 2, true},  {16, 2, false}, {17, 2, true},  {24, 3, false}, {32, 4, true},
                        {12, 0, false}, {13, 0, false}, {0, 0, false},  {33, 0, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(plat::KitBytesPerPixel(c.type), c.bytes) << c.type;
    EXPECT_EQ(plat::KitTypeHasAlpha(c.type), c.alpha) << c.type;
    EXPECT_EQ(plat::IsKitPixelType(c.type), c.bytes != 0) << c.type;
  }
}

// The documented layout, checked bit by bit on one colour per type.
TEST(KitFormats, EncodesTheDocumentedLayout) {
  const KitColor c{0xFF, 0x00, 0xFF, 0xFF};  // magenta, opaque
  const KitColor half{0x80, 0x40, 0x20, 0x00};
  struct Case {
    int type;
    KitColor color;
    std::uint8_t bytes[4];
  };
  // Two-byte results are listed low byte first: for type 14, 0x1F then 0x7C is the 16-bit value
  // 0x7C1F, which is 0 11111 00000 11111.
  const Case cases[] = {
      {9, c, {106}},                      // (77*255 + 29*255 + 128) >> 8
      {10, c, {0xE3}},                    // 111 000 11
      {14, c, {0x1F, 0x7C}},              // 0 11111 00000 11111
      {15, c, {0x1F, 0xFC}},              // 1 11111 00000 11111
      {15, half, {0x04, 0x41}},           // 0 10000 01000 00100
      {16, c, {0x1F, 0xF8}},              // 11111 000000 11111
      {16, half, {0x04, 0x82}},           // 10000 010000 00100
      {17, c, {0x0F, 0xFF}},              // 1111 1111 0000 1111
      {17, half, {0x42, 0x08}},           // 0000 1000 0100 0010
      {24, half, {0x20, 0x40, 0x80}},     // B, G, R
      {32, half, {0x20, 0x40, 0x80, 0}},  // B, G, R, A
  };
  for (const Case& k : cases) {
    // Pre-filling with 0xAA makes an unwritten byte show as a mismatch; only the type's own byte
    // count is compared.
    std::uint8_t out[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    EncodeKitPixel(k.type, k.color, out);
    for (int i = 0; i < plat::KitBytesPerPixel(k.type); ++i) {
      EXPECT_EQ(out[i], k.bytes[i]) << "type " << k.type << " byte " << i;
    }
  }
}

TEST(KitFormats, WidensByBitRepetition) {
  std::uint8_t white565[2] = {0xFF, 0xFF};
  KitColor w = DecodeKitPixel(16, white565);
  EXPECT_EQ(w.r, 255);
  EXPECT_EQ(w.g, 255);
  EXPECT_EQ(w.b, 255);
  EXPECT_EQ(w.a, 255);
  // Widening repeats the top bits into the low ones: red 10000 becomes 10000100 (0x84) and green
  // 100000 becomes 10000010 (0x82).
  std::uint8_t mid565[2] = {0x10, 0x84};  // r 10000, g 100000, b 10000
  KitColor m = DecodeKitPixel(16, mid565);
  EXPECT_EQ(m.r, 0x84);
  EXPECT_EQ(m.g, 0x82);
  EXPECT_EQ(m.b, 0x84);
  std::uint8_t transparent1555[2] = {0xFF, 0x7F};
  EXPECT_EQ(DecodeKitPixel(15, transparent1555).a, 0);
  // Red and green have three bits each, so 010 repeated gives 01001001 (0x49); blue has two bits,
  // so 01 repeated four times gives 0x55.
  std::uint8_t rgb332 = 0x49;  // 010 010 01
  KitColor s = DecodeKitPixel(10, &rgb332);
  EXPECT_EQ(s.r, 0x49);
  EXPECT_EQ(s.g, 0x49);
  EXPECT_EQ(s.b, 0x55);
  std::uint8_t grey = 77;
  KitColor g = DecodeKitPixel(9, &grey);
  EXPECT_EQ(g.r, 77);
  EXPECT_EQ(g.g, 77);
  EXPECT_EQ(g.b, 77);
}

// Every 16-bit value survives a trip through 8-bit channels unchanged.
TEST(KitFormats, SixteenBitValuesSurviveWidening) {
  for (int type : {14, 15, 16, 17}) {
    for (unsigned v = 0; v < 65536; ++v) {
      // Values with the top bit set cannot come back unchanged because that bit is written as 0,
      // so they are skipped.
      if (type == 14 && (v & 0x8000)) continue;  // the unused bit is written 0
      // The value is split low byte first, the same order the layout test expects.
      std::uint8_t in[2] = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)};
      std::uint8_t out[2];
      EncodeKitPixel(type, DecodeKitPixel(type, in), out);
      // ASSERT stops at the first mismatch rather than reporting up to 65536 failures.
      ASSERT_EQ(out[0] | (out[1] << 8), static_cast<int>(v)) << "type " << type;
    }
  }
  for (unsigned v = 0; v < 256; ++v) {
    std::uint8_t in = static_cast<std::uint8_t>(v);
    std::uint8_t out;
    EncodeKitPixel(10, DecodeKitPixel(10, &in), &out);
    ASSERT_EQ(out, in);
  }
}

// An 8-bit channel narrowed and widened again stays within half a level.
TEST(KitFormats, NarrowingRoundsToTheNearestLevel) {
  // Every channel gets the same v. The limits are about half a level: 255/31 is about 8.2, giving
  // 4 for red, and the four alpha bits of type 17 give 255/15 = 17, so 8.
  for (int v = 0; v < 256; ++v) {
    KitColor c{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v),
               static_cast<std::uint8_t>(v)};
    std::uint8_t bytes[2];
    EncodeKitPixel(16, c, bytes);
    KitColor back = DecodeKitPixel(16, bytes);
    EXPECT_LE(std::abs(back.r - v), 4) << v;  // 5 bits: a level is 255/31
    EXPECT_LE(std::abs(back.g - v), 2) << v;  // 6 bits: a level is 255/63
    EncodeKitPixel(17, c, bytes);
    back = DecodeKitPixel(17, bytes);
    EXPECT_LE(std::abs(back.a - v), 8) << v;
  }
}

}  // namespace
