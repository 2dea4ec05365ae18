// Feeds arbitrary bytes to the pack settings reader as a settings file, then
// makes the scramble table and the ICE key from what it took, as the game and
// the pack tool do. A refused text must leave the settings as they were.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/packformat.h"
#include "base/packsettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  static const TPackSettings defaults = DefaultPackSettings();
  TPackSettings settings = defaults;
  std::string error;
  if (!ParsePackSettings(text, settings, error)) {
    if (error.empty() || settings != defaults) std::abort();
    return 0;
  }
  MakePackXorTable(settings);
  std::uint8_t key[8];
  MakePackIceKey(settings, key);
  return 0;
}
