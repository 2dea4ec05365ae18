#pragma once
// The kit image: a picture of one of the kit's pixel types (kitformats.h),
// with its own 768-byte palette for type 8. Pixel rows follow each other at
// the row pitch; images the kit allocates are packed (pitch = width x bytes
// per pixel). A texture may append smaller mip levels behind level 0, so the
// pixel count can exceed width x height: conversions cover every pixel of the
// count, while resize, crop and saving work on level 0.
//
// An image can also wrap memory it does not own (a locked display surface,
// whose pitch may be wider than a row); any operation that needs a new buffer
// gives the image its own storage.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/kit/kitformats.h"
#include "platform/kit/kitrect.h"

namespace plat {

// The image's error code; 0 is a usable picture.
enum class KitError : int {
  Ok = 0,
  Empty = 1,          // never created or loaded
  NoMemory = 2,       // the pixel buffer could not be allocated
  TooLarge = 3,       // dimensions beyond the kit's limits
  UnknownFormat = 4,  // no reader for the file's extension
  BadData = 5,        // truncated, corrupt or hostile file
  Unsupported = 6,    // a valid file in a variant the kit does not read
  BadArgument = 7,    // a pixel type or size the operation cannot take
};

// Limits on any image the kit creates: a side of at most 16384 pixels and
// at most 16M pixels in all, so no file can make the kit allocate more than
// 64 MB for its pixels.
inline constexpr int kKitMaxSide = 16384;
inline constexpr std::int64_t kKitMaxPixels = std::int64_t{1} << 24;

}  // namespace plat

class TKitImage {
 public:
  // An empty image: 0 x 0, pixel type 0, error code Empty.
  TKitImage();
  // A blank (all bytes zero) image of a pixel type; check IsOk.
  TKitImage(int width, int height, int pixelType);
  TKitImage(const TKitImage& other);
  TKitImage& operator=(const TKitImage& other);
  TKitImage(TKitImage&& other) noexcept;
  TKitImage& operator=(TKitImage&& other) noexcept;
  virtual ~TKitImage();

  // Scales level 0 to a new size (mip levels are dropped): palette types (8,
  // 11) take the nearest source pixel; every other type averages the source
  // pixels each new pixel covers when shrinking and interpolates bilinearly
  // when growing, channel by channel. False (image unchanged) for an empty
  // image or a size outside 1..kKitMaxSide.
  virtual bool Resize(int width, int height);

  // Makes a blank image (all bytes zero, palette zero). False, and the image
  // empty with the error code set, when the type or size is not allowed or
  // memory runs out.
  bool Create(int width, int height, int pixelType);
  // Wraps memory the image does not own; rows are pitch bytes apart.
  void Attach(std::uint8_t* memory, int width, int height, int pixelType, int pitch);
  // Back to an empty image (error code Empty).
  void Clear();

  bool IsOk() const { return errorCode == 0; }
  plat::KitError ErrorCode() const { return static_cast<plat::KitError>(errorCode); }
  void SetError(plat::KitError code) { errorCode = static_cast<int>(code); }

  int Width() const { return width; }
  int Height() const { return height; }
  int PixelCount() const { return pixelCount; }
  int BytesPerPixel() const { return bytesPerPixel; }
  int PixelType() const { return pixelType; }
  int Pitch() const { return pitch; }
  // Bytes of all pixels (pixel count x bytes per pixel) of a packed image.
  std::size_t PixelBytes() const;
  std::uint8_t* Pixels() { return pixels; }
  const std::uint8_t* Pixels() const { return pixels; }
  std::uint8_t* Row(int y) { return pixels + static_cast<std::ptrdiff_t>(y) * pitch; }
  const std::uint8_t* Row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * pitch; }
  // The first byte of pixel (x, y) of level 0; null outside the picture.
  std::uint8_t* PixelAt(int x, int y);
  const std::uint8_t* PixelAt(int x, int y) const;

  // 256 entries of R, G, B. Meaningful for type 8; type 11 images keep a copy
  // of the shared palette taken when they were converted.
  std::uint8_t* Palette() { return palette; }
  const std::uint8_t* Palette() const { return palette; }
  bool HasPalette() const { return pixelType == plat::kPixelPalette8; }

  // Replaces the pixels with a packed buffer of pixelCount pixels of the
  // current type (level 0 followed by mip levels). False when the buffer's
  // size does not match or pixelCount is below width x height.
  bool SetPixelBuffer(std::vector<std::uint8_t>&& buffer, int pixelCount);

  // Converts every pixel (mip levels too) to another type; see kitconvert.h
  // for the rules. False, image unchanged, when the type is unknown, the
  // image is empty, or type 11 is asked for while no shared palette exists.
  bool Convert(int pixelType);

  // Relabels the pixels as another type of the same bytes per pixel without
  // touching them (an 8-bit picture whose indices already suit the shared
  // palette becomes type 11 this way). False, nothing changed, for an empty
  // image or a type of another size.
  bool SetPixelType(int pixelType);

  // A new image of the rectangle (right and bottom exclusive) out of level 0.
  // Parts of the rectangle outside the picture, such as columns left of a
  // negative left edge, are zero bytes. A type 8 crop keeps the palette. An
  // empty or oversized rectangle gives an image that is not ok.
  TKitImage Crop(const TKitRect& rect) const;

  // Reads a picture from bytes, picking the reader by the extension of the
  // name ("bmp", ".tga", "Data\\Pal.bmp" all work, any letter case): bmp,
  // tga, png, jpg/jpeg, gif, pcx, ppm/pgm/pbm/pnm, iff/lbm, cel, ras (see
  // kitreaders.h). On failure the image is empty, IsOk is false and the
  // error code tells why (UnknownFormat, TooLarge, NoMemory or BadData).
  bool LoadFromMemory(const std::uint8_t* data, std::size_t size, const char* name);

  // The picture as a Windows BMP file: types 8, 9 and 11 as 8 bits with a
  // palette (9 with a grey ramp, 11 with the shared palette), type 32 as 32
  // bits keeping alpha, every other type as 24 bits. Level 0 only.
  bool EncodeBmp(std::vector<std::uint8_t>& out) const;
  // EncodeBmp written to a file through the file layer (replacing it whole).
  bool SaveBmp(const std::string& path) const;

 private:
  void CopyFrom(const TKitImage& other);
  void MoveFrom(TKitImage& other) noexcept;

  int errorCode;
  int width = 0;
  int height = 0;
  int pixelCount = 0;
  int bytesPerPixel = 0;
  int pixelType = 0;
  std::uint8_t* pixels = nullptr;
  std::uint8_t palette[768] = {};
  int pitch = 0;
  // Owned pixels; empty while the image wraps outside memory.
  std::vector<std::uint8_t> storage;
};
