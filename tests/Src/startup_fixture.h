#pragma once
// A game folder holding what the game's start-up loads, made by code: the
// software driver, the palette, the logo the pitch measure draws, the paint
// colours, the fonts, the pointer's glove, the splash and load-bar pictures
// and the sounds of the splash, the jukebox and the cars.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "Src/video_fixture.h"
#include "Src/wave_bytes.h"
#include "Src/workshop_pictures.h"

// The splash picture is all blue, the load bar's all yellow: in the test
// palette they are entries 5 and 210.
constexpr std::uint8_t SplashIndex = 5;
constexpr std::uint8_t LoadBarIndex = 210;

// A picture of one colour as an uncompressed 24-bit TGA.
inline void WriteColourPicture(const std::string& path, int width, int height, std::uint8_t r, std::uint8_t g,
                               std::uint8_t b) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  const std::uint8_t header[18] = {0,
                                   0,
                                   2,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   static_cast<std::uint8_t>(width),
                                   static_cast<std::uint8_t>(width >> 8),
                                   static_cast<std::uint8_t>(height),
                                   static_cast<std::uint8_t>(height >> 8),
                                   24,
                                   0x20};
  out.write(reinterpret_cast<const char*>(header), sizeof header);
  const std::string row = [&] {
    std::string pixels;
    for (int x = 0; x < width; ++x)
      pixels += {static_cast<char>(b), static_cast<char>(g), static_cast<char>(r)};
    return pixels;
  }();
  for (int y = 0; y < height; ++y) out << row;
}

// A short 16-bit mono sound below Data/Sound8.
inline void WriteGameSound(const std::string& name) {
  const std::string path = "Data/Sound8/" + name;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  const wavetest::Bytes bytes = wavetest::Wave({}, wavetest::Samples16(wavetest::Ramp(256)));
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A grey picture with `count` glyphs of two ink columns, two columns apart,
// as an uncompressed 8-bit grey TGA. Dark ink is black on white.
inline void WriteGlyphStrip(const std::string& path, int count, bool darkInk) {
  constexpr int Height = 10;
  const int width = 2 + count * 4;
  const std::uint8_t ink = darkInk ? 0 : 255;
  const std::uint8_t paper = darkInk ? 255 : 0;
  std::ofstream out(path, std::ios::binary);
  const std::uint8_t header[18] = {0,
                                   0,
                                   3,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   static_cast<std::uint8_t>(width),
                                   static_cast<std::uint8_t>(width >> 8),
                                   Height,
                                   0,
                                   8,
                                   0x20};
  out.write(reinterpret_cast<const char*>(header), sizeof header);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < width; ++x) {
      const bool inGlyph = x >= 2 && (x - 2) % 4 < 2 && y > 0 && y < Height - 1;
      out.put(static_cast<char>(inGlyph ? ink : paper));
    }
}

// Fills the working folder (a TGameFolder).
inline void MakeGameFolder() {
  TGameFolder::InstallDriver(TARNLIT_PLUGIN_PATH);
  ASSERT_TRUE(TGameFolder::WritePalettePicture(GamePalette()));
  TGameFolder::WriteSplashLogo(64, 32, 255, 255, 0);
  std::filesystem::create_directories("Data/GfxCmn/Fonts");
  std::filesystem::create_directories("Data/GfxDemo/Pointers");
  constexpr int Glyphs = 94;
  for (const char* name : {"Standard", "DialogTitle", "CashFont", "TinyWhite", "WhiteFont", "BlackFont"})
    WriteGlyphStrip(std::string("Data/GfxCmn/Fonts/") + name + ".tga", Glyphs, false);
  for (const char* name : {"DialogFont", "SignInFont", "TinyBlack"})
    WriteGlyphStrip(std::string("Data/GfxCmn/Fonts/") + name + ".tga", Glyphs, true);
  WriteGlyphStrip("Data/GfxDemo/Pointers/Glove.tga", 7, false);
  WriteColourPicture("Data/GfxCmn/PaintColors.tga", 27, 1, 255, 0, 0);
  WriteColourPicture("Data/GfxDemo/Splash/Loading1.tga", 640, 480, 0, 0, 255);
  WriteColourPicture("Data/GfxDemo/Splash/Loading2.tga", 640, 480, 255, 255, 0);
  WriteWorkShopPictures();
  for (const char* name :
       {"misc/gamego.wav", "music/loop1.wav", "music/loop2.wav", "music/loop4.wav", "music/victory2.wav",
        "music/victory3.wav", "engine/false1.wav", "engine/false2.wav", "misc/carstart.wav"})
    WriteGameSound(name);
  // The workshop's.
  for (const char* name : {"button/button10.wav", "button/button3.wav", "lock/lock10.wav", "klunk/klunk13.wav",
                           "klunk/klunk14.wav", "misc/condition1.wav", "misc/condition2.wav",
                           "catalog/catalog13.wav", "misc/zoom1.wav", "rattle/rattle1.wav"})
    WriteGameSound(name);
}
