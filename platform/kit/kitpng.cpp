// PNG through libpng, from memory. libpng reports errors by longjmp; the
// jump lands in DecodePng, whose frame holds nothing that needs destroying,
// and the caller owns every buffer, so a broken file only fails the load.

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include "platform/kit/kitimage.h"
#include "platform/kit/kitreaders.h"

namespace plat {
namespace {

// A deflate stream inflates by at most about 1032 times; a file that claims
// more image data than that is refused before anything is allocated.
constexpr std::uint64_t kMaxInflateRatio = 1032;
// Largest ancillary chunk libpng may buffer (text, profiles and the like).
constexpr png_alloc_size_t kMaxChunkBytes = 8u << 20;

struct PngSource {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t position;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t n) {
  auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
  if (n > src->size - src->position) png_error(png, "truncated");
  std::memcpy(out, src->data + src->position, n);
  src->position += n;
}

[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

// Sets the transforms that bring the file to one of the kit's layouts and
// returns that pixel type (0 when the file cannot be taken).
int ChooseLayout(png_structp png, png_infop info) {
  const int colorType = png_get_color_type(png, info);
  const int bitDepth = png_get_bit_depth(png, info);
  const bool transparent = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (bitDepth == 16) png_set_scale_16(png);
  if (bitDepth < 8) png_set_packing(png);
  png_set_interlace_handling(png);

  switch (colorType) {
    case PNG_COLOR_TYPE_PALETTE:
      // A palette with transparency becomes true colour with alpha, since
      // the kit's palette has no alpha channel.
      if (!transparent) return kPixelPalette8;
      png_set_palette_to_rgb(png);
      png_set_tRNS_to_alpha(png);
      png_set_bgr(png);
      return kPixelBgra32;
    case PNG_COLOR_TYPE_GRAY:
      if (bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
      if (!transparent) return kPixelGrey9;
      png_set_tRNS_to_alpha(png);
      png_set_gray_to_rgb(png);
      return kPixelBgra32;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      png_set_gray_to_rgb(png);
      return kPixelBgra32;
    case PNG_COLOR_TYPE_RGB:
      png_set_bgr(png);
      if (!transparent) return kPixelBgr24;
      png_set_tRNS_to_alpha(png);
      return kPixelBgra32;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      png_set_bgr(png);
      return kPixelBgra32;
    default:
      return 0;
  }
}

// Everything between setjmp and the end lives in libpng's structures, in
// `out` or in `rows`, all owned outside this frame.
bool DecodePng(png_structp png, png_infop info, PngSource& src, TKitImage& out,
               std::vector<png_bytep>& rows) {
  if (setjmp(png_jmpbuf(png))) return false;

  png_set_read_fn(png, &src, ReadFromMemory);
#ifdef PELLMOOR_FUZZING
  // Checksums would refuse almost every mutated file before it reaches the
  // code under test.
  png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
  png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
#endif
  png_set_user_limits(png, kKitMaxSide, kKitMaxSide);
  png_set_chunk_malloc_max(png, kMaxChunkBytes);
  png_read_info(png, info);

  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const std::uint64_t rawRow = png_get_rowbytes(png, info) + 1;
  if (std::uint64_t(height) * rawRow > std::uint64_t(src.size) * kMaxInflateRatio) return false;

  const int type = ChooseLayout(png, info);
  if (type == 0) return false;
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != std::size_t(width) * KitBytesPerPixel(type)) return false;
  if (!out.Create(int(width), int(height), type)) return false;

  if (type == kPixelPalette8) {
    png_colorp entries = nullptr;
    int count = 0;
    if (!png_get_PLTE(png, info, &entries, &count)) return false;
    std::uint8_t* palette = out.Palette();
    for (int i = 0; i < count && i < 256; ++i) {
      palette[i * 3] = entries[i].red;
      palette[i * 3 + 1] = entries[i].green;
      palette[i * 3 + 2] = entries[i].blue;
    }
  }

  rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = out.Row(int(y));
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  return true;
}

}  // namespace

bool ReadPng(const std::uint8_t* data, std::size_t size, TKitImage& out) {
  if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  PngSource src{data, size, 0};
  std::vector<png_bytep> rows;
  const bool ok = DecodePng(png, info, src, out, rows);
  png_destroy_read_struct(&png, &info, nullptr);
  return ok;
}

}  // namespace plat
