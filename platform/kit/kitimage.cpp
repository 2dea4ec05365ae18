/*
 * Manages the kit image's buffer. Clear resets it to empty, Create allocates a zeroed packed
 * buffer in storage, and Attach points pixels at outside memory with its own pitch. A copy always
 * gets its own packed buffer. A move takes the source's storage and keeps pointing at attached
 * memory when the source did not own its pixels. errorCode is 0 only for a usable picture.
 */
#include "platform/kit/kitimage.h"

#include <algorithm>
#include <cstring>
#include <new>

using plat::KitError;

// Every constructor starts with error code Empty. Create, CopyFrom or MoveFrom then set the final
// state.
TKitImage::TKitImage() : errorCode(static_cast<int>(KitError::Empty)) {}

TKitImage::TKitImage(int w, int h, int type) : errorCode(static_cast<int>(KitError::Empty)) {
  Create(w, h, type);
}

TKitImage::TKitImage(const TKitImage& other) : errorCode(static_cast<int>(KitError::Empty)) {
  CopyFrom(other);
}

TKitImage& TKitImage::operator=(const TKitImage& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

TKitImage::TKitImage(TKitImage&& other) noexcept : errorCode(static_cast<int>(KitError::Empty)) {
  MoveFrom(other);
}

TKitImage& TKitImage::operator=(TKitImage&& other) noexcept {
  if (this != &other) MoveFrom(other);
  return *this;
}

TKitImage::~TKitImage() = default;

void TKitImage::Clear() {
  storage.clear();
  // Releases the memory itself, not just the size.
  storage.shrink_to_fit();
  pixels = nullptr;
  width = height = pixelCount = bytesPerPixel = pixelType = pitch = 0;
  std::memset(palette, 0, sizeof palette);
  errorCode = static_cast<int>(KitError::Empty);
}

bool TKitImage::Create(int w, int h, int type) {
  // Clearing first means a failure below leaves the image empty with only the error code set.
  Clear();
  if (!plat::IsKitPixelType(type) || w < 1 || h < 1) {
    SetError(KitError::BadArgument);
    return false;
  }
  // The product is taken in 64 bits. For example, 16384 x 16384 = 268435456, which is above 2^24
  // and so TooLarge; an int product near the limit could overflow.
  if (w > plat::kKitMaxSide || h > plat::kKitMaxSide || std::int64_t{w} * h > plat::kKitMaxPixels) {
    SetError(KitError::TooLarge);
    return false;
  }
  int bpp = plat::KitBytesPerPixel(type);
  try {
    storage.assign(static_cast<std::size_t>(w) * h * bpp, 0);
  } catch (const std::bad_alloc&) {
    SetError(KitError::NoMemory);
    return false;
  }
  pixels = storage.data();
  width = w;
  height = h;
  // Fits in int, since Create allows at most 2^24 pixels.
  pixelCount = w * h;
  bytesPerPixel = bpp;
  pixelType = type;
  pitch = w * bpp;
  errorCode = 0;
  return true;
}

void TKitImage::Attach(std::uint8_t* memory, int w, int h, int type, int rowPitch) {
  Clear();
  int bpp = plat::KitBytesPerPixel(type);
  // A pitch wider than a row is allowed. An unknown type shows up as bytes per pixel 0. Attach
  // checks no size limits.
  if (memory == nullptr || bpp == 0 || w < 1 || h < 1 || rowPitch < w * bpp) {
    SetError(KitError::BadArgument);
    return;
  }
  pixels = memory;
  width = w;
  height = h;
  pixelCount = w * h;
  bytesPerPixel = bpp;
  pixelType = type;
  pitch = rowPitch;
  errorCode = 0;
}

std::size_t TKitImage::PixelBytes() const {
  // Counts packed bytes only, so for an attached image with a wider pitch the padding is not
  // included.
  return static_cast<std::size_t>(pixelCount) * static_cast<std::size_t>(bytesPerPixel);
}

std::uint8_t* TKitImage::PixelAt(int x, int y) {
  if (pixels == nullptr || x < 0 || y < 0 || x >= width || y >= height) return nullptr;
  return Row(y) + static_cast<std::ptrdiff_t>(x) * bytesPerPixel;
}

const std::uint8_t* TKitImage::PixelAt(int x, int y) const {
  if (pixels == nullptr || x < 0 || y < 0 || x >= width || y >= height) return nullptr;
  return Row(y) + static_cast<std::ptrdiff_t>(x) * bytesPerPixel;
}

void TKitImage::CopyFrom(const TKitImage& other) {
  // An empty source passes on only its error code.
  if (other.pixels == nullptr) {
    Clear();
    errorCode = other.errorCode;
    return;
  }
  std::vector<std::uint8_t> copy;
  std::size_t rowBytes = static_cast<std::size_t>(other.width) * other.bytesPerPixel;
  try {
    // The copy is always packed. Rows are read through the source's pitch, so a wrapped source
    // becomes an owned image with pitch equal to its row bytes.
    copy.resize(other.PixelBytes());
  } catch (const std::bad_alloc&) {
    Clear();
    SetError(KitError::NoMemory);
    return;
  }
  for (int y = 0; y < other.height; ++y) {
    std::memcpy(copy.data() + rowBytes * y, other.Row(y), rowBytes);
  }
  // Mip levels only ever follow level 0 in packed buffers of the kit's own.
  std::size_t level0 = rowBytes * other.height;
  if (copy.size() > level0) {
    std::memcpy(copy.data() + level0, other.pixels + level0, copy.size() - level0);
  }
  storage = std::move(copy);
  pixels = storage.data();
  width = other.width;
  height = other.height;
  pixelCount = other.pixelCount;
  bytesPerPixel = other.bytesPerPixel;
  pixelType = other.pixelType;
  pitch = static_cast<int>(rowBytes);
  std::memcpy(palette, other.palette, sizeof palette);
  errorCode = other.errorCode;
}

void TKitImage::MoveFrom(TKitImage& other) noexcept {
  // Ownership is decided before storage moves. Attached memory keeps its pointer, while owned
  // pixels follow the moved vector.
  bool owned = other.pixels != nullptr && other.pixels == other.storage.data();
  storage = std::move(other.storage);
  pixels = owned ? storage.data() : other.pixels;
  width = other.width;
  height = other.height;
  pixelCount = other.pixelCount;
  bytesPerPixel = other.bytesPerPixel;
  pixelType = other.pixelType;
  pitch = other.pitch;
  std::memcpy(palette, other.palette, sizeof palette);
  errorCode = other.errorCode;
  other.storage.clear();
  other.Clear();
}

bool TKitImage::SetPixelBuffer(std::vector<std::uint8_t>&& buffer, int count) {
  // The buffer must hold exactly count pixels, and count must cover level 0. For example, 4 x 4
  // with 4 bytes per pixel and count 21 (16 + 4 + 1) needs 84 bytes. The pitch becomes packed, so
  // an attached image ends up owning its pixels.
  if (pixels == nullptr || count < width * height ||
      buffer.size() != static_cast<std::size_t>(count) * bytesPerPixel) {
    return false;
  }
  storage = std::move(buffer);
  pixels = storage.data();
  pixelCount = count;
  pitch = width * bytesPerPixel;
  return true;
}

bool TKitImage::SetPixelType(int type) {
  if (pixels == nullptr || !plat::IsKitPixelType(type) || plat::KitBytesPerPixel(type) != bytesPerPixel) {
    return false;
  }
  pixelType = type;
  return true;
}

TKitImage TKitImage::Crop(const TKitRect& rect) const {
  TKitImage out;
  if (pixels == nullptr) return out;
  // Computed in 64 bits so extreme edges, such as left INT_MIN, cannot overflow.
  std::int64_t w = std::int64_t{rect.right} - rect.left;
  std::int64_t h = std::int64_t{rect.bottom} - rect.top;
  if (w < 1 || h < 1) {
    out.SetError(KitError::BadArgument);
    return out;
  }
  if (w > plat::kKitMaxSide || h > plat::kKitMaxSide) {
    out.SetError(KitError::TooLarge);
    return out;
  }
  if (!out.Create(static_cast<int>(w), static_cast<int>(h), pixelType)) return out;
  std::memcpy(out.palette, palette, sizeof palette);
  // Only the overlap with the picture is copied; the rest stays zero.
  int x0 = std::max(rect.left, 0);
  int x1 = std::min(rect.right, width);
  int y0 = std::max(rect.top, 0);
  int y1 = std::min(rect.bottom, height);
  // No overlap still returns an ok, all-zero image.
  if (x0 >= x1 || y0 >= y1) return out;
  std::size_t bytes = static_cast<std::size_t>(x1 - x0) * bytesPerPixel;
  for (int y = y0; y < y1; ++y) {
    std::memcpy(out.PixelAt(x0 - rect.left, y - rect.top), PixelAt(x0, y), bytes);
  }
  return out;
}
