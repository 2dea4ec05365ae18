#pragma once
// Sets of planes kept in their own space and as transformed by a matrix:
// a camera's frustum and the volumes of a scene.
#include "engine/matrix.h"
#include "engine/scenenode.h"

struct TPlane {
  TVector3 normal{0.0f, 0.0f, 0.0f};
  float distance = 0.0f;  // a point x is inside when Dot(normal, x) - distance >= 0
  int firstOption = 1;
  int secondOption = 0;
};

class TPlaneSet {
 public:
  explicit TPlaneSet(int count) : TPlaneSet(count, 1, 0) {}
  TPlaneSet(int count, int firstOption, int secondOption);
  TPlaneSet(const TPlaneSet&) = delete;
  TPlaneSet& operator=(const TPlaneSet&) = delete;
  ~TPlaneSet();

  void SetFirstOption(int value);
  void SetSecondOption(int value);
  // Transformed planes := planes moved by m (normals by its 3x3 part only,
  // not re-normalised).
  void Transform(const TMatrix4& m);
  // 0 when the box lies wholly outside some transformed plane.
  int BoxTouches(const TBounds& bounds) const;

  int count;
  TPlane* planes;
  TPlane* transformed;
};

class TVolumeNode : public TSceneNode {
 public:
  TVolumeNode();
  explicit TVolumeNode(int planeCount);
  ~TVolumeNode() override;

  TPlaneSet* planeSet = nullptr;  // owned
};
