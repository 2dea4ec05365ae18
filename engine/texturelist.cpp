/*
 * Keeps textures in a doubly linked list of nodes, newest at the head, with textures matched by
 * exact name. Loading and adding check Find first, so a name is listed at most once through them;
 * new entries go in through PushFront. Clear frees nodes only, so whoever filled the list keeps
 * ownership of the textures, except for duplicates that AddAll deletes.
 */
#include "engine/texturelist.h"

#include <cstring>
#include <ostream>

#include "base/kitload.h"
#include "engine/enginefatal.h"
#include "engine/texture.h"

void TTextureList::Clear() {
  while (head) {
    TNode* node = head;
    head = node->next;
    delete node;
  }
  // The loop leaves head null; tail must be reset too, or it would point at a freed node.
  tail = nullptr;
  count = 0;
}

void TTextureList::PushFront(TTexture* texture) {
  TNode* node = new TNode;
  node->texture = texture;
  node->next = head;
  if (head) head->previous = node;
  head = node;
  // Only the first node sets tail, so tail stays the oldest entry.
  if (!tail) tail = node;
  ++count;
}

TTexture* TTextureList::Find(const char* name) const {
  if (!name) return nullptr;
  for (TNode* node = head; node; node = node->next) {
    if (node->texture && std::strcmp(node->texture->name.GetText(), name) == 0) return node->texture;
  }
  return nullptr;
}

TTexture* TTextureList::GetOrLoad(const char* path, uint32_t flags) {
  // The path doubles as the texture name for the lookup.
  if (TTexture* listed = Find(path)) return listed;
  TTexture* texture = new TTexture(path, 0, flags);
  PushFront(texture);
  return texture;
}

TTexture* TTextureList::GetOrLoadImage(const char* path) {
  if (TTexture* listed = Find(path)) return listed;
  TKitImage image;
  if (!LoadKitImage(image, TString(path))) TexturePictureFatal(path, image);
  int type = image.PixelType();
  // Other types are converted, e.g. a 24-bit picture becomes kPixelRgb565.
  if (type != plat::kPixelPalette8 && type != plat::kPixelGrey9 && type != plat::kPixelArgb1555 &&
      type != plat::kPixelArgb4444 && type != plat::kPixelBgra32) {
    type = plat::kPixelRgb565;
  }
  TTexture* texture = new TTexture(image, path, type, kTextureFromList | kTextureMipmaps);
  PushFront(texture);
  return texture;
}

TTexture* TTextureList::Add(TTexture* texture) {
  if (!texture) return nullptr;
  if (TTexture* listed = Find(texture->name.GetText())) return listed;
  PushFront(texture);
  return texture;
}

void TTextureList::AddAll(TTextureList& other) {
  if (&other == this) return;
  for (TNode* node = other.head; node; node = node->next) {
    // A rejected texture is deleted because clearing the other list would leave it unreachable; a
    // pointer already listed here comes back from Add as itself and survives.
    if (Add(node->texture) != node->texture) delete node->texture;
  }
  other.Clear();
}

void TTextureList::UploadAll(TRenderDevice* device) {
  if (!device) return;
  for (TNode* node = head; node; node = node->next) {
    if (node->texture) node->texture->Upload(device);
  }
}

std::unique_ptr<TTexture* []> TTextureList::ToArray() const {
  if (count == 0) return nullptr;
  // One slot more than count for the null end, e.g. 3 textures need 4 slots.
  std::unique_ptr<TTexture*[]> array(new TTexture*[static_cast<std::size_t>(count) + 1]);
  int i = 0;
  for (TNode* node = head; node; node = node->next) array[i++] = node->texture;
  array[i] = nullptr;
  return array;
}

void TTextureList::LogNames() const {
  for (TNode* node = head; node; node = node->next) {
    *EngineLogStream << (node->texture ? node->texture->name.GetText() : "NULL") << std::endl;
  }
}
