#include "tools/sampledata/carthumb.h"

namespace sampledata {
namespace {

// The front must show at least this share of the broadest side.
constexpr float kFrontShare = 0.35f;

TMatrix4 Rows(const TVector3& x, const TVector3& y, const TVector3& z) {
  TMatrix4 turn = IdentityMatrix();
  turn[0] = x;
  turn[1] = y;
  turn[2] = z;
  return turn;
}

}  // namespace

TMatrix4 ThumbnailTurn(const MeshBuilder& mesh) {
  const TVector3 areas = mesh.FacingAreas();
  const float front = areas.z, side = areas.x, top = areas.y;
  if (front >= kFrontShare * (side > top ? side : top)) return IdentityMatrix();
  if (top > side) {
    // Seen from above with its front edge up, as from the driver's seat.
    return Rows(TVector3(-1, 0, 0), TVector3(0, 0, -1), TVector3(0, -1, 0));
  }
  // Seen from the side it faces out of the car (the building frame's left
  // is the game's +x); a part down the middle shows its left side.
  TVector3 low, high;
  mesh.Bounds(low, high);
  if ((low.x + high.x) * 0.5f <= 0.0f) return Rows(TVector3(0, 0, -1), TVector3(0, 1, 0), TVector3(1, 0, 0));
  return Rows(TVector3(0, 0, 1), TVector3(0, 1, 0), TVector3(-1, 0, 0));
}

}  // namespace sampledata
