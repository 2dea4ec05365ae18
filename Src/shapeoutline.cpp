/*
 * Outlines shapes in two passes over the area clipped to the picture. The first pass reads only
 * the unchanged picture and marks, in a grid the size of the area, each ground pixel that has a
 * non-ground neighbour. The second pass paints the marked pixels with PaintPixel.
 */
#include "Src/shapeoutline.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Src/texelpaint.h"
#include "platform/kit/kitimage.h"

void OutlineShapes(TKitImage* picture, const TRect& area, const TVector3& colour) {
  if (!picture || !picture->Pixels()) return;
  const int left = std::max(area.left, 0);
  const int top = std::max(area.top, 0);
  const int right = std::min(area.right, picture->Width());
  const int bottom = std::min(area.bottom, picture->Height());
  if (left >= right || top >= bottom) return;
  const int bytes = picture->BytesPerPixel();
  // A pitch of 0 is taken as tightly packed rows of Width times the bytes per pixel.
  const int pitch = picture->Pitch() != 0 ? picture->Pitch() : picture->Width() * bytes;
  const auto at = [&](int x, int y) {
    return picture->Pixels() + static_cast<std::ptrdiff_t>(y) * pitch + x * bytes;
  };
  // Pixels are compared byte for byte, so the ground must match in every channel; with 4 bytes per
  // pixel, a difference in one byte alone makes a pixel non-ground.
  std::vector<std::uint8_t> ground(at(left, top), at(left, top) + bytes);
  const auto isGround = [&](int x, int y) { return std::memcmp(at(x, y), ground.data(), bytes) == 0; };

  // Found on the picture as drawn, then painted, so that the line does not
  // feed on itself.
  const int width = right - left;
  std::vector<bool> edge(static_cast<std::size_t>(width) * (bottom - top), false);
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) {
      if (!isGround(x, y)) continue;
      bool touches = false;
      // The 3×3 window is clipped to the area, so pixels outside it never count, and the centre
      // pixel is ground, so it cannot mark itself.
      for (int ny = std::max(y - 1, top); ny <= std::min(y + 1, bottom - 1) && !touches; ++ny)
        for (int nx = std::max(x - 1, left); nx <= std::min(x + 1, right - 1) && !touches; ++nx)
          touches = !isGround(nx, ny);
      edge[static_cast<std::size_t>(y - top) * width + (x - left)] = touches;
    }
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      if (edge[static_cast<std::size_t>(y - top) * width + (x - left)]) PaintPixel(picture, colour, x, y);
}
