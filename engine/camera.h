#pragma once
// The camera node: projection settings, a frustum and the bounds of what it
// sees.
#include "engine/scenenode.h"

class TPlaneSet;

class TCamera : public TSceneNode {
 public:
  TCamera();
  ~TCamera() override;

  // Draws the frustum as seen from another camera.
  int Render(TRenderDevice* device, TCamera* camera) override;

  void SetPerspective(int on);
  void SetNear(float value);   // clamped to [0, far]
  void SetFar(float value);    // raised to near when below it
  void SetFocal(float value);  // negative values become 0
  void SetOrthoLeft(float value);
  void SetOrthoRight(float value);
  void SetOrthoTop(float value);
  void SetOrthoBottom(float value);

  float GetNear() const { return nearZ; }
  float GetFar() const { return farZ; }
  float GetFocal() const { return focal; }
  bool IsPerspective() const { return perspective != 0; }

  TPlaneSet* frustum;  // owned; planes in the camera's own space
  float nearZ = 1.0f;
  float farZ = 1200.0f;
  int perspective = 1;
  float left = -100.0f, right = 100.0f, top = 100.0f, bottom = -100.0f;
  float focal = 1.5707964f;  // 1 / tan(half the field of view)

 private:
  // Rebuilds the frustum planes and the camera's bounds after any setter.
  void Rebuild();
};
