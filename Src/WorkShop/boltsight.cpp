/*
 * Keeps, for each bolt cube, whether the camera's eye sees it, and forgets all of it whenever the
 * eye or the nodes the last cull drew differ from those recorded. Sees first has Follow compare
 * and re-record the drawn list. Then, for a cube not yet known, Look casts one batch of rays from
 * the eye to that cube and every other shown cube not yet known.
 */
#include "Src/WorkShop/boltsight.h"

#include "Src/eyepick.h"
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
  // same starts from the eye and is cleared by any node that differs in order or placement, by an
  // extra node, or by a shorter list. The record is overwritten either way, so the next call
  // compares against this frame.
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

const TBoltSight::TKnown* TBoltSight::Known(const TMeshNode* cube) const {
  for (const TKnown& each : known)
    if (each.cube == cube && SameVector(each.at, cube->position)) return &each;
  return nullptr;
}

void TBoltSight::Look(const TScene& scene, const TCamera& camera, const TPtrArray<TMeshNode>& cubes,
                      const TMeshNode* cube) {
  std::vector<const TMeshNode*> unknown{cube};
  for (const TMeshNode* each : cubes)
    if (each && each != cube && each->IsVisible() && !Known(each)) unknown.push_back(each);
  const TVector3 origin = camera.worldMatrix[3];
  std::vector<TVector3> directions;
  for (const TMeshNode* each : unknown) directions.push_back(each->position - origin);
  std::vector<TMeshNode*> nearest(unknown.size());
  ++picks;
  PickFromEye(scene, origin, directions, nearest);
  for (std::size_t i = 0; i < unknown.size(); ++i) {
    const TMeshNode* each = unknown[i];
    // Any older entry for the cube is dropped, so each cube has at most one.
    std::erase_if(known, [each](const TKnown& old) { return old.cube == each; });
    known.push_back(TKnown{each, each->position, nearest[i] == each});
  }
}

bool TBoltSight::Sees(const TScene& scene, const TCamera& camera, const TPtrArray<TMeshNode>& cubes,
                      const TMeshNode* cube) {
  Follow(scene, camera);
  if (!Known(cube)) Look(scene, camera, cubes, cube);
  return Known(cube)->seen;
}
