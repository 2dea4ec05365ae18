#include "Src/texelpaint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Src/palettewindow.h"
#include "engine/mesh.h"
#include "platform/kit/kitformats.h"
#include "platform/kit/kitimage.h"

namespace {

// Below 1.0, so that 256 x the value stays inside a byte and 32 x it inside
// five bits.
constexpr float kColourTop = 0.99999994f;

float ClampComponent(float c) {
  if (!(c > 0.0f)) return 0.0f;
  return c < kColourTop ? c : kColourTop;
}

TVector3 ClampColour(const TVector3& colour) {
  return {ClampComponent(colour.x), ClampComponent(colour.y), ClampComponent(colour.z)};
}

TVector3 LastColour{0.0f, 0.0f, 0.0f};
int LastIndex = 0;

int DistanceTable[3][512];
bool DistanceTableBuilt = false;

void BuildDistanceTables() {
  for (int i = 0; i < 512; ++i) {
    const int d = static_cast<int>(100.0 * std::sqrt(static_cast<double>(std::abs(i - 256))));
    DistanceTable[0][i] = DistanceTable[1][i] = DistanceTable[2][i] = d;
  }
  DistanceTableBuilt = true;
}

// A triangle spans at most this many texture sides from its first corner,
// which bounds the walk for wild coordinates; real triangles are far
// smaller.
constexpr float kMaxSpanSides = 4.0f;

float ClampSpan(float offset, float side) {
  const float limit = kMaxSpanSides * side;
  if (offset < -limit) return -limit;
  return offset <= limit ? offset : limit;
}

// Moves one axis of the triangle by whole sides when its first corner lies
// beyond ten sides of the origin (inside that the texel wrap needs no
// help), and holds the other corners near the first.
void BringNear(float& a, float& b, float& c, float side) {
  if (std::fabs(a) > 10.0f * side) {
    const float shift = std::floor(a / side) * side;
    b = a + ClampSpan(b - a, side) - shift;
    c = a + ClampSpan(c - a, side) - shift;
    a -= shift;
  } else {
    b = a + ClampSpan(b - a, side);
    c = a + ClampSpan(c - a, side);
  }
}

int Wrap(int value, int side) {
  const int r = value % side;
  return r < 0 ? r + side : r;
}

}  // namespace

int NearestPaletteIndex(const TVector3& colour, const std::uint8_t* palette) {
  if (!palette) return 0;
  if (!DistanceTableBuilt) BuildDistanceTables();
  const TVector3 c = ClampColour(colour);
  const int red = static_cast<int>(c.x * 256.0f);
  const int green = static_cast<int>(c.y * 256.0f);
  const int blue = static_cast<int>(c.z * 256.0f);
  int best = 0;
  int bestDistance = -1;
  for (int k = 0; k < 256; ++k) {
    const std::uint8_t* entry = palette + k * 3;
    const int d = DistanceTable[0][entry[0] - red + 256] + DistanceTable[1][entry[1] - green + 256] +
                  DistanceTable[2][entry[2] - blue + 256];
    if (bestDistance < 0 || d < bestDistance) {
      best = k;
      bestDistance = d;
      if (d == 0) break;
    }
  }
  return best;
}

void PaintPixel(TKitImage* picture, const TVector3& colour, int x, int y) {
  if (!picture || !picture->Pixels() || x < 0 || y < 0 || x >= picture->Width() || y >= picture->Height())
    return;
  const int bytes = picture->BytesPerPixel();
  const int rowBytes = picture->Pitch() != 0 ? picture->Pitch() : picture->Width() * bytes;
  std::uint8_t* pixel = picture->Pixels() + static_cast<std::ptrdiff_t>(y) * rowBytes + x * bytes;
  const TVector3 c = ClampColour(colour);
  switch (picture->PixelType()) {
    case plat::kPixelShared11: {
      if ((c - LastColour).LengthSquared() > 0.001f) {
        LastColour = c;
        LastIndex = NearestPaletteIndex(c, GetSharedPalette());
      }
      *pixel = static_cast<std::uint8_t>(LastIndex);
      break;
    }
    case plat::kPixelRgb565: {
      const unsigned value = (static_cast<unsigned>(static_cast<int>(c.x * 32.0f)) << 11) |
                             ((static_cast<unsigned>(static_cast<int>(c.y * 64.0f)) << 5) & 0x07E0u) |
                             (static_cast<unsigned>(static_cast<int>(c.z * 32.0f)) & 0x1Fu);
      pixel[0] = static_cast<std::uint8_t>(value);
      pixel[1] = static_cast<std::uint8_t>(value >> 8);
      break;
    }
    default:
      break;
  }
}

void PaintTexelTriangle(TKitImage* picture, const TPolygon* polygon, const TVector3& colour) {
  if (!picture || !polygon || polygon->cornerCount < 3 || !polygon->uv1) return;
  const int width = picture->Width();
  const int height = picture->Height();
  if (width <= 0 || height <= 0) return;
  TVector2 corner[3];
  for (int i = 0; i < 3; ++i) {
    corner[i].x = polygon->uv1[i].x * static_cast<float>(width);
    corner[i].y = polygon->uv1[i].y * static_cast<float>(height);
    if (!std::isfinite(corner[i].x) || !std::isfinite(corner[i].y)) return;
  }
  BringNear(corner[0].x, corner[1].x, corner[2].x, static_cast<float>(width));
  BringNear(corner[0].y, corner[1].y, corner[2].y, static_cast<float>(height));
  float top = corner[0].y;
  float bottom = corner[0].y;
  for (int i = 1; i < 3; ++i) {
    if (corner[i].y < top) top = corner[i].y;
    if (corner[i].y > bottom) bottom = corner[i].y;
  }
  int lastX = -1;
  int lastY = -1;
  const int rows = static_cast<int>((bottom - top) / 0.25f);
  for (int row = 0; row <= rows; ++row) {
    const float v = top + static_cast<float>(row) * 0.25f;
    float left = 0.0f;
    float right = 0.0f;
    bool crossed = false;
    for (int e = 0; e < 3; ++e) {
      const TVector2& a = corner[e];
      const TVector2& b = corner[(e + 1) % 3];
      if (a.y == b.y) continue;
      const float t = (v - a.y) / (b.y - a.y);
      if (t < 0.0f || t > 1.0f) continue;
      const float u = a.x + t * (b.x - a.x);
      if (!crossed || u < left) left = u;
      if (!crossed || u > right) right = u;
      crossed = true;
    }
    if (!crossed) continue;
    // A span wider than the picture only repaints the texels of its first
    // width.
    if (right - left > static_cast<float>(width)) right = left + static_cast<float>(width);
    const int samples = static_cast<int>((right - left) / 0.25f);
    const int texelY = Wrap(static_cast<int>(v), height);
    for (int s = 0; s <= samples; ++s) {
      const float u = left + static_cast<float>(s) * 0.25f;
      const int texelX = Wrap(static_cast<int>(u), width);
      if (texelX == lastX && texelY == lastY) continue;
      PaintPixel(picture, colour, texelX, texelY);
      lastX = texelX;
      lastY = texelY;
    }
  }
}

int ShownTexel(float coordinate, int side) {
  return static_cast<int>(std::floor(static_cast<double>(coordinate) * ShownSpan(side)));
}
