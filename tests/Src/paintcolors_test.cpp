/*
 * Tests the loading of the paint colour table from a picture. WriteTga builds an uncompressed
 * 24-bit TGA, and each test places it at Data/GfxCmn/PaintColors.tga inside a working folder,
 * calls LoadPaintColors, then checks PaintColorTable or RandomPaintColor. The fixture installs
 * FatalToExit as the debugger callback, so a fatal load error ends the process with code 4 and its
 * logged line. The death tests match that exit code and message, and TearDown puts the default
 * debug output back.
 */
#include "Src/paintcolors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "base/debugger.h"
#include "common/temp_folder.h"
#include "platform/random.h"

namespace {

// An uncompressed 24-bit TGA, rows top to bottom, pixels given as R, G, B.
void WriteTga(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb) {
  // The 18-byte TGA header: byte 2 set to 2 marks an uncompressed true-colour image, bytes 12 to
  // 15 hold width and height low byte first, byte 16 gives 24 bits per pixel, and 0x20 in byte 17
  // puts the origin at the top left.
  std::vector<std::uint8_t> bytes(18, 0);
  bytes[2] = 2;
  bytes[12] = std::uint8_t(width);
  bytes[13] = std::uint8_t(width >> 8);
  bytes[14] = std::uint8_t(height);
  bytes[15] = std::uint8_t(height >> 8);
  bytes[16] = 24;
  bytes[17] = 0x20;
  // TGA stores each pixel as B, G, R, so every triplet is reversed. A trailing partial triplet is
  // dropped.
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
    bytes.push_back(rgb[i + 2]);
    bytes.push_back(rgb[i + 1]);
    bytes.push_back(rgb[i]);
  }
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Only level 1 counts as fatal. It prints the logged line and exits with 4, which the death test
// expects, while every other level is ignored.
void FatalToExit(int level, TDebugger* log) {
  if (level == 1) {
    std::fprintf(stderr, "%s\n", log->line);
    std::exit(4);
  }
}

class PaintColorsTest : public ::testing::Test {
 protected:
  void SetUp() override { CreateDebugger(FatalToExit); }
  void TearDown() override {
    DestroyDebugger();
    DebugOutputCallback = DefaultDebugOutput;
  }
  WorkingFolder folder;
};

// Pixel 0 is set to 255, which must read as 255 / 256 = 0.99609375 rather than 1.0. The remaining
// pixels check the same division on each channel.
TEST_F(PaintColorsTest, TheFirstPixelsGiveTheColoursDividedBy256) {
  std::vector<std::uint8_t> rgb;
  for (int i = 0; i < 30; ++i) {
    // The largest values are 29 * 8 = 232 and 200 - 29 = 171, so every channel fits in a byte
    // without wrapping.
    rgb.push_back(std::uint8_t(i * 8));
    rgb.push_back(std::uint8_t(100 + i));
    rgb.push_back(std::uint8_t(200 - i));
  }
  rgb[0] = rgb[1] = rgb[2] = 255;
  WriteTga(folder / "Data/GfxCmn/PaintColors.tga", 30, 1, rgb);
  LoadPaintColors();
  EXPECT_FLOAT_EQ(PaintColorTable[0].x, 0.99609375f);
  EXPECT_FLOAT_EQ(PaintColorTable[0].y, 0.99609375f);
  EXPECT_FLOAT_EQ(PaintColorTable[0].z, 0.99609375f);
  for (int i = 1; i < PaintColorCount; ++i) {
    EXPECT_FLOAT_EQ(PaintColorTable[i].x, (i * 8) / 256.0f);
    EXPECT_FLOAT_EQ(PaintColorTable[i].y, (100 + i) / 256.0f);
    EXPECT_FLOAT_EQ(PaintColorTable[i].z, (200 - i) / 256.0f);
  }
}

TEST_F(PaintColorsTest, AnImageOfSeveralRowsIsReadPixelByPixel) {
  std::vector<std::uint8_t> rgb(10 * 3 * 3, 0);
  // Pixel 12 is the third of the second row.
  rgb[12 * 3] = 128;
  WriteTga(folder / "Data/GfxCmn/PaintColors.tga", 10, 3, rgb);
  LoadPaintColors();
  EXPECT_FLOAT_EQ(PaintColorTable[12].x, 0.5f);
  EXPECT_FLOAT_EQ(PaintColorTable[11].x, 0.0f);
}

TEST_F(PaintColorsTest, RandomPaintColourIsAlwaysAnEntryOfTheTable) {
  // A fixed seed makes the 5000 draws repeat the same way on every run. Each returned reference
  // must point inside the table's address range.
  plat::SeedRandom(3);
  for (int i = 0; i < 5000; ++i) {
    const TVector3* colour = &RandomPaintColor();
    ASSERT_GE(colour, &PaintColorTable[0]);
    ASSERT_LE(colour, &PaintColorTable[PaintColorCount - 1]);
  }
}

using PaintColorsDeathTest = PaintColorsTest;

TEST_F(PaintColorsDeathTest, AMissingOrTooSmallPictureIsFatal) {
  // The threadsafe style runs each death statement in a fresh process, which is needed for the
  // debugger state set up in SetUp.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(LoadPaintColors(), ::testing::ExitedWithCode(4), "Error loading PaintColors\\.");
  // A 5 x 5 picture holds only 25 pixels, which is too few for the table, so it fails with the
  // same message as a missing file.
  WriteTga(folder / "Data/GfxCmn/PaintColors.tga", 5, 5, std::vector<std::uint8_t>(75, 9));
  EXPECT_EXIT(LoadPaintColors(), ::testing::ExitedWithCode(4), "Error loading PaintColors\\.");
  // Overwrites the file with text that is not a TGA, so the third failure comes from an unreadable
  // picture.
  std::ofstream(folder / "Data/GfxCmn/PaintColors.tga", std::ios::binary) << "not a picture";
  EXPECT_EXIT(LoadPaintColors(), ::testing::ExitedWithCode(4), "Error loading PaintColors\\.");
}

}  // namespace
