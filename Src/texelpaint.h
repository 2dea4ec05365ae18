#pragma once
// Painting single pixels of a picture in the display's pixel format, as the
// spray can paints a part's texels.

#include <cstdint>

#include "engine/devicesampling.h"

class TKitImage;
struct TVector3;

// Writes the colour (components in [0, 1), clamped into it) at (x, y) of an
// 8-bit shared-palette or RGB565 picture; any other type, and any pixel
// outside the picture, is left alone. The 8-bit form remembers the last
// colour's palette index, so a stroke of one colour searches once.
void PaintPixel(TKitImage* picture, const TVector3& colour, int x, int y);

// The entry of a 768-byte palette nearest to the colour (components clamped
// into [0, 1)), the first of equals; 0 for a null palette.
int NearestPaletteIndex(const TVector3& colour, const std::uint8_t* palette);

// The texel of a side of the given length that the software device draws
// at a texture coordinate in [0, 1].
int ShownTexel(float coordinate, int side);

// The texels the device may draw at a coordinate found in floating point,
// first to last: the device steps in fixed point, so on a texel's border
// (within kTexelBorderTolerance of it) it may read the texel on either side.
inline constexpr double kTexelBorderTolerance = 1.0 / 256.0;
struct TTexelRange {
  int first;
  int last;
};
TTexelRange ShownTexels(float coordinate, int side);
