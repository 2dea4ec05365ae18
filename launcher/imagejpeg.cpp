/*
 * Reads a JPEG into the image as an 8-bit palette picture, and writes the picture back as an RGB
 * JPEG, both through libjpeg using memory buffers. The whole file is read or written in one step.
 * Library errors and the progress bounds longjmp back into DecodeJpeg or EncodeJpeg, which return
 * false, and Read and Write then destroy the libjpeg object themselves.
 */
#include "launcher/imagejpeg.h"

#include <csetjmp>
#include <cstdlib>
#include <vector>

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jerror.h>
#include <jpeglib.h>
// clang-format on

#include "launcher/imagefilebytes.h"

namespace {

// Handed to libjpeg as max_memory_to_use, which bounds the decoder's working memory at 256 MiB.
constexpr long kMaxDecoderMemory = 256L << 20;
// A progressive file may hold any number of scans, each walking the whole
// picture: a small file of many scans would keep the launcher busy for
// minutes, so scans times pixels are bounded as well.
constexpr int kMaxScans = 1000;
constexpr std::uint64_t kMaxScanPixels = 100 * std::uint64_t(kMaxDibPixels);

// Base must stay the first member, because the handlers cast cinfo->err, which points at Base,
// back to the whole struct to reach Jump.
struct TJpegErrors {
  jpeg_error_mgr Base;
  std::jmp_buf Jump;
};

// libjpeg's own error exit ends the process; ours returns to the reader or
// writer, which cleans up and gives false. Nothing is shown.
[[noreturn]] void OnError(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<TJpegErrors*>(cinfo->err)->Jump, 1);
}

void OnMessage(j_common_ptr, int) {}

void OnProgress(j_common_ptr cinfo) {
  if (!cinfo->is_decompressor) return;
  auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
  const std::uint64_t pixels = std::uint64_t(dinfo->image_width) * dinfo->image_height;
  // Either bound ends the read through OnError. For a picture of kMaxDibPixels pixels, scan 101
  // passes kMaxScanPixels.
  if (dinfo->input_scan_number > kMaxScans ||
      std::uint64_t(dinfo->input_scan_number) * pixels > kMaxScanPixels)
    OnError(cinfo);
}

void SetUpErrors(TJpegErrors& errors, jpeg_progress_mgr& progress) {
  jpeg_std_error(&errors.Base);
  errors.Base.error_exit = OnError;
  errors.Base.emit_message = OnMessage;
  // The monitor runs only where cinfo.progress is set, which DecodeJpeg does and EncodeJpeg does
  // not.
  progress.progress_monitor = OnProgress;
}

// The frame libjpeg may jump back into holds nothing to destroy: every
// object that needs cleaning up belongs to the caller.
bool DecodeJpeg(jpeg_decompress_struct& cinfo, TJpegErrors& errors, jpeg_progress_mgr& progress,
                const std::vector<std::uint8_t>& data, CImageImpl& image) {
  if (setjmp(errors.Jump)) return false;
  jpeg_create_decompress(&cinfo);
  cinfo.progress = &progress;
  cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
  jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) return false;
  if (std::int64_t(cinfo.image_width) * cinfo.image_height > kMaxDibPixels) return false;
  const bool grey = cinfo.jpeg_color_space == JCS_GRAYSCALE;
  if (!grey) {
    // Colour is quantized to at most 128 colours, so that each output pixel is one palette index
    // of one byte.
    cinfo.quantize_colors = TRUE;
    cinfo.desired_number_of_colors = 128;
  }
  jpeg_start_decompress(&cinfo);
  // One output component gives 8 bits, and any other depth is refused. With type -1 the picture
  // starts as grey, and SetPalette below marks it as a palette picture.
  if (image.Create(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height),
                   cinfo.output_components * 8, -1) == 0 ||
      image.BitsPerPixel() != 8)
    return false;

  std::uint8_t r[256], g[256], b[256];
  int colours = 256;
  if (grey) {
    for (int i = 0; i < 256; ++i) r[i] = g[i] = b[i] = static_cast<std::uint8_t>(i);
  } else {
    // The quantizer may use fewer than the 128 colours asked for, and only that many palette
    // entries are set.
    colours = cinfo.actual_number_of_colors;
    for (int i = 0; i < colours; ++i) {
      r[i] = cinfo.colormap[0][i];
      g[i] = cinfo.colormap[1][i];
      b[i] = cinfo.colormap[2][i];
    }
  }
  image.SetPalette(colours, r, g, b);

  while (cinfo.output_scanline < cinfo.output_height) {
    // libjpeg delivers lines from the top, but the DIB stores them from the bottom, so scanline 0
    // goes to row output_height - 1.
    JSAMPROW row = image.Bits() + static_cast<std::size_t>(cinfo.output_height - 1 - cinfo.output_scanline) *
                                      static_cast<std::size_t>(image.RowBytes());
    if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) return false;
  }
  jpeg_finish_decompress(&cinfo);
  return true;
}

bool EncodeJpeg(jpeg_compress_struct& cinfo, TJpegErrors& errors, unsigned char*& out, unsigned long& outSize,
                const CImageImpl& image, int quality, std::uint8_t* row) {
  if (setjmp(errors.Jump)) return false;
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &out, &outSize);
  cinfo.image_width = static_cast<JDIMENSION>(image.Width());
  cinfo.image_height = static_cast<JDIMENSION>(image.Height());
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // The same flip applies when writing. PixelColour gives RGB at any depth, so every picture is
    // written with three components.
    const int y = image.Height() - 1 - static_cast<int>(cinfo.next_scanline);
    for (int x = 0; x < image.Width(); ++x)
      image.PixelColour(x, y, &row[3 * x], &row[3 * x + 1], &row[3 * x + 2]);
    JSAMPROW rows[1] = {row};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  return true;
}

}  // namespace

bool CImageJPEG::Read(const std::string& path) {
  std::vector<std::uint8_t> data;
  if (!ReadImageFileBytes(TakePath(path), data)) return false;
  jpeg_decompress_struct cinfo{};
  TJpegErrors errors{};
  jpeg_progress_mgr progress{};
  SetUpErrors(errors, progress);
  // The error manager must be in place before jpeg_create_decompress, which DecodeJpeg calls.
  cinfo.err = &errors.Base;
  const bool ok = DecodeJpeg(cinfo, errors, progress, data, *this);
  jpeg_destroy_decompress(&cinfo);
  return ok;
}

bool CImageJPEG::Write(const std::string& path) {
  const std::string& target = TakePath(path);
  if (!BitsPtr) return false;
  jpeg_compress_struct cinfo{};
  TJpegErrors errors{};
  jpeg_progress_mgr progress{};
  SetUpErrors(errors, progress);
  cinfo.err = &errors.Base;
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  std::vector<std::uint8_t> row(static_cast<std::size_t>(WidthValue) * 3);
  // libjpeg allocates out while compressing, and it is freed below whether or not the file write
  // succeeds.
  const bool ok = EncodeJpeg(cinfo, errors, out, outSize, *this, Quality, row.data());
  jpeg_destroy_compress(&cinfo);
  const bool written = ok && WriteImageFileBytes(target, out, outSize);
  std::free(out);
  return written;
}
