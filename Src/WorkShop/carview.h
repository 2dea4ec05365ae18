#pragma once
// The workshop's 3D window: the current car in its own two scenes, seen by a
// camera that orbits the car and eases towards its targets on every drawn
// frame, with the key help and the assembly overlay drawn over it. The mouse
// goes on to the workshop's current tool.

#include <memory>

#include "Src/container.h"
#include "base/ptrarray.h"
#include "engine/camera.h"
#include "engine/light.h"
#include "engine/material.h"
#include "engine/renderdevice.h"
#include "engine/scene.h"
#include "engine/texture.h"
#include "engine/texturelist.h"
#include "engine/vector.h"

class TMeshNode;
class TPart;
class TVSound;

// The pitch range of the orbit: pi/8 to 7pi/8 from straight down.
constexpr float CarViewMinPitch = 0.3926991f;
constexpr float CarViewMaxPitch = 2.7488937f;
constexpr float CarViewFocal = 2.41421f;
// The air ratchet's ring around a bolt reaches this far from it, in the
// model's units.
constexpr float BoltArrowSize = 15.0f;

class TCarView : public TPanel {
 public:
  TCarView();
  ~TCarView() override;

  // The overlay pictures become textures, and the zoom sound is loaded.
  void Load();
  // Inside the device frame: the viewport, the car or the empty-workshop
  // text, the overlays; then one easing step while the camera is moving.
  void Draw();
  void ClearViewport();
  void RenderScenes();
  // Targets that show the visible part of the car whole.
  void FitCamera();
  void FocusOnPart(TPart* part);
  void UpdateCamera();
  void UpdateAssemblyOverlay();
  void OnArrowKey(int scanCode);
  // The camera has arrived within the thresholds of its targets.
  bool CameraArrived() const;

  // Outside its rect the view hears only the right-drag it holds.
  void HandleEvent(const TUIEvent& event) override;
  bool HoldsPointer() const override { return dragging; }
  // The left button and a right click belong to the workshop's current
  // tool; the right button held orbits.
  void OnFrame(TPoint point) override;
  void OnLeftDown(TPoint point) override;
  void OnLeftUp(TPoint point) override;
  void OnLeftHeld(TPoint point) override;
  void OnRightDown(TPoint point) override;
  void OnRightHeld(TPoint point) override;
  void OnRefresh() override;
  // Turns the camera by the drag's movement since it last turned it.
  void Orbit(TPoint point);
  // Once a frame while the view holds a right-drag, wherever the pointer is:
  // the movement up to here turns the car, and a release ends the drag.
  void FollowDrag(TPoint point);

  TTextureList textures;
  TScene scene;
  TScene specScene;
  TCamera* camera;
  TCamera* specCamera;
  TLight* headLight;
  bool sceneChanged = true;
  // Private, owned; null is silent.
  TVSound* zoomSound = nullptr;
  bool pointerInside = false;
  bool inputBlocked = false;
  // A right-drag the view holds, and where it last turned the car.
  bool dragging = false;
  TPoint dragFrom;
  TVector3 lookAt{0.0f, 0.0f, 0.0f};
  TVector3 angles{1.5707964f, 0.0f, 0.0f};
  float distance = 18.0f;
  TVector3 targetLookAt{0.0f, 0.0f, 0.0f};
  TVector3 targetAngles{1.5707964f, 0.0f, 0.0f};
  float targetDistance = 18.0f;
  std::unique_ptr<TTexture> keyHelpTexture;
  TPtrArray<TTexture> assemblyTextures{0, TPtrArray<TTexture>::DeleteItem};
  bool assemblyVisible = false;
  TMaterial keyHelpMaterial;
  TMaterial assemblyMaterial;
  TSpriteQuad keyHelpSprite{&keyHelpMaterial};
  TSpriteQuad assemblySprite{&assemblyMaterial};
  TMeshNode* focusNode = nullptr;
};

// A bolt of a part type is given in the space of the part's mesh; the model
// stands at the origin of the view's scene.
TVector3 BoltInModel(const TMeshNode* node, const TVector3& bolt);

// Two rings of 20 points around the visible car, bottom then top.
extern TVector3 FitRing[40];

// The empty workshop's message.
extern const char* const EmptyWorkShopText;
