#pragma once
// Picking: a screen point turned into a world ray through a camera, the
// ray's hit tests against spheres, convex polygons and planes, and the
// nearest polygon among the mesh nodes a scene drew in its last frame.

#include <functional>

#include "engine/matrix.h"
#include "engine/scenenode.h"

class TCamera;
class TMeshNode;
class TPolygon;
class TScene;

// A view's area on the screen.
struct TViewport {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct TSphere {
  TVector3 centre{0.0f, 0.0f, 0.0f};
  float radius = 0.0f;
};

// The points x with Dot(normal, x) = distance.
struct TPickPlane {
  TVector3 normal{0.0f, 0.0f, 0.0f};
  float distance = 0.0f;
};

float Dot(const TVector3& a, const TVector3& b);

// The camera-space point of a viewport pixel, (px, py) from the viewport's
// top-left corner, on the plane at the camera's focal distance.
TVector3 ScreenToCameraPoint(const TViewport& viewport, const TCamera* camera, float px, float py);

// Whether an axis-aligned box {min, max} and a sphere meet.
bool SphereTouchesBox(const TBounds& box, const TSphere& sphere);

// Takes points of frame a's space into frame b's; with a the identity, world
// points into b's space.
TMatrix4 MakeRelativeMatrix(const TMatrix4& a, const TMatrix4& b);

class TPickRay {
 public:
  // The ray from the camera's eye through a viewport pixel; the direction is
  // not normalised and the hit point is left as it was.
  void FromScreen(const TViewport& viewport, const TCamera* camera, float px, float py);

  // Each test writes the hit point only when it hits. The sphere test wants
  // a normalised direction; from inside the sphere it takes the far root.
  bool HitSphere(const TSphere& sphere);
  // A convex polygon in either winding; a polygon facing away from the ray
  // is missed when culling, and one parallel to the ray is always missed.
  bool HitPolygon(const TPolygon& polygon, bool cullBackFaces);
  // Only a plane facing the ray is hit.
  bool HitPlane(const TPickPlane& plane);
  float HitDistance() const;
  // The ray in the space that toSpace takes world points into, with its
  // direction normalised; the hit point is not carried over.
  TPickRay InSpace(const TMatrix4& toSpace) const;

  TVector3 hitPoint{0.0f, 0.0f, 0.0f};
  TVector3 origin{0.0f, 0.0f, 0.0f};
  TVector3 direction{0.0f, 0.0f, 1.0f};
};

// The sphere round the node's origin that holds its mesh.
TSphere NodeBound(const TMeshNode& node);

// Each mesh node with a mesh among the nodes of the scene's last cull, in
// list order, with the matrix that takes world points into its space.
void ForEachDrawnMesh(const TScene& scene, const std::function<void(TMeshNode&, const TMatrix4&)>& visit);

class TPickResult {
 public:
  // The nearest polygon hit among the mesh nodes of the scene's last cull;
  // on success the ray's hit point is the world hit point. Of two hits at
  // the same distance the one met first wins.
  bool Pick(const TScene* scene, TPickRay& ray, bool cullBackFaces);
  TMeshNode* GetNode() const { return node; }
  TPolygon* GetPolygon() const { return polygon; }

  TMeshNode* node = nullptr;
  TPolygon* polygon = nullptr;
};
