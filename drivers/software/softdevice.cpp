#include "drivers/software/softdevice.h"

#include <algorithm>

#include "Src/palettewindow.h"
#include "drivers/software/softtexturemanager.h"
#include "engine/light.h"
#include "platform/kit/kitformats.h"
#include "platform/kit/kitimage.h"

namespace {

// The state bits the device answers with 1; any other value is recorded all
// the same and answered with 0.
bool IsKnownState(std::uint32_t state) {
  switch (state) {
    case 0x1:
    case 0x2:
    case 0x4:
    case 0x8:
    case 0x10:
    case 0x20:
    case 0x40:
    case 0x80:
    case kStateLowQuality:
      return true;
    default:
      return false;
  }
}

std::uint8_t ColourByte(float channel) {
  // Colours above 1 or below 0 would wrap around as bytes.
  return static_cast<std::uint8_t>(std::clamp(static_cast<int>(channel * 255.0f), 0, 255));
}

}  // namespace

TSoftDevice::TSoftDevice() {
  name = "8-bit Software Device (Orvid)";
  statusText = "This device is functioning properly.";
  textureManager =
      new TSoftTextureManager(this, [this] { paletteTables.SetPaletteFromSource(GetSharedPalette()); });
  ResetStates();
  backBuffer = nullptr;
  lockFlags = 0;
}

TSoftDevice::~TSoftDevice() {
  delete textureManager;
  textureManager = nullptr;
  // The game closes the device before it frees the library; a device that
  // is still open lets its back buffer go here.
  if (locked) Unlock();
  delete backBuffer;
  backBuffer = nullptr;
}

int TSoftDevice::OpenWindowed(void*) {
  ResetStates();
  return 0;
}

int TSoftDevice::Open(int width, int height) {
  // A screen nobody can see is no screen: a mode without its window leaves
  // the device closed, and the platform's display says why.
  if (!display.SetMode(width, height, 8)) {
    display.Restore();
    return 0;
  }
  paletteTables.SetPaletteFromSource(GetSharedPalette());
  if (locked) Unlock();
  delete backBuffer;
  backBuffer = new TKitImage(width, height, plat::kPixelShared11);
  if (!backBuffer->IsOk()) {
    // A size the kit cannot make leaves the device closed.
    delete backBuffer;
    backBuffer = nullptr;
    display.Restore();
    return 0;
  }
  const int rect[4] = {0, 0, width, height};
  SetViewport(rect);
  rasterState.AttachBackBuffer(*backBuffer, paletteTables);
  ResetStates();
  return 1;
}

void TSoftDevice::Close() {
  if (locked) Unlock();
  display.Restore();
  delete backBuffer;
  backBuffer = nullptr;
  // The game may free its materials once the device is closed, and the next
  // Open re-applies the current material; queued polygons hold theirs too.
  SetMaterial(nullptr);
  translucentQueue.Reset();
  vertexPool.Reset();
}

TKitImage* TSoftDevice::Lock(std::uint32_t flags) {
  if (locked || !backBuffer) return nullptr;
  if (flags & 1) {
    TKitImage* visible = display.LockVisible();
    if (!visible) return nullptr;
    lockedVisible = visible;
    lockFlags = flags;
    locked = true;
    return visible;
  }
  lockFlags = flags;
  locked = true;
  return backBuffer;
}

void TSoftDevice::Unlock() {
  if (!locked) return;
  if (lockFlags & 1) {
    lockedVisible = nullptr;
    display.UnlockVisible();
  }
  lockFlags = 0;
  locked = false;
}

void TSoftDevice::SetClearColour(const TVector3* colour) {
  if (!colour) return;
  const std::uint8_t stored[3] = {ColourByte(colour->z), ColourByte(colour->y), ColourByte(colour->x)};
  clearColourIndex = static_cast<std::uint8_t>(paletteTables.FindNearestColour(stored));
}

int TSoftDevice::Clear(std::uint32_t flags) {
  if (!backBuffer) return 0;
  // The viewport is the game's to set; only its part inside the buffer is
  // cleared.
  const int x0 = std::clamp(viewport[0], 0, backBuffer->Width());
  const int y0 = std::clamp(viewport[1], 0, backBuffer->Height());
  const int x1 = static_cast<int>(
      std::clamp<std::int64_t>(std::int64_t{viewport[0]} + viewport[2], x0, backBuffer->Width()));
  const int y1 = static_cast<int>(
      std::clamp<std::int64_t>(std::int64_t{viewport[1]} + viewport[3], y0, backBuffer->Height()));
  if (flags & 1) {
    for (int y = y0; y < y1; ++y)
      std::fill(backBuffer->Row(y) + x0, backBuffer->Row(y) + x1, clearColourIndex);
  }
  if (flags & 2) {
    const int rect[4] = {x0, y0, x1 - x0, y1 - y0};
    rasterState.ClearDepth(rect);
  }
  return 1;
}

void TSoftDevice::ResetStates() {
  SetRenderState(0x10, 0);
  SetRenderState(0x8, 1);
  SetRenderState(0x1, 1);
  SetRenderState(0x20, 0);
  SetRenderState(0x40, 0);
  SetRenderState(0x80, 1);
  SetRenderState(kStateTransform, 1);
  SetRenderState(kStateLowQuality, 0);
  const TVector3 black(0.0f, 0.0f, 0.0f);
  SetClearColour(&black);
  Reserved7(1.0f);
  SetMaterial(nullptr);
  ClearLights();
  ambient = TVector3(0.1f, 0.1f, 0.1f);
}

int TSoftDevice::Frame(int phase) {
  if (phase < 0 || phase > 2) return 0;
  if (!backBuffer) return 0;
  switch (phase) {
    case 0:
      SetMaterial(nullptr);
      vertexPool.Reset();
      translucentQueue.Reset();
      rasterState.BeginFrame();
      break;
    case 1:
      translucentQueue.Flush(rasterState);
      vertexPool.Reset();
      translucentQueue.Reset();
      SetMaterial(nullptr);
      break;
    default:
      translucentQueue.Flush(rasterState);
      vertexPool.Reset();
      translucentQueue.Reset();
      rasterState.EndFrame(viewport);
      display.Present(*backBuffer);
      break;
  }
  return 1;
}

int TSoftDevice::SetRenderState(std::uint32_t state, int on) {
  if (on)
    renderStates |= state;
  else
    renderStates &= ~state;
  switch (state) {
    case kStateTransform:
      transform.transform = on != 0;
      return 1;
    case kStateLowQuality:
      rasterState.lowQuality = on != 0;
      return 1;
    case 0x4:
    case 0x8: {
      // The raster state is rebuilt from the material that was current.
      TMaterial* material = currentMaterial;
      SetMaterial(nullptr);
      SetMaterial(material);
      return 1;
    }
    default:
      return IsKnownState(state) ? 1 : 0;
  }
}

void TSoftDevice::SetMaterial(TMaterial* material) {
  rasterState.SetMaterial(material);
  currentMaterial = rasterState.material;
}

int TSoftDevice::SetViewport(const int rect[4]) {
  transform.SetViewport(rect);
  std::copy(transform.viewport, transform.viewport + 4, viewport);
  return 1;
}

void TSoftDevice::DrawMesh(TMesh* mesh) {
  if (backBuffer) drawOps.DrawMesh(mesh);
}

void TSoftDevice::SetWorldMatrix(const TMatrix4* matrix) {
  if (matrix) transform.SetWorldMatrix(*matrix);
}

void TSoftDevice::SetViewMatrix(const TMatrix4* cameraWorld) {
  if (cameraWorld) transform.SetViewMatrix(*cameraWorld);
}

void TSoftDevice::SetPerspective(float focal, float aspect, float nearZ, float farZ) {
  transform.SetPerspective(focal, aspect, nearZ, farZ);
}

void TSoftDevice::SetOrthographic(float left, float top, float right, float bottom, float nearZ, float farZ) {
  transform.SetOrthographic(left, top, right, bottom, nearZ, farZ);
}

void TSoftDevice::ProjectPoint(TVector3* out, const TVector3* in) {
  if (out && in) transform.ProjectPoint(*out, *in);
}

void TSoftDevice::ClearLights() { lightList = nullptr; }

void TSoftDevice::AddLight(TLight* light) {
  if (!light) return;
  light->deviceLink = lightList;
  lightList = light;
  // Lighting is computed in the space of the mesh about to be drawn.
  light->viewMatrix = TClipTransform::RelativeMatrix(light->worldMatrix, transform.world);
}

void TSoftDevice::DrawLineList(TDeviceVertex* vertices, int count) {
  if (backBuffer) drawOps.DrawLineList(vertices, count);
}

void TSoftDevice::DrawTriangleList(TDeviceVertex* vertices, int count) {
  if (backBuffer) drawOps.DrawTriangleList(vertices, count);
}

void TSoftDevice::DrawPolygon(TDeviceVertex* vertices, int count) {
  if (backBuffer) drawOps.DrawPolygon(vertices, count);
}

void TSoftDevice::DrawSprite(TSpriteQuad* sprite) {
  if (backBuffer) drawOps.DrawSprite(sprite);
}
