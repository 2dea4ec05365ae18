#include "tools/sampledata/carkit.h"

#include <cmath>
#include <numbers>

namespace sampledata {

std::string CarKit::MeshName(int region, const char* name) {
  static constexpr char kPrefix[4] = {'0', '#', '$', '^'};
  return std::string(1, kPrefix[region & 3]) + name;
}

namespace {

// A bolt inside the part's box is brought out through the nearest face that
// a mechanic reaches it by: the top, a face turned away from the car's
// middle, or the bottom of a part under the floor; there it stands proud.
TVector3 StandProud(const TVector3& bolt, const TVector3& low, const TVector3& high) {
  const TVector3 mid = (low + high) * 0.5f;
  const float b[3] = {bolt.x, bolt.y, bolt.z}, lo[3] = {low.x, low.y, low.z},
              hi[3] = {high.x, high.y, high.z}, m[3] = {mid.x, mid.y, mid.z};
  for (int axis = 0; axis < 3; ++axis)
    if (b[axis] < lo[axis] - kBoltLift * 0.5f || b[axis] > hi[axis] + kBoltLift * 0.5f) return bolt;
  constexpr float kFloorY = -0.30f;
  int bestAxis = 1, bestSide = -1;
  float best = 1e9f;
  for (int axis = 0; axis < 3; ++axis) {
    for (int side : {-1, 1}) {
      const bool reached = axis == 1 ? side < 0 || m[1] > kFloorY : side * m[axis] > 0.05f;
      if (!reached) continue;
      const float distance = side < 0 ? b[axis] - lo[axis] : hi[axis] - b[axis];
      if (distance < best) best = distance, bestAxis = axis, bestSide = side;
    }
  }
  float out[3] = {b[0], b[1], b[2]};
  out[bestAxis] = bestSide < 0 ? lo[bestAxis] - kBoltLift : hi[bestAxis] + kBoltLift;
  return TVector3(out[0], out[1], out[2]);
}

}  // namespace

void CarKit::Part(const PartRules& rules, const char* meshName, const MeshBuilder& mesh,
                  const std::vector<TVector3>& bolts, bool placed) const {
  TVector3 low, high;
  mesh.Bounds(low, high);
  std::vector<TVector3> proud;
  for (const TVector3& bolt : bolts) proud.push_back(placed ? bolt : StandProud(bolt, low, high));
  model.AddPart(rules, MeshName(rules.region, meshName).c_str(), mesh, (low + high) * 0.5f, proud);
}

std::vector<TVector3> TopBolts(const MeshBuilder& mesh, int n) {
  TVector3 low, high;
  mesh.Bounds(low, high);
  const TVector3 mid = (low + high) * 0.5f;
  const float top = low.y - kBoltLift;
  if (n == 1) return {TVector3(mid.x, top, mid.z)};
  // Opposite corners first, then the other two, then the middles of the
  // sides.
  static constexpr float kSpots[8][2] = {{-1, -1}, {1, 1}, {1, -1}, {-1, 1},
                                         {-1, 0},  {1, 0}, {0, -1}, {0, 1}};
  std::vector<TVector3> bolts;
  for (int i = 0; i < n && i < 8; ++i)
    bolts.emplace_back(mid.x + kSpots[i][0] * 0.35f * (high.x - low.x), top,
                       mid.z + kSpots[i][1] * 0.35f * (high.z - low.z));
  return bolts;
}

std::vector<TVector3> BoltCircle(int axis, const TVector3& centre, float radius, int n) {
  std::vector<TVector3> bolts;
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * std::numbers::pi * i / n;
    const float c = radius * static_cast<float>(std::cos(a)), s = radius * static_cast<float>(std::sin(a));
    bolts.push_back(centre + (axis == 0   ? TVector3(0, c, s)
                              : axis == 1 ? TVector3(c, 0, s)
                                          : TVector3(c, s, 0)));
  }
  return bolts;
}

}  // namespace sampledata
