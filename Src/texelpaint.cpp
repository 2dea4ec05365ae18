/*
 * Writes one colour into a picture's pixel in either of two formats. For the 8-bit shared-palette
 * format it searches for the nearest palette entry; for RGB565 it packs the channels into two
 * bytes. The palette search scores each entry by summing per-channel costs from a table built on
 * first use. PaintPixel keeps the last colour and its index in file-level state, shared by every
 * call, so repeated close colours skip the search. The two texel functions turn a texture
 * coordinate into texel indices through ShownSpan.
 */
#include "Src/texelpaint.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Src/palettewindow.h"
#include "engine/vector.h"
#include "platform/kit/kitformats.h"
#include "platform/kit/kitimage.h"

namespace {

// Below 1.0, so that 256 x the value stays inside a byte and 32 x it inside
// five bits.
constexpr float kColourTop = 0.99999994f;

// Negative values and NaN both fail the test and become 0.
float ClampComponent(float c) {
  if (!(c > 0.0f)) return 0.0f;
  return c < kColourTop ? c : kColourTop;
}

TVector3 ClampColour(const TVector3& colour) {
  return {ClampComponent(colour.x), ClampComponent(colour.y), ClampComponent(colour.z)};
}

TVector3 LastColour{0.0f, 0.0f, 0.0f};
int LastIndex = 0;

// Entry i holds the cost of a channel difference of i - 256; the clamped channels keep every index
// within 1..511.
int DistanceTable[3][512];
bool DistanceTableBuilt = false;

void BuildDistanceTables() {
  for (int i = 0; i < 512; ++i) {
    // Example: i = 256 gives 0, i = 260 gives 100 * sqrt(4) = 200, and i = 0 gives 1600.
    const int d = static_cast<int>(100.0 * std::sqrt(static_cast<double>(std::abs(i - 256))));
    DistanceTable[0][i] = DistanceTable[1][i] = DistanceTable[2][i] = d;
  }
  DistanceTableBuilt = true;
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
  // A value of -1 means no candidate yet, so entry 0 is always scored first; the strict < keeps
  // the first of equal entries.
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
      // Colours within a squared distance of 0.001 (about 0.0316) of the last one reuse its index.
      // Until the first search, colours near black get index 0.
      if ((c - LastColour).LengthSquared() > 0.001f) {
        LastColour = c;
        LastIndex = NearestPaletteIndex(c, GetSharedPalette());
      }
      *pixel = static_cast<std::uint8_t>(LastIndex);
      break;
    }
    case plat::kPixelRgb565: {
      // Example: white clamps to 0.99999994 per channel, giving 31, 63 and 31, which packs to
      // 0xFFFF; the low byte is stored first.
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

int ShownTexel(float coordinate, int side) {
  return static_cast<int>(std::floor(static_cast<double>(coordinate) * ShownSpan(side)));
}

TTexelRange ShownTexels(float coordinate, int side) {
  const double at = static_cast<double>(coordinate) * ShownSpan(side);
  // Example: at = 3.999 gives floor(3.995) = 3 and floor(4.003) = 4, so texels 3 to 4; at = 3.5
  // gives 3 to 3.
  return {static_cast<int>(std::floor(at - kTexelBorderTolerance)),
          static_cast<int>(std::floor(at + kTexelBorderTolerance))};
}
