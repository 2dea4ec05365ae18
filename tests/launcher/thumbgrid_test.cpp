/*
 * Tests palette reduction and remapping. ReducePalette folds a source palette of any count into a
 * destination of fixed length. RemapToPalette replaces each pixel of a wxImage with its nearest
 * palette colour. Colours turns entries into tuples, so whole palettes compare with EXPECT_EQ and
 * the fourth byte is left out.
 */
#include "launcher/thumbgrid.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

namespace {

TPaletteEntry Rgb(int r, int g, int b) {
  // The fourth byte is always zero here.
  return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b), 0};
}

std::vector<std::tuple<int, int, int>> Colours(const std::vector<TPaletteEntry>& entries) {
  std::vector<std::tuple<int, int, int>> out;
  for (const TPaletteEntry& e : entries) out.emplace_back(e.Red, e.Green, e.Blue);
  return out;
}

// A zero source count or a zero destination length leaves the destination untouched, so both
// 9-grey entries survive.
TEST(ReducePalette, NothingHappensForNoEntriesOrNoRoom) {
  const std::vector<TPaletteEntry> src = {Rgb(1, 2, 3)};
  std::vector<TPaletteEntry> dst(2, Rgb(9, 9, 9));
  ReducePalette(src.data(), 0, dst.data(), 2);
  ReducePalette(src.data(), 1, dst.data(), 0);
  EXPECT_EQ(Colours(dst), Colours({Rgb(9, 9, 9), Rgb(9, 9, 9)}));
}

// Slots past the copied entries are overwritten with black, not left as they were.
TEST(ReducePalette, EntriesThatFitAreCopiedAndTheRestIsBlack) {
  const std::vector<TPaletteEntry> src = {Rgb(10, 20, 30), Rgb(40, 50, 60)};
  std::vector<TPaletteEntry> dst(4, Rgb(7, 7, 7));
  ReducePalette(src.data(), 2, dst.data(), 4);
  EXPECT_EQ(Colours(dst), Colours({Rgb(10, 20, 30), Rgb(40, 50, 60), Rgb(0, 0, 0), Rgb(0, 0, 0)}));
}

TEST(ReducePalette, NearColoursGoFirstAndTheLastEntryTakesTheirPlace) {
  // Nothing is equal at tolerance 0; at 2 the third entry (1 away from the
  // first) is dropped, the last one moves into its place, and three remain.
  const std::vector<TPaletteEntry> src = {Rgb(0, 0, 0), Rgb(10, 0, 0), Rgb(1, 0, 0), Rgb(200, 0, 0)};
  std::vector<TPaletteEntry> dst(3);
  ReducePalette(src.data(), 4, dst.data(), 3);
  EXPECT_EQ(Colours(dst), Colours({Rgb(0, 0, 0), Rgb(10, 0, 0), Rgb(200, 0, 0)}));
}

// The second half repeats the first in reverse order, so the 512 entries hold 256 distinct
// colours. Sets are compared because the merged order is not checked.
TEST(ReducePalette, TwoPalettesOfTheSameColoursMergeWithoutLoss) {
  std::vector<TPaletteEntry> src;
  for (int i = 0; i < 256; ++i) src.push_back(Rgb(i, 255 - i, (i * 7) & 255));
  for (int i = 255; i >= 0; --i) src.push_back(Rgb(i, 255 - i, (i * 7) & 255));
  std::vector<TPaletteEntry> dst(256);
  ReducePalette(src.data(), static_cast<int>(src.size()), dst.data(), 256);
  const auto merged = Colours(dst);
  const auto original = Colours(std::vector<TPaletteEntry>(src.begin(), src.begin() + 256));
  EXPECT_EQ(std::set(merged.begin(), merged.end()), std::set(original.begin(), original.end()));
}

// The check is loose: every output colour must come from the source, and more than 200 distinct
// ones must remain.
TEST(ReducePalette, ManyColoursEndWithinTheLength) {
  std::vector<TPaletteEntry> src;
  for (int i = 0; i < 1024; ++i) src.push_back(Rgb(i & 255, (i * 3) & 255, (i >> 2) & 255));
  std::vector<TPaletteEntry> dst(256);
  ReducePalette(src.data(), 1024, dst.data(), 256);
  const auto merged = Colours(dst);
  // Distinct colours of the source survive; none is made up.
  const auto all = Colours(src);
  const std::set<std::tuple<int, int, int>> known(all.begin(), all.end());
  for (const auto& c : merged) EXPECT_TRUE(known.count(c));
  EXPECT_GT(std::set(merged.begin(), merged.end()).size(), 200u);
}

TEST(RemapToPalette, EveryPixelTakesTheNearestColour) {
  // Passing false skips clearing the image, so every pixel is set explicitly below.
  wxImage image(3, 1, false);
  image.SetRGB(0, 0, 250, 10, 10);
  image.SetRGB(1, 0, 5, 5, 5);
  image.SetRGB(2, 0, 20, 20, 240);
  // (250, 10, 10) is nearest red, (5, 5, 5) is nearest black and (20, 20, 240) is nearest blue.
  RemapToPalette(image, {Rgb(0, 0, 0), Rgb(255, 0, 0), Rgb(0, 0, 255)});
  EXPECT_EQ(std::make_tuple(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0)),
            std::make_tuple(255, 0, 0));
  EXPECT_EQ(std::make_tuple(image.GetRed(1, 0), image.GetGreen(1, 0), image.GetBlue(1, 0)),
            std::make_tuple(0, 0, 0));
  EXPECT_EQ(std::make_tuple(image.GetRed(2, 0), image.GetGreen(2, 0), image.GetBlue(2, 0)),
            std::make_tuple(0, 0, 255));
}

}  // namespace
