#include "engine/texture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/kitload.h"
#include "engine/enginefatal.h"
#include "engine/renderdevice.h"

namespace {

// (4^(e+1) - 1) / 3 pixels: level 0 of side 2^e and every level below it.
// The last entry belongs to no texture: sides stop at 2^kMaxSizeExponent.
constexpr int kMipmappedPixels[TTexture::kMaxSizeExponent + 2] = {1,    5,    21,    85,    341,
                                                                  1365, 5461, 21845, 87381, 349525};

// The largest power of two from 1 to 256 that is not above a; 0 below 1.
int FittingSide(int a) {
  if (a >= 256) return 256;
  if (a < 1) return 0;
  int p = 1;
  while (p * 2 <= a) p *= 2;
  return p;
}

}  // namespace

int MipmappedPixelCount(int exponent) {
  if (exponent < 0 || exponent > TTexture::kMaxSizeExponent + 1) return 0;
  return kMipmappedPixels[exponent];
}

TTextureHandle::TTextureHandle(TTexture* aTexture, TRenderDevice* device, void* aDriverData)
    : texture(aTexture),
      driverData(aDriverData),
      width(aTexture ? aTexture->Width() : 0),
      height(aTexture ? aTexture->Height() : 0),
      pixelType(device && device->textureManager ? device->textureManager->GetPixelType(aTexture) : 0) {
  if (texture) texture->deviceHandle = this;
}

void TexturePictureFatal(const char* path, const TKitImage& image) {
  const char* why = "it is damaged or not a picture";
  switch (image.ErrorCode()) {
    case plat::KitError::Empty:
      EngineFatal("Velk: File \"%s\" not found.", path);
    case plat::KitError::TooLarge:
      why = "the picture is too large";
      break;
    case plat::KitError::NoMemory:
      why = "there is not enough memory for it";
      break;
    case plat::KitError::UnknownFormat:
    case plat::KitError::Unsupported:
      why = "it is a kind of picture the game does not read";
      break;
    default:
      break;
  }
  EngineFatal("Velk: File \"%s\" cannot be read: %s.", path, why);
}

TTexture::TTexture(const char* path, int pixelType, uint32_t aFlags) : flags(aFlags), name(path) {
  if (!LoadKitImage(*this, TString(path))) TexturePictureFatal(path, *this);
  Fit();
  ConvertIfAsked(pixelType);
}

TTexture::TTexture(const TKitImage& image, const char* aName, int pixelType, uint32_t aFlags)
    : TKitImage(image), flags(aFlags), name(aName) {
  Fit();
  ConvertIfAsked(pixelType);
}

TTexture::TTexture(const char* aName, int width, int height, int pixelType, uint32_t aFlags)
    : TKitImage(width, height, pixelType), flags(aFlags), name(aName) {
  Fit();
}

TTexture::~TTexture() = default;

bool TTexture::Resize(int width, int height) {
  FitPowerOfTwo(width, height);
  return IsOk();
}

void TTexture::Fit() { FitPowerOfTwo(Width(), Height()); }

void TTexture::ConvertIfAsked(int pixelType) {
  if (pixelType != 0) Convert(pixelType);
}

void TTexture::FitPowerOfTwo(int width, int height) {
  const int side = std::max(FittingSide(width), FittingSide(height));
  sizeExponent = kEmptySizeExponent;
  for (int k = 0; k <= kMaxSizeExponent; ++k) {
    if ((1 << k) == side) sizeExponent = k;
  }
  if (side != Width() || side != Height()) TKitImage::Resize(side, side);
  if (flags & kTextureMipmaps) BuildMipmaps();
}

void TTexture::BuildMipmaps() {
  // Only a picture that really is the fitted square gets levels: an empty
  // image, or one the kit could not scale, stays as it is.
  if (!IsOk() || sizeExponent > kMaxSizeExponent) return;
  const int side = 1 << sizeExponent;
  if (Width() != side || Height() != side) return;
  if (PixelType() == plat::kPixelPalette8) {
    BuildPaletteMipmaps();
  } else {
    BuildTrueColourMipmaps();
  }
}

// Each level is averaged from level 0, not from the level above it, and each
// palette pixel takes the nearest palette colour to the average (the lowest
// index on a tie).
void TTexture::BuildPaletteMipmaps() {
  const int side = 1 << sizeExponent;
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(kMipmappedPixels[sizeExponent]));
  for (int y = 0; y < side; ++y)
    std::memcpy(buffer.data() + y * side, Row(y), static_cast<std::size_t>(side));
  const std::uint8_t* pal = Palette();
  std::size_t out = static_cast<std::size_t>(side) * side;
  for (int k = 1; (side >> k) >= 1; ++k) {
    const int n = side >> k, d = 1 << k;
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        int sum[3] = {0, 0, 0};
        for (int by = 0; by < d; ++by) {
          const std::uint8_t* row = buffer.data() + (y * d + by) * side + x * d;
          for (int bx = 0; bx < d; ++bx) {
            const std::uint8_t* c = pal + 3 * row[bx];
            sum[0] += c[0], sum[1] += c[1], sum[2] += c[2];
          }
        }
        const int avg[3] = {sum[0] >> (2 * k), sum[1] >> (2 * k), sum[2] >> (2 * k)};
        int best = 0, bestDistance = 0;
        for (int i = 0; i < 256; ++i) {
          const std::uint8_t* c = pal + 3 * i;
          const int dr = c[0] - avg[0], dg = c[1] - avg[1], db = c[2] - avg[2];
          const int distance = dr * dr + dg * dg + db * db;
          if (i == 0 || distance < bestDistance) best = i, bestDistance = distance;
        }
        buffer[out++] = static_cast<std::uint8_t>(best);
      }
    }
  }
  SetPixelBuffer(std::move(buffer), kMipmappedPixels[sizeExponent]);
}

// Every byte of a 32-bit pixel is averaged on its own; the texture goes back
// to its own pixel type afterwards.
void TTexture::BuildTrueColourMipmaps() {
  const int formerType = PixelType();
  if (!Convert(plat::kPixelBgra32)) return;
  const int side = 1 << sizeExponent;
  const std::size_t rowBytes = static_cast<std::size_t>(side) * 4;
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(kMipmappedPixels[sizeExponent]) * 4);
  for (int y = 0; y < side; ++y) std::memcpy(buffer.data() + y * rowBytes, Row(y), rowBytes);
  std::size_t out = rowBytes * side;
  for (int k = 1; (side >> k) >= 1; ++k) {
    const int n = side >> k, d = 1 << k;
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) {
        int sum[4] = {0, 0, 0, 0};
        for (int by = 0; by < d; ++by) {
          const std::uint8_t* p =
              buffer.data() + (y * d + by) * rowBytes + static_cast<std::size_t>(x) * d * 4;
          for (int bx = 0; bx < d * 4; bx += 4) {
            for (int c = 0; c < 4; ++c) sum[c] += p[bx + c];
          }
        }
        for (int c = 0; c < 4; ++c) buffer[out++] = static_cast<std::uint8_t>(sum[c] >> (2 * k));
      }
    }
  }
  SetPixelBuffer(std::move(buffer), kMipmappedPixels[sizeExponent]);
  Convert(formerType);
}

int TTexture::Upload(TRenderDevice* device) {
  if (!device || !device->textureManager) return 0;
  TTextureManager* manager = device->textureManager;
  const int type = manager->GetPixelType(this);
  // 0 means the device cannot take this texture: converting to "type 0"
  // would only spoil it for a device that can.
  if (type == 0) return 0;
  if (type != PixelType()) Convert(type);
  if (!manager->CreateTexture(this)) return 0;
  return manager->UpdateTexture(this) ? 1 : 0;
}
