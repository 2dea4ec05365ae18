#include "drivers/software/driverlogo.h"

namespace {

// A night-blue tile fading towards its corners, a ring of the shade ramp the
// driver draws with, and a block "T" in its middle.
constexpr TLogoRecord MakeLogo() {
  TLogoRecord logo{};
  constexpr int side = TLogoRecord::kSide;
  logo.width = side;
  logo.height = side;
  logo.pixelCount = side * side;
  logo.bytesPerPixel = TLogoRecord::kBytesPerPixel;
  logo.bitsPerPixel = 32;
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const int dx = 2 * x + 1 - side;
      const int dy = 2 * y + 1 - side;
      const int d2 = dx * dx + dy * dy;  // squared distance from the centre, x 4
      int r = 16;
      int g = 24 + (side * side * 2 - d2) / 400;
      int b = 64 + (side * side * 2 - d2) / 160;
      const bool ring = d2 >= 80 * 80 && d2 < 88 * 88;
      if (ring) {
        // Eight steps of light around the ring, as the shade levels go.
        const int level = ((dx < 0) << 2 | (dy < 0) << 1 | (dx * dx < dy * dy)) + 1;
        r = 32 * level - 1;
        g = 24 * level + 40;
        b = 16 * level;
      }
      const bool bar = y >= 24 && y < 36 && x >= 24 && x < 72;
      const bool stem = y >= 36 && y < 74 && x >= 42 && x < 54;
      if (bar || stem) {
        r = 255;
        g = 160 + (y - 24) / 2;
        b = 32;
      }
      std::uint8_t* p = logo.pixels + (y * side + x) * TLogoRecord::kBytesPerPixel;
      p[0] = static_cast<std::uint8_t>(b > 255 ? 255 : (b < 0 ? 0 : b));
      p[1] = static_cast<std::uint8_t>(g > 255 ? 255 : (g < 0 ? 0 : g));
      p[2] = static_cast<std::uint8_t>(r);
      p[3] = 255;
    }
  }
  return logo;
}

}  // namespace

constinit const TLogoRecord DriverLogo = MakeLogo();
