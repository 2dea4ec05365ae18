/*
 * Checks the compression helpers in three ways: round trips over several sizes, the range of
 * accepted levels, and refusals. Uncompress succeeds only when the caller names the exact original
 * size and the stream is whole and unaltered. Null buffers are refused on either side.
 */
#include "platform/kit/kitzlib.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::uint8_t> Sample(std::size_t n) {
  std::vector<std::uint8_t> data(n);
  // A cheap pattern that is not one repeated byte. For i = 9, 63 ^ 1 gives 62, and the cast keeps
  // only the low 8 bits of larger values.
  for (std::size_t i = 0; i < n; ++i) data[i] = static_cast<std::uint8_t>((i * 7) ^ (i >> 3));
  return data;
}

TEST(KitZlib, RoundTripsBuffersOfManySizes) {
  // Even zero input bytes must give a non-empty stream, as the check after compressing requires.
  for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{100}, std::size_t{65537}}) {
    auto data = Sample(n);
    std::vector<std::uint8_t> packed;
    ASSERT_TRUE(plat::KitCompress(data.data(), data.size(), packed)) << n;
    EXPECT_FALSE(packed.empty());
    std::vector<std::uint8_t> back(n);
    ASSERT_TRUE(plat::KitUncompress(packed.data(), packed.size(), back.data(), n)) << n;
    EXPECT_EQ(back, data);
  }
}

TEST(KitZlib, LevelsAreChecked) {
  auto data = Sample(1000);
  std::vector<std::uint8_t> packed;
  EXPECT_TRUE(plat::KitCompress(data.data(), data.size(), packed, 0));
  EXPECT_TRUE(plat::KitCompress(data.data(), data.size(), packed, 9));
  // Level 10 is refused, and the output vector must be empty afterwards even though the call
  // before had filled it.
  EXPECT_FALSE(plat::KitCompress(data.data(), data.size(), packed, 10));
  EXPECT_TRUE(packed.empty());
  EXPECT_FALSE(plat::KitCompress(nullptr, 5, packed));
}

TEST(KitZlib, UncompressInsistsOnTheExactSize) {
  auto data = Sample(500);
  std::vector<std::uint8_t> packed;
  ASSERT_TRUE(plat::KitCompress(data.data(), data.size(), packed));
  std::vector<std::uint8_t> out(600);
  EXPECT_FALSE(plat::KitUncompress(packed.data(), packed.size(), out.data(), 499));  // too small
  EXPECT_FALSE(plat::KitUncompress(packed.data(), packed.size(), out.data(), 501));  // too large
  EXPECT_TRUE(plat::KitUncompress(packed.data(), packed.size(), out.data(), 500));
}

TEST(KitZlib, UncompressRefusesDamagedStreams) {
  auto data = Sample(500);
  std::vector<std::uint8_t> packed;
  ASSERT_TRUE(plat::KitCompress(data.data(), data.size(), packed));
  std::vector<std::uint8_t> out(500);
  // Every strict prefix of the stream must fail, including the empty one.
  for (std::size_t cut = 0; cut < packed.size(); ++cut) {
    ASSERT_FALSE(plat::KitUncompress(packed.data(), cut, out.data(), 500)) << cut;
  }
  auto damaged = packed;
  damaged[damaged.size() - 1] ^= 0xFF;  // the checksum
  EXPECT_FALSE(plat::KitUncompress(damaged.data(), damaged.size(), out.data(), 500));
  const std::uint8_t garbage[] = {1, 2, 3, 4, 5, 6};
  EXPECT_FALSE(plat::KitUncompress(garbage, sizeof garbage, out.data(), 500));
  EXPECT_FALSE(plat::KitUncompress(nullptr, 0, out.data(), 500));
  EXPECT_FALSE(plat::KitUncompress(packed.data(), packed.size(), nullptr, 500));
}

}  // namespace
