// Feeds arbitrary bytes to the launcher's BMP reader as a file, as the
// snapshot browser hands it thumbnails from folders the player can write
// to, and expands whatever it accepts the ways the launcher shows it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/input_file.h"
#include "launcher/dibsection.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = InputFile("launcher_bmp", "thumb.bmp", data, size);
  TDibSection dib;
  if (!dib.ReadBmpFile(path)) {
    if (!dib.IsEmpty() || !dib.Bits().empty()) std::abort();
    return 0;
  }
  // A thumbnail cell, and the picture at its own size when that is small.
  dib.StretchedImage(61, 47);
  const TBitmapInfoHeader& h = dib.Info().Header;
  if (std::int64_t{h.Width} * std::abs(std::int64_t{h.Height}) <= 256 * 256) dib.ToImage();
  TPalette grey;
  grey.Entries.assign(7, {128, 128, 128, 0});
  dib.SetPaletteEntries(grey);
  dib.StretchedImage(3, 200);
  return 0;
}
