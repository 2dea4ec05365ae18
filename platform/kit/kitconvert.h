#pragma once
// Pixel conversion between the kit's types (TKitImage::Convert).
//
// - To a true-colour or grey type: each pixel is read as R, G, B, A (palette
//   types through their palette: type 8 its own, type 11 the shared one) and
//   written by the rules of kitformats.h.
// - To type 11: each pixel is remapped onto the shared palette (kitpalette.h)
//   by the nearest-colour rule of kitquantize.h, or with error diffusion when
//   the remap mode asks for it (every mip level is diffused on its own); the
//   image keeps a copy of the shared palette in its palette field.
// - To type 8: the indices stay as they are from types 9 (a grey ramp
//   palette, entry k = (k, k, k)), 10 (the 256 RGB332 colours) and 11 (a copy
//   of the shared palette). Other pictures keep the palette the image still
//   holds when it contains every colour exactly (so 8 -> 24 -> 8 gives the
//   picture back unchanged), else an all-grey picture gets the grey ramp (so
//   a pixel's index is its grey level), else the quantiser's palette
//   (kitquantize.h) with each pixel mapped to its nearest entry.
// Alpha is dropped by types without it and is 255 coming from them.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/kit/kitformats.h"
#include "platform/kit/kitimage.h"

namespace plat {

// The first `count` pixels of an image as colours: level 0 row by row at the
// image's pitch, then whatever follows it packed (mip levels). Type 11 reads
// through sharedPalette, which must then not be null.
std::vector<KitColor> ReadKitColors(const TKitImage& image, const std::uint8_t* sharedPalette,
                                    std::size_t count);

// The sizes of an image's levels: level 0, then while pixels remain, each
// level half the size of the one before (at least 1); whatever does not fit
// that chain is one last level of a single row.
struct KitLevel {
  int width;
  int height;
};
std::vector<KitLevel> KitLevels(int width, int height, int pixelCount);

}  // namespace plat
