#pragma once
// Helpers for the kit's tests: a shared palette installed for one test, and
// small pictures made by code.

#include <cstdint>
#include <cstring>

#include "platform/kit/kitimage.h"
#include "platform/kitpalette.h"

namespace kittest {

// Installs a shared palette and remap mode for as long as it lives.
class SharedPaletteScope {
 public:
  explicit SharedPaletteScope(const std::uint8_t* palette768, int remapMode = plat::kRemapNearest) {
    std::memcpy(Palette(), palette768, 768);
    Mode() = remapMode;
    plat::SetKitPaletteSource({[]() -> const std::uint8_t* { return Palette(); }, []() { return Mode(); }});
  }
  ~SharedPaletteScope() { plat::SetKitPaletteSource({}); }
  SharedPaletteScope(const SharedPaletteScope&) = delete;
  SharedPaletteScope& operator=(const SharedPaletteScope&) = delete;

  static std::uint8_t* Palette() {
    static std::uint8_t palette[768];
    return palette;
  }
  static int& Mode() {
    static int mode = 0;
    return mode;
  }
};

// Sets palette entry k to (r, g, b).
inline void SetEntry(std::uint8_t* palette, int k, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  palette[k * 3] = r;
  palette[k * 3 + 1] = g;
  palette[k * 3 + 2] = b;
}

// A type 24 picture whose pixel (x, y) is (r, g, b) = (x * 37 + y * 11, x * 5 + y * 53, x * y * 7) mod 256.
inline TKitImage Gradient24(int width, int height) {
  TKitImage image(width, height, 24);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = image.PixelAt(x, y);
      p[2] = static_cast<std::uint8_t>(x * 37 + y * 11);
      p[1] = static_cast<std::uint8_t>(x * 5 + y * 53);
      p[0] = static_cast<std::uint8_t>(x * y * 7);
    }
  }
  return image;
}

}  // namespace kittest
