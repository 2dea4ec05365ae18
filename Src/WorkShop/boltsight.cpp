#include "Src/WorkShop/boltsight.h"

#include "Src/picking.h"
#include "engine/camera.h"
#include "engine/meshnode.h"
#include "engine/scene.h"

namespace {

// The placing part of a matrix: its rows' first three floats (the fourth is
// left unset by most builders).
bool SamePlace(const TMatrix4& a, const TMatrix4& b) {
  for (int row = 0; row < 4; ++row)
    for (int i = 0; i < 3; ++i)
      if (a[row][i] != b[row][i]) return false;
  return true;
}

bool SameVector(const TVector3& a, const TVector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

}  // namespace

void TBoltSight::Follow(const TScene& scene, const TCamera& camera) {
  bool same = SameVector(eye, camera.worldMatrix[3]);
  std::size_t n = 0;
  for (const TSceneNode* node = scene.renderList; node; node = node->listLink, ++n) {
    if (n < drawn.size()) {
      same = same && drawn[n].node == node && SamePlace(drawn[n].world, node->worldMatrix);
      drawn[n] = TDrawn{node, node->worldMatrix};
    } else {
      same = false;
      drawn.push_back(TDrawn{node, node->worldMatrix});
    }
  }
  same = same && n == drawn.size();
  drawn.resize(n);
  eye = camera.worldMatrix[3];
  if (!same) known.clear();
}

bool TBoltSight::Sees(const TScene& scene, const TCamera& camera, const TMeshNode* cube) {
  Follow(scene, camera);
  for (const TKnown& each : known)
    if (each.cube == cube && SameVector(each.at, cube->position)) return each.seen;
  TPickRay aimed;
  aimed.origin = camera.worldMatrix[3];
  aimed.direction = cube->position - aimed.origin;
  TPickResult result;
  ++picks;
  const bool seen = result.Pick(&scene, aimed, false) && result.GetNode() == cube;
  std::erase_if(known, [cube](const TKnown& each) { return each.cube == cube; });
  known.push_back(TKnown{cube, cube->position, seen});
  return seen;
}
