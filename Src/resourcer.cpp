/*
 * Loads pictures and sounds by path and shares them through a list of reference-counted entries. A
 * repeated load of a shared path returns the same object and raises its count, while Unref and
 * UnrefByPath lower it. Only DetachUnused deletes entries, those whose count has fallen below 1,
 * together with their objects. UnrefAll drops every count to zero so that the next DetachUnused
 * frees them all.
 */
#include "Src/resourcer.h"

#include <cstring>

#include "Src/palettewindow.h"
#include "Src/videosys.h"
#include "Src/vsound.h"
#include "base/debugger.h"
#include "base/kitload.h"
#include "platform/kit/kitformats.h"
#include "platform/kit/kitimage.h"

const TString DataFolder("Data\\");

TResourcer Resourcer;

namespace {

// Entries of the shared palette that an 8-bit TGA saved with the palette
// reversed must repeat for its pixels to be taken by inverting them.
constexpr int ReversedEntriesCompared = 43;

TDebugger& Info(int line) { return BeginInfoLine("Src\\resourcer", line); }
TDebugger& Fatal(int line) { return BeginFatalLine("Src\\resourcer", line); }

bool EndsWithTga(const TString& path) { return path.GetLength() >= 3 && path.Right(3) == "tga"; }

// An 8-bit picture saved with the game palette in reverse order holds, in
// entry 255 - k, the shared palette's entry k.
bool HasReversedSharedPalette(const TKitImage& picture) {
  const std::uint8_t* shared = GetSharedPalette();
  if (!shared) return false;
  const std::uint8_t* own = picture.Palette();
  for (int k = 0; k < ReversedEntriesCompared; ++k)
    if (std::memcmp(own + (255 - k) * 3, shared + k * 3, 3) != 0) return false;
  return true;
}

// The picture in the display pixel format; false when it cannot be.
bool ToDisplayFormat(TKitImage& picture, const TString& path) {
  if (SoftwareMode && picture.PixelType() == plat::kPixelPalette8 && EndsWithTga(path) &&
      HasReversedSharedPalette(picture)) {
    std::uint8_t* pixels = picture.Pixels();
    for (std::size_t i = 0, n = picture.PixelBytes(); i < n; ++i)
      pixels[i] = static_cast<std::uint8_t>(~pixels[i]);
    std::memcpy(picture.Palette(), GetSharedPalette(), 768);
    return picture.SetPixelType(plat::kPixelShared11);
  }
  return VideoSystem && picture.Convert(VideoSystem->GetPixelFormat());
}

}  // namespace

TResourceEntry::TResourceEntry(const TString& aPath, TKitImage* bitmap)
    : path(aPath), kind(kResourceBitmap), object(bitmap) {}

TResourceEntry::TResourceEntry(const TString& aPath, TVSound* sound)
    : path(aPath), kind(kResourceSound), object(sound) {}

TResourceEntry::~TResourceEntry() {
  if (kind == kResourceBitmap) delete static_cast<TKitImage*>(object);
  if (kind == kResourceSound) delete static_cast<TVSound*>(object);
}

TResourcer::TResourcer() : entries(0, TPtrArray<TResourceEntry>::KeepItem, 16) {}

TResourcer::~TResourcer() { entries.Clear(); }

const char* TResourcer::GfxPath(const char* name) {
  // The text lives in one static buffer that each call overwrites, so the pointer holds only until
  // the next call; LoadBitmap and LoadSound copy it into a TString at once.
  static TString buffer;
  buffer = DataFolder + "GfxDemo\\" + (name ? name : "");
  return buffer.GetText();
}

const char* TResourcer::SoundPath(const char* name) {
  static TString buffer;
  buffer = DataFolder + "Sound8\\" + (name ? name : "");
  return buffer.GetText();
}

TResourceEntry* TResourcer::FindByPath(const char* path, int kind) const {
  for (TResourceEntry* entry : entries)
    if (entry && entry->kind == kind && entry->path == path) return entry;
  return nullptr;
}

TKitImage* TResourcer::LoadBitmap(const char* name, bool inGfxFolder) {
  const TString path = inGfxFolder ? GfxPath(name) : (name ? name : "");
  if (TResourceEntry* entry = FindByPath(path.GetText(), kResourceBitmap)) {
    ++entry->count;
    return static_cast<TKitImage*>(entry->object);
  }
  Info(__LINE__).Append("Loading Resource: ").Append(path).End();
  auto* picture = new TKitImage;
  // On failure no entry is made: the picture is deleted and null is returned after the fatal
  // report.
  if (!LoadKitImage(*picture, path) || !ToDisplayFormat(*picture, path)) {
    delete picture;
    Fatal(121).Append("Error loading bitmap resource. ").Append(path).End();
    return nullptr;
  }
  auto* entry = new TResourceEntry(path, picture);
  entry->count = 1;
  entries.Add(entry);
  return picture;
}

TVSound* TResourcer::LoadSound(const char* name, bool inSoundFolder, bool shared) {
  const TString path = inSoundFolder ? SoundPath(name) : (name ? name : "");
  if (shared)
    if (TResourceEntry* entry = FindByPath(path.GetText(), kResourceSound)) {
      ++entry->count;
      return static_cast<TVSound*>(entry->object);
    }
  Info(__LINE__).Append("Loading Resource: ").Append(path).End();
  auto* sound = new TVSound;
  sound->Load(path.GetText());
  // An unshared sound gets no entry; each such call loads a new one that no Unref, DetachUnused or
  // LogSounds sees.
  if (!shared) return sound;
  auto* entry = new TResourceEntry(path, sound);
  entry->count = 1;
  entries.Add(entry);
  return sound;
}

bool TResourcer::Unref(const void* object) {
  TResourceEntry* entry = FindByObject(object);
  if (!entry) return false;
  // The entry and its object remain until DetachUnused.
  --entry->count;
  return true;
}

bool TResourcer::UnrefByPath(const char* path) {
  for (TResourceEntry* entry : entries)
    if (entry && path && entry->path == path) {
      --entry->count;
      return true;
    }
  return false;
}

TResourceEntry* TResourcer::FindByObject(const void* object) const {
  if (!object) return nullptr;
  for (TResourceEntry* entry : entries)
    if (entry && entry->object == object) return entry;
  return nullptr;
}

void TResourcer::DetachUnused() {
  for (TResourceEntry*& entry : entries) {
    // Deletes entries with a count of 0 or lower, then closes the gaps in order: [A 2, B 0, C 1]
    // becomes [A, C].
    if (!entry || entry->count >= 1) continue;
    Info(__LINE__).Append("Detaching Resource: ").Append(entry->path).End();
    delete entry;
    entry = nullptr;
  }
  unsigned int kept = 0;
  for (unsigned int i = 0; i < entries.GetCount(); ++i) {
    TResourceEntry* entry = entries[i];
    // Each slot is nulled before its entry may move down into a lower slot, so no pointer is left
    // twice in the list.
    entries[i] = nullptr;
    if (entry) entries[kept++] = entry;
  }
  entries.SetSize(kept);
}

void TResourcer::UnrefAll() {
  for (TResourceEntry* entry : entries)
    if (entry) entry->count = 0;
}

void TResourcer::LogSounds() const {
  Info(__LINE__).Append("Loaded Sounds:").End();
  for (const TResourceEntry* entry : entries)
    if (entry && entry->kind == kResourceSound) Info(__LINE__).Append(" ").Append(entry->path).End();
}
