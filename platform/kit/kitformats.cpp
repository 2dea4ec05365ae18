/*
 * Turns single pixels of the kit's grey and true-colour types into 8-bit KitColor channels and
 * back. Decoding widens each packed field by bit repetition, and encoding narrows each channel by
 * rounding. 16-bit values are read and written low byte first. A type not in either switch decodes
 * to opaque black and encodes to nothing.
 */
#include "platform/kit/kitformats.h"

namespace plat {

namespace {

// n-bit channel value to 8 bits by bit repetition.
constexpr std::uint8_t Widen(unsigned v, int bits) {
  switch (bits) {
    case 1:
      return static_cast<std::uint8_t>(v ? 255 : 0);
    case 2:
      return static_cast<std::uint8_t>(v * 85);
    case 3:
      // 3-bit value 5 (101) gives 160 | 20 | 2 = 182 (10110110), and 7 gives 255.
      return static_cast<std::uint8_t>((v << 5) | (v << 2) | (v >> 1));
    case 4:
      return static_cast<std::uint8_t>(v * 17);
    case 5:
      // 31 gives 248 | 7 = 255, and 16 gives 128 | 4 = 132.
      return static_cast<std::uint8_t>((v << 3) | (v >> 2));
    case 6:
      return static_cast<std::uint8_t>((v << 2) | (v >> 4));
    default:
      return static_cast<std::uint8_t>(v);
  }
}

// 8-bit channel value to the nearest n-bit level.
constexpr unsigned Narrow(std::uint8_t v, int bits) {
  unsigned top = (1u << bits) - 1;
  // For 5 bits, 132 gives (4092 + 127) / 255 = 16, which widens back to 132. For 1 bit, values of
  // 128 and above give 1.
  return (v * top + 127) / 255;
}

unsigned Load16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }

void Store16(std::uint8_t* p, unsigned v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

}  // namespace

KitColor DecodeKitPixel(int type, const std::uint8_t* p) {
  KitColor c;
  switch (type) {
    case kPixelGrey9:
      c.r = c.g = c.b = p[0];
      break;
    case kPixelRgb332:
      c.r = Widen(p[0] >> 5, 3);
      c.g = Widen((p[0] >> 2) & 7, 3);
      c.b = Widen(p[0] & 3, 2);
      break;
    case kPixelRgb555:
    case kPixelArgb1555: {
      unsigned v = Load16(p);
      c.r = Widen((v >> 10) & 31, 5);
      c.g = Widen((v >> 5) & 31, 5);
      c.b = Widen(v & 31, 5);
      // RGB555 ignores bit 15 and keeps the default alpha of 255.
      if (type == kPixelArgb1555) c.a = Widen(v >> 15, 1);
      break;
    }
    case kPixelRgb565: {
      unsigned v = Load16(p);
      c.r = Widen(v >> 11, 5);
      c.g = Widen((v >> 5) & 63, 6);
      c.b = Widen(v & 31, 5);
      break;
    }
    case kPixelArgb4444: {
      unsigned v = Load16(p);
      c.a = Widen(v >> 12, 4);
      c.r = Widen((v >> 8) & 15, 4);
      c.g = Widen((v >> 4) & 15, 4);
      c.b = Widen(v & 15, 4);
      break;
    }
    case kPixelBgr24:
      c.b = p[0];
      c.g = p[1];
      c.r = p[2];
      break;
    case kPixelBgra32:
      c.b = p[0];
      c.g = p[1];
      c.r = p[2];
      c.a = p[3];
      break;
    default:
      break;
  }
  return c;
}

void EncodeKitPixel(int type, KitColor c, std::uint8_t* p) {
  switch (type) {
    case kPixelGrey9:
      // Grey keeps only luminance, so alpha is dropped.
      p[0] = KitLuminance(c.r, c.g, c.b);
      break;
    case kPixelRgb332:
      p[0] = static_cast<std::uint8_t>((Narrow(c.r, 3) << 5) | (Narrow(c.g, 3) << 2) | Narrow(c.b, 2));
      break;
    case kPixelRgb555:
      // Bit 15 is written as 0.
      Store16(p, (Narrow(c.r, 5) << 10) | (Narrow(c.g, 5) << 5) | Narrow(c.b, 5));
      break;
    case kPixelArgb1555:
      Store16(p, (Narrow(c.a, 1) << 15) | (Narrow(c.r, 5) << 10) | (Narrow(c.g, 5) << 5) | Narrow(c.b, 5));
      break;
    case kPixelRgb565:
      Store16(p, (Narrow(c.r, 5) << 11) | (Narrow(c.g, 6) << 5) | Narrow(c.b, 5));
      break;
    case kPixelArgb4444:
      Store16(p, (Narrow(c.a, 4) << 12) | (Narrow(c.r, 4) << 8) | (Narrow(c.g, 4) << 4) | Narrow(c.b, 4));
      break;
    case kPixelBgr24:
      p[0] = c.b;
      p[1] = c.g;
      p[2] = c.r;
      break;
    case kPixelBgra32:
      p[0] = c.b;
      p[1] = c.g;
      p[2] = c.r;
      p[3] = c.a;
      break;
    default:
      break;
  }
}

}  // namespace plat
