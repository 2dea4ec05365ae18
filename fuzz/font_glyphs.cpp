// Reads arbitrary bytes as a font picture file and makes every font of the
// game from it: each blit font as LoadBlitFonts makes it, on the software
// display's pixel format, and fixed fonts with the file as both their colour
// and their alpha picture, as their colour beside an alpha picture of
// another size, and as their alpha beside a colour picture of another size,
// which the font stretches to the colour's. The seeds are the font files of
// the sample data, so the pictures have the real fonts' sizes and pixel types
// (palette for the blit fonts, grey for the fixed ones).
//
// A picture that does not load or holds fewer glyphs than a charset ends the
// game with a fatal line; here the line throws, and what the font had made
// by then must be freed with it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "Src/blitfont.h"
#include "Src/fixfont.h"
#include "Src/videosys.h"
#include "base/debugger.h"
#include "engine/texturelist.h"
#include "fuzz/fatal_line.h"
#include "fuzz/game_folder.h"
#include "platform/kit/kitformats.h"
#include "platform/kit/kitimage.h"
#include "platform/kitpalette.h"

namespace {

constexpr const char* kTarget = "font_glyphs";
constexpr const char* kPicture = "Font.tga";
constexpr const char* kOtherSize = "OtherSize.bmp";

// A grey picture of a size no font of the game has: bars of ink a few
// pixels apart, as glyphs lie on a font picture.
void WriteOtherSizePicture() {
  TKitImage picture(97, 11, plat::kPixelPalette8);
  for (int k = 0; k < 256; ++k)
    for (int c = 0; c < 3; ++c) picture.Palette()[k * 3 + c] = static_cast<std::uint8_t>(k);
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x)
      *picture.PixelAt(x, y) = static_cast<std::uint8_t>(x % 6 < 4 && y > 1 ? 255 : 0);
  if (!picture.SaveBmp(kOtherSize)) std::abort();
}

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
  plat::SetKitPaletteSource(
      {[]() -> const std::uint8_t* { return rgb; }, [] { return plat::kRemapNearest; }});
}

// Only the pixel format of the software display, which the blit glyphs are
// converted to; no device is opened.
void InstallSoftwareDisplayFormat() {
  static TVideoSystem display;
  display.pixelFormat = plat::kPixelShared11;
  VideoSystem = &display;
}

void MakeBlitFont(const TBlitFontPlan& plan) {
  try {
    const TBlitFont font(kPicture, plan.charset, plan.spaceWidth, plan.darkInk, plan.keyed, plan.threshold);
    for (const char* c = plan.charset; *c; ++c) {
      const TBlitGlyph* glyph = font.GetGlyph(static_cast<unsigned char>(*c));
      if (!glyph || glyph->picture->PixelType() != plat::kPixelShared11 ||
          glyph->picture->Height() != font.GetAverageHeight())
        std::abort();
    }
  } catch (const TFatalLine&) {
  }
}

void MakeFixedFont(const char* colourPath, const char* alphaPath) {
  // The font owns its texture list once it is made; a fatal line leaves the
  // list here.
  auto textures = std::make_unique<TTextureList>();
  try {
    const TFixedFont font(colourPath, alphaPath, FixedFontCharset, 2, textures.get());
    (void)textures.release();
    for (const char* c = FixedFontCharset; *c; ++c) {
      const TFontGlyph* glyph = font.GetGlyph(static_cast<unsigned char>(*c));
      if (!glyph || !glyph->texture || glyph->height != font.GetAverageHeight()) std::abort();
    }
  } catch (const TFatalLine&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    CreateDebugger(ThrowOnFatal);
    InstallSharedPalette();
    InstallSoftwareDisplayFormat();
    return true;
  }();
  (void)ready;
  TInGameFolder inside(kTarget);
  static const bool otherSizeWritten = [] {
    WriteOtherSizePicture();
    return true;
  }();
  (void)otherSizeWritten;
  {
    std::ofstream file(kPicture, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!file) std::abort();
  }
  for (const TBlitFontPlan& plan : BlitFontPlans) MakeBlitFont(plan);
  MakeFixedFont(kPicture, kPicture);
  MakeFixedFont(kPicture, kOtherSize);
  MakeFixedFont(kOtherSize, kPicture);
  return 0;
}
