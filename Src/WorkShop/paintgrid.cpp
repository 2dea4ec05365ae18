/*
 * Finds which projected triangle shows at a screen pixel and what texture coordinate the device
 * reads there. Call Begin, Add each triangle, then Finish, which sorts the triangles into a fixed
 * grid of cells; the queries come after that. Add reuses the triangles vector across builds, and
 * the cells hold addresses into it. ShownAt keeps the frontmost triangle under a pixel centre.
 * ShownCoordinate reproduces the device's reading along a row, and TexelsOutside and Continues
 * measure how a coordinate sits against a triangle's texture and its neighbours.
 */
#include "Src/WorkShop/paintgrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Src/texelpaint.h"
#include "engine/devicesampling.h"
#include "engine/mesh.h"

namespace {

// The point's barycentric weights in the triangle, outside it too.
void WeightsAt(const TPaintTriangle& t, float x, float y, float (&w)[3]) {
  const TVector2* p = t.points;
  // Each weight is a signed sub-triangle area over the whole, so points outside get weights below
  // 0 or above 1; at corner p[0] the weights are (1, 0, 0).
  w[1] = ((p[2].x - x) * (p[0].y - y) - (p[0].x - x) * (p[2].y - y)) / t.doubleArea;
  w[2] = ((p[0].x - x) * (p[1].y - y) - (p[1].x - x) * (p[0].y - y)) / t.doubleArea;
  w[0] = 1.0f - (w[1] + w[2]);
}

}  // namespace

// The vector starts with kFirstRecords records, which count indexes into and reuses.
TPaintGrid::TPaintGrid() : triangles(kFirstRecords) {}

void TPaintGrid::Begin(float focal, float left, float right) {
  count = 0;
  // DepthStep divides this by the depth: with focal 1, a depth of 2 gives step 32767, and nearer
  // points give higher steps.
  depthScale = 65535.0f * focal;
  spanLeft = left;
  spanRight = right;
  // Sentinels that any real point replaces.
  screenMin.Set(9999.0f, 9999.0f);
  screenMax.Set(-9999.0f, -9999.0f);
}

float TPaintGrid::DoubleArea(const TVector2 (&points)[3]) {
  return (points[1].x - points[0].x) * (points[2].y - points[0].y) -
         (points[2].x - points[0].x) * (points[1].y - points[0].y);
}

bool TPaintGrid::Add(const TVector2 (&points)[3], const float (&distances)[3], TPolygon* polygon) {
  for (int i = 0; i < 3; ++i) {
    // The negated comparison also rejects a NaN distance, as well as zero and negative ones.
    if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y) || !(distances[i] > 0.0f)) return false;
  }
  const float doubleArea = DoubleArea(points);
  // An edge-on triangle covers no pixel, and its weights would divide by 0.
  if (doubleArea == 0.0f) return false;
  // The cells take the records' addresses only when the build finishes.
  if (static_cast<std::size_t>(count) == triangles.size()) triangles.emplace_back();
  TPaintTriangle& t = triangles[static_cast<std::size_t>(count++)];
  for (int i = 0; i < 3; ++i) {
    t.points[i] = points[i];
    t.distances[i] = distances[i];
    screenMin.x = std::min(screenMin.x, points[i].x);
    screenMin.y = std::min(screenMin.y, points[i].y);
    screenMax.x = std::max(screenMax.x, points[i].x);
    screenMax.y = std::max(screenMax.y, points[i].y);
  }
  t.doubleArea = doubleArea;
  t.polygon = polygon;
  return true;
}

void TPaintGrid::Finish() {
  for (TPtrArray<TPaintTriangle>& cell : cells) {
    for (unsigned int i = 0; i < cell.GetCount(); ++i) cell[i] = nullptr;
  }
  // The box is split into kColumns − 2 and kRows − 2 cells and the origin is moved one cell back,
  // leaving a spare cell on each side; kMinCellSize keeps a flat box from giving zero-sized cells.
  cellWidth = std::max((screenMax.x - screenMin.x) / (kColumns - 2), kMinCellSize);
  cellHeight = std::max((screenMax.y - screenMin.y) / (kRows - 2), kMinCellSize);
  origin.Set(screenMin.x - cellWidth, screenMin.y - cellHeight);
  for (int n = 0; n < count; ++n) {
    TPaintTriangle& t = triangles[static_cast<std::size_t>(n)];
    TVector2 lo(999.0f, 999.0f);
    TVector2 hi(-999.0f, -999.0f);
    for (const TVector2& p : t.points) {
      const TVector2 c((p.x - origin.x) / cellWidth, (p.y - origin.y) / cellHeight);
      lo.Set(std::min(lo.x, c.x), std::min(lo.y, c.y));
      hi.Set(std::max(hi.x, c.x), std::max(hi.y, c.y));
    }
    // The first cell is always covered, and later cells while their index is below the far corner;
    // lo.x 2.3 and hi.x 4.0 cover columns 2 and 3.
    const int firstColumn = std::clamp(static_cast<int>(lo.x), 0, kColumns - 1);
    const int firstRow = std::clamp(static_cast<int>(lo.y), 0, kRows - 1);
    for (int row = firstRow; row < kRows && (row == firstRow || static_cast<float>(row) < hi.y); ++row) {
      for (int column = firstColumn;
           column < kColumns && (column == firstColumn || static_cast<float>(column) < hi.x); ++column) {
        cells[row * kColumns + column].Add(&t);
      }
    }
  }
}

const TPtrArray<TPaintTriangle>* TPaintGrid::CellAt(float x, float y) const {
  // Points left of or above the grid have no cell.
  if (x < origin.x || y < origin.y) return nullptr;
  // As the triangles were entered: a whole-pixel offset would put points
  // near a cell's left or top edge into the cell before, which does not
  // list the triangles beginning after that edge.
  const float column = std::trunc((x - origin.x) / cellWidth);
  const float row = std::trunc((y - origin.y) / cellHeight);
  // Points beyond the last column or row have no cell.
  if (column >= kColumns || row >= kRows) return nullptr;
  return &cells[static_cast<int>(row) * kColumns + static_cast<int>(column)];
}

bool TPaintGrid::Contains(const TPaintTriangle& t, float x, float y, float (&weights)[3]) {
  float w[3];
  WeightsAt(t, x, y, w);
  // Each weight must lie in [0, 1]; a NaN weight fails too.
  for (const int i : {1, 2, 0})
    if (!(w[i] >= 0.0f && w[i] <= 1.0f)) return false;
  std::copy(w, w + 3, weights);
  return true;
}

int TPaintGrid::DepthStep(float depth) const {
  // Truncating depthScale over depth, clamped to 0..65535, gives the integer depth steps the
  // comparison below uses.
  return static_cast<int>(std::clamp(std::floor(static_cast<double>(depthScale) / depth), 0.0, 65535.0));
}

int TPaintGrid::ShownStep(const TPaintTriangle& t, float depth) const {
  // A back-facing triangle loses kDeviceBackFaceDepthSteps, so at equal depth a front face shows.
  return DepthStep(depth) - (t.SeenFromBehind() ? kDeviceBackFaceDepthSteps : 0);
}

bool TPaintGrid::KeepNearest(const TPtrArray<TPaintTriangle>& cell, float x, float y,
                             TPaintHit& nearest) const {
  // Containment is tested at the pixel centre, while depth is taken at DeviceDepthX(x) on the
  // centre row.
  const float centreX = x + kPixelCentre, centreY = y + kPixelCentre;
  for (unsigned int k = 0; k < cell.GetCount(); ++k) {
    const TPaintTriangle* t = cell[k];
    // The scan stops at the first null entry, as Finish leaves stale slots null.
    if (!t) break;
    float weights[3];
    if (!Contains(*t, centreX, centreY, weights)) continue;
    float at[3];
    WeightsAt(*t, DeviceDepthX(x), centreY, at);
    // Depth is the reciprocal of the weighted reciprocal corner distances, which is correct under
    // perspective.
    const float depth = 1.0f / (at[0] / t->distances[0] + at[1] / t->distances[1] + at[2] / t->distances[2]);
    // A later triangle is dropped only if its step is lower, that is farther; on a tie it replaces
    // the kept one.
    if (nearest.triangle && ShownStep(*t, depth) < ShownStep(*nearest.triangle, nearest.depth)) continue;
    nearest.weights[0] = weights[0];
    nearest.weights[1] = weights[1];
    nearest.weights[2] = weights[2];
    nearest.depth = depth;
    nearest.triangle = t;
  }
  return nearest.triangle != nullptr;
}

bool TPaintGrid::ShownAt(float x, float y, TPaintHit& shown) const {
  // The cell is picked at the pixel centre, the same point KeepNearest tests.
  const TPtrArray<TPaintTriangle>* cell = CellAt(x + kPixelCentre, y + kPixelCentre);
  return cell && KeepNearest(*cell, x, y, shown);
}

TVector2 TPaintGrid::ShownCoordinate(const TPaintTriangle& t, float x, float y) const {
  // The span: the columns whose centres lie in the triangle on the row the
  // device reads.
  const float rowY = DeviceReadY(y);
  // The bounds start inverted, so the first crossing sets both.
  float left = spanRight, right = spanLeft;
  for (int e = 0; e < 3; ++e) {
    const TVector2& a = t.points[e];
    const TVector2& b = t.points[(e + 1) % 3];
    // An edge with both ends on the same side of the row does not cross it.
    if ((a.y > rowY) == (b.y > rowY)) continue;
    const float crossing = a.x + (rowY - a.y) * (b.x - a.x) / (b.y - a.y);
    left = std::min(left, crossing);
    right = std::max(right, crossing);
  }
  // The span is the pixel columns whose centres lie between the crossings, clipped to the view's
  // bounds.
  const float first = std::max(std::ceil(left - kPixelCentre), spanLeft);
  const float end = std::min(std::ceil(right - kPixelCentre), spanRight);
  // Outside the span, or when it is empty, the coordinate is read directly at the device's point.
  if (!(first < end) || x < first || x >= end) return TextureCoordinate(t, DeviceReadX(x), rowY);
  if (x < first + 1.0f) {
    // The span's first pixel is read no farther left than just inside where
    // the span begins: the triangle's edge, or the view's left bound where
    // the device cut the triangle there.
    const float spanStart = std::max(left, spanLeft + kDeviceViewportInset / 2.0f);
    const float inside = std::min(spanStart + kDeviceEdgeInset, DeviceReadX(end));
    return TextureCoordinate(t, std::max(DeviceReadX(first), inside), rowY);
  }
  // Inside the span, the coordinate is interpolated linearly between run ends; with a run of 8, x
  // = first + 11 falls in the run from first + 8.
  const float run = static_cast<float>(kDeviceRunLength);
  const float runStart = first + std::floor((x - first) / run) * run;
  const float runEnd = std::min(runStart + run, end);
  const TVector2 from = TextureCoordinate(t, DeviceReadX(runStart), rowY);
  const TVector2 to = TextureCoordinate(t, DeviceReadX(runEnd), rowY);
  return from + (to - from) * ((x - runStart) / (runEnd - runStart));
}

TVector2 TPaintGrid::TextureCoordinate(const TPaintTriangle& t, float x, float y) {
  float w[3];
  WeightsAt(t, x, y, w);
  // Screen weights over the corners' depths are linear in the surface.
  const float q[3] = {w[0] / t.distances[0], w[1] / t.distances[1], w[2] / t.distances[2]};
  const float sum = q[0] + q[1] + q[2];
  const TVector2* uv = t.polygon->uv1;
  TVector2 at(0.0f, 0.0f);
  for (int i = 0; i < 3; ++i) at = at + uv[i] * (q[i] / sum);
  return at;
}

float TPaintGrid::TexelsOutside(const TPaintTriangle& t, const TVector2& coordinate, int side) {
  const auto cross = [](const TVector2& a, const TVector2& b) { return a.x * b.y - a.y * b.x; };
  // Coordinates are scaled to texels of the shown side, so the result is in texels.
  const float scale = static_cast<float>(ShownSpan(side));
  const TVector2 p = coordinate * scale;
  const TVector2 c[3] = {t.polygon->uv1[0] * scale, t.polygon->uv1[1] * scale, t.polygon->uv1[2] * scale};
  // The sign of turn gives the winding; a zero-area texture triangle never counts as inside.
  const float turn = cross(c[1] - c[0], c[2] - c[0]);
  bool inside = turn != 0.0f;
  float nearest = std::numeric_limits<float>::max();
  for (int e = 0; e < 3; ++e) {
    const TVector2 a = c[e], edge = c[(e + 1) % 3] - c[e], toP = p - a;
    // A point on the outer side of any edge is outside.
    if (cross(edge, toP) * turn < 0.0f) inside = false;
    const float length2 = edge.x * edge.x + edge.y * edge.y;
    const float along =
        length2 > 0.0f ? std::clamp((toP.x * edge.x + toP.y * edge.y) / length2, 0.0f, 1.0f) : 0.0f;
    const TVector2 off = toP - edge * along;
    nearest = std::min(nearest, std::sqrt(off.x * off.x + off.y * off.y));
  }
  // Inside gives 0; otherwise the result is the distance to the nearest edge in texels.
  return inside ? 0.0f : nearest;
}

bool TPaintGrid::Continues(const TPaintTriangle& beyond, const TVector2& coordinate, float x, float y,
                           int side) const {
  const TPtrArray<TPaintTriangle>* cell = CellAt(x, y);
  if (!cell) return false;
  // One texel in texture-coordinate units for this side.
  const float texel = static_cast<float>(1.0 / ShownSpan(side));
  for (unsigned int k = 0; k < cell->GetCount(); ++k) {
    const TPaintTriangle* t = (*cell)[k];
    if (!t) break;
    float weights[3];
    // Only other front-facing triangles of the same material that contain the point can continue
    // the surface.
    if (t == &beyond || t->SeenFromBehind() || t->polygon->material != beyond.polygon->material ||
        !Contains(*t, x, y, weights))
      continue;
    const TVector2 there = TextureCoordinate(*t, x, y);
    // The surface continues if the neighbour's coordinate there is within one texel on both axes.
    if (std::fabs(there.x - coordinate.x) <= texel && std::fabs(there.y - coordinate.y) <= texel) return true;
  }
  return false;
}
