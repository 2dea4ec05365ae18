#include "drivers/software/rasterstate.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "drivers/software/defaultmaterial.h"
#include "drivers/software/palettetables.h"
#include "engine/devicesampling.h"
#include "engine/material.h"
#include "engine/texture.h"

namespace {

// 65535 x 4096: 1/w scaled so that depth = z >> 12 gives 65535 at 1/w = 1.
constexpr double kDepthScale = 268431360.0;
constexpr double kIntensityScale = 2048.0;
constexpr double kFixedOne = 65536.0;
// Far beyond any buffer in 16.16, yet far inside 64 bits however many rows
// are stepped after it.
constexpr int64_t kFarOff = int64_t{1} << 56;

// Nearest integer, halves to even, of a value that may be out of any sane
// range (or not a number, taken as 0). The limit keeps every accumulator
// that starts from such a value and steps across a span far inside 64 bits.
int64_t RoundClamped(double v) {
  constexpr double kLimit = 1099511627776.0;  // 2^40
  if (std::isnan(v)) return 0;
  return std::llrint(std::clamp(v, -kLimit, kLimit));
}

// The row rule R(v): v + 0.5 rounded to the nearest integer, halves to even,
// by adding 1.5 x 2^52 in double precision and taking the low 32 bits of
// the result's bits.
int32_t RoundRow(float v) {
  const double shifted = (static_cast<double>(v) + 0.5) + 6755399441055744.0;
  uint64_t bits;
  std::memcpy(&bits, &shifted, sizeof bits);
  return static_cast<int32_t>(static_cast<uint32_t>(bits));
}

int TruncClamped(float v) {
  return static_cast<int>(std::clamp(static_cast<double>(v), -1073741824.0, 1073741824.0));
}

enum Filler {
  kFillGouraud,
  kFillGouraudTextured,
  kFillFlat,
  kFillFlatTextured,
  kFillTranslucent,
  kFillTranslucentTextured,
};

constexpr bool IsTextured(Filler f) {
  return f == kFillGouraudTextured || f == kFillFlatTextured || f == kFillTranslucentTextured;
}
constexpr bool IsGouraud(Filler f) { return f == kFillGouraud || f == kFillGouraudTextured; }

// What the span loops of one polygon read; fixed for the whole polygon.
struct PolygonSetup {
  uint8_t* pixels;
  int rowStride;
  uint16_t* depth;
  int depthStride;
  // Plane values in double: value(x, y) = c + x dx + y dy.
  double wC, wDx, wDy;
  double iC, iDx, iDy;
  double uC, uDx, uDy;
  double vC, vDx, vDy;
  int64_t dz;  // depth step per pixel (z = 1/w x kDepthScale)
  int64_t zBias;  // taken off z: a face drawn from behind lies farther
  int64_t di;  // intensity step per pixel (I = intensity x 2048)
  // Gouraud: shade entries of the colour (untextured) or of colour 0
  // (textured), level by level.
  const uint8_t* shade;
  const uint8_t* blend;
  uint8_t flatColour;  // flat and translucent fillers
  const uint8_t* texels;
  int texelShift;
  int levelMask;
  int levelExponent;
};

// Gouraud level of an intensity: I >> 16, anything outside 0..7 is 0.
inline unsigned GouraudLevel(int64_t i) {
  const uint64_t level = static_cast<uint64_t>(i >> 16);
  return level > 7 ? 0u : static_cast<unsigned>(level);
}

inline uint8_t Texel(const PolygonSetup& p, int64_t u, int64_t v) {
  const int64_t tu = (u >> p.texelShift) & p.levelMask;
  const int64_t tv = (v >> p.texelShift) & p.levelMask;
  return p.texels[(tv << p.levelExponent) + tu];
}

// The colour of the pixel at column x (row parity given) before the depth
// test; dest is the pixel already there.
template <Filler F, bool LowQuality, bool Dithered>
inline uint8_t PixelColour(const PolygonSetup& p, int x, int oddRow, int64_t i, uint8_t texel, uint8_t dest) {
  if constexpr (IsGouraud(F)) {
    // Dither B at pixels whose x and y are both odd, A elsewhere; in low
    // quality only even pixels are computed, so always A.
    int select = 0;
    if constexpr (Dithered) select = LowQuality ? 1 : 1 + (x & oddRow & 1);
    const unsigned base = GouraudLevel(i) * 768u + static_cast<unsigned>(select);
    if constexpr (F == kFillGouraud)
      return p.shade[base];
    else
      return p.shade[base + texel * 3u];
  } else if constexpr (F == kFillFlat) {
    return p.flatColour;
  } else if constexpr (F == kFillFlatTextured) {
    return texel;
  } else if constexpr (F == kFillTranslucent) {
    return p.blend[dest * 256u + p.flatColour];
  } else {
    return p.blend[dest * 256u + texel];
  }
}

// One span [x0, x1) of row y; in low quality both ends are even and the
// pixels go in pairs that take the even pixel's colour and depth test.
// The polygon's left edge crosses the row at column edge.
template <Filler F, bool LowQuality, bool Dithered>
void FillSpan(const PolygonSetup& p, int y, int x0, int x1, double edge) {
  constexpr int kStep = LowQuality ? 2 : 1;
  uint8_t* row = p.pixels + static_cast<ptrdiff_t>(y) * p.rowStride;
  uint16_t* depth = p.depth + static_cast<ptrdiff_t>(y) * p.depthStride;
  const int oddRow = y & 1;

  const double wRow = p.wC + y * p.wDy;
  // Depth at the pixel's centre: the set-up point lies a pixel left of it.
  constexpr double kCentre = DeviceDepthX(0.0f) + kDeviceSetupX;
  int64_t z = RoundClamped((wRow + (x0 + kCentre) * p.wDx) * kDepthScale) - p.zBias;
  const int64_t dz = p.dz * kStep;
  int64_t i = 0;
  int64_t di = 0;
  if constexpr (IsGouraud(F)) {
    i = RoundClamped((p.iC + y * p.iDy + x0 * p.iDx) * kIntensityScale);
    di = p.di * kStep;
  }

  auto plot = [&](int x, int64_t u, int64_t v) {
    // Written so that the depth clamp compiles to conditional moves.
    const int64_t d = std::clamp<int64_t>(z >> 12, 0, 65535);
    if (d >= depth[x]) {
      depth[x] = static_cast<uint16_t>(d);
      uint8_t texel = 0;
      if constexpr (IsTextured(F)) texel = Texel(p, u, v);
      const uint8_t colour = PixelColour<F, LowQuality, Dithered>(p, x, oddRow, i, texel, row[x]);
      row[x] = colour;
      if constexpr (LowQuality) row[x + 1] = colour;
    }
    z += dz;
    if constexpr (IsGouraud(F)) i += di;
  };

  if constexpr (!IsTextured(F)) {
    for (int x = x0; x < x1; x += kStep) plot(x, 0, 0);
  } else {
    // Perspective-correct u, v at the span start and after every run;
    // linear inside a run. The first pixel's column may lie left of the
    // edge, many texels beyond it on a face seen nearly edge-on: that pixel
    // alone is read just inside the edge instead, and the rest of its run
    // steps from the column as every other run does, so a span's texels
    // do not depend on where the polygon's edge cuts it.
    const double uRow = p.uC + y * p.uDy;
    const double vRow = p.vC + y * p.vDy;
    auto textureAt = [&](double x, int64_t& u, int64_t& v) {
      const double q = wRow + x * p.wDx;
      u = RoundClamped((uRow + x * p.uDx) / q * kFixedOne);
      v = RoundClamped((vRow + x * p.vDx) / q * kFixedOne);
    };
    int64_t u, v;
    textureAt(x0, u, v);
    for (int x = x0; x < x1;) {
      const int run = std::min(kDeviceRunLength, x1 - x);
      const int xEnd = x + run;
      int64_t uEnd, vEnd;
      textureAt(xEnd, uEnd, vEnd);
      const int64_t du = (uEnd - u) / run * kStep;
      const int64_t dv = (vEnd - v) / run * kStep;
      if (x == x0) {
        int64_t uInside, vInside;
        textureAt(std::max<double>(x0, std::min<double>(edge + kDeviceEdgeInset, x1)), uInside, vInside);
        plot(x, uInside, vInside);
        u += du;
        v += dv;
        x += kStep;
      }
      for (; x < xEnd; x += kStep) {
        plot(x, u, v);
        u += du;
        v += dv;
      }
      u = uEnd;
      v = vEnd;
    }
  }
}

// Walks one side of the polygon from the top corner, edge by edge.
struct EdgeChain {
  const TRasterState::SetupCorner* corners;
  int count;
  int step;  // -1 left chain, +1 right chain
  int corner;
  int edgesLeft;
  int edgeEndRow;
  int64_t x;
  int64_t dx;

  void Start(const TRasterState::SetupCorner* c, int n, int direction, int top) {
    corners = c;
    count = n;
    step = direction;
    corner = top;
    edgesLeft = n;
    edgeEndRow = RoundRow(c[top].y);
    x = 0;
    dx = 0;
  }

  // Makes the chain's current edge the one covering row; false when the
  // chain has no edge left.
  bool Reach(int row) {
    while (row >= edgeEndRow) {
      if (edgesLeft-- <= 0) return false;
      const TRasterState::SetupCorner& a = corners[corner];
      corner = (corner + step + count) % count;
      const TRasterState::SetupCorner& b = corners[corner];
      const int32_t firstRow = RoundRow(a.y);
      const int32_t endRow = RoundRow(b.y);
      if (endRow <= firstRow || endRow <= row) continue;
      const float slope = (b.x - a.x) / (b.y - a.y);
      const float xFirst = a.x + (static_cast<float>(firstRow) - a.y) * slope;
      x = RoundClamped(static_cast<double>(xFirst) * kFixedOne) - 1;
      dx = RoundClamped(static_cast<double>(slope) * kFixedOne);
      if (row > firstRow) {
        // An edge from far above the buffer (only from absurd coordinates)
        // saturates instead of overflowing; the span ends are clamped
        // anyway.
        int64_t advance;
        if (__builtin_mul_overflow(dx, int64_t{row} - firstRow, &advance))
          advance = dx < 0 ? -kFarOff : kFarOff;
        x = std::clamp(x + std::clamp(advance, -kFarOff, kFarOff), -kFarOff, kFarOff);
      }
      edgeEndRow = endRow;
    }
    return true;
  }
};

// Rows [firstRow, endRow) of the polygon, already limited to the buffer.
template <Filler F, bool LowQuality, bool Dithered>
void FillPolygon(const PolygonSetup& p, const TRasterState::SetupCorner* corners, int count, int top,
                 int firstRow, int endRow, int width) {
  EdgeChain left;
  EdgeChain right;
  left.Start(corners, count, -1, top);
  right.Start(corners, count, +1, top);
  // Low quality draws pairs of pixels; an odd last column of the buffer has
  // no partner and stays undrawn.
  const int limit = LowQuality ? (width & ~1) : width;
  for (int y = firstRow; y < endRow; ++y) {
    if (!left.Reach(y) || !right.Reach(y)) return;
    if (!LowQuality || (y & 1) == 0) {
      int x0 = static_cast<int>(std::clamp<int64_t>(left.x >> 16, INT32_MIN, INT32_MAX));
      int x1 = static_cast<int>(std::clamp<int64_t>(right.x >> 16, INT32_MIN, INT32_MAX));
      if constexpr (LowQuality) {
        x0 &= ~1;
        x1 &= ~1;
      }
      x0 = std::max(x0, 0);
      x1 = std::min(x1, limit);
      if (x0 < x1)
        FillSpan<F, LowQuality, Dithered>(p, y, x0, x1, static_cast<double>(left.x + 1) / kFixedOne);
    }
    left.x += left.dx;
    right.x += right.dx;
  }
}

using PolygonFiller = void (*)(const PolygonSetup&, const TRasterState::SetupCorner*, int, int, int, int,
                               int);

template <Filler F>
PolygonFiller ChooseFiller(bool lowQuality, bool dithered) {
  if constexpr (IsGouraud(F)) {
    if (lowQuality) return dithered ? FillPolygon<F, true, true> : FillPolygon<F, true, false>;
    return dithered ? FillPolygon<F, false, true> : FillPolygon<F, false, false>;
  } else {
    return lowQuality ? FillPolygon<F, true, false> : FillPolygon<F, false, false>;
  }
}

}  // namespace

void TRasterState::AttachBackBuffer(TKitImage& backBuffer, TPaletteTables& tables) {
  paletteTables = &tables;
  framePixels = backBuffer.Pixels();
  width = backBuffer.Width();
  height = backBuffer.Height();
  rowStride = backBuffer.Pitch();
  ready = framePixels != nullptr && backBuffer.BytesPerPixel() == 1 && width > 0 && height > 0;
  if (!ready) {
    framePixels = nullptr;
    width = height = rowStride = 0;
  }
  depthStorage = std::vector<uint16_t>(static_cast<size_t>(width) * height);
  depthBuffer = depthStorage.empty() ? nullptr : depthStorage.data();
  // Whatever was set before belongs to the old attachment: the next
  // SetMaterial computes everything again.
  material = nullptr;
}

void TRasterState::SetMaterial(TMaterial* m) {
  if (!ready) return;
  if (m == nullptr) m = SoftDefaultMaterial();
  if (m == material) return;
  material = m;
  TakeTexture();
  twoSided = (m->flags & kMaterialTwoSided) != 0;
  translucent = m->blendSrc != 1 || m->blendDst != 0;
  colorIndex = static_cast<uint8_t>(paletteTables->FindNearestColourF(m->color));
  shadeColor = m->shadeColor;
  dithered = (m->flags & kMaterialDithered) != 0;
  if ((m->flags & kMaterialSelfLit) != 0) {
    baseLevel = 0;
    shadeTable = paletteTables->LightenTable();
  } else {
    baseLevel = kMaxLevel;
    shadeTable = paletteTables->DarkenTable();
  }
}

void TRasterState::SetFlatLevel(int level) { flatLevel = std::clamp(level, 0, kMaxLevel); }

bool TRasterState::TakeTexture() {
  const TTexture* texture = material != nullptr ? material->texture : nullptr;
  textured = false;
  if (texture == nullptr || texture->Pixels() == nullptr) return false;
  const int side = texture->Width();
  if (side <= 0 || side > (1 << TTexture::kMaxSizeExponent) ||
      !std::has_single_bit(static_cast<unsigned>(side)) || texture->Height() != side ||
      texture->PixelCount() < side * side) {
    return false;
  }
  textured = true;
  texels = texture->Pixels();
  textureSide = side;
  textureExponent = std::countr_zero(static_cast<unsigned>(side));
  return true;
}

void TRasterState::ChooseMipLevel(ScreenVertex* const* corners, float area) {
  const TTexture* texture = material->texture;
  int level = 0;
  const bool hasLevels = (texture->flags & kTextureMipmaps) != 0 &&
                         texture->PixelCount() >= MipmappedPixelCount(textureExponent);
  if (hasLevels && textureExponent >= 2) {
    // Texel positions of the first three corners: u x 2^exponent.
    const float s = static_cast<float>(1 << textureExponent) / kDeviceCoordinateScale;
    float tx[3];
    float ty[3];
    for (int k = 0; k < 3; ++k) {
      tx[k] = corners[k]->u0 * s / corners[k]->W;
      ty[k] = corners[k]->v0 * s / corners[k]->W;
    }
    const float texelArea = (ty[2] - ty[1]) * (tx[1] - tx[0]) + (ty[0] - ty[1]) * (tx[2] - tx[1]);
    const float f = std::fabs(area / texelArea);
    // A not-a-number ratio (no area on either side) keeps level 0.
    if (f < 1.0f) {
      const int maxLevel = textureExponent - 1;
      float scaled = f;
      level = 0;
      do {
        ++level;
        scaled *= 4.0f;
      } while (scaled < 1.0f && level < maxLevel);
    }
  }
  mipLevel = level;
  const uint8_t* start = texels;
  for (int l = 0; l < level; ++l) {
    const int levelSide = textureSide >> l;
    start += levelSide * levelSide;
  }
  levelTexels = start;
  levelExponent = textureExponent - level;
  levelMask = (textureSide >> level) - 1;
  texelShift = 24 - levelExponent;
}

void TRasterState::BeginFrame() {
  lowQualityFirstRow = kNoFirstRow;
  lowQualityEndRow = kNoEndRow;
}

void TRasterState::EndFrame(const int viewport[4]) {
  if (!ready || !lowQuality) return;
  const int x0 = std::max(viewport[0], 0);
  const int x1 = static_cast<int>(std::min<int64_t>(int64_t{viewport[0]} + viewport[2], width));
  if (x0 >= x1) return;
  const int yEnd = std::min(lowQualityEndRow, height - 1);
  for (int y = std::max(lowQualityFirstRow, 0); y < yEnd; y += 2) {
    uint8_t* row = framePixels + static_cast<ptrdiff_t>(y) * rowStride;
    std::memcpy(row + rowStride + x0, row + x0, static_cast<size_t>(x1 - x0));
  }
}

void TRasterState::DrawPolygonSpans(ScreenVertex* const* corners, int count) {
  if (!ready || corners == nullptr || count < 3 || count > kMaxCorners) return;
  // A corner that is not a finite number passed every outcode test, so the
  // viewport never cut it; such a polygon has no shape to draw.
  for (int k = 0; k < count; ++k) {
    if (!std::isfinite(corners[k]->X) || !std::isfinite(corners[k]->Y)) return;
  }
  const ScreenVertex& c0 = *corners[0];
  const ScreenVertex& c1 = *corners[1];
  const ScreenVertex& c2 = *corners[2];
  const float area = (c2.Y - c1.Y) * (c1.X - c0.X) + (c0.Y - c1.Y) * (c2.X - c1.X);
  const bool front = area > 0.0f;
  if (!front && !twoSided) return;

  // Back faces of two-sided materials are drawn with their corners reversed.
  const ScreenVertex* ordered[kMaxCorners];
  for (int k = 0; k < count; ++k) ordered[k] = front ? corners[k] : corners[count - 1 - k];
  cornerCount = count;
  for (int k = 0; k < count; ++k) {
    setupCorners[k].x = ordered[k]->X + kDeviceSetupX;
    setupCorners[k].y = ordered[k]->Y + kDeviceSetupY;
  }

  const bool isTextured = TakeTexture();
  const bool gouraud = shadeColor == 2;

  // Planes through the first three setup corners.
  {
    const float x0 = setupCorners[0].x, y0 = setupCorners[0].y;
    const float x1 = setupCorners[1].x, y1 = setupCorners[1].y;
    const float x2 = setupCorners[2].x, y2 = setupCorners[2].y;
    const float d = (y1 - y2) * (x0 - x2) - (x1 - x2) * (y0 - y2);
    auto plane = [&](Plane& out, float a0, float a1, float a2) {
      if (d == 0.0f || !std::isfinite(d)) {
        // The first three corners are in a line: the attribute is taken as
        // constant rather than divided by zero.
        out = {a0, 0.0f, 0.0f};
        return;
      }
      out.dx = ((y1 - y2) * (a0 - a2) - (y0 - y2) * (a1 - a2)) / d;
      out.dy = ((x1 - x2) * (a0 - a2) - (x0 - x2) * (a1 - a2)) / -d;
      out.c = a0 - out.dx * x0 - out.dy * y0;
    };
    plane(planes[kPlaneW], ordered[0]->W, ordered[1]->W, ordered[2]->W);
    if (isTextured) {
      plane(planes[kPlaneU], ordered[0]->u0, ordered[1]->u0, ordered[2]->u0);
      plane(planes[kPlaneV], ordered[0]->v0, ordered[1]->v0, ordered[2]->v0);
    }
    if (gouraud) plane(planes[kPlaneIntensity], ordered[0]->r, ordered[1]->r, ordered[2]->r);
  }

  if (isTextured) ChooseMipLevel(corners, area);
  if (shadeColor == 0) flatLevel = baseLevel;

  // Rows: from the first corner with the smallest y.
  int top = 0;
  int bottom = 0;
  for (int k = 1; k < count; ++k) {
    if (setupCorners[k].y < setupCorners[top].y) top = k;
    if (setupCorners[k].y > setupCorners[bottom].y) bottom = k;
  }
  const int32_t firstRow = RoundRow(setupCorners[top].y);
  const int32_t endRow = RoundRow(setupCorners[bottom].y);
  if (endRow <= firstRow) return;

  Filler filler;
  if (translucent)
    filler = isTextured ? kFillTranslucentTextured : kFillTranslucent;
  else if (gouraud)
    filler = isTextured ? kFillGouraudTextured : kFillGouraud;
  else
    filler = isTextured ? kFillFlatTextured : kFillFlat;

  // The translucent textured filler always draws at full resolution.
  const bool halfResolution = lowQuality && filler != kFillTranslucentTextured;
  if (halfResolution) {
    lowQualityFirstRow = std::min(lowQualityFirstRow, firstRow) & ~1;
    lowQualityEndRow = std::max(lowQualityEndRow, endRow);
  }

  // Flat and translucent fillers: the base level when unlit, the face's
  // level when flat-shaded, level 0 when Gouraud-shaded.
  const int level = gouraud ? 0 : flatLevel;
  PolygonSetup setup{};
  setup.pixels = framePixels;
  setup.rowStride = rowStride;
  setup.depth = depthBuffer;
  setup.depthStride = width;
  setup.wC = planes[kPlaneW].c;
  setup.wDx = planes[kPlaneW].dx;
  setup.wDy = planes[kPlaneW].dy;
  setup.dz = RoundClamped(setup.wDx * kDepthScale);
  setup.zBias = front ? 0 : int64_t{kDeviceBackFaceDepthSteps} << 12;
  if (gouraud) {
    setup.iC = planes[kPlaneIntensity].c;
    setup.iDx = planes[kPlaneIntensity].dx;
    setup.iDy = planes[kPlaneIntensity].dy;
    setup.di = RoundClamped(setup.iDx * kIntensityScale);
  }
  if (isTextured) {
    setup.uC = planes[kPlaneU].c;
    setup.uDx = planes[kPlaneU].dx;
    setup.uDy = planes[kPlaneU].dy;
    setup.vC = planes[kPlaneV].c;
    setup.vDx = planes[kPlaneV].dx;
    setup.vDy = planes[kPlaneV].dy;
    setup.texels = levelTexels;
    setup.texelShift = texelShift;
    setup.levelMask = levelMask;
    setup.levelExponent = levelExponent;
  }
  setup.shade = filler == kFillGouraud ? shadeTable + colorIndex * 3 : shadeTable;
  setup.blend = paletteTables->BlendTable();
  setup.flatColour = shadeTable[(level * 256 + colorIndex) * 3];

  PolygonFiller fill = nullptr;
  switch (filler) {
    case kFillGouraud:
      fill = ChooseFiller<kFillGouraud>(halfResolution, dithered);
      break;
    case kFillGouraudTextured:
      fill = ChooseFiller<kFillGouraudTextured>(halfResolution, dithered);
      break;
    case kFillFlat:
      fill = ChooseFiller<kFillFlat>(halfResolution, false);
      break;
    case kFillFlatTextured:
      fill = ChooseFiller<kFillFlatTextured>(halfResolution, false);
      break;
    case kFillTranslucent:
      fill = ChooseFiller<kFillTranslucent>(halfResolution, false);
      break;
    case kFillTranslucentTextured:
      fill = ChooseFiller<kFillTranslucentTextured>(false, false);
      break;
  }
  fill(setup, setupCorners, count, top, std::max<int32_t>(firstRow, 0), std::min<int32_t>(endRow, height),
       width);
}

void TRasterState::DrawLine(const ScreenVertex& a, const ScreenVertex& b, const int viewport[4]) {
  if (!ready) return;
  if (!std::isfinite(a.X) || !std::isfinite(a.Y) || !std::isfinite(b.X) || !std::isfinite(b.Y)) return;
  // Only the viewport's pixels inside the buffer: a line on the viewport's
  // right or bottom bound (which clipping keeps) lies just outside it.
  const int64_t clipX0 = std::max(viewport[0], 0);
  const int64_t clipY0 = std::max(viewport[1], 0);
  const int64_t clipX1 = std::min<int64_t>(int64_t{viewport[0]} + viewport[2], width);
  const int64_t clipY1 = std::min<int64_t>(int64_t{viewport[1]} + viewport[3], height);
  int64_t x0, x1, y0, y1;
  if (a.X == b.X) {
    x0 = x1 = TruncClamped(a.X);
    y0 = TruncClamped(std::min(a.Y, b.Y));
    y1 = TruncClamped(std::max(a.Y, b.Y));
  } else if (a.Y == b.Y) {
    y0 = y1 = TruncClamped(a.Y);
    x0 = TruncClamped(std::min(a.X, b.X));
    x1 = TruncClamped(std::max(a.X, b.X));
  } else {
    return;
  }
  x0 = std::max(x0, clipX0);
  y0 = std::max(y0, clipY0);
  x1 = std::min(x1, clipX1 - 1);
  y1 = std::min(y1, clipY1 - 1);
  for (int64_t y = y0; y <= y1; ++y) {
    uint8_t* row = framePixels + y * rowStride;
    for (int64_t x = x0; x <= x1; ++x) row[x] = colorIndex;
  }
}

void TRasterState::ClearDepth(const int rect[4]) {
  if (depthBuffer == nullptr) return;
  const int x0 = std::max(rect[0], 0);
  const int y0 = std::max(rect[1], 0);
  const int x1 = static_cast<int>(std::min<int64_t>(int64_t{rect[0]} + rect[2], width));
  const int y1 = static_cast<int>(std::min<int64_t>(int64_t{rect[1]} + rect[3], height));
  for (int y = y0; y < y1 && x0 < x1; ++y) {
    std::fill(depthBuffer + static_cast<ptrdiff_t>(y) * width + x0,
              depthBuffer + static_cast<ptrdiff_t>(y) * width + x1, uint16_t{0});
  }
}

uint16_t TRasterState::DepthAt(int x, int y) const {
  if (depthBuffer == nullptr || x < 0 || y < 0 || x >= width || y >= height) return 0;
  return depthBuffer[static_cast<ptrdiff_t>(y) * width + x];
}
