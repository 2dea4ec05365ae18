#pragma once
// The spray can's screen-space index of the car's triangles that the car
// view draws, painted or not: a 12 x 12 grid of cells over the triangles'
// screen box, each cell listing the triangles whose box touches it, so that
// the surface under a screen point, and its texel when it is paint, is
// found with a few barycentric tests.

#include <vector>

#include "base/ptrarray.h"
#include "engine/vector.h"

class TPolygon;

struct TPaintTriangle {
  TVector2 points[3];
  // Distance of each corner from the camera's eye along its view direction.
  float distances[3];
  // (x1 - x0)(y2 - y0) - (x2 - x0)(y1 - y0).
  float doubleArea;
  TPolygon* polygon;

  // A two-sided surface drawn turned away shows its back: its texels are
  // those of its front, which faces a place the view does not show.
  // The device tells the two sides apart by the corners' turn on the
  // screen, as DoubleArea does.
  bool SeenFromBehind() const { return doubleArea < 0.0f; }
};

// A triangle under a screen pixel: the barycentric weights of the pixel's
// centre, and the distance from the camera where the device tests depth,
// interpolated from the corners' through the perspective (their inverses
// are linear on the screen), so that a large triangle slanting away is not
// taken for nearer than it is.
struct TPaintHit {
  float weights[3] = {0.0f, 0.0f, 0.0f};
  float depth = 0.0f;
  const TPaintTriangle* triangle = nullptr;
};

class TPaintGrid {
 public:
  // Records allocated at first; more are added when a view draws more.
  static constexpr int kFirstRecords = 1000;
  static constexpr int kColumns = 12;
  static constexpr int kRows = 12;
  // A grid over triangles that all fall on one screen row or column would
  // have cells of no size.
  static constexpr float kMinCellSize = 1.0f;

  // Records and cells are allocated here, once.
  TPaintGrid();

  // Starts a build: no triangles, an empty screen box. The view's focal
  // length sets the steps of the device's depth buffer; its columns
  // [left, right) bound the spans the device draws.
  void Begin(float focal = 1.0f, float left = 0.0f, float right = 640.0f);
  // False, nothing added, when a corner is not a finite screen point or not
  // in front of the camera, or when the triangle is seen edge-on.
  bool Add(const TVector2 (&points)[3], const float (&distances)[3], TPolygon* polygon);
  // Lays the cells over the screen box of the added triangles and enters
  // each triangle into every cell its box touches.
  void Finish();

  // The cell under a screen point; null outside the grid.
  const TPtrArray<TPaintTriangle>* CellAt(float x, float y) const;
  // Barycentric weights of the point in the triangle; false when it lies
  // outside (w1, w2, w0 tested in that order).
  static bool Contains(const TPaintTriangle& triangle, float x, float y, float (&weights)[3]);
  // The step of the device's depth buffer a depth falls in: it keeps
  // 65535 x the focal length over the depth in 16 bits, so surfaces a few
  // centimetres apart at the workshop's distance may share a step.
  int DepthStep(float depth) const;
  // The step the device tests the triangle at, at that depth: a triangle
  // seen from behind is taken a step farther. Of two triangles at one
  // shown step the one drawn later shows, so a face seen from behind gives
  // way to a face in front at the same step, whichever was drawn first.
  int ShownStep(const TPaintTriangle& triangle, float depth) const;
  // Every entry of the cell competes with nearest for the screen pixel
  // (x, y), as the device decides what it shows there: a triangle covers
  // the pixel when it holds the pixel's centre, and its depth is taken at
  // the centre too. The nearest by shown step is kept (of equal steps the
  // later, as the device draws them in the order they were added); false
  // when nearest holds no triangle afterwards. However many triangles a
  // cell lists, the one in front can be anywhere among them.
  bool KeepNearest(const TPtrArray<TPaintTriangle>& cell, float x, float y, TPaintHit& nearest) const;
  // The triangle the device shows at the screen pixel (x, y); false when
  // none of the grid's covers it.
  bool ShownAt(float x, float y, TPaintHit& shown) const;
  // The texture coordinate the device reads at the screen pixel (x, y) of
  // the triangle: through the perspective a pixel left of the pixel's
  // centre at the ends of each of the device's runs of the triangle's span
  // on that row, and along a straight line in between; the span's first
  // pixel alone is read no farther left than just inside the span.
  TVector2 ShownCoordinate(const TPaintTriangle& triangle, float x, float y) const;
  // The polygon's first texture coordinates at a screen point, in or out
  // of the triangle, interpolated through the perspective as the device
  // does.
  static TVector2 TextureCoordinate(const TPaintTriangle& triangle, float x, float y);
  // How far, in texels of a texture of the given side, the texture
  // coordinate lies outside the triangle's own; 0 within them.
  static float TexelsOutside(const TPaintTriangle& triangle, const TVector2& coordinate, int side);
  // Whether a triangle of the same material other than `beyond`, seen from
  // the front, holds the screen point (x, y) and has there, within a texel
  // of a texture of the given side, the texture coordinate `coordinate`:
  // what is read there beyond `beyond`'s edge is then its neighbour's on
  // the paint map.
  bool Continues(const TPaintTriangle& beyond, const TVector2& coordinate, float x, float y, int side) const;
  // (x1 - x0)(y2 - y0) - (x2 - x0)(y1 - y0): above 0 for a triangle the
  // device draws as turned towards the camera.
  static float DoubleArea(const TVector2 (&points)[3]);

  int Count() const { return count; }

  std::vector<TPaintTriangle> triangles;
  int count = 0;
  TPtrArray<TPaintTriangle> cells[kColumns * kRows];
  float cellWidth = kMinCellSize;
  float cellHeight = kMinCellSize;
  TVector2 origin{0.0f, 0.0f};
  TVector2 screenMin{9999.0f, 9999.0f};
  TVector2 screenMax{-9999.0f, -9999.0f};
  float depthScale = 65535.0f;
  float spanLeft = 0.0f;
  float spanRight = 640.0f;
};
