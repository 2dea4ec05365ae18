#pragma once
// The per-vertex highlight that gives the car body its shine: a light that
// hangs at a fixed offset from the camera, written into the vertex colours.

#include "base/ptrarray.h"
#include "engine/matrix.h"

class TMeshNode;
class TSceneNode;
struct TMeshVertex;

// The vertex colour of one vertex of the node's mesh, for the camera's world
// matrix.
void ApplyShine(TMeshVertex& vertex, const TMeshNode* node, const TMatrix4& cameraWorld);
// Every vertex of every visible mesh node of root's subtree.
void ApplyShineToTree(TSceneNode* root, const TMatrix4& cameraWorld);
// Every vertex of the nodes of the list whose names begin with '$', the
// painted body meshes.
void ApplyShineToDollarMeshes(const TPtrArray<TMeshNode>& nodes, const TMatrix4& cameraWorld);
