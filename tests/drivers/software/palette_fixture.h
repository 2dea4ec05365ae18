#pragma once
// Helpers of the software driver's tests: palettes made by code and a fresh
// working folder (the palette cache file lives in the working directory).
#include <stdlib.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/temp_folder.h"
#include "drivers/software/palettetables.h"

using RgbPalette = std::array<std::uint8_t, 768>;

// Entry k is the grey (k, k, k).
inline RgbPalette GreyPalette() {
  RgbPalette p{};
  for (int k = 0; k < 256; ++k) p[k * 3] = p[k * 3 + 1] = p[k * 3 + 2] = static_cast<std::uint8_t>(k);
  return p;
}

inline void SetEntry(RgbPalette& p, int k, int r, int g, int b) {
  p[k * 3] = static_cast<std::uint8_t>(r);
  p[k * 3 + 1] = static_cast<std::uint8_t>(g);
  p[k * 3 + 2] = static_cast<std::uint8_t>(b);
}

// Sets the tables' palette and its HLS form without building the tables,
// for the searches that only read those two.
inline void TakePaletteOnly(TPaletteTables& t, const RgbPalette& rgb) {
  for (int k = 0; k < 256; ++k) {
    t.palette[k][0] = rgb[k * 3 + 2];
    t.palette[k][1] = rgb[k * 3 + 1];
    t.palette[k][2] = rgb[k * 3];
    TPaletteTables::RgbToHls(t.palette[k], t.hlsPalette[k]);
  }
}

