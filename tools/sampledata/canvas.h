#pragma once
// A small floating-point drawing surface for the generated pictures: colour
// channels 0..255 and a coverage channel 0..1, shapes filled with 4 x 4
// supersampled coverage, and the final mapping onto the game palette.

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/sampledata/palette.h"

namespace sampledata {

struct Colour {
  float r = 0;
  float g = 0;
  float b = 0;
};

inline Colour ToColour(Rgb c) { return {float(c.r), float(c.g), float(c.b)}; }
Colour Lerp(Colour a, Colour b, float t);

// A shape: true for the points (in pixel units, pixel centres at +0.5) inside.
using Shape = std::function<bool(float x, float y)>;

Shape RectShape(float left, float top, float right, float bottom);
Shape RoundRectShape(float left, float top, float right, float bottom, float radius);
Shape CircleShape(float cx, float cy, float radius);
// A thick line with round ends.
Shape CapsuleShape(float x0, float y0, float x1, float y1, float radius);
// A polygon by the even-odd rule.
Shape PolygonShape(std::vector<float> xy);
Shape Union(std::vector<Shape> shapes);
Shape Difference(Shape a, Shape b);

class Canvas {
 public:
  // A canvas of one colour; opaque (coverage 1) unless told otherwise.
  Canvas(int width, int height, Colour fill, bool opaque = true);

  int Width() const { return width_; }
  int Height() const { return height_; }
  Colour Get(int x, int y) const { return pixels_[Index(x, y)]; }
  float Coverage(int x, int y) const { return coverage_[Index(x, y)]; }

  // Mixes a colour into one pixel by alpha and raises its coverage to it.
  void Blend(int x, int y, Colour c, float alpha);
  void FillRect(int left, int top, int right, int bottom, Colour c);
  // Top to bottom gradient over a rectangle (right and bottom exclusive).
  void Gradient(int left, int top, int right, int bottom, Colour topColour, Colour bottomColour);
  // A raised (or, with sunken, pressed) edge of the given thickness.
  void Bevel(int left, int top, int right, int bottom, Colour light, Colour dark, int thickness, bool sunken);
  // Fills a shape, antialiased, with a colour given per pixel.
  void FillShape(const Shape& shape, const std::function<Colour(int x, int y)>& colour);
  void FillShape(const Shape& shape, Colour c);
  // The same, looking only inside a box (right and bottom exclusive) that
  // holds the shape: large pictures are mostly drawn with small shapes.
  void FillShape(const Shape& shape, int left, int top, int right, int bottom,
                 const std::function<Colour(int x, int y)>& colour);
  void FillShape(const Shape& shape, int left, int top, int right, int bottom, Colour c);
  // Brushed-metal streaks: a repeatable per-row and per-pixel brightness
  // jitter of at most `amount` levels.
  void Brush(int left, int top, int right, int bottom, float amount, std::uint32_t seed);
  // A one-pixel line around the covered pixels (coverage of at least one
  // half), drawn on the uncovered pixels next to them.
  void Outline(Colour c);
  // Palette indices of the pixels; with keyed, pixels covered less than one
  // half are 0, the transparent colour.
  std::vector<std::uint8_t> ToIndices(const Palette& palette, bool keyed) const;

 private:
  int Index(int x, int y) const { return y * width_ + x; }

  int width_;
  int height_;
  std::vector<Colour> pixels_;
  std::vector<float> coverage_;
};

// A repeatable hash of a few integers to 0..1.
float Hash01(std::uint32_t a, std::uint32_t b, std::uint32_t seed);

}  // namespace sampledata
