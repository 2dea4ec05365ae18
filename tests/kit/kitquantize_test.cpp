/*
 * Tests the palette tools. NearestKitColor searches a palette for the closest colour.
 * QuantizeKitColors reduces a list of colours to a palette of at most the wanted size.
 * RemapKitColors turns colours into indices either plainly or with error diffusion. Palettes are
 * packed three bytes per entry and filled by kittest::SetEntry. The quantizer must keep small sets
 * exactly, give the same palette whatever the input order, and split at the pixel-weighted median.
 */
#include "platform/kit/kitquantize.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "kit/kit_fixture.h"

namespace {

using plat::KitColor;

TEST(KitQuantize, NearestColourUsesSquaredDistanceAndLowestIndexOnTies) {
  // Entries 1 and 3 hold the same colour, so ties between identical entries can be checked.
  std::uint8_t palette[5 * 3] = {};
  kittest::SetEntry(palette, 0, 10, 10, 10);
  kittest::SetEntry(palette, 1, 30, 10, 10);
  kittest::SetEntry(palette, 2, 10, 30, 10);
  kittest::SetEntry(palette, 3, 30, 10, 10);
  kittest::SetEntry(palette, 4, 0, 0, 0);
  struct Case {
    std::uint8_t r, g, b;
    int index;
  };
  const Case cases[] = {
      {20, 10, 10, 0},  // 0 and 1 both 100 away: the lower index
      {20, 20, 10, 0},  // 0, 1 and 2 all 200 away
      {30, 10, 10, 1},  // exact: the first of the two equal entries
      {21, 10, 10, 1},  // 81 against 121
      {3, 3, 3, 4},     // 27 against 147
      {10, 25, 10, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plat::NearestKitColor(palette, 5, c.r, c.g, c.b), c.index)
        << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }
  EXPECT_EQ(plat::NearestKitColor(palette, 4, 0, 0, 0), 0);  // entry 4 not offered
}

TEST(KitQuantize, FewColoursAreKeptExactlyInLuminanceOrder) {
  // Five colours with one duplicate give four distinct entries, ordered darkest first: black,
  // blue, red, white.
  std::vector<KitColor> colors = {
      {255, 255, 255, 255}, {0, 0, 255, 255}, {255, 0, 0, 255}, {0, 0, 255, 255}, {0, 0, 0, 255}};
  std::uint8_t palette[768] = {};
  // The return value is the number of entries written, here 4, below the 256 allowed.
  ASSERT_EQ(plat::QuantizeKitColors(colors.data(), colors.size(), 256, palette), 4);
  const std::uint8_t expected[] = {0, 0, 0, 0, 0, 255, 255, 0, 0, 255, 255, 255};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(palette[i], expected[i]) << i;
}

TEST(KitQuantize, ReducesManyColoursDeterministically) {
  std::vector<KitColor> colors;
  // 32 red, 16 green and 4 blue levels give 2048 distinct colours, more than any wanted size.
  for (int r = 0; r < 256; r += 8) {
    for (int g = 0; g < 256; g += 16) {
      for (int b = 0; b < 256; b += 64) {
        colors.push_back(
            {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b), 255});
      }
    }
  }
  ASSERT_EQ(colors.size(), 2048u);
  for (int wanted : {1, 2, 16, 256}) {
    std::uint8_t first[768] = {};
    std::uint8_t second[768] = {};
    int n = plat::QuantizeKitColors(colors.data(), colors.size(), wanted, first);
    EXPECT_EQ(n, wanted);
    // Quantizing the reversed list must give the same count and bytes, so the result may not
    // depend on input order.
    std::vector<KitColor> reversed(colors.rbegin(), colors.rend());
    EXPECT_EQ(plat::QuantizeKitColors(reversed.data(), reversed.size(), wanted, second), n);
    for (int i = 0; i < n * 3; ++i) ASSERT_EQ(first[i], second[i]) << wanted;
    std::set<int> distinct;
    for (int k = 0; k < n; ++k)
      distinct.insert(first[k * 3] << 16 | first[k * 3 + 1] << 8 | first[k * 3 + 2]);
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(n));
  }
  // One colour: the mean of everything.
  std::uint8_t one[3];
  ASSERT_EQ(plat::QuantizeKitColors(colors.data(), colors.size(), 1, one), 1);
  // With one entry the palette is the plain mean per channel. Red 0 to 248 in steps of 8 averages
  // 124, green 0 to 240 in steps of 16 averages 120, and blue 0, 64, 128, 192 averages 96.
  EXPECT_EQ(one[0], 124);  // mean of 0, 8, ..., 248
  EXPECT_EQ(one[1], 120);
  EXPECT_EQ(one[2], 96);
}

TEST(KitQuantize, SplitsAtThePixelWeightedMedian) {
  // A thousand black pixels hold the median on their own: they become one
  // entry, and the three light-to-dark strays share the other.
  std::vector<KitColor> colors(1000, KitColor{0, 0, 0, 255});
  colors.push_back({255, 255, 255, 255});
  colors.push_back({250, 250, 250, 255});
  colors.push_back({5, 5, 5, 255});
  std::uint8_t palette[6] = {};
  ASSERT_EQ(plat::QuantizeKitColors(colors.data(), colors.size(), 2, palette), 2);
  EXPECT_EQ(palette[0], 0);
  EXPECT_EQ(palette[3], 170);  // (5 + 250 + 255) / 3
}

TEST(KitQuantize, RemapNearestAndDiffused) {
  std::uint8_t palette[6] = {0, 0, 0, 255, 255, 255};
  std::vector<KitColor> colors(8, KitColor{127, 127, 127, 255});
  std::vector<std::uint8_t> indices(8);
  // 127 is nearer black, at 3 * 127², than white, at 3 * 128², so plain mapping gives index 0 for
  // all eight.
  plat::RemapKitColors(colors.data(), 8, 1, palette, 2, plat::kRemapNearest, indices.data());
  for (auto i : indices) EXPECT_EQ(i, 0);
  plat::RemapKitColors(colors.data(), 8, 1, palette, 2, plat::kRemapDiffuse, indices.data());
  // Half grey on one row: the error carried to the right alternates the two.
  const std::uint8_t expected[] = {0, 1, 0, 1, 0, 1, 0, 1};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(indices[i], expected[i]) << i;
}

}  // namespace
