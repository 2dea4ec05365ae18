#pragma once
// Utilities on the engine's scene and mesh data that the screens and the
// game model share: what lies under the pointer, the bounds of a node tree,
// the spray can's projection of world points onto the screen, and vertex
// welding.

#include "Src/picking.h"
#include "base/ptrarray.h"
#include "base/rect.h"
#include "engine/matrix.h"
#include "engine/meshnode.h"

class TCamera;
class TScene;
class TSceneNode;
struct TMesh;

// The mesh node under the pointer (pointer in screen coordinates) on the
// scene's last drawn frame, back faces included; null for a miss or for a
// mesh whose name has '0' as its second character, which is never a part.
// The ray and the result are kept from call to call.
TMeshNode* MeshUnderCursor(const TViewport& viewport, TScene* scene, TCamera* camera, TPoint mouse);

// The first part of the list whose mesh node lies under the pointer, or
// null. A part names its mesh node in its meshNode field.
template <typename Part>
Part* PartUnderCursor(const TViewport& viewport, TScene* scene, TCamera* camera, TPoint mouse,
                      const TPtrArray<Part>& parts) {
  TMeshNode* hit = MeshUnderCursor(viewport, scene, camera, mouse);
  if (!hit) return nullptr;
  for (Part* part : parts)
    if (part && part->meshNode == hit) return part;
  return nullptr;
}

// The depth-first successor of node within root's subtree; null at the end.
TSceneNode* NextInTree(TSceneNode* node, TSceneNode* root);

// Minimum and maximum of the vertices of the visible mesh nodes of root's
// subtree, each moved by its node's own rotation and position; without any,
// minimum 999999 and maximum -999999 on every axis.
TBounds& ComputeTreeBounds(TBounds& bounds, TSceneNode* root);

// Projects world points onto a screen plane of the camera, as the spray can
// lays out its grid: each lands on the pixel where the view draws it and
// through which the picking ray passes.
class TScreenProjector {
 public:
  void Setup(TCamera* aCamera, const TViewport* aViewport);
  // Screen x and y of the world point; out's z is left as it was.
  TVector3& Project(TVector3& out, const TVector3& world);

  const TViewport* viewport = nullptr;
  TCamera* camera = nullptr;
  TMatrix4 inverseRotation = IdentityMatrix();
  TVector3 planePoint{0.0f, 0.0f, 0.0f};
  TVector3 result{0.0f, 0.0f, 0.0f};
  float planeDistance = 0.0f;
  float planeOffset = 0.0f;
  float rayParameter = 0.0f;
};

// Snaps every position to the grid, merges equal positions keeping the first
// vertex of each group, recomputes the normals and gives the number of
// vertices removed; 0, mesh untouched, for a grid that is not positive.
int WeldVertices(TMesh* mesh, float grid);
