/*
 * Checks that the kit palette lookups read through whatever pair of accessors SetKitPaletteSource
 * installs. With nothing installed, or with no mode accessor, they fall back to no palette and
 * kRemapNearest.
 */
#include "platform/kitpalette.h"

#include <gtest/gtest.h>

namespace {

std::uint8_t testPalette[768];
int testMode = 0;

TEST(KitPalette, NothingInstalledMeansNoPaletteAndNearestMode) {
  plat::SetKitPaletteSource({});
  EXPECT_EQ(plat::KitSharedPalette(), nullptr);
  EXPECT_EQ(plat::KitRemapMode(), plat::kRemapNearest);
}

TEST(KitPalette, ReadsThroughTheInstalledAccessors) {
  plat::SetKitPaletteSource({[]() -> const std::uint8_t* { return testPalette; }, []() { return testMode; }});
  EXPECT_EQ(plat::KitSharedPalette(), testPalette);
  // The mode accessor is called on each lookup rather than cached at install time, so changing
  // testMode shows at once.
  testMode = 1;
  EXPECT_EQ(plat::KitRemapMode(), 1);
  testMode = 0;
  EXPECT_EQ(plat::KitRemapMode(), 0);
  // A source may offer a palette without a mode.
  plat::SetKitPaletteSource({[]() -> const std::uint8_t* { return testPalette; }, nullptr});
  EXPECT_EQ(plat::KitSharedPalette(), testPalette);
  EXPECT_EQ(plat::KitRemapMode(), plat::kRemapNearest);
  plat::SetKitPaletteSource({});
  EXPECT_EQ(plat::KitSharedPalette(), nullptr);
}

}  // namespace
