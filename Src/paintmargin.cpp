#include "Src/paintmargin.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Src/texelpaint.h"
#include "engine/devicesampling.h"
#include "engine/mesh.h"
#include "engine/meshnode.h"
#include "engine/paintmark.h"

namespace {

constexpr int kNone = -1;
// A margin texel as near to two pieces.
constexpr int kContested = -2;

// Texel positions this far from the map's own lie between floats farther
// apart than a texel: no texel is told from its neighbour there.
constexpr float kFarthestTexel = 1 << 22;
// A triangle is followed across at most this many maps each way from where
// it begins; one drawn larger shows the same texels again and again.
constexpr int kMostMaps = 4;

// The larger of the four corners' values of a + b x + c y over the texel's
// square: whether some of the square lies on the inner side of an edge.
float MostInside(float a, float b, float c, int tx, int ty) {
  const float x0 = static_cast<float>(tx), y0 = static_cast<float>(ty);
  return a + std::max(b * x0, b * (x0 + 1.0f)) + std::max(c * y0, c * (y0 + 1.0f));
}

}  // namespace

std::vector<int> TouchedTexels(const TPolygon& polygon, int width, int height) {
  std::vector<int> touched;
  if (polygon.cornerCount < 3 || !polygon.uv1 || width <= 0 || height <= 0) return touched;
  const float sx = static_cast<float>(ShownSpan(width)), sy = static_cast<float>(ShownSpan(height));
  float x[3], y[3];
  for (int c = 0; c < 3; ++c) {
    x[c] = polygon.uv1[c].x * sx;
    y[c] = polygon.uv1[c].y * sy;
    if (!(std::fabs(x[c]) < kFarthestTexel) || !(std::fabs(y[c]) < kFarthestTexel)) return touched;
  }
  // The device reads a texture as if it lay again beside itself on every
  // side: laid a whole map away the triangle shows the same texels. Moved by
  // whole maps (exactly, this near the map) to begin within the map, the
  // texels it touches beyond the map's right or bottom edge are those at its
  // left or top.
  const float shiftX =
      std::floor(std::min({x[0], x[1], x[2]}) / static_cast<float>(width)) * static_cast<float>(width);
  const float shiftY =
      std::floor(std::min({y[0], y[1], y[2]}) / static_cast<float>(height)) * static_cast<float>(height);
  for (int c = 0; c < 3; ++c) x[c] -= shiftX, y[c] -= shiftY;
  const float area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
  const float turn = area < 0.0f ? -1.0f : 1.0f;
  const int left = std::max(static_cast<int>(std::floor(std::min({x[0], x[1], x[2]}))), 0);
  const int top = std::max(static_cast<int>(std::floor(std::min({y[0], y[1], y[2]}))), 0);
  const int right =
      std::min(static_cast<int>(std::floor(std::max({x[0], x[1], x[2]}))), kMostMaps * width - 1);
  const int bottom =
      std::min(static_cast<int>(std::floor(std::max({y[0], y[1], y[2]}))), kMostMaps * height - 1);
  // Only a triangle wider or taller than the map comes back to a texel.
  const bool repeats = right - left >= width || bottom - top >= height;
  std::vector<char> seen(repeats ? static_cast<std::size_t>(width) * static_cast<std::size_t>(height) : 0, 0);
  for (int ty = top; ty <= bottom; ++ty) {
    for (int tx = left; tx <= right; ++tx) {
      bool touches = true;
      for (int e = 0; e < 3 && touches && area != 0.0f; ++e) {
        const int f = (e + 1) % 3;
        // turn x ((x_f - x_e)(py - y_e) - (y_f - y_e)(px - x_e)) >= 0 inside.
        const float b = -turn * (y[f] - y[e]), c = turn * (x[f] - x[e]);
        const float a = -(b * x[e] + c * y[e]);
        touches = MostInside(a, b, c, tx, ty) >= 0.0f;
      }
      if (!touches) continue;
      const int t = ty % height * width + tx % width;
      if (repeats && std::exchange(seen[static_cast<std::size_t>(t)], 1)) continue;
      touched.push_back(t);
    }
  }
  return touched;
}

void TPaintMargin::Build(const TPtrArray<TMeshNode>& meshes, int width, int height) {
  built = true;
  mapWidth = std::max(width, 0);
  mapHeight = std::max(height, 0);
  const int count = mapWidth * mapHeight;
  source.assign(static_cast<std::size_t>(count), kNone);
  std::vector<int> piece(static_cast<std::size_t>(count), kNone);
  for (const TMeshNode* node : meshes) {
    if (!node || !node->mesh) continue;
    const TMesh& mesh = *node->mesh;
    for (int p = 0; p < mesh.polygonCount; ++p) {
      if (!IsRepaintableMaterial(mesh.polygons[p].material)) continue;
      for (const int t : TouchedTexels(mesh.polygons[p], mapWidth, mapHeight))
        source[static_cast<std::size_t>(t)] = t;
    }
  }
  // Pieces: touched texels meeting at a side or a corner, round the map's
  // edges as the device reads it.
  const auto neighbours = [&](int t, auto visit) {
    const int tx = t % mapWidth, ty = t / mapWidth;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = (tx + dx + mapWidth) % mapWidth, ny = (ty + dy + mapHeight) % mapHeight;
        if (dx || dy) visit(ny * mapWidth + nx);
      }
  };
  int pieces = 0;
  std::vector<int> fill;
  for (int t = 0; t < count; ++t) {
    if (source[static_cast<std::size_t>(t)] != t || piece[static_cast<std::size_t>(t)] != kNone) continue;
    piece[static_cast<std::size_t>(t)] = pieces;
    fill.assign(1, t);
    while (!fill.empty()) {
      const int at = fill.back();
      fill.pop_back();
      neighbours(at, [&](int n) {
        if (source[static_cast<std::size_t>(n)] == n && piece[static_cast<std::size_t>(n)] == kNone) {
          piece[static_cast<std::size_t>(n)] = pieces;
          fill.push_back(n);
        }
      });
    }
    ++pieces;
  }
  // Rings round the pieces, one texel wider each step; a ring's texel takes
  // the source of the texel it was reached from.
  std::vector<int> ring;
  for (int t = 0; t < count; ++t)
    if (source[static_cast<std::size_t>(t)] == t) ring.push_back(t);
  std::vector<int> next;
  // The ring each texel was reached in; touched texels are ring 0.
  std::vector<int> reachedIn(static_cast<std::size_t>(count), kNone);
  for (const int t : ring) reachedIn[static_cast<std::size_t>(t)] = 0;
  for (int step = 0; step < kPaintMargin && !ring.empty(); ++step) {
    next.clear();
    for (const int at : ring) {
      if (piece[static_cast<std::size_t>(at)] == kContested) continue;
      neighbours(at, [&](int n) {
        int& reached = piece[static_cast<std::size_t>(n)];
        if (reached == kNone) {
          reached = piece[static_cast<std::size_t>(at)];
          reachedIn[static_cast<std::size_t>(n)] = step + 1;
          source[static_cast<std::size_t>(n)] = source[static_cast<std::size_t>(at)];
          next.push_back(n);
        } else if (reachedIn[static_cast<std::size_t>(n)] == step + 1 &&
                   reached != piece[static_cast<std::size_t>(at)] && reached != kContested) {
          reached = kContested;
          source[static_cast<std::size_t>(n)] = kNone;
        }
      });
    }
    ring.swap(next);
  }
  first.assign(static_cast<std::size_t>(count) + 1, 0);
  for (int t = 0; t < count; ++t) {
    const int s = source[static_cast<std::size_t>(t)];
    if (s >= 0 && s != t) ++first[static_cast<std::size_t>(s) + 1];
  }
  for (int t = 0; t < count; ++t)
    first[static_cast<std::size_t>(t) + 1] += first[static_cast<std::size_t>(t)];
  extensions.assign(static_cast<std::size_t>(first[static_cast<std::size_t>(count)]), 0);
  std::vector<int> filled(first.begin(), first.end() - 1);
  for (int t = 0; t < count; ++t) {
    const int s = source[static_cast<std::size_t>(t)];
    if (s >= 0 && s != t) extensions[static_cast<std::size_t>(filled[static_cast<std::size_t>(s)]++)] = t;
  }
}

int TPaintMargin::Source(int x, int y) const {
  if (!built || x < 0 || y < 0 || x >= mapWidth || y >= mapHeight) return kNone;
  return std::max(source[static_cast<std::size_t>(y * mapWidth + x)], kNone);
}

void TPaintMargin::Paint(TKitImage* picture, const TVector3& colour, int x, int y) const {
  // Outside the map, y x width + x may name a texel inside it, or -1, the
  // source of no texel.
  if (!built || x < 0 || y < 0 || x >= mapWidth || y >= mapHeight) return;
  PaintPixel(picture, colour, x, y);
  const int t = y * mapWidth + x;
  if (Source(x, y) != t) return;
  for (int k = first[static_cast<std::size_t>(t)]; k < first[static_cast<std::size_t>(t) + 1]; ++k) {
    const int e = extensions[static_cast<std::size_t>(k)];
    PaintPixel(picture, colour, e % mapWidth, e / mapWidth);
  }
}

void TPaintMargin::PaintPolygon(TKitImage* picture, const TPolygon& polygon, const TVector3& colour) const {
  for (const int t : TouchedTexels(polygon, mapWidth, mapHeight))
    Paint(picture, colour, t % mapWidth, t / mapWidth);
}
