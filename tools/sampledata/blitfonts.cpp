#include "tools/sampledata/blitfonts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "tools/sampledata/canvas.h"
#include "tools/sampledata/glyphstrip.h"
#include "tools/sampledata/tgawriter.h"
#include "tools/sampledata/typeface.h"

namespace sampledata {
namespace {

// Columns before the first glyph and between glyphs.
constexpr int kMargin = 3;
constexpr int kGap = 3;

// The dark edge under and right of the keyed fonts' letters, so that they
// read on light and dark screens alike.
constexpr Rgb kShadow{10, 13, 18};

// A pixel of a glyph: its colour and whether it is drawn at all.
struct GlyphPixel {
  Colour colour;
  bool drawn = true;
};

GlyphPixel Shade(const BlitFontSpec& plan, const GlyphCell& cell, int x, int y) {
  const float a = cell.At(x, y);
  if (!plan.keyed) return {Lerp(ToColour(plan.ground), ToColour(plan.ink), a), true};
  const float shadow = x > 0 && y > 0 ? cell.At(x - 1, y - 1) : 0.0f;
  if (std::max(a, shadow) < 0.5f) return {{}, false};
  if (shadow <= 0) return {ToColour(plan.ink), true};
  return {Lerp(ToColour(kShadow), ToColour(plan.ink), a), true};
}

// The value the game's glyph finder gives a pixel: its brightness, or its
// darkness for dark ink, of the palette colour the pixel is stored as.
float FinderValue(const BlitFontSpec& plan, const GlyphPixel& pixel) {
  float brightness = 0;
  if (pixel.drawn) {
    const Palette& palette = GamePalette();
    const Rgb c = palette[NearestIndex(palette, pixel.colour.r, pixel.colour.g, pixel.colour.b)];
    brightness = (c.r + c.g + c.b) / 765.0f;
  }
  return plan.darkInk ? 1.0f - brightness : brightness;
}

// Keyed fonts cast a shadow a pixel down and right.
int ShadowSize(const BlitFontSpec& plan) { return plan.keyed ? 1 : 0; }

int PictureHeight(const BlitFontSpec& plan, const Typeface& face) {
  return face.Ascent() + face.Descent() + ShadowSize(plan);
}

bool MakeBlitFont(const BlitFontSpec& plan, const std::string& dataFolder, const std::string& fontFolder) {
  const Typeface face(fontFolder + "/" + plan.typeface, plan.pixelSize);
  if (!face.Ok()) {
    std::fprintf(stderr, "sampledata: cannot open the typeface %s/%s\n", fontFolder.c_str(), plan.typeface);
    return false;
  }
  const int shadow = ShadowSize(plan);
  const int height = PictureHeight(plan, face);
  const auto value = [&plan](const GlyphCell& cell, int x, int y) {
    return FinderValue(plan, Shade(plan, cell, x, y));
  };

  std::vector<GlyphCell> cells;
  int width = kMargin;
  for (const char* c = plan.charset; *c; ++c) {
    cells.push_back(RenderCell(face, *c, height, face.Ascent(), shadow));
    JoinRuns(cells.back(), plan.threshold, value);
    width += cells.back().width + kGap;
  }

  Canvas canvas(width, height, plan.keyed ? Colour{} : ToColour(plan.ground), !plan.keyed);
  int x0 = kMargin;
  for (const GlyphCell& cell : cells) {
    for (int y = 0; y < cell.height; ++y)
      for (int x = 0; x < cell.width; ++x) {
        const GlyphPixel p = Shade(plan, cell, x, y);
        if (p.drawn) canvas.Blend(x0 + x, y, p.colour, 1);
      }
    x0 += cell.width + kGap;
  }
  const Palette& palette = GamePalette();
  const std::vector<std::uint8_t> indices = canvas.ToIndices(palette, plan.keyed);

  // The picture must slice back into exactly its charset.
  std::vector<float> columns(width, 0.0f);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const Rgb c = palette[indices[std::size_t(y) * width + x]];
      const float brightness = (c.r + c.g + c.b) / 765.0f;
      columns[x] = std::max(columns[x], plan.darkInk ? 1.0f - brightness : brightness);
    }
  const std::size_t runs = FindColumnRuns(columns, plan.threshold).size();
  if (runs != std::strlen(plan.charset)) {
    std::fprintf(stderr, "sampledata: %s slices into %zu glyphs, not %zu\n", plan.file, runs,
                 std::strlen(plan.charset));
    return false;
  }
  return WriteWholeFile(dataFolder + "/GfxCmn/Fonts/" + plan.file,
                        EncodeReversedTga(width, height, indices, palette));
}

}  // namespace

const std::vector<BlitFontSpec>& BlitFontSpecs() {
  static const std::vector<BlitFontSpec> plans = {
      // Narrow enough that the longest name of the widest letters fits the
      // screens' name box (119 pixels) and the sign-in name field (164).
      {"Standard.tga", kFullCharset, "DejaVuSansMono-Bold.ttf", 9, false, true, 0.4f, {}, kLabelInk},
      {"DialogFont.tga", kFullCharset, "DejaVuSans.ttf", 12, true, false, 0.6f, kPaper, kPaperInk},
      {"DialogTitle.tga", kFullCharset, "DejaVuSans-Bold.ttf", 13, false, true, 0.4f, {}, kAmber},
      {"CashFont.tga", kCashCharset, "DejaVuSans-Bold.ttf", 18, false, true, 0.4f, {}, kAmber},
      // The Delete question puts the longest name in its one-line title.
      {"SignInFont.tga", kSignInCharset, "DejaVuSansMono-Bold.ttf", 10, true, false, 0.4f, kPaper, kPaperInk},
      {"TinyWhite.tga", kFullCharset, "DejaVuSans.ttf", 10, false, false, 0.4f, kPanel, kPanelInk},
      {"TinyBlack.tga", kFullCharset, "DejaVuSans.ttf", 10, true, false, 0.4f, kPaper, kPaperInk},
  };
  return plans;
}

int BlitFontHeight(const std::string& file, const std::string& fontFolder) {
  for (const BlitFontSpec& plan : BlitFontSpecs()) {
    if (file != plan.file) continue;
    const Typeface face(fontFolder + "/" + plan.typeface, plan.pixelSize);
    return face.Ok() ? PictureHeight(plan, face) : 0;
  }
  return 0;
}

bool MakeBlitFonts(const std::string& dataFolder, const std::string& fontFolder) {
  for (const BlitFontSpec& plan : BlitFontSpecs())
    if (!MakeBlitFont(plan, dataFolder, fontFolder)) return false;
  return true;
}

}  // namespace sampledata
