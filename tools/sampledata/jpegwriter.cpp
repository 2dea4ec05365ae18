/*
 * Compresses R, G, B pixels to a JPEG in memory through libjpeg, row by row, then writes the bytes
 * out in one piece with WriteWholeFile.
 */
#include "tools/sampledata/jpegwriter.h"

#include <jpeglib.h>

#include <cstddef>  // jpeglib.h needs size_t and FILE first
#include <cstdio>
#include <cstdlib>

#include "tools/sampledata/tgawriter.h"

namespace sampledata {

bool WriteJpeg(const std::string& path, int width, int height, const std::vector<Rgb>& pixels) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // libjpeg allocates out and sets size only at finish; the buffer is then copied and released
  // with free.
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  // TRUE restricts the quantisation tables to baseline values.
  jpeg_set_quality(&cinfo, 85, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    // pixels are row-major and must hold width * height entries; row y starts at y * width.
    const std::size_t first = static_cast<std::size_t>(cinfo.next_scanline) * static_cast<std::size_t>(width);
    for (int x = 0; x < width; ++x) {
      const Rgb& p = pixels[first + static_cast<std::size_t>(x)];
      row[x * 3] = p.r, row[x * 3 + 1] = p.g, row[x * 3 + 2] = p.b;
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  // finish_compress must come before reading size and before destroy, which would otherwise leave
  // the buffer unfilled.
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  const std::vector<std::uint8_t> bytes(out, out + size);
  std::free(out);
  return WriteWholeFile(path, bytes);
}

}  // namespace sampledata
