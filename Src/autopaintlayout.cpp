// Fingerprints of a car model's paint map.

#include <cstring>

#include "Src/autodata.h"
#include "engine/meshnode.h"
#include "engine/paintmark.h"

namespace {

// FNV-1a over each value's four bytes, lowest first, the same on any
// machine.
class TFingerprint {
 public:
  void Feed(std::uint32_t value) {
    for (int b = 0; b < 4; ++b) {
      hash ^= (value >> (8 * b)) & 0xFFu;
      hash *= 16777619u;
    }
  }
  void Feed(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    Feed(bits);
  }
  std::uint32_t hash = 2166136261u;
};

// Calls visit(mesh index, polygon index, polygon) for every repaintable
// polygon of the main meshes that has texture coordinates, in file order.
template <typename Visit>
void ForEachPaintFace(const TPtrArray<TMeshNode>& meshes, Visit visit) {
  for (unsigned int j = 0; j < meshes.GetCount(); ++j) {
    const TMeshNode* node = meshes[j];
    if (!node || !node->mesh) continue;
    const TMesh& mesh = *node->mesh;
    for (int p = 0; p < mesh.polygonCount; ++p) {
      const TPolygon& polygon = mesh.polygons[p];
      if (IsRepaintableMaterial(polygon.material) && polygon.uv1) visit(j, p, polygon);
    }
  }
}

void FeedCorners(TFingerprint& fingerprint, const TPolygon& polygon) {
  for (int c = 0; c < polygon.cornerCount; ++c) {
    fingerprint.Feed(polygon.uv1[c].x);
    fingerprint.Feed(polygon.uv1[c].y);
  }
}

}  // namespace

std::uint32_t TAutoData::MeasurePaintLayout() const {
  TFingerprint fingerprint;
  ForEachPaintFace(mainMeshes, [&](unsigned int, int, const TPolygon& polygon) {
    fingerprint.Feed(static_cast<std::uint32_t>(polygon.cornerCount));
    FeedCorners(fingerprint, polygon);
  });
  return fingerprint.hash;
}

std::uint32_t TAutoData::MeasureIndexedPaintLayout() const {
  TFingerprint fingerprint;
  ForEachPaintFace(mainMeshes, [&](unsigned int j, int p, const TPolygon& polygon) {
    fingerprint.Feed(static_cast<std::uint32_t>(j));
    fingerprint.Feed(static_cast<std::uint32_t>(p));
    FeedCorners(fingerprint, polygon);
  });
  return fingerprint.hash;
}

bool TAutoData::LaysOutPaintFor(std::uint32_t layout) const {
  return layout == paintLayout || layout == indexedPaintLayout;
}
