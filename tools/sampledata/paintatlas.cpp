#include "tools/sampledata/paintatlas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <numeric>
#include <tuple>
#include <utility>

#include "Src/paintmargin.h"
#include "engine/devicesampling.h"
#include "engine/mesh.h"
#include "engine/meshnode.h"

namespace sampledata {
namespace {

// A bend gentler than this folds into the chart: an arch's run of faces
// does, a box's edge does not.
const float kFoldCosine = std::cos(30.0f * 3.14159265f / 180.0f);
// Corners closer than this (metres) are one point.
constexpr float kWeld = 1e-4f;
// Triangles that overlap by less than this (metres) only touch.
constexpr float kTouch = 1e-5f;

using PointKey = std::tuple<long, long, long>;

PointKey KeyOf(const TVector3& p) {
  return {std::lround(p.x / kWeld), std::lround(p.y / kWeld), std::lround(p.z / kWeld)};
}

TVector2 Right(const TVector2& d) { return {d.y, -d.x}; }

float Cross2(const TVector2& a, const TVector2& b) { return a.x * b.y - a.y * b.x; }

// True when the two triangles share some area, not just an edge or a
// corner: no edge of either separates them.
bool Overlap(const std::array<TVector2, 3>& a, const std::array<TVector2, 3>& b) {
  for (const auto* t : {&a, &b}) {
    for (int e = 0; e < 3; ++e) {
      const TVector2 d = (*t)[(e + 1) % 3] - (*t)[e];
      const float length = std::sqrt(d.x * d.x + d.y * d.y);
      if (length < kTouch) continue;
      const TVector2 axis(d.y / length, -d.x / length);
      float loA = 1e30f, hiA = -1e30f, loB = 1e30f, hiB = -1e30f;
      for (const TVector2& p : a) {
        const float s = p.x * axis.x + p.y * axis.y;
        loA = std::min(loA, s), hiA = std::max(hiA, s);
      }
      for (const TVector2& p : b) {
        const float s = p.x * axis.x + p.y * axis.y;
        loB = std::min(loB, s), hiB = std::max(hiB, s);
      }
      if (hiA <= loB + kTouch || hiB <= loA + kTouch) return false;
    }
  }
  return true;
}

TVector3 Normal(const PaintTriangle& t) {
  TVector3 n = Cross(t.corner[1] - t.corner[0], t.corner[2] - t.corner[0]);
  n.Normalize();
  return n;
}

float Area(const PaintTriangle& t) {
  return Cross(t.corner[1] - t.corner[0], t.corner[2] - t.corner[0]).Length();
}

// Turns a chart so that its box is smallest and lies wider than high, its
// corner at the origin; gives its size.
TVector2 Settle(std::vector<PaintCharts::Piece>& pieces, std::size_t first) {
  float bestArea = 1e30f, bestCos = 1.0f, bestSin = 0.0f;
  for (std::size_t i = first; i < pieces.size(); ++i) {
    for (int e = 0; e < 3; ++e) {
      const TVector2 d = pieces[i].corner[(e + 1) % 3] - pieces[i].corner[e];
      const float length = std::sqrt(d.x * d.x + d.y * d.y);
      if (length < kTouch) continue;
      const float c = d.x / length, s = d.y / length;
      float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
      for (std::size_t j = first; j < pieces.size(); ++j) {
        for (const TVector2& p : pieces[j].corner) {
          const float x = p.x * c + p.y * s, y = -p.x * s + p.y * c;
          lo[0] = std::min(lo[0], x), hi[0] = std::max(hi[0], x);
          lo[1] = std::min(lo[1], y), hi[1] = std::max(hi[1], y);
        }
      }
      const float area = (hi[0] - lo[0]) * (hi[1] - lo[1]);
      if (area < bestArea - 1e-9f) bestArea = area, bestCos = c, bestSin = s;
    }
  }
  float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
  for (std::size_t j = first; j < pieces.size(); ++j) {
    for (TVector2& p : pieces[j].corner) {
      p.Set(p.x * bestCos + p.y * bestSin, -p.x * bestSin + p.y * bestCos);
      lo[0] = std::min(lo[0], p.x), hi[0] = std::max(hi[0], p.x);
      lo[1] = std::min(lo[1], p.y), hi[1] = std::max(hi[1], p.y);
    }
  }
  const bool upright = hi[1] - lo[1] > hi[0] - lo[0];
  for (std::size_t j = first; j < pieces.size(); ++j) {
    for (TVector2& p : pieces[j].corner) {
      // A quarter turn keeps the way the chart turns.
      p = upright ? TVector2(p.y - lo[1], hi[0] - p.x) : TVector2(p.x - lo[0], p.y - lo[1]);
    }
  }
  return upright ? TVector2(hi[1] - lo[1], hi[0] - lo[0]) : TVector2(hi[0] - lo[0], hi[1] - lo[1]);
}

struct Size {
  int w, h;
};
struct Spot {
  int x, y;
};

// Places the rectangles bottom-left on a skyline within the width, each
// kept gap texels from the others; false when one does not fit under the
// limit. Larger rectangles go first.
bool PackSkyline(const std::vector<Size>& sizes, int width, int limit, int gap, std::vector<Spot>& at,
                 int& usedWidth, int& usedHeight) {
  std::vector<std::size_t> order(sizes.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return std::tie(sizes[a].h, sizes[a].w) > std::tie(sizes[b].h, sizes[b].w);
  });
  std::vector<int> sky(static_cast<std::size_t>(std::max(width, 0)), 0);
  at.assign(sizes.size(), {0, 0});
  usedWidth = usedHeight = 0;
  for (const std::size_t i : order) {
    const Size s = sizes[i];
    if (s.w > width) return false;
    int bestX = -1, bestY = 0;
    for (int x = 0; x + s.w <= width; ++x) {
      // The gap to the right as well: what stands there may be taller.
      const int y = *std::max_element(sky.begin() + x, sky.begin() + std::min(x + s.w + gap, width));
      if (bestX < 0 || y < bestY) bestX = x, bestY = y;
    }
    if (bestY + s.h > limit) return false;
    at[i] = {bestX, bestY};
    std::fill(sky.begin() + bestX, sky.begin() + std::min(bestX + s.w + gap, width), bestY + s.h + gap);
    usedWidth = std::max(usedWidth, bestX + s.w);
    usedHeight = std::max(usedHeight, bestY + s.h);
  }
  return true;
}

// The texels a chart of that size in metres touches at the density, laid
// half a texel in from its corner.
Size ChartTexels(const TVector2& size, float density) {
  return {static_cast<int>(std::floor(0.5f + size.x * density)) + 1,
          static_cast<int>(std::floor(0.5f + size.y * density)) + 1};
}

}  // namespace

PaintCharts UnfoldPaint(const std::vector<PaintTriangle>& triangles) {
  // Each directed edge, by its corners' points, to the triangle and its
  // edge; a neighbour runs the shared edge the other way.
  std::map<std::pair<PointKey, PointKey>, std::vector<std::pair<int, int>>> edges;
  for (std::size_t t = 0; t < triangles.size(); ++t) {
    for (int e = 0; e < 3; ++e)
      edges[{KeyOf(triangles[t].corner[e]), KeyOf(triangles[t].corner[(e + 1) % 3])}].emplace_back(
          static_cast<int>(t), e);
  }
  std::vector<std::size_t> seeds(triangles.size());
  std::iota(seeds.begin(), seeds.end(), std::size_t{0});
  std::stable_sort(seeds.begin(), seeds.end(),
                   [&](std::size_t a, std::size_t b) { return Area(triangles[a]) > Area(triangles[b]); });

  PaintCharts charts;
  std::vector<int> piece(triangles.size(), -1);  // each triangle's piece, -1 while free
  for (const std::size_t seed : seeds) {
    if (piece[seed] >= 0) continue;
    const int chart = static_cast<int>(charts.sizes.size());
    const std::size_t first = charts.pieces.size();
    const PaintTriangle& s = triangles[seed];
    TVector3 e1 = s.corner[1] - s.corner[0];
    e1.Normalize();
    const TVector3 e2 = Cross(Normal(s), e1);
    PaintCharts::Piece root{s.polygon, chart, {}};
    for (int c = 0; c < 3; ++c) {
      const TVector3 d = s.corner[c] - s.corner[0];
      root.corner[c].Set(d.Dot(e1), d.Dot(e2));
    }
    piece[seed] = static_cast<int>(charts.pieces.size());
    charts.pieces.push_back(root);
    std::vector<std::size_t> queue = {seed};
    for (std::size_t q = 0; q < queue.size(); ++q) {
      const std::size_t t = queue[q];
      const PaintTriangle& from = triangles[t];
      for (int e = 0; e < 3; ++e) {
        const TVector3& a3 = from.corner[e];
        const TVector3& b3 = from.corner[(e + 1) % 3];
        const auto found = edges.find({KeyOf(b3), KeyOf(a3)});
        if (found == edges.end()) continue;
        for (const auto& [u, j] : found->second) {
          if (piece[static_cast<std::size_t>(u)] >= 0) continue;
          const PaintTriangle& next = triangles[static_cast<std::size_t>(u)];
          if (Normal(from).Dot(Normal(next)) < kFoldCosine) continue;
          // The neighbour's far corner, turned about the shared edge into
          // the chart, on the side away from this triangle.
          const PaintCharts::Piece& laid = charts.pieces[static_cast<std::size_t>(piece[t])];
          const TVector2 a = laid.corner[e], b = laid.corner[(e + 1) % 3];
          TVector3 along3 = b3 - a3;
          const float length = along3.Length();
          if (length < kTouch) continue;
          along3 = along3 * (1.0f / length);
          const TVector3 r3 = next.corner[(j + 2) % 3] - a3;
          const float along = r3.Dot(along3);
          const float across = (r3 - along3 * along).Length();
          TVector2 d = b - a;
          d = d * (1.0f / std::sqrt(d.x * d.x + d.y * d.y));
          PaintCharts::Piece folded{next.polygon, chart, {}};
          folded.corner[j] = b;
          folded.corner[(j + 1) % 3] = a;
          folded.corner[(j + 2) % 3] = a + d * along + Right(d) * across;
          const std::array<TVector2, 3> shape = {folded.corner[0], folded.corner[1], folded.corner[2]};
          if (Cross2(shape[1] - shape[0], shape[2] - shape[0]) <= 0.0f) continue;
          bool free = true;
          for (std::size_t k = first; k < charts.pieces.size() && free; ++k) {
            const PaintCharts::Piece& other = charts.pieces[k];
            free = !Overlap(shape, {other.corner[0], other.corner[1], other.corner[2]});
          }
          if (!free) continue;
          piece[static_cast<std::size_t>(u)] = static_cast<int>(charts.pieces.size());
          charts.pieces.push_back(folded);
          queue.push_back(static_cast<std::size_t>(u));
        }
      }
    }
    charts.sizes.push_back(Settle(charts.pieces, first));
  }
  return charts;
}

float LayOutPaintAtlas(std::vector<PaintedMesh>& meshes, int side) {
  // Coordinates 0 to 1 cover this many texels of the side on the device.
  const float shown = static_cast<float>(ShownSpan(side));
  // The margins of the charts on the texture's edges stay inside it.
  const int usable = static_cast<int>(shown) - 2 * kPaintMargin;
  std::vector<Spot> places;
  const auto fits = [&](float trial) {
    std::vector<Size> sizes;
    for (const PaintedMesh& painted : meshes)
      for (const TVector2& s : painted.charts.sizes) sizes.push_back(ChartTexels(s, trial));
    int w = 0, h = 0;
    return PackSkyline(sizes, usable, usable, 2 * kPaintMargin, places, w, h);
  };
  // The finest density that fits, to a quarter texel a metre.
  int lo = 16, hi = 800;  // quarters
  if (!fits(lo / 4.0f)) return 0.0f;
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    (fits(mid / 4.0f) ? lo : hi) = mid;
  }
  const float density = lo / 4.0f;
  fits(density);
  std::size_t first = 0;
  for (PaintedMesh& painted : meshes) {
    TMesh& mesh = *painted.node->mesh;
    for (const PaintCharts::Piece& p : painted.charts.pieces) {
      const Spot chart = places[first + static_cast<std::size_t>(p.chart)];
      const float x = static_cast<float>(chart.x + kPaintMargin) + 0.5f;
      const float y = static_cast<float>(chart.y + kPaintMargin) + 0.5f;
      for (int c = 0; c < 3; ++c)
        mesh.polygons[p.polygon].uv1[c].Set((x + p.corner[c].x * density) / shown,
                                            (y + p.corner[c].y * density) / shown);
    }
    first += painted.charts.sizes.size();
  }
  return density;
}

}  // namespace sampledata
