/*
 * Reads a PNG into the image and writes the image back as a PNG through libpng. Reading loads the
 * whole file and feeds it through ReadBytes, while writing streams through WriteBytes into an
 * output file. DecodePng bounds the size, strips 16-bit channels, blends alpha onto a fixed
 * background and swaps colour to blue, green, red. It then fills the palette from PLTE or from
 * grey levels and flips rows into bottom-up DIB order. EncodePng does the reverse from the block's
 * bits and palette, and any libpng error longjmps back so the function returns false.
 */
#include "launcher/imagepng.h"

#include <png.h>

#include <vector>

#include "launcher/imagefilebytes.h"
#include "platform/files.h"

namespace {

constexpr std::uint32_t kMaxSide = 16384;

// At counts the bytes already handed to libpng, and it never passes Data's size because ReadBytes
// checks before copying.
struct TPngSource {
  const std::vector<std::uint8_t>* Data;
  std::size_t At;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t n) {
  auto* source = static_cast<TPngSource*>(png_get_io_ptr(png));
  // Comparing with the bytes left avoids overflow in At + n. A short file raises a libpng error,
  // which ends the read.
  if (n > source->Data->size() - source->At) png_error(png, "file ends early");
  std::copy_n(source->Data->data() + source->At, n, out);
  source->At += n;
}

// A failed write raises a libpng error, so the encode stops at once.
void WriteBytes(png_structp png, png_bytep data, png_size_t n) {
  if (!static_cast<plat::OutputFile*>(png_get_io_ptr(png))->Write(data, n)) png_error(png, "write failed");
}

void FlushNothing(png_structp) {}

// Errors end the read or write with false; nothing is printed.
[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

// libpng returns here on any error; the frame holds nothing that needs
// destroying, the caller owns the libpng structures.
bool DecodePng(png_structp png, png_infop info, TPngSource& source, CImageImpl& image,
               std::vector<png_bytep>& rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, &source, ReadBytes);
#ifdef PELLMOOR_FUZZING
  // Checksums would refuse almost every mutated file before it reaches the
  // code under test.
  png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
#ifdef PNG_IGNORE_ADLER32
  png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
#endif
#endif
  png_set_user_limits(png, kMaxSide, kMaxSide);
  png_read_info(png, info);
  // Width and height are each capped by libpng, and their product is checked against kMaxDibPixels
  // before any transform is set.
  if (std::int64_t{png_get_image_width(png, info)} * png_get_image_height(png, info) > kMaxDibPixels)
    return false;

  png_color_16 background{};
  background.index = 0;
  background.red = 31;
  background.green = 127;
  background.blue = 255;
  background.gray = 0;
  // Alpha and transparency are blended onto this background. Any alpha that remains is refused
  // after the info update.
  png_set_background(png, &background, PNG_BACKGROUND_GAMMA_SCREEN, 0, 1.0);
  png_set_strip_16(png);
  // Colour that is not palette is swapped to blue, green, red, the DIB's byte order.
  if ((png_get_color_type(png, info) & PNG_COLOR_MASK_PALETTE) == 0 &&
      (png_get_color_type(png, info) & PNG_COLOR_MASK_COLOR) != 0)
    png_set_bgr(png);
  // Lets png_read_image run every interlace pass and hand back whole rows.
  png_set_interlace_handling(png);
  png_read_update_info(png, info);

  // Bits per pixel after the transforms: 8-bit RGB gives 24, 8-bit grey gives 8 and a 4-bit
  // palette gives 4.
  const int depth = png_get_bit_depth(png, info) * png_get_channels(png, info);
  const int type = png_get_color_type(png, info);
  if (depth > 24 || (type & PNG_COLOR_MASK_ALPHA)) return false;
  const int width = static_cast<int>(png_get_image_width(png, info));
  const int height = static_cast<int>(png_get_image_height(png, info));
  // The low two bits of the PNG colour type match kColourGrey, kColourTrue and kColourPalette, so
  // they go straight to Create.
  if (image.Create(width, height, depth, type & 3) == 0) return false;
  // libpng writes full rows into the block, so a row longer than the DIB row is refused.
  if (png_get_rowbytes(png, info) > static_cast<png_size_t>(image.RowBytes())) return false;

  png_colorp palette = nullptr;
  int colours = 0;
  if (png_get_PLTE(png, info, &palette, &colours) == PNG_INFO_PLTE && colours > 0 && colours <= 256) {
    std::vector<std::uint8_t> rgb;
    for (int i = 0; i < colours; ++i)
      rgb.insert(rgb.end(), {palette[i].red, palette[i].green, palette[i].blue});
    image.SetPaletteRGB(colours, rgb.data());
  } else if (type == PNG_COLOR_TYPE_GRAY && depth <= 8) {
    // Grey levels would otherwise be drawn through the default colour table.
    const int levels = 1 << depth;
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(levels));
    // Levels are spread evenly from 0 to 255: depth 2 gives 0, 85, 170 and 255.
    for (int i = 0; i < levels; ++i)
      grey[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 255 / (levels - 1));
    image.SetPalette(levels, grey.data(), nullptr, nullptr);
  }

  // PNG row y, counted from the top, goes to DIB row height - 1 - y.
  rows.resize(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    rows[static_cast<std::size_t>(y)] =
        image.Bits() + static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(image.RowBytes());
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  return true;
}

bool EncodePng(png_structp png, png_infop info, plat::OutputFile& file, const CImageImpl& image,
               std::vector<png_color>& palette, std::vector<png_bytep>& rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &file, WriteBytes, FlushNothing);
  const int bits = image.BitsPerPixel();
  // Pictures of up to 8 bits are one channel, either palette or grey, and deeper ones are three
  // channels: 24 bits gives depth 8 and 4 bits gives depth 4.
  const int channels = bits < 9 ? 1 : 3;
  const int depth = bits / channels;
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.Width()), static_cast<png_uint_32>(image.Height()),
               depth, image.ColourType(), PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if ((image.ColourType() & PNG_COLOR_MASK_PALETTE) && image.Palette()) {
    // A palette may not hold more entries than the depth can index.
    const std::size_t count = depth >= 8 ? 256 : std::size_t{1} << depth;
    // At depth 4 the palette has 16 entries. Entries the image lacks are written black, and
    // entries beyond count are dropped.
    palette.assign(count, png_color{0, 0, 0});
    for (std::size_t i = 0; i < count && i < image.Palette()->Entries.size(); ++i)
      palette[i] = {image.Palette()->Entries[i].Red, image.Palette()->Entries[i].Green,
                    image.Palette()->Entries[i].Blue};
    png_set_PLTE(png, info, palette.data(), static_cast<int>(count));
  }
  png_write_info(png, info);
  // The rows hold blue, green, red, so libpng swaps them back to RGB.
  if (channels == 3) png_set_bgr(png);
  const int height = image.Height();
  rows.resize(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(
        image.Bits() + static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(image.RowBytes()));
  png_write_image(png, rows.data());
  png_write_end(png, info);
  return true;
}

}  // namespace

bool CImagePNG::Read(const std::string& path) {
  std::vector<std::uint8_t> data;
  if (!ReadImageFileBytes(TakePath(path), data)) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  TPngSource source{&data, 0};
  std::vector<png_bytep> rows;
  const bool ok = DecodePng(png, info, source, *this, rows);
  png_destroy_read_struct(&png, &info, nullptr);
  return ok;
}

bool CImagePNG::Write(const std::string& path) {
  const std::string& target = TakePath(path);
  if (!BitsPtr) return false;
  plat::OutputFile file(target, plat::OutputMode::Truncate);
  if (!file.IsOpen()) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::vector<png_color> palette;
  std::vector<png_bytep> rows;
  const bool ok = EncodePng(png, info, file, *this, palette, rows);
  png_destroy_write_struct(&png, &info);
  // Close runs even after a failed encode, and both must succeed for true.
  return file.Close() && ok;
}
