#pragma once
// The software device's texture store. The rasteriser draws straight from a
// texture's own image (converted to the shared palette), so a device texture
// is only a handle that remembers the image's pixel address.
#include <cstdint>
#include <functional>

#include "engine/renderdevice.h"

// Driver data of a handle.
struct TSoftTextureData {
  uint8_t* texels = nullptr;  // the image's pixels at the last create or update
  uint32_t reserved = 0;
  uint32_t owned = 0;  // always 0: the texels belong to the texture's image
};

class TSoftTextureManager : public TTextureManager {
 public:
  static constexpr uint32_t kAvailableMemory = 0x8000000;

  // retakePalette runs after ReleaseAll has dropped the textures: the
  // device's palette tables take the shared palette again.
  TSoftTextureManager(TRenderDevice* aDevice, std::function<void()> aRetakePalette);
  // Frees every handle still listed with its driver data.
  ~TSoftTextureManager() override;

  uint32_t GetAvailableMemory() override { return kAvailableMemory; }
  // Deletes every handle; 1.
  int ReleaseAll() override;
  // 11 (indices on the shared palette) for any kit type the device can
  // convert from; 0 for other types and for null.
  int GetPixelType(TTexture* texture) override;
  // Converts the image to type 11, makes it square and lists a new handle
  // (a texture created twice has two). 0 for null, or when the image cannot
  // be converted.
  int CreateTexture(TTexture* texture) override;
  // Deletes the texture's handle and clears the texture's handle field. 0
  // when the texture's handle is not listed here.
  int ReleaseTexture(TTexture* texture) override;
  // Takes the image's pixel address again. 0 when the handle is not listed
  // here or the image's size or pixel type changed since it was created.
  int UpdateTexture(TTexture* texture) override;

 private:
  // The texture's handle when this manager lists it for that texture.
  TTextureHandle* ListedHandle(const TTexture* texture) const;
  static void Free(TTextureHandle* handle);

  std::function<void()> retakePalette;
};
