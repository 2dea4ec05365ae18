#pragma once
// The abstract render device. The game and the engine draw only through it;
// a video driver plug-in implements it. Both sides of the plug-in boundary
// compile this one header, so the operations below must keep their order and
// signatures.
#include <cstdint>

#include "engine/enginestring.h"
#include "engine/linklist.h"
#include "engine/matrix.h"

class TKitImage;
class TTexture;
class TLight;
class TRenderDevice;
struct TMaterial;
struct TMesh;
struct TFogSettings;

// A device vertex: 14 floats, handed to the device in arrays.
struct TDeviceVertex {
  float x, y, z;
  float nx, ny, nz;
  float r, g, b, a;
  float u, v;
  float u2, v2;
};

// A screen-aligned textured rectangle.
struct TSpriteQuad {
  TMaterial* material = nullptr;
  TDeviceVertex corner0{};  // top left: screen x, y, depth in z, texture u, v
  TDeviceVertex corner1{};  // bottom right
  float depth = 1.0f;
  int reserved = 0;

  // A default material showing the texture. The sprite neither owns nor
  // deletes it: sprites are copied freely and the material outlives them.
  explicit TSpriteQuad(TTexture* texture);
  explicit TSpriteQuad(TMaterial* aMaterial) : material(aMaterial) {}
  TSpriteQuad(const TSpriteQuad& other);
  TSpriteQuad& operator=(const TSpriteQuad&) = default;
};

enum TPrimitiveType : int {
  kPrimitiveNone = 0,
  kPrimitivePoints = 1,
  kPrimitiveLineList = 2,
  kPrimitiveLineStrip = 3,
  kPrimitiveTriangleList = 4,
  kPrimitiveTriangleStrip = 5,
  kPrimitiveTriangleFan = 6,
  kPrimitivePolygon = 7,
};

// Render state bits the game relies on.
enum : uint32_t {
  kStateTransform = 0x2,     // off: vertex x, y are screen pixels and z the depth
  kStateLowQuality = 0x1000,
};

class TDisplayMode : public TLinkNode {
 public:
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  uint32_t flags = 0;
};

// The device's record of an uploaded texture.
class TTextureHandle : public TLinkNode {
 public:
  // Takes the size from the texture and the pixel type from the device's
  // texture manager, and stores itself in the texture's device handle.
  TTextureHandle(TTexture* aTexture, TRenderDevice* device, void* aDriverData);

  TTexture* texture;
  void* driverData;
  int width;
  int height;
  int pixelType;
};

// A device-side record of a mesh; only a hardware device makes them.
class TMeshHandle : public TLinkNode {
 public:
  TMesh* mesh = nullptr;
  TRenderDevice* device = nullptr;
  void* driverData = nullptr;
};

class TTextureManager : public TLinkList {
 public:
  explicit TTextureManager(TRenderDevice* aDevice) : device(aDevice) {}
  TTextureManager(const TTextureManager&) = delete;
  TTextureManager& operator=(const TTextureManager&) = delete;
  virtual ~TTextureManager() = default;

  virtual uint32_t GetAvailableMemory() = 0;
  virtual int ReleaseAll() = 0;
  virtual int GetPixelType(TTexture* texture) = 0;
  virtual int CreateTexture(TTexture* texture) = 0;
  virtual int ReleaseTexture(TTexture* texture) = 0;
  virtual int UpdateTexture(TTexture* texture) = 0;

  bool Contains(const TTextureHandle* handle) const { return TLinkList::Contains(handle); }
  // Unlinks and deletes every handle.
  void DeleteAll();

  TRenderDevice* device;
};

class TRenderDevice : public TLinkNode {
 public:
  static constexpr int kBatchSize = 1024;

  TRenderDevice() = default;
  ~TRenderDevice() override = default;

  virtual int OpenWindowed(void* window) = 0;
  virtual int Open(int width, int height) = 0;
  virtual void Close() = 0;
  virtual TKitImage* Lock(uint32_t flags) = 0;
  virtual void Unlock() = 0;
  virtual void SetClearColour(const TVector3* colour) = 0;
  virtual void Reserved7(float) = 0;
  virtual void Reserved8(uint32_t) = 0;
  virtual void Reserved9(uint32_t) = 0;
  virtual int Clear(uint32_t flags) = 0;
  virtual void Reserved11(uint32_t, uint32_t, uint32_t) = 0;
  virtual void Reserved12(uint32_t) = 0;
  virtual void Reserved13(uint32_t, uint32_t, uint32_t) = 0;
  virtual void Reserved14(uint32_t, uint32_t) = 0;
  virtual void Reserved15(uint32_t, uint32_t) = 0;
  virtual void Reserved16(uint32_t) = 0;
  virtual void ResetStates() = 0;
  virtual int Frame(int phase) = 0;
  virtual int SetRenderState(uint32_t states, int on) = 0;
  virtual void SetFog(const TFogSettings* fog) = 0;
  virtual void SetMaterial(TMaterial* material);
  virtual int SetViewport(const int viewport[4]) = 0;
  virtual void DrawMesh(TMesh* mesh) = 0;
  virtual void SetWorldMatrix(const TMatrix4* matrix) = 0;
  virtual void SetViewMatrix(const TMatrix4* cameraWorld) = 0;
  virtual void SetPerspective(float focal, float aspect, float nearZ, float farZ) = 0;
  virtual void SetOrthographic(float left, float top, float right, float bottom, float nearZ, float farZ) = 0;
  virtual void ProjectPoint(TVector3* out, const TVector3* in) = 0;
  virtual void ClearLights() = 0;
  virtual void AddLight(TLight* light) = 0;
  virtual void DrawPoints(TDeviceVertex* vertices, int count) = 0;
  virtual void DrawLineList(TDeviceVertex* vertices, int count) = 0;
  virtual void DrawLineStrip(TDeviceVertex* vertices, int count) = 0;
  virtual void DrawTriangleList(TDeviceVertex* vertices, int count) = 0;
  virtual void DrawTriangleStrip(TDeviceVertex* vertices, int count) = 0;
  virtual void DrawTriangleFan(TDeviceVertex* vertices, int count) = 0;
  virtual void DrawPolygon(TDeviceVertex* vertices, int count) = 0;
  virtual void Begin(int type);
  virtual void Add(const TDeviceVertex* vertex);
  virtual int GetBatchSize();
  virtual void Reserved41(uint32_t, uint32_t, uint32_t, uint32_t) = 0;
  virtual void DrawSprite(TSpriteQuad* sprite) = 0;
  virtual TMeshHandle* BindMesh(TMesh* mesh) = 0;
  virtual int UnbindMesh(TMeshHandle* handle) = 0;
  virtual void Reserved45(uint32_t) = 0;

  // Packs the four ints for the virtual form; a device that overrides that
  // form brings this one back into scope with a using-declaration.
  int SetViewport(int x, int y, int width, int height);
  void GetViewport(int out[4]) const;
  int ClearAll() { return Clear(15); }
  int GetWidth() const;
  int GetHeight() const;
  TMaterial* GetMaterial() const { return currentMaterial; }
  uint32_t IsStateOn(uint32_t states) const { return states & renderStates; }

  TKitImage* backBuffer = nullptr;
  TMaterial* currentMaterial = nullptr;
  TVector3 ambient{0.0f, 0.0f, 0.0f};
  int viewport[4] = {0, 0, 0, 0};
  uint32_t renderStates = 0;
  TEngineString name;
  TEngineString statusText;
  TDisplayMode* displayModes = nullptr;
  TTextureManager* textureManager = nullptr;
};
