#pragma once
// The game's data folders. Every game path is built from DataFolder with the
// game's '\' separators; the platform's file layer translates them.

#include "base/tstring.h"

// "Data\"
extern const TString DataFolder;

class TResourcer {
 public:
  // DataFolder + "GfxDemo\" + name, in a buffer of 260 characters (longer
  // paths are cut) that the next call overwrites.
  static const char* GfxPath(const char* name);
  // DataFolder + "Sound8\" + name, in a second such buffer.
  static const char* SoundPath(const char* name);
};
