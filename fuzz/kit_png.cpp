// Feeds arbitrary bytes to the PNG reader; a picture it accepts must be
// whole: its pixels are read back by converting them to 32 bits.
#include <cstddef>
#include <cstdint>

#include "platform/kit/kitimage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TKitImage image;
  if (!image.LoadFromMemory(data, size, "fuzz.png")) return 0;
  if (image.Width() < 1 || image.Height() < 1 || image.Pixels() == nullptr) __builtin_trap();
  image.Convert(32);
  return 0;
}
