#pragma once
// Game files made by code for test game folders: pictures of one colour,
// glyph strips for the fonts and the pointer, and short sounds.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "Src/video_fixture.h"
#include "Src/wave_bytes.h"

// A picture of one colour.
inline void WriteColourPicture(const std::string& path, int width, int height, std::uint8_t r, std::uint8_t g,
                               std::uint8_t b) {
  WriteTga24(path, width, height, [=](int, int) { return PixelRgb{r, g, b}; });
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

// A short 16-bit mono sound below Data/Sound8.
inline void WriteGameSound(const std::string& name) {
  const std::string path = "Data/Sound8/" + name;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  const wavetest::Bytes bytes = wavetest::Wave({}, wavetest::Samples16(wavetest::Ramp(256)));
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
