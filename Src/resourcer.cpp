#include "Src/resourcer.h"

const TString DataFolder("Data\\");

namespace {

constexpr int PathBufferSize = 260;

const char* JoinInto(char* buffer, const char* folder, const char* name) {
  (DataFolder + folder + (name ? name : "")).CopyTo(buffer, PathBufferSize);
  return buffer;
}

}  // namespace

const char* TResourcer::GfxPath(const char* name) {
  static char buffer[PathBufferSize];
  return JoinInto(buffer, "GfxDemo\\", name);
}

const char* TResourcer::SoundPath(const char* name) {
  static char buffer[PathBufferSize];
  return JoinInto(buffer, "Sound8\\", name);
}
