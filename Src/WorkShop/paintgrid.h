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
};

// A painted triangle under a screen point: the point's barycentric weights
// and its distance from the camera, interpolated from the corners' through
// the perspective (their inverses are linear on the screen), so that a
// large triangle slanting away is not taken for nearer than it is.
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

  // Starts a build: no triangles, an empty screen box.
  void Begin();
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
  // The step of the device's depth buffer a depth falls in: it keeps 65535
  // over the depth in 16 bits, so surfaces a few centimetres apart at the
  // workshop's distance share a step, and the one drawn later shows.
  static int DepthStep(float depth);
  // Every entry of the cell that holds the point competes with nearest,
  // which keeps the nearest of them by depth step (of equal steps the later,
  // as the device draws them in the order they were added); false when
  // nearest holds no triangle afterwards. However many triangles a cell
  // lists, the one in front can be anywhere among them.
  static bool KeepNearest(const TPtrArray<TPaintTriangle>& cell, float x, float y, TPaintHit& nearest);
  // The polygon's first texture coordinates at a screen point, in or out
  // of the triangle, interpolated through the perspective as the device
  // does.
  static TVector2 TextureCoordinate(const TPaintTriangle& triangle, float x, float y);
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
};
