/*
 * Holds the shape tests and the Canvas drawing steps behind every generated picture. Shapes are
 * point-inside closures that Union and Difference combine, and FillShape samples them on a 4 x 4
 * grid per pixel, passing the hit fraction to Blend as alpha. FillRect, Gradient and Bevel also
 * draw through Blend at full alpha. Blend keeps each pixel's coverage as the largest alpha it has
 * received, and Outline and ToIndices later read that coverage at the one-half mark. Hash01 gives
 * Brush noise that repeats for the same seed, and Brush shifts colours without touching coverage.
 */
#include "tools/sampledata/canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sampledata {

Colour Lerp(Colour a, Colour b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Shape RectShape(float left, float top, float right, float bottom) {
  return [=](float x, float y) { return x >= left && x < right && y >= top && y < bottom; };
}

Shape RoundRectShape(float left, float top, float right, float bottom, float radius) {
  return [=](float x, float y) {
    if (x < left || x >= right || y < top || y >= bottom) return false;
    // The point is pulled onto the rectangle shrunk by radius and must lie within radius of it,
    // which rounds only the corners: with left 0, top 0, radius 2, the point (0.5, 0.5) is pulled
    // to (2, 2), and its squared distance of 4.5 exceeds 4, so it is outside.
    const float cx = std::clamp(x, left + radius, right - radius);
    const float cy = std::clamp(y, top + radius, bottom - radius);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
  };
}

Shape CircleShape(float cx, float cy, float radius) {
  return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius; };
}

Shape CapsuleShape(float x0, float y0, float x1, float y1, float radius) {
  return [=](float x, float y) {
    const float dx = x1 - x0, dy = y1 - y0;
    const float length2 = dx * dx + dy * dy;
    // t is the point's projection onto the segment, clamped to its ends; a zero-length segment
    // gives t 0, so the capsule becomes a circle around (x0, y0).
    float t = length2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / length2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    const float px = x0 + t * dx - x, py = y0 + t * dy - y;
    return px * px + py * py <= radius * radius;
  };
}

Shape PolygonShape(std::vector<float> xy) {
  return [xy = std::move(xy)](float x, float y) {
    bool inside = false;
    const std::size_t n = xy.size() / 2;
    // j trails i, starting at the last vertex, so every edge is tested, including the closing one.
    // The division runs only when the edge straddles y, so horizontal edges are never divided.
    // With no points, the loop does not run and nothing is inside.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
      const float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
      if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
  };
}

Shape Union(std::vector<Shape> shapes) {
  return [shapes = std::move(shapes)](float x, float y) {
    for (const Shape& s : shapes)
      if (s(x, y)) return true;
    return false;
  };
}

Shape Difference(Shape a, Shape b) {
  return [a = std::move(a), b = std::move(b)](float x, float y) { return a(x, y) && !b(x, y); };
}

float Hash01(std::uint32_t a, std::uint32_t b, std::uint32_t seed) {
  std::uint32_t h = seed * 0x9e3779b9u ^ a * 0x85ebca6bu ^ b * 0xc2b2ae35u;
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  // The low 24 bits divided by their maximum give a value from 0 to 1, both ends included.
  return (h & 0xffffff) / float(0xffffff);
}

Canvas::Canvas(int width, int height, Colour fill, bool opaque)
    : width_(width),
      height_(height),
      pixels_(std::size_t(width) * height, fill),
      coverage_(std::size_t(width) * height, opaque ? 1.0f : 0.0f) {}

void Canvas::Blend(int x, int y, Colour c, float alpha) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha <= 0) return;
  const int i = Index(x, y);
  // On an uncovered pixel the colour is taken whole, so antialiased edges of
  // keyed pictures never darken towards the invisible ground.
  pixels_[i] = coverage_[i] > 0 ? Lerp(pixels_[i], c, std::min(alpha, 1.0f)) : c;
  // Coverage only rises, so a later faint stroke never makes a pixel more transparent.
  coverage_[i] = std::max(coverage_[i], std::min(alpha, 1.0f));
}

void Canvas::FillRect(int left, int top, int right, int bottom, Colour c) {
  for (int y = std::max(top, 0); y < std::min(bottom, height_); ++y)
    for (int x = std::max(left, 0); x < std::min(right, width_); ++x) Blend(x, y, c, 1);
}

void Canvas::Gradient(int left, int top, int right, int bottom, Colour topColour, Colour bottomColour) {
  for (int y = std::max(top, 0); y < std::min(bottom, height_); ++y) {
    // t runs from 0 on the top row to 1 on the row just above bottom: with top 0 and bottom 5, the
    // rows get 0, 0.25, 0.5, 0.75 and 1. A one-row box uses topColour.
    const float t = bottom - top > 1 ? float(y - top) / (bottom - top - 1) : 0;
    const Colour c = Lerp(topColour, bottomColour, t);
    for (int x = std::max(left, 0); x < std::min(right, width_); ++x) Blend(x, y, c, 1);
  }
}

void Canvas::Bevel(int left, int top, int right, int bottom, Colour light, Colour dark, int thickness,
                   bool sunken) {
  const Colour upper = sunken ? dark : light;
  const Colour lower = sunken ? light : dark;
  // Each k draws one ring, inset by k. The bottom row spans the full width and overwrites the
  // bottom-left corner with the lower colour. The right column starts one row down, so the
  // top-right corner keeps the upper colour.
  for (int k = 0; k < thickness; ++k) {
    FillRect(left + k, top + k, right - k, top + k + 1, upper);
    FillRect(left + k, top + k, left + k + 1, bottom - k, upper);
    FillRect(left + k, bottom - k - 1, right - k, bottom - k, lower);
    FillRect(right - k - 1, top + k + 1, right - k, bottom - k, lower);
  }
}

void Canvas::FillShape(const Shape& shape, const std::function<Colour(int, int)>& colour) {
  FillShape(shape, 0, 0, width_, height_, colour);
}

void Canvas::FillShape(const Shape& shape, Colour c) {
  FillShape(shape, [c](int, int) { return c; });
}

void Canvas::FillShape(const Shape& shape, int left, int top, int right, int bottom,
                       const std::function<Colour(int, int)>& colour) {
  for (int y = std::max(top, 0); y < std::min(bottom, height_); ++y)
    for (int x = std::max(left, 0); x < std::min(right, width_); ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) hits += shape(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4);
      if (hits) Blend(x, y, colour(x, y), hits / 16.0f);
    }
}

void Canvas::FillShape(const Shape& shape, int left, int top, int right, int bottom, Colour c) {
  FillShape(shape, left, top, right, bottom, [c](int, int) { return c; });
}

void Canvas::Brush(int left, int top, int right, int bottom, float amount, std::uint32_t seed) {
  for (int y = std::max(top, 0); y < std::min(bottom, height_); ++y) {
    const float row = Hash01(y, 0, seed) - 0.5f;
    for (int x = std::max(left, 0); x < std::min(right, width_); ++x) {
      // The offsets lie in -0.5..0.5, and the weights 0.7 and 0.3 sum to 1, so after doubling, d
      // stays within plus or minus amount. Pixels that share a row mostly move together, which
      // makes the streaks. Channels are not clamped here.
      const float d = amount * (0.7f * row + 0.3f * (Hash01(x, y, seed + 1) - 0.5f)) * 2;
      Colour& c = pixels_[Index(x, y)];
      c = {c.r + d, c.g + d, c.b + d};
    }
  }
}

void Canvas::Outline(Colour c) {
  std::vector<bool> inside(coverage_.size());
  // Coverage is read into a snapshot before any drawing, so pixels outlined in this pass do not
  // grow the outline further.
  for (std::size_t i = 0; i < coverage_.size(); ++i) inside[i] = coverage_[i] >= 0.5f;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      if (inside[Index(x, y)]) continue;
      bool next = false;
      for (int dy = -1; dy <= 1 && !next; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx >= 0 && ny >= 0 && nx < width_ && ny < height_ && inside[Index(nx, ny)]) next = true;
        }
      if (next) {
        pixels_[Index(x, y)] = c;
        coverage_[Index(x, y)] = 1;
      }
    }
}

std::vector<std::uint8_t> Canvas::ToIndices(const Palette& palette, bool keyed) const {
  std::vector<std::uint8_t> out(pixels_.size());
  for (std::size_t i = 0; i < pixels_.size(); ++i) {
    // Skipped pixels keep the 0 the vector was filled with.
    if (keyed && coverage_[i] < 0.5f) continue;
    const Colour c = pixels_[i];
    out[i] = static_cast<std::uint8_t>(NearestIndex(palette, c.r, c.g, c.b));
  }
  return out;
}

}  // namespace sampledata
