#pragma once
// The software device's rasteriser: turns the current material into drawing
// settings and fills projected polygons into the 8-bit back buffer with a
// 16-bit depth test (larger = nearer, ties pass). Colours come from the
// palette tables: a shade table for lit colours, the blend table for
// translucency. It also draws the device's horizontal and vertical lines and
// carries out the low-quality mode (every other row and column, rows doubled
// at the end of the frame).
//
// Per-pixel work is integer: 16.16 edges, fixed-point depth and intensity,
// and a perspective divide every 16 pixels; each combination of filler and
// mode is its own compiled loop.
#include <cstdint>
#include <vector>

#include "drivers/software/screenvertex.h"

class TKitImage;
class TPaletteTables;
struct TMaterial;

// Material flag bits the software device gives a meaning to.
enum : uint32_t {
  // Lit by itself: no ambient or lights, and lit colours move towards white
  // (lighten table) instead of towards black.
  kMaterialSelfLit = 0x800,
  // Gouraud fillers alternate the two entries of a colour's dither pair.
  kMaterialDithered = 0x1000,
};

class TRasterState {
 public:
  static constexpr int kMaxCorners = kMaxPolygonCorners;
  static constexpr int kMaxLevel = 7;

  struct SetupCorner {
    float x, y;
  };
  // An attribute over the polygon: value(x, y) = c + x * dx + y * dy in
  // setup coordinates.
  struct Plane {
    float c, dx, dy;
  };
  enum PlaneIndex { kPlaneW = 0, kPlaneIntensity = 1, kPlaneU = 2, kPlaneV = 3 };

  TRasterState() = default;
  TRasterState(const TRasterState&) = delete;
  TRasterState& operator=(const TRasterState&) = delete;

  // Done by the device's Open: draws into the back buffer (8 bits per pixel,
  // kept until the next attach) with the device's tables, and makes a new
  // depth buffer of the same size, undefined until the first ClearDepth.
  void AttachBackBuffer(TKitImage& backBuffer, TPaletteTables& tables);

  // Null selects the driver's default material. Setting the material already
  // in use recomputes nothing.
  void SetMaterial(TMaterial* m);
  // The face's light level 0..7 for flat-shaded materials (out-of-range
  // values are clamped).
  void SetFlatLevel(int level);

  // Forgets the low-quality row range.
  void BeginFrame();
  // In low-quality mode, copies each drawn even row inside the viewport's
  // columns to the odd row below it.
  void EndFrame(const int viewport[4]);

  // Fills a convex polygon of projected corners (X, Y in pixels, W = 1/w,
  // r = intensity 0..255, u0, v0 = texture coordinates x 255/w). Lists of
  // fewer than 3 or more than kMaxCorners corners, or with a corner whose X
  // or Y is not finite, draw nothing.
  void DrawPolygonSpans(ScreenVertex* const* corners, int count);
  // A horizontal or vertical line in the material's colour; no depth test.
  // Pixels outside the viewport (and the back buffer) are left alone.
  void DrawLine(const ScreenVertex& a, const ScreenVertex& b, const int viewport[4]);

  // Sets the depth of the rectangle {x, y, width, height} (clipped to the
  // buffer) to 0, the farthest value, which every drawn pixel passes.
  void ClearDepth(const int rect[4]);

  // The stored depth of a pixel; 0 outside the buffer.
  uint16_t DepthAt(int x, int y) const;

  bool ready = false;
  TPaletteTables* paletteTables = nullptr;
  TMaterial* material = nullptr;
  int baseLevel = kMaxLevel;
  int flatLevel = 0;
  int shadeColor = 0;  // 0 unlit, 1 flat, 2 Gouraud
  bool translucent = false;
  bool twoSided = false;
  bool dithered = false;
  uint8_t colorIndex = 0;
  bool lowQuality = false;
  int textureSide = 0;
  int textureExponent = 0;
  int mipLevel = 0;
  const uint8_t* texels = nullptr;
  const uint8_t* levelTexels = nullptr;
  int texelShift = 24;
  int levelExponent = 0;
  int levelMask = 0;
  bool textured = false;
  const uint8_t* shadeTable = nullptr;
  int cornerCount = 0;
  SetupCorner setupCorners[kMaxCorners] = {};
  Plane planes[4] = {};
  uint8_t* framePixels = nullptr;
  uint16_t* depthBuffer = nullptr;
  int width = 0;
  int height = 0;
  int rowStride = 0;
  int lowQualityFirstRow = kNoFirstRow;
  int lowQualityEndRow = kNoEndRow;

 private:
  static constexpr int kNoFirstRow = 999999999;
  static constexpr int kNoEndRow = -999999999;

  // Takes the texture's current pixel address and size (a texture can be
  // converted or repainted between polygons); false when the material's
  // texture cannot be drawn from, so the polygon is drawn untextured.
  bool TakeTexture();
  // Level, texels and masks of the mip level for the polygon's first
  // triangle (area: its screen area as computed for the facing test).
  void ChooseMipLevel(ScreenVertex* const* corners, float area);

  std::vector<uint16_t> depthStorage;
};
