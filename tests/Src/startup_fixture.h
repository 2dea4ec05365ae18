#pragma once
// A game folder holding what the game's start-up loads, made by code: the
// software driver, the palette, the logo the pitch measure draws, the fonts
// and the pointer's glove.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "Src/video_fixture.h"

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
}
