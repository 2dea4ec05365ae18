#pragma once
// Painting single pixels of a picture in the display's pixel format, and the
// texels of a polygon's texture triangle, as the spray can paints a part.

#include <cstdint>

#include "engine/devicesampling.h"

class TKitImage;
class TPolygon;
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

// Paints the texels the polygon's first three corners cover in its first
// texture coordinates, wrapping around the picture's edges.
void PaintTexelTriangle(TKitImage* picture, const TPolygon* polygon, const TVector3& colour);
