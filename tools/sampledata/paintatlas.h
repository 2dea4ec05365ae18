#pragma once
// The sample cars' paint map: every face that takes the car's paint gets
// texels of its own, so that paint sprayed on one place of the car shows
// there and nowhere else. A mesh's paint faces are unfolded into charts,
// flat pieces at true size, and the charts of every mesh are packed into
// the paint texture, as finely as they fit.

#include <vector>

#include "engine/vector.h"

class TMeshNode;

namespace sampledata {

// A paint triangle of a mesh: the index of the polygon it becomes in the
// built mesh, and its corners in metres.
struct PaintTriangle {
  int polygon;
  TVector3 corner[3];
};

// A mesh's paint laid flat: each chart's size, and each triangle's corners
// in metres from the corner of its chart, turning the same way as the
// triangle seen from outside.
struct PaintCharts {
  struct Piece {
    int polygon;
    int chart;
    TVector2 corner[3];
  };
  std::vector<TVector2> sizes;
  std::vector<Piece> pieces;
};

// Grows each chart from its largest free triangle, folding a neighbour that
// shares an edge into the chart's plane while the bend is at most a little
// over a right angle and it lands on nothing laid already.
PaintCharts UnfoldPaint(const std::vector<PaintTriangle>& triangles);

// The charts of one mesh, whose polygons take the texture coordinates.
struct PaintedMesh {
  TMeshNode* node;
  PaintCharts charts;
};

// Lays the charts out in a square paint texture of the side, at the finest
// density (texels a metre) at which they all fit, and writes every
// paint polygon's first texture coordinates. Coordinates are in the texels
// the software device draws: it spreads the side over 0 to 256/255, so
// that the coordinates 0 to 1 cover side x 255/256 texels. Gives the
// density, 0 when nothing fits. Each chart keeps an empty margin of its own
// round it, as wide as the device reads beyond a face's edge.
float LayOutPaintAtlas(std::vector<PaintedMesh>& meshes, int side);

}  // namespace sampledata
