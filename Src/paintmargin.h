#pragma once
// The margins of a car's paint map. The software device reads a face's
// texels inside its spans, but its fixed-point steps may land on a texel
// just beyond the face's own. Each piece of the paint map keeps an empty
// margin of its own round it, and a texel on a piece's rim is painted
// together with the margin texels beyond it, so every texel a paint face
// can show takes that face's paint.

#include <vector>

#include "base/ptrarray.h"

class TKitImage;
class TMeshNode;
class TPolygon;
struct TVector3;

// The margin's width: on the sample cars, from views all round and steep
// tilts, the device shows no texel more than one beyond a face's own; one
// more is kept in hand. A paint map keeps twice this many empty texels
// between its pieces and this many from the texture's edges.
inline constexpr int kPaintMargin = 2;

// The texels of a width x height texture, as y x width + x, that the
// polygon's first triangle touches in the texels the device draws, wrapped
// into the texture as the device reads them.
std::vector<int> TouchedTexels(const TPolygon& polygon, int width, int height);

class TPaintMargin {
 public:
  // Lays the margins round the texels that the repaintable polygons of the
  // meshes touch. A margin texel extends the nearest touched texel within
  // kPaintMargin; one as near to two pieces extends neither.
  void Build(const TPtrArray<TMeshNode>& meshes, int width, int height);
  bool BuiltFor(int width, int height) const { return built && width == mapWidth && height == mapHeight; }

  // Paints the texel and the margin texels that extend it; a texel outside
  // the map paints nothing.
  void Paint(TKitImage* picture, const TVector3& colour, int x, int y) const;
  // Paints every texel the polygon touches, with its margin.
  void PaintPolygon(TKitImage* picture, const TPolygon& polygon, const TVector3& colour) const;

  // The texel that the texel at (x, y) extends, as y x width + x: itself when
  // a polygon touches it, -1 when it belongs to no piece.
  int Source(int x, int y) const;

 private:
  bool built = false;
  int mapWidth = 0;
  int mapHeight = 0;
  std::vector<int> source;
  // The margin texels extending texel t are extensions[first[t]] up to
  // extensions[first[t + 1]].
  std::vector<int> first;
  std::vector<int> extensions;
};
