#pragma once
// The driver's logo: a 96 x 96 picture of the kit's 32-bit pixels (blue,
// green, red, alpha), kept in the library as static data.

#include <cstdint>

struct TLogoRecord {
  static constexpr int kSide = 96;
  static constexpr int kBytesPerPixel = 4;

  std::int32_t width;
  std::int32_t height;
  std::int32_t pixelCount;
  std::int32_t bytesPerPixel;
  std::int32_t bitsPerPixel;
  std::uint8_t pixels[kSide * kSide * kBytesPerPixel];
};

extern const TLogoRecord DriverLogo;
