/*
 * Keeps the two installed accessors in atomic function pointers. Each query calls through the
 * current pointer, or falls back to null or kRemapNearest when none is installed.
 */
#include "platform/kitpalette.h"

#include <atomic>

namespace plat {

namespace {

std::atomic<const std::uint8_t* (*)()> paletteAccessor{nullptr};
std::atomic<int (*)()> remapAccessor{nullptr};

}  // namespace

void SetKitPaletteSource(KitPaletteSource source) {
  paletteAccessor.store(source.palette);
  remapAccessor.store(source.remapMode);
}

const std::uint8_t* KitSharedPalette() {
  auto accessor = paletteAccessor.load();
  return accessor ? accessor() : nullptr;
}

int KitRemapMode() {
  auto accessor = remapAccessor.load();
  return accessor ? accessor() : kRemapNearest;
}

}  // namespace plat
