/*
 * Reads the colour table from the picture's first 27 pixels, as blue-green-red bytes, and picks
 * random entries from it.
 */
#include "Src/paintcolors.h"

#include "Src/resourcer.h"
#include "base/debugger.h"
#include "base/kitload.h"
#include "base/random.h"

TVector3 PaintColorTable[PaintColorCount];

void LoadPaintColors() {
  TKitImage image;
  const bool loaded = LoadKitImage(image, DataFolder + "GfxCmn\\PaintColors.tga") &&
                      image.Convert(plat::kPixelBgr24) && image.PixelCount() >= PaintColorCount;
  if (!loaded) {
    FatalLog->Begin("Src\\paintcolors", __LINE__).Append("Error loading PaintColors.").End();
    return;
  }
  const std::uint8_t* pixel = image.Pixels();
  for (TVector3& colour : PaintColorTable) {
    // Bytes are blue, green, red; dividing by 256 keeps components below 1, so 255 gives 0.996.
    colour = TVector3(pixel[2] / 256.0f, pixel[1] / 256.0f, pixel[0] / 256.0f);
    pixel += 3;
  }
}

const TVector3& RandomPaintColor() {
  int index = int(RandomFloat(26.01f));
  // Any index above 26 falls back to the last entry.
  if (index > PaintColorCount - 1) index = PaintColorCount - 1;
  return PaintColorTable[index];
}
