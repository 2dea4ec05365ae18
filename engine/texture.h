#pragma once
// A texture: a named kit image made square with a power-of-two side of at
// most 256, optionally followed by its mip levels, that materials point to
// and that a device's texture manager turns into a device texture.
#include <cstdint>

#include "engine/enginestring.h"
#include "platform/kit/kitimage.h"

class TRenderDevice;
class TTextureHandle;

// Texture flag bits. Bit 0 is set by the list loader and only carried along:
// nothing in the engine or the drivers tests it.
enum : uint32_t {
  kTextureFromList = 0x1,
  kTextureMipmaps = 0x2,
};

// Ends the program for a texture picture that did not load into the image:
// "Velk: File "path" not found." when there is no such file, and when there
// is, "Velk: File "path" cannot be read: " and why.
[[noreturn]] void TexturePictureFatal(const char* path, const TKitImage& image);

class TTexture : public TKitImage {
 public:
  // The largest side is 2^kMaxSizeExponent; an empty texture has exponent
  // kEmptySizeExponent.
  static constexpr int kMaxSizeExponent = 8;
  static constexpr int kEmptySizeExponent = 9;

  // Loads the picture at path (through the archive stream); a picture that
  // cannot be loaded ends the program (TexturePictureFatal). A pixel type of
  // 0 keeps the picture's own type.
  TTexture(const char* path, int pixelType, uint32_t flags);
  // A copy of the image's pixels and palette.
  TTexture(const TKitImage& image, const char* aName, int pixelType, uint32_t flags);
  // A blank texture of the type (all bytes zero).
  TTexture(const char* aName, int width, int height, int pixelType, uint32_t flags);
  TTexture(const TTexture&) = delete;
  TTexture& operator=(const TTexture&) = delete;
  ~TTexture() override;

  // A texture only ever takes the square power-of-two shape: resizing it is
  // FitPowerOfTwo. Gives whether the texture holds a picture afterwards.
  bool Resize(int width, int height) override;

  // Scales the picture to the power-of-two square that fits width x height
  // (the larger of the two sides rounded down, at most 256), then builds
  // the mip levels when flag kTextureMipmaps is set.
  void FitPowerOfTwo(int width, int height);

  // Converts the texture to the pixel type the device's texture manager
  // wants and creates the device texture. 0 when the device cannot take the
  // texture (the texture is then left as it was) or the manager refuses it.
  int Upload(TRenderDevice* device);

  // Deleter of texture lists that own their textures; null is ignored.
  static void DeleteTexture(TTexture* texture) { delete texture; }

  TTextureHandle* deviceHandle = nullptr;
  int sizeExponent = kEmptySizeExponent;
  uint32_t flags = 0;
  TEngineString name;

 private:
  void Fit();
  void BuildMipmaps();
  void BuildPaletteMipmaps();
  void BuildTrueColourMipmaps();
  void ConvertIfAsked(int pixelType);
};

// Pixels of a mipmapped square of side 2^exponent (exponent 0 to 9): all
// levels down to 1x1; 0 for other exponents.
int MipmappedPixelCount(int exponent);
