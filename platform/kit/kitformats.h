#pragma once
// The kit's pixel types and their memory layout. This table is the one place
// that fixes the layout; every conversion, reader, writer and the engine's
// stored image records use exactly these bytes.
//
//  type  bytes  layout (16-bit values are stored low byte first)
//  ----  -----  ------------------------------------------------------------
//    8     1    index into the image's own 768-byte palette (256 x R,G,B)
//    9     1    grey level (luminance), 0 black .. 255 white; no alpha
//   10     1    RGB332: bits 7-5 red, bits 4-2 green, bits 1-0 blue
//   11     1    index into the process-wide shared palette (kitpalette.h)
//   14     2    RGB555: bit 15 unused (written 0), 14-10 red, 9-5 green, 4-0 blue
//   15     2    ARGB1555: bit 15 alpha (1 opaque), 14-10 red, 9-5 green, 4-0 blue
//   16     2    RGB565: bits 15-11 red, 10-5 green, 4-0 blue
//   17     2    ARGB4444: bits 15-12 alpha, 11-8 red, 7-4 green, 3-0 blue
//   24     3    bytes B, G, R (as in BMP files)
//   32     4    bytes B, G, R, A (alpha in byte 3, 255 opaque)
//
// Types 15, 17 and 32 carry alpha; every other type is opaque (alpha 255 when
// converted to a type with alpha).
//
// Channel rules: a channel of n bits widens to 8 bits by repeating its bits
// (5-bit v -> (v << 3) | (v >> 2)), so full scale stays full scale; an 8-bit
// channel narrows by rounding to the nearest level, (v * max + 127) / 255.
// Narrowing then widening is therefore within half a level, and widening
// then narrowing gives the same value back. Grey from colour is the BT.601
// luminance (77 R + 150 G + 29 B + 128) >> 8.

#include <cstdint>

namespace plat {

inline constexpr int kPixelPalette8 = 8;
inline constexpr int kPixelGrey9 = 9;
inline constexpr int kPixelRgb332 = 10;
inline constexpr int kPixelShared11 = 11;
inline constexpr int kPixelRgb555 = 14;
inline constexpr int kPixelArgb1555 = 15;
inline constexpr int kPixelRgb565 = 16;
inline constexpr int kPixelArgb4444 = 17;
inline constexpr int kPixelBgr24 = 24;
inline constexpr int kPixelBgra32 = 32;

// True for the ten types in the table above.
constexpr bool IsKitPixelType(int type) {
  switch (type) {
    case 8:
    case 9:
    case 10:
    case 11:
    case 14:
    case 15:
    case 16:
    case 17:
    case 24:
    case 32:
      return true;
    default:
      return false;
  }
}

// Bytes per pixel of a type: 1 for 8 to 11, 2 for 14 to 17, 3 for 24, 4 for
// 32, 0 for anything else.
constexpr int KitBytesPerPixel(int type) {
  if (type >= 8 && type <= 11) return 1;
  if (type >= 14 && type <= 17) return 2;
  if (type == 24) return 3;
  if (type == 32) return 4;
  return 0;
}

constexpr bool KitTypeHasAlpha(int type) { return type == 15 || type == 17 || type == 32; }

// One pixel as separate 8-bit channels.
struct KitColor {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 255;
};

// Reads one pixel of a true-colour or grey type (9, 10, 14 to 17, 24, 32)
// from its bytes. Palette types (8, 11) are not handled here.
KitColor DecodeKitPixel(int type, const std::uint8_t* bytes);

// Writes one pixel of a true-colour or grey type (9, 10, 14 to 17, 24, 32).
void EncodeKitPixel(int type, KitColor color, std::uint8_t* bytes);

// BT.601 luminance of a colour, as the table above gives it.
constexpr std::uint8_t KitLuminance(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<std::uint8_t>((77 * r + 150 * g + 29 * b + 128) >> 8);
}

}  // namespace plat
