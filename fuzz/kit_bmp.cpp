// Feeds arbitrary bytes to the BMP reader, and puts whatever it accepts
// through the operations the game applies to loaded pictures.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/kit/kitimage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TKitImage image;
  if (!image.LoadFromMemory(data, size, "fuzz.bmp")) return 0;
  if (image.Width() <= 1024 && image.Height() <= 1024) {
    image.Convert(32);
    image.Convert(16);
    TKitImage crop = image.Crop({-1, -1, image.Width() / 2 + 1, image.Height() / 2 + 1});
    crop.Resize(7, 5);
    std::vector<std::uint8_t> bytes;
    crop.EncodeBmp(bytes);
  }
  return 0;
}
