#pragma once
// The textures of one owner (a screen, a car, a font, a loaded scene), found
// by name and loaded from disk when missing. The list does not own its
// textures: clearing it frees only its own nodes.
#include <cstdint>
#include <memory>

class TRenderDevice;
class TTexture;

class TTextureList {
 public:
  struct TNode {
    TNode* next = nullptr;
    TNode* previous = nullptr;
    TTexture* texture = nullptr;
  };

  TTextureList() = default;
  TTextureList(const TTextureList&) = delete;
  TTextureList& operator=(const TTextureList&) = delete;
  ~TTextureList() { Clear(); }

  // Frees every node; the textures stay alive.
  void Clear();

  // The first texture from the head whose name is exactly this one (letter
  // case counts); null when none.
  TTexture* Find(const char* name) const;
  // The listed texture of that path, or a new one loaded from it (in its own
  // pixel type) and put at the head. A missing file ends the program.
  TTexture* GetOrLoad(const char* path, uint32_t flags);
  // As GetOrLoad, for the scene reader: palette, grey and alpha pictures keep
  // their type, all others become 16-bit; the texture gets flags 3.
  TTexture* GetOrLoadImage(const char* path);
  // The listed texture of the same name, or the given one, now at the head.
  // A texture that is not taken is neither added nor deleted.
  TTexture* Add(TTexture* texture);
  // Moves every texture of the other list here; one whose name is already
  // listed is deleted.
  void AddAll(TTextureList& other);
  // Uploads every texture, from the head; nothing without a device.
  void UploadAll(TRenderDevice* device);
  // The textures from the head, ended by a null; null for an empty list.
  std::unique_ptr<TTexture*[]> ToArray() const;
  // Each texture's name on a line of the engine's log stream.
  void LogNames() const;

  int GetCount() const { return count; }
  TNode* GetHead() const { return head; }

 private:
  void PushFront(TTexture* texture);

  TNode* head = nullptr;
  TNode* tail = nullptr;
  int count = 0;
};
