#pragma once
// Nodes that draw camera-facing images at 3D positions: a sprite set draws
// sprite records through the device, a flare set draws textured quads in
// screen space. Both size their images by perspective.
#include "engine/renderdevice.h"
#include "engine/scenenode.h"

class TTexture;
struct TMaterial;

class TSpriteSet : public TSceneNode {
 public:
  // Records are null and must be set before the node is drawn.
  explicit TSpriteSet(int count);
  // Every sprite is drawn with the given record.
  TSpriteSet(int count, TSpriteQuad* record);
  // One new record on the material, shared by every sprite.
  TSpriteSet(int count, TMaterial* material);
  // Records and materials are not deleted.
  ~TSpriteSet() override;

  int Render(TRenderDevice* device, TCamera* camera) override;
  void SetReservedAll(int value);

  int count;
  TSpriteQuad** records;
  float* sizes;
  TVector3* positions;
};

struct TFlare {
  TMaterial* material = nullptr;
  TVector3 position{0.0f, 0.0f, 0.0f};
  float size = 1.0f;
  TVector2 axisU{1.0f, 0.0f};  // screen-space half-extents, x right, y down
  TVector2 axisV{0.0f, 1.0f};
  float depthBias = 0.0f;

  TFlare() = default;
  // A new default material showing the texture; the flare does not delete it.
  explicit TFlare(TTexture* texture);
  // Makes the material two-sided and unlit.
  explicit TFlare(TMaterial* aMaterial);
};

class TFlareSet : public TSceneNode {
 public:
  explicit TFlareSet(int count);
  // Every flare a copy of the template; materials are shared.
  TFlareSet(int count, const TFlare& flareTemplate);
  ~TFlareSet() override;

  int Render(TRenderDevice* device, TCamera* camera) override;
  void SetDepthBias(float bias);

  int count;
  TFlare* flares;
};

// Draws one flare around the projected point p (screen x, y and depth), its
// extents scaled by scale.
void DrawFlare(const TFlare& flare, TRenderDevice* device, const TVector3& p, float scale);
