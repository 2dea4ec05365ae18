#pragma once
// Where the imaging kit finds the shared 8-bit palette and the remap mode.
//
// Both belong to the palette helper window, whose code is compiled into the
// game and into the driver plug-in; the kit, linked into both, reads them
// through this one process-wide hook in the shared platform library. The
// helper window code installs its accessors when it creates or finds the
// window; tests install their own.

#include <cstdint>

namespace plat {

// Remap modes, as the kit reads them when it converts pictures to the shared
// palette (pixel type 11):
//  - RemapNearest: each pixel independently takes its nearest palette entry;
//  - any other value: Floyd-Steinberg error diffusion, which trades a little
//    noise for smoother gradients on a small palette.
inline constexpr int kRemapNearest = 0;
inline constexpr int kRemapDiffuse = 1;

struct KitPaletteSource {
  // The palette buffer: 256 entries of R, G, B bytes; null when none exists.
  const std::uint8_t* (*palette)() = nullptr;
  // The current remap mode.
  int (*remapMode)() = nullptr;
};

// Installs the accessors (an empty source removes them).
void SetKitPaletteSource(KitPaletteSource source);

// The shared palette, or null when no source is installed or it has none.
const std::uint8_t* KitSharedPalette();

// The remap mode; kRemapNearest when no source is installed.
int KitRemapMode();

}  // namespace plat
