#include "drivers/software/palettetables.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "drivers/software/softdevice.h"
#include "platform/files.h"

namespace {

constexpr std::size_t kKeyOffset = 0;
constexpr std::size_t kPairsOffset = 4;
constexpr std::size_t kLightenOffset = kPairsOffset + TPaletteTables::kPairAverageBytes;
constexpr std::size_t kDarkenOffset = kLightenOffset + TPaletteTables::kShadeTableBytes;
constexpr std::size_t kBlendOffset = kDarkenOffset + TPaletteTables::kShadeTableBytes;
static_assert(kBlendOffset + TPaletteTables::kBlendTableBytes == TPaletteTables::kCacheFileSize);
static_assert(kBlendOffset == 110980 && TPaletteTables::kCacheFileSize == 176516);

// Position of pair (i, i) among the pairs (i, j), i <= j, listed row by row.
constexpr int PairRowStart(int i) { return i * 256 - i * (i - 1) / 2; }

int Clamp255(float v) {
  // Written so that a NaN also ends at 0.
  if (!(v > 0.0f)) return 0;
  if (v >= 255.0f) return 255;
  return static_cast<int>(v);
}

int ByteSum(const std::uint8_t* c) { return c[0] + c[1] + c[2]; }

// Orders count HLS triples by lightness, then saturation, then position (a
// stable counting sort); lightness L then runs from lightnessStart[L] to
// lightnessStart[L + 1] of order.
void OrderByLightness(const std::uint8_t* hls, int count, std::uint16_t* order, int* lightnessStart) {
  std::vector<int> next(256 * 256 + 1, 0);
  auto key = [&](int n) { return hls[n * 3] * 256 + hls[n * 3 + 1]; };
  for (int n = 0; n < count; ++n) ++next[key(n) + 1];
  for (int k = 0; k < 256 * 256; ++k) next[k + 1] += next[k];
  for (int l = 0; l <= 256; ++l) lightnessStart[l] = next[l * 256];
  for (int n = 0; n < count; ++n) order[next[key(n)]++] = static_cast<std::uint16_t>(n);
}

// The position of the first triple with the smallest distance to (l, s, h),
// the same answer as a scan in position order, found faster: lightness
// groups are visited from the nearest lightness outwards, and inside a
// group from the nearest saturation outwards; each direction ends once the
// weights seen so far exceed the best distance, since the weights only grow
// with the difference. Ties go to the lower position, as in the scan.
int NearestOrdered(const std::uint8_t* hls, const std::uint16_t* order, const int* lightnessStart,
                   const int (*weights)[512], int l, int s, int h) {
  int best = 0x7FFFFFFF;
  int bestDist = 0x7FFFFFFF;
  const int* lightWeights = weights[0] + 256 - l;
  const int* saturationWeights = weights[1] + 256 - s;
  const int* hueWeights = weights[2] + 256 - h;
  auto saturationAt = [&](int n) { return hls[order[n] * 3 + 1]; };
  // False once the direction can hold nothing nearer.
  auto consider = [&](int n, int lightWeight) {
    const int partial = lightWeight + saturationWeights[saturationAt(n)];
    if (partial > bestDist) return false;
    const int position = order[n];
    const int dist = partial + hueWeights[hls[position * 3 + 2]];
    if (dist < bestDist || (dist == bestDist && position < best)) {
      bestDist = dist;
      best = position;
    }
    return true;
  };
  auto visit = [&](int lightness) {
    const int lightWeight = lightWeights[lightness];
    const int first = lightnessStart[lightness];
    const int end = lightnessStart[lightness + 1];
    int lo = first;
    int hi = end;
    while (lo < hi) {
      const int mid = (lo + hi) / 2;
      if (saturationAt(mid) < s)
        lo = mid + 1;
      else
        hi = mid;
    }
    for (int n = lo; n < end && consider(n, lightWeight); ++n) {
    }
    for (int n = lo - 1; n >= first && consider(n, lightWeight); --n) {
    }
  };
  for (int d = 0; d < 256; ++d) {
    if (weights[0][d + 256] > bestDist) break;
    if (l - d >= 0) visit(l - d);
    if (d > 0 && l + d <= 255) visit(l + d);
  }
  return best;
}

}  // namespace

TPaletteTables::TPaletteTables(TSoftDevice* aDevice) : device(aDevice) {
  for (int t = 0; t < 3; ++t) {
    for (int i = 0; i < 512; ++i) {
      distanceWeights[t][i] = static_cast<int>(100.0 * std::sqrt(static_cast<double>(std::abs(i - 256))));
    }
  }
}

void TPaletteTables::SetPaletteFromSource(const std::uint8_t* source) {
  if (source == nullptr) return;
  if (device != nullptr) device->display.SetPalette(source);
  if (built) return;
  built = true;
  for (int k = 0; k < 256; ++k) {
    palette[k][0] = source[k * 3 + 2];
    palette[k][1] = source[k * 3 + 1];
    palette[k][2] = source[k * 3 + 0];
    RgbToHls(palette[k], hlsPalette[k]);
  }
  BuildPaletteTables();
}

void TPaletteTables::RgbToHls(const std::uint8_t* colour, std::uint8_t* hls) {
  const int b0 = colour[0];
  const int b1 = colour[1];
  const int b2 = colour[2];
  const int mx = std::max({b0, b1, b2});
  const int mn = std::min({b0, b1, b2});
  const int lightness = (mx + mn + 1) / 2;
  hls[0] = static_cast<std::uint8_t>(lightness);
  if (mx == mn) {
    hls[1] = 0;
    hls[2] = 170;
    return;
  }
  const int d = mx - mn;
  const int s = lightness <= 127 ? mx + mn : 510 - mx - mn;
  hls[1] = static_cast<std::uint8_t>((s / 2 + d * 255) / s);
  auto t = [&](int c) { return (d / 2 + (mx - c) * 42) / d; };
  int hue;
  if (b2 == mx) {
    hue = t(b1) - t(b0);
  } else if (b0 == mx) {
    hue = t(b2) - t(b1) + 85;
  } else {
    hue = t(b0) - t(b2) - 86;
  }
  hls[2] = static_cast<std::uint8_t>(hue & 0xFF);
}

int TPaletteTables::Distance(const std::uint8_t* hls, int l, int s, int h) const {
  return distanceWeights[0][hls[0] - l + 256] + distanceWeights[1][hls[1] - s + 256] +
         distanceWeights[2][hls[2] - h + 256];
}

int TPaletteTables::FindNearestColour(const std::uint8_t* colour) const {
  std::uint8_t hls[3];
  RgbToHls(colour, hls);
  int best = 0;
  int bestDist = 0x7FFFFFFF;
  for (int k = 0; k < 256; ++k) {
    const int dist = Distance(hlsPalette[k], hls[0], hls[1], hls[2]);
    if (dist < bestDist) {
      bestDist = dist;
      best = k;
      if (dist == 0) break;
    }
  }
  return best;
}

int TPaletteTables::FindNearestColourF(const TVector3& colour) const {
  const std::uint8_t bytes[3] = {static_cast<std::uint8_t>(Clamp255(colour.z * 255.0f)),
                                 static_cast<std::uint8_t>(Clamp255(colour.y * 255.0f)),
                                 static_cast<std::uint8_t>(Clamp255(colour.x * 255.0f))};
  return FindNearestColour(bytes);
}

int TPaletteTables::FindNearestPair(int l, int s, int h) const {
  return NearestOrdered(pairAverages, pairsByLightness, lightnessStart, distanceWeights, l, s, h);
}

const std::uint8_t* TPaletteTables::FindDitherPair(const std::uint8_t* colour) {
  std::uint8_t hls[3];
  RgbToHls(colour, hls);
  const int p = FindNearestPair(hls[0], hls[1], hls[2]);
  int i = 0;
  while (p - PairRowStart(i) >= 256 - i) ++i;
  const int j = i + (p - PairRowStart(i));
  const bool iDarker = ByteSum(palette[i]) <= ByteSum(palette[j]);
  ditherResult[0] = static_cast<std::uint8_t>(FindNearestColour(colour));
  ditherResult[1] = static_cast<std::uint8_t>(iDarker ? i : j);
  ditherResult[2] = static_cast<std::uint8_t>(iDarker ? j : i);
  return ditherResult;
}

int TPaletteTables::PaletteKey() const {
  const int k0 = palette[128][2];
  const int k1 = palette[k0][0];
  const int k2 = palette[k1][1];
  return (palette[k2][2] * palette[k2][1]) / (palette[k2][0] + 1);
}

void TPaletteTables::BuildPairAverages() {
  std::uint8_t* out = pairAverages;
  for (int i = 0; i < 256; ++i) {
    for (int j = i; j < 256; ++j) {
      for (int c = 0; c < 3; ++c)
        *out++ = static_cast<std::uint8_t>((hlsPalette[i][c] + hlsPalette[j][c]) / 2);
    }
  }
}

void TPaletteTables::IndexPairs() {
  OrderByLightness(pairAverages, kPairCount, pairsByLightness, lightnessStart);
}

void TPaletteTables::BuildShadeTables() {
  // 1/7 as the single-precision constant the lighten steps have always used.
  constexpr float kSeventh = 0.142857149f;
  for (int level = 0; level < kLevels; ++level) {
    const double fraction = level * kSeventh;
    for (int k = 0; k < 256; ++k) {
      std::uint8_t lighter[3];
      std::uint8_t darker[3];
      for (int c = 0; c < 3; ++c) {
        const int v = palette[k][c];
        lighter[c] = static_cast<std::uint8_t>(static_cast<int>((255 - v) * fraction + v));
        darker[c] = static_cast<std::uint8_t>((v * level) / 7);
      }
      const std::size_t at = (static_cast<std::size_t>(level) * 256 + k) * 3;
      std::memcpy(lightenTable + at, FindDitherPair(lighter), 3);
      std::memcpy(darkenTable + at, FindDitherPair(darker), 3);
    }
  }
}

void TPaletteTables::BuildBlendTable() {
  for (int d = 0; d < 256; ++d) {
    for (int t = 0; t < 256; ++t) {
      std::uint8_t mix[3];
      // A near-black source adds almost nothing, so black texels of a
      // translucent texture do not show.
      const bool nearBlack = ByteSum(palette[t]) < 32;
      for (int c = 0; c < 3; ++c) {
        const int dc = palette[d][c];
        const int tc = palette[t][c];
        const int v = nearBlack ? dc + tc : static_cast<int>(0.2 * dc + 0.8 * tc);
        mix[c] = static_cast<std::uint8_t>(std::min(v, 255));
      }
      blendTable[d * 256 + t] = static_cast<std::uint8_t>(FindNearestColour(mix));
    }
  }
}

void TPaletteTables::BuildPaletteTables() {
  if (LoadPaletteCache()) return;
  BuildPairAverages();
  IndexPairs();
  BuildShadeTables();
  BuildBlendTable();
  SavePaletteCache();
}

bool TPaletteTables::LoadPaletteCache() {
  plat::InputFile file;
  if (!file.Open(kCacheFileName)) return false;
  if (file.Size() != static_cast<std::int64_t>(kCacheFileSize)) return false;
  std::vector<std::uint8_t> bytes(kCacheFileSize);
  if (file.Read(bytes.data(), bytes.size()) != bytes.size()) return false;
  const std::uint32_t key = static_cast<std::uint32_t>(bytes[kKeyOffset]) |
                            static_cast<std::uint32_t>(bytes[kKeyOffset + 1]) << 8 |
                            static_cast<std::uint32_t>(bytes[kKeyOffset + 2]) << 16 |
                            static_cast<std::uint32_t>(bytes[kKeyOffset + 3]) << 24;
  if (static_cast<std::int32_t>(key) != PaletteKey()) return false;
  // The averages follow from the palette's HLS form alone, so they are made
  // afresh and the file's must match them: a file of another palette that
  // happens to share the key is told apart without a copy of the palette.
  BuildPairAverages();
  if (std::memcmp(bytes.data() + kPairsOffset, pairAverages, kPairAverageBytes) != 0) return false;
  std::memcpy(lightenTable, bytes.data() + kLightenOffset, kShadeTableBytes);
  std::memcpy(darkenTable, bytes.data() + kDarkenOffset, kShadeTableBytes);
  std::memcpy(blendTable, bytes.data() + kBlendOffset, kBlendTableBytes);
  IndexPairs();
  return true;
}

bool TPaletteTables::SavePaletteCache() const {
  std::vector<std::uint8_t> bytes(kCacheFileSize);
  const std::uint32_t key = static_cast<std::uint32_t>(PaletteKey());
  for (int b = 0; b < 4; ++b) bytes[kKeyOffset + b] = static_cast<std::uint8_t>(key >> (8 * b));
  std::memcpy(bytes.data() + kPairsOffset, pairAverages, kPairAverageBytes);
  std::memcpy(bytes.data() + kLightenOffset, lightenTable, kShadeTableBytes);
  std::memcpy(bytes.data() + kDarkenOffset, darkenTable, kShadeTableBytes);
  std::memcpy(bytes.data() + kBlendOffset, blendTable, kBlendTableBytes);
  // Written whole through a temporary file, so a crash or a full disk never
  // leaves a short cache that a later run could take.
  return plat::ReplaceFile(kCacheFileName, bytes.data(), bytes.size());
}
