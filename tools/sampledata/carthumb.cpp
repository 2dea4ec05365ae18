#include "tools/sampledata/carthumb.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/mesh.h"

namespace sampledata {
namespace {

// The front must show at least this share of what the best turn shows.
constexpr float kFrontShare = 0.5f;
constexpr int kGrid = 64;
// The thumbnail's lens: 1 / tan(pi / 8).
constexpr float kFocal = 2.4142134f;

TMatrix4 Rows(const TVector3& x, const TVector3& y, const TVector3& z) {
  TMatrix4 turn = IdentityMatrix();
  turn[0] = x;
  turn[1] = y;
  turn[2] = z;
  return turn;
}

struct Flat {
  float x, y;
};

float Side(const Flat& a, const Flat& b, float x, float y) {
  return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

// The share of the thumbnail's view the turned mesh covers.
float ViewShare(const TMesh& mesh, const TMatrix4& turn) {
  const float distance = mesh.bounds.radius / std::tan(std::numbers::pi_v<float> / 8.0f);
  std::vector<char> covered(kGrid * kGrid, 0);
  const auto cell = [](float u) { return std::clamp(int((u + 1.0f) * 0.5f * kGrid), 0, kGrid - 1); };
  for (int p = 0; p < mesh.polygonCount; ++p) {
    const TPolygon& polygon = mesh.polygons[p];
    Flat corner[3];
    for (int c = 0; c < 3; ++c) {
      const TVector3 v = RotateByMatrix(polygon.corners[c]->position, turn);
      const float z = v.z + distance;
      corner[c] = {v.x / z * kFocal, v.y / z * kFocal};
    }
    const float area = Side(corner[0], corner[1], corner[2].x, corner[2].y);
    if (area == 0.0f) continue;
    for (int gy = cell(std::min({corner[0].y, corner[1].y, corner[2].y}));
         gy <= cell(std::max({corner[0].y, corner[1].y, corner[2].y})); ++gy) {
      for (int gx = cell(std::min({corner[0].x, corner[1].x, corner[2].x}));
           gx <= cell(std::max({corner[0].x, corner[1].x, corner[2].x})); ++gx) {
        const float x = (gx + 0.5f) * 2.0f / kGrid - 1.0f, y = (gy + 0.5f) * 2.0f / kGrid - 1.0f;
        if (Side(corner[0], corner[1], x, y) * area >= 0.0f &&
            Side(corner[1], corner[2], x, y) * area >= 0.0f &&
            Side(corner[2], corner[0], x, y) * area >= 0.0f)
          covered[std::size_t(gy * kGrid + gx)] = 1;
      }
    }
  }
  return float(std::count(covered.begin(), covered.end(), 1)) / float(kGrid * kGrid);
}

}  // namespace

TMatrix4 ThumbnailTurn(const TMesh& mesh, bool onLeft) {
  // The thumbnail's cells are wider than tall and the part fills their
  // height, so a part's longer side lies across. Seen from above: front
  // edge up, or front to the left for a part that runs along the car.
  const TVector3 size = mesh.bounds.max - mesh.bounds.min;
  const TMatrix4 fromAbove = size.z > size.x
                                 ? Rows(TVector3(0, -1, 0), TVector3(0, 0, -1), TVector3(1, 0, 0))
                                 : Rows(TVector3(-1, 0, 0), TVector3(0, 0, -1), TVector3(0, -1, 0));
  // Seen from the side it faces out of the car; a part down the middle
  // shows its left side.
  const TMatrix4 fromSide = onLeft ? Rows(TVector3(0, 0, -1), TVector3(0, 1, 0), TVector3(1, 0, 0))
                                   : Rows(TVector3(0, 0, 1), TVector3(0, 1, 0), TVector3(-1, 0, 0));
  const float front = ViewShare(mesh, IdentityMatrix());
  const float above = ViewShare(mesh, fromAbove), side = ViewShare(mesh, fromSide);
  if (front >= kFrontShare * std::max(above, side)) return IdentityMatrix();
  return above > side ? fromAbove : fromSide;
}

}  // namespace sampledata
