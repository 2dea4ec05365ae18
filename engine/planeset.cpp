/*
 * Stores a fixed number of planes twice, as given and as moved by a matrix, and sets options on
 * both copies at once. BoxTouches reads only the moved copy, so it sees the planes of the last
 * Transform. A TVolumeNode owns one set through a raw pointer freed in its destructor.
 */
#include "engine/planeset.h"

// A count below 1 gives zero-length arrays; count is declared before the arrays, so it is set
// before they are allocated.
TPlaneSet::TPlaneSet(int aCount, int firstOption, int secondOption)
    : count(aCount > 0 ? aCount : 0), planes(new TPlane[count]), transformed(new TPlane[count]) {
  SetFirstOption(firstOption);
  SetSecondOption(secondOption);
}

TPlaneSet::~TPlaneSet() {
  delete[] planes;
  delete[] transformed;
}

void TPlaneSet::SetFirstOption(int value) {
  for (int i = 0; i < count; ++i) planes[i].firstOption = transformed[i].firstOption = value;
}

void TPlaneSet::SetSecondOption(int value) {
  for (int i = 0; i < count; ++i) planes[i].secondOption = transformed[i].secondOption = value;
}

void TPlaneSet::Transform(const TMatrix4& m) {
  for (int i = 0; i < count; ++i) {
    // The plane's point nearest the origin is moved by the whole matrix and the normal only
    // rotated; the new distance is their dot product.
    const TVector3 point = (planes[i].normal * planes[i].distance) * m;
    const TVector3 normal = RotateByMatrix(planes[i].normal, m);
    transformed[i].normal = normal;
    transformed[i].distance = normal.Dot(point);
  }
}

int TPlaneSet::BoxTouches(const TBounds& bounds) const {
  for (int i = 0; i < count; ++i) {
    const TVector3& n = transformed[i].normal;
    // This is the corner farthest along the normal: if even it is behind a plane, the whole box
    // is.
    const TVector3 corner(n.x >= 0.0f ? bounds.max.x : bounds.min.x, n.y >= 0.0f ? bounds.max.y : bounds.min.y,
                          n.z >= 0.0f ? bounds.max.z : bounds.min.z);
    if (n.Dot(corner) - transformed[i].distance < 0.0f) return 0;
  }
  return 1;
}

TVolumeNode::TVolumeNode() { kind = kNodeVolume; }

TVolumeNode::TVolumeNode(int planeCount) : TVolumeNode() { planeSet = new TPlaneSet(planeCount); }

TVolumeNode::~TVolumeNode() { delete planeSet; }
