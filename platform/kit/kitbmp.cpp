// Windows BMP: the writer behind TKitImage::EncodeBmp/SaveBmp and the reader
// ReadBmp.
//
// Written files: a 14-byte file header ("BM", file size, two zero reserved
// words, offset of the pixels), a 40-byte info header (size 40, width,
// positive height, 1 plane, bits 8/24/32, compression 0, image size, 2835 x
// 2835 pixels per metre (72 dpi), colours used 256 for 8 bits else 0,
// important 0), for 8 bits 256 palette entries of B, G, R, 0, then the rows
// bottom-up, each padded with zeros to a multiple of 4 bytes. All fields are
// little-endian.
//
// Read files: info headers of 12 (OS/2 core), 16 to 64 (OS/2 2 and Windows)
// and 108/124 (V4/V5) bytes; 1, 4 and 8 bits with a palette (type 8),
// uncompressed or RLE4/RLE8; 16 bits (type 14, or the type the bit-field
// masks name: 15, 16 or 17; other masks decode to 24 or 32); 24 bits (type
// 24); 32 bits (type 32 when any alpha byte or an alpha mask is present,
// else type 24). Rows may be bottom-up or top-down (negative height,
// uncompressed only).

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "platform/kit/kitimage.h"
#include "platform/kit/kitreaders.h"
#include "platform/kit/kitrle.h"
#include "platform/kitpalette.h"

namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

std::uint32_t Get16(const std::uint8_t* p) { return p[0] | (std::uint32_t{p[1]} << 8); }

std::uint32_t Get32(const std::uint8_t* p) { return Get16(p) | (Get16(p + 2) << 16); }

constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kAlphaBitFields = 6;

// One channel described by a bit mask.
struct MaskChannel {
  std::uint32_t mask = 0;
  int shift = 0;
  int bits = 0;

  explicit MaskChannel(std::uint32_t m) : mask(m) {
    if (m == 0) return;
    shift = std::countr_zero(m);
    bits = std::popcount(m);
  }

  bool Contiguous() const { return mask == 0 || ((mask >> shift) & ((mask >> shift) + 1)) == 0; }

  std::uint8_t Read(std::uint32_t v) const {
    if (bits == 0) return 0;
    std::uint32_t field = (v & mask) >> shift;
    std::uint32_t top = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    return static_cast<std::uint8_t>((std::uint64_t{field} * 255 + top / 2) / top);
  }
};

struct Masks {
  std::uint32_t r, g, b, a;
};

// The kit type whose layout equals these masks exactly, or 0.
int TypeForMasks(int bits, const Masks& m) {
  if (bits != 16) return 0;
  if (m.r == 0x7C00 && m.g == 0x03E0 && m.b == 0x001F && m.a == 0) return plat::kPixelRgb555;
  if (m.r == 0x7C00 && m.g == 0x03E0 && m.b == 0x001F && m.a == 0x8000) return plat::kPixelArgb1555;
  if (m.r == 0xF800 && m.g == 0x07E0 && m.b == 0x001F && m.a == 0) return plat::kPixelRgb565;
  if (m.r == 0x0F00 && m.g == 0x00F0 && m.b == 0x000F && m.a == 0xF000) return plat::kPixelArgb4444;
  return 0;
}

}  // namespace

bool TKitImage::EncodeBmp(std::vector<std::uint8_t>& out) const {
  out.clear();
  if (pixels == nullptr) return false;
  int type = pixelType;
  bool indexed = type == plat::kPixelPalette8 || type == plat::kPixelGrey9 || type == plat::kPixelShared11;
  const std::uint8_t* shared = nullptr;
  if (type == plat::kPixelShared11) {
    shared = plat::KitSharedPalette();
    if (shared == nullptr) shared = palette;
  }
  int bits = indexed ? 8 : (type == plat::kPixelBgra32 ? 32 : 24);
  std::uint32_t rowBytes = ((static_cast<std::uint32_t>(width) * bits + 31) / 32) * 4;
  std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(height);
  std::uint32_t paletteBytes = indexed ? 1024 : 0;
  std::uint32_t offset = 14 + 40 + paletteBytes;
  out.reserve(offset + imageBytes);

  out.push_back('B');
  out.push_back('M');
  Put32(out, offset + imageBytes);
  Put16(out, 0);
  Put16(out, 0);
  Put32(out, offset);

  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(width));
  Put32(out, static_cast<std::uint32_t>(height));
  Put16(out, 1);
  Put16(out, static_cast<std::uint32_t>(bits));
  Put32(out, kRgb);
  Put32(out, imageBytes);
  Put32(out, 2835);
  Put32(out, 2835);
  Put32(out, indexed ? 256 : 0);
  Put32(out, 0);

  if (indexed) {
    const std::uint8_t* source = type == plat::kPixelShared11 ? shared : palette;
    for (int k = 0; k < 256; ++k) {
      if (type == plat::kPixelGrey9) {
        out.insert(out.end(), {static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(k),
                               static_cast<std::uint8_t>(k), 0});
      } else {
        out.insert(out.end(), {source[k * 3 + 2], source[k * 3 + 1], source[k * 3], 0});
      }
    }
  }

  for (int y = height - 1; y >= 0; --y) {
    const std::uint8_t* row = Row(y);
    std::size_t start = out.size();
    if (indexed || type == plat::kPixelBgr24 || type == plat::kPixelBgra32) {
      out.insert(out.end(), row, row + static_cast<std::size_t>(width) * bytesPerPixel);
    } else {
      for (int x = 0; x < width; ++x) {
        plat::KitColor c = plat::DecodeKitPixel(type, row + x * bytesPerPixel);
        out.insert(out.end(), {c.b, c.g, c.r});
      }
    }
    out.resize(start + rowBytes, 0);
  }
  return true;
}

bool TKitImage::SaveBmp(const std::string& path) const {
  std::vector<std::uint8_t> bytes;
  if (!EncodeBmp(bytes)) return false;
  return plat::ReplaceFile(path, bytes.data(), bytes.size());
}

namespace plat {

bool ReadBmp(const std::uint8_t* data, std::size_t size, TKitImage& out) {
  if (size < 14 + 12 || data[0] != 'B' || data[1] != 'M') return false;
  std::uint32_t offset = Get32(data + 10);
  std::uint32_t headerSize = Get32(data + 14);
  bool knownHeader =
      headerSize == 12 || (headerSize >= 16 && headerSize <= 64) || headerSize == 108 || headerSize == 124;
  if (!knownHeader || headerSize > size - 14) return false;
  const std::uint8_t* h = data + 14;

  std::int64_t width;
  std::int64_t height;
  std::uint32_t bits;
  std::uint32_t compression = kRgb;
  std::uint32_t colorsUsed = 0;
  Masks masks{0, 0, 0, 0};
  bool core = headerSize == 12;
  if (core) {
    width = Get16(h + 4);
    height = static_cast<std::int16_t>(Get16(h + 6));
    if (Get16(h + 8) != 1) return false;
    bits = Get16(h + 10);
  } else {
    width = static_cast<std::int32_t>(Get32(h + 4));
    height = static_cast<std::int32_t>(Get32(h + 8));
    if (Get16(h + 12) != 1) return false;
    bits = Get16(h + 14);
    if (headerSize >= 20) compression = Get32(h + 16);
    if (headerSize >= 36) colorsUsed = Get32(h + 32);
  }
  bool topDown = height < 0;
  if (topDown) height = -height;
  if (width < 1 || height < 1 || width > kKitMaxSide || height > kKitMaxSide ||
      width * height > kKitMaxPixels) {
    return false;
  }
  int w = static_cast<int>(width);
  int ht = static_cast<int>(height);

  bool indexed = bits == 1 || bits == 4 || bits == 8;
  if (!indexed && bits != 16 && bits != 24 && bits != 32) return false;
  if (compression == kRle8 && bits != 8) return false;
  if (compression == kRle4 && bits != 4) return false;
  bool rle = compression == kRle8 || compression == kRle4;
  if (rle && topDown) return false;
  bool fields = compression == kBitFields || compression == kAlphaBitFields;
  if (fields && bits != 16 && bits != 32) return false;
  if (!rle && !fields && compression != kRgb) return false;

  // Bit-field masks sit inside a long header, or follow a 40-byte one.
  std::size_t afterHeader = 14 + std::size_t{headerSize};
  if (fields) {
    std::size_t maskCount = compression == kAlphaBitFields ? 4 : 3;
    const std::uint8_t* m = nullptr;
    if (headerSize >= 40 + 4 * maskCount) {
      m = h + 40;
    } else if (headerSize == 40) {
      if (afterHeader + 4 * maskCount > size) return false;
      m = data + afterHeader;
      afterHeader += 4 * maskCount;
    } else {
      return false;
    }
    masks.r = Get32(m);
    masks.g = Get32(m + 4);
    masks.b = Get32(m + 8);
    if (maskCount == 4)
      masks.a = Get32(m + 12);
    else if (headerSize >= 56)
      masks.a = Get32(h + 52);
  } else if (bits == 16) {
    masks = {0x7C00, 0x03E0, 0x001F, 0};
  }

  std::uint8_t pal[768] = {};
  if (indexed) {
    std::size_t maxColors = std::size_t{1} << bits;
    std::size_t entries = colorsUsed == 0 ? maxColors : colorsUsed;
    if (entries > maxColors) return false;
    std::size_t entryBytes = core ? 3 : 4;
    if (afterHeader + entries * entryBytes > size) return false;
    for (std::size_t k = 0; k < entries; ++k) {
      const std::uint8_t* e = data + afterHeader + k * entryBytes;
      pal[k * 3] = e[2];
      pal[k * 3 + 1] = e[1];
      pal[k * 3 + 2] = e[0];
    }
    afterHeader += entries * entryBytes;
  }
  if (offset < afterHeader || offset > size) return false;
  const std::uint8_t* bitsData = data + offset;
  std::size_t available = size - offset;

  if (rle) {
    // Run lengths cap what a file of this size can fill; refuse pictures
    // far larger than their data before allocating them.
    if (static_cast<std::uint64_t>(width) * height > 65536 + std::uint64_t{available} * 512) {
      return false;
    }
    std::vector<std::uint8_t> indices;
    if (!ExpandBmpRle(bitsData, available, compression == kRle4, w, ht, indices)) return false;
    if (!out.Create(w, ht, kPixelPalette8)) return false;
    std::memcpy(out.Palette(), pal, sizeof pal);
    for (int y = 0; y < ht; ++y) {
      std::memcpy(out.Row(ht - 1 - y), indices.data() + static_cast<std::size_t>(y) * w, w);
    }
    return true;
  }

  std::uint64_t rowBytes = ((std::uint64_t(width) * bits + 31) / 32) * 4;
  // The last row may lack its padding; some writers trim it.
  std::uint64_t lastRow = (std::uint64_t(width) * bits + 7) / 8;
  if (rowBytes * (height - 1) + lastRow > available) return false;

  int type;
  if (indexed) {
    type = kPixelPalette8;
  } else if (bits == 24) {
    type = kPixelBgr24;
  } else if (bits == 16) {
    type = TypeForMasks(16, masks);
    if (type == 0) type = masks.a ? kPixelBgra32 : kPixelBgr24;
  } else if (fields) {
    type = masks.a ? kPixelBgra32 : kPixelBgr24;
  } else {
    // Plain 32 bits: the fourth byte is alpha only when some pixel uses it.
    type = kPixelBgr24;
    for (int y = 0; y < ht && type == kPixelBgr24; ++y) {
      const std::uint8_t* row = bitsData + rowBytes * y;
      for (int x = 0; x < w; ++x) {
        if (row[x * 4 + 3] != 0) {
          type = kPixelBgra32;
          break;
        }
      }
    }
    masks = {0x00FF0000, 0x0000FF00, 0x000000FF, type == kPixelBgra32 ? 0xFF000000u : 0u};
  }
  if (fields) {
    MaskChannel channels[4] = {MaskChannel(masks.r), MaskChannel(masks.g), MaskChannel(masks.b),
                               MaskChannel(masks.a)};
    for (const MaskChannel& c : channels) {
      if (!c.Contiguous()) return false;
    }
  }
  if (!out.Create(w, ht, type)) return false;
  if (indexed) std::memcpy(out.Palette(), pal, sizeof pal);
  MaskChannel red(masks.r), green(masks.g), blue(masks.b), alpha(masks.a);
  int bpp = out.BytesPerPixel();

  for (int y = 0; y < ht; ++y) {
    const std::uint8_t* src = bitsData + rowBytes * y;
    std::uint8_t* dst = out.Row(topDown ? y : ht - 1 - y);
    if (indexed) {
      int perByte = 8 / static_cast<int>(bits);
      int mask = (1 << bits) - 1;
      for (int x = 0; x < w; ++x) {
        int shift = 8 - static_cast<int>(bits) * (x % perByte + 1);
        dst[x] = static_cast<std::uint8_t>((src[x / perByte] >> shift) & mask);
      }
    } else if (bits == 24) {
      std::memcpy(dst, src, static_cast<std::size_t>(w) * 3);
    } else if (bits == 16 && TypeForMasks(16, masks) != 0) {
      std::memcpy(dst, src, static_cast<std::size_t>(w) * 2);
    } else {
      for (int x = 0; x < w; ++x) {
        std::uint32_t v = bits == 16 ? Get16(src + x * 2) : Get32(src + x * 4);
        KitColor c{red.Read(v), green.Read(v), blue.Read(v), masks.a ? alpha.Read(v) : std::uint8_t{255}};
        EncodeKitPixel(type, c, dst + x * bpp);
      }
    }
  }
  return true;
}

}  // namespace plat
