/*
 * Converts a TKitImage's pixels between kit types. Most conversions read every pixel, mip levels
 * included, as R, G, B, A colours and write them in the target type into a new packed buffer that
 * replaces the image's storage. Types 9, 10 and 11 going to type 8 keep their bytes and only get a
 * palette. Any conversion to or from type 11 needs the shared palette first and fails without it.
 */
#include "platform/kit/kitconvert.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_map>

#include "platform/kit/kitquantize.h"
#include "platform/kitpalette.h"

namespace plat {

std::vector<KitColor> ReadKitColors(const TKitImage& image, const std::uint8_t* sharedPalette,
                                    std::size_t count) {
  std::vector<KitColor> colors(count);
  int type = image.PixelType();
  int bpp = image.BytesPerPixel();
  const std::uint8_t* palette = type == kPixelShared11 ? sharedPalette : image.Palette();
  auto read = [&](const std::uint8_t* p) {
    // Both palette types read the three bytes of the indexed entry, and alpha is always 255.
    if (type == kPixelPalette8 || type == kPixelShared11) {
      const std::uint8_t* entry = palette + p[0] * 3;
      return KitColor{entry[0], entry[1], entry[2], 255};
    }
    return DecodeKitPixel(type, p);
  };
  std::size_t level0 = static_cast<std::size_t>(image.Width()) * image.Height();
  std::size_t i = 0;
  for (int y = 0; y < image.Height() && i < count; ++y) {
    const std::uint8_t* row = image.Row(y);
    for (int x = 0; x < image.Width() && i < count; ++x) colors[i++] = read(row + x * bpp);
  }
  // The pixels past level 0 are read packed, starting level0 * bpp bytes after Pixels(). On a 4x4
  // image with count 21, 16 pixels come from the rows and 5 come from here.
  const std::uint8_t* rest = image.Pixels() + level0 * bpp;
  for (std::size_t k = 0; i < count; ++k) colors[i++] = read(rest + k * bpp);
  return colors;
}

// With 4x4 and pixelCount 23, left starts at 7. The 2x2 level leaves 3, the 1x1 level leaves 2,
// the loop stops at 1x1, and a {2, 1} tail is added. A pixelCount at or below width * height gives
// only level 0.
std::vector<KitLevel> KitLevels(int width, int height, int pixelCount) {
  std::vector<KitLevel> levels{{width, height}};
  std::int64_t left = std::int64_t{pixelCount} - std::int64_t{width} * height;
  int w = width;
  int h = height;
  while (left > 0 && (w > 1 || h > 1)) {
    w = std::max(w / 2, 1);
    h = std::max(h / 2, 1);
    // A halved level larger than what remains ends the chain, so the remainder becomes the
    // single-row tail.
    if (std::int64_t{w} * h > left) break;
    levels.push_back({w, h});
    left -= std::int64_t{w} * h;
  }
  if (left > 0) levels.push_back({static_cast<int>(left), 1});
  return levels;
}

namespace {

bool AllGrey(const std::vector<KitColor>& colors) {
  return std::all_of(colors.begin(), colors.end(),
                     [](const KitColor& c) { return c.r == c.g && c.g == c.b; });
}

void GreyRamp(std::uint8_t* palette) {
  for (int k = 0; k < 256; ++k)
    palette[k * 3] = palette[k * 3 + 1] = palette[k * 3 + 2] = static_cast<std::uint8_t>(k);
}

void Rgb332Palette(std::uint8_t* palette) {
  for (int k = 0; k < 256; ++k) {
    std::uint8_t byte = static_cast<std::uint8_t>(k);
    KitColor c = DecodeKitPixel(kPixelRgb332, &byte);
    palette[k * 3] = c.r;
    palette[k * 3 + 1] = c.g;
    palette[k * 3 + 2] = c.b;
  }
}

// Indices of every colour in the palette when each has an exact entry (the
// first one); false as soon as one has none.
bool MatchExactly(const std::vector<KitColor>& colors, const std::uint8_t* palette, std::uint8_t* indices) {
  auto key = [](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
  };
  std::unordered_map<std::uint32_t, std::uint8_t> lookup;
  for (int k = 0; k < 256; ++k) {
    // emplace keeps the first index of a repeated colour, so the lowest entry wins.
    lookup.emplace(key(palette[k * 3], palette[k * 3 + 1], palette[k * 3 + 2]), static_cast<std::uint8_t>(k));
  }
  for (std::size_t i = 0; i < colors.size(); ++i) {
    auto found = lookup.find(key(colors[i].r, colors[i].g, colors[i].b));
    if (found == lookup.end()) return false;
    indices[i] = found->second;
  }
  return true;
}

// Picks a palette for colours and maps them onto it (conversion to type 8).
void ToOwnPalette(const std::vector<KitColor>& colors, std::uint8_t* palette, std::uint8_t* indices) {
  // Tries whatever the image's palette array already holds, even when the source type does not use
  // it.
  if (MatchExactly(colors, palette, indices)) return;
  if (AllGrey(colors)) {
    GreyRamp(palette);
    // Under the grey ramp entry k is (k, k, k), so the grey level is the index: (90, 90, 90) maps
    // to 90.
    for (std::size_t i = 0; i < colors.size(); ++i) indices[i] = colors[i].r;
    return;
  }
  std::uint8_t chosen[768] = {};
  // Entries past the quantiser's count stay zero (black) in the copied palette, and only the first
  // entries are offered to the remap.
  int entries = QuantizeKitColors(colors.data(), colors.size(), 256, chosen);
  std::memcpy(palette, chosen, sizeof chosen);
  RemapKitColors(colors.data(), static_cast<int>(colors.size()), 1, palette, entries, kRemapNearest, indices);
}

// Maps colours onto the shared palette, level by level.
void ToSharedPalette(const std::vector<KitColor>& colors, const std::vector<KitLevel>& levels,
                     const std::uint8_t* shared, int mode, std::uint8_t* indices) {
  std::size_t offset = 0;
  for (const KitLevel& level : levels) {
    // Each level is remapped as its own width x height block. The level sizes add up to
    // pixelCount, so offset ends at the end of indices.
    RemapKitColors(colors.data() + offset, level.width, level.height, shared, 256, mode, indices + offset);
    offset += static_cast<std::size_t>(level.width) * level.height;
  }
}

}  // namespace

}  // namespace plat

using namespace plat;

bool TKitImage::Convert(int to) {
  // Unknown target types and images without pixels fail. A conversion to the same type succeeds
  // without doing anything.
  if (!IsKitPixelType(to) || pixels == nullptr) return false;
  if (to == pixelType) return true;
  const std::uint8_t* shared = nullptr;
  if (to == kPixelShared11 || pixelType == kPixelShared11) {
    shared = KitSharedPalette();
    if (shared == nullptr) return false;
  }
  // The in-place path below reuses the bytes as they are, which is only valid when rows carry no
  // padding. Padded images take the general path, which stores them packed.
  bool packed = pitch == width * bytesPerPixel;

  // Index pictures that only need a palette to become type 8.
  if (to == kPixelPalette8 && packed &&
      (pixelType == kPixelGrey9 || pixelType == kPixelRgb332 || pixelType == kPixelShared11)) {
    if (pixelType == kPixelGrey9) GreyRamp(palette);
    if (pixelType == kPixelRgb332) Rgb332Palette(palette);
    // Copies all 768 bytes of the shared palette into the image's own palette field.
    if (pixelType == kPixelShared11) std::memcpy(palette, shared, sizeof palette);
    pixelType = kPixelPalette8;
    return true;
  }

  std::size_t count = static_cast<std::size_t>(pixelCount);
  int bpp = KitBytesPerPixel(to);
  std::vector<std::uint8_t> buffer;
  std::vector<KitColor> colors;
  // Both buffers are locals, so a failed allocation returns with the image unchanged.
  try {
    colors = ReadKitColors(*this, shared, count);
    buffer.resize(count * bpp);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (to == kPixelPalette8) {
    ToOwnPalette(colors, palette, buffer.data());
  } else if (to == kPixelShared11) {
    ToSharedPalette(colors, KitLevels(width, height, pixelCount), shared, KitRemapMode(), buffer.data());
    std::memcpy(palette, shared, sizeof palette);
  } else {
    for (std::size_t i = 0; i < count; ++i) EncodeKitPixel(to, colors[i], buffer.data() + i * bpp);
  }
  // The new storage is packed, so pitch becomes width * bpp.
  storage = std::move(buffer);
  pixels = storage.data();
  pixelType = to;
  bytesPerPixel = bpp;
  pitch = width * bpp;
  return true;
}
