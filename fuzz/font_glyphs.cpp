// The glyph slicing of both kinds of font over font pictures of arbitrary
// sizes and pixels. The first bytes give the colour picture's width and
// height, the blit font's ink threshold, whether its ink is dark and how the
// display remaps colours to its shared palette, and the alpha picture's width
// and height; the rest are the colour pixels, then the grey alpha pixels.
// A fixed font slices the colour picture merged with the alpha one, a blit
// font the colour picture alone. Every run of columns found is cut out and
// made into a glyph as each font does: a blit glyph converted to the software
// display's pixel type, a fixed glyph as its texture.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "Src/blitfont.h"
#include "Src/fixfont.h"
#include "fuzz/game_folder.h"
#include "platform/kit/kitformats.h"
#include "platform/kit/kitimage.h"
#include "platform/kitpalette.h"

namespace {

constexpr const char* kTarget = "font_glyphs";
// No font has more glyphs than the full charset.
constexpr int kMostGlyphs = 94;

int RemapMode = plat::kRemapNearest;

// The display's shared palette as the software device keeps it: a colour
// cube of six levels and a run of greys.
void InstallSharedPalette() {
  static std::uint8_t rgb[768];
  for (int k = 0; k < 256; ++k) {
    std::uint8_t* entry = rgb + k * 3;
    if (k < 216) {
      entry[0] = static_cast<std::uint8_t>(k / 36 * 51);
      entry[1] = static_cast<std::uint8_t>(k / 6 % 6 * 51);
      entry[2] = static_cast<std::uint8_t>(k % 6 * 51);
    } else {
      entry[0] = entry[1] = entry[2] = static_cast<std::uint8_t>((k - 216) * 6);
    }
  }
  plat::SetKitPaletteSource({[]() -> const std::uint8_t* { return rgb; }, [] { return RemapMode; }});
}

// A blit font of no glyphs, for the slicing of pictures handed to it: its
// own picture is one empty pixel, and its empty charset needs no display.
std::unique_ptr<TBlitFont> EmptyBlitFont(bool darkInk) {
  static const bool saved = TKitImage(1, 1, plat::kPixelBgr24).SaveBmp("Empty.bmp");
  if (!saved) std::abort();
  return std::make_unique<TBlitFont>("Empty.bmp", "", 4, darkInk, false, 0.5f);
}

// The picture takes as many bytes as it needs from the input, zeros when the
// input runs out.
TKitImage Picture(int width, int height, int pixelType, int bytes, const std::uint8_t*& pixels,
                  std::size_t& size) {
  TKitImage picture(width, height, pixelType);
  std::size_t at = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int b = 0; b < bytes; ++b, ++at) picture.PixelAt(x, y)[b] = at < size ? pixels[at] : 0;
  const std::size_t used = std::min(at, size);
  pixels += used;
  size -= used;
  return picture;
}

void SliceBlitGlyphs(const TKitImage& picture, float threshold, bool darkInk) {
  const auto font = EmptyBlitFont(darkInk);
  TRect columns;
  for (int i = 0; i < kMostGlyphs && font->FindGlyphColumns(picture, i, threshold, columns); ++i) {
    TKitImage glyph = picture.Crop(columns);
    if (!glyph.IsOk() || glyph.Width() != columns.right - columns.left || glyph.Height() != picture.Height())
      std::abort();
    if (!glyph.Convert(plat::kPixelShared11)) std::abort();
  }
}

void SliceFixedGlyphs(const TKitImage& picture) {
  TRect columns;
  for (int i = 0; i < kMostGlyphs && TFixedFont::FindGlyphColumns(picture, i, columns); ++i) {
    const TFontGlyph glyph(picture.Crop(columns), nullptr, "FontChar");
    if (glyph.width != columns.right - columns.left || glyph.height != picture.Height() || !glyph.texture)
      std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return 0;
  TInGameFolder inside(kTarget);
  const int width = 1 + data[0] % 128;
  const int height = 1 + data[1] % 32;
  const float threshold = static_cast<float>(data[2]) / 255.0f;
  const bool darkInk = data[3] & 1;
  RemapMode = data[3] & 2 ? plat::kRemapDiffuse : plat::kRemapNearest;
  const int alphaWidth = 1 + data[4] % 128;
  const int alphaHeight = 1 + data[5] % 32;
  InstallSharedPalette();
  const std::uint8_t* pixels = data + 6;
  std::size_t left = size - 6;
  const TKitImage colour = Picture(width, height, plat::kPixelBgr24, 3, pixels, left);
  const TKitImage alpha = Picture(alphaWidth, alphaHeight, plat::kPixelGrey9, 1, pixels, left);
  const TKitImage merged = MergeFontAlpha(colour, alpha);
  if (!merged.IsOk() || merged.Width() != width || merged.Height() != height) std::abort();
  SliceFixedGlyphs(merged);
  SliceBlitGlyphs(colour, threshold, darkInk);
  return 0;
}
