#pragma once
// Encoders that make picture files for the readers' tests and seed corpora:
// small pictures described in the kit's own layout, written out as TGA, PNG,
// JPEG, GIF, PCX, PNM, IFF, CEL and Sun raster bytes by code of our own (PNG
// and JPEG through libpng and libjpeg).

#include <gtest/gtest.h>
#include <png.h>

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
// clang-format on

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/kit/kitformats.h"
#include "platform/kit/kitimage.h"

namespace kitwrite {

using Bytes = std::vector<std::uint8_t>;

// A picture in the kit's layout (kitformats.h), rows top-down.
struct Picture {
  int width = 0;
  int height = 0;
  int type = 0;
  Bytes pixels;
  std::uint8_t palette[768] = {};

  int Bpp() const { return plat::KitBytesPerPixel(type); }
  const std::uint8_t* At(int x, int y) const { return pixels.data() + (std::size_t(y) * width + x) * Bpp(); }
  std::uint8_t* At(int x, int y) { return pixels.data() + (std::size_t(y) * width + x) * Bpp(); }
};

// A distinct colour for each palette index.
inline void PaletteEntry(int i, std::uint8_t* rgb) {
  rgb[0] = std::uint8_t(i * 37 + 5);
  rgb[1] = std::uint8_t(200 - i * 13);
  rgb[2] = std::uint8_t(i * 91 + 3);
}

// A type 8 picture of the given indices with PaletteEntry colours for every
// index below `entries`.
inline Picture Indexed(int width, int height, const Bytes& indices, int entries = 256) {
  Picture p;
  p.width = width;
  p.height = height;
  p.type = plat::kPixelPalette8;
  p.pixels = indices;
  for (int i = 0; i < entries; ++i) PaletteEntry(i, p.palette + i * 3);
  return p;
}

// The usual 3 x 2 palettised picture: indices 0 1 2 / 3 4 5.
inline Picture Indexed3x2() { return Indexed(3, 2, {0, 1, 2, 3, 4, 5}); }

// A true-colour (24 or 32) or grey (9) picture with a different value in
// every channel of every pixel.
inline Picture Colour(int width, int height, int type) {
  Picture p;
  p.width = width;
  p.height = height;
  p.type = type;
  p.pixels.resize(std::size_t(width) * height * p.Bpp());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* px = p.At(x, y);
      const int k = y * width + x;
      for (int c = 0; c < p.Bpp(); ++c) px[c] = std::uint8_t(17 + k * 41 + c * 67 + (c == 3 ? 60 : 0));
    }
  return p;
}

// Pixel and palette equality with a picture; palette entries are compared
// for the indices the picture uses.
inline ::testing::AssertionResult SameAs(const TKitImage& image, const Picture& want, int tolerance = 0) {
  if (!image.IsOk()) return ::testing::AssertionFailure() << "image not ok, error " << int(image.ErrorCode());
  if (image.Width() != want.width || image.Height() != want.height || image.PixelType() != want.type)
    return ::testing::AssertionFailure()
           << "got " << image.Width() << "x" << image.Height() << " type " << image.PixelType() << ", want "
           << want.width << "x" << want.height << " type " << want.type;
  for (int y = 0; y < want.height; ++y)
    for (int x = 0; x < want.width; ++x)
      for (int c = 0; c < want.Bpp(); ++c) {
        const int got = image.PixelAt(x, y)[c];
        const int expected = want.At(x, y)[c];
        if (std::abs(got - expected) > tolerance)
          return ::testing::AssertionFailure()
                 << "pixel (" << x << ", " << y << ") byte " << c << " is " << got << ", want " << expected;
      }
  if (want.type == plat::kPixelPalette8)
    for (std::uint8_t index : want.pixels)
      if (std::memcmp(image.Palette() + index * 3, want.palette + index * 3, 3) != 0)
        return ::testing::AssertionFailure() << "palette entry " << int(index) << " differs";
  return ::testing::AssertionSuccess();
}

using Reader = bool (*)(const std::uint8_t*, std::size_t, TKitImage&);

// Reads bytes copied into a buffer of exactly their size, so that the
// sanitizer sees any read past the end.
inline bool Read(Reader reader, const Bytes& bytes, TKitImage& out) {
  std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[bytes.size() + (bytes.empty() ? 1 : 0)]);
  if (!bytes.empty()) std::memcpy(copy.get(), bytes.data(), bytes.size());
  return reader(copy.get(), bytes.size(), out);
}

// Every prefix of the file, up to `slack` bytes short of the whole, must be
// refused.
inline ::testing::AssertionResult RefusesEveryPrefix(Reader reader, const Bytes& bytes,
                                                     std::size_t slack = 0) {
  for (std::size_t n = 0; n + slack < bytes.size(); ++n) {
    TKitImage image;
    if (Read(reader, Bytes(bytes.begin(), bytes.begin() + std::ptrdiff_t(n)), image))
      return ::testing::AssertionFailure()
             << "a prefix of " << n << " of " << bytes.size() << " bytes loaded";
  }
  return ::testing::AssertionSuccess();
}

// The bytes of a text, as a text-based format holds them.
inline Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

inline void Put16LE(Bytes& b, unsigned v) {
  b.push_back(std::uint8_t(v));
  b.push_back(std::uint8_t(v >> 8));
}
inline void Put32LE(Bytes& b, std::uint32_t v) {
  Put16LE(b, v & 0xffff);
  Put16LE(b, v >> 16);
}
inline void Put16BE(Bytes& b, unsigned v) {
  b.push_back(std::uint8_t(v >> 8));
  b.push_back(std::uint8_t(v));
}
inline void Put32BE(Bytes& b, std::uint32_t v) {
  Put16BE(b, v >> 16);
  Put16BE(b, v & 0xffff);
}
inline void PutText(Bytes& b, const std::string& s) { b.insert(b.end(), s.begin(), s.end()); }

// ---------------------------------------------------------------- TGA

struct TgaOptions {
  bool rle = false;
  bool topDown = false;
  bool rightToLeft = false;
  int mapEntryBits = 24;  // 15, 16, 24 or 32 for palettised pictures
  int idLength = 0;
};

// TGA run-length packets over pixels of bpp bytes, runs crossing rows.
inline Bytes TgaRle(const Bytes& raw, int bpp) {
  Bytes out;
  const std::size_t count = raw.size() / bpp;
  auto same = [&](std::size_t a, std::size_t b) {
    return std::memcmp(&raw[a * bpp], &raw[b * bpp], bpp) == 0;
  };
  std::size_t i = 0;
  while (i < count) {
    std::size_t run = 1;
    while (i + run < count && run < 128 && same(i, i + run)) ++run;
    if (run >= 2) {
      out.push_back(std::uint8_t(0x80 | (run - 1)));
      out.insert(out.end(), raw.begin() + i * bpp, raw.begin() + (i + 1) * bpp);
      i += run;
      continue;
    }
    std::size_t n = 1;
    while (i + n < count && n < 128 && !(i + n + 1 < count && same(i + n, i + n + 1))) ++n;
    out.push_back(std::uint8_t(n - 1));
    out.insert(out.end(), raw.begin() + i * bpp, raw.begin() + (i + n) * bpp);
    i += n;
  }
  return out;
}

inline Bytes Tga(const Picture& p, const TgaOptions& o = {}) {
  Bytes b;
  int imageType = 2;
  int depth = p.Bpp() * 8;
  int alphaBits = 0;
  if (p.type == plat::kPixelPalette8) imageType = 1;
  if (p.type == plat::kPixelGrey9) imageType = 3;
  if (p.type == plat::kPixelRgb555 || p.type == plat::kPixelArgb1555) depth = 16;
  if (p.type == plat::kPixelArgb1555) alphaBits = 1;
  if (p.type == plat::kPixelBgra32) alphaBits = 8;
  b.push_back(std::uint8_t(o.idLength));
  b.push_back(imageType == 1 ? 1 : 0);
  b.push_back(std::uint8_t(imageType + (o.rle ? 8 : 0)));
  Put16LE(b, 0);
  Put16LE(b, imageType == 1 ? 256 : 0);
  b.push_back(std::uint8_t(imageType == 1 ? o.mapEntryBits : 0));
  Put16LE(b, 0);
  Put16LE(b, 0);
  Put16LE(b, p.width);
  Put16LE(b, p.height);
  b.push_back(std::uint8_t(depth));
  b.push_back(std::uint8_t(alphaBits | (o.topDown ? 0x20 : 0) | (o.rightToLeft ? 0x10 : 0)));
  for (int i = 0; i < o.idLength; ++i) b.push_back(std::uint8_t('a' + i % 26));
  if (imageType == 1)
    for (int i = 0; i < 256; ++i) {
      const std::uint8_t* rgb = p.palette + i * 3;
      if (o.mapEntryBits == 15 || o.mapEntryBits == 16) {
        Put16LE(b, ((rgb[0] >> 3) << 10) | ((rgb[1] >> 3) << 5) | (rgb[2] >> 3));
        continue;
      }
      b.push_back(rgb[2]);
      b.push_back(rgb[1]);
      b.push_back(rgb[0]);
      if (o.mapEntryBits == 32) b.push_back(255);
    }
  Bytes raw;
  for (int row = 0; row < p.height; ++row) {
    const int y = o.topDown ? row : p.height - 1 - row;
    for (int col = 0; col < p.width; ++col) {
      const int x = o.rightToLeft ? p.width - 1 - col : col;
      raw.insert(raw.end(), p.At(x, y), p.At(x, y) + p.Bpp());
    }
  }
  if (o.rle) raw = TgaRle(raw, p.Bpp());
  b.insert(b.end(), raw.begin(), raw.end());
  return b;
}

// ---------------------------------------------------------------- PNG

struct PngOptions {
  int colorType = PNG_COLOR_TYPE_RGB;
  int bitDepth = 8;
  bool interlace = false;
  // Palette alpha (per entry) or the transparent grey / colour sample.
  Bytes paletteAlpha;
  bool transparentColour = false;
  png_color_16 transparent{};
};

inline void PngAppend(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}
inline void PngFlush(png_structp) {}

// Writes rows of samples already packed to the bit depth (big-endian for 16
// bits). Returns false when libpng refuses.
inline bool PngEncode(png_structp png, png_infop info, Bytes& out, int width, int height, const PngOptions& o,
                      const std::uint8_t* palette, std::vector<png_bytep>& rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &out, PngAppend, PngFlush);
  png_set_IHDR(png, info, width, height, o.bitDepth, o.colorType,
               o.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (o.colorType == PNG_COLOR_TYPE_PALETTE) {
    png_color entries[256];
    for (int i = 0; i < 256; ++i) entries[i] = {palette[i * 3], palette[i * 3 + 1], palette[i * 3 + 2]};
    png_set_PLTE(png, info, entries, 1 << std::min(o.bitDepth, 8));
    if (!o.paletteAlpha.empty())
      png_set_tRNS(png, info, o.paletteAlpha.data(), int(o.paletteAlpha.size()), nullptr);
  } else if (o.transparentColour) {
    png_color_16 colour = o.transparent;
    png_set_tRNS(png, info, nullptr, 0, &colour);
  }
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  return true;
}

// samples: per pixel, the channels in PNG order (grey; grey, alpha; R, G, B;
// R, G, B, A; or the palette index), each at most 2^bitDepth - 1.
inline Bytes Png(int width, int height, const std::vector<unsigned>& samples, const PngOptions& o,
                 const std::uint8_t* palette = nullptr) {
  int channels = 1;
  if (o.colorType == PNG_COLOR_TYPE_GRAY_ALPHA) channels = 2;
  if (o.colorType == PNG_COLOR_TYPE_RGB) channels = 3;
  if (o.colorType == PNG_COLOR_TYPE_RGB_ALPHA) channels = 4;
  const std::size_t rowBytes = (std::size_t(width) * channels * o.bitDepth + 7) / 8;
  std::vector<Bytes> packed(height, Bytes(rowBytes));
  for (int y = 0; y < height; ++y)
    for (int i = 0; i < width * channels; ++i) {
      const unsigned v = samples[std::size_t(y) * width * channels + i];
      if (o.bitDepth == 16) {
        packed[y][i * 2] = std::uint8_t(v >> 8);
        packed[y][i * 2 + 1] = std::uint8_t(v);
      } else {
        const std::size_t bit = std::size_t(i) * o.bitDepth;
        packed[y][bit / 8] |= std::uint8_t(v << (8 - o.bitDepth - bit % 8));
      }
    }
  std::vector<png_bytep> rows;
  for (Bytes& r : packed) rows.push_back(r.data());
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  Bytes out;
  const bool ok = PngEncode(png, info, out, width, height, o, palette, rows);
  png_destroy_write_struct(&png, &info);
  EXPECT_TRUE(ok) << "libpng refused to write the fixture";
  return out;
}

// ---------------------------------------------------------------- JPEG

// A baseline (or progressive) JPEG of a type 9 or type 24 picture.
inline Bytes Jpeg(const Picture& p, int quality = 95, bool progressive = false) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr err{};
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = JDIMENSION(p.width);
  cinfo.image_height = JDIMENSION(p.height);
  const bool grey = p.type == plat::kPixelGrey9;
  cinfo.input_components = grey ? 1 : 3;
  cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  // Full-resolution colour, so an 8 x 8 block of one colour stays that colour.
  cinfo.comp_info[0].h_samp_factor = cinfo.comp_info[0].v_samp_factor = 1;
  if (progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  Bytes row;
  while (cinfo.next_scanline < cinfo.image_height) {
    const std::uint8_t* src = p.At(0, int(cinfo.next_scanline));
    row.assign(src, src + std::size_t(p.width) * p.Bpp());
    JSAMPROW rowPointer = row.data();
    jpeg_write_scanlines(&cinfo, &rowPointer, 1);
  }
  jpeg_finish_compress(&cinfo);
  Bytes out(buffer, buffer + size);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  return out;
}

// ---------------------------------------------------------------- GIF

struct GifOptions {
  bool interlace = false;
  bool localTable = false;  // the colours in a local table instead of the global one
  int tableBits = 8;        // table of 2^tableBits entries
  int minCodeSize = 8;
  int left = 0;
  int top = 0;
  int screenWidth = -1;  // -1: the picture's size
  int screenHeight = -1;
  int background = 0;
  bool extension = true;  // a graphic control extension before the picture
  int subBlock = 255;     // data sub-block length
};

// Variable-length LZW codes as GIF packs them (least significant bit first).
class GifBitWriter {
 public:
  void Put(int code, int size) {
    bits |= std::uint32_t(code) << count;
    count += size;
    while (count >= 8) {
      out.push_back(std::uint8_t(bits));
      bits >>= 8;
      count -= 8;
    }
  }
  Bytes Finish() {
    if (count > 0) out.push_back(std::uint8_t(bits));
    return out;
  }

 private:
  Bytes out;
  std::uint32_t bits = 0;
  int count = 0;
};

inline Bytes GifLzw(const Bytes& indices, int minCodeSize) {
  const int clear = 1 << minCodeSize;
  GifBitWriter w;
  std::map<std::pair<int, int>, int> table;
  int size = minCodeSize + 1;
  int next = clear + 2;
  w.Put(clear, size);
  int s = indices[0];
  for (std::size_t i = 1; i < indices.size(); ++i) {
    const int c = indices[i];
    auto found = table.find({s, c});
    if (found != table.end()) {
      s = found->second;
      continue;
    }
    w.Put(s, size);
    if (next == 4096) {
      w.Put(clear, size);
      table.clear();
      size = minCodeSize + 1;
      next = clear + 2;
    } else {
      table[{s, c}] = next++;
      if (next > (1 << size) && size < 12) ++size;
    }
    s = c;
  }
  w.Put(s, size);
  w.Put(clear + 1, size);
  return w.Finish();
}

inline Bytes Gif(const Picture& p, const GifOptions& o = {}) {
  Bytes b;
  PutText(b, "GIF89a");
  Put16LE(b, o.screenWidth < 0 ? p.width : o.screenWidth);
  Put16LE(b, o.screenHeight < 0 ? p.height : o.screenHeight);
  const int tableFlags = 0x80 | (o.tableBits - 1);
  b.push_back(std::uint8_t(o.localTable ? 0 : tableFlags));
  b.push_back(std::uint8_t(o.background));
  b.push_back(0);
  auto table = [&] { b.insert(b.end(), p.palette, p.palette + (3 << o.tableBits)); };
  if (!o.localTable) table();
  if (o.extension) {
    const std::uint8_t gce[] = {0x21, 0xf9, 4, 0, 0, 0, 0, 0};
    b.insert(b.end(), gce, gce + sizeof gce);
  }
  b.push_back(0x2c);
  Put16LE(b, o.left);
  Put16LE(b, o.top);
  Put16LE(b, p.width);
  Put16LE(b, p.height);
  b.push_back(std::uint8_t((o.localTable ? tableFlags : 0) | (o.interlace ? 0x40 : 0)));
  if (o.localTable) table();
  b.push_back(std::uint8_t(o.minCodeSize));
  Bytes order;
  if (o.interlace) {
    const int start[4] = {0, 4, 2, 1};
    const int step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
      for (int y = start[pass]; y < p.height; y += step[pass])
        order.insert(order.end(), p.At(0, y), p.At(0, y) + p.width);
  } else {
    order = p.pixels;
  }
  const Bytes data = GifLzw(order, o.minCodeSize);
  for (std::size_t at = 0; at < data.size(); at += o.subBlock) {
    const std::size_t n = std::min<std::size_t>(o.subBlock, data.size() - at);
    b.push_back(std::uint8_t(n));
    b.insert(b.end(), data.begin() + at, data.begin() + at + n);
  }
  b.push_back(0);
  b.push_back(0x3b);
  return b;
}

// ---------------------------------------------------------------- PCX

// The PCX run-length scheme over one stream of bytes (runs of up to 63; a
// single byte with the top two bits set is written as a run of one).
inline Bytes PcxRle(const Bytes& raw) {
  Bytes out;
  for (std::size_t i = 0; i < raw.size();) {
    std::size_t n = 1;
    while (i + n < raw.size() && n < 63 && raw[i + n] == raw[i]) ++n;
    if (n > 1 || (raw[i] & 0xc0) == 0xc0) out.push_back(std::uint8_t(0xc0 | n));
    out.push_back(raw[i]);
    i += n;
  }
  return out;
}

// An 8-bit (type 8) or 24-bit planar (type 24) PCX; rows padded to even.
inline Bytes Pcx(const Picture& p, bool rle = true, bool withPalette = true) {
  const int planes = p.type == plat::kPixelBgr24 ? 3 : 1;
  const int bytesPerLine = (p.width + 1) & ~1;
  Bytes b;
  b.push_back(0x0a);
  b.push_back(5);
  b.push_back(rle ? 1 : 0);
  b.push_back(8);
  Put16LE(b, 0);
  Put16LE(b, 0);
  Put16LE(b, p.width - 1);
  Put16LE(b, p.height - 1);
  Put16LE(b, 72);
  Put16LE(b, 72);
  b.resize(65, 0);
  b.push_back(std::uint8_t(planes));
  Put16LE(b, bytesPerLine);
  Put16LE(b, 1);
  b.resize(128, 0);
  Bytes raw;
  for (int y = 0; y < p.height; ++y)
    for (int plane = 0; plane < planes; ++plane)
      for (int x = 0; x < bytesPerLine; ++x) {
        if (x >= p.width) {
          raw.push_back(0);
          continue;
        }
        raw.push_back(planes == 1 ? p.At(x, y)[0] : p.At(x, y)[2 - plane]);
      }
  if (rle) raw = PcxRle(raw);
  b.insert(b.end(), raw.begin(), raw.end());
  if (planes == 1 && withPalette) {
    b.push_back(0x0c);
    b.insert(b.end(), p.palette, p.palette + 768);
  }
  return b;
}

// ---------------------------------------------------------------- PNM

// P1 to P6 of a grey (9) or colour (24) picture; bitmaps take grey 0 as
// black and anything else as white. Samples are scaled to maxval.
inline Bytes Pnm(const Picture& p, int kind, unsigned maxval = 255, const std::string& comment = "") {
  Bytes b;
  PutText(b, "P" + std::to_string(kind) + "\n");
  if (!comment.empty()) PutText(b, "# " + comment + "\n");
  PutText(b, std::to_string(p.width) + " " + std::to_string(p.height) + "\n");
  const bool bitmap = kind == 1 || kind == 4;
  if (!bitmap) PutText(b, std::to_string(maxval) + "\n");
  const int channels = (kind == 3 || kind == 6) ? 3 : 1;
  for (int y = 0; y < p.height; ++y) {
    std::uint8_t bits = 0;
    for (int x = 0; x < p.width; ++x) {
      if (bitmap) {
        const int black = p.At(x, y)[0] == 0 ? 1 : 0;
        if (kind == 1) {
          PutText(b, black ? "1" : "0");
        } else {
          bits |= std::uint8_t(black << (7 - x % 8));
          if (x % 8 == 7 || x == p.width - 1) {
            b.push_back(bits);
            bits = 0;
          }
        }
        continue;
      }
      for (int c = 0; c < channels; ++c) {
        const int byte = channels == 3 ? 2 - c : 0;
        const unsigned v = (p.At(x, y)[byte] * maxval + 127) / 255;
        if (kind <= 3)
          PutText(b, std::to_string(v) + " ");
        else if (maxval > 255)
          Put16BE(b, v);
        else
          b.push_back(std::uint8_t(v));
      }
    }
    if (kind <= 3) PutText(b, "\n");
  }
  return b;
}

// ---------------------------------------------------------------- IFF

// ByteRun1 over one row: runs of two or more as repeats, the rest literal.
inline Bytes ByteRun1(const Bytes& row) {
  Bytes out;
  for (std::size_t i = 0; i < row.size();) {
    std::size_t run = 1;
    while (i + run < row.size() && run < 128 && row[i + run] == row[i]) ++run;
    if (run >= 2) {
      out.push_back(std::uint8_t(1 - int(run)));
      out.push_back(row[i]);
      i += run;
      continue;
    }
    std::size_t n = 1;
    while (i + n < row.size() && n < 128 && !(i + n + 1 < row.size() && row[i + n] == row[i + n + 1])) ++n;
    out.push_back(std::uint8_t(n - 1));
    out.insert(out.end(), row.begin() + i, row.begin() + i + n);
    i += n;
  }
  return out;
}

struct IffOptions {
  bool pbm = false;  // chunky PBM instead of ILBM bit planes
  int planes = 8;    // ILBM: 1 to 8 for type 8 pictures; 24 for type 24
  bool compress = true;
  bool mask = false;  // an interleaved mask plane after the colour planes
  int cmapEntries = 256;
};

inline void IffChunk(Bytes& b, const char* id, const Bytes& body) {
  PutText(b, id);
  Put32BE(b, std::uint32_t(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() & 1) b.push_back(0);
}

inline Bytes Iff(const Picture& p, const IffOptions& o = {}) {
  Bytes bmhd;
  Put16BE(bmhd, p.width);
  Put16BE(bmhd, p.height);
  Put32BE(bmhd, 0);
  bmhd.push_back(std::uint8_t(o.pbm ? 8 : o.planes));
  bmhd.push_back(o.mask ? 1 : 0);
  bmhd.push_back(o.compress ? 1 : 0);
  bmhd.push_back(0);
  Put16BE(bmhd, 0);
  bmhd.push_back(10);
  bmhd.push_back(11);
  Put16BE(bmhd, p.width);
  Put16BE(bmhd, p.height);

  Bytes body;
  const std::size_t planeBytes = std::size_t((p.width + 15) / 16) * 2;
  for (int y = 0; y < p.height; ++y) {
    Bytes row;
    if (o.pbm) {
      row.assign(p.At(0, y), p.At(0, y) + p.width);
      if (p.width & 1) row.push_back(0);
    } else {
      const int total = o.planes + (o.mask ? 1 : 0);
      row.assign(planeBytes * total, 0);
      for (int x = 0; x < p.width; ++x) {
        std::uint32_t v = p.At(x, y)[0];
        if (o.planes == 24)
          v = (std::uint32_t(p.At(x, y)[2])) | (std::uint32_t(p.At(x, y)[1]) << 8) |
              (std::uint32_t(p.At(x, y)[0]) << 16);
        for (int plane = 0; plane < total; ++plane) {
          const int bit = plane < o.planes ? int((v >> plane) & 1) : 1;
          row[plane * planeBytes + x / 8] |= std::uint8_t(bit << (7 - x % 8));
        }
      }
    }
    if (o.compress) row = ByteRun1(row);
    body.insert(body.end(), row.begin(), row.end());
  }

  Bytes form;
  PutText(form, o.pbm ? "PBM " : "ILBM");
  IffChunk(form, "BMHD", bmhd);
  if (o.cmapEntries > 0) IffChunk(form, "CMAP", Bytes(p.palette, p.palette + o.cmapEntries * 3));
  IffChunk(form, "BODY", body);
  Bytes b;
  PutText(b, "FORM");
  Put32BE(b, std::uint32_t(form.size()));
  b.insert(b.end(), form.begin(), form.end());
  return b;
}

// ---------------------------------------------------------------- CEL

// An Animator CEL of a type 8 picture; palette components are narrowed to
// 6 bits (so a picture made with 6-bit-exact colours comes back unchanged).
inline Bytes Cel(const Picture& p) {
  Bytes b;
  Put16LE(b, 0x9119);
  Put16LE(b, p.width);
  Put16LE(b, p.height);
  Put16LE(b, 0);
  Put16LE(b, 0);
  b.push_back(8);
  b.push_back(0);
  Put32LE(b, std::uint32_t(p.width * p.height));
  b.resize(32, 0);
  for (int i = 0; i < 768; ++i) b.push_back(std::uint8_t(p.palette[i] >> 2));
  b.insert(b.end(), p.pixels.begin(), p.pixels.end());
  return b;
}

// ---------------------------------------------------------------- Sun raster

// The Sun byte encoding: runs of three or more (and every 0x80) escaped.
inline Bytes SunRle(const Bytes& raw) {
  Bytes out;
  for (std::size_t i = 0; i < raw.size();) {
    std::size_t n = 1;
    while (i + n < raw.size() && n < 256 && raw[i + n] == raw[i]) ++n;
    if (raw[i] == 0x80 && n == 1) {
      out.insert(out.end(), {0x80, 0x00});
    } else if (n >= 3 || raw[i] == 0x80) {
      out.insert(out.end(), {0x80, std::uint8_t(n - 1), raw[i]});
    } else {
      out.push_back(raw[i]);
      n = 1;
    }
    i += n;
  }
  return out;
}

struct RasOptions {
  int depth = 8;  // 8 (type 8 or 9), 24 or 32 (type 24)
  bool rle = false;
  bool rgbOrder = false;  // raster type 3: colours as R, G, B
};

inline Bytes Ras(const Picture& p, const RasOptions& o = {}) {
  const std::size_t rowBytes = ((std::size_t(p.width) * o.depth + 15) / 16) * 2;
  Bytes raw;
  for (int y = 0; y < p.height; ++y) {
    Bytes row;
    for (int x = 0; x < p.width; ++x) {
      const std::uint8_t* px = p.At(x, y);
      if (o.depth == 8) {
        row.push_back(px[0]);
        continue;
      }
      if (o.depth == 32) row.push_back(0);
      if (o.rgbOrder) {
        row.insert(row.end(), {px[2], px[1], px[0]});
      } else {
        row.insert(row.end(), {px[0], px[1], px[2]});
      }
    }
    row.resize(rowBytes, 0);
    raw.insert(raw.end(), row.begin(), row.end());
  }
  const bool mapped = p.type == plat::kPixelPalette8;
  Bytes b;
  Put32BE(b, 0x59a66a95);
  Put32BE(b, std::uint32_t(p.width));
  Put32BE(b, std::uint32_t(p.height));
  Put32BE(b, std::uint32_t(o.depth));
  Put32BE(b, std::uint32_t(raw.size()));
  Put32BE(b, o.rle ? 2 : (o.rgbOrder ? 3 : 1));
  Put32BE(b, mapped ? 1 : 0);
  Put32BE(b, mapped ? 768 : 0);
  if (mapped)
    for (int c = 0; c < 3; ++c)
      for (int i = 0; i < 256; ++i) b.push_back(p.palette[i * 3 + c]);
  if (o.rle) raw = SunRle(raw);
  b.insert(b.end(), raw.begin(), raw.end());
  return b;
}

}  // namespace kitwrite
