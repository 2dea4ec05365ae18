#pragma once
// A game folder holding what the game's start-up loads: the build's sample
// data set, with the test's own driver, palette, logo, paint colours, fonts,
// glove and splash and load-bar pictures over it, whose pixels the tests know.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Src/game_files.h"
#include "Src/video_fixture.h"

// The splash picture is all blue, the load bar's all yellow: in the test
// palette they are entries 5 and 210.
constexpr std::uint8_t SplashIndex = 5;
constexpr std::uint8_t LoadBarIndex = 210;

// Copies the sample data set the build generates into the working folder's
// Data, all but what the game writes there itself (mechanics, screenshots),
// so that the screens a start-up loads are there however many there are.
inline void CopySampleData() {
  namespace fs = std::filesystem;
  for (const fs::directory_entry& entry : fs::directory_iterator(SAMPLE_DATA_FOLDER)) {
    const fs::path name = entry.path().filename();
    if (name == "Mechanics" || name == "screenshots") continue;
    fs::copy(entry.path(), fs::path("Data") / name,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
}

// Fills the working folder (a TGameFolder).
inline void MakeGameFolder() {
  CopySampleData();
  TGameFolder::InstallDriver(TARNLIT_PLUGIN_PATH);
  ASSERT_TRUE(TGameFolder::WritePalettePicture(GamePalette()));
  TGameFolder::WriteSplashLogo(64, 32, 255, 255, 0);
  constexpr int Glyphs = 94;
  for (const char* name : {"Standard", "DialogTitle", "CashFont", "TinyWhite", "WhiteFont", "BlackFont"})
    WriteGlyphStrip(std::string("Data/GfxCmn/Fonts/") + name + ".tga", Glyphs, false);
  for (const char* name : {"DialogFont", "SignInFont", "TinyBlack"})
    WriteGlyphStrip(std::string("Data/GfxCmn/Fonts/") + name + ".tga", Glyphs, true);
  WriteGlyphStrip("Data/GfxDemo/Pointers/Glove.tga", 7, false);
  WriteColourPicture("Data/GfxCmn/PaintColors.tga", 27, 1, 255, 0, 0);
  WriteColourPicture("Data/GfxDemo/Splash/Loading1.tga", 640, 480, 0, 0, 255);
  WriteColourPicture("Data/GfxDemo/Splash/Loading2.tga", 640, 480, 255, 255, 0);
}

// The shut-down's own lines in their order: the objects deleted begin with
// the jukebox and end with the workshop.
inline const std::vector<std::string>& ShutDownLines() {
  static const std::vector<std::string> lines = {"Gracefully exited main loop.",
                                                 "Cleaning up..",
                                                 " deleting JukeBox",
                                                 " deleting JobEngine",
                                                 " deleting Credits",
                                                 " deleting SignIn",
                                                 " deleting CarLot",
                                                 " deleting Auction",
                                                 " deleting Catalog",
                                                 " deleting WorkShop",
                                                 "UnRefing all resources..",
                                                 "Detaching all resources..",
                                                 "Gracefully exiting program."};
  return lines;
}
