#pragma once
// The working copy of a decal's picture while it is being placed: mirrored,
// turned in quarter turns, recoloured and scaled.
//
// The eight orientations are the results of mirroring and quarter turns from
// the type's own picture (orientation 0). A recolour starts again from that
// picture and then rebuilds the orientation, so the two never drift apart.

#include <memory>

class TDecal;
class TKitImage;
struct TVector3;

class TDecalImage {
 public:
  // The operations between orientations.
  enum {
    MirrorLeftRight = 0,
    MirrorTopBottom = 1,
    TurnOneWay = 2,
    TurnOtherWay = 3,
    NoOperation = 4,
  };
  static constexpr int kOrientationCount = 8;
  // Orientation -> at most two operations that build it from orientation 0.
  static const int Recipe[kOrientationCount][2];
  // Orientation x operation (0..3) -> the new orientation.
  static const int Transition[kOrientationCount][4];

  // No decal, no pictures, orientation 0, scale 1.
  TDecalImage();
  ~TDecalImage();
  TDecalImage(const TDecalImage&) = delete;
  TDecalImage& operator=(const TDecalImage&) = delete;

  // Orientation 0, scale 1, then Reset.
  void Init(TDecal* newDecal);
  // The working image becomes a 24-bit copy of the decal type's picture
  // (none without a decal or without a picture).
  void Reset();
  // Takes the image as the working image, converted to 24 bits.
  void SetWorkingImage(std::unique_ptr<TKitImage> image);
  void Mirror(bool leftRight);
  // True turns each pixel (x, y) to (H - 1 - y, x); false to (y, W - 1 - x).
  void Turn(bool direction);
  // Components 0..1; black becomes (0.1, 0.1, 0.1). Works by the type's
  // colour type and keeps the orientation.
  void Recolor(const TVector3& colour);
  // Orientation 0 again, then the kept orientation's recipe.
  void ReapplyOrientation();
  // The scaled image, and the drag image in the display's pixel type with
  // one pixel in four (odd x and odd y) kept and the rest black.
  void MakeDragImage();

  TDecal* decal = nullptr;
  std::unique_ptr<TKitImage> workingImage;
  std::unique_ptr<TKitImage> dragImage;
  std::unique_ptr<TKitImage> scaledImage;
  int orientation = 0;
  float scale = 1.0f;
};
