#include "drivers/software/softtexturemanager.h"

#include <utility>

#include "engine/texture.h"
#include "platform/kit/kitformats.h"

TSoftTextureManager::TSoftTextureManager(TRenderDevice* aDevice, std::function<void()> aRetakePalette)
    : TTextureManager(aDevice), retakePalette(std::move(aRetakePalette)) {}

TSoftTextureManager::~TSoftTextureManager() {
  while (first) {
    auto* handle = static_cast<TTextureHandle*>(first);
    Unlink(handle);
    Free(handle);
  }
}

void TSoftTextureManager::Free(TTextureHandle* handle) {
  delete static_cast<TSoftTextureData*>(handle->driverData);
  delete handle;
}

int TSoftTextureManager::ReleaseAll() {
  // The textures themselves may be gone by now, so their handle fields are
  // not touched; a stale field is never taken for a listed handle, because
  // a listed handle must also name its texture (ListedHandle).
  while (first) {
    auto* handle = static_cast<TTextureHandle*>(first);
    Unlink(handle);
    Free(handle);
  }
  if (retakePalette) retakePalette();
  return 1;
}

int TSoftTextureManager::GetPixelType(TTexture* texture) {
  if (!texture) return 0;
  return plat::IsKitPixelType(texture->PixelType()) ? plat::kPixelShared11 : 0;
}

int TSoftTextureManager::CreateTexture(TTexture* texture) {
  if (!texture) return 0;
  // Without the shared palette (or for an empty image) there are no
  // indices the rasteriser could draw.
  if (!texture->Convert(plat::kPixelShared11)) return 0;
  if (texture->Width() != texture->Height()) texture->Resize(texture->Width(), texture->Width());
  auto* data = new TSoftTextureData;
  data->texels = texture->Pixels();
  auto* handle = new TTextureHandle(texture, device, data);
  PushFront(handle);
  return 1;
}

TTextureHandle* TSoftTextureManager::ListedHandle(const TTexture* texture) const {
  if (!texture || !texture->deviceHandle) return nullptr;
  TTextureHandle* handle = texture->deviceHandle;
  return Contains(handle) && handle->texture == texture ? handle : nullptr;
}

int TSoftTextureManager::ReleaseTexture(TTexture* texture) {
  TTextureHandle* handle = ListedHandle(texture);
  if (!handle) return 0;
  Unlink(handle);
  Free(handle);
  texture->deviceHandle = nullptr;
  return 1;
}

int TSoftTextureManager::UpdateTexture(TTexture* texture) {
  TTextureHandle* handle = ListedHandle(texture);
  if (!handle) return 0;
  if (handle->width != texture->Width() || handle->height != texture->Height() ||
      handle->pixelType != texture->PixelType())
    return 0;
  static_cast<TSoftTextureData*>(handle->driverData)->texels = texture->Pixels();
  return 1;
}
