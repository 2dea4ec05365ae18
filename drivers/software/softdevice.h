#pragma once
// The software video driver's one device: a render device that draws into an
// 8-bit palettised back buffer with a 16-bit depth buffer and shows the frame
// through the kit's display. The transform engine, the raster state, the
// palette tables, the vertex pool, the translucent queue and the drawing
// operations do the work.

#include <cstdint>

#include "drivers/software/cliptransform.h"
#include "drivers/software/deferredqueue.h"
#include "drivers/software/drawops.h"
#include "drivers/software/kitdisplay.h"
#include "drivers/software/palettetables.h"
#include "drivers/software/rasterstate.h"
#include "drivers/software/vertexpool.h"
#include "engine/renderdevice.h"

class TLight;

class TSoftDevice : public TRenderDevice {
 public:
  TSoftDevice();
  ~TSoftDevice() override;

  int OpenWindowed(void* window) override;
  int Open(int width, int height) override;
  void Close() override;
  TKitImage* Lock(std::uint32_t flags) override;
  void Unlock() override;
  void SetClearColour(const TVector3* colour) override;
  void Reserved7(float) override {}
  void Reserved8(std::uint32_t) override {}
  void Reserved9(std::uint32_t) override {}
  int Clear(std::uint32_t flags) override;
  void Reserved11(std::uint32_t, std::uint32_t, std::uint32_t) override {}
  void Reserved12(std::uint32_t) override {}
  void Reserved13(std::uint32_t, std::uint32_t, std::uint32_t) override {}
  void Reserved14(std::uint32_t, std::uint32_t) override {}
  void Reserved15(std::uint32_t, std::uint32_t) override {}
  void Reserved16(std::uint32_t) override {}
  void ResetStates() override;
  int Frame(int phase) override;
  int SetRenderState(std::uint32_t states, int on) override;
  void SetFog(const TFogSettings*) override {}
  void SetMaterial(TMaterial* material) override;
  using TRenderDevice::SetViewport;
  int SetViewport(const int rect[4]) override;
  void DrawMesh(TMesh* mesh) override;
  void SetWorldMatrix(const TMatrix4* matrix) override;
  void SetViewMatrix(const TMatrix4* cameraWorld) override;
  void SetPerspective(float focal, float aspect, float nearZ, float farZ) override;
  void SetOrthographic(float left, float top, float right, float bottom, float nearZ, float farZ) override;
  void ProjectPoint(TVector3* out, const TVector3* in) override;
  void ClearLights() override;
  void AddLight(TLight* light) override;
  void DrawPoints(TDeviceVertex*, int) override {}
  void DrawLineList(TDeviceVertex* vertices, int count) override;
  void DrawLineStrip(TDeviceVertex*, int) override {}
  void DrawTriangleList(TDeviceVertex* vertices, int count) override;
  void DrawTriangleStrip(TDeviceVertex*, int) override {}
  void DrawTriangleFan(TDeviceVertex*, int) override {}
  void DrawPolygon(TDeviceVertex* vertices, int count) override;
  void Reserved41(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) override {}
  void DrawSprite(TSpriteQuad* sprite) override;
  TMeshHandle* BindMesh(TMesh*) override { return nullptr; }
  int UnbindMesh(TMeshHandle*) override { return 0; }
  void Reserved45(std::uint32_t) override {}

  std::uint8_t clearColourIndex = 0;
  std::uint32_t lockFlags = 0;
  TKitDisplay display;
  TPaletteTables paletteTables{this};
  TClipTransform transform{&vertexPool};
  TRasterState rasterState;
  TScreenVertexPool vertexPool;
  TDeferredPolygonQueue translucentQueue{&vertexPool};
  TKitImage* lockedVisible = nullptr;
  // First light added since the last ClearLights; the others follow through
  // each light's device link.
  TLight* lightList = nullptr;
  // Holds the outcodes of the polygon being drawn.
  TDrawOperations drawOps{*this, transform, rasterState, vertexPool, translucentQueue, lightList};

 private:
  // Lock flags alone cannot tell a lock with flags 0 from no lock.
  bool locked = false;
};
