// JPEG through libjpeg, from memory. libjpeg's own error exit ends the
// process, so ours jumps back to DecodeJpeg instead; that frame holds nothing
// that needs destroying, and the caller owns the libjpeg state and `out`.

#include <csetjmp>

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jerror.h>
#include <jpeglib.h>
// clang-format on

#include "platform/kit/kitimage.h"
#include "platform/kit/kitreaders.h"

namespace plat {
namespace {

// Working memory libjpeg may take for one picture (progressive files keep
// every coefficient of the picture).
constexpr long kMaxDecoderMemory = 256L << 20;
// A progressive file may hold any number of scans; real ones have a dozen.
// Each scan walks the whole picture, and one can take only a few bytes, so
// a small file of many scans over a large picture would keep the decoder
// busy for seconds: the scans times the pixels are capped as well, at about
// a hundred scans of the largest picture.
constexpr int kMaxScans = 1000;
constexpr std::uint64_t kMaxScanPixels = 100 * std::uint64_t(kKitMaxPixels);

struct JpegErrors {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

[[noreturn]] void OnError(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1);
}

// Warnings are silent, except that a file or a scan that ends before its
// picture does is refused rather than shown with a grey remainder.
void OnMessage(j_common_ptr cinfo, int level) {
  const int code = cinfo->err->msg_code;
  if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)) OnError(cinfo);
}

void OnProgress(j_common_ptr cinfo) {
  auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
  const std::uint64_t pixels = std::uint64_t(dinfo->image_width) * dinfo->image_height;
  if (dinfo->input_scan_number > kMaxScans || std::uint64_t(dinfo->input_scan_number) * pixels > kMaxScanPixels)
    OnError(cinfo);
}

bool DecodeJpeg(jpeg_decompress_struct& cinfo, JpegErrors& errors, jpeg_progress_mgr& progress,
                const std::uint8_t* data, std::size_t size, TKitImage& out) {
  if (setjmp(errors.jump)) return false;

  // Creating the decoder clears every field but the error manager.
  jpeg_create_decompress(&cinfo);
  cinfo.progress = &progress;
  cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) return false;
  if (cinfo.image_width == 0 || cinfo.image_height == 0 || cinfo.image_width > JDIMENSION(kKitMaxSide) ||
      cinfo.image_height > JDIMENSION(kKitMaxSide) ||
      std::int64_t(cinfo.image_width) * cinfo.image_height > kKitMaxPixels)
    return false;

  int type = 0;
  switch (cinfo.jpeg_color_space) {
    case JCS_GRAYSCALE:
      cinfo.out_color_space = JCS_GRAYSCALE;
      type = kPixelGrey9;
      break;
    case JCS_YCbCr:
    case JCS_RGB:
      cinfo.out_color_space = JCS_EXT_BGR;
      type = kPixelBgr24;
      break;
    default:  // CMYK and YCCK have no place among the kit's types
      return false;
  }

  jpeg_start_decompress(&cinfo);
  if (cinfo.output_width != cinfo.image_width || cinfo.output_height != cinfo.image_height ||
      cinfo.output_components != KitBytesPerPixel(type))
    return false;
  if (!out.Create(int(cinfo.output_width), int(cinfo.output_height), type)) return false;
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = out.Row(int(cinfo.output_scanline));
    if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) return false;
  }
  jpeg_finish_decompress(&cinfo);
  return true;
}

}  // namespace

bool ReadJpg(const std::uint8_t* data, std::size_t size, TKitImage& out) {
  if (!data || size < 4) return false;
  jpeg_decompress_struct cinfo{};
  JpegErrors errors{};
  cinfo.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnError;
  errors.base.emit_message = OnMessage;
  jpeg_progress_mgr progress{};
  progress.progress_monitor = OnProgress;
  const bool ok = DecodeJpeg(cinfo, errors, progress, data, size, out);
  jpeg_destroy_decompress(&cinfo);
  return ok;
}

}  // namespace plat
