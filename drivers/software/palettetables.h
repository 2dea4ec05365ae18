#pragma once
// Colour lookups of the 8-bit software device. Every colour operation
// (lighting, dithering, translucency, the clear colour, a material's colour)
// is a lookup in tables derived from the 256-colour palette. Building them
// is slow, so the result is kept in the cache file "Tarnlit.plt" in the
// working directory, and later runs with the same palette load it.
//
// Colour searches compare colours in a byte HLS form (RgbToHls), weighting
// each component's difference by the square root of its size, not in RGB.
//
// "Tarnlit.plt", binary, little-endian:
//   offset       size    content
//   0            4       palette key, int32 (PaletteKey)
//   4            98,688  pair averages
//   98,692       6,144   lighten table
//   104,836      6,144   darken table
//   110,980      65,536  blend table
// 176,516 bytes in all. The key alone is a fingerprint of five palette bytes,
// so a file is taken only when it has exactly this size, carries the key and
// its pair averages are those of the current palette (the average of a pair
// (i, i) is entry i's own HLS form); anything else is rebuilt and replaced.
#include <cstddef>
#include <cstdint>

#include "engine/vector.h"

class TSoftDevice;

class TPaletteTables {
 public:
  static constexpr int kLevels = 8;
  static constexpr int kPairCount = 256 * 257 / 2;  // pairs (i, j), i <= j
  static constexpr std::size_t kShadeTableBytes = kLevels * 256 * 3;
  static constexpr std::size_t kBlendTableBytes = 256 * 256;
  static constexpr std::size_t kPairAverageBytes = kPairCount * 3;
  static constexpr std::size_t kCacheFileSize =
      4 + kPairAverageBytes + 2 * kShadeTableBytes + kBlendTableBytes;
  static constexpr const char* kCacheFileName = "Tarnlit.plt";

  // Fills the distance weights; the colour tables stay empty until the first
  // SetPaletteFromSource. A null device sets no hardware palette.
  explicit TPaletteTables(TSoftDevice* aDevice);
  TPaletteTables(const TPaletteTables&) = delete;
  TPaletteTables& operator=(const TPaletteTables&) = delete;

  // source: 256 x (red, green, blue). The device's display takes it as the
  // hardware palette on every call; the first call also builds (or loads)
  // the tables, which then never change, whatever later calls pass. A null
  // source does nothing.
  void SetPaletteFromSource(const std::uint8_t* source);
  bool IsBuilt() const { return built; }

  // colour: 3 bytes in the stored order (blue, green, red).
  int FindNearestColour(const std::uint8_t* colour) const;
  // A colour of floats r, g, b in 0..1 (clamped), for a material's colour.
  int FindNearestColourF(const TVector3& colour) const;
  // {single, dither A, dither B} for a colour in the stored order; the
  // pointer is to `ditherResult`, overwritten by the next call.
  const std::uint8_t* FindDitherPair(const std::uint8_t* colour);
  // Bytes b0, b1, b2 in the stored order (b2 is red) to (lightness,
  // saturation, hue).
  static void RgbToHls(const std::uint8_t* colour, std::uint8_t* hls);

  // The fingerprint in the cache file's first four bytes.
  int PaletteKey() const;
  void BuildPaletteTables();
  bool LoadPaletteCache();
  // False when the file could not be written (the tables are still good).
  bool SavePaletteCache() const;

  // Shade tables: entry (level * 256 + colour) * 3 is {single, A, B}.
  const std::uint8_t* LightenTable() const { return lightenTable; }
  const std::uint8_t* DarkenTable() const { return darkenTable; }
  // Entry destination * 256 + source.
  const std::uint8_t* BlendTable() const { return blendTable; }

  TSoftDevice* device;
  std::uint8_t palette[256][3] = {};     // (blue, green, red)
  std::uint8_t hlsPalette[256][3] = {};  // (lightness, saturation, hue)
  std::uint8_t lightenTable[kShadeTableBytes] = {};
  std::uint8_t darkenTable[kShadeTableBytes] = {};
  std::uint8_t blendTable[kBlendTableBytes] = {};
  // Three identical tables (lightness, saturation, hue): entry d + 256 is
  // trunc(100 * sqrt(|d|)) for a difference d of -256..255.
  int distanceWeights[3][512] = {};
  std::uint8_t ditherResult[3] = {};
  std::uint8_t pairAverages[kPairAverageBytes] = {};

 private:
  int Distance(const std::uint8_t* hls, int l, int s, int h) const;
  // The first pair (i, j) whose HLS average is nearest to (l, s, h).
  int FindNearestPair(int l, int s, int h) const;
  void BuildPairAverages();
  // Orders the pairs by average lightness and saturation for
  // FindNearestPair.
  void IndexPairs();
  void BuildShadeTables();
  void BuildBlendTable();

  // Set once the tables are built or loaded. The device is the library's
  // one object and lives as long as the library, so this per-object flag
  // builds the tables once per loaded driver.
  bool built = false;
  // Pair positions ordered by their average lightness, then saturation,
  // then table order; lightness L runs from lightnessStart[L] to
  // lightnessStart[L + 1].
  std::uint16_t pairsByLightness[kPairCount] = {};
  int lightnessStart[257] = {};
};
