/*
 * Writes two files from the palette built in memory. The first is an 8-bit picture whose palette
 * is the game palette and whose pixels show each entry as a kSwatch-wide square in a 16 x 16 grid.
 * The second is a true-colour picture of the paint colours. It returns false at the first step
 * that fails, so the paint file is not written if the palette picture fails.
 */
#include "tools/sampledata/palettefiles.h"

#include <vector>

#include "platform/kit/kitimage.h"
#include "tools/sampledata/palette.h"
#include "tools/sampledata/tgawriter.h"

namespace sampledata {

bool MakePaletteFiles(const std::string& dataFolder) {
  const Palette& palette = GamePalette();
  TKitImage picture(16 * kSwatch, 16 * kSwatch, plat::kPixelPalette8);
  if (!picture.IsOk()) return false;
  for (int i = 0; i < 256; ++i) {
    picture.Palette()[i * 3 + 0] = palette[i].r;
    picture.Palette()[i * 3 + 1] = palette[i].g;
    picture.Palette()[i * 3 + 2] = palette[i].b;
  }
  // Each pixel takes the entry of its swatch, row major: pixel (20, 9) lies in swatch column 2,
  // row 1, so it gets entry 1 * 16 + 2 = 18.
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) *picture.PixelAt(x, y) = (y / kSwatch) * 16 + x / kSwatch;
  std::vector<std::uint8_t> bmp;
  if (!picture.EncodeBmp(bmp) || !WriteWholeFile(dataFolder + "/Pal.bmp", bmp)) return false;

  const auto& paints = PaintColours();
  std::vector<Rgb> swatches;
  // Every one of the kPaintRows rows repeats the same 27 colours in paint table order.
  for (int row = 0; row < kPaintRows; ++row) swatches.insert(swatches.end(), paints.begin(), paints.end());
  return WriteWholeFile(dataFolder + "/GfxCmn/PaintColors.tga",
                        EncodeRgbTga(kPaintCount, kPaintRows, swatches));
}

}  // namespace sampledata
