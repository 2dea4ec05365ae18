#pragma once
// The root of a scene tree and the frame pipeline that turns the tree into
// device calls: Update (world matrices, targets), Cull (what to draw and
// which lights reach it) and Render.
#include <cstdint>

#include "engine/scenenode.h"

class TCamera;

struct TFogSettings {
  float red = 0.5f, green = 0.5f, blue = 0.5f;
  int enabled = 0;
  // Passed on to the device as they are.
  float start = 0.5f, end = 1.0f, density = 0.005f;
};

class TScene : public TSceneNode {
 public:
  TScene();

  int Update();
  int Cull(TCamera* camera);
  // Draws the nodes of the last Cull; 0, with no device call, when the
  // device or camera is missing or the camera belongs to another scene.
  // Culling never lists a scene root, so as a node it is only ever drawn
  // through this.
  int Render(TRenderDevice* device, TCamera* camera) override;

  TFogSettings fog;
  TVector3 ambient{0.1f, 0.1f, 0.1f};
  uint32_t debugMask = 0xFFFF;
  TSceneNode* renderList = nullptr;
  TSceneNode* lightList = nullptr;
  TSceneNode* volumeList = nullptr;
  int renderedMeshes = 0;
};

// The pipeline's program-wide state: one scene is updated, culled and drawn
// at a time.
struct TFrameState {
  TScene* scene = nullptr;
  TCamera* camera = nullptr;
  float largestRadius = 0.0f;
};

extern TFrameState CurrentFrame;

// Whether a node's bounding sphere can be seen by the current camera: within
// reach of the camera and between its eye and its far distance.
bool InView(const TSceneNode* node, const TCamera* camera);
