// Feeds arbitrary bytes to the launcher image library's GIF reader, our own LZW decoder, as a file in a
// folder the player can write to.
#include "fuzz/launcher_image_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return FuzzLauncherImage(data, size, "shot.gif");
}
