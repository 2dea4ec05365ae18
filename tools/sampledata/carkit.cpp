#include "tools/sampledata/carkit.h"

#include <cmath>
#include <numbers>

namespace sampledata {

MeshBuilder CarKit::NewMesh() const {
  MeshBuilder::PaintMap map;
  map.low.Set(-shape.halfWidth, shape.roofY - 0.2f, shape.frontZ - 0.1f);
  map.high.Set(shape.halfWidth, 0.0f, shape.rearZ + 0.1f);
  return MeshBuilder(map);
}

std::string CarKit::MeshName(int region, const char* name) {
  static constexpr char kPrefix[4] = {'0', '#', '$', '^'};
  return std::string(1, kPrefix[region & 3]) + name;
}

void CarKit::Part(const PartRules& rules, const char* meshName, const MeshBuilder& mesh,
                  const std::vector<TVector3>& bolts) const {
  TVector3 low, high;
  mesh.Bounds(low, high);
  model.AddPart(rules, MeshName(rules.region, meshName).c_str(), mesh, (low + high) * 0.5f, bolts);
}

std::vector<TVector3> TopBolts(const MeshBuilder& mesh, int n) {
  TVector3 low, high;
  mesh.Bounds(low, high);
  const TVector3 mid = (low + high) * 0.5f;
  if (n == 1) return {TVector3(mid.x, low.y, mid.z)};
  // Opposite corners first, then the other two, then the middles of the
  // sides.
  static constexpr float kSpots[8][2] = {{-1, -1}, {1, 1}, {1, -1}, {-1, 1},
                                         {-1, 0},  {1, 0}, {0, -1}, {0, 1}};
  std::vector<TVector3> bolts;
  for (int i = 0; i < n && i < 8; ++i)
    bolts.emplace_back(mid.x + kSpots[i][0] * 0.35f * (high.x - low.x), low.y,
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
